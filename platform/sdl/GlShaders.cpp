#include "platform/sdl/GlShaders.h"

namespace plat::glsl {

// Shared by the scene shaders: linear / exponential / squared fog on the
// distance to the camera. uFogMode 0 is off.
#define DL_FOG_GLSL                                                          \
    "uniform int uFogMode;\n"                                                \
    "uniform vec4 uFogColor;\n"                                              \
    "uniform vec3 uFogParams;\n" /* start, end, density */                   \
    "float fogVisibility(float dist) {\n" /* 1 clear .. 0 all fog */         \
    "  if (uFogMode == 0) return 1.0;\n"                                     \
    "  float f = 1.0;\n"                                                     \
    "  if (uFogMode == 1) f = (uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-4);\n" \
    "  else if (uFogMode == 2) f = exp(-uFogParams.z * dist);\n"            \
    "  else { float d = uFogParams.z * dist; f = exp(-d * d); }\n"           \
    "  return clamp(f, 0.0, 1.0);\n"                                         \
    "}\n"                                                                   \
    "vec3 applyFog(vec3 c, float dist) {\n"                                  \
    "  return mix(uFogColor.rgb, c, fogVisibility(dist));\n"                 \
    "}\n"

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = "#version 330 core\n" DL_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec4 uAmbient;
uniform vec3 uSunDirection;   // the way the light travels
uniform vec4 uSunColor;       // colour x intensity
uniform vec3 uCameraPosition;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];  // xyz position, w range
uniform vec4 uPointColor[4];     // colour x intensity
uniform int uShadows;            // 1: sample the sun's shadow map
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uRim;              // 0..1: the stone's outline through the fog
out vec4 FragColor;
float sunShadow(float ndl) {
  if (uShadows == 0) return 1.0;
  vec4 p = uLightViewProj * vec4(vWorld, 1.0);
  vec3 uvz = p.xyz / p.w * 0.5 + 0.5;
  if (any(lessThan(uvz, vec3(0.0))) || any(greaterThan(uvz, vec3(1.0)))) return 1.0;
  // Steeper faces need more bias; linear filtering of the compare gives 2x2 PCF.
  float bias = mix(0.0025, 0.0006, ndl);
  return texture(uShadowMap, vec3(uvz.xy, uvz.z - bias));
}
void main() {
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uSunDirection), 0.0);
  vec3 light = uAmbient.rgb + uSunColor.rgb * ndl * (ndl > 0.0 ? sunShadow(ndl) : 1.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosRange[i].xyz - vWorld;
    float d = length(toLight);
    float fade = clamp(1.0 - d / max(uPointPosRange[i].w, 1e-3), 0.0, 1.0);
    light += uPointColor[i].rgb * max(dot(n, toLight / max(d, 1e-4)), 0.0) * fade * fade;
  }
  vec4 base = vColor * uColor;
  vec3 c = base.rgb * light + uEmission.rgb;
  float dist = distance(vWorld, uCameraPosition);
  vec3 shown = applyFog(c, dist);
  if (uRim > 0.0) {
    // The fog takes at most part of a rock: what it would hide shows as a
    // darker shape, and the outline catches the sun.
    float hidden = 1.0 - fogVisibility(dist);
    vec3 silhouette = mix(c, uFogColor.rgb, 0.35) * 0.6;
    shown = mix(shown, silhouette, uRim * 0.6 * hidden);
    float edge = pow(1.0 - max(dot(n, normalize(uCameraPosition - vWorld)), 0.0), 3.0);
    shown += uRim * edge * (uSunColor.rgb * 0.35 + 0.08);
  }
  FragColor = vec4(shown, base.a);
}
)";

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

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vNdc = p * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform vec3 uSunDirection;
uniform vec4 uSunColor;
out vec4 FragColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(clamp(h, 0.0, 1.0), 0.6))
                    : mix(uHorizon.rgb, uBottom.rgb, pow(clamp(-h, 0.0, 1.0), 0.4));
  float sun = max(dot(dir, -uSunDirection), 0.0);
  c += uSunColor.rgb * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.15);
  FragColor = vec4(c, 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;   // -0.5..0.5
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvRect;                    // u0, v0, u1, v1
out vec2 vUV;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aCorner, 0.0, 1.0);
  vWorld = world.xyz;
  vUV = mix(uUvRect.xy, uUvRect.zw, aCorner + 0.5);
  gl_Position = uViewProj * world;
}
)";

const char* const kSpriteFragment = "#version 330 core\n" DL_FOG_GLSL R"(
in vec2 vUV;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
out vec4 FragColor;
void main() {
  vec4 c = texture(uTexture, vec2(vUV.x, 1.0 - vUV.y)) * uColor;
  FragColor = vec4(applyFog(c.rgb, distance(vWorld, uCameraPosition)), c.a);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;   // -0.5..0.5
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uToWorld;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 center = (uToWorld * vec4(aCenter, 1.0)).xyz;
  vec3 world = center + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
  vWorld = world;
  vUV = aCorner + 0.5;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = "#version 330 core\n" DL_FOG_GLSL R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uRoundDot;
uniform vec3 uCameraPosition;
out vec4 FragColor;
void main() {
  vec4 c = vColor;
  if (uRoundDot == 1) {
    float d = length(vUV - 0.5) * 2.0;
    c.a *= clamp(1.0 - d * d, 0.0, 1.0);
  } else {
    c *= texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
  }
  FragColor = vec4(applyFog(c.rgb, distance(vWorld, uCameraPosition)), c.a);
}
)";

const char* const kCopyFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 FragColor;
void main() { FragColor = texture(_MainTex, vUV); }
)";

// UI: window-pixel vertices; uMode 0 = image texture (RGBA), 1 = glyph coverage (R).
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

const char* const kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 FragColor;
void main() {
  if (uMode == 1) FragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
  else FragColor = texture(uTexture, vUV) * vColor;
}
)";

#undef DL_FOG_GLSL

} // namespace plat::glsl
