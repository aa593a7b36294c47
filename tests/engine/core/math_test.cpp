/*
 * Checks the math helpers with small values worked out by hand, many of them at the edges: ties,
 * equal ends, a zero time step, a zero direction and bad text. Rotations are compared by the angle
 * between them or by where they send an axis, since different numbers can stand for the same
 * rotation. Functions that keep state through a reference, such as the speed in SmoothDamp, are
 * run over many steps as a game loop would.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace eng;

namespace {
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Math, RoundHalfEvenGoesToTheEvenNeighbour) {
    struct Case {
        double in;
        long long out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {12.5, 12}, {37.5, 38},  {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {0.0, 0},
                 {0.125 * 100, 12}, {0.375 * 100, 38}, {1e18, 1000000000000000000LL}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    // A plain cast of NaN or 1e300 to an integer is undefined in C++, so these need a defined
    // answer: 0 and the largest value.
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(RoundToInt(4.5f), 4);
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f); // lands exactly, no overshoot
    EXPECT_EQ(MoveTowards(10.0f, 0.0f, 4.0f), 6.0f);
    EXPECT_EQ(MoveTowards(5.0f, 5.0f, 0.0f), 5.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // Equal ends would mean dividing by zero; the answer is 0.
    EXPECT_EQ(InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);
    // Wraps into 0 to 3 from below too: -1 + 3 = 2, where fmod would give -1.
    EXPECT_NEAR(Repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Repeat(7.5f, 3.0f), 1.5f, 1e-6f);
    // The path runs from 0 to 2 and back in 4, so 3.5 lies 0.5 before the return to 0.
    EXPECT_NEAR(PingPong(3.5f, 2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_EQ(Sign(0.0f), 1.0f);
}

TEST(Math, VectorMoveTowardsStopsOnTarget) {
    const Vec3 a(0, 0, 0), b(3, 4, 0); // distance 5
    ExpectVec(MoveTowards(a, b, 1.0f), Vec3(0.6f, 0.8f, 0));
    EXPECT_EQ(MoveTowards(a, b, 5.0f), b);
    EXPECT_EQ(MoveTowards(a, b, 50.0f), b);
    // The distance is 0 here, so a direction made by dividing by it would be NaN.
    EXPECT_EQ(MoveTowards(b, b, 1.0f), b);
}

TEST(Math, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    float x = 0.0f, v = 0.0f;
    float prev = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // v carries the speed from call to call and is updated in place, so each damped value
        // needs its own. 300 steps are 5 s, long against a smooth time of 0.3 s.
        x = SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, prev); // monotonic: critically damped, no oscillation
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    x = 0.0f;
    v = 0.0f;
    x = SmoothDamp(x, 1000.0f, v, 0.1f, 0.1f, /*maxSpeed=*/5.0f);
    EXPECT_LE(x, 5.0f * 0.1f + 1e-4f); // at most maxSpeed × smoothTime of change considered

    v = 2.0f;
    EXPECT_EQ(SmoothDamp(3.0f, 10.0f, v, 0.3f, 0.0f), 3.0f); // dt 0: nothing moves
    // A speed worked out as change over dt would be 0 / 0 here; the old one is kept.
    EXPECT_EQ(v, 2.0f);

    Vec3 p(0), pv(0);
    for (int i = 0; i < 300; ++i) p = SmoothDamp(p, Vec3(0, 0, 10), pv, 0.2f, 1.0f / 60.0f);
    ExpectVec(p, Vec3(0, 0, 10), 1e-3f);
}

TEST(Math, RotateTowardsStepsByAtMostMaxDegrees) {
    const Quat from = QuatIdentity();
    const Quat to = Euler({0, 90, 0});
    const Quat half = RotateTowards(from, to, 45.0f);
    EXPECT_NEAR(Angle(from, half), 45.0f, 1e-2f);
    EXPECT_NEAR(Angle(half, to), 45.0f, 1e-2f);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 200.0f), to), 0.0f, 1e-3f);
    EXPECT_NEAR(Angle(RotateTowards(to, to, 1.0f), to), 0.0f, 1e-3f);
}

TEST(Math, EulerUsesZThenXThenYAndRoundTrips) {
    // Z first: a 90° roll then 90° yaw sends +X to -Z... check with a pure composition.
    const Quat q = Euler({30, 60, 45});
    // The rightmost factor acts first: 45 about Z, then 30 about X, then 60 about Y.
    const Quat manual = AngleAxis(60, kVec3Up) * AngleAxis(30, kVec3Right) * AngleAxis(45, kVec3Forward);
    EXPECT_NEAR(Angle(q, manual), 0.0f, 1e-2f);
    ExpectVec(Euler({0, 90, 0}) * kVec3Forward, kVec3Right);

    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 10, 5}, {45, 270, 180}, {80, 0, 0}, {0, 359, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = ToEuler(Euler(e));
        EXPECT_NEAR(Angle(Euler(back), Euler(e)), 0.0f, 5e-2f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // At X = 90 the Y and Z turns share an axis, so only their combination can be recovered; hence
    // the comparison by rotation, with a looser limit.
    EXPECT_NEAR(Angle(Euler(ToEuler(Euler({90, 30, 0}))), Euler({90, 30, 0})), 0.0f, 0.1f); // straight down
}

TEST(Math, LookRotationPointsForward) {
    ExpectVec(LookRotation({1, 0, 0}) * kVec3Forward, {1, 0, 0});
    ExpectVec(LookRotation({0, 0, -5}) * kVec3Forward, {0, 0, -1});
    ExpectVec(LookRotation({0, 1, 0}) * kVec3Forward, {0, 1, 0}); // parallel to up: still works
    EXPECT_NEAR(Angle(LookRotation({0, 0, 0}), QuatIdentity()), 0.0f, 1e-4f);
}

TEST(Math, ColorLerpClampsAndParses) {
    EXPECT_EQ(Lerp(Color::black, Color::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Lerp(Color::clear, Color::red, 2.0f), Color::red);
    EXPECT_EQ(Lerp(Color::clear, Color::red, -1.0f), Color::clear);
    EXPECT_EQ(LerpUnclamped(Color::black, Color{0.5f, 0, 0, 1}, 2.0f), (Color{1.0f, 0, 0, 1}));

    Color c;
    ASSERT_TRUE(ParseHtmlColor("#FF8000", c));
    EXPECT_EQ(c, Color::FromBytes(255, 128, 0));
    // Short forms double each digit: f is ff = 255, and c is cc = 204 for alpha.
    ASSERT_TRUE(ParseHtmlColor("#f00c", c));
    EXPECT_EQ(c, Color::FromBytes(255, 0, 0, 204));
    ASSERT_TRUE(ParseHtmlColor("Yellow", c));
    EXPECT_EQ(c, Color::yellow);
    const Color before = c;
    for (const char* bad : {"", "#12", "#GG0000", "purple-ish", "FF0000"}) {
        // Refused text must leave c alone, so a caller's default survives a failed parse.
        EXPECT_FALSE(ParseHtmlColor(bad, c)) << bad;
        EXPECT_EQ(c, before);
    }
}
