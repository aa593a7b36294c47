#include "game/screens/PackScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/FormatString.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

enum Row : int { kRockets = 25, kCrystals = 31, kMagnets = 24, kForFree = 120, kBeginnersKit = 121,
                 kLevelUpKit = 253, kWatchAd = 254, kEggs = 255 };

struct Item {
    int row;
    int count;
    int reward;  // the reward kind its icon shows (RewardIcon)
};

// One offer: a framed panel with its title, three items and the ad button.
// In a portrait page it is a column between the lobby's side widgets (the
// daily gift on the left, the chest on the right); a wide page has room for
// the three items side by side.
eng::GameObject* Offer(eng::World& w, const char* name, eng::GameObject* page, int titleRow, const Item (&items)[3],
                       const char* button, std::function<void()> onTap) {
    WideLayout* wide = WideLayout::On(page);
    // At 92 % it fits between the chest's counter and the chest panel without covering either.
    eng::GameObject* panel = Panel(w, name, page, {0.5f, 0.6f}, {0.5f, 0.6f}, {-35, 0}, {500, 820}, kWindowColor);
    panel->transform()->SetLocalScale({0.92f, 0.92f, 1.0f});
    wide->Add(panel, WideLayout::At({0.5f, 0.66f}, {0, 20}, 0.85f, eng::Vec2{960, 430}));  // clear of Play below
    eng::Image* frame = Picture(w, "PackFrame", panel, {0.5f, 1.0f}, {0, -6}, {500, 12}, kGold);
    wide->Add(frame->gameObject(), WideLayout::At({0.5f, 1.0f}, {0, -6}, 1.0f, eng::Vec2{960, 12}));
    eng::Text* title = Label(w, "PackTitle", panel, "", {0.5f, 0.92f}, {0, 0}, {470, 80}, 50, kGold);
    Bind(title, titleRow);
    wide->Add(title->gameObject(), WideLayout::At({0.5f, 0.86f}, {0, 0}, 1.0f, eng::Vec2{900, 90}));
    for (int i = 0; i < 3; ++i) {
        const Item& it = items[i];
        const float y = 0.755f - 0.175f * static_cast<float>(i);
        eng::GameObject* cell = Panel(w, "PackItem", panel, {0.5f, y}, {0.5f, y}, {0, 0}, {460, 130}, kPanelColor);
        wide->Add(cell, WideLayout::At({0.5f, 0.52f}, {static_cast<float>(i - 1) * 300.0f, 0}, 1.0f, eng::Vec2{280, 170}));
        eng::Image* icon = Picture(w, "PackIcon", cell, {0.15f, 0.5f}, {0, 0}, {96, 96}, eng::Color::white);
        icon->sprite = RewardIcon(it.reward);
        wide->Add(icon->gameObject(), WideLayout::At({0.22f, 0.6f}, {0, 0}));
        eng::Text* count = Label(w, "PackCount", cell, FormatString::NumberString(it.count), {0.63f, 0.68f}, {0, 0},
                                 {300, 60}, 40, Color::white);
        wide->Add(count->gameObject(), WideLayout::At({0.69f, 0.6f}, {0, 0}, 1.0f, eng::Vec2{150, 80}));
        eng::Text* itemName = Label(w, "PackItemName", cell, "", {0.63f, 0.26f}, {0, 0}, {300, 44}, 28, {0.8f, 0.8f, 0.9f, 1});
        Bind(itemName, it.row);
        wide->Add(itemName->gameObject(), WideLayout::At({0.5f, 0.18f}, {0, 0}, 1.0f, eng::Vec2{270, 50}));
    }
    eng::Button* b = Btn(w, button, panel, "", {0.5f, 0.15f}, {0, 0}, {420, 100}, kAccent, std::move(onTap));
    Bind(LabelOf(b), kForFree);
    LabelOf(b)->fontSize = 44;
    wide->Add(b->gameObject(), WideLayout::At({0.5f, 0.15f}, {0, 0}, 1.0f, eng::Vec2{520, 110}));
    eng::Text* watch = Label(w, "PackWatchAd", panel, "", {0.5f, 0.05f}, {0, 0}, {420, 40}, 26, {0.8f, 0.8f, 0.9f, 1});
    Bind(watch, kWatchAd);
    wide->Add(watch->gameObject(), WideLayout::At({0.5f, 0.15f}, {380, 0}, 1.0f, eng::Vec2{200, 90}));
    panel->SetActive(false);
    return panel;
}

} // namespace

PackScreen* PackScreen::Build(eng::World& w, eng::GameObject* page, eng::GameObject* host) {
    auto* s = host->AddComponent<PackScreen>();
    eng::Ref<PackScreen> self(s);
    EnsureIcons();
    // Reward kinds of the icons: 1 crystals, 3 an egg, 8 magnets, 9 rockets.
    const Item start[3] = {{kEggs, 5, 3}, {kCrystals, 10000, 1}, {kRockets, 10, 9}};
    const Item level[3] = {{kCrystals, 10000, 1}, {kEggs, 5, 3}, {kMagnets, 10, 8}};
    s->StartPackObject = Offer(w, "StartPackObject", page, kBeginnersKit, start, "ShowStartPackAd", [self] {
        if (self && self->onStartPack) self->onStartPack();
    });
    s->UniversalAd = Offer(w, "UniversalAd", page, kLevelUpKit, level, "ShowLevelPackAd", [self] {
        if (self && self->onLevelPack) self->onLevelPack();
    });
    return s;
}

} // namespace dl
