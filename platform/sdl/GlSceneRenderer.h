#pragma once
// GlSceneRenderer — draws a RenderList into an off-screen colour + depth
// target, running the pipeline's full-screen passes at their events.
//
//   plat::GlSceneRenderer scene;
//   if (!scene.Init(&error)) ...
//   scene.Draw(list, graphics, passes, timeSeconds);   // into scene.target()
//
// Order: clear → opaque meshes → the sky where they left the far plane
// (before them when a pass runs before or after the opaques) → transparent
// meshes → sprites → particles, with passes in between (RenderPipeline.h).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RenderList.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlShaders.h"

namespace plat {

struct SceneStats {
    int meshDraws = 0;
    int spriteDraws = 0;
    int particles = 0;
    int passBlits = 0;
};

class GlSceneRenderer {
public:
    GlSceneRenderer();
    ~GlSceneRenderer();
    bool Init(std::string* error);

    // Draws the list into target() (sized by the caller with EnsureTarget).
    void Draw(const eng::RenderList& list, const eng::Graphics& graphics,
              const std::vector<eng::FullScreenPass*>& passes, float timeSeconds);
    bool EnsureTarget(int width, int height, int samples);
    GlTarget& target() { return target_; }
    const SceneStats& stats() const { return stats_; }
    GlTextureCache& textures() { return textures_; }
    GLuint emptyVao() const { return emptyVao_; }

    // Draws a full-screen triangle with `program` (already in use).
    void DrawFullScreen() const;

private:
    class PassContextGl;
    GlProgram* CustomProgram(const eng::ShaderLibrary& library, const std::string& name, bool* overlay);
    void SetFog(GlProgram& p, const eng::RenderSettings& rs) const;
    void DrawSky(const eng::RenderList& list, const eng::RenderSettings& rs, bool behindOpaques);
    void DrawMeshes(const std::vector<eng::MeshDraw>& draws, const eng::RenderList& list, const eng::Graphics& g);
    void DrawSprites(const eng::RenderList& list, const eng::Graphics& g);
    void DrawParticles(const eng::RenderList& list, const eng::Graphics& g);
    void RunPasses(const std::vector<eng::FullScreenPass*>& passes, eng::RenderPassEvent event,
                   const eng::RenderList& list, const eng::Graphics& g, float time, bool midFrame);

    void DrawShadowMap(const eng::RenderList& list);

    GlProgram lit_[glsl::kLitVariants];  // by glsl::LitFeature bits
    GlProgram particle_[2];              // textured, round dot
    GlProgram sky_, sprite_, copy_, shadow_;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    bool shadowsThisFrame_ = false;
    glm::mat4 lightViewProj_{1.0f};
    struct Custom {
        std::unique_ptr<GlProgram> program;
        std::string source;
        bool failed = false;
    };
    std::unordered_map<std::string, Custom> custom_;
    std::unordered_map<std::string, bool> warned_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlTarget target_;
    GlTarget temp_;
    GLuint emptyVao_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleScratch_;
    std::uint64_t frame_ = 0;
    SceneStats stats_;
};

} // namespace plat
