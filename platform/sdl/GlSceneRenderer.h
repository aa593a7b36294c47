#pragma once
// GlSceneRenderer — draws a RenderList into an off-screen colour + depth
// target, running the pipeline's full-screen passes at their events.
//
//   plat::GlSceneRenderer scene;
//   if (!scene.Init(&error)) ...
//   scene.Draw(list, graphics, passes, timeSeconds);   // into scene.target()
//
// Order: clear → opaque meshes (nearest first) → the sky where they left the far plane
// (before them when a pass runs before or after the opaques) → transparent
// meshes → sprites → particles, with passes in between (RenderPipeline.h).
//
// When the passes begin right after the transparent objects and the sky is
// drawn, the first of them that blits an overlay with an overlayAtPoint
// function (Shader.h: a fog) is folded into the draws: the pass executes
// before them, and its blit, instead of drawing a screen of pixels that
// reads the depth target, gives its material's values to scene shaders
// built with that function. Blits of that event the fold can't take are
// drawn over the target afterwards, in their order.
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
    int passBlits = 0;    // pass blits applied: drawn over the target or folded into the draws
    int foldedBlits = 0;  // of those, the ones folded into the draws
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
    // Draws target()'s colour over the whole of the bound framebuffer's
    // width × height, filtered: a textured triangle, which Mesa's software
    // rasteriser fills several times faster than a scaling glBlitFramebuffer.
    void DrawTargetTo(int width, int height);

private:
    class PassContextGl;
    // The built-in scene shaders, plain or with an overlay's function folded in.
    struct Programs {
        GlProgram lit[glsl::kLitVariants];  // by features (glsl::LitFeature bits, the point light count)
        GlProgram particle[2];              // textured, round dot
        GlProgram sky, sprite;
        bool Build(const std::string& overlay, std::string* error);
    };
    GlProgram* CustomProgram(const eng::ShaderLibrary& library, const std::string& name, bool* overlay);
    // Takes a blit of an overlay with a function of the point into this
    // frame's draws; false when it can't (not such a shader, one is folded
    // already, its shaders don't build).
    bool Fold(const eng::Material& material, const eng::ShaderLibrary& library, const eng::CameraData& camera,
              float time);
    void SetOverlay(GlProgram& p);  // the folded overlay's uniforms, when there is one this frame
    void SetFog(GlProgram& p, const eng::RenderSettings& rs);
    void DrawSky(const eng::RenderList& list, const eng::RenderSettings& rs, bool behindOpaques);
    const std::vector<eng::MeshDraw>& FrontToBack(const eng::RenderList& list);  // list.opaque, reordered
    // `batches` > 1 hands the draws to the rasteriser in that many parts (see Draw).
    void DrawMeshes(const std::vector<eng::MeshDraw>& draws, const eng::RenderList& list, const eng::Graphics& g,
                    std::size_t batches = 1);
    void DrawSprites(const eng::RenderList& list, const eng::Graphics& g);
    void DrawParticles(const eng::RenderList& list, const eng::Graphics& g);
    void RunPasses(const std::vector<eng::FullScreenPass*>& passes, eng::RenderPassEvent event,
                   const eng::RenderList& list, const eng::Graphics& g, float time, bool midFrame);

    void DrawShadowMap(const eng::RenderList& list);
    // Whether the draw's bounding sphere lies beyond this frame's shadow map across the sun.
    bool OutsideShadowMap(const eng::MeshDraw& d, const GlMesh& gm) const;

    Programs plain_;
    std::unique_ptr<Programs> folded_;  // built with foldedSource_
    std::string foldedSource_;
    bool foldedFailed_ = false;
    Programs* programs_ = &plain_;      // this frame's
    bool overlayThisFrame_ = false;
    eng::Material overlay_;             // the folded blit's material
    eng::CameraData overlayCamera_;
    float overlayTime_ = 0.0f;
    GlProgram copy_, shadow_;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    glm::ivec2 shadowSize_{0};       // texels of the map as allocated
    bool shadowMapComplete_ = false;
    bool shadowsThisFrame_ = false;
    glm::mat4 lightViewProj_{1.0f};
    glm::vec2 shadowHalf_{1.0f};     // the half width and height of the sun's box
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
    struct SortKey {
        int queue;
        float depth;
        std::size_t index;
    };
    std::vector<SortKey> sortKeys_;
    std::vector<eng::MeshDraw> sorted_;
    std::uint64_t frame_ = 0;
    SceneStats stats_;
};

} // namespace plat
