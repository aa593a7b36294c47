#pragma once
// HeadlessHost — the frame loop with no window, GL or audio device.
//
//   plat::HeadlessHost host({.frameTime = 1.0 / 60});
//   host.Attach(world);
//   host.Run(world, 600);                 // ten seconds of game on a manual clock
//   host.services().OpenedUrls();         // what the game tried to open
//   host.lastFrame().particles;           // what would have been drawn
//
// Each frame still builds the render list (unless countDraws is off) and
// runs the pipeline's full-screen passes against a context that only counts
// blits, so pass logic (material set-up, "no shader: do nothing") is
// testable without GL.
// The frame time is fixed, so runs are reproducible.
#include "platform/headless/Host.h"
#include "platform/headless/MemoryServices.h"

#include "engine/render/RenderList.h"
#include "engine/services/Services.h"

#include <optional>

namespace plat {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(const HeadlessOptions& options = {});
    ~HeadlessHost() override;

    void Attach(eng::World& world) override;
    void Detach(eng::World& world) override;
    void PumpEvents(eng::World& world) override;
    void BeginFrame() override {}
    void Render(eng::World& world) override;
    void Present() override {}
    double FrameTime() override { return options_.frameTime; }
    bool ShouldQuit() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }
    bool Screenshot(const std::string& path, std::string* error) override;
    int width() const override { return options_.width; }
    int height() const override { return options_.height; }
    bool headless() const override { return true; }
    MemoryServices& services() override { return services_; }
    const FrameStats& lastFrame() const override { return stats_; }

    // Changes the virtual screen size (posts a resize to the attached world).
    void Resize(int width, int height);
    const eng::RenderList& lastList() const { return list_; }

private:
    HeadlessOptions options_;
    MemoryServices services_;
    std::optional<eng::ServiceScope> installed_;  // services_, while a world is attached
    eng::RenderList list_;
    FrameStats stats_;
    eng::World* attached_ = nullptr;
    bool resizePending_ = true;
    bool quit_ = false;
    double time_ = 0.0;
};

} // namespace plat
