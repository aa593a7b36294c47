/*
 * Turns drags and key presses into the dragon's moves: lane change, jump, dive and special
 * ability. Both inputs meet in OnDragDelta, so keys follow the same thresholds and tutorial limits
 * as a finger. The latch l lets one gesture make one lane change or dive, and EndGesture opens it
 * again. Keys arrive through a world listener held while the component is enabled, and TakesInput
 * first checks that a touch could have reached the area.
 */
#include "game/combat/JoystickRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WindowStack.h"
#include "game/combat/Abilities.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"
#include "game/events/RunEvents.h"
#include "game/record/DataPlayer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace dl {

namespace {
// Vertical movement of one drag event that counts as a jump or a dive, pixels.
constexpr float kVerticalSwipe = 25.0f;
} // namespace

// Vertical movement is tested first, so a delta of 40 across and 30 up jumps instead of changing
// lane, provided no jump is under way. A downward swipe outside a jump falls through to the
// sideways test.
void JoystickRunner::OnDragDelta(float dx, float dy) {
    dragX = dx;
    dragY = dy;
    if (l) return;
    PlayerController* pc = playerController;
    if (!pc) return;
    if (!pc->isJumpFly && dy >= kVerticalSwipe) {
        // A jump does not latch: the same gesture may still change lane or dive.
        pc->JumpPlayer();
    } else if (pc->isJump && dy < -kVerticalSwipe) {
        RunDirector* gm = pc->gameMeneger;
        if (!(gm && gm->tv1)) {
            // The stopped routine can no longer finish the jump itself, so its height and both
            // flags are reset here; otherwise the dragon would still count as jumping.
            pc->StopCoroutine(pc->rutineJump);
            pc->yJump = 0.0f;
            pc->isJump = false;
            pc->isJumpFly = false;
            RunEvents::Emit({RunEventKind::Dived});
        }
        // Latches even when tv1 held the dive back, so the rest of that gesture does nothing.
        l = true;
    } else {
        SlideEvent(dx);
    }
}

void JoystickRunner::EndGesture() { l = false; }

void JoystickRunner::SlideEvent(float xx) {
    if (std::fabs(xx) <= FixedDrag) return;
    PlayerController* pc = playerController;
    if (!pc) return;
    if (pc->TutorialStage()) {
        // Only the move the guided run asks for; inverted control does not apply.
        RunDirector* gm = pc->gameMeneger;
        if (!gm) return;
        // Clearing the flag makes each prompt accept one swipe, in its own direction. This branch
        // returns before the latch is set, so a wrong swipe does not use up the gesture.
        if (gm->mv1 && dragX < 0.0f) {
            gm->mv1 = false;
            pc->ReleaseTutorialPrompt(4);
            Left();
        }
        if (gm->mv2 && dragX > 0.0f) {
            gm->mv2 = false;
            pc->ReleaseTutorialPrompt(5);
            Right();
        }
        return;
    }
    l = true;
    // Without player data, control counts as not inverted. When inverted, a delta of -20 moves
    // right.
    const bool invert = DataPlayer::dataPlayer && DataPlayer::dataPlayer->InvertControl;
    if (!invert) {
        if (dragX > 0.0f) Right();
        else Left();
    } else {
        if (dragX < 0.0f) Right();
        else Left();
    }
}

void JoystickRunner::Right() {
    if (PlayerController* pc = playerController) pc->Right();
}

void JoystickRunner::Left() {
    if (PlayerController* pc = playerController) pc->Left();
}

// Returns whether the key belongs to the game. Arrow and letter keys become swipes of kKeySwipe,
// so inverted control turns them round as well: Left then moves right.
bool JoystickRunner::OnKey(eng::Key key) {
    using eng::Key;
    float dx = 0.0f, dy = 0.0f;
    switch (key) {
    case Key::Left: case Key::A: dx = -kKeySwipe; break;
    case Key::Right: case Key::D: dx = kKeySwipe; break;
    case Key::Up: case Key::W: case Key::Space: dy = kKeySwipe; break;
    case Key::Down: case Key::S: dy = -kKeySwipe; break;
    case Key::E: case Key::Enter: {
        PlayerController* pc = playerController;
        RunDirector* gm = pc ? pc->gameMeneger.get() : nullptr;
        if (gm) Abilities::SuperSpecialUse(*gm);
        return true;
    }
    default: return false;
    }
    // A key is a whole gesture of its own; a finger drag in progress keeps its latch.
    const bool dragLatch = l;
    l = false;
    OnDragDelta(dx, dy);
    // Restoring the old value also drops a latch set by the key's own swipe. No EndGesture follows
    // a key, so that latch would block the next drag.
    l = dragLatch;
    return true;
}

void JoystickRunner::OnBeginDrag(eng::PointerEventData&) {}

void JoystickRunner::OnDrag(eng::PointerEventData& e) { OnDragDelta(e.delta.x, e.delta.y); }

void JoystickRunner::OnEndDrag(eng::PointerEventData&) { EndGesture(); }

// Keys count only while the dragon is alive and moving, this object is active, no window is open
// and nothing covers the area.
bool JoystickRunner::TakesInput() {
    PlayerController* pc = playerController;
    if (!pc || pc->isDead || !pc->isMove || !gameObject()->activeInHierarchy()) return false;
    if (const eng::WindowStack* windows = eng::WindowStack::Find(world()); windows && windows->Top()) return false;
    eng::EventSystem* es = eng::EventSystem::current();
    auto* rect = transform()->asRect();
    if (!es || !rect) return true;  // nothing on screen could cover it
    // The area or one of its children takes a touch in its middle.
    eng::GameObject* top = es->Raycast(rect->worldRect().center());
    // Climbs from the object hit toward the root; meeting this transform means the area or
    // something inside it was hit, and running out of parents means something else lies on top.
    for (eng::Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

void JoystickRunner::OnInput(const eng::InputEvent& e) {
    // Auto-repeat is dropped, so holding a key makes one move.
    if (!useKeys || e.type != eng::InputEventType::KeyDown || e.repeat) return;
    static constexpr eng::Key kKeys[] = {eng::Key::Left, eng::Key::A,     eng::Key::Right, eng::Key::D,
                                         eng::Key::Up,   eng::Key::W,     eng::Key::Space, eng::Key::Down,
                                         eng::Key::S,    eng::Key::E,     eng::Key::Enter};
    // Filters before TakesInput, so other keys cost no raycast. A key added to OnKey has to be
    // added to this list too, or it will not get there.
    if (std::find(std::begin(kKeys), std::end(kKeys), e.key) == std::end(kKeys)) return;
    if (TakesInput()) OnKey(e.key);
}

void JoystickRunner::OnEnable() {
    // A listener_ of 0 means none is registered, which keeps a second enable from adding another.
    // The callback captures this, so OnDisable has to remove it before the component goes away.
    if (!listener_) listener_ = world().AddInputListener([this](const eng::InputEvent& e) { OnInput(e); });
}

void JoystickRunner::OnDisable() {
    if (listener_) world().RemoveInputListener(listener_);
    listener_ = 0;
}

} // namespace dl
