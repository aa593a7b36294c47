#pragma once
// GlShaders — the GLSL sources of the built-in shaders (330 core).
#include <string>

namespace plat::glsl {

// The lit shader's compile-time switches (two bits, then the number of
// point lights, 0..4: LitPointLights(n)); every combination is a program
// of its own, kLitVariants in all.
enum LitFeature : unsigned {
    kLitShadows = 1,  // samples the sun's shadow map
    kLitRim = 2,      // the rock outline through the fog (material "_Rim")
};
inline constexpr int kLitMaxPointLights = 4;
constexpr unsigned LitPointLights(int count) { return static_cast<unsigned>(count) << 2; }
constexpr int LitPointLightsOf(unsigned features) { return static_cast<int>(features >> 2); }
inline constexpr unsigned kLitVariants = LitPointLights(kLitMaxPointLights + 1);
std::string LitVertex(unsigned features);
// overlay: an overlay pass's overlayAtPoint function to fold into the
// shader (Shader.h), or empty - as for the sky, sprite and particle stages.
std::string LitFragment(unsigned features, const std::string& overlay = {});

extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
std::string SkyFragment(const std::string& overlay = {});
std::string SpriteVertex(const std::string& overlay = {});
std::string SpriteFragment(const std::string& overlay = {});
std::string ParticleVertex(const std::string& overlay = {});
// roundDot: a soft dot without a texture; else the particle system's texture.
std::string ParticleFragment(bool roundDot, const std::string& overlay = {});
extern const char* const kFullScreenVertex;
extern const char* const kQuadVertex;
extern const char* const kCopyFragment;
extern const char* const kUiVertex;
// glyph: the atlas's coverage (R) tints the vertex colour; else the image's RGBA times it.
std::string UiFragment(bool glyph);

} // namespace plat::glsl
