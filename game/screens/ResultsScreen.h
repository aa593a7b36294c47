#pragma once
// ResultsScreen — the results of a run: distance, a new record, the crystals
// and experience banked, the egg found, and the two claim buttons.
//
//   auto* results = dl::ResultsScreen::Build(world, canvas, host, stack);
//   results->onClaim = [gm](bool ad) { gm->ClaimReward(ad); };
//   results->Open();  results->ShowDistance(1234);  results->ShowCrystals(56);
//
// Widgets: EndPanel (the window), DistanceEndText, NewRecord,
// DimondCollectedText, xPObj with XpCollected, EggObj with EggIcon, and
// clainrew (the claim animation). Enter on the panel is "Pick up". The rows
// shown stack from the top and the window is as tall as they need, so a run
// without an egg or experience leaves no empty band above the buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class ResultsScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> EndPanel, EggObj, NewRecord, xPObj;
    eng::Ref<eng::Image> EggIcon;
    eng::Ref<eng::Text> DistanceEndText, DimondCollectedText, XpCollected;
    eng::Ref<eng::Animator> clainrew;

    std::function<void(bool ad)> onClaim;  // "Pick up" (false) or "x2 Pick Up" (true)

    static ResultsScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack);

    void Open();                               // the panel, without an egg yet
    void Close();
    void ShowDistance(std::int32_t metres);
    void ShowNewRecord(bool on);
    void ShowCrystals(std::int32_t crystals);
    void ShowXp(int xp);                       // "+N XP"; the row shows when xp > 0
    void HideXp();
    void ShowEgg(const std::string& icon);
    void PlayClaim(int trigger);               // the claim animation
    bool IsOpen() const;
    void Claim(bool ad);                       // what the buttons do

private:
    struct StackedRow {
        eng::Ref<eng::GameObject> widget;
        float gapAbove = 0.0f;
    };
    std::vector<StackedRow> rows_;  // top to bottom, each as tall as its widget
    void Arrange();
};

} // namespace dl
