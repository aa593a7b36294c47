/*
 * Checks the seeded random generator: the bounds of whole and real ranges, their spread, and that
 * a seed fixes the sequence. The first two tests draw many values from a fixed seed, so a result
 * is the same on each run. The last one compares generators with each other and with recorded
 * values.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

using eng::Random;

TEST(Random, WholeNumberRangesExcludeTheUpperBound) {
    Random rng(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++seen[v];
    }
    // 20000 draws over 5 values give 4000 each on average, with a standard deviation of about 57,
    // so 300 is a wide margin.
    for (int count : seen) EXPECT_NEAR(count, 4000, 300); // every value, evenly
    for (int i = 0; i < 1000; ++i) {
        const int v = rng.Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2);
    }
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Range(9, 2), 9); // empty range: the lower bound
    EXPECT_EQ(rng.Range(0, 1), 0);
    // The widest range works without overflow.
    for (int i = 0; i < 100; ++i) (void)rng.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(Random, RealRangesStayWithinBothEnds) {
    Random rng(11);
    // Start at the wrong ends, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float r = rng.Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
    // Of 200000 even draws about 20 should fall below 0.0001.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(rng.Range(5.0f, 1.0f), 5.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 64; ++i) {
        sa.push_back(a.Range(0, 1000));
        sb.push_back(b.Range(0, 1000));
        sc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.Seed(42);
    EXPECT_EQ(a.seed(), 42u);
    EXPECT_EQ(a.Range(0, 1000), sa[0]); // reseeding restarts the sequence
    // Pinned values: a recorded run (--seed) must replay the same on every build and machine.
    Random pinned(1);
    // Each draw advances the state, so these calls must keep their order.
    EXPECT_EQ(pinned.NextU64(), 12966619160104079557ull);
    EXPECT_EQ(pinned.Range(0, 1000), 520);
    EXPECT_EQ(pinned.Range(0, 1000), 574);
    EXPECT_FLOAT_EQ(pinned.Range(0.0f, 1.0f), 0.391328603f);
}
