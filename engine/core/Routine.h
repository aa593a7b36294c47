#pragma once
// Routine — timed sequences written as C++20 coroutines, owned by a component.
//
//   eng::Routine Door::IEOpen(float seconds) {          // a member coroutine
//       SetState(Opening);
//       co_await eng::WaitForSeconds(seconds);           // game time: halts at time scale 0
//       co_await eng::WaitForSecondsRealtime(0.5f);      // real time: runs during a pause
//       co_await eng::NextFrame();                       // one frame
//       co_await eng::WaitUntil([this] { return ready_; });
//       co_await IEFlash();                              // nested: runs it, waits for its end
//       SetState(Open);
//   }
//   eng::RoutineHandle h = StartCoroutine(IEOpen(1.0f)); // inside a Component
//   StopCoroutine(h);  StopAllCoroutines();
//
// Semantics (what the game relies on):
// - StartCoroutine runs the routine's first segment synchronously, up to its
//   first co_await (or to its end), then returns. A routine that finishes in
//   its first segment returns a handle that is already not running.
// - A routine belongs to the component that started it. Deactivating the
//   component's object (or an ancestor) or destroying it stops every routine
//   it owns; turning the component's `enabled` flag off does not. StartCoroutine
//   on an inactive object logs a warning and starts nothing.
// - Stopping destroys the coroutine frame (locals' destructors run). A routine
//   may stop itself (StopCoroutine on its own handle, or StopAllCoroutines from
//   inside): it then ends at its next co_await, the code up to there still runs.
//   Stopping a handle that finished or was never started does nothing.
// - Where each wait resumes in the frame loop (see World.h for the whole order):
//     WaitForFixedUpdate     after the next fixed step's physics
//     NextFrame              after Update of the next frame
//     WaitForSeconds(s)      after Update, on the first later frame whose game time
//                            reached start + s (never in the frame it began; paused
//                            while the time scale is 0)
//     WaitForSecondsRealtime the same on real time (unaffected by the time scale)
//     WaitUntil / WaitWhile  after Update, the predicate is polled once per frame from
//                            the next frame on
//     WaitForEndOfFrame      after rendering, in the current frame
// - `co_await otherRoutine()` runs the other routine as a child owned by the same
//   component and continues when it ends (at once when it ends in its first
//   segment). Stopping the parent stops the child.
//   `co_await StartCoroutine(r)` / `co_await handle` waits for an independent
//   routine: the waiter continues at once when it finishes, or on the next frame
//   when it is stopped.
// - An exception escaping a routine is logged as an error and ends that routine.
// - Coroutine lambdas must not capture: the captures die with the lambda
//   object, before the routine resumes. Pass what they need as parameters.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class Component;
class World;
struct RoutineTask;
struct BuildBatch;
class RoutineScheduler;

// Names one started routine. Copyable; stays valid (and reports not running)
// after the routine ended.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};
using Coroutine = RoutineHandle;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr; // set by the scheduler when the routine starts

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a default-constructed or already started routine.
    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the frame to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

    // `co_await child()` inside another routine: see the header comment.
    struct ChildAwaiter {
        Handle child;
        RoutineHandle started;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release(), {}}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// ---- awaiters (usable only inside a Routine) -------------------------------

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// One frame ("yield return null").
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// `co_await handle`: waits until that routine is no longer running.
struct RoutineHandleAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return RoutineHandleAwaiter{h}; }

// ---- the scheduler (one per World; game code uses Component's methods) -----

enum class WaitKind : std::uint8_t {
    None,        // running, or just started
    NextFrame,
    Seconds,
    RealSeconds,
    FixedUpdate,
    EndOfFrame,
    Until,
    While,
    Routine,     // another routine's end
    Ready,       // resume on the next frame phase (an awaited routine was stopped)
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // owner may be nullptr (a routine of the world itself, e.g. a scene load).
    // immediate: every wait completes at once, so the routine runs to its end
    // inside this call (used to build scenes synchronously).
    // batch: objects created while the routine (or a child of it) runs join
    // that build batch (the scene manager's multi-frame builders).
    RoutineHandle Start(Routine routine, Component* owner, bool immediate = false, BuildBatch* batch = nullptr);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return live_; }

    // Frame-loop phases (called by World).
    void RunFixedPhase();
    void RunFramePhase();
    void RunEndOfFramePhase();
    void Compact();

    // Engine internals used by the awaiters.
    RoutineTask* Find(RoutineHandle handle) const;
    World& world() const { return *world_; }
    void Suspend(RoutineTask& task, WaitKind kind);

private:
    friend struct Routine::ChildAwaiter;
    RoutineTask* Create(Routine::Handle frame, Component* owner, bool immediate, BuildBatch* batch);
    void Step(RoutineTask* task);
    void Finish(RoutineTask* task, bool completed);
    bool IsDue(RoutineTask& task, WaitKind phase, std::uint64_t serial);
    void RunPhase(WaitKind phase);

    World* world_;
    std::vector<RoutineTask*> slots_{nullptr}; // index 0 reserved
    std::vector<std::uint32_t> generations_{0};
    std::vector<std::uint32_t> free_;
    std::vector<RoutineTask*> order_;           // live tasks in start order; nullptr = finished
    std::size_t live_ = 0;
    std::size_t tombstones_ = 0;
    std::uint64_t phaseSerial_ = 1;
    int phaseDepth_ = 0;
};

} // namespace eng
