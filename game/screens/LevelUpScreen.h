#pragma once
// LevelUpScreen — the level-up window: the new level, the energy cap, the
// crystals and the egg it gave. It refuses to close for its first
// kLock seconds of real time, so a tap meant for the screen before it
// doesn't dismiss it unseen.
//
//   auto* up = dl::LevelUpScreen::Build(world, canvas, host, stack);
//   up->onTaken = [gm] { gm->GiveXp(0); };       // closed by its button or Enter
//   up->Open(level, energyMax, crystals, /*egg*/ true, eggIcon);
//
// Widgets: LevelUpWindow (the window), UpLevelText, MaxEnerysText,
// DimondUpLevelText, LevelUpEgg. `nttt` is the lock.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class LevelUpScreen : public eng::Component {
public:
    static constexpr double kLock = 1.5;  // seconds of real time before the window may close

    eng::Ref<eng::GameObject> LevelUpWindow;
    eng::Ref<eng::Image> LevelUpEgg;
    eng::Ref<eng::Text> UpLevelText, MaxEnerysText, DimondUpLevelText;
    bool nttt = false;  // the window may not be closed yet
    double ntttUntil = 0.0;  // real time the lock ends, also when IEBEAT2 was stopped

    std::function<void()> onTaken;

    static LevelUpScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack);

    void Open(int level, int energyMax, int crystals, bool egg, const std::string& eggIcon);
    // Closes the window unless it is still locked; then onTaken.
    void Take();
    bool IsOpen() const;
    eng::Routine IEBEAT2();
};

} // namespace dl
