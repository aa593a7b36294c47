#pragma once
// JoystickRunner — turns swipes (mouse or touch drags over the in-run touch
// area) and keys into the dragon's moves.
//
//   auto* area = ui.CreateImage("TouchArea", controlPanel);   // full screen, raycast target
//   auto* jr = area->gameObject()->AddComponent<dl::JoystickRunner>();
//   jr->playerController = pc;  jr->FixedDrag = 8;
//
// Every drag event (canvas pixels, y up) is one call of OnDragDelta(dx, dy):
// an upward movement of 25 or more jumps, a downward one of 25 or more during
// a jump dives, otherwise a sideways one beyond FixedDrag changes lane. One
// gesture makes at most one lane change or one dive (the latch `l`, cleared
// when the gesture ends); a jump does not latch.
//
// Keys go through the same calls as one whole gesture each: ←/A and →/D a
// sideways drag, ↑/W/Space an upward one, ↓/S a downward one; E/Enter fires
// the ability (GameMeneger::SuperSpecialUse). So the tutorial's move gating
// and the inverted-control setting apply to keys exactly as to swipes.
//
// A key reaches the run only where a touch would: the touch area is shown,
// the dragon is flying, no window of the window stack is open (the death
// panel, the pause, the results take their keys first) and nothing covers
// the middle of the touch area. Keys are taken as the frame's input is
// drained, before any Update, so a key a window uses in this frame (Enter
// buying a continue, say) can't reach the run too once the window is gone.
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace dl {

class PlayerController;

class JoystickRunner : public eng::Component,
                       public eng::IBeginDragHandler,
                       public eng::IDragHandler,
                       public eng::IEndDragHandler,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler {
public:
    eng::Ref<PlayerController> playerController;
    float dragX = 0.0f;
    float dragY = 0.0f;
    bool l = false;               // this gesture has made its move
    float FixedDrag = 8.0f;       // sideways threshold per drag event, canvas pixels
    bool useKeys = true;          // read the keyboard while active

    // The swipe interpretation of one drag event (dx, dy in pixels, y up).
    void OnDragDelta(float dx, float dy);
    // End of a gesture: clears the latch.
    void EndGesture();
    void SlideEvent(float xx);
    void Right();
    void Left();
    // One key press as a whole gesture (false when the key means nothing here).
    bool OnKey(eng::Key key);

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnPointerDown(eng::PointerEventData&) override {}
    void OnPointerUp(eng::PointerEventData&) override {}

    // Whether a touch on the area would reach it now (see above).
    bool TakesInput();

    void OnEnable() override;
    void OnDisable() override;

    // Pixels a key press stands for: well past every threshold above.
    static constexpr float kKeySwipe = 200.0f;

private:
    void OnInput(const eng::InputEvent& e);
    eng::InputListenerId listener_ = 0;
};

} // namespace dl
