/*
 * Drives a World by hand, one frame at a time, and checks what ran, in which order and on what
 * time. Components, hooks and listeners write strings into a shared log or bump counters; a test
 * clears the log between frames and compares it with the expected sequence. Fixed steps are 0.02 s
 * of game time, so the frame length is picked to give a known number of steps. Where a log is used
 * it is declared before the world, since components and hooks hold pointers or references to it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"

using namespace eng;
using namespace enginetest;

namespace {
// Writes the frame's phases into the log, including its routines'.
class PhaseProbe : public Component {
public:
    explicit PhaseProbe(Events* log) : log_(log) {}
    void Start() override {
        log_->push_back("Start");
        StartCoroutine(Loop(log_, WaitKindTag::Fixed));
        StartCoroutine(Loop(log_, WaitKindTag::Frame));
        StartCoroutine(Loop(log_, WaitKindTag::End));
    }
    void FixedUpdate() override { log_->push_back("FixedUpdate"); }
    void Update() override { log_->push_back("Update"); }
    void LateUpdate() override { log_->push_back("LateUpdate"); }
    void OnTriggerEnter(Collider&) override { log_->push_back("Trigger"); }

    enum class WaitKindTag { Fixed, Frame, End };
    // Static, with its arguments by value, so they are copied into the coroutine's own state and
    // the routine needs no pointer to the component. It logs after the wait returns, so an entry
    // marks the moment of resumption. The loop has no end of its own.
    static Routine Loop(Events* log, WaitKindTag kind) {
        for (;;) {
            switch (kind) {
            case WaitKindTag::Fixed: co_await WaitForFixedUpdate(); log->push_back("routine:fixed"); break;
            case WaitKindTag::Frame: co_await NextFrame(); log->push_back("routine:frame"); break;
            case WaitKindTag::End: co_await WaitForEndOfFrame(); log->push_back("routine:end"); break;
            }
        }
    }

private:
    Events* log_;
};

class Counter : public Component {
public:
    int fixed = 0, updates = 0;
    float fixedDt = 0.0f;
    void FixedUpdate() override {
        ++fixed;
        fixedDt = Time::deltaTime();
    }
    void Update() override { ++updates; }
};

class Spawner : public Component {
public:
    Events* log = nullptr;
    void Update() override {
        if (spawned) return;
        spawned = true;
        gameObject()->world().CreateObject("Late")->AddComponent<Probe>(log, "late");
    }
    bool spawned = false;
};

class Thrower : public Component {
public:
    int calls = 0;
    void Update() override {
        ++calls;
        throw std::runtime_error("boom");
    }
};
} // namespace

TEST(FrameLoop, PhasesRunInOrder) {
    Events log; // outlives the world: teardown still logs
    World world;
    GameObject* a = world.CreateObject("A");
    a->AddComponent<PhaseProbe>(&log);
    // Neither object is moved, so the two spheres overlap from the start and A, the one with the
    // probe, gets its Trigger in the first step.
    a->AddComponent<SphereCollider>()->isTrigger = true;
    world.CreateObject("B")->AddComponent<SphereCollider>();
    world.SetRenderHook([&](World&) { log.push_back("Render"); });
    world.mainThread().Post([&] { log.push_back("MainThread"); });
    world.PostInput(InputEvent::KeyDown(Key::Space));
    world.AddInputListener([&](const InputEvent&) { log.push_back("Input"); });

    world.Frame(0.02); // exactly one fixed step
    // Routines started in Start wait for this very step, and for this frame's end.
    EXPECT_EQ(log, (Events{"MainThread", "Input", "Start", "FixedUpdate", "Trigger", "routine:fixed", "Update",
                           "LateUpdate", "Render", "routine:end"}));
    log.clear();
    // The posted call, the key and Start were one-time, and Trigger is not repeated while the
    // overlap lasts. routine:frame appears only now: NextFrame, awaited in Start, does not resume
    // in the frame it was called in.
    world.Frame(0.02);
    EXPECT_EQ(log, (Events{"FixedUpdate", "routine:fixed", "Update", "routine:frame", "LateUpdate", "Render",
                           "routine:end"}));
}

namespace {
// Each overrides some of the per-frame calls; the loop drops a type from the
// phases it leaves out, and must keep calling the ones it has, in order.
class FixedOnly : public Component {
public:
    Events* log = nullptr;
    void FixedUpdate() override { log->push_back(name() + ".Fixed"); }
};
class UpdateOnly : public Component {
public:
    Events* log = nullptr;
    void Update() override { log->push_back(name() + ".Update"); }
};
class LateToo : public UpdateOnly {  // a subclass adds LateUpdate
public:
    void LateUpdate() override { log->push_back(name() + ".Late"); }
};
} // namespace

TEST(FrameLoop, TypesWithoutAPhaseLeaveItAndTheRestKeepTheirOrder) {
    Events log;
    World world;
    world.CreateObject("a")->AddComponent<FixedOnly>()->log = &log;
    world.CreateObject("b")->AddComponent<UpdateOnly>()->log = &log;
    world.CreateObject("c")->AddComponent<LateToo>()->log = &log;
    world.CreateObject("d")->AddComponent<FixedOnly>()->log = &log;
    // A phase finishes for all four objects before the next begins, and inside a phase creation
    // order holds: d follows a although b and c were made between them.
    const Events frame{"a.Fixed", "d.Fixed", "b.Update", "c.Update", "c.Late"};
    for (int i = 0; i < 3; ++i) {
        log.clear();
        world.Frame(0.02);
        EXPECT_EQ(log, frame) << "frame " << i;
    }
    // One that arrives later, and one that goes, after the phases were sorted out.
    world.CreateObject("e")->AddComponent<LateToo>()->log = &log;
    world.Destroy(world.Find("d"));
    // This frame goes unchecked: it lets e through its start and d out of the world, so the next
    // one shows the settled order.
    world.Frame(0.02);
    log.clear();
    world.Frame(0.02);
    EXPECT_EQ(log, (Events{"a.Fixed", "b.Update", "c.Update", "e.Update", "c.Late", "e.Late"}));
}

TEST(FrameLoop, ComponentCreatedDuringUpdateStartsNextFrame) {
    Events log; // outlives the world: teardown still logs
    World world;
    world.CreateObject("S")->AddComponent<Spawner>()->log = &log;
    world.Frame(kFrame); // Spawner starts and updates, creating "late"
    // Awake and OnEnable come at once, inside AddComponent, but Start waits, and with it even the
    // LateUpdate still ahead in this frame.
    EXPECT_EQ(log, (Events{"late.Awake", "late.OnEnable"}));
    log.clear();
    // With 1/60 s carried over, 0.02 makes about 0.037 s, enough for exactly one fixed step.
    world.Frame(0.02);
    EXPECT_EQ(log, (Events{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        double seconds;
        int fixedSteps;
    } cases[] = {{1.0f, 1.0, 50}, {0.5f, 1.0, 25}, {2.0f, 1.0, 100}, {0.0f, 1.0, 0}};
    // Sixty frames of 1/60 s times the scale, cut into 0.02 s steps: at 0.5 that is 0.5 s and 25
    // steps. The counts are exact, so rounding in the sum must not lose the last step.
    for (const auto& c : cases) {
        World world;
        Counter* counter = world.CreateObject("C")->AddComponent<Counter>();
        world.time().timeScale = c.scale;
        world.Advance(c.seconds);
        EXPECT_EQ(counter->fixed, c.fixedSteps) << "time scale " << c.scale;
        EXPECT_EQ(counter->updates, 60) << "frames go on at any time scale";
        EXPECT_NEAR(world.time().time, c.seconds * c.scale, 1e-6);
        EXPECT_NEAR(world.time().unscaledTime, c.seconds, 1e-6);
        if (c.fixedSteps) {
            EXPECT_FLOAT_EQ(counter->fixedDt, 0.02f); // deltaTime inside FixedUpdate
        }
    }
}

TEST(FrameLoop, CatchUpIsCappedPerFrame) {
    World world;
    Counter* counter = world.CreateObject("C")->AddComponent<Counter>();
    // Game time is cut to 1/3 s: 16 steps use 0.32 s and about 0.0133 s stays for the next frame.
    // The unscaled delta and the real-time clock keep the full 5 s.
    world.Frame(5.0); // a long hitch
    EXPECT_NEAR(world.time().deltaTime, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(counter->fixed, 16); // 0.333 s of steps, not 5 s
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 5.0f);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 5.0, 1e-9);
    world.time().timeScale = 4.0f; // the cap is on game time, whatever the scale
    // 0.25 s at scale 4 is 1 s, cut to 1/3 again. With the remainder that is about 0.347 s, or 17
    // steps. Capping before scaling would let 50 steps through.
    world.Frame(0.25);
    EXPECT_EQ(counter->fixed, 33); // 16 more, plus one from the 0.013 s carried over
}

TEST(FrameLoop, TimeStaticsReadTheCurrentWorld) {
    World world;
    Time::SetTimeScale(0.5f);
    EXPECT_EQ(world.time().timeScale, 0.5f);
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(1.0f);
    world.Frames(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 3 * kFrame, 1e-6);
    EXPECT_NEAR(world.clock().Now(), 3 * kFrame, 1e-9); // Frames/Advance move the manual clock
}

TEST(FrameLoop, InputStateLastsOneFrameAndListenersSeeEveryEvent) {
    World world;
    std::vector<InputEventType> seen;
    const InputListenerId id = world.AddInputListener([&](const InputEvent& e) { seen.push_back(e.type); });
    world.PostInput(InputEvent::KeyDown(Key::Left));
    world.PostInput(InputEvent::PointerDown(0, {10, 20}));
    world.PostInput(InputEvent::PointerMove(0, {15, 20}, {5, 0}));
    // Moves within a frame add up, 5 + 10 = 15, while the position is that of the last one.
    world.PostInput(InputEvent::PointerMove(0, {25, 20}, {10, 0}));
    world.PostInput(InputEvent::Resize(1080, 1920));
    EXPECT_FALSE(Input::GetKey(Key::Left)); // nothing until the frame drains it
    world.Frame(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::Left));
    EXPECT_TRUE(world.input().GetPointerDown(0));
    EXPECT_EQ(world.input().pointer(0)->delta, Vec2(15, 0));
    EXPECT_EQ(world.input().pointerPosition(0), Vec2(25, 20));
    EXPECT_EQ(world.input().windowWidth(), 1080);
    EXPECT_EQ(seen.size(), 5u);

    world.PostInput(InputEvent::KeyUp(Key::Left));
    world.PostInput(InputEvent::KeyDown(Key::Space));
    world.PostInput(InputEvent::KeyUp(Key::Space)); // press and release within one frame
    // Down and up edges are kept apart from the held state, so a quick tap shows both edges though
    // the key ends up released.
    world.Frame(kFrame);
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(world.input().GetPointer(0));
    EXPECT_FALSE(world.input().GetPointerDown(0));

    world.RemoveInputListener(id);
    // Three events after the first five make 8; this one reaches the input state but no longer the
    // listener.
    world.PostInput(InputEvent::Text("ы"));
    world.Frame(kFrame);
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(world.input().textThisFrame(), "ы");

    Key k;
    ASSERT_TRUE(ParseKey("escape", k));
    EXPECT_EQ(k, Key::Escape);
    EXPECT_FALSE(ParseKey("hyper", k));
    EXPECT_EQ(KeyName(Key::E), "e");
}

TEST(FrameLoop, AnExceptionInOneComponentDoesNotStopTheFrame) {
    World world;
    Log::CaptureScope cap;
    // Created before the Counter, so a throw that ended the phase would leave the Counter without
    // its updates.
    Thrower* bad = world.CreateObject("Bad")->AddComponent<Thrower>();
    Counter* good = world.CreateObject("Good")->AddComponent<Counter>();
    world.Frames(3);
    EXPECT_EQ(bad->calls, 3);
    EXPECT_EQ(good->updates, 3);
    EXPECT_TRUE(cap.Contains("boom"));
}

TEST(FrameLoop, FrameHooksRunAtTheirPhase) {
    Events log; // outlives the world: teardown still logs
    World world;
    world.CreateObject("P")->AddComponent<Probe>(&log);
    world.Frames(1);
    log.clear();
    world.AddFrameHook(FramePhase::AfterInput, [&](World&) { log.push_back("hook:input"); });
    const FrameHookId late = world.AddFrameHook(FramePhase::AfterLateUpdate, [&](World&) { log.push_back("hook:late"); });
    world.Frames(1);
    // Only matches prefixes, so FixedUpdate does not slip in as Update.
    EXPECT_EQ(Only(log, {"hook", "Update", "LateUpdate"}), (Events{"hook:input", "Update", "LateUpdate", "hook:late"}));
    world.RemoveFrameHook(late);
    log.clear();
    world.Frames(1);
    EXPECT_EQ(CountOf(log, "hook:late"), 0);
}

TEST(FrameLoop, AHookMayRemoveItselfAndAddHooksWhileItRuns) {
    Events log;
    World world;
    FrameHookId self = 0;
    const std::string name(64, 'h');  // held by the hook itself, on the heap
    // self is captured by reference because the id is known only once AddFrameHook returns. The
    // name is a copy inside the closure: reading it after the removal and 16 additions shows that
    // the running closure outlives its own removal and the growth of the set of hooks.
    self = world.AddFrameHook(FramePhase::AfterUpdate, [&log, &self, name](World& w) {
        w.RemoveFrameHook(self);
        for (int i = 0; i < 16; ++i)
            w.AddFrameHook(FramePhase::AfterLateUpdate, [&log](World&) { log.push_back("added"); });
        log.push_back(name);  // still there after both
    });
    world.Frames(2);
    EXPECT_EQ(CountOf(log, name), 1);
    // AfterLateUpdate is still ahead when the first frame adds them, so 16 hooks run in 2 frames.
    EXPECT_EQ(CountOf(log, "added"), 32) << "the added hooks run from the same frame on";
}
