#pragma once
// RenderPipeline — render scale, and the features that add full-screen passes.
//
// A frame is drawn into an off-screen colour + depth target of
// (window size × renderScale × preset scale), in this order:
//   sky → BeforeRenderingOpaques → opaque meshes → AfterRenderingOpaques →
//   BeforeRenderingTransparents → transparent meshes, sprites, particles →
//   AfterRenderingTransparents → AfterRendering → scaled to the window → UI.
// Full-screen passes run at their event, in the order they were queued.
//
// A feature plugs a pass in, the way a fog effect does:
//
//   class FogPass : public eng::FullScreenPass {
//   public:
//       eng::MaterialPtr material;               // null: the pass does nothing
//       void Execute(eng::PassContext& ctx) override {
//           if (!material) return;
//           material->SetMatrix("_InverseView", ctx.camera.cameraToWorld);
//           ctx.Blit(*material);                 // colour target → temp → colour target
//       }
//   };
//   class FogFeature : public eng::RenderFeature {
//       void Create() override { pass_.renderPassEvent = eng::RenderPassEvent::AfterRenderingTransparents; }
//       void AddRenderPasses(eng::PassQueue& q, const eng::CameraData&) override { q.EnqueuePass(&pass_); }
//       FogPass pass_;
//   };
//   eng::Services::graphics().pipeline.AddFeature(std::make_shared<FogFeature>());
//
// Create() runs once when the feature is added; AddRenderPasses() every
// frame for every active feature (headless too, so pass logic is testable
// without GL: the headless host executes passes against a context that
// counts blits). A blit draws the whole colour target through the
// material's shader (Shader.h has the shader contract); a material whose
// shader is not registered, or is a built-in, is skipped with one log line.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

enum class RenderPassEvent {
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

// What a pass knows about the camera it draws for.
struct CameraData {
    Mat4 view{1.0f};            // world → view (GL convention, looking down -Z)
    Mat4 projection{1.0f};
    Mat4 cameraToWorld{1.0f};   // the camera transform's local-to-world matrix
    Mat4 inverseProjection{1.0f};
    Vec3 position{0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float aspect = 1.0f;
    int targetWidth = 0;        // the off-screen target, after render scale
    int targetHeight = 0;
};

struct RenderTargetDesc {
    int width = 0;
    int height = 0;
    bool hasDepth = true;
};

// Given to a pass while it executes. The GL renderer and the headless host
// each supply one.
class PassContext {
public:
    virtual ~PassContext() = default;
    CameraData camera;
    RenderTargetDesc target;
    float time = 0.0f;  // seconds since start-up
    // Draws the colour target through material (shader pass 0) into a
    // temporary target of the same description, then copies it back; an
    // overlay shader (Shader.h) is drawn over the target directly.
    virtual void Blit(const Material& material) = 0;
};

class FullScreenPass {
public:
    virtual ~FullScreenPass() = default;
    std::string name;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
    // Before Execute, with the colour target's description (a pass that
    // wants temporaries of its own asks for ones like it).
    virtual void OnCameraSetup(const RenderTargetDesc&) {}
    virtual void Execute(PassContext& context) = 0;
    virtual void OnCameraCleanup() {}
};

// A ready-made pass: blits through `material` when it has one.
class MaterialPass : public FullScreenPass {
public:
    MaterialPtr material;
    void Execute(PassContext& context) override {
        if (material) context.Blit(*material);
    }
};

class PassQueue {
public:
    void EnqueuePass(FullScreenPass* pass) {
        if (pass) passes_.push_back(pass);
    }
    const std::vector<FullScreenPass*>& passes() const { return passes_; }
    void Clear() { passes_.clear(); }

private:
    std::vector<FullScreenPass*> passes_;
};

class RenderFeature {
public:
    virtual ~RenderFeature() = default;
    std::string name;
    bool isActive = true;
    virtual void Create() {}
    virtual void AddRenderPasses(PassQueue& queue, const CameraData& camera) = 0;
};

class RenderPipeline {
public:
    // The game's render scale (0.5 medium, 0.9 high, ...). Clamped to
    // [0.1, 2] when used.
    float renderScale = 1.0f;

    void AddFeature(std::shared_ptr<RenderFeature> feature);  // runs Create()
    void RemoveFeature(const RenderFeature* feature);
    void ClearFeatures() { features_.clear(); }
    const std::vector<std::shared_ptr<RenderFeature>>& features() const { return features_; }

    // Asks every active feature for its passes for this camera, then orders
    // them by event (queue order within one event).
    std::vector<FullScreenPass*> CollectPasses(const CameraData& camera) const;
    // Runs, in order, the passes of `passes` that belong to `event`.
    static void ExecutePasses(const std::vector<FullScreenPass*>& passes, RenderPassEvent event, PassContext& ctx);

private:
    std::vector<std::shared_ptr<RenderFeature>> features_;
};

} // namespace eng
