#include "platform/sdl/GlShaders.h"

#include <initializer_list>
#include <utility>

namespace plat::glsl {

// Shared by the scene shaders: linear / exponential / squared fog on the
// distance to the camera, as one branch-free formula whose coefficients
// come from RenderSettings::FogCoefficients (mode off: always clear).
#define DL_FOG_GLSL                                                          \
    "uniform vec4 uFogColor;\n"                                              \
    "uniform vec4 uFogCoeffs;\n"                                             \
    "float fogVisibility(float dist) {\n" /* 1 clear .. 0 all fog */         \
    "  return clamp(uFogCoeffs.x - uFogCoeffs.y * dist, 0.0, 1.0) *\n"       \
    "         exp2(-(uFogCoeffs.z + uFogCoeffs.w * dist) * dist);\n"         \
    "}\n"

namespace {

// The version line, the switches that are on (a non-zero value: a switch
// is 1, a count its number), the overlay's function (when there is one:
// POINT_OVERLAY), then the body.
std::string WithDefines(const char* body, std::initializer_list<std::pair<int, const char*>> defines,
                        const std::string& overlay = {}) {
    std::string out = "#version 330 core\n";
    for (const auto& [value, name] : defines)
        if (value) out += std::string("#define ") + name + " " + std::to_string(value) + "\n";
    if (!overlay.empty()) out += "#define POINT_OVERLAY 1\n" + overlay + "\n";
    return out + body;
}

// The lit shader. Meshes are flat-shaded, so everything that only depends
// on the face - the sun's angle, the ambient light, the colours, the shadow
// bias, the rim's edge term - is worked out per vertex; the fragment stage
// adds the shadow-map compare, the point lights and the fog (with a folded
// overlay pass's, POINT_OVERLAY, over it). Each feature
// is a compile-time switch rather than a uniform branch: a software
// rasteriser runs both sides of a uniform if.
const char* const kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec4 uAmbient;
uniform vec3 uSunDirection;   // the way the light travels
uniform vec4 uSunColor;       // colour x intensity
uniform vec3 uCameraPosition;
out vec4 vLit;                // base x (ambient [+ sun]) + emission; base alpha
out vec3 vView;               // camera to the point, for the fog
#ifdef RECEIVE_SHADOWS
uniform mat4 uLightViewProj;  // orthographic: w stays 1
out vec3 vSunLit;             // base x sun: what the shadow takes away
out vec3 vShadowCoord;        // shadow-map uv and biased depth
#endif
#ifdef POINT_LIGHTS
out vec3 vNormal;
out vec3 vBase;
#endif
#ifdef RIM
uniform float uRim;
out vec3 vRimGlow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec4 base = aColor * uColor;
  float ndl = max(dot(n, -uSunDirection), 0.0);
  vec3 sun = base.rgb * uSunColor.rgb * ndl;
  vec3 lit = base.rgb * uAmbient.rgb + uEmission.rgb;
#ifdef RECEIVE_SHADOWS
  vSunLit = sun;
  vShadowCoord = (uLightViewProj * world).xyz * 0.5 + 0.5;
  // Steeper faces need more bias; linear filtering of the compare gives 2x2 PCF.
  vShadowCoord.z -= mix(0.0025, 0.0006, ndl);
#else
  lit += sun;
#endif
  vLit = vec4(lit, base.a);
  vView = world.xyz - uCameraPosition;
#ifdef POINT_LIGHTS
  vNormal = n;
  vBase = base.rgb;
#endif
#ifdef RIM
  // The outline catches the sun where the face turns away from the eye.
  float e = 1.0 - max(dot(n, normalize(-vView)), 0.0);
  vRimGlow = uRim * e * e * e * (uSunColor.rgb * 0.35 + 0.08);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragmentBody = DL_FOG_GLSL R"(
in vec4 vLit;
in vec3 vView;
out vec4 FragColor;
#ifdef RECEIVE_SHADOWS
uniform sampler2DShadow uShadowMap;  // clamped to a lit border
in vec3 vSunLit;
in vec3 vShadowCoord;
#endif
#if defined(POINT_LIGHTS) || defined(POINT_OVERLAY)
uniform vec3 uCameraPosition;
#endif
#ifdef POINT_LIGHTS
// POINT_LIGHTS of them: a loop of a known length unrolls, its indices constant.
uniform vec4 uPointPosRange[POINT_LIGHTS];  // xyz position, w 1 / range
uniform vec4 uPointColor[POINT_LIGHTS];     // colour x intensity
in vec3 vNormal;
in vec3 vBase;
#endif
#ifdef RIM
uniform float uRim;              // 0..1: the stone's outline through the fog
in vec3 vRimGlow;
#endif
void main() {
  vec3 c = vLit.rgb;
#ifdef RECEIVE_SHADOWS
  c += vSunLit * texture(uShadowMap, vec3(vShadowCoord.xy, min(vShadowCoord.z, 1.0)));
#endif
#ifdef POINT_LIGHTS
  vec3 world = vView + uCameraPosition;
  vec3 points = vec3(0.0);
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 toLight = uPointPosRange[i].xyz - world;
    float d2 = max(dot(toLight, toLight), 1e-8);
    float inv = inversesqrt(d2);
    float fade = clamp(1.0 - uPointPosRange[i].w * d2 * inv, 0.0, 1.0);  // 1 - distance / range
    points += uPointColor[i].rgb * (max(dot(vNormal, toLight), 0.0) * inv * fade * fade);
  }
  c += vBase * points;
#endif
  float visible = fogVisibility(length(vView));
  vec3 shown = mix(uFogColor.rgb, c, visible);
#ifdef RIM
  // The fog takes at most part of a rock: what it would hide shows as a
  // darker shape, and the outline catches the sun.
  shown = mix(shown, mix(c, uFogColor.rgb, 0.35) * 0.6, uRim * 0.6 * (1.0 - visible));
  shown += vRimGlow;
#endif
#ifdef POINT_OVERLAY
  // Over the colour as the target would hold it: clamped to 0..1.
  vec4 overlay = overlayAtPoint(vView, vView + uCameraPosition, 0.0);
  shown = mix(min(shown, 1.0), overlay.rgb, overlay.a);
#endif
  FragColor = vec4(shown, vLit.a);
}
)";

} // namespace

std::string LitVertex(unsigned features) {
    return WithDefines(kLitVertexBody, {{(features & kLitShadows) != 0, "RECEIVE_SHADOWS"},
                                        {(features & kLitRim) != 0, "RIM"},
                                        {LitPointLightsOf(features), "POINT_LIGHTS"}});
}

std::string LitFragment(unsigned features, const std::string& overlay) {
    return WithDefines(kLitFragmentBody,
                       {{(features & kLitShadows) != 0, "RECEIVE_SHADOWS"},
                        {(features & kLitRim) != 0, "RIM"},
                        {LitPointLightsOf(features), "POINT_LIGHTS"}},
                       overlay);
}

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Two triangles over the viewport (a rectangle to the rasteriser), the
// texture's corners on the viewport's.
const char* const kQuadVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
  vec2 p = corners[gl_VertexID];
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The view direction is worked out at the corners: points of the far plane
// are an affine function of the screen position, so it interpolates exactly.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vec2 ndc = p * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(ndc, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

namespace {

const char* const kSkyFragmentBody = R"(
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform vec3 uSunDirection;
uniform vec4 uSunColor;
#ifdef POINT_OVERLAY
uniform vec3 uCameraPosition;
#endif
out vec4 FragColor;
void main() {
  vec3 dir = normalize(vDirection);
  float h = dir.y;
  // Up to the top or down to the bottom colour: one pow whichever way.
  bool up = h >= 0.0;
  vec3 c = mix(uHorizon.rgb, up ? uTop.rgb : uBottom.rgb, pow(min(abs(h), 1.0), up ? 0.6 : 0.4));
  // The sun's disc and its halo, the cosine to the 600th and the 12th power,
  // by squaring: a dozen products cost a software rasteriser less than a log2
  // and two exp2.
  float sun = max(dot(dir, -uSunDirection), 0.0);
  float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
  c += uSunColor.rgb * (s512 * s64 * s16 * s8 * 1.5 + s8 * s4 * 0.15);
#ifdef POINT_OVERLAY
  vec4 overlay = overlayAtPoint(dir, uCameraPosition + dir, 1.0);
  c = mix(min(c, 1.0), overlay.rgb, overlay.a);
#endif
  FragColor = vec4(c, 1.0);
}
)";

} // namespace

std::string SkyFragment(const std::string& overlay) { return WithDefines(kSkyFragmentBody, {}, overlay); }

namespace {

// Sprites and particles are small next to their distance: their fog (and a
// folded overlay's) is taken per corner, and mixed in per pixel. Over the
// picture, a blended one takes the overlay's colour like the surface behind
// it; an added one (uAdditive 1) is only dimmed by it.
const char* const kSpriteVertexBody = DL_FOG_GLSL R"(
layout(location = 0) in vec2 aCorner;   // -0.5..0.5
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvRect;                    // u0, v0, u1, v1
uniform vec3 uCameraPosition;
out vec2 vUV;
out float vVisible;
#ifdef POINT_OVERLAY
out vec4 vOverlay;
#endif
void main() {
  vec4 world = uModel * vec4(aCorner, 0.0, 1.0);
  vVisible = fogVisibility(distance(world.xyz, uCameraPosition));
#ifdef POINT_OVERLAY
  vOverlay = overlayAtPoint(world.xyz - uCameraPosition, world.xyz, 0.0);
#endif
  vUV = mix(uUvRect.xy, uUvRect.zw, aCorner + 0.5);
  vUV.y = 1.0 - vUV.y;
  gl_Position = uViewProj * world;
}
)";

#define DL_FOGGED_COLOUR_GLSL                                                              \
    "uniform vec4 uFogColor;\n"                                                           \
    "uniform float uAdditive;\n"                                                          \
    "in float vVisible;\n"                                                                \
    "#ifdef POINT_OVERLAY\n"                                                              \
    "in vec4 vOverlay;\n"                                                                 \
    "#endif\n"                                                                            \
    "vec3 fogged(vec3 c) {\n"                                                             \
    "  c = mix(uFogColor.rgb, c, vVisible);\n"                                            \
    "#ifdef POINT_OVERLAY\n"                                                              \
    "  c = min(c, 1.0);\n"                                                                \
    "  c = mix(mix(c, vOverlay.rgb, vOverlay.a), c * (1.0 - vOverlay.a), uAdditive);\n"  \
    "#endif\n"                                                                            \
    "  return c;\n"                                                                       \
    "}\n"

const char* const kSpriteFragmentBody = DL_FOGGED_COLOUR_GLSL R"(
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 FragColor;
void main() {
  vec4 c = texture(uTexture, vUV) * uColor;
  FragColor = vec4(fogged(c.rgb), c.a);
}
)";

const char* const kParticleVertexBody = DL_FOG_GLSL R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;   // -0.5..0.5
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uToWorld;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vUV;
out vec4 vColor;
out float vVisible;
#ifdef POINT_OVERLAY
out vec4 vOverlay;
#endif
void main() {
  vec3 center = (uToWorld * vec4(aCenter, 1.0)).xyz;
  vec3 world = center + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
  vUV = aCorner + 0.5;
  vColor = aColor;
  vVisible = fogVisibility(distance(world, uCameraPosition));
#ifdef POINT_OVERLAY
  vOverlay = overlayAtPoint(world - uCameraPosition, world, 0.0);
#endif
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// ROUND_DOT: a soft round dot drawn from the quad's own coordinates; else the
// system's texture.
const char* const kParticleFragmentBody = DL_FOGGED_COLOUR_GLSL R"(
in vec2 vUV;
in vec4 vColor;
#ifndef ROUND_DOT
uniform sampler2D uTexture;
#endif
out vec4 FragColor;
void main() {
#ifdef ROUND_DOT
  vec2 r = vUV * 2.0 - 1.0;
  vec4 c = vec4(vColor.rgb, vColor.a * clamp(1.0 - dot(r, r), 0.0, 1.0));
#else
  vec4 c = vColor * texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
#endif
  FragColor = vec4(fogged(c.rgb), c.a);
}
)";

#undef DL_FOGGED_COLOUR_GLSL

} // namespace

std::string SpriteVertex(const std::string& overlay) { return WithDefines(kSpriteVertexBody, {}, overlay); }
std::string SpriteFragment(const std::string& overlay) { return WithDefines(kSpriteFragmentBody, {}, overlay); }
std::string ParticleVertex(const std::string& overlay) { return WithDefines(kParticleVertexBody, {}, overlay); }

std::string ParticleFragment(bool roundDot, const std::string& overlay) {
    return WithDefines(kParticleFragmentBody, {{roundDot, "ROUND_DOT"}}, overlay);
}

const char* const kCopyFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 FragColor;
void main() { FragColor = texture(_MainTex, vUV); }
)";

// UI: window-pixel vertices; an image's texture (RGBA) or, with GLYPH, the
// glyph atlas's coverage (R) - a program each, as a software rasteriser
// would sample both textures for a uniform if.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

namespace {

const char* const kUiFragmentBody = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 FragColor;
void main() {
#ifdef GLYPH
  FragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
#else
  FragColor = texture(uTexture, vUV) * vColor;
#endif
}
)";

} // namespace

std::string UiFragment(bool glyph) { return WithDefines(kUiFragmentBody, {{glyph, "GLYPH"}}); }

#undef DL_FOG_GLSL

} // namespace plat::glsl
