#pragma once
// Selectable — the base of widgets the player operates (Button, Slider,
// Dropdown, InputField): an interactable flag and a tint for its graphic.
//
// IsInteractable() is the widget's own flag, every CanvasGroup above allowing
// interaction, and the component being active and enabled. A widget that is
// not interactable ignores touches (they still don't pass through it). The
// renderer multiplies targetGraphic's colour by CurrentTint().
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // set at Awake to a Graphic on the same object when empty
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Awake() override;
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

} // namespace eng
