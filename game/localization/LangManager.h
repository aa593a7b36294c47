#pragma once
// LangManager — the current language, and the scene's text bindings.
//
//   // Boot / scene start-up: pick the language and fill the scene's labels.
//   dl::LangManager::langManager->ChangeLang(dl::LangManager::DefualLanguage());
//   // Any code, any time: read the current tables.
//   label->text = dl::LangManager::localizator.UI[57];   // "Lack Of Energy"
//   // The settings' language control:
//   dl::LangManager::langManager->SwitchLanguage(choice);  // ChangeLang + the director's redraw
//
// Languages are numbered as in the player record's `Language`: 0 Russian,
// any other value English. The current tables (`localizator`) outlive scenes;
// one LangManager lives in each scene and the static `langManager` names the
// latest one created (null once it is destroyed).
//
// The scene's bindings: `textTranlater` (TextTranslate) and
// `dropdownTransletes` (DropdownTranslate) are prepared with the scene — the
// scene builder fills them, or calls FindAllObject() once its objects exist.
// `dynamicsText` (TextTranslateDynamic) fills itself: each dynamic binding
// registers when its object is made. Every list entry is a Ref, so entries
// whose objects were destroyed are skipped (and dynamic ones dropped at the
// next registration).
//
// When it is applied: one second of game time after the manager is created
// (StartText), on every LoadLang/ChangeLang, and for dynamic bindings whenever
// one registers. Code that builds its texts itself (cards, counters, notes)
// reads `localizator` when it draws and is redrawn after a switch by the
// director's UPDTLANG, which SwitchLanguage calls through `afterLanguageSwitch`.
//
// The device language reaches us through eng::PlatformServices::Language()
// (the process locale's two-letter code).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/localization/Localizator.h"

namespace dl {

class TextTranslate;
class TextTranslateDynamic;
class DropdownTranslate;

class LangManager : public eng::Component {
public:
    // The current tables (the same object as Localizator::Current()).
    static inline Localizator& localizator = Localizator::Current();
    // The latest manager created; null when it has been destroyed.
    static inline eng::Ref<LangManager> langManager;

    // The director's redraw after a language switch (GameMeneger sets it to
    // its UPDTLANG when it is created and clears it when it is destroyed).
    static inline std::function<void()> afterLanguageSwitch;

    std::vector<eng::Ref<TextTranslate>> textTranlater;
    std::vector<eng::Ref<DropdownTranslate>> dropdownTransletes;
    // Empty until the first registration; an empty list is the same as none.
    std::vector<eng::Ref<TextTranslateDynamic>> dynamicsText;

    // 0 (Russian) when the device language is Russian, Ukrainian or
    // Belarusian; 1 (English) for any other.
    static int DefualLanguage();
    // Same rule for a given language code ("ru", "uk-UA", "be_BY", "en").
    static int LanguageForCode(const std::string& code);

    // Stores `l` in the record's `Language` (when a record is live), then LoadLang(l).
    void ChangeLang(int l);
    // UploadLangOfScripts(l), then every static binding, every dynamic binding
    // and every dropdown binding, each list in order.
    void LoadLang(int l);
    // Makes language l current: 0 the Russian tables, anything else English.
    // Throws TextTableError when the language's file cannot be used.
    static void UploadLangOfScripts(int l);
    // Applies the static and dropdown bindings with the tables as they are.
    void StartText();
    // Drops destroyed entries, appends the binding, then LoadDynamicText().
    void DynamicAddTextTranslate(TextTranslateDynamic* translateDynamic);
    // Applies every live dynamic binding in list order.
    void LoadDynamicText();
    // Scene preparation: collects every TextTranslate and DropdownTranslate
    // of the world, inactive ones included, and logs "Find <count>".
    void FindAllObject();
    std::vector<eng::Ref<TextTranslate>> GetAllObjectsInScene();
    std::vector<eng::Ref<DropdownTranslate>> GetAllObjectsInSceneT();

    // The settings' language control: ChangeLang(l), then afterLanguageSwitch.
    void SwitchLanguage(int l);

    void Awake() override;
    void OnDestroy() override;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    eng::Routine IEStartText();
};

} // namespace dl
