#pragma once
// EventHandlers — the pointer events a component can receive, and the data
// that comes with them.
//
//   class Swipe : public eng::Component, public eng::IBeginDragHandler,
//                 public eng::IDragHandler, public eng::IEndDragHandler {
//       void OnBeginDrag(eng::PointerEventData& e) override { start_ = e.position; }
//       void OnDrag(eng::PointerEventData& e) override { Move(e.delta); }
//       void OnEndDrag(eng::PointerEventData& e) override { Decide(e.position - start_); }
//   };
//   // and a raycast target on the same object (a full-screen, transparent Image).
//
// Delivery (EventSystem.h does it): a touch hits the top-most raycast target;
// each event goes to the nearest object, from the one hit upwards, that has an
// active and enabled component implementing the handler, and to every such
// component on that object. A drag goes to the nearest drag handler; a
// handler may pass the rest of a drag to another object by setting
// `pointerDrag` (then sending it OnBeginDrag itself).
// Positions and deltas are in canvas reference pixels.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};       // now
    Vec2 delta{0.0f};          // since the previous event of this pointer
    Vec2 pressPosition{0.0f};  // where it went down
    GameObject* pointerCurrentRaycast = nullptr;  // what is under the pointer (at press and release)
    GameObject* pointerPressRaycast = nullptr;    // what was hit at the press
    GameObject* pointerPress = nullptr;           // the object that took the press
    GameObject* pointerDrag = nullptr;            // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a handler may clear it in OnInitializePotentialDrag
    double pressTime = 0.0;    // real seconds
    int clickCount = 0;
    Vec2 scrollDelta{0.0f};    // for OnScroll
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent at the press to the object that would take a drag.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Mouse wheel; scrollDelta is in wheel notches (y up = away from the user).
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

} // namespace eng
