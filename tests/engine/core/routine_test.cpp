/*
 * Checks coroutines that are spread over frames: when each kind of wait resumes, how nested
 * routines follow each other, and what stops them. Host supplies small routines that log their
 * progress, often with the frame number, and Fixture puts one Host on an object in a fresh World.
 * A test starts routines, advances the World and compares the log. The part of a routine before
 * its first wait runs inside StartCoroutine, so several expected logs begin before a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "engine/core/Log.h"

using namespace eng;
using namespace enginetest;

namespace {
// Sets a flag when destroyed: shows that a stopped routine's locals are cleaned up.
struct Sentinel {
    bool* destroyed;
    explicit Sentinel(bool* d) : destroyed(d) {}
    // Runs when the coroutine frame holding the Sentinel is destroyed, which is the one way out of
    // the endless loop in Guarded.
    ~Sentinel() { *destroyed = true; }
};

class Host : public Component {
public:
    Events log;
    // Set by the test once StartCoroutine has returned. StopsItself waits a frame before reading
    // it, so the handle is there in time.
    RoutineHandle self;
    bool flag = false;

    Routine Seconds(double s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("scaled@" + std::to_string(world().time().frameCount));
    }
    Routine Realtime(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(world().time().frameCount));
    }
    // With n = 0 the loop never waits, and the routine ends in its first segment.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        log.push_back("frames@" + std::to_string(world().time().frameCount));
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
        co_await WaitWhile([this] { return flag; });
        log.push_back("while");
    }
    Routine Guarded(bool* destroyed) {
        Sentinel s(destroyed);
        for (;;) co_await NextFrame();
    }
    // The tag is taken by value, so the coroutine frame owns a copy that lasts across the waits.
    Routine Child(std::string tag, int frames) {
        log.push_back(tag + ":start");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        log.push_back(tag + ":end");
    }
    Routine Parent() {
        log.push_back("parent:start");
        co_await Child("a", 2);
        log.push_back("parent:after-a");
        co_await Child("b", 0); // ends at once: no frame lost
        log.push_back("parent:after-b");
        // Waits on the handle of a routine started on its own, whereas the two awaits above run
        // the child as a nested part of this one.
        co_await StartCoroutine(Child("c", 1));
        log.push_back("parent:end");
    }
    Routine StopsItself() {
        co_await NextFrame();
        log.push_back("self:1");
        StopCoroutine(self);
        log.push_back("self:2"); // runs: the stop takes effect at the next wait
        co_await NextFrame();
        log.push_back("self:never");
    }
    Routine StopsAll() {
        StopAllCoroutines();
        co_await NextFrame();
        log.push_back("all:never");
    }
    Routine Spawner() {
        // The child runs up to its first wait before this call returns, so its start is logged
        // ahead of anything the spawner does next.
        StartCoroutine(Child("spawned", 1));
        co_await NextFrame();
        log.push_back("spawner:end");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("eof@" + std::to_string(world().time().frameCount));
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        log.push_back("fixed@" + std::to_string(world().time().frameCount));
    }
};

struct Fixture {
    World world;
    // Members are initialised in the order of declaration, so the World must come first, then the
    // object, then its Host.
    GameObject* obj = world.CreateObject("Host");
    Host* host = obj->AddComponent<Host>();
};
} // namespace

TEST(Routines, FirstSegmentRunsInsideStartCoroutine) {
    Fixture f;
    const RoutineHandle h = f.host->StartCoroutine(f.host->Seconds(1.0));
    EXPECT_EQ(f.host->log, (Events{"begin"}));
    EXPECT_TRUE(f.host->IsRunning(h));
    const RoutineHandle done = f.host->StartCoroutine(f.host->Child("quick", 0));
    EXPECT_FALSE(f.host->IsRunning(done)); // ended in its first segment
}

TEST(Routines, EveryAwaiterResumesWhereItShould) {
    Fixture f;
    Host* h = f.host;
    h->StartCoroutine(h->Seconds(0.5));   // 30 frames of game time
    h->StartCoroutine(h->Realtime(0.25)); // 15 frames of real time
    h->StartCoroutine(h->Frames(3));
    h->StartCoroutine(h->EndOfFrame());
    h->StartCoroutine(h->Fixed());
    // Frames last 1/60 s here, so 0.5 s is due at frame 30 and 0.25 s at frame 15. 40 frames leave
    // room for both.
    f.world.Frames(40);
    EXPECT_EQ(Only(h->log, {"scaled", "real", "frames", "eof", "fixed"}),
              (Events{"eof@1", "fixed@2", "frames@3", "real@15", "scaled@30"}));
    // eof: this frame's end; fixed: the first step (frame 2, as 1/60 < 0.02); frames: 3 later frames.

    h->log.clear();
    h->StartCoroutine(h->Until());
    f.world.Frames(3);
    EXPECT_TRUE(h->log.empty());
    h->flag = true;
    f.world.Frames(1);
    EXPECT_EQ(h->log, (Events{"until"})); // WaitWhile polls from the next frame on
    f.world.Frames(2);
    EXPECT_EQ(h->log, (Events{"until"}));
    h->flag = false;
    f.world.Frames(1);
    EXPECT_EQ(h->log, (Events{"until", "while"}));
}

TEST(Routines, TimeScaleZeroHaltsScaledWaitsButNotRealTimeOnes) {
    Fixture f;
    Host* h = f.host;
    // Game time stands still from here on, while frames and real time go on.
    f.world.time().timeScale = 0.0f;
    h->StartCoroutine(h->Seconds(0.1));
    h->StartCoroutine(h->Realtime(0.1));
    h->StartCoroutine(h->Frames(2));
    f.world.Advance(2.0);
    // 0.1 s of real time is 6 frames of 1/60 s. The scaled wait is absent even after 2 s.
    EXPECT_EQ(Only(h->log, {"scaled", "real", "frames"}), (Events{"frames@2", "real@6"}));
    f.world.time().timeScale = 1.0f;
    f.world.Advance(0.2);
    EXPECT_EQ(Only(h->log, {"scaled"}).size(), 1u);
}

TEST(Routines, NestedRoutinesRunInOrder) {
    Fixture f;
    f.host->StartCoroutine(f.host->Parent());
    f.world.Frames(10);
    EXPECT_EQ(f.host->log, (Events{"parent:start", "a:start", "a:end", "parent:after-a", "b:start", "b:end",
                                   "parent:after-b", "c:start", "c:end", "parent:end"}));
}

TEST(Routines, StoppingDestroysTheFrame) {
    Fixture f;
    bool destroyed = false;
    const RoutineHandle h = f.host->StartCoroutine(f.host->Guarded(&destroyed));
    f.world.Frames(2);
    EXPECT_FALSE(destroyed);
    f.host->StopCoroutine(h);
    // No frame has run since the stop: the coroutine's locals are destroyed within the call
    // itself.
    EXPECT_TRUE(destroyed); // locals' destructors ran
    EXPECT_FALSE(f.host->IsRunning(h));
    f.host->StopCoroutine(h); // again: nothing
    f.host->StopCoroutine(RoutineHandle{});

    // Stopping a parent stops its nested child.
    f.host->StartCoroutine(f.host->Parent());
    // Child a is waiting for its first frame at this point, so its start is logged but its end
    // must never be.
    f.host->StopAllCoroutines();
    f.world.Frames(5);
    EXPECT_EQ(f.host->log, (Events{"parent:start", "a:start"}));
    EXPECT_EQ(f.world.routines().RunningCount(), 0u);
}

TEST(Routines, RoutinesMayStopThemselves) {
    Fixture f;
    f.host->self = f.host->StartCoroutine(f.host->StopsItself());
    // One frame is enough: the routine resumes, stops itself, logs once more and is removed at its
    // next wait.
    f.world.Frames(1);
    EXPECT_FALSE(f.host->IsRunning(f.host->self));
    f.host->StartCoroutine(f.host->Frames(1));
    f.host->StartCoroutine(f.host->StopsAll()); // takes the other one and itself down
    f.world.Frames(3);
    EXPECT_EQ(f.host->log, (Events{"self:1", "self:2"}));
    EXPECT_EQ(f.world.routines().RunningCount(), 0u);
}

TEST(Routines, RoutinesStartedFromRoutinesAreIndependent) {
    Fixture f;
    f.host->StartCoroutine(f.host->Spawner());
    f.world.Frames(3);
    // Both wait for a single frame. The spawner was started first and is expected to resume first.
    EXPECT_EQ(f.host->log, (Events{"spawned:start", "spawner:end", "spawned:end"}));
}

TEST(Routines, DeactivationAndDestructionStopOwnedRoutines) {
    for (bool destroy : {false, true}) {
        Fixture f;
        bool destroyed = false;
        f.host->StartCoroutine(f.host->Guarded(&destroyed));
        // Must come before the two ways of stopping, to show that it is the object's state that
        // ends routines and not the component's enabled flag.
        f.host->enabled = false; // a disabled component keeps its routines
        f.world.Frames(1);
        EXPECT_FALSE(destroyed);
        if (destroy) {
            f.world.Destroy(f.obj);
            // Destroy is deferred and needs a frame to take effect. Deactivation in the other
            // branch stops the routine at once.
            f.world.Frames(1);
        } else {
            f.obj->SetActive(false);
        }
        EXPECT_TRUE(destroyed) << (destroy ? "destroy" : "deactivate");
        EXPECT_EQ(f.world.routines().RunningCount(), 0u);
    }

    Fixture f;
    f.obj->SetActive(false);
    Log::CaptureScope cap;
    EXPECT_FALSE(f.host->StartCoroutine(f.host->Frames(1))); // inactive: refused, logged
    EXPECT_TRUE(cap.Contains("inactive"));
}

TEST(Routines, AnExceptionEndsOnlyThatRoutine) {
    Fixture f;
    Log::CaptureScope cap;
    const RoutineHandle bad = f.host->StartCoroutine(f.host->Throws());
    // Runs beside the failing routine and outlasts it by a frame: the exception comes in frame 1,
    // this one ends in frame 2.
    f.host->StartCoroutine(f.host->Frames(2));
    f.world.Frames(3);
    EXPECT_FALSE(f.host->IsRunning(bad));
    EXPECT_TRUE(cap.Contains("routine failed"));
    EXPECT_EQ(f.host->log, (Events{"frames@2"}));
}

TEST(Routines, AwaitingAStoppedRoutineResumesNextFrame) {
    Fixture f;
    Host* h = f.host;
    bool destroyed = false;
    const RoutineHandle inner = h->StartCoroutine(h->Guarded(&destroyed));
    struct Waiter {
        // Not a member of Host, so the log is handed in as a pointer.
        static Routine Wait(RoutineHandle target, Events* log) {
            co_await target;
            log->push_back("waiter:resumed");
        }
    };
    h->StartCoroutine(Waiter::Wait(inner, &h->log));
    f.world.Frames(2);
    EXPECT_TRUE(h->log.empty());
    h->StopCoroutine(inner);
    // Stopping the target must not resume the waiter from inside StopCoroutine. It goes on in the
    // next frame.
    EXPECT_TRUE(h->log.empty());
    f.world.Frames(1);
    EXPECT_EQ(h->log, (Events{"waiter:resumed"}));
}

TEST(Routines, InvokeAndInvokeRepeating) {
    Fixture f;
    int once = 0, often = 0;
    f.host->Invoke([&] { ++once; }, 0.5f);
    const RoutineHandle rep = f.host->InvokeRepeating([&] { ++often; }, 0.0f, 0.25f);
    // The repeats fall due at about 0.02, 0.27, 0.52, 0.77 and 1.02 s, which makes five. The next
    // one, at about 1.27 s, lies beyond 1.1 s.
    f.world.Advance(1.1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(often, 5); // on the next frame, then every 0.25 s of game time
    f.host->StopCoroutine(rep);
    f.world.Advance(1.0);
    // Another second without a new call shows that the handle stops the repetition.
    EXPECT_EQ(often, 5);
}

TEST(Routines, WorldRoutinesAndImmediateRuns) {
    Events log; // outlives the world: teardown still logs
    World world;
    struct R {
        static Routine Steps(Events* log) {
            log->push_back("1");
            co_await WaitForSeconds(10);
            log->push_back("2");
            co_await NextFrame();
            log->push_back("3");
        }
    };
    // No time is advanced, yet the 10 s wait and the frame wait are both passed before this call
    // returns.
    world.RunImmediately(R::Steps(&log)); // every wait completes at once
    EXPECT_EQ(log, (Events{"1", "2", "3"}));
    log.clear();
    // The same routine started normally belongs to the World and not to a component. It is still
    // waiting after 5 of its 10 seconds, so it has to be stopped through the World.
    const RoutineHandle h = world.StartRoutine(R::Steps(&log));
    world.Advance(5.0);
    EXPECT_EQ(log, (Events{"1"}));
    world.StopRoutine(h);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}
