#pragma once
// HostTarget — the automation driver's target over a real host and world.
//
//   plat::Host& host = ...; eng::World world; app::DemoHooks hooks(world, scenes);
//   app::HostTarget target(host, world, hooks);
//   app::Driver driver(target, std::cout);
//
// Frames run through Host::RunFrame, exactly as in normal play, so a script
// sees what a player would. Taps and swipes go through the world's
// EventSystem in canvas reference pixels; keys are posted as input events.
#include "app/Driver.h"

#include <functional>

namespace eng {
class World;
}
namespace plat {
class Host;
}

namespace app {

class HostTarget : public DriverTarget {
public:
    HostTarget(plat::Host& host, eng::World& world, GameHooks& hooks) : host_(host), world_(world), hooks_(hooks) {}

    // Called before every frame (the program checks its signals there).
    std::function<void()> beforeFrame;

    bool Frame() override;
    std::int64_t FrameCount() const override;
    double Seconds() const override;
    bool IsVisible(const std::string& nameOrPath) override;
    bool CanTap(const std::string& nameOrPath) override;
    bool Tap(const std::string& nameOrPath, std::string& error) override;
    bool Swipe(const std::string& area, double dx, double dy, std::string& error) override;
    bool Key(const std::string& name, std::string& error) override;
    // Moves of at most kDragStep reference pixels, one a frame: slower than
    // a flick, so where the release lands decides, as in a deliberate drag.
    bool Drag(const std::string& area, double dx, double dy, std::string& error) override;
    static constexpr float kDragStep = 8.0f;
    UiSnapshot Ui() override;
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    GameHooks& Hooks() override { return hooks_; }
    // Focuses the field when none is, then posts one text event a character
    // and runs a frame, so the field's edit callback sees each one.
    bool Type(const std::string& text, std::string& error) override;
    bool Layout(nlohmann::json& out, std::string& error) override;
    // One millisecond of wall time.
    void Idle() override;

private:
    plat::Host& host_;
    eng::World& world_;
    GameHooks& hooks_;
};

}  // namespace app
