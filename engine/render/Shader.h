#pragma once
// Shader — shader names, their sources, and shader property identifiers.
//
//   int colorId = eng::Shader::PropertyToID("_Color");   // once, then reuse
//   material.SetColor(colorId, c);
//
//   eng::ShaderLibrary& lib = eng::Services::graphics().shaders;
//   lib.Register({"Vesk/AtmosphericFog", fragmentGlsl});  // a full-screen shader
//   if (const eng::ShaderSource* s = lib.Find("Vesk/AtmosphericFog")) ...
//
// The built-in shaders ("Lit", "Unlit", "Sky", "Sprite", "Particle", "UI")
// are drawn by the platform renderer and are registered by name only.
// A registered full-screen shader is the fragment stage of a pass drawn over
// the whole colour target. Its contract (GLSL 330 core):
//
//   in vec2 vUV;                          // 0..1 over the target
//   out vec4 FragColor;
//   uniform sampler2D _MainTex;           // the colour target so far
//   uniform sampler2D _CameraDepthTexture;// depth, 0..1 non-linear
//   uniform vec4 _ZBufferParams;          // (near, far, 1/near, 1/far)
//   uniform mat4 _CameraProjection, _CameraInverseProjection;
//   uniform mat4 _InverseView;            // camera-to-world (set by the engine
//                                         //  too; a material value overrides it)
//   uniform vec3 _WorldSpaceCameraPos;
//   uniform vec2 _ScreenSize;             // target size in pixels
//   uniform float _Time;                  // seconds since start-up
//
// plus one uniform per material property with the property's name: float ->
// float, int -> int, colour and vector -> vec4, matrix -> mat4, texture ->
// sampler2D. Properties the shader does not declare are ignored.
//
// A shader registered with `overlay` set only adds to the picture: its
// FragColor is laid over the target by its alpha (rgb × a + target × (1 − a),
// the target's alpha kept), drawn straight into the target. It gets no
// _MainTex, and it saves the renderer a copy of the whole target — a full
// screen of work on a software rasteriser.
//
// An overlay whose colour and amount depend only on the point each pixel
// shows (a fog) may give them as a function as well, `overlayAtPoint`: GLSL
// that declares its uniforms (as above, from the material's non-texture
// properties; _InverseView, _WorldSpaceCameraPos and _Time too) and
//
//   vec4 overlayAtPoint(vec3 toPoint, vec3 point, float sky);
//
// toPoint: camera to the point in world space; point: its world position;
// sky: 1 where the pixel shows the sky (toPoint then only gives the view
// direction), else 0. The fragment stage should get its result through the
// same function. The renderer may then evaluate it inside its own draws of
// the scene instead of drawing the pass over the screen: each fragment
// knows where it is, so no depth target is read and no extra screen of
// pixels is drawn. Transparent objects then get the overlay at their own
// depth rather than at the opaque surface behind them.
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct ShaderSource {
    std::string name;
    std::string fragment;  // GLSL 330 core fragment stage (empty for built-ins)
    bool builtin = false;
    bool overlay = false;  // blended over the target instead of replacing it (above)
    std::string overlayAtPoint{};  // an overlay's result as a function of the point (above)
};

namespace Shader {
// A stable small integer for a property name; the same name always gives
// the same id within a process. Thread-safe.
int PropertyToID(std::string_view name);
// The name behind an id ("" for an unknown id).
std::string PropertyName(int id);
} // namespace Shader

class ShaderLibrary {
public:
    ShaderLibrary();  // with the built-ins registered

    void Register(ShaderSource source);  // replaces one of the same name
    void Remove(const std::string& name);
    const ShaderSource* Find(const std::string& name) const;
    // Grows with each change, so a renderer can rebuild what it compiled.
    unsigned version() const { return version_; }

    static const char* const kBuiltins[];

private:
    std::unordered_map<std::string, ShaderSource> shaders_;
    unsigned version_ = 1;
};

} // namespace eng
