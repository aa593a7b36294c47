/*
 * Works out a card's stats, draws its picture, level and count on the widgets, and handles taps on
 * it and its menu. UpdateCrad has to run after a change of level or count, because it refreshes
 * the stats and needCart, which Tap and InfoCard then use as they stand. Widgets and the inventory
 * are tested for null before use, so a card with some of them unset still works. OpenMenus is
 * shared between cards and closes the recorded menus before it takes new ones.
 */
#include "game/progression/Card.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/localization/LangManager.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

namespace {

// Rounded to the nearest whole number, halves to even, from a float that has
// already been rounded to single precision: the stats are defined on float
// products, so 50 × 1 × 1.15 is 57.5 (and rounds to 58), not 57.4999....
float RoundStat(float v) { return static_cast<float>(eng::RoundHalfEven(static_cast<double>(v))); }

} // namespace

void Card::ComputeStats(CardData& c) {
    const auto L = static_cast<float>(static_cast<std::int32_t>(c.Level));
    // Each product is stored in a float before the next step, so that no
    // wider intermediate precision changes which way a half rounds.
    float hp = c.ConstHp_Inst * L;
    hp = hp * 1.15f;
    c.HP = RoundStat(hp);

    float dmg = c.ConstDamage_Inst * L;
    dmg = dmg * 1.25f;
    // Halves go to even: a base of 10 at level 1 gives 12.5 and so 12, at level 3 it gives 37.5
    // and so 38.
    c.Damage = RoundStat(dmg);

    float spd = c.ConstSpeed_Inst * L;
    spd = spd * 1.25f;
    // Scaling by 10 around the rounding keeps one decimal: a base of 1.5 at level 1 gives 1.875,
    // then 18.75, 19 and finally 1.9.
    spd = spd * 10.0f;
    c.Speed = RoundStat(spd) / 10.0f;

    if (c.UpdrageMultipler >= 1.0f) {
        float sup = c.UpdrageMultipler * L;
        sup = sup * static_cast<float>(c.ConstSuperSpec_Inst);
        c.SuperSpecial = RoundStat(sup);
    } else {
        c.SuperSpecial = static_cast<float>(c.ConstSuperSpec_Inst);
    }
}

// The limits are tested from the top, so a share of 0.06 fails 0.12 and takes the blue, and one
// under 0.055 gets the gold.
eng::Color Card::RarityColor(double share) {
    if (share >= 0.12) return {0.86f, 0.88f, 0.92f, 1.0f};
    if (share >= 0.055) return {0.35f, 0.7f, 1.0f, 1.0f};
    return {1.0f, 0.78f, 0.2f, 1.0f};
}

void Card::UpdateCrad() {
    if (!cardData) return;
    CardData& c = *cardData;
    ComputeStats(c);

    const int level = c.Level;
    const int count = c.count;
    if (DragonPrewie) DragonPrewie->sprite = c.DragonPrewie;
    if (Background) {
        Background->sprite = c.Background;
        Background->color = c.BakcroundColor;
    }
    if (Rim) Rim->color = RarityColor(EggInventory::HatchShare(c.UNIVERSAL_ID));
    const auto& texts = LangManager::localizator;
    if (NameText) NameText->text = texts.DRAGON[c.NameDragons];

    needCart = NeedCart(level);
    if (LevelText) LevelText->text = std::to_string(level);

    const bool max = level >= kMaxLevel;
    if (DefultLevel) DefultLevel->SetActive(!max);
    if (MaxLevel) MaxLevel->SetActive(max);
    // This stays true at the maximum level too, so such a card gets the full colours whatever its
    // count.
    bool full = true;
    if (!max) {
        if (count < needCart) {
            full = false;
            if (CountText) CountText->text = std::to_string(count) + " / " + std::to_string(needCart);
        } else if (CountText) {
            CountText->text = texts.UI[85];   // "It can be improved!"
        }
    } else if (CountText) {
        CountText->text = texts.UI[86];       // "Max. level"
    }
    // This fill is all or nothing; partial progress, such as 3 of 10, shows on the slider.
    if (CountFill) CountFill->fillAmount = full ? 1.0f : 0.0f;
    if (ProgressFill) {
        ProgressFill->color = full ? fillFull : fillNormal;
        if (CountText) CountText->color = full ? countOnFull : countNormal;  // readable on either fill
    }
    if (ProgressSlider) {
        ProgressSlider->minValue = 0.0f;
        ProgressSlider->maxValue = static_cast<float>(needCart);
        ProgressSlider->SetValueWithoutNotify(max ? static_cast<float>(needCart) : static_cast<float>(count));
    }
}

// ---- the card menus --------------------------------------------------------------

void OpenMenus::OutputBlock() {
    if (crd) crd->SetActive(false);
    if (crdu) crdu->SetActive(false);
    crd = nullptr;
    crdu = nullptr;
}

// Only records the new pair after closing the old one; showing it is left to the caller.
void OpenMenus::Block(eng::GameObject* cardMenu, eng::GameObject* eggMenu) {
    OutputBlock();
    crd = cardMenu;
    crdu = eggMenu;
}

void Card::Tap() {
    if (InventoryCrad* inv = invCard.get(); inv && inv->onClick) inv->onClick();
    if (!cardData) return;
    const bool upgradable = cardData->count >= needCart && cardData->Level <= kMaxLevel - 1;
    for (const auto& b : UpgdbleButton) if (b) b->SetActive(upgradable);
    for (const auto& b : InfBt) if (b) b->SetActive(!upgradable);
    eng::GameObject* menu = Menu();
    OpenMenus::Block(menu, nullptr);
    // Activation must follow Block: if this menu is already the recorded one, Block has just
    // hidden it.
    if (menu) menu->SetActive(true);
}

void Card::InfoCard() {
    InventoryCrad* inv = invCard.get();
    if (!inv) return;
    if (inv->onClick) inv->onClick();
    OutputGlobal();
    inv->InfoCard(cardData, needCart);
}

void Card::TakeCard() {
    InventoryCrad* inv = invCard.get();
    if (!inv) return;
    if (inv->onClick) inv->onClick();
    inv->TakeCard(number, this);
}

void Card::OffInfo() {
    // The menu stays recorded in OpenMenus, so a later OutputBlock will hide it once more.
    if (eng::GameObject* menu = Menu()) menu->SetActive(false);
}

void Card::OutputGlobal() { OpenMenus::OutputBlock(); }

} // namespace dl
