// Particle systems stepped by a headless world: counts, lifetimes, bursts,
// loops, the time scale.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Each test starts from a quiet system: rate 0 and a 10-second lifetime. Counts then come only
// from the emission a test sets up itself, and nothing expires within its few simulated seconds
// unless it shortens the lifetime.
class ParticleTest : public ::testing::Test {
protected:
    eng::World world;
    eng::ParticleSystem* ps = nullptr;
    void SetUp() override {
        ps = world.CreateObject("Sparks")->AddComponent<eng::ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startLifetime = 10.0f;
    }
};

TEST_F(ParticleTest, PlayOnAwakeEmitsAtTheRateOverTime) {
    ps->rateOverTime = 10;
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
    world.Advance(0.5);
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ps->playOnAwake = false;
    ps->startLifetime = {0.5f, 0.5f};
    ps->Emit(30);  // works without playing
    EXPECT_EQ(ps->particleCount(), 30);
    // The two steps end at 0.4 s and 0.6 s, on either side of the 0.5 s lifetime.
    world.Advance(0.4);
    EXPECT_EQ(ps->particleCount(), 30);
    world.Advance(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, LoopingBurstsFireOncePerCycleAndOneShotsStop) {
    ps->duration = 1.0f;
    ps->bursts = {{0.0f, 5}, {0.5f, 1}};
    world.Advance(2.4);  // cycles starting at 0, 1, 2; the half-second burst in the first two
    // Bursts of 5 at 0, 1 and 2 s make 15, and the singles at 0.5 and 1.5 s make 2, so 17. Ending
    // at 2.4 keeps out the single due at 2.5.
    EXPECT_EQ(ps->particleCount(), 5 * 3 + 2);

    // Passing true removes the live particles at once, so the one-shot run below is counted from
    // zero.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->loop = false;
    ps->Play();
    world.Advance(3.0);
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopLetsLiveParticlesFinish) {
    ps->rateOverTime = 60;
    ps->startLifetime = 1.0f;
    world.Advance(0.5);
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Stop();
    // The oldest particle is at most 0.75 s old here, under its 1 s lifetime. The next full second
    // takes even the youngest past it.
    world.Advance(0.25);
    EXPECT_EQ(ps->particleCount(), alive);  // none added, none dead yet
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesTheSystem) {
    ps->rateOverTime = 20;
    world.Advance(0.5);
    const int before = ps->particleCount();
    const float age = ps->particles().front().age;
    world.time().timeScale = 0.0f;
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), before);
    EXPECT_FLOAT_EQ(ps->particles().front().age, age);
    ps->useUnscaledTime = true;  // menus' particles keep going
    world.Advance(0.5);
    EXPECT_GT(ps->particleCount(), before);
}

TEST_F(ParticleTest, MaxParticlesCapsTheCount) {
    ps->maxParticles = 7;
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleTest, GravityPullsAndColourAndSizeFollowTheLifetime) {
    ps->playOnAwake = false;
    // A point shape and zero speed leave gravity as the only source of motion.
    ps->shape = eng::ParticleShape::Point;
    ps->startSpeed = 0.0f;
    ps->startSize = 2.0f;
    ps->startLifetime = 1.0f;
    ps->gravityModifier = 1.0f;
    ps->colorOverLifetimeEnd = eng::Color::clear;
    ps->sizeOverLifetimeEnd = 0.0f;
    ps->Emit(1);
    world.Advance(0.5);
    const eng::Particle& p = ps->particles().front();
    // Half a second of falling gives about -4.9; the tolerance leaves room for the step size.
    // Halfway through its life the particle has half its alpha and half its starting size of 2.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.05f);
    EXPECT_LT(p.position.y, 0.0f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps->SizeOf(p), 1.0f, 0.05f);
}

TEST_F(ParticleTest, TheSeedDecidesTheParticlesAndTheWorldRandomIsUntouched) {
    ps->playOnAwake = false;
    ps->shape = eng::ParticleShape::Sphere;
    ps->randomSeed = 99;
    // Draws from a copy of the world's generator, so the peek itself does not advance it and a
    // second peek can be compared.
    const std::uint64_t worldDraw = eng::Random(world.random()).NextU64();
    ps->Emit(5);
    EXPECT_EQ(eng::Random(world.random()).NextU64(), worldDraw);

    auto* twin = world.CreateObject("Twin")->AddComponent<eng::ParticleSystem>();
    twin->playOnAwake = false;
    twin->shape = eng::ParticleShape::Sphere;
    twin->randomSeed = 99;
    twin->Emit(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(twin->particles()[static_cast<std::size_t>(i)].velocity,
                  ps->particles()[static_cast<std::size_t>(i)].velocity);
}

} // namespace
