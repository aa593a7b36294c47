#include "game/screens/PackScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/FormatString.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

enum Row : int { kRockets = 25, kCrystals = 31, kMagnets = 24, kForFree = 120, kBeginnersKit = 121,
                 kLevelUpKit = 253, kWatchAd = 254, kEggs = 255 };

struct Item {
    int row;
    int count;
    Color color;
    const char* glyph;
};

// One offer: a framed panel with its title, three items and the ad button.
eng::GameObject* Offer(eng::World& w, const char* name, eng::GameObject* page, int titleRow, const Item (&items)[3],
                       const char* button, std::function<void()> onTap) {
    eng::GameObject* panel = Panel(w, name, page, {0.5f, 0.66f}, {0.5f, 0.66f}, {0, 0}, {960, 430}, kWindowColor);
    Picture(w, "PackFrame", panel, {0.5f, 1.0f}, {0, -6}, {960, 12}, kGold);
    Bind(Label(w, "PackTitle", panel, "", {0.5f, 0.86f}, {0, 0}, {900, 90}, 58, kGold), titleRow);
    for (int i = 0; i < 3; ++i) {
        const Item& it = items[i];
        const float x = static_cast<float>(i - 1) * 300.0f;
        eng::GameObject* cell = Panel(w, "PackItem", panel, {0.5f, 0.52f}, {0.5f, 0.52f}, {x, 0}, {280, 170}, kPanelColor);
        Label(w, "PackGlyph", Picture(w, "PackIcon", cell, {0.22f, 0.6f}, {0, 0}, {90, 90}, it.color)->gameObject(), it.glyph,
              {0.5f, 0.5f}, {0, 0}, {90, 80}, 44, {0.1f, 0.08f, 0.16f, 1});
        Label(w, "PackCount", cell, FormatString::NumberString(it.count), {0.69f, 0.6f}, {0, 0}, {150, 80}, 40, Color::white);
        Bind(Label(w, "PackItemName", cell, "", {0.5f, 0.18f}, {0, 0}, {270, 50}, 30, {0.8f, 0.8f, 0.9f, 1}), it.row);
    }
    eng::Button* b = Btn(w, button, panel, "", {0.5f, 0.15f}, {0, 0}, {520, 110}, kAccent, std::move(onTap));
    Bind(LabelOf(b), kForFree);
    LabelOf(b)->fontSize = 46;
    Bind(Label(w, "PackWatchAd", panel, "", {0.5f, 0.15f}, {380, 0}, {200, 90}, 26, {0.8f, 0.8f, 0.9f, 1}), kWatchAd);
    panel->SetActive(false);
    return panel;
}

} // namespace

PackScreen* PackScreen::Build(eng::World& w, eng::GameObject* page, eng::GameObject* host) {
    auto* s = host->AddComponent<PackScreen>();
    eng::Ref<PackScreen> self(s);
    const Color egg{1.0f, 0.93f, 0.8f, 1}, crystal = kCrystalColor;
    const Item start[3] = {{kEggs, 5, egg, ""}, {kCrystals, 10000, crystal, "C"}, {kRockets, 10, {0.95f, 0.45f, 0.15f, 1}, "R"}};
    const Item level[3] = {{kCrystals, 10000, crystal, "C"}, {kEggs, 5, egg, ""}, {kMagnets, 10, {0.9f, 0.2f, 0.3f, 1}, "M"}};
    s->StartPackObject = Offer(w, "StartPackObject", page, kBeginnersKit, start, "ShowStartPackAd", [self] {
        if (self && self->onStartPack) self->onStartPack();
    });
    s->UniversalAd = Offer(w, "UniversalAd", page, kLevelUpKit, level, "ShowLevelPackAd", [self] {
        if (self && self->onLevelPack) self->onLevelPack();
    });
    return s;
}

} // namespace dl
