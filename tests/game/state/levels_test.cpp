// Level tables, capacities, durations and nice rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/state/data.h"
#include "game_fixture.h"

using qm::Json;

TEST(RoundNice, WorkedValuesAndDecadeBoundaries) {
    struct Case {
        double v;
        int64_t want;
    };
    const Case cases[] = {
        {2, 5},         {12, 10},       {12.5, 15},         {999, 1000},
        {1234.5, 1230}, {98765, 98800}, {4560000, 4560000}, {0.0, 5},
        {-40, 5},       {997.5, 1000},  {1000, 1000},       {1005, 1010},
        {9999, 10000},  {10000, 10000}, {99950, 100000},    {123456789, 123000000},
    };
    for (const Case& c : cases) EXPECT_EQ(Data::round_nice(c.v), c.want) << c.v;
    // Exact powers of ten stay themselves in every decade (a log10 that lands on 2.999... would
    // round them in the wrong decade).
    double p = 1000.0;
    for (int k = 3; k <= 17; ++k, p *= 10.0)
        EXPECT_EQ(Data::round_nice(p), static_cast<int64_t>(p)) << k;
}

TEST(RoundNice, NonFiniteAndHugeValuesSaturate) {
    EXPECT_EQ(Data::round_nice(std::numeric_limits<double>::quiet_NaN()), 5);
    EXPECT_EQ(Data::round_nice(-std::numeric_limits<double>::infinity()), 5);
    EXPECT_EQ(Data::round_nice(std::numeric_limits<double>::infinity()), Data::NICE_MAX);
    EXPECT_EQ(Data::round_nice(1e300), Data::NICE_MAX);
    EXPECT_EQ(Data::round_nice(9.9849e17), 998'000'000'000'000'000LL);
    EXPECT_EQ(Data::round_nice(9.9899e17), Data::NICE_MAX);
}

TEST(LevelTables, LookupsClampAtBothEnds) {
    EXPECT_EQ(Data::TBL().size(), 10u);
    EXPECT_EQ(Data::tv("crate", 0), 10);
    EXPECT_EQ(Data::tv("crate", 11), 1000);
    EXPECT_EQ(Data::tv("crate", 12), 1000);
    EXPECT_EQ(Data::tv("crate", -3), 10);
    EXPECT_EQ(Data::tv("crate", int64_t{1} << 40), 1000);
    EXPECT_EQ(Data::tv("nope", 1), 0);
    EXPECT_EQ(Data::tmax("nope"), 0);
    // The maximum of a table upgrade is its table's last index, the one given in the catalogue.
    struct Row {
        const char* id;
        int max;
    };
    for (Row r : {Row{"basket", 8}, Row{"net", 6}, Row{"crateCap", 11}, Row{"carrierCap", 8},
                  Row{"procCap", 11}, Row{"batch", 7}, Row{"shelfCap", 9}, Row{"bulk", 13},
                  Row{"canBatch", 7}, Row{"canCap", 7}, Row{"brand", 9999}, Row{"light", 7}})
        EXPECT_EQ(Data::upgrade_max(Data::upgrade(r.id)), r.max) << r.id;
    ASSERT_EQ(Data::BELT().size(), 11u);
    EXPECT_EQ(Data::BELT().back(), 2500);
    ASSERT_EQ(Data::LINE_BELT().size(), 13u);
    EXPECT_EQ(Data::LINE_BELT().back(), 650);
}

TEST(Catalogue, UpgradesAndStationsInOrder) {
    ASSERT_EQ(Data::upgrades().size(), 35u);
    EXPECT_EQ(Data::upgrades().front().id, "light");
    EXPECT_EQ(Data::upgrades()[23].id, "brand");
    EXPECT_EQ(Data::upgrades().back().id, "truckTime");
    ASSERT_EQ(Data::STATIONS().size(), 8u);
    const char* order[] = {"light",   "dock",    "crate",      "proc",
                           "counter", "cannery", "restaurant", "trucks"};
    for (size_t i = 0; i < 8; ++i) {
        const Data::Station& st = Data::STATIONS()[i];
        EXPECT_EQ(st.id, order[i]);
        EXPECT_EQ(st.plot, i >= 5) << st.id;
    }
    EXPECT_DOUBLE_EQ(Data::station("counter").x, 9.4);
    EXPECT_FALSE(Data::station("moon").valid());
    // Every upgrade is sold at a station that exists.
    for (const Data::Upgrade& u : Data::upgrades())
        EXPECT_TRUE(Data::station(u.station).valid()) << u.id;
}

TEST(Capacities, FollowTheirTablesAndClampDamagedLevels) {
    GameFixture f;
    Game& g = *f.game;
    Json& up = g.s["up"];
    EXPECT_EQ(g.carry_cap(), 3);
    up["basket"] = 8;
    EXPECT_EQ(g.carry_cap(), 50);
    up["basket"] = 12;
    EXPECT_EQ(g.carry_cap(), 50);
    up["basket"] = -4;
    EXPECT_EQ(g.carry_cap(), 3);
    up["basket"] = "lots";
    EXPECT_EQ(g.carry_cap(), 3);

    EXPECT_EQ(g.shelf_cap(), 8);
    up["dock"] = 1;
    EXPECT_EQ(g.shelf_cap(), 12);
    up["dock"] = 5;  // a damaged save: the pier is extended once
    EXPECT_EQ(g.shelf_cap(), 12);
    EXPECT_EQ(g.fisher_slots(), 8);

    up["crateCap"] = 11, up["procCap"] = 3, up["net"] = 6, up["carrierCap"] = 2, up["batch"] = 7,
    up["bulk"] = 13, up["procSlot"] = 9;
    EXPECT_EQ(g.crate_cap(), 1000);
    EXPECT_EQ(g.proc_cap(), 50);
    EXPECT_EQ(g.net_count(), 10);
    EXPECT_EQ(g.carrier_load(), 8);
    EXPECT_EQ(g.batch_size(), 12);
    EXPECT_EQ(g.bulk_size(), 30);
    EXPECT_EQ(g.proc_slots(), 5);  // at most four slots bought
    up["quality"] = 2;
    EXPECT_DOUBLE_EQ(g.quality_mult(), 1.3);
}

TEST(Durations, LevelTablesAndTheirFloors) {
    GameFixture f;
    Game& g = *f.game;
    const double fisher[] = {9.0, 7.92, 6.97, 6.13, 5.40, 4.75, 4.18, 3.68, 3.24, 2.85, 2.51};
    for (int l = 0; l <= 10; ++l) EXPECT_NEAR(g.fisher_dur_at(l), fisher[l], 0.006) << l;
    EXPECT_DOUBLE_EQ(g.fisher_dur_at(40), 2.5);
    const double serve[] = {3.0, 2.46, 2.02, 1.65, 1.36, 1.11, 0.91, 0.75, 0.61, 0.50, 0.41};
    for (int l = 0; l <= 10; ++l) EXPECT_NEAR(g.serve_dur_at(l), serve[l], 0.006) << l;
    for (int l = 11; l <= 14; ++l) EXPECT_DOUBLE_EQ(g.serve_dur_at(l), 0.4) << l;
    EXPECT_DOUBLE_EQ(g.proc_dur_at(0), 5.0);
    EXPECT_NEAR(g.proc_dur_at(15), 1.03, 0.005);
    // A negative level from a damaged save is level 0, never a longer run.
    EXPECT_DOUBLE_EQ(g.proc_dur_at(-50), 5.0);
    EXPECT_DOUBLE_EQ(g.fisher_dur_at(-50), 9.0);

    // Research "hands" and the engineer captain shorten processing; "hands" also serving.
    g.s["research"]["hands"] = 10;
    g.s["capt"]["usta"] = {{"lv", 10}, {"cards", 0}};
    EXPECT_DOUBLE_EQ(g.proc_dur_at(0), 5.0 * 0.5 / 1.5);
    EXPECT_DOUBLE_EQ(g.serve_dur_at(0), 1.5);
    g.s["research"]["hands"] = 99;  // clamped to the research's top level, never 0 or negative
    EXPECT_DOUBLE_EQ(g.serve_dur_at(0), 1.5);
}

TEST(Belts, RatesAndInputLimit) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.belt_max(), 200);
    g.s["up"]["belt"] = 1;
    EXPECT_EQ(g.belt_max(), 200);
    g.s["up"]["belt"] = 10;
    EXPECT_EQ(g.belt_max(), 75000);
    EXPECT_DOUBLE_EQ(g.belt_rate_at(11), 2500);
    EXPECT_DOUBLE_EQ(g.line_rate_at(15), 650);
    EXPECT_DOUBLE_EQ(g.line_rate_at(-1), 0);
    EXPECT_DOUBLE_EQ(g.line_rate_at(1), 8);
    EXPECT_FALSE(g.has_line_belt());
    g.s["up"]["packBelt"] = 1;
    EXPECT_TRUE(g.has_line_belt());
}

TEST(Demand, IntervalFollowsTheFormula) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.demand_interval(), 5.0);
    g.s["stats"]["sold"] = 150;
    EXPECT_DOUBLE_EQ(g.demand_interval(), 2.5);
    // With everything at its top the formula gives 5 / 15.75 = 0.317 s: the 0.3 s floor is never
    // reached by levels a harbour can have (the formula holds over the "0.3 s" example).
    g.s["stats"]["sold"] = 5000;
    g.s["up"]["dock"] = 1, g.s["up"]["counterSpeed"] = 14, g.s["up"]["shelfCap"] = 9;
    EXPECT_DOUBLE_EQ(g.demand_interval(), 5.0 / 15.75);
    g.rush_until = g.now() + 35;
    EXPECT_DOUBLE_EQ(g.demand_interval(), 5.0 / 15.75 * 0.45);
    // Damaged levels far past the top cannot push it under the floor either.
    g.rush_until = 0;
    g.s["up"]["counterSpeed"] = 1000000;
    EXPECT_DOUBLE_EQ(g.demand_interval(), 5.0 / 15.75);
}
