#include "game/environment/AtmosphericFog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/services/Services.h"

namespace dl {

namespace {

// Shader property ids, looked up once, the first time a pass is made.
struct FogIds {
    int color = eng::Shader::PropertyToID("_Color");
    int sunColor = eng::Shader::PropertyToID("_SunColor");
    int fogDensity = eng::Shader::PropertyToID("_FogDensity");
    int fogDensityPower = eng::Shader::PropertyToID("_FogDensityPower");
    int skyAlpha = eng::Shader::PropertyToID("_SkyAlpha");
    int useHeightFog = eng::Shader::PropertyToID("_UseHeightFog");
    int fogHeightStart = eng::Shader::PropertyToID("_FogHeightStart");
    int fogHeightEnd = eng::Shader::PropertyToID("_FogHeightEnd");
    int fogHeightPower = eng::Shader::PropertyToID("_FogHeightPower");
    int extraFogHeightEnd = eng::Shader::PropertyToID("_ExtraFogHeightEnd");
    int extraFogHeightPower = eng::Shader::PropertyToID("_ExtraFogHeightPower");
    int directionalIntesity = eng::Shader::PropertyToID("_DirectionalIntesity");
    int directionalPower = eng::Shader::PropertyToID("_DirectionalPower");
    int inverseView = eng::Shader::PropertyToID("_InverseView");
    int sunDirection = eng::Shader::PropertyToID("_SunDirection");
};

const FogIds& Ids() {
    static const FogIds ids;
    return ids;
}

// The properties the pass gives, as the shader's uniforms.
const char* const kFogUniforms = R"(
uniform vec4 _Color;
uniform vec4 _SunColor;
uniform vec4 _SunDirection;      // the way sunlight travels
uniform float _FogDensity;
uniform float _FogDensityPower;
uniform float _SkyAlpha;
uniform int _UseHeightFog;
uniform float _FogHeightStart;
uniform float _FogHeightEnd;
uniform float _FogHeightPower;
uniform float _ExtraFogHeightEnd;
uniform float _ExtraFogHeightPower;
uniform float _DirectionalIntesity;
uniform float _DirectionalPower;
)";

// The fog as a function of the point a pixel shows (Shader.h's
// overlayAtPoint): the renderer may evaluate it inside its draws of the
// scene, and the full-screen stage below gets its result the same way.
// Every choice is a select, not a branch: a software rasteriser pays dearly
// for control flow that differs between neighbouring pixels. This form
// takes every setting from its uniform; the pass registers the one shaped
// for its settings (ShapedFogAtPoint), which computes the same.
const char* const kFogAtPoint = R"(
// log2(pow(v, power)) for v in 0..1, with -128 for v = 0 (GLSL leaves
// log2 of 0 undefined): a sum of such terms gives a product of powers
// through one exp2, the power of 0 still 0.
float log2Pow(float v, float power) {
  return v > 0.0 ? max(power, 1e-3) * log2(v) : -128.0;
}

// log2 of the height fade: 1 at and below the start height, falling to 0
// at endY, shaped by power.
float log2HeightFade(float y, float endY, float power) {
  float span = max(endY - _FogHeightStart, 1e-3);
  return log2Pow(1.0 - clamp((y - _FogHeightStart) / span, 0.0, 1.0), power);
}

vec4 overlayAtPoint(vec3 toPoint, vec3 point, float sky) {
  float inv = inversesqrt(max(dot(toPoint, toPoint), 1e-12));
  float dist = dot(toPoint, toPoint) * inv;
  vec3 dir = toPoint * inv;
  bool heightOn = _UseHeightFog == 1;

  // Over the sky: how much of the fog lies there; with height fog it thins upward.
  float skyFog = _SkyAlpha * (1.0 - float(heightOn) * smoothstep(0.0, 0.5, dir.y));
  // Over the ground: the distance, then the height (with the low layer).
  float base = clamp(1.0 - exp(-dist * _FogDensity), 0.0, 1.0);
  // The distance fog times the height fade (without height fog, the distance fog alone) ...
  float high = exp2(log2Pow(base, _FogDensityPower) +
                    (heightOn ? log2HeightFade(point.y, _FogHeightEnd, _FogHeightPower) : 0.0));
  // ... and the low layer's fade times sqrt(base).
  float ground = exp2(log2HeightFade(point.y, _ExtraFogHeightEnd, _ExtraFogHeightPower) + log2Pow(base, 0.5));
  float fog = mix(high, 1.0 - (1.0 - high) * (1.0 - ground), float(heightOn && _ExtraFogHeightEnd > _FogHeightStart));
  fog = mix(fog, skyFog, sky);

  // Looking into the light, the haze takes the sun's colour.
  float toSun = max(dot(dir, -normalize(_SunDirection.xyz)), 0.0);
  float glow = clamp(_DirectionalIntesity * pow(toSun, max(_DirectionalPower, 1e-3)), 0.0, 1.0);
  return vec4(mix(_Color.rgb, _SunColor.rgb, glow), clamp(fog, 0.0, 1.0));
}
)";

// A float as a GLSL literal, exact to the float.
std::string Literal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    std::string out = text;
    if (out.find_first_of(".en") == std::string::npos) out += ".0";
    return out;
}

// `x` (a variable in 0..1) to the power `power` (at least 1e-3, as the
// uniform form takes it). Whole and half powers up to 8 become products and
// one square root, which a software rasteriser computes many times faster
// than the exp2 and log2 of a power; others stay a power, 0 for x = 0.
std::string PowerOf(const std::string& x, float power) {
    power = std::max(power, 1e-3f);
    const float twice = std::round(power * 2.0f);
    if (twice == power * 2.0f && twice <= 16.0f) {
        const int whole = static_cast<int>(twice) / 2;
        std::string out;
        for (int i = 0; i < whole; ++i) out += (out.empty() ? "" : " * ") + x;
        if (static_cast<int>(twice) % 2) out += (out.empty() ? "" : " * ") + ("sqrt(" + x + ")");
        return "(" + out + ")";
    }
    return "(" + x + " > 0.0 ? exp2(" + Literal(power) + " * log2(" + x + ")) : 0.0)";
}

// 1 at and below the start height, falling to 0 at endY.
std::string HeightFade(float start, float endY) {
    const float span = std::max(endY - start, 1e-3f);
    return "1.0 - clamp((point.y - " + Literal(start) + ") / " + Literal(span) + ", 0.0, 1.0)";
}

// The fog, in the engine's full-screen contract (Shader.h), as an overlay:
// it writes the fog's colour with the fog's amount as alpha, and the
// renderer lays that over the picture (mix(scene, fog colour, amount)), so
// the picture itself is neither read nor copied back. Positions are rebuilt
// from the depth target: the inverse projection gives the point in view
// space (OpenGL's, looking down -Z), and the camera-to-world matrix of the
// engine's camera (looking down +Z) takes it to the world once Z is
// mirrored back.
const char* const kFogMain = R"(
in vec2 vUV;
out vec4 FragColor;
uniform sampler2D _CameraDepthTexture;
uniform mat4 _CameraInverseProjection;
uniform mat4 _InverseView;

void main() {
  // The pass covers the target pixel for pixel: fetch, don't filter.
  float depth = texelFetch(_CameraDepthTexture, ivec2(gl_FragCoord.xy), 0).r;
  float sky = step(0.99999, depth);
  vec4 v = _CameraInverseProjection * vec4(vUV * 2.0 - 1.0, mix(depth, 1.0, sky) * 2.0 - 1.0, 1.0);
  vec3 view = v.xyz / v.w;
  vec3 world = (_InverseView * vec4(view.x, view.y, -view.z, 1.0)).xyz;
  FragColor = overlayAtPoint(world - _InverseView[3].xyz, world, sky);
}
)";

// The full-screen stage around a function of the point.
std::string FullScreen(const std::string& atPoint) { return "#version 330 core\n" + atPoint + kFogMain; }

const std::string& GenericAtPoint() {
    static const std::string glsl = std::string(kFogUniforms) + kFogAtPoint;
    return glsl;
}

const std::string& FogGlsl() {
    static const std::string glsl = FullScreen(GenericAtPoint());
    return glsl;
}

} // namespace

std::string ShapedFogAtPoint(const AtmosphericFogRenderFeature::Settings& s) {
    const bool ground = s.useHeightFog && s.extraFogHeightEnd > s.fogHeightStart;
    std::string f = kFogUniforms;
    f += "\n// Shaped for its settings: their powers, heights and switches are constants here.\n"
         "vec4 overlayAtPoint(vec3 toPoint, vec3 point, float sky) {\n"
         "  float inv = inversesqrt(max(dot(toPoint, toPoint), 1e-12));\n"
         "  float dist = dot(toPoint, toPoint) * inv;\n"
         "  vec3 dir = toPoint * inv;\n";
    f += std::string("  float skyFog = _SkyAlpha") + (s.useHeightFog ? " * (1.0 - smoothstep(0.0, 0.5, dir.y))" : "") +
         ";\n";
    f += "  float base = clamp(1.0 - exp(-dist * _FogDensity), 0.0, 1.0);\n";
    if (s.useHeightFog) f += "  float fade = " + HeightFade(s.fogHeightStart, s.fogHeightEnd) + ";\n";
    f += "  float fog = " + PowerOf("base", s.fogDensityPower) +
         (s.useHeightFog ? " * " + PowerOf("fade", s.fogHeightPower) : std::string()) + ";\n";
    if (ground) {
        f += "  float low = " + HeightFade(s.fogHeightStart, s.extraFogHeightEnd) + ";\n";
        f += "  fog = 1.0 - (1.0 - fog) * (1.0 - " + PowerOf("low", s.extraFogHeightPower) + " * sqrt(base));\n";
    }
    f += "  fog = mix(fog, skyFog, sky);\n"
         "  float toSun = max(dot(dir, -normalize(_SunDirection.xyz)), 0.0);\n"
         "  float glow = clamp(_DirectionalIntesity * " + PowerOf("toSun", s.directionalPower) + ", 0.0, 1.0);\n"
         "  return vec4(mix(_Color.rgb, _SunColor.rgb, glow), clamp(fog, 0.0, 1.0));\n"
         "}\n";
    return f;
}

const char* AtmosphericFogShaderSource() { return FogGlsl().c_str(); }

void RegisterAtmosphericFogShader(eng::ShaderLibrary& library) {
    library.Register({kAtmosphericFogShader, FogGlsl(), false, true, GenericAtPoint()});
}

namespace {

bool SameShape(const AtmosphericFogRenderFeature::Settings& a, const AtmosphericFogRenderFeature::Settings& b) {
    return a.fogDensityPower == b.fogDensityPower && a.useHeightFog == b.useHeightFog &&
           a.fogHeightStart == b.fogHeightStart && a.fogHeightEnd == b.fogHeightEnd &&
           a.fogHeightPower == b.fogHeightPower && a.extraFogHeightEnd == b.extraFogHeightEnd &&
           a.extraFogHeightPower == b.extraFogHeightPower && a.directionalPower == b.directionalPower;
}

} // namespace

void AtmosphericFogRenderFeature::KeepShaderShaped() {
    eng::ShaderLibrary& library = eng::Services::graphics().shaders;
    if (shapedVersion_ == library.version() && SameShape(shapedFor_, settings)) return;
    shapedVersion_ = library.version();
    shapedFor_ = settings;
    const eng::ShaderSource* entry = library.Find(kAtmosphericFogShader);
    // None, or one registered by somebody else: left as it is.
    if (!entry || !entry->overlay || entry->overlayAtPoint.empty() ||
        entry->fragment != FullScreen(entry->overlayAtPoint))
        return;
    std::string shaped = ShapedFogAtPoint(settings);
    if (entry->overlayAtPoint == shaped) return;
    std::string fragment = FullScreen(shaped);
    library.Register({kAtmosphericFogShader, std::move(fragment), false, true, std::move(shaped)});
    shapedVersion_ = library.version();
}

AtmosphericFogRenderFeature::CustomRenderPass::CustomRenderPass() {
    name = "AtmosphericFog";
    renderPassEvent = eng::RenderPassEvent::AfterRenderingTransparents;
    (void)Ids();
    TryMakeMaterial();
}

void AtmosphericFogRenderFeature::CustomRenderPass::TryMakeMaterial() {
    if (material) return;
    if (eng::Services::graphics().shaders.Find(kAtmosphericFogShader))
        material = std::make_shared<eng::Material>("AtmosphericFog", kAtmosphericFogShader);
}

void AtmosphericFogRenderFeature::CustomRenderPass::SetProperties(const eng::CameraData& camera) {
    const FogIds& id = Ids();
    const Settings& s = *settings;
    eng::Material& m = *material;
    m.SetColor(id.color, s.color);
    m.SetColor(id.sunColor, s.sunColor);
    m.SetFloat(id.fogDensity, s.fogDensity);
    m.SetFloat(id.fogDensityPower, s.fogDensityPower);
    m.SetFloat(id.skyAlpha, s.skyAlpha);
    m.SetInt(id.useHeightFog, s.useHeightFog ? 1 : 0);
    m.SetFloat(id.fogHeightStart, s.fogHeightStart);
    m.SetFloat(id.fogHeightEnd, s.fogHeightEnd);
    m.SetFloat(id.fogHeightPower, s.fogHeightPower);
    m.SetFloat(id.extraFogHeightEnd, s.extraFogHeightEnd);
    m.SetFloat(id.extraFogHeightPower, s.extraFogHeightPower);
    m.SetFloat(id.directionalIntesity, s.directionalIntesity);
    m.SetFloat(id.directionalPower, s.directionalPower);
    m.SetMatrix(id.inverseView, camera.cameraToWorld);
    m.SetVector(id.sunDirection, eng::Vec4(sunDirection, 0.0f));
}

void AtmosphericFogRenderFeature::CustomRenderPass::OnCameraSetup(const eng::RenderTargetDesc& target) {
    // The temporary is like the camera's target; the colour copy needs no depth.
    tempTexture = target;
    tempTexture.hasDepth = false;
}

void AtmosphericFogRenderFeature::CustomRenderPass::Execute(eng::PassContext& context) {
    if (!material || !settings) return;
    SetProperties(context.camera);
    // source → tempTexture through the material's first pass, then back into source.
    context.Blit(*material);
    ++blits_;
}

void AtmosphericFogRenderFeature::Create() {
    if (name.empty()) name = "AtmosphericFogRenderFeature";
    pass_ = std::make_unique<CustomRenderPass>();
    pass_->settings = &settings;
}

void AtmosphericFogRenderFeature::AddRenderPasses(eng::PassQueue& queue, const eng::CameraData& camera) {
    if (!pass_) Create();
    KeepShaderShaped();
    pass_->TryMakeMaterial();
    pass_->source = {camera.targetWidth, camera.targetHeight, true};
    pass_->settings = &settings;
    pass_->sunDirection = eng::Normalized(eng::Services::graphics().renderSettings.sunDirection);
    queue.EnqueuePass(pass_.get());
}

} // namespace dl
