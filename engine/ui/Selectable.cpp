/*
 * Turns pointer input into widget state: a press picks a tint, a click invokes listeners and a
 * touched point becomes a slider value. Presses, clicks and drags take effect only while
 * IsInteractable holds. Slider input runs from the point to a 0..1 fraction, then through Set,
 * which clamps it, moves the anchors and notifies last.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace eng {

// ---------------------------------------------------------------- Selectable

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Interactable(gameObject());
}

Color Selectable::CurrentTint() const {
    // Tested before pressed_, which can still be true when the widget is disabled in mid-press.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

// ---------------------------------------------------------------- Slider

void Slider::Awake() {
    Selectable::Awake();
    // Written directly rather than through Set, so no listener runs: with a range of 5..10 the
    // initial 0 silently becomes 5.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Ordering the bounds here lets minValue be larger than maxValue, for a slider that counts
    // down.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    // A stored NaN would differ even from itself and defeat the equality test in Set.
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = float(RoundHalfEven(v));
    return v;
}

float Slider::normalizedValue() const { return InverseLerp(minValue, maxValue, value_); }

// With a range of 10..20, t = 0.25 gives 12.5, which wholeNumbers then rounds to 12.
void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    // Compared after clamping, so setting 7 on a 0..1 slider already at 1 notifies nobody.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    // Comes last, so listeners see the new value and anchors, and no member is touched after they
    // return.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect) {
        // At t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect) {
        const float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect) area = handle->parentRect();
    if (!area) area = transform()->asRect();
    if (!area) return;
    const Rect r = area->worldRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float t = vertical ? InverseLerp(r.yMin(), r.yMax(), canvasPoint.y) : InverseLerp(r.xMin(), r.xMax(), canvasPoint.x);
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

// Without a threshold even a small movement drags the handle.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

} // namespace eng
