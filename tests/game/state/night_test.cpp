// Night by the local clock, its luck, and the night watchman's levels and prices.
#include <gtest/gtest.h>

#include <cmath>

#include "game/state/data_sea.h"
#include "game_fixture.h"

using qm::Json;

namespace {

constexpr double JAN_1 = 1767225600.0;  // 2026-01-01 00:00 UTC

// The pinned clock at local hour:minute of one day, three hours east of UTC (a local day that
// differs from the UTC day near midnight).
void at_local(GameFixture& f, int hour, int minute) {
    f.clock.set_utc_offset(3 * 3600);
    f.clock.set(JAN_1 + 3600.0 * (hour - 3) + 60.0 * minute + 86400.0);
}

// Income of 300 a minute for a game that has not sampled its income yet: 3000 coins in 10
// minutes, and play time that stays put, so no recent sample ever takes over.
void income_300(Game& g) {
    g.s["stats"]["earned"] = 3000;
    set_play(g, 600);
}

}  // namespace

TEST(Night, DarknessFollowsTheLocalClock) {
    struct Case {
        int h, m;
        double dark;
        bool night;
    };
    const Case cases[] = {
        {19, 30, 0.25, false}, {20, 0, 0.5, true},  {6, 0, 0.5, true},    {6, 1, 0.4917, false},
        {7, 0, 0.0, false},    {12, 0, 0.0, false}, {18, 59, 0.0, false}, {19, 0, 0.0, false},
        {21, 0, 1.0, true},    {23, 59, 1.0, true}, {0, 0, 1.0, true},    {4, 59, 1.0, true},
        {5, 0, 1.0, true},     {5, 30, 0.75, true}, {20, 30, 0.75, true},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        at_local(f, c.h, c.m);
        ASSERT_EQ(f.clock.local_now().hour, c.h);
        EXPECT_NEAR(g.darkness(), c.dark, 1e-4) << c.h << ":" << c.m;
        EXPECT_EQ(g.is_night(), c.night) << c.h << ":" << c.m;
        EXPECT_DOUBLE_EQ(g.night_luck(), c.night ? 1.5 : 1.0) << c.h << ":" << c.m;
    }
}

TEST(Night, ARunCanForceTheDarkness) {
    GameFixture f;
    Game& g = *f.game;
    at_local(f, 12, 0);
    g.set_mark("force_night", 1.0);
    EXPECT_DOUBLE_EQ(g.darkness(), 1.0);
    EXPECT_TRUE(g.is_night());
    g.set_mark("force_night", 0.3);
    EXPECT_DOUBLE_EQ(g.darkness(), 0.3);
    EXPECT_FALSE(g.is_night());
    // A mark that is no number, or out of range, never makes the light worse than either end.
    g.set_mark("force_night", "dark");
    EXPECT_DOUBLE_EQ(g.darkness(), 0.0);
    g.set_mark("force_night", 7.0);
    EXPECT_DOUBLE_EQ(g.darkness(), 1.0);
    g.clear_mark("force_night");
    EXPECT_DOUBLE_EQ(g.darkness(), 0.0);
}

TEST(Night, ItsLuckJoinsEveryVariantRoll) {
    GameFixture f;
    Game& g = *f.game;
    at_local(f, 12, 0);
    const double day = g.variant_luck();
    at_local(f, 23, 0);
    EXPECT_DOUBLE_EQ(g.variant_luck(), 1.5 * day);
}

TEST(Night, OfflineShareGrowsWithTheWatchman) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.offline_eff(), 0.01);
    for (int lv = 0; lv <= 4; ++lv) {
        g.s["guard"] = lv;
        EXPECT_DOUBLE_EQ(g.offline_eff(), 0.01 * (1 + lv)) << lv;
    }
    // A damaged level stays inside the watchman's four steps.
    for (const Json& bad : {Json(9), Json(-3), Json("x"), Json(nullptr)}) {
        g.s["guard"] = bad;
        EXPECT_GE(g.guard_level(), 0) << bad.dump();
        EXPECT_LE(g.guard_level(), Data::GUARD_MAX) << bad.dump();
        EXPECT_GE(g.offline_eff(), 0.01) << bad.dump();
        EXPECT_LE(g.offline_eff(), 0.05) << bad.dump();
    }
}

TEST(Night, WatchmanPricesByLevel) {
    GameFixture f;
    Game& g = *f.game;
    // At the floor income the coin price is the floor.
    EXPECT_EQ(g.guard_cost(0).coins, 5000);
    EXPECT_EQ(g.guard_cost(0).pearls, 50);
    auto rich = f.make();
    Game& r = *rich;
    income_300(r);
    ASSERT_DOUBLE_EQ(r.income_per_min(), 300.0);
    const int64_t coins[] = {36000, 144000, 432000, 1296000};
    const int64_t pearls[] = {50, 120, 250, 500};
    for (int lv = 0; lv < 4; ++lv) {
        EXPECT_EQ(r.guard_cost(lv).coins, coins[lv]) << lv;
        EXPECT_EQ(r.guard_cost(lv).pearls, pearls[lv]) << lv;
    }
    // The table is never read past either end.
    EXPECT_EQ(r.guard_cost(4).pearls, 500);
    EXPECT_EQ(r.guard_cost(99).coins, 1296000);
    EXPECT_EQ(r.guard_cost(-1).pearls, 50);
}

TEST(Night, HiringPaysBothOrNothing) {
    GameFixture f;
    Game& g = *f.game;
    g.s["coins"] = 6000;
    g.s["pearls"] = 49;
    EXPECT_FALSE(g.raise_guard());
    EXPECT_EQ(g.guard_level(), 0);
    EXPECT_EQ(qm::js::i64(g.s, "coins", 0), 6000);
    EXPECT_EQ(qm::js::i64(g.s, "pearls", 0), 49);

    g.s["coins"] = 4999;
    g.s["pearls"] = 50;
    EXPECT_FALSE(g.raise_guard());
    EXPECT_EQ(g.guard_level(), 0);

    g.s["coins"] = 6000;
    EXPECT_TRUE(g.raise_guard());
    EXPECT_EQ(g.guard_level(), 1);
    EXPECT_EQ(qm::js::i64(g.s, "coins", 0), 1000);
    EXPECT_EQ(qm::js::i64(g.s, "pearls", 0), 0);
    EXPECT_EQ(g.stat("spent"), 5000);
    EXPECT_DOUBLE_EQ(g.offline_eff(), 0.02);

    // At the top level there is nothing more to buy, whatever the wallet holds.
    g.s["guard"] = 4;
    g.s["coins"] = 1'000'000'000;
    g.s["pearls"] = 100'000;
    EXPECT_FALSE(g.raise_guard());
    EXPECT_EQ(g.guard_level(), 4);
    EXPECT_EQ(qm::js::i64(g.s, "pearls", 0), 100'000);
}
