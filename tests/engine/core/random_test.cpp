/*
 * Checks the seeded generator and the text hash: equal seeds repeat the same sequence, draws keep
 * to their bounds, and normal draws show the asked mean and spread. The seeds are fixed, so a
 * failure repeats on the next run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm;

TEST(Rng, SameSeedSameSequenceAndPinnedValues) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next_u32();
        EXPECT_EQ(x, b.next_u32());
        differs = differs || x != c.next_u32();
    }
    EXPECT_TRUE(differs);
    // Pinned so a change of generator (or a platform difference) shows up here first.
    Rng p(12345);
    EXPECT_EQ(p.next_u32(), 2251339066u);
    EXPECT_EQ(hash_text(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(hash_text("a"), 0xaf63dc4c8601ec8cULL);
}

TEST(Rng, RangesStayInsideTheirBounds) {
    Rng r(7);
    bool lo_seen = false, hi_seen = false;
    for (int i = 0; i < 20000; ++i) {
        double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        int64_t k = r.randi_range(-2, 3);
        ASSERT_GE(k, -2);
        ASSERT_LE(k, 3);
        lo_seen = lo_seen || k == -2;
        hi_seen = hi_seen || k == 3;
    }
    EXPECT_TRUE(lo_seen && hi_seen);
    EXPECT_EQ(r.randi_range(5, 5), 5);
    // A reversed range gives back its first argument, and index(0) gives 0, so a caller with an
    // empty list must check before using it.
    EXPECT_EQ(r.randi_range(5, 1), 5);
    EXPECT_EQ(r.index(0), 0);
}

TEST(Rng, NormalHasTheAskedMeanAndDeviation) {
    Rng r(99);
    const int n = 50000;
    double sum = 0, sq = 0;
    for (int i = 0; i < n; ++i) {
        double v = r.randfn(10.0, 2.0);
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        sq += v * v;
    }
    // Mean of the squares minus the square of the mean: for 10 and 2 that is about 104 - 100 = 4.
    double mean = sum / n, var = sq / n - mean * mean;
    EXPECT_NEAR(mean, 10.0, 0.05);
    EXPECT_NEAR(std::sqrt(var), 2.0, 0.05);
}

TEST(Rng, SeedingFromTextIsStable) {
    Rng a, b;
    a.seed_text("2026-12-30");
    b.seed(hash_text("2026-12-30"));
    EXPECT_EQ(a.next_u32(), b.next_u32());
}
