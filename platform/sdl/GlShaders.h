#pragma once
// GlShaders — the GLSL sources of the built-in shaders (330 core).
namespace plat::glsl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace plat::glsl
