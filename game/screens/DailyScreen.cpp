/*
 * Builds the seven-day reward window and its lobby button, and paints how far the cycle has come.
 * Build creates the tiles day by day and appends their labels, covers and frames to parallel
 * lists, which ShowCycle later reads by index. Taps leave through onTap with an id, and no prize
 * is granted here. Open and Close only switch the window's visibility, so its content is whatever
 * the last ShowCycle call painted.
 */
#include "game/screens/DailyScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/WindowStack.h"
#include "game/localization/LangManager.h"
#include "game/progression/FormatString.h"
#include "game/progression/Rewards.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
// Text rows: kDay is read straight from the language table in ShowCycle, while the others reach
// their labels through Bind, the prize names by way of TileLook::row.
enum Row : int { kRockets = 25, kX2 = 26, kEggs = 27, kCrystals = 31, kTitle = 112, kDay = 113, kCollect = 114,
                 kReward = 101 };

const Color kTile{0.2f, 0.16f, 0.3f, 1.0f};
const Color kFocus{1.0f, 0.75f, 0.2f, 1.0f};
const Color kEggColor{1.0f, 0.95f, 0.8f, 1.0f};

// How a prize is drawn on its tile: the colour of the amount, the text row of the name and the
// icon.
struct TileLook {
    Color color;
    int row;
    int icon;  // the reward kind whose icon the tile shows
};

// One egg and several eggs share a look; the number of icons is decided in Build. The return after
// the switch covers a value outside the listed kinds.
TileLook LookOf(const DailyPrize& p) {
    switch (p.kind) {
    case DailyPrize::Kind::Crystals: return {kCrystalColor, kCrystals, 1};
    case DailyPrize::Kind::Egg:
    case DailyPrize::Kind::Eggs: return {kEggColor, kEggs, 3};
    case DailyPrize::Kind::Rockets: return {{1.0f, 0.55f, 0.45f, 1}, kRockets, 9};
    case DailyPrize::Kind::X2: return {kGold, kX2, 10};
    }
    return {Color::white, kCrystals, 1};
}
} // namespace

DailyScreen* DailyScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* page, eng::GameObject* host,
                                eng::WindowStack* stack) {
    ui::EnsureIcons();
    auto* s = host->AddComponent<DailyScreen>();
    eng::Ref<DailyScreen> self(s);
    // Makes the handler for one id: 1 to 7 for the day tiles, 10 for the collect button. The
    // handler holds a checked reference, so a tap after the component is gone is ignored.
    auto tap = [self](int id) {
        return [self, id] {
            if (self && self->onTap) self->onTap(id);
        };
    };

    eng::GameObject* win = ModalWindow(w, "RewDayPanel", canvas, {1000, 1280});
    // Narrow enough to clear the close button in either language.
    Bind(Label(w, "DayTitle", win, "", {0.46f, 0.93f}, {0, 0}, {780, 100}, 52, kGold), kTitle);
    // Days 1..4 on the first row, 5..7 on the second, day 7 twice as wide.
    for (int day = 1; day <= DailyCycle::kDays; ++day) {
        const bool top = day <= 4;
        // Columns stand 0.24 apart, which is 240 in this window of width 1000: day 4 lands at 0.86
        // and day 5 starts the second row at 0.14.
        const float x = top ? 0.14f + 0.24f * static_cast<float>(day - 1) : 0.14f + 0.24f * static_cast<float>(day - 5);
        // Day 7 spans the third and fourth columns: two tiles of 220 and the gap of 20 make 460,
        // and its centre 0.74 is midway between 0.62 and 0.86.
        const float width = day == 7 ? 460.0f : 220.0f;
        const float cx = day == 7 ? 0.74f : x;
        const float y = top ? 0.68f : 0.38f;
        // Created before the tile so that it lies behind it. Being 24 larger each way, it shows as
        // a rim 12 wide.
        eng::GameObject* focus = Panel(w, "dayRewFocus" + std::to_string(day - 1), win, {cx, y}, {cx, y}, {0, 0},
                                       {width + 24, 324}, kFocus);
        focus->GetComponent<eng::Image>()->raycastTarget = false;
        eng::Button* tile = Btn(w, "TapDayReward(" + std::to_string(day) + ")", win, "", {cx, y}, {0, 0}, {width, 300},
                                kTile, tap(day));
        LabelOf(tile)->text = "";
        eng::GameObject* t = tile->gameObject();
        s->dayLabels.push_back(Label(w, "DayLabel", t, "", {0.5f, 0.86f}, {0, 0}, {width, 56}, 34, Color::white));
        const DailyPrize prize = DailyPrize::ForDay(day);
        const TileLook look = LookOf(prize);
        const int icons = prize.kind == DailyPrize::Kind::Eggs ? 3 : 1;
        // Spreads the icons evenly about the middle: three stand at -90, 0 and 90, a single one at
        // 0.
        for (int i = 0; i < icons; ++i) {
            eng::Image* icon = Picture(w, "PrizeIcon", t, {0.5f, 0.55f},
                                       {(static_cast<float>(i) - (icons - 1) * 0.5f) * 90.0f, 0}, {80, 80}, Color::white);
            icon->sprite = ui::RewardIcon(look.icon);
            icon->preserveAspect = true;
        }
        Label(w, "PrizeCount", t, FormatString::NumberString(prize.count), {0.5f, 0.3f}, {0, 0}, {width, 60}, 44,
              look.color);
        Bind(Label(w, "PrizeName", t, "", {0.5f, 0.1f}, {0, 0}, {width, 40}, 24, {0.8f, 0.8f, 0.9f, 1}), look.row);
        // Created last and stretched over the whole tile, so it dims the icon and texts beneath.
        // It takes no touches itself, which leaves the tile under it tappable.
        eng::GameObject* claimed = Panel(w, "dayRewClaim" + std::to_string(day - 1), t, {0, 0}, {1, 1}, {0, 0}, {0, 0},
                                         {0.05f, 0.05f, 0.08f, 0.7f});
        claimed->GetComponent<eng::Image>()->raycastTarget = false;
        Label(w, "Mark", claimed, "✓", {0.5f, 0.5f}, {0, 0}, {160, 160}, 130, {0.4f, 0.95f, 0.45f, 1});
        claimed->SetActive(false);
        focus->SetActive(false);
        // The cover and the frame are appended together, so index day - 1 means the same day in
        // both lists; ShowCycle depends on this.
        s->dayRewClaim.push_back(claimed);
        s->dayRewFocus.push_back(focus);
    }
    eng::Button* claim = Btn(w, "TapDayReward(10)", win, "", {0.5f, 0.16f}, {0, 0}, {520, 150}, kAccent, tap(10));
    Bind(LabelOf(claim), kCollect);
    s->ClaimButton = claim->gameObject();
    // Shares the collect button's place; ShowCycle shows one or the other.
    eng::GameObject* wait = Panel(w, "DayRewardWait", win, {0.5f, 0.16f}, {0.5f, 0.16f}, {0, 0}, {900, 100});
    Bind(Label(w, "NextIn", wait, "", {0.32f, 0.5f}, {0, 0}, {560, 80}, 38, {0.8f, 0.8f, 0.9f, 1}), kReward);
    s->TimeDayReward = Label(w, "TimeDayReward", wait, "", {0.8f, 0.5f}, {0, 0}, {320, 80}, 44, kGold);
    wait->SetActive(false);
    s->WaitLine = wait;
    Btn(w, "CloseDayReward", win, "X", {0.93f, 0.95f}, {0, 0}, {110, 110}, kAccentDark, [self] {
        if (self) self->Close();
    });
    s->RewDayPanel = win;
    // The stack is optional. It receives the same two actions as the window's own buttons: collect
    // with id 10, and close.
    if (stack)
        stack->Register(win, {"RewDayPanel", true, tap(10), [self] {
                                  if (self) self->Close();
                              }, "CloseDayReward"});

    // The lobby's button (on the Play page, under the missions), with its badge.
    eng::Button* open = Btn(w, "ShowDayReward", page, "", {0.11f, 0.6f}, {0, 0}, {170, 170}, kAccentDark, [self] {
        if (self) self->Open();
    });
    LabelOf(open)->text = "";
    Picture(w, "GiftBox", open->gameObject(), {0.5f, 0.4f}, {0, 0}, {80, 64}, kFocus);
    Picture(w, "GiftLid", open->gameObject(), {0.5f, 0.66f}, {0, 0}, {92, 22}, {0.95f, 0.35f, 0.3f, 1});
    Picture(w, "GiftRibbon", open->gameObject(), {0.5f, 0.48f}, {0, 0}, {16, 86}, {0.95f, 0.35f, 0.3f, 1});
    eng::GameObject* badge = Panel(w, "DayRewardNote", open->gameObject(), {1, 1}, {1, 1}, {-14, -14}, {46, 46},
                                   {0.95f, 0.15f, 0.15f, 1});
    // Leaves taps on the badge to the button it sits on.
    badge->GetComponent<eng::Image>()->raycastTarget = false;
    Label(w, "Text", badge, "!", {0.5f, 0.5f}, {0, 0}, {46, 46}, 36, Color::white);
    badge->SetActive(false);
    s->DayRewardNote = badge;
    return s;
}

// Takes the number of days already claimed, which is also the index of the next tile. With claimed
// 2 and claimable true, days 1 and 2 are covered and day 3 is framed; with claimable false no tile
// is framed and the wait line replaces the button.
void DailyScreen::ShowCycle(int claimed, bool claimable) {
    // Read afresh on each call, so after a language change the day labels follow at the next
    // ShowCycle.
    const std::string& dayWord = LangManager::localizator.UI[kDay];  // "DAY ", in the current language
    for (std::size_t i = 0; i < dayLabels.size(); ++i) SetText(dayLabels[i].get(), dayWord + std::to_string(i + 1));
    for (std::size_t i = 0; i < dayRewClaim.size(); ++i) {
        Show(dayRewClaim[i].get(), static_cast<int>(i) < claimed);
        Show(dayRewFocus[i].get(), claimable && static_cast<int>(i) == claimed);
    }
    Show(ClaimButton.get(), claimable);
    Show(WaitLine.get(), !claimable);
    Show(DayRewardNote.get(), claimable);
}

void DailyScreen::Open() { Show(RewDayPanel.get(), true); }
void DailyScreen::Close() { Show(RewDayPanel.get(), false); }
// Tests the whole hierarchy, so a window switched on under an inactive parent counts as closed.
bool DailyScreen::IsOpen() const { return RewDayPanel && RewDayPanel->activeInHierarchy(); }

} // namespace dl
