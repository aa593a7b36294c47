#include "game/environment/AtmosphericFog.h"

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

// The fog as a function of the point a pixel shows (Shader.h's
// overlayAtPoint): the renderer may evaluate it inside its draws of the
// scene, and the full-screen stage below gets its result the same way.
// Every choice is a select, not a branch: a software rasteriser pays dearly
// for control flow that differs between neighbouring pixels.
const char* const kFogAtPoint = R"(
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

const std::string& FogGlsl() {
    static const std::string glsl = std::string("#version 330 core\n") + kFogAtPoint + kFogMain;
    return glsl;
}

} // namespace

const char* AtmosphericFogShaderSource() { return FogGlsl().c_str(); }

void RegisterAtmosphericFogShader(eng::ShaderLibrary& library) {
    library.Register({kAtmosphericFogShader, FogGlsl(), false, true, kFogAtPoint});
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
    pass_->TryMakeMaterial();
    pass_->source = {camera.targetWidth, camera.targetHeight, true};
    pass_->settings = &settings;
    pass_->sunDirection = eng::Normalized(eng::Services::graphics().renderSettings.sunDirection);
    queue.EnqueuePass(pass_.get());
}

} // namespace dl
