/*
 * Gives a component its links to the owning object and world: name and tag lookups, the enabled
 * switch and routines. Delayed calls are small coroutines that go through StartCoroutine, so they
 * meet the same activity check and get this component as owner. Before attachment the lookups fall
 * back to null, empty or false, while world() asserts.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// name() returns a reference, so its fallback must outlive the call.
const std::string kNoName;

// fn is taken by value so that it lives in the coroutine frame; a reference would dangle once
// Invoke returns.
Routine IEInvoke(std::function<void()> fn, double delay) {
    co_await WaitForSeconds(delay);
    fn();
}

Routine IEInvokeRepeating(std::function<void()> fn, double delay, double rate) {
    co_await WaitForSeconds(delay);
    for (;;) {
        // With delay 2 and rate 0.5, fn runs at about 2, 2.5 and 3 seconds.
        fn();
        co_await WaitForSeconds(rate); // a rate of 0 still waits one frame
    }
}
} // namespace

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform_ : nullptr; }

World& Component::world() const {
    assert(gameObject_ && "Component::world() before the component is attached");
    return *gameObject_->world_;
}

const std::string& Component::name() const { return gameObject_ ? gameObject_->name : kNoName; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->tag == tag; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment only the flag changes; there is no world to tell yet.
    if (gameObject_ && !destroyed_) gameObject_->world_->RefreshLive(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine) return {};
    // enabled_ is not tested: a disabled component on an active object can still start routines.
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy_) {
        Log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return gameObject_->world_->routines_.Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (gameObject_) gameObject_->world_->routines_.Stop(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->world_->routines_.StopAllOwnedBy(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    return gameObject_ && gameObject_->world_->routines_.IsRunning(handle);
}

RoutineHandle Component::Invoke(std::function<void()> fn, float delay) {
    return StartCoroutine(IEInvoke(std::move(fn), delay));
}

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return StartCoroutine(IEInvokeRepeating(std::move(fn), delay, rate));
}

} // namespace eng
