#pragma once
// EventSystem — turns pointer input into widget events, and lets tests and
// the automation driver operate the UI by name.
//
//   world.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
//   // from now on the world's pointer, text and key events reach the widgets.
//
//   auto* es = eng::EventSystem::current();
//   es->Tap(playButton);                       // a real press + release on it
//   std::string why;
//   if (!es->TapByName("Settings/Close", &why)) fail(why);
//   GameObject* b = es->FindTappable("StartGame");   // visible, touchable, or null
//   es->Swipe({540, 600}, {-300, 0});          // press, one drag, release
//   es->VisibleObjects();  es->VisibleTexts();  // what is on screen
//
// Hit testing. Root canvases are tried top-most first (sortingOrder). Within
// a canvas the tree is searched in reverse drawing order (later siblings and
// children are drawn on top), and the first Graphic that is a raycast target,
// enabled, on an object active in the hierarchy, inside every RectMask2D above
// it, and not under a CanvasGroup with blocksRaycasts off, takes the hit.
// Inactive subtrees and subtrees of non-blocking groups let touches through;
// alpha does not (an invisible but blocking group still swallows them).
//
// Delivery, per pointer (see EventHandlers.h for the handler interfaces):
//   press    OnPointerDown to the nearest down handler above the hit (or,
//            failing that, the click handler, which then owns the press);
//            OnInitializePotentialDrag to the nearest drag handler; a focused
//            InputField that isn't pressed loses focus
//   move     once the pointer has moved dragThreshold canvas pixels from the
//            press: OnBeginDrag, and OnDrag with each move's delta; if the drag
//            handler is not the pressed object, the press is cancelled (its
//            OnPointerUp runs, and no click will follow)
//   release  OnPointerUp to the pressed object, OnPointerClick when the
//            release hits the same click handler as the press, then OnEndDrag
// All positions are canvas reference pixels of the top-most root canvas;
// window pixels from the platform are converted by that canvas.
//
// Visibility (IsVisible): alive, active in the hierarchy, under an enabled
// root canvas, and every CanvasGroup alpha above it multiplying to more than 0.
// Names: FindTappable and TapByName take an object name ("StartGame") or a
// slash path of names ("Settings/Close", matched against the end of the
// object's path; a leading '/' anchors it at the canvas root's name).
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/EventHandlers.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Canvas;
class InputField;
class World;

class EventSystem : public Component {
public:
    // Canvas pixels a press must travel before it becomes a drag.
    float dragThreshold = 20.0f;

    static EventSystem* current();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- input (canvas pixels of the top-most root canvas) ----
    void PointerDown(Vec2 position, int pointerId = 0);
    void PointerMove(Vec2 position, int pointerId = 0);
    void PointerUp(Vec2 position, int pointerId = 0);
    void Scroll(Vec2 position, Vec2 notches);
    // One drag gesture: press at `from`, one move by `delta`, release.
    void Swipe(Vec2 from, Vec2 delta, int pointerId = 0);
    void SendText(std::string_view utf8);
    void SendKey(Key key);
    // A platform input event (window pixels); the world's listener calls this.
    void HandleInputEvent(const InputEvent& event);

    // ---- queries ----
    // The object whose Graphic takes a touch at `position`, or nullptr.
    GameObject* Raycast(Vec2 position);
    static bool IsVisible(const GameObject* object);
    // The first visible object by that name or path that a tap would reach
    // and that reacts to it (a pointer handler that is interactable).
    GameObject* FindTappable(std::string_view nameOrPath);
    // Taps the object: checks that a touch on it reaches it (at its centre or
    // one of four inner points), then presses and releases there. False, with
    // the reason in *why, when it is not visible, covered, or nothing reacts.
    bool Tap(GameObject* object, std::string* why = nullptr);
    bool TapByName(std::string_view nameOrPath, std::string* why = nullptr);
    // Visible objects under the canvases (named ones; in drawing order).
    std::vector<GameObject*> VisibleObjects();
    // Every visible, enabled Text as (object name, shown text), in drawing order.
    std::vector<std::pair<std::string, std::string>> VisibleTexts();
    // The slash path of names from the canvas root down to the object.
    static std::string PathOf(const GameObject* object);
    // Objects under root canvases whose name or path matches (any state).
    std::vector<GameObject*> FindAll(std::string_view nameOrPath);

    // ---- text focus ----
    InputField* focusedInputField() const;
    void SetFocus(InputField* field);
    // True while a field is focused (the platform may show a keyboard).
    bool WantsTextInput() const { return focusedInputField() != nullptr; }

    bool IsPointerDown(int pointerId = 0) const { return pointers_.count(pointerId) != 0; }
    // The data of a pointer that is down, or nullptr.
    const PointerEventData* pointerData(int pointerId = 0) const;

private:
    World& W() const;
    Canvas* TopCanvas();
    // Why a tap on object at p would not work ("" when it would).
    std::string TapProblem(GameObject* object, Vec2& where);

    // Objects are kept by id between events: one may be destroyed mid-gesture.
    struct PointerSlot {
        PointerEventData data;
        ObjectId press, drag, pressRaycast;
    };
    static void Refresh(PointerSlot& slot);
    static void Capture(PointerSlot& slot);

    mutable std::map<int, PointerSlot> pointers_;
    std::uint64_t listener_ = 0;
    ObjectId focused_{};
    int syntheticPointer_ = 1000;
};

} // namespace eng
