/*
 * Lays out the offer table as a scrolling list and keeps its prices coloured for the crystals the
 * player has. Build walks the offers in order, opens a new headed section whenever the kind
 * changes, and records each offer with its buy button and price label in cards. LateUpdate
 * compares the record's crystals with the last amount shown and calls Refresh when they differ,
 * which recolours through cards. A click hands the offer to onBuy; no crystals are spent here.
 */
#include "game/screens/ShopScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/FormatString.h"
#include "game/record/DataPlayer.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

// Rows of the UI texts used as section headings.
enum Row : int { kEnergy = 30, kEggs = 255, kBoosters = 256 };

constexpr float kCardWidth = 310.0f, kCardHeight = 420.0f, kSectionGap = 90.0f, kRowGap = 30.0f, kTop = 20.0f;
const Color kCardColor{0.16f, 0.12f, 0.24f, 0.95f};
const Color kDimmed{0.32f, 0.28f, 0.36f, 1.0f};
const Color kPriceShort{1.0f, 0.66f, 0.63f, 1.0f};  // a light red: readable on the dimmed button

// The offer's icon (by the reward kind it grants: 2 energy, 3 eggs, 8-10 the
// boosters) and the amount on its plate ("x10" of a booster or of eggs,
// "+35" of energy).
struct Look {
    std::string icon;
    std::string glyph;
};

// The kind picks both the icon and the sign: booster id 1 with amount 10 gives reward icon 8 and
// "x10", energy with amount 35 gives icon 2 and "+35".
Look LookOf(const ShopOffer& o) {
    // Built by appending: GCC 12 warns falsely on "x" + std::to_string().
    std::string times = "x", plus = "+";
    times += std::to_string(o.amount);
    plus += std::to_string(o.amount);
    switch (o.kind) {
    case ShopKind::Booster: return {ui::RewardIcon(7 + o.id), times};  // ids 1-3: magnets, rockets, x2
    case ShopKind::Energy: return {ui::RewardIcon(2), plus};
    case ShopKind::Eggs: return {ui::RewardIcon(3), times};
    }
    return {ui::RewardIcon(0), times};
}

int SectionRow(ShopKind kind) {
    return kind == ShopKind::Eggs ? kEggs : kind == ShopKind::Booster ? kBoosters : kEnergy;
}

// The cast is unchecked, so o must be a UI object whose transform is a RectTransform.
eng::RectTransform* Rect(eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

} // namespace

ShopScreen* ShopScreen::Build(eng::World& w, eng::GameObject* page, eng::GameObject* host) {
    ui::EnsureIcons();
    auto* s = host->AddComponent<ShopScreen>();
    eng::Ref<ShopScreen> self(s);
    eng::GameObject* viewport = Panel(w, "ShopList", page, {0, 0}, {1, 1}, {0, -80}, {-80, -240});
    viewport->AddComponent<eng::Image>()->color = kPanelColor;  // a dark backing; catches drags between the cards
    viewport->AddComponent<eng::RectMask2D>();

    // Sections of up to three cards, in the table's order.
    const auto offers = ShopOffers();
    // The sections are counted first because the content needs its height when it is made. Each
    // takes 90 + 420 + 30 = 540, so three give 20 + 1620 = 1640. Offers of one kind must be
    // adjacent in the table, or that kind gets a second heading.
    int sections = 0;
    for (std::size_t i = 0; i < offers.size(); ++i)
        if (i == 0 || offers[i].kind != offers[i - 1].kind) ++sections;
    const float height = kTop + static_cast<float>(sections) * (kSectionGap + kCardHeight + kRowGap);
    // With the centred pivot, an offset of half the height down puts the content's top edge on the
    // viewport's top edge.
    eng::GameObject* content = Panel(w, "ShopContent", viewport, {0, 1}, {1, 1}, {0, -height / 2.0f}, {0, height});
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    scroll->content = Rect(content);
    scroll->horizontal = false;
    s->scroll = scroll;

    float y = -kTop;
    int column = 0;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const ShopOffer& o = offers[i];
        // The first heading is centred at y -60 and its cards start at -110; the next section
        // begins 450 lower, at -560.
        if (i == 0 || o.kind != offers[i - 1].kind) {
            if (i > 0) y -= kCardHeight + kRowGap;
            Bind(Label(w, "ShopSection", content, "", {0.5f, 1}, {0, y - 40.0f}, {900, 70}, 46, kGold), SectionRow(o.kind));
            y -= kSectionGap;
            column = 0;
        }
        // Columns 0, 1 and 2 land at x -330, 0 and 330. The column does not wrap within a section,
        // so a section has room for three cards.
        const float x = (static_cast<float>(column) - 1.0f) * (kCardWidth + 20.0f);
        ++column;
        eng::GameObject* card = Panel(w, "ShopCard", content, {0.5f, 1}, {0.5f, 1}, {x, y - kCardHeight / 2.0f},
                                      {kCardWidth, kCardHeight}, kCardColor);
        const Look look = LookOf(o);
        eng::Image* icon = Picture(w, "ShopIcon", card, {0.5f, 0.72f}, {0, 0}, {150, o.kind == ShopKind::Eggs ? 180.0f : 150.0f},
                                   Color::white);
        icon->sprite = look.icon;
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        // The amount on a plate at the picture's foot: readable over any icon.
        PlateLabel(w, "ShopGlyph", icon->gameObject(), look.glyph, {0.5f, 0.0f}, {0, 30}, {110, 48}, 36, Color::white);
        eng::Text* title = Label(w, "ShopTitle", card, "", {0.5f, 0.4f}, {0, 0}, {296, 100}, 36, Color::white);
        Bind(title, o.titleRow);
        // The handler keeps a pointer to the offer, as cards does, so the table's elements must
        // outlive the screen. onBuy is read at the click, so it can be set after Build.
        eng::Button* buy = Btn(w, ShopButtonName(o), card, "", {0.5f, 0.13f}, {0, 0}, {280, 95}, kAccent,
                               [self, offer = &o] {
                                   if (self && self->onBuy) self->onBuy(*offer);
                               });
        eng::Image* gem = Picture(w, "CrystalIcon", buy->gameObject(), {0.14f, 0.5f}, {0, 0}, {46, 46}, Color::white);
        gem->sprite = ui::kIconCrystal;
        gem->raycastTarget = false;
        // Taken before the rename, because LabelOf looks for a child named "Text".
        eng::Text* price = LabelOf(buy);
        price->gameObject()->name = "Price";
        price->text = FormatString::NumberString(o.price);
        price->fontSize = 44;
        // Shifts the price right to clear the crystal, which is 46 wide and centred about 39 from
        // the button's left edge.
        Rect(price->gameObject())->anchoredPosition = {24, 0};
        s->cards.push_back({&o, buy, price});
    }
    return s;
}

void ShopScreen::Refresh(std::int64_t crystals) {
    shownFor_ = crystals;
    for (const Card& c : cards) {
        const bool can = ShopAffordable(*c.offer, crystals);
        if (c.price) c.price->color = can ? Color::white : kPriceShort;
        if (c.buy)
            if (auto* image = c.buy->GetComponent<eng::Image>()) image->color = can ? kAccent : kDimmed;
    }
}

// A missing record counts as 0 crystals. shownFor_ starts at -1, so even a balance of 0 gets its
// first colouring.
void ShopScreen::LateUpdate() {
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    const std::int64_t crystals = rec ? static_cast<std::int32_t>(rec->Dimonds) : 0;
    if (crystals != shownFor_) Refresh(crystals);
}

} // namespace dl
