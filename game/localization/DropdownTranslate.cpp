#include "game/localization/DropdownTranslate.h"

#include "engine/core/GameObject.h"
#include "game/localization/LangManager.h"

namespace dl {

void DropdownTranslate::ChangeTx() {
    index = startindex;
    if (!tx.get()) tx = GetComponent<eng::Dropdown>();
    eng::Dropdown* dropdown = tx.get();
    if (!dropdown) return;
    const TextTable& ui = LangManager::localizator.UI;
    for (auto& option : dropdown->options) {
        if (!ui.Has(index)) break; // rows only grow from here: the rest stay as they are
        option.text = ui[index];
        dropdown->RefreshShownValue();
        ++index;
    }
}

} // namespace dl
