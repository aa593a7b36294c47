#pragma once
// DailyScreen — the daily-reward panel: seven day tiles with their prizes,
// a claimed mark on each day already taken in the cycle and a highlight on
// the day that may be claimed now, the claim button, the countdown to the
// next reward, and the header's button that opens the panel with its badge.
//
//   auto* daily = dl::DailyScreen::Build(world, canvas, playPage, host, stack);
//   daily->onTap = [gm](int id) { gm->TapDayReward(id); };   // days 1..7, 10 the claim button
//   daily->ShowCycle(claimed, claimable);                       // DayRewardUpdate
//   daily->Open();                                              // RewDayPanel shows
//
// Widgets: RewDayPanel (the window), TapDayReward(1) .. TapDayReward(7) (the
// tiles), dayRewClaim / dayRewFocus (indexed 0..6), TapDayReward(10) (claim),
// TimeDayReward (countdown), CloseDayReward; ShowDayReward (the lobby
// button) with DayRewardNote (its badge).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class DailyScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> RewDayPanel, DayRewardNote, ClaimButton, WaitLine;
    std::vector<eng::Ref<eng::GameObject>> dayRewClaim, dayRewFocus;
    std::vector<eng::Ref<eng::Text>> dayLabels;  // "DAY 1" .. "DAY 7"
    eng::Ref<eng::Text> TimeDayReward;

    std::function<void(int id)> onTap;

    // The window on `canvas`, its opening button on `page`, the component on `host`.
    static DailyScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* page, eng::GameObject* host,
                              eng::WindowStack* stack);

    // `claimed` days of the cycle are marked; with `claimable`, the next day is
    // highlighted, the claim button and the badge show.
    void ShowCycle(int claimed, bool claimable);
    void Open();
    void Close();
    bool IsOpen() const;
};

} // namespace dl
