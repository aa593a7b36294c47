#pragma once
// TextTranslate — puts a row of the current `UI` table on a label of the scene.
//
//   auto* t = label->AddComponent<dl::TextTranslate>();
//   t->index = 117;                  // "LEVEL "
//   t->UseRichLabel = true;          // the rich label kind
//   t->CustomCustom = 1;             // row followed by HelpCustom
//   t->HelpCustom = 5;               // shows "LEVEL 5"
//   langManager->textTranlater.push_back(t);   // or FindAllObject()
//
// Modes (`CustomCustom`): 0 the label shows the row; 1 the row followed
// directly by `HelpCustom` in decimal, for the rich label kind only; any other
// value leaves the label alone. A row outside the table leaves the label as
// it is. The binding does nothing by itself: its LangManager applies it.
//
// Label kinds. The scene distinguishes the text-rendering package's label
// (`UseRichLabel` true, `txm`) from the engine's plain label (false, `tx`).
// Our engine has one label type, eng::Text, that does both, so both fields
// hold an eng::Text; the flag still decides which mode set the binding obeys.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace dl {

class TextTranslate : public eng::Component {
public:
    bool UseRichLabel = false;
    int index = 0;
    int CustomCustom = 0;
    int HelpCustom = 0;
    // The label on the same object, looked up on first use.
    eng::Ref<eng::Text> tx;
    eng::Ref<eng::Text> txm;

    void ChangeTx();

protected:
    bool WantsFrameCalls() const override { return false; }
};

// The label of the binding's kind on `self`'s object, looking it up into
// `slot` when the slot is empty or its label was destroyed.
eng::Text* FindBoundLabel(eng::Component& self, eng::Ref<eng::Text>& slot);

} // namespace dl
