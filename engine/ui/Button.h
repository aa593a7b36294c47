#pragma once
// Button — calls its onClick listeners when tapped.
//
//   auto* b = obj->AddComponent<eng::Button>();      // with an Image to be hit
//   b->onClick.AddListener([] { GameMeneger::gm->StartGame(); });
//   b->interactable = false;                          // ignores taps
//
// A click is a press and a release on the same button; a press that turns
// into a drag handled by something else (a list or a pager under the
// button) is not a click.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Calls onClick as a tap would (when interactable).
    void Press();
};

} // namespace eng
