#pragma once
// TextTranslateDynamic — a UI-row binding on an object made at run time (a
// row widget of a list, a popup built from a template).
//
//   eng::Template row([](eng::World& w) {
//       auto* o = w.CreateObject("Row");
//       o->AddComponent<eng::Text>();
//       o->AddComponent<dl::TextTranslateDynamic>()->index = 37;   // "Pick up"
//       return o;
//   });
//   world.Instantiate(row, parent);   // shows the current language at once
//
// When its object wakes (Awake) the binding registers with the current
// LangManager, which applies it at once and again on every later LoadLang.
// With no manager in the scene it applies itself once. Only mode 0 exists
// here: any non-zero `CustomCustom` leaves the label alone. Fields as in
// TextTranslate.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace dl {

class TextTranslateDynamic : public eng::Component {
public:
    bool UseRichLabel = false;
    int index = 0;
    int CustomCustom = 0;
    int HelpCustom = 0; // kept for symmetry with TextTranslate; unused here
    eng::Ref<eng::Text> tx;
    eng::Ref<eng::Text> txm;

    void ChangeTx();
    void Awake() override;

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace dl
