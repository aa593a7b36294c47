/*
 * Writes a UI row, with a number appended in one mode, to a label found on the binding's own
 * object and remembered in the slot that UseRichLabel selects.
 */
#include "game/localization/TextTranslate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/localization/LangManager.h"

namespace dl {

eng::Text* FindBoundLabel(eng::Component& self, eng::Ref<eng::Text>& slot) {
    if (eng::Text* found = slot.get()) return found;
    slot = self.GetComponent<eng::Text>();
    return slot.get();
}

void TextTranslate::ChangeTx() {
    eng::Text* label = FindBoundLabel(*this, UseRichLabel ? txm : tx);
    if (!label) return;
    const TextTable& ui = LangManager::localizator.UI;
    if (UseRichLabel && CustomCustom == 1) {
        if (ui.Has(index)) label->text = ui[index] + std::to_string(HelpCustom);
        return;
    }
    // A plain label in mode 1 also ends here, unchanged.
    if (CustomCustom != 0) return;
    if (ui.Has(index)) label->text = ui[index];
}

} // namespace dl
