#include "game/localization/LangManager.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "game/record/DataPlayer.h"
#include "engine/services/Services.h"
#include "game/localization/DropdownTranslate.h"
#include "game/localization/TextTables.h"
#include "game/localization/TextTranslate.h"
#include "game/localization/TextTranslateDynamic.h"

namespace dl {

namespace {
// The manager fills the scene's labels this long (game time) after it is made,
// once the rest of the scene has woken and set its own texts.
constexpr double kStartTextDelay = 1.0;

template <class T>
std::vector<eng::Ref<T>> RefsTo(const std::vector<T*>& objects) {
    return std::vector<eng::Ref<T>>(objects.begin(), objects.end());
}
} // namespace

int LangManager::LanguageForCode(const std::string& code) {
    // The language part of "ru", "ru_RU", "uk-UA", "be_BY.UTF-8", any case.
    std::string language;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language == "ru" || language == "uk" || language == "be" ? 0 : 1;
}

int LangManager::DefualLanguage() { return LanguageForCode(eng::Services::platform().Language()); }

void LangManager::ChangeLang(int l) {
    // Before the boot has a record there is nothing to store the choice in.
    if (DataPlayer::dataPlayer) DataPlayer::dataPlayer->Language = l;
    LoadLang(l);
}

void LangManager::LoadLang(int l) {
    UploadLangOfScripts(l);
    for (const auto& binding : textTranlater)
        if (TextTranslate* t = binding.get()) t->ChangeTx();
    LoadDynamicText();
    for (const auto& binding : dropdownTransletes)
        if (DropdownTranslate* d = binding.get()) d->ChangeTx();
}

void LangManager::UploadLangOfScripts(int l) { localizator.Use(TextTables::ForLanguage(l)); }

void LangManager::StartText() {
    for (const auto& binding : textTranlater)
        if (TextTranslate* t = binding.get()) t->ChangeTx();
    for (const auto& binding : dropdownTransletes)
        if (DropdownTranslate* d = binding.get()) d->ChangeTx();
}

void LangManager::DynamicAddTextTranslate(TextTranslateDynamic* translateDynamic) {
    std::erase_if(dynamicsText, [](const eng::Ref<TextTranslateDynamic>& r) { return r.get() == nullptr; });
    dynamicsText.emplace_back(translateDynamic);
    LoadDynamicText();
}

void LangManager::LoadDynamicText() {
    // Index loop: a binding's label change must not invalidate our walk even
    // if someone registers from inside it.
    for (std::size_t i = 0; i < dynamicsText.size(); ++i)
        if (TextTranslateDynamic* d = dynamicsText[i].get()) d->ChangeTx();
}

std::vector<eng::Ref<TextTranslate>> LangManager::GetAllObjectsInScene() {
    return RefsTo(world().FindObjectsOfType<TextTranslate>(true));
}

std::vector<eng::Ref<DropdownTranslate>> LangManager::GetAllObjectsInSceneT() {
    return RefsTo(world().FindObjectsOfType<DropdownTranslate>(true));
}

void LangManager::FindAllObject() {
    textTranlater = GetAllObjectsInScene();
    dropdownTransletes = GetAllObjectsInSceneT();
    eng::Log::Info("Find " + std::to_string(textTranlater.size()));
}

void LangManager::SwitchLanguage(int l) {
    ChangeLang(l);
    if (afterLanguageSwitch) afterLanguageSwitch();
}

void LangManager::Awake() {
    langManager = this;
    StartCoroutine(IEStartText());
}

void LangManager::OnDestroy() {
    // Compare ids: by now the handle may already resolve to null.
    if (langManager.id() == instanceId()) langManager.reset();
}

eng::Routine LangManager::IEStartText() {
    co_await eng::WaitForSeconds(kStartTextDelay);
    StartText();
}

} // namespace dl
