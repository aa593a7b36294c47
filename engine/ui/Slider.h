#pragma once
// Slider — a value between minValue and maxValue, set by touch or by code.
//
//   auto* s = obj->AddComponent<eng::Slider>();
//   s->minValue = 0; s->maxValue = 1;
//   s->fillRect = fill->GetComponent<eng::RectTransform>();   // optional visuals
//   s->onValueChanged.AddListener([](float v) { panel->MusicChange(v); });
//   s->SetValue(0.25f);             // clamped (and rounded with wholeNumbers); notifies
//   s->SetValueWithoutNotify(1.0f);
//
// onValueChanged runs only when the value really changes. Touching the slider
// jumps to the touched point and dragging follows the pointer, along the
// slider's own rect (or the parent of handleRect when set: its slide area).
// wholeNumbers rounds to the nearest whole number, halves to even.
// fillRect's anchors are set to span 0..value and handleRect's to sit at value.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 within min..max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 canvasPoint);

    float value_ = 0.0f;
};

} // namespace eng
