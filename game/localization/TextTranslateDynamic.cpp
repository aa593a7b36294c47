/*
 * Keeps a run-time label in the current language by joining the manager's dynamic list on waking.
 */
#include "game/localization/TextTranslateDynamic.h"

#include "game/localization/LangManager.h"
#include "game/localization/TextTranslate.h"

namespace dl {

void TextTranslateDynamic::ChangeTx() {
    eng::Text* label = FindBoundLabel(*this, UseRichLabel ? txm : tx);
    if (!label || CustomCustom != 0) return;
    const TextTable& ui = LangManager::localizator.UI;
    if (ui.Has(index)) label->text = ui[index];
}

void TextTranslateDynamic::Awake() {
    // Registering reapplies the whole list, this binding included, so no separate ChangeTx is
    // needed.
    if (LangManager* manager = LangManager::langManager.get()) manager->DynamicAddTextTranslate(this);
    else ChangeTx();
}

} // namespace dl
