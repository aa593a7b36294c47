/*
 * Checks the animator as a parameter store and as a small state machine driven by the world's
 * frames. Parameters are reached by name or by the name's hash, and triggers stay set until a
 * transition or a caller uses them up. State time moves with the world's clock, scaled by the
 * animator's own speed.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

// Being usable in static_assert means the hash is computed at compile time.
static_assert(Animator::StringToHash("Active") == Animator::StringToHash("Active"));
static_assert(Animator::StringToHash("a") != Animator::StringToHash("T"));

struct AnimatorFixture : ::testing::Test {
    World world;
    // The initialiser uses world, so world must be declared above it.
    Animator* anim = world.CreateObject("Dragon")->AddComponent<Animator>();
};

TEST_F(AnimatorFixture, ParametersAreAddressedByHashOrName) {
    const int hr = Animator::StringToHash("HR");
    anim->SetFloat(hr, 0.75f);
    EXPECT_EQ(anim->GetFloat("HR"), 0.75f);
    // A hash cannot be turned back into text, so the name is empty until a call passes the
    // parameter by name.
    EXPECT_EQ(anim->ParameterName(hr), "");
    anim->SetFloat("HR", 0.5f);
    EXPECT_EQ(anim->GetFloat(hr), 0.5f);
    EXPECT_EQ(anim->ParameterName(hr), "HR");

    anim->SetBool("Active", true);
    anim->SetInteger("Lane", -2);
    EXPECT_TRUE(anim->GetBool("Active"));
    EXPECT_EQ(anim->GetInteger("Lane"), -2);
    EXPECT_EQ(anim->GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(anim->GetBool("Missing"));
    EXPECT_FALSE(anim->HasParameter(Animator::StringToHash("Missing")));

    // The type is fixed once the parameter exists.
    Log::CaptureScope log;
    // A write of the wrong type is logged and dropped, so the bool keeps its value.
    anim->SetFloat("Active", 3.0f);
    EXPECT_TRUE(anim->GetBool("Active"));
    EXPECT_TRUE(log.Contains("'Active' is a bool, not a float"));
    anim->AddParameter("Speed", AnimatorParameterType::Float, 1.25f);
    EXPECT_EQ(anim->GetFloat("Speed"), 1.25f);
}

TEST_F(AnimatorFixture, TriggersStaySetUntilConsumedOrReset) {
    const int hit = Animator::StringToHash("T");
    anim->SetTrigger(hit);
    world.Frames(3);
    EXPECT_TRUE(anim->IsTriggerSet(hit));
    EXPECT_TRUE(anim->ConsumeTrigger(hit));
    EXPECT_FALSE(anim->ConsumeTrigger(hit));
    anim->SetTrigger(hit);
    anim->ResetTrigger(hit);
    EXPECT_FALSE(anim->GetBool(hit));
    EXPECT_FALSE(anim->ConsumeTrigger(Animator::StringToHash("never")));
}

TEST_F(AnimatorFixture, StatesAdvanceWithSpeedAndFollowTriggerTransitions) {
    anim->Play("Fly");
    anim->speed = 2.0f;
    world.Advance(0.5);
    EXPECT_NEAR(anim->stateTime(), 1.0f, 1e-3f);
    EXPECT_TRUE(anim->IsInState("Fly"));

    // An empty source name matches any state, so "a" leads to Hit from Fly as well.
    anim->AddTransition("", "Hit", "a");
    anim->AddTransition("Hit", "Fly", "done");
    anim->SetTrigger("done");
    world.Frames(1);
    EXPECT_TRUE(anim->IsInState("Fly")) << "'done' only leaves Hit";
    EXPECT_TRUE(anim->GetBool("done")) << "and stays set meanwhile";
    anim->SetTrigger("a");
    world.Frames(1);
    EXPECT_TRUE(anim->IsInState("Hit"));
    EXPECT_FALSE(anim->GetBool("a"));
    // "done" has been waiting since before Hit was entered and fires only now, one frame later: a
    // frame takes one transition at most here.
    world.Frames(1);
    EXPECT_TRUE(anim->IsInState("Fly"));
    EXPECT_EQ(anim->currentStateHash(), Animator::StringToHash("Fly"));

    // Time scale 0 halts it unless it runs on real time.
    world.time().timeScale = 0.0f;
    const float before = anim->stateTime();
    world.Advance(0.5);
    EXPECT_EQ(anim->stateTime(), before);
    anim->unscaledTime = true;
    world.Advance(0.5);
    // Speed is still 2, so half a real second adds 1.0 to the state time.
    EXPECT_NEAR(anim->stateTime(), before + 1.0f, 1e-3f);
}
