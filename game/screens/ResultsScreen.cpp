/*
 * Shows the outcome of a run as a column of rows above two claim buttons, and passes the player's
 * choice on through onClaim. Build creates the widgets once; after that the Show methods change a
 * text or switch a row on or off. Those that switch a row call Arrange, which restacks the rows
 * from the top and resizes the window. Open resets only the egg row, so the caller sets the record
 * and experience rows for each run, and shows the egg after Open.
 */
#include "game/screens/ResultsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/WindowStack.h"
#include "game/progression/FormatString.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
enum Row : int { kRewardTitle = 17, kEggs = 27, kCrystals = 31, kPickUp = 37, kPickUpX2 = 38, kNewRecord = 39 };
// The claim buttons stand at the window's foot, their tops kButtonsTop above
// its bottom edge; the last row shown ends kButtonsGap above them.
constexpr float kButtonHeight = 160, kButtonsTop = 210, kButtonsGap = 110;
// Anchored to the window's bottom edge, the centre sits at 210 - 160 / 2 = 130, so a button covers
// 50 to 210 and moves with the edge when Arrange changes the height.
constexpr eng::Vec2 kButtonSize{400, kButtonHeight}, kButtonAt{0, kButtonsTop - kButtonHeight / 2};
} // namespace

ResultsScreen* ResultsScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host,
                                    eng::WindowStack* stack) {
    EnsureIcons();
    auto* s = host->AddComponent<ResultsScreen>();
    eng::Ref<ResultsScreen> self(s);
    eng::GameObject* end = ModalWindow(w, "EndPanel", canvas, {960, 1300});
    eng::Text* title = Label(w, "RewardTitle", end, "", {0.5f, 0.93f}, {0, 0}, {900, 110}, 72, kGold);
    Bind(title, kRewardTitle);
    s->DistanceEndText = Label(w, "DistanceEndText", end, "0m", {0.5f, 0.8f}, {0, 0}, {900, 140}, 110, Color::white);
    eng::Text* record = Label(w, "NewRecord", end, "", {0.5f, 0.71f}, {0, 0}, {700, 70}, 48, kGold);
    Bind(record, kNewRecord);
    record->gameObject()->SetActive(false);
    s->NewRecord = record->gameObject();

    eng::GameObject* crystals = Panel(w, "ResultCrystals", end, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {760, 100}, kPanelColor);
    Picture(w, "CrystalIcon", crystals, {0.1f, 0.5f}, {0, 0}, {84, 84}, Color::white)->sprite = kIconCrystal;
    Bind(Label(w, "CrystalsLabel", crystals, "", {0.4f, 0.5f}, {0, 0}, {340, 80}, kTextBody, kCaption), kCrystals);
    s->DimondCollectedText = Label(w, "DimondCollectedText", crystals, "0", {0.8f, 0.5f}, {0, 0}, {260, 90}, 60, kCrystalColor);

    eng::GameObject* xp = Panel(w, "xPObj", end, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 100}, kPanelColor);
    s->XpCollected = Label(w, "XpCollected", xp, "+0 XP", {0.5f, 0.5f}, {0, 0}, {740, 90}, 60, {0.5f, 0.85f, 0.3f, 1});
    s->xPObj = xp;

    eng::GameObject* egg = Panel(w, "EggObj", end, {0.5f, 0.36f}, {0.5f, 0.36f}, {0, 0}, {300, 260}, kPanelColor);
    eng::Image* eggGlow = Picture(w, "EggGlow", egg, {0.5f, 0.58f}, {0, 0}, {240, 240}, {1.0f, 0.92f, 0.6f, 0.6f});
    eggGlow->sprite = "hatch_glow";  // the collection's art (content/CollectionArt)
    eggGlow->raycastTarget = false;
    s->EggIcon = Picture(w, "EggIcon", egg, {0.5f, 0.58f}, {0, 0}, {135, 180}, eng::Color::white);
    Bind(Label(w, "EggLabel", egg, "", {0.5f, 0.1f}, {0, 0}, {300, 50}, 32), kEggs);
    egg->SetActive(false);
    s->EggObj = egg;

    eng::Button* plain = Btn(w, "ClaimReward(false)", end, "", {0.27f, 0.0f}, kButtonAt, kButtonSize, kAccentDark,
                             [self] { if (self) self->Claim(false); });
    Bind(LabelOf(plain), kPickUp);
    LabelOf(plain)->fontSize = kTextBody;
    eng::Button* x2 = Btn(w, "ClaimReward(true)", end, "", {0.73f, 0.0f}, kButtonAt, kButtonSize, kAccent,
                          [self] { if (self) self->Claim(true); });
    Bind(LabelOf(x2), kPickUpX2);
    LabelOf(x2)->fontSize = kTextBody;  // "Забрать x2" fits beside the ad mark
    // The ad mark left of the label, which keeps the rest of the button.
    Picture(w, "AdMark", x2->gameObject(), {0.13f, 0.5f}, {0, 0}, {72, 72}, Color::white)->sprite = kIconAd;
    Inset(LabelOf(x2), 100, 14);
    s->clainrew = end->AddComponent<eng::Animator>();
    s->EndPanel = end;
    // The gaps above the rows keep the full window (record, experience and
    // egg shown) at its 1300 units.
    s->rows_ = {{title->gameObject(), 36},   {s->DistanceEndText->gameObject(), 44}, {record->gameObject(), 12},
                {crystals, 58},              {xp, 30},                               {egg, 20}};
    // With the record and egg still hidden, the rows end at 36+110 + 44+140 + 58+100 + 30+100 =
    // 618, and the window becomes 618 + 110 + 210 = 938 high.
    s->Arrange();
    if (stack)
        stack->Register(end, {"EndPanel", true, [self] {
                                  if (self) self->Claim(false);
                              }, nullptr, "ClaimReward(false)"});
    return s;
}

// The egg is hidden before Arrange measures the rows, so the last run's egg leaves no space
// behind.
void ResultsScreen::Open() {
    Show(EggObj, false);
    Show(EndPanel, true);
    Arrange();
}

// Walks down the rows with y as the lower edge of what is placed so far. The title, with a gap of
// 36 and a height of 110, gets its centre at -91 and leaves y at 146; the distance then starts at
// 190.
void ResultsScreen::Arrange() {
    float y = 0;  // down from the window's top
    for (const StackedRow& row : rows_) {
        // activeSelf and not activeInHierarchy: the rows must count while the window itself is
        // still hidden, as it is in Build.
        if (!row.widget || !row.widget->activeSelf()) continue;
        auto* rt = static_cast<eng::RectTransform*>(row.widget->transform());
        y += row.gapAbove;
        // Hung from the top edge, so the height set after the loop does not shift the rows against
        // each other.
        rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
        rt->anchoredPosition = {0.0f, -(y + rt->sizeDelta.y * 0.5f)};
        y += rt->sizeDelta.y;
    }
    if (EndPanel) static_cast<eng::RectTransform*>(EndPanel->transform())->sizeDelta.y = y + kButtonsGap + kButtonsTop;
}

void ResultsScreen::Close() { Show(EndPanel, false); }

// The plain rounded number with the language's unit ("m", "м").
void ResultsScreen::ShowDistance(std::int32_t metres) {
    SetText(DistanceEndText, std::to_string(metres) + MetresUnit());
}

void ResultsScreen::ShowNewRecord(bool on) {
    Show(NewRecord, on);
    Arrange();
}

void ResultsScreen::ShowCrystals(std::int32_t crystals) { SetText(DimondCollectedText, FormatString::NumberString(crystals)); }

// With xp at 0 or below the row is hidden and takes no space; its text is written all the same.
void ResultsScreen::ShowXp(int xp) {
    Show(xPObj, xp > 0);
    std::string gained = "+";
    gained += std::to_string(xp);
    gained += " XP";
    SetText(XpCollected, gained);
    Arrange();
}

void ResultsScreen::HideXp() {
    Show(xPObj, false);
    Arrange();
}

void ResultsScreen::ShowEgg(const std::string& icon) {
    Show(EggObj, true);
    if (EggIcon) EggIcon->sprite = icon;
    Arrange();
}

void ResultsScreen::PlayClaim(int trigger) {
    if (clainrew) clainrew->SetTrigger(trigger);
}

bool ResultsScreen::IsOpen() const { return EndPanel && EndPanel->activeInHierarchy(); }

// Only reports the choice: the panel stays open until Close is called, and without a listener
// nothing happens.
void ResultsScreen::Claim(bool ad) {
    if (onClaim) onClaim(ad);
}

} // namespace dl
