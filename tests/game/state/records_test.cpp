/*
 * Checks how a catch gets its weight, when it counts as a giant or a record, and what either one
 * pays. Weighing combines the base weight of the fish with the size of its variant and a random
 * factor, then updates the records map and the giants count in the game state. Random weights are
 * held to limits here, while the reward test passes hand-made weighings and so needs no draw.
 */
#include "game/state/records.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"

using qm::Json;

TEST(Records, WeightText) {
    struct Case {
        double kg;
        const char* text;
    };
    // Below 1 kg the text is in whole grams, below 100 kg it has one decimal with a trailing .0
    // dropped, and above that it is in whole kilograms. 99.96 rounds to 100.0 and so loses its
    // decimal, and 1e300 stops at the largest int64_t.
    const Case cases[] = {
        {0.02, "20 g"},     {0.0, "0 g"},      {0.9994, "999 g"}, {1.0, "1 kg"},
        {2.5, "2.5 kg"},    {3.0, "3 kg"},     {12.0, "12 kg"},   {12.34, "12.3 kg"},
        {99.94, "99.9 kg"}, {99.96, "100 kg"}, {100.0, "100 kg"}, {900.0, "900 kg"},
        {250.6, "251 kg"},  {-3.0, "0 g"},     {NAN, "0 g"},      {1e300, "9223372036854775807 kg"},
    };
    for (const Case& c : cases) EXPECT_EQ(Records::fmt_kg(c.kg), c.text) << c.kg;
}

TEST(Records, BaseWeightsAndSizes) {
    EXPECT_DOUBLE_EQ(Records::base("hamsi"), 0.02);
    EXPECT_DOUBLE_EQ(Records::base("narval"), 900.0);
    EXPECT_DOUBLE_EQ(Records::base("sea-serpent"), 1.0);
    EXPECT_DOUBLE_EQ(Records::variant_size("rainbow"), 1.5);
    EXPECT_DOUBLE_EQ(Records::variant_size("plaid"), 1.0);
}

TEST(Records, FirstWeighingSetsTheRecordQuietlyAndHeavierOnesAnnounce) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(Records::record(g, "levrek"), 0.0);
    // A stored record of 0 means none yet, so this weighing stores its weight but leaves the
    // record flag unset.
    Records::Weighing first = Records::weigh(g, "levrek", "normal");
    EXPECT_FALSE(first.record);
    EXPECT_DOUBLE_EQ(Records::record(g, "levrek"), first.kg);

    // A record too heavy to beat stays, and nothing is announced.
    g.s["records"]["levrek"] = 1000.0;
    Records::Weighing light = Records::weigh(g, "levrek", "normal");
    EXPECT_FALSE(light.record);
    EXPECT_DOUBLE_EQ(Records::record(g, "levrek"), 1000.0);

    // A feather-weight record is beaten by any catch.
    g.s["records"]["levrek"] = 1e-9;
    Records::Weighing heavy = Records::weigh(g, "levrek", "normal");
    EXPECT_TRUE(heavy.record);
    EXPECT_DOUBLE_EQ(Records::record(g, "levrek"), heavy.kg);

    // A damaged records map is replaced rather than crashing.
    g.s["records"] = "lost";
    Records::Weighing again = Records::weigh(g, "levrek", "normal");
    EXPECT_FALSE(again.record);
    EXPECT_DOUBLE_EQ(Records::record(g, "levrek"), again.kg);
}

TEST(Records, WeightsStayInTheirBandAndGiantsAreCounted) {
    struct Case {
        const char* fish;
        const char* variant;
        double base, size;
    };
    const Case cases[] = {
        {"kefal", "normal", 1.2, 1.0},
        {"kefal", "golden", 1.2, 1.25},
        {"unknown-fish", "rainbow", 1.0, 1.5},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        int giants = 0;
        double lo = 1e9, hi = 0.0, log_sum = 0.0;
        const int n = 5000;
        for (int i = 0; i < n; ++i) {
            Records::Weighing w = Records::weigh(g, c.fish, c.variant);
            lo = std::min(lo, w.kg);
            hi = std::max(hi, w.kg);
            log_sum += std::log(w.kg / (c.base * c.size));
            // The giant limit ignores the variant size. A normal kefal needs 1.6 × 1.2 = 1.92 kg,
            // which is 1.6 times its middle weight, while a golden one gets there at 1.28 times
            // its own.
            EXPECT_EQ(w.giant, w.kg >= 1.6 * c.base);
            giants += w.giant;
        }
        // z is clamped to [-2.5, 3.2]: kg within base × e^(0.25 z) × size.
        EXPECT_GE(lo, c.base * std::exp(-0.625) * c.size * (1 - 1e-12)) << c.fish;
        EXPECT_LE(hi, c.base * std::exp(0.8) * c.size * (1 + 1e-12)) << c.fish;
        EXPECT_NEAR(log_sum / n, 0.0, 0.02) << c.fish;  // the median catch weighs the base
        EXPECT_EQ(g.stat("giants"), giants) << c.fish;
        EXPECT_DOUBLE_EQ(Records::record(g, c.fish), hi);
    }
}

TEST(Records, CatchRewardsOfGiantsAndRecords) {
    GameFixture f;
    Game& g = *f.game;
    // The braces fill kg, record and giant in that order. A record alone pays half a minute of
    // income but at least 50 coins, and a giant pays three minutes but at least 200, plus the
    // speed reward. At 10000 coins a minute that makes 5000 and 30000.
    EXPECT_EQ(Records::catch_rewards(g, {1.0, false, false}), Json::array());
    EXPECT_EQ(Records::catch_rewards(g, {1.0, true, false}),
              Json::parse(R"([{"type": "coins", "n": 50}])"));
    // A giant that is also a record pays as a giant only.
    EXPECT_EQ(Records::catch_rewards(g, {1.0, true, true}),
              Json::parse(R"([{"type": "coins", "n": 200}, {"type": "speed", "m": 15, "n": 1}])"));
    g.s["stats"]["earned"] = 30000;  // 10000 coins a minute over the first three minutes
    EXPECT_EQ(Records::catch_rewards(g, {1.0, false, true})[0]["n"], 30000);
    EXPECT_EQ(Records::catch_rewards(g, {1.0, true, false})[0]["n"], 5000);
}
