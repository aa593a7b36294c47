/*
 * Creates the chest panel and the scene tag, then repaints them from numbers passed in. Build
 * stores a reference to each widget that changes later, and ShowChest writes to those references.
 * The component keeps no level or star count, so a change shows only after another ShowChest call.
 * Actions leave through callbacks: a press through onOpen, the burst through onBurst, and the full
 * state through onFull.
 */
#include "game/screens/ChestScreen.h"

#include <initializer_list>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
// Text rows handed to Bind; the labels bound to them are created empty.
enum Row : int { kCrystals = 31, kEggs = 27, kOpen = 118, kChestTitle = 116 };
const Color kStarColor{1.0f, 0.83f, 0.2f, 1.0f};
const Color kIdle{0.32f, 0.3f, 0.38f, 1.0f};

// One prize of the next opening: its icons, its amount and (row >= 0) its name.
eng::GameObject* Prize(eng::World& w, eng::GameObject* parent, const char* cellName, const char* name, float y,
                       std::initializer_list<std::string> icons, int row, eng::Ref<eng::Text>& amount) {
    eng::GameObject* cell = Panel(w, cellName, parent, {0.5f, y}, {0.5f, y}, {0, 0}, {300, 90});
    // Centres the row of icons on its anchor: three icons start at -34 and land at -34, 0 and 34,
    // a single one at 0. The list must hold at least one icon, because size() - 1 is unsigned.
    float ix = -0.5f * 34.0f * static_cast<float>(icons.size() - 1);
    for (const std::string& sprite : icons) {
        Picture(w, "Icon", cell, {0.25f, 0.62f}, {ix, 0}, {34, 34}, Color::white)->sprite = sprite;
        ix += 34.0f;
    }
    // Hands the amount label back through the reference parameter, so the caller's member points
    // at it; "+1" stands until ShowChest writes the real prize.
    amount = Label(w, name, cell, "+1", {0.7f, 0.62f}, {0, 0}, {170, 50}, 36, Color::white);
    if (row >= 0)
        Bind(Label(w, "Label", cell, "", {0.5f, 0.12f}, {0, 0}, {300, 34}, 22, {0.8f, 0.8f, 0.9f, 1}), row);
    return cell;
}
// Takes its argument by value, so the sign goes into a copy and the caller's string is unchanged.
std::string Plus(std::string amount) {
    amount.insert(amount.begin(), '+');
    return amount;
}
} // namespace

ChestScreen* ChestScreen::Build(eng::World& w, eng::GameObject* page, eng::GameObject* host) {
    ui::EnsureIcons();
    auto* s = host->AddComponent<ChestScreen>();
    // The button's callback captures this reference instead of the raw pointer and tests it on
    // each press, so a press after the component is gone does nothing.
    eng::Ref<ChestScreen> self(s);
    // A column at the right of the Play page, beside the resting dragons.
    eng::GameObject* panel = Panel(w, "ChestPanel", page, {0.83f, 0.69f}, {0.83f, 0.69f}, {0, 0}, {320, 660}, kPanelColor);
    // A warm glow round the panel while the chest is full.
    eng::GameObject* fx = Panel(w, "ChestFX", panel, {0, 0}, {1, 1}, {0, 0}, {20, 20}, {1.0f, 0.75f, 0.2f, 0.45f});
    // Placed as the first child so that the panel's texts and buttons draw over the glow.
    fx->transform()->SetSiblingIndex(0);
    // In a landscape window: at the right edge under the Settings button.
    ui::WideLayout::On(page)->Add(panel, ui::WideLayout::At({1.0f, 0.5f}, {-192, -60}, 0.68f));
    fx->GetComponent<eng::Image>()->raycastTarget = false;
    s->ChestFX = fx;

    Bind(Label(w, "ChestTitle", panel, "", {0.5f, 0.93f}, {0, 0}, {300, 80}, 30, kGold), kChestTitle);
    s->LevelChest = Label(w, "LevelChest", panel, "", {0.5f, 0.83f}, {0, 0}, {300, 50}, 32, Color::white);
    Prize(w, panel, "DiamondPrize", "DiamondChest", 0.7f, {ui::kIconCrystal}, kCrystals, s->DiamondChest);
    // Boosters of one kind, drawn when it opens: magnets, rockets or x2.
    Prize(w, panel, "ItemPrize", "ItemChest", 0.56f,
          {ui::RewardIcon(8), ui::RewardIcon(9), ui::RewardIcon(10)}, -1, s->ItemChest);
    Prize(w, panel, "EggPrize", "EggChest", 0.42f, {ui::RewardIcon(3)}, kEggs, s->EggChest);

    Label(w, "StarIcon", panel, "★", {0.12f, 0.27f}, {0, 0}, {50, 50}, 36, kStarColor);
    s->ChestCountStar = Label(w, "ChestCountStar", panel, "0 / 10", {0.58f, 0.27f}, {0, 0}, {240, 44}, 32, Color::white);
    s->SliderChest = Bar(w, "SliderChest", panel, {0.5f, 0.2f}, {0, 0}, {280, 22}, kStarColor, 10);

    eng::Button* open = Btn(w, "OpenChest", panel, "", {0.5f, 0.08f}, {0, 0}, {280, 90}, kAccent, [self] {
        if (self && self->onOpen) self->onOpen();
    });
    Bind(LabelOf(open), kOpen);
    LabelOf(open)->fontSize = 38;
    s->OpenButton = open->gameObject();
    // Sits exactly where the OpenChest button does and has no callback. ShowChest shows one of the
    // two, depending on whether the chest is full.
    eng::GameObject* idle = Panel(w, "ButtonOpen", panel, {0.5f, 0.08f}, {0.5f, 0.08f}, {0, 0}, {280, 90}, kIdle);
    Bind(Label(w, "Text", idle, "", {0.5f, 0.5f}, {0, 0}, {270, 80}, 38, {0.85f, 0.85f, 0.9f, 1}), kOpen);
    s->ButtonOpen = idle;
    eng::GameObject* note = Panel(w, "ChestNote", panel, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {0.95f, 0.15f, 0.15f, 1});
    note->GetComponent<eng::Image>()->raycastTarget = false;
    Label(w, "Text", note, "!", {0.5f, 0.5f}, {0, 0}, {50, 50}, 38, Color::white);
    s->ChestNote = note;

    // The tag under the scene's chest, left of the Map button.
    eng::GameObject* tag = Panel(w, "ChestTag", page, {0.14f, 0.335f}, {0.14f, 0.335f}, {0, 0}, {230, 80}, kPanelColor);
    s->ChestCountStar2 = Label(w, "ChestCountStar2", tag, "0 / 10", {0.5f, 0.62f}, {0, 0}, {220, 46}, 32, kStarColor);
    s->SliderChest2 = Bar(w, "SliderChest2", tag, {0.5f, 0.18f}, {0, 0}, {200, 16}, kStarColor, 10);
    return s;
}

// Writes the same count to both counters and both bars, so the panel and the tag cannot disagree:
// 7 stars of 10 give "7 / 10" and a bar at 7 in a range of 0 to 10.
void ChestScreen::ShowChest(int level, int stars, int need, const std::string& levelLabel, const std::string& crystals) {
    const std::string count = std::to_string(stars) + " / " + std::to_string(need);
    for (eng::Text* t : {ChestCountStar.get(), ChestCountStar2.get()}) SetText(t, count);
    for (eng::Slider* bar : {SliderChest.get(), SliderChest2.get()}) {
        if (!bar) continue;
        // The range is set before the value, since need may differ from the last call. The value
        // is set without notifying, so a repaint does not look like a user moving the slider.
        bar->minValue = 0.0f;
        bar->maxValue = static_cast<float>(need);
        bar->SetValueWithoutNotify(static_cast<float>(stars));
    }
    // The number follows the label directly, so levelLabel must bring its own space.
    SetText(LevelChest.get(), levelLabel + std::to_string(level));
    SetText(DiamondChest.get(), Plus(crystals));
    // The egg and booster amounts both equal the chest's level: level 3 shows "+3" on each. Only
    // the crystal amount arrives already formatted.
    SetText(EggChest.get(), Plus(std::to_string(level)));
    SetText(ItemChest.get(), Plus(std::to_string(level)));
    const bool full = stars >= need;
    // ChestFX2 is not created by Build and stays null until it is assigned from outside.
    for (eng::GameObject* o : {ChestNote.get(), ChestFX.get(), ChestFX2.get(), OpenButton.get()}) Show(o, full);
    Show(ButtonOpen.get(), !full);
    // Called on every repaint, not only when the state flips, so the handler must tolerate
    // repeated equal values.
    if (onFull) onFull(full);
}

// Only passes the event on; the counters and buttons change with the next ShowChest.
void ChestScreen::Opened() {
    if (onBurst) onBurst();
}

} // namespace dl
