#pragma once
// Card — one dragon card widget of the squad screen, and the stat rules of a
// card's level.
//
//   dl::Card::ComputeStats(card);       // HP, Damage, Speed, SuperSpecial from Level
//   widget->cardData = card;  widget->UpdateCrad();   // recompute and redraw
//   int need = dl::Card::NeedCart(level);             // duplicates for the next level: 15 × L
//
// Stat rules (L = Level), every product a single-precision float evaluated
// left to right, "rounded" = nearest whole number with halves to even:
//   HP           = round(ConstHp_Inst × L × 1.15)
//   Damage       = round(ConstDamage_Inst × L × 1.25)
//   Speed        = round(ConstSpeed_Inst × L × 1.25 × 10) ÷ 10     (one decimal)
//   SuperSpecial = round(UpdrageMultipler × L × ConstSuperSpec_Inst) when
//                  UpdrageMultipler ≥ 1, otherwise ConstSuperSpec_Inst
// The run reads its stats from the widgets in the squad places
// (InventoryCrad::cart1Set..cart3Set), so they are computed on every redraw.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/record/CardData.h"

namespace dl {

class InventoryCrad;

class Card : public eng::Component {
public:
    static constexpr int kMaxLevel = 10;

    std::shared_ptr<CardData> cardData;
    int number = 0;          // index of its card in the record's cards
    bool SetLot = false;     // shown in a squad place
    int needCart = 0;        // duplicates needed for the next level
    eng::Ref<InventoryCrad> invCard;

    // Widget parts (editor-set; each may be missing).
    eng::Ref<eng::Image> DragonPrewie, Background;
    eng::Ref<eng::Image> Rim;    // the frame, in the colour of how rarely eggs hatch the dragon
    eng::Ref<eng::Text> NameText, LevelText, CountText;
    eng::Ref<eng::GameObject> DefultLevel, MaxLevel;  // level badges
    eng::Ref<eng::Image> CountFill;                  // counter background: normal or full
    eng::Ref<eng::Slider> ProgressSlider;
    // The duplicates bar's fill: its normal colour, and the one it takes when
    // the card can be improved or is at the maximum level.
    eng::Ref<eng::Image> ProgressFill;
    eng::Color fillNormal{0.35f, 0.85f, 1.0f, 1.0f}, fillFull{1.0f, 0.83f, 0.25f, 1.0f};
    eng::Color countNormal = eng::Color::white, countOnFull{0.22f, 0.12f, 0.02f, 1.0f};  // the counter over it
    eng::Ref<eng::GameObject> Info, InfoSet;         // the card menus
    // Each menu's entries: information, or improve when the card can be improved.
    std::vector<eng::Ref<eng::GameObject>> InfBt, UpgdbleButton;

    static void ComputeStats(CardData& card);
    // The rim's colour for a hatch share (EggInventory::HatchShare): silver
    // for the common dragons (12 in 100 and more), blue for the rarer (5.5 in
    // 100 and more), gold for the rarest.
    static eng::Color RarityColor(double share);
    static int NeedCart(int level) { return 15 * level; }
    // Crystals for the next level: 15 × need + 2255 × L (= 2480 × L).
    static int UpgradePrice(int need, int level) { return 15 * need + 2255 * level; }

    // Recomputes the stats into cardData and redraws the widget.
    void UpdateCrad();
    // The card menus (each plays the click through the squad screen).
    void Tap();
    void InfoCard();
    void TakeCard();
    void OffInfo();
    void OutputGlobal();
    // The menu this widget opens: InfoSet in a squad place, Info otherwise.
    eng::GameObject* Menu() const { return (SetLot ? InfoSet : Info).get(); }
};

// The one card or egg menu open at a time (GameMeneger::BlockCard and
// OutputBlock forward here): opening one closes the one remembered before.
struct OpenMenus {
    static inline eng::Ref<eng::GameObject> crd, crdu;   // the open card menu, the open egg menu
    static void Block(eng::GameObject* cardMenu, eng::GameObject* eggMenu);
    static void OutputBlock();
};

} // namespace dl
