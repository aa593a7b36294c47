#pragma once
// Localizator — the current language's six tables, one set for the process.
//
//   const dl::Localizator& texts = dl::Localizator::Current();  // also LangManager::localizator
//   texts.UI[57]                 // "Lack Of Energy" / "Не хватает энергии"
//   texts.SYSTEMS[0]             // the seconds unit word of FormatString
//
// Before the first language is loaded every table is a placeholder of empty
// rows with generous lengths (SYSTEMS 10, UI 200, SCRIPT 10, DRAGON 100,
// EGGS 10, MISSONS 100), so early readers see empty text, never a crash.
// Use() makes a language current by sharing its tables, not copying them;
// LangManager::UploadLangOfScripts is the game's way to call it.
#include "game/localization/TextTable.h"
#include "game/localization/TextTables.h"

namespace dl {

struct Localizator {
    TextTable SYSTEMS;
    TextTable UI;
    TextTable SCRIPT;
    TextTable DRAGON;
    TextTable EGGS;
    TextTable MISSONS;

    // The placeholder tables.
    Localizator();

    // Makes `tables` current (shared, not copied).
    void Use(const LanguageTables& tables);
    // Back to the placeholders (tests start from a clean process state).
    void Reset();

    // The process-wide instance, made on first use.
    static Localizator& Current();
};

} // namespace dl
