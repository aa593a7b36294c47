#include "game/localization/Localizator.h"

namespace dl {

namespace {
// Placeholder lengths: larger than any language's table, so a row number that
// is valid in a loaded language is also readable (as empty text) before it.
constexpr int kBlankSystems = 10;
constexpr int kBlankUi = 200;
constexpr int kBlankScript = 10;
constexpr int kBlankDragon = 100;
constexpr int kBlankEggs = 10;
constexpr int kBlankMissons = 100;
} // namespace

Localizator::Localizator()
    : SYSTEMS(TextTable::Blank(kBlankSystems)),
      UI(TextTable::Blank(kBlankUi)),
      SCRIPT(TextTable::Blank(kBlankScript)),
      DRAGON(TextTable::Blank(kBlankDragon)),
      EGGS(TextTable::Blank(kBlankEggs)),
      MISSONS(TextTable::Blank(kBlankMissons)) {}

void Localizator::Use(const LanguageTables& tables) {
    SYSTEMS = tables.SYSTEMS;
    UI = tables.UI;
    SCRIPT = tables.SCRIPT;
    DRAGON = tables.DRAGON;
    EGGS = tables.EGGS;
    MISSONS = tables.MISSONS;
}

void Localizator::Reset() { *this = Localizator(); }

Localizator& Localizator::Current() {
    static Localizator current;
    return current;
}

} // namespace dl
