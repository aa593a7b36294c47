#pragma once
// GlShaders — the GLSL sources of the built-in shaders (330 core).
#include <string>

namespace plat::glsl {

// The lit shader's compile-time switches (a bit set; every combination is
// a program of its own, kLitVariants in all).
enum LitFeature : unsigned {
    kLitShadows = 1,      // samples the sun's shadow map
    kLitRim = 2,          // the rock outline through the fog (material "_Rim")
    kLitPointLights = 4,  // up to four point lights
};
inline constexpr unsigned kLitVariants = 8;
std::string LitVertex(unsigned features);
std::string LitFragment(unsigned features);

extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kParticleVertex;
// roundDot: a soft dot without a texture; else the particle system's texture.
std::string ParticleFragment(bool roundDot);
extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace plat::glsl
