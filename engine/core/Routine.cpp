/*
 * Runs coroutines as tasks kept in a slot table and named by index and generation. Start creates a
 * task and runs its first segment; an awaiter then records what the task waits for, and the phase
 * functions scan the tasks in start order and step those that are due. Finish destroys the
 * coroutine frame, retires the handle and wakes the routines that waited for it. Resumed code and
 * wait conditions can stop other routines, so links between tasks are handles, looked up again
 * before use.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

// One started routine. Lives in the scheduler's slot table from Start until
// it finishes or is stopped.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle frame;
    RoutineHandle handle;
    Component* owner = nullptr;
    BuildBatch* batch = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t waitFrame = 0;
    std::uint64_t waitSerial = 0;
    std::function<bool()> predicate;
    RoutineHandle awaiting;               // the routine this one waits for
    RoutineHandle child;                  // an owned child (co_await routine())
    std::vector<RoutineHandle> waiters;   // routines waiting for this one
    // Position in the scheduler's order_ list; Compact rewrites it when entries move.
    std::size_t orderIndex = 0;
    bool running = false;
    // Set by Stop while the routine is executing, since its frame can't be destroyed under it.
    // Step acts on it once the segment returns.
    bool stopRequested = false;
    bool finishing = false;
    // An immediate routine passes through its waits without pausing, and its children inherit the
    // flag.
    bool immediate = false;
};

namespace {
// Absorbs the rounding of summed frame times (60 × 1/60 s may come to 0.9999999).
constexpr double kTimeEpsilon = 1e-7;

RoutineTask* TaskOf(Routine::Handle h) { return h ? h.promise().task : nullptr; }
} // namespace

// Logs and swallows the exception. The coroutine then reaches its end as usual, so Step counts it
// as completed and its waiters resume.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

// ---- awaiters ---------------------------------------------------------------------

bool WaitForSeconds::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate) return false;
    // The deadline counts from the current frame's time, not from an earlier deadline: a wait of 2
    // begun at 10.0 is due at 12.0, and any overshoot delays a following wait.
    t->until = t->scheduler->world().time().time + seconds;
    t->scheduler->Suspend(*t, WaitKind::Seconds);
    return true;
}

bool WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate) return false;
    t->until = t->scheduler->world().time().realtimeSinceStartup + seconds;
    t->scheduler->Suspend(*t, WaitKind::RealSeconds);
    return true;
}

bool NextFrame::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate) return false;
    t->scheduler->Suspend(*t, WaitKind::NextFrame);
    return true;
}

bool WaitForFixedUpdate::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate) return false;
    t->scheduler->Suspend(*t, WaitKind::FixedUpdate);
    return true;
}

bool WaitForEndOfFrame::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate) return false;
    t->scheduler->Suspend(*t, WaitKind::EndOfFrame);
    return true;
}

bool WaitUntil::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    // Returning false resumes the coroutine at once, so an immediate routine goes on without its
    // condition being tested.
    if (!t || t->immediate || !predicate) return false;
    t->predicate = std::move(predicate);
    t->scheduler->Suspend(*t, WaitKind::Until);
    return true;
}

bool WaitWhile::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate || !predicate) return false;
    t->predicate = std::move(predicate);
    t->scheduler->Suspend(*t, WaitKind::While);
    return true;
}

bool RoutineHandleAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* t = TaskOf(h);
    if (!t || t->immediate) return false;
    RoutineTask* other = t->scheduler->Find(target);
    if (!other || other == t) return false; // finished already (or awaiting itself)
    t->awaiting = target;
    other->waiters.push_back(t->handle);
    t->scheduler->Suspend(*t, WaitKind::Routine);
    return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineTask* pt = TaskOf(parent);
    if (!pt) return false;
    RoutineScheduler& s = *pt->scheduler;
    // The exchange hands the frame to the new task, so the awaiter's destructor no longer destroys
    // it.
    RoutineTask* ct = s.Create(std::exchange(child, {}), pt->owner, pt->immediate, pt->batch);
    const RoutineHandle ch = ct->handle;
    started = ch;
    // Linked before the first segment runs, so that finishing the parent also stops the child.
    pt->child = ch;
    s.Step(ct); // its first segment, now
    RoutineTask* still = s.Find(ch);
    if (!still) {
        pt->child = {};
        return false; // ended at once: the parent goes on without a pause
    }
    pt->awaiting = ch;
    // Registered only after the first segment. A child that ends inside Step therefore has no
    // waiter to resume, and the parent simply carries on.
    still->waiters.push_back(pt->handle);
    s.Suspend(*pt, WaitKind::Routine);
    return true;
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy(); // never started (the parent was destroyed first)
}

// ---- scheduler -------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(World& world) : world_(&world) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Index 0 never resolves. A slot's generation changes when its task finishes, so after slot 3 is
// reused a handle {3, 1} no longer matches generation 2 and gives nullptr.
RoutineTask* RoutineScheduler::Find(RoutineHandle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    if (generations_[h.index] != h.generation) return nullptr;
    return slots_[h.index];
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    RoutineTask* t = Find(h);
    return t && !t->finishing && !t->stopRequested;
}

// Takes ownership of the coroutine frame; Finish destroys it. The task is entered in the slot
// table, the run order and the owner's list, and Finish must undo all three.
RoutineTask* RoutineScheduler::Create(Routine::Handle frame, Component* owner, bool immediate, BuildBatch* batch) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(nullptr);
        generations_.push_back(1);
    }
    auto* t = new RoutineTask();
    t->scheduler = this;
    t->frame = frame;
    t->handle = RoutineHandle{index, generations_[index]};
    t->owner = owner;
    t->batch = batch;
    t->immediate = immediate;
    t->orderIndex = order_.size();
    frame.promise().task = t;
    slots_[index] = t;
    order_.push_back(t);
    if (owner) owner->routines_.push_back(t);
    ++live_;
    return t;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, bool immediate, BuildBatch* batch) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineTask* t = Create(h, owner, immediate, batch);
    const RoutineHandle handle = t->handle;
    Step(t); // the first segment runs now
    return handle;
}

// Stamps the wait with the current frame and phase serial, which IsDue compares so that a routine
// isn't resumed in the pass in which it suspended.
void RoutineScheduler::Suspend(RoutineTask& t, WaitKind kind) {
    t.wait = kind;
    t.waitFrame = world_->time().frameCount;
    t.waitSerial = phaseSerial_;
}

// Runs one segment, up to the next suspension or the end. The task may be deleted on return, so
// callers must look it up again by handle.
void RoutineScheduler::Step(RoutineTask* t) {
    t->running = true;
    t->wait = WaitKind::None;
    // The batch is pushed for each segment alone, so it isn't left active while the routine waits.
    if (t->batch) world_->PushBatch(t->batch);
    t->frame.resume();
    if (t->batch) world_->PopBatch(t->batch);
    t->running = false;
    const bool done = t->frame.done();
    // A routine that was asked to stop counts as stopped even if it reached its end in this
    // segment.
    if (done || t->stopRequested) Finish(t, done && !t->stopRequested);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineTask* t = Find(handle);
    if (!t || t->finishing) return;
    if (t->running) t->stopRequested = true; // ends when it next suspends
    else Finish(t, false);
}

void RoutineScheduler::StopAllOwnedBy(Component* owner) {
    if (!owner || owner->routines_.empty()) return;
    // Finish erases from the owner's list, so the handles are copied first. One that has ended by
    // its turn no longer resolves.
    std::vector<RoutineHandle> handles;
    handles.reserve(owner->routines_.size());
    for (RoutineTask* t : owner->routines_) handles.push_back(t->handle);
    for (RoutineHandle h : handles) Stop(h);
}

void RoutineScheduler::StopAll() {
    // The size is read again on each turn, so routines started by destructors during the loop are
    // reached too.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (RoutineTask* t = order_[i]) Stop(t->handle);
}

void RoutineScheduler::Finish(RoutineTask* t, bool completed) {
    // Set before any destructor runs, so a Stop on this routine from within its own cleanup
    // returns without finishing it twice.
    t->finishing = true;
    const RoutineHandle self = t->handle;
    // An owned child goes first: it may use state that lives in this frame.
    if (t->child) Stop(t->child);
    t->frame.destroy(); // locals' destructors run here
    t->frame = {};
    if (Component* owner = t->owner) {
        auto& list = owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
    }
    // Emptied rather than erased: RunPhase may be walking the list by index. Compact removes the
    // gaps later.
    order_[t->orderIndex] = nullptr;
    ++tombstones_;
    slots_[self.index] = nullptr;
    // Invalidates the old handles. On wrap-around the generation skips 0.
    if (++generations_[self.index] == 0) generations_[self.index] = 1;
    free_.push_back(self.index);
    --live_;
    // Moved out because the task is deleted before the waiters run; resuming them can start
    // routines that reuse this slot.
    std::vector<RoutineHandle> waiters = std::move(t->waiters);
    delete t;

    for (RoutineHandle w : waiters) {
        RoutineTask* wt = Find(w);
        // A waiter may have ended or turned to another wait since it registered, so only one still
        // waiting for this very handle is woken.
        if (!wt || wt->finishing || wt->wait != WaitKind::Routine || !(wt->awaiting == self)) continue;
        wt->awaiting = {};
        if (wt->child == self) wt->child = {};
        if (completed && !wt->running) Step(wt); // continues right away
        else wt->wait = WaitKind::Ready;         // stopped: continues on the next frame
    }
}

bool RoutineScheduler::IsDue(RoutineTask& t, WaitKind phase, std::uint64_t serial) {
    const TimeState& time = world_->time();
    const bool laterFrame = t.waitFrame < time.frameCount;
    switch (phase) {
    // The serial grows with every phase. A routine that suspends during phase 8 has waitSerial 8,
    // so it isn't due in 8 but is in the next fixed phase.
    case WaitKind::FixedUpdate: return t.wait == WaitKind::FixedUpdate && t.waitSerial < serial;
    case WaitKind::EndOfFrame: return t.wait == WaitKind::EndOfFrame && t.waitSerial < serial;
    default: break;
    }
    switch (t.wait) {
    case WaitKind::NextFrame: return laterFrame;
    // The later-frame test makes even a wait of zero seconds last until another frame.
    case WaitKind::Seconds: return laterFrame && time.time + kTimeEpsilon >= t.until;
    case WaitKind::RealSeconds: return laterFrame && time.realtimeSinceStartup + kTimeEpsilon >= t.until;
    case WaitKind::Until:
    case WaitKind::While: {
        if (!laterFrame) return false;
        // The predicate may stop this very routine: hold it outside the task
        // while it runs and look the task up again afterwards.
        const RoutineHandle h = t.handle;
        const bool until = t.wait == WaitKind::Until;
        std::function<bool()> predicate = std::move(t.predicate);
        bool value = false;
        bool failed = false;
        try {
            value = predicate();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
            failed = true;
        } catch (...) {
            Log::Error("Exception in a routine's wait condition");
            failed = true;
        }
        RoutineTask* again = Find(h);
        if (!again || again->finishing) return false;
        if (failed) {
            // A condition that throws ends its routine as stopped, so its waiters become Ready
            // instead of resuming at once.
            Finish(again, false);
            return false;
        }
        again->predicate = std::move(predicate);
        return until ? value : !value;
    }
    case WaitKind::Ready: return true;
    default: return false;
    }
}

void RoutineScheduler::RunPhase(WaitKind phase) {
    const std::uint64_t serial = ++phaseSerial_;
    ++phaseDepth_;
    // The count is taken up front, so routines started during this phase aren't visited until a
    // later one.
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        RoutineTask* t = order_[i];
        if (!t || t->running || t->finishing) continue;
        const RoutineHandle h = t->handle;
        if (!IsDue(*t, phase, serial)) continue;
        if (RoutineTask* still = Find(h)) {
            // Releases the condition and whatever it captured before the routine goes on.
            still->predicate = nullptr;
            Step(still);
        }
    }
    --phaseDepth_;
}

void RoutineScheduler::RunFixedPhase() { RunPhase(WaitKind::FixedUpdate); }
// NextFrame stands here for the whole frame phase: timed waits, conditions and Ready routines are
// checked in it too.
void RoutineScheduler::RunFramePhase() { RunPhase(WaitKind::NextFrame); }
void RoutineScheduler::RunEndOfFramePhase() { RunPhase(WaitKind::EndOfFrame); }

// Closes the gaps left by Finish and keeps the start order: [A, null, B] becomes [A, B], with B's
// orderIndex going from 2 to 1. Does nothing while a phase is running, as moving entries would
// make its loop skip tasks.
void RoutineScheduler::Compact() {
    if (phaseDepth_ > 0 || tombstones_ == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < order_.size(); ++r) {
        RoutineTask* t = order_[r];
        if (!t) continue;
        t->orderIndex = w;
        order_[w++] = t;
    }
    order_.resize(w);
    tombstones_ = 0;
}

} // namespace eng
