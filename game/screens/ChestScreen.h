#pragma once
// ChestScreen — the dragon chest on the lobby's Play page: the chest's level,
// two star counters with their bars (one on the panel, one tagged over the
// chest in the scene), the prizes the next opening gives, and the open
// button that shows once the chest is full.
//
//   auto* chest = dl::ChestScreen::Build(world, playPage, host);
//   chest->onOpen = [gm] { gm->OpenChest(); };       // the OpenChest button
//   chest->onBurst = [model] { model->Burst(); };    // the scene's chest opens with a burst
//   chest->ShowChest(level, stars, need, "+2 500");  // ChestUpdate
//
// Widgets (each may be missing): ChestCountStar, ChestCountStar2,
// SliderChest, SliderChest2, LevelChest, DiamondChest, EggChest, ItemChest,
// ChestNote, ChestFX (the panel's glow), ChestFX2 (the scene's glow, set by
// the builder), ButtonOpen (the idle button while not full), OpenChest.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {
class World;
}  // namespace eng

namespace dl {

class ChestScreen : public eng::Component {
public:
    eng::Ref<eng::Text> ChestCountStar, ChestCountStar2, LevelChest, DiamondChest, EggChest, ItemChest;
    eng::Ref<eng::Slider> SliderChest, SliderChest2;
    eng::Ref<eng::GameObject> ChestNote, ChestFX, ChestFX2, ButtonOpen, OpenButton;

    std::function<void()> onOpen;   // the open button
    std::function<void()> onBurst;  // the chest was opened: the scene plays its burst
    std::function<void(bool)> onFull;  // the scene's chest glows while full

    // The panel and the tag over the scene's chest on `page`, the component on `host`.
    static ChestScreen* Build(eng::World& w, eng::GameObject* page, eng::GameObject* host);

    // Counters, bars and texts for a chest of `level` with `stars` of `need`
    // (stars already clamped to 0..need); `crystals` is the formatted prize.
    void ShowChest(int level, int stars, int need, const std::string& levelLabel, const std::string& crystals);
    void Opened();
};

} // namespace dl
