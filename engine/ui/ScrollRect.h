#pragma once
// ScrollRect — a viewport showing part of a larger content, dragged to scroll.
//
//   auto* sr = view->AddComponent<eng::ScrollRect>();
//   sr->content = list->GetComponent<eng::RectTransform>();   // a child of the viewport
//   sr->horizontal = false;                                    // vertical list
//   view->AddComponent<eng::RectMask2D>();                     // clip rows outside
//   sr->SetVerticalNormalizedPosition(0);                      // scrolled to the bottom
//
// Normalized position: 0..1 per axis; horizontal 0 shows the content's left
// end, vertical 0 its bottom end, 1 the other end. Content smaller than the
// viewport reads 0 (or 1 when it sits above/right of the viewport's start)
// and ignores setting. Dragging moves the content 1:1 with the pointer;
// beyond the ends it stretches elastically and springs back (movementType),
// and after release it glides on with inertia, slowing by decelerationRate
// per second. All motion runs on real time, so lists scroll during a pause.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.0f;  // canvas pixels per wheel notch
    Vec2 velocity{0.0f};
    UIEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p) {
        SetHorizontalNormalizedPosition(p.x);
        SetVerticalNormalizedPosition(p.y);
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    void StopMovement() { velocity = Vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Content and view bounds in the viewport's own space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);

    bool dragging_ = false;
    Vec2 pointerStartLocal_{0.0f};
    Vec2 contentStart_{0.0f};
    Vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
};

} // namespace eng
