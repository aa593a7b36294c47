/*
 * Runs a world's frames without a window: Attach hooks Render into the world and installs the
 * in-memory services, PumpEvents delivers size changes, and Render counts what would be drawn.
 * Detach must run before the host is destroyed while the world lives on, because the hook holds a
 * pointer to the host.
 */
#include "platform/headless/HeadlessHost.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Services.h"

namespace plat {
namespace {

// Stands in for the GL pass context: counts the blits a frame would make.
class CountingPassContext final : public eng::PassContext {
public:
    int blits = 0;
    const eng::ShaderLibrary* shaders = nullptr;
    void Blit(const eng::Material& material) override {
        // The same rule as the GL renderer: only registered full-screen shaders draw.
        const eng::ShaderSource* s = shaders ? shaders->Find(material.shader) : nullptr;
        // An unknown or built-in shader, an empty fragment source or a missing library counts
        // nothing.
        if (s && !s->builtin && !s->fragment.empty()) ++blits;
    }
};

} // namespace

std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options) {
    return std::make_unique<HeadlessHost>(options);
}

HeadlessHost::HeadlessHost(const HeadlessOptions& options) : options_(options) {
    // A zero or negative step would stop the clock or run it backwards.
    if (options_.frameTime <= 0.0) options_.frameTime = 1.0 / 60.0;
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Attach(eng::World& world) {
    attached_ = &world;
    if (options_.draw) world.SetRenderHook([this](eng::World& w) { Render(w); });
    world.SetVisualsIdle(!options_.draw);
    installed_.emplace(eng::ServiceSlots{.platform = &services_});
    // The size is only marked here; the next PumpEvents posts it, so a newly attached world gets
    // it even if nothing changed.
    resizePending_ = true;
}

void HeadlessHost::Detach(eng::World& world) {
    world.SetRenderHook(nullptr);
    world.SetVisualsIdle(false);
    installed_.reset();
    if (attached_ == &world) attached_ = nullptr;
}

void HeadlessHost::Resize(int width, int height) {
    options_.width = width;
    options_.height = height;
    // Several resizes between two pumps reach the world as one event with the last size.
    resizePending_ = true;
}

void HeadlessHost::PumpEvents(eng::World& world) {
    if (resizePending_) {
        world.PostInput(eng::InputEvent::Resize(options_.width, options_.height));
        resizePending_ = false;
    }
}

void HeadlessHost::Render(eng::World& world) {
    eng::Graphics& g = eng::Services::graphics();
    // Cleared first, so a frame that returns early below shows zero counts, not those of the frame
    // before.
    stats_ = {};
    g.TargetSize(options_.width, options_.height, stats_.targetWidth, stats_.targetHeight);
    // Advances ahead of the early returns, so frames without a camera still move the passes'
    // clock: 60 drawn frames at 1/60 s make one second.
    time_ += options_.frameTime;
    if (!options_.countDraws) return;
    stats_.hadCamera = eng::BuildRenderList(world, g, stats_.targetWidth, stats_.targetHeight, list_);
    if (!stats_.hadCamera) return;
    stats_.meshDraws = static_cast<int>(list_.opaque.size() + list_.transparent.size());
    stats_.spriteDraws = static_cast<int>(list_.sprites.size());
    for (const eng::ParticleDraw& p : list_.particles) stats_.particles += p.system->particleCount();

    CountingPassContext ctx;
    ctx.shaders = &g.shaders;
    ctx.camera = list_.camera;
    ctx.target = {stats_.targetWidth, stats_.targetHeight, true};
    ctx.time = static_cast<float>(time_);
    const std::vector<eng::FullScreenPass*> passes = g.pipeline.CollectPasses(list_.camera);
    // One context goes through the events in frame order, so its blits add up over the whole
    // frame.
    for (eng::RenderPassEvent e :
         {eng::RenderPassEvent::BeforeRenderingOpaques, eng::RenderPassEvent::AfterRenderingOpaques,
          eng::RenderPassEvent::BeforeRenderingTransparents, eng::RenderPassEvent::AfterRenderingTransparents,
          eng::RenderPassEvent::AfterRendering})
        eng::RenderPipeline::ExecutePasses(passes, e, ctx);
    stats_.passBlits = ctx.blits;
}

bool HeadlessHost::Screenshot(const std::string& path, std::string* error) {
    if (error)
        *error = "cannot write " + path + ": a headless run draws no pixels (run with a window, e.g. under xvfb-run)";
    return false;
}

} // namespace plat
