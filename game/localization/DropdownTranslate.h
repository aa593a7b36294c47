#pragma once
// DropdownTranslate — labels a dropdown's options with consecutive UI rows.
//
//   auto* d = graphics->AddComponent<dl::DropdownTranslate>();
//   d->startindex = 88;      // options read "Medium", "High" in English
//
// Option i shows UI row `startindex` + i; the dropdown's shown value is
// refreshed after each option. Options whose row is outside the table keep
// their text. Applied by the scene's LangManager (`dropdownTransletes`).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace dl {

class DropdownTranslate : public eng::Component {
public:
    int startindex = 0;
    int index = 0;                  // working row while applying
    eng::Ref<eng::Dropdown> tx;     // the dropdown on the same object, found on first use

    void ChangeTx();

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace dl
