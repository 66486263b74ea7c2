// Upgrade costs, locks, states, build timers, builders and skip costs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

#include "game/state/data.h"
#include "game/state/pace_table.h"
#include "game_fixture.h"

using qm::Json;

namespace {

// Run time at which the build ramp is full (no star tree).
constexpr double FULL_RAMP = 1800.0 + 5400.0;

}  // namespace

// The multiplier starts at 0.6, is 1.0 after one hour and levels off at 1.25 after four; at 2.5 h,
// halfway between the last two, it is 1.125. Prices are rounded after multiplying: a fisher with
// base 70 costs 70 × 1.3 × 0.6 = 54.6, which gives 55, and an hour in 91, which gives 90.
TEST(Costs, StartOfARunAndAfterOneHour) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.pace_cost_mult(), 0.6);
    EXPECT_EQ(g.upgrade_cost("fisher"), 55);
    EXPECT_EQ(g.upgrade_cost("basket"), 30);
    EXPECT_EQ(g.upgrade_cost("light"), 55);
    EXPECT_EQ(g.upgrade_cost("dock"), 350);
    set_play(g, 3600);
    EXPECT_DOUBLE_EQ(g.pace_cost_mult(), 1.0);
    EXPECT_EQ(g.upgrade_cost("fisher"), 90);
    EXPECT_EQ(g.upgrade_cost("dock"), 585);
    set_play(g, 2.5 * 3600);
    EXPECT_DOUBLE_EQ(g.pace_cost_mult(), 1.125);
    set_play(g, 4 * 3600);
    EXPECT_DOUBLE_EQ(g.pace_cost_mult(), 1.25);
    set_play(g, 40 * 3600);
    EXPECT_DOUBLE_EQ(g.pace_cost_mult(), 1.25);
    // The run clock starts again at a rebirth.
    g.s["run_play"] = 40 * 3600 - 60;
    // g.s["run_play"] holds the play time at which the run began, so 40 h played with a start 60 s
    // earlier leaves a run of 60 s.
    EXPECT_DOUBLE_EQ(g.run_play(), 60);
    g.s["run_play"] = 50 * 3600;  // never negative
    EXPECT_DOUBLE_EQ(g.run_play(), 0);
    EXPECT_DOUBLE_EQ(g.pace_cost_mult(), 0.6);
}

// Multiplies the factors out by hand: 70 × 45 × 1.3 × 0.6 × 2 = 4914, which rounds to 4910. Ten
// levels of haggle add a factor of 0.7, and they are cleared again before the table, whose
// expected prices contain no research.
TEST(Costs, HarbourFactorsAndHandSetSteps) {
    GameFixture f;
    Game& g = *f.game;
    g.s["cur"] = "r2";
    EXPECT_EQ(g.upgrade_cost("fisher"), 4910);  // 70 × 45 × 1.3 × 0.6 × 2
    g.s["research"]["haggle"] = 10;
    EXPECT_EQ(g.upgrade_cost("fisher"), Data::round_nice(70 * 45 * 0.7 * 1.3 * 0.6 * 2));
    g.s["cur"] = "r1";
    g.s["research"] = Json::object();
    set_play(g, 3600);  // pace 1: cost = round_nice(base × 1.3)
    struct Steps {
        const char* id;
        // The cost at level l before the factor 1.3. A repeated last value, such as 900 for
        // rawCarrier at levels 2 and 3, checks that the price stops rising there.
        std::vector<double> base;
    };
    for (const Steps& st :
         {Steps{"fisher", {70, 120, 200, 340, 580, 990, 1690, 2870}},
          Steps{"rawCarrier", {120, 380, 900, 900}}, Steps{"packCarrier", {240, 520, 1100, 1100}},
          Steps{"procSlot", {650, 1800, 4500, 11000, 11000}},
          Steps{"light", {70, 450, 1600, 5000, 14000, 38000, 95000, 95000}},
          Steps{"crateCap", {90, 135, 202.5}}}) {
        for (size_t l = 0; l < st.base.size(); ++l) {
            g.s["up"][st.id] = l;
            EXPECT_EQ(g.upgrade_cost(st.id), Data::round_nice(st.base[l] * 1.3))
                << st.id << " " << l;
        }
    }
}

// Brand goes up to level 9999, far enough for a growing price to leave the integer range. The cost
// must stay between 5 and Data::NICE_MAX for huge and negative stored levels alike.
TEST(Costs, UnboundedGrowthSaturates) {
    GameFixture f;
    Game& g = *f.game;
    for (int64_t lv : {int64_t{200}, int64_t{9999}, int64_t{2147483647}, int64_t{-5}}) {
        g.s["up"]["brand"] = lv;
        int64_t c = g.upgrade_cost("brand");
        EXPECT_GE(c, 5) << lv;
        EXPECT_LE(c, Data::NICE_MAX) << lv;
    }
    g.s["up"]["brand"] = 9999;
    EXPECT_EQ(g.upgrade_cost("brand"), Data::NICE_MAX);
    g.s["up"]["quality"] = 5;
    EXPECT_EQ(g.upgrade_state("brand"), "max");
    g.s["up"]["brand"] = 9998;
    EXPECT_EQ(g.upgrade_cost("brand"), Data::NICE_MAX);
    g.s["coins"] = Data::NICE_MAX - 1;
    EXPECT_EQ(g.upgrade_state("brand"), "poor");
    // Still fits a signed 64-bit integer, whose limit is about 9.22e18. The balance is compared as
    // an integer, so the purchase must take exactly NICE_MAX, with no rounding.
    g.s["coins"] = 9'000'000'000'000'000'000LL;
    EXPECT_TRUE(g.try_buy("brand"));
    EXPECT_EQ(g.s["coins"].get<int64_t>(), 9'000'000'000'000'000'000LL - Data::NICE_MAX);
}

TEST(Locks, EachUpgradeOpensOnItsCondition) {
    // For every lock: the reason in a fresh harbour, its progress, then the state that opens it.
    struct Case {
        const char* id;
        const char* reason;
        // Done and needed. Locks that wait for a building have nothing to count and report {0, 0};
        // a stored -1 for the plot opens them.
        std::pair<int64_t, int64_t> progress;
        std::function<void(Game&)> open;
    };
    auto sold = [](int64_t n) { return [n](Game& g) { g.s["stats"]["sold"] = n; }; };
    // The returned function keeps the id as a bare pointer. That works for the string literals
    // passed here, which live as long as the program; a pointer into a temporary string would
    // dangle by the time open runs.
    auto level = [](const char* id, int n) { return [id, n](Game& g) { g.s["up"][id] = n; }; };
    const Case cases[] = {
        {"light", "Opens after selling 12 packs", {0, 12}, sold(12)},
        {"fisher",
         "Opens after collecting money at the till",
         {0, 1},
         [](Game& g) { g.s["stats"]["collects"] = 1; }},
        {"basket", "Opens after selling 10 packs", {0, 10}, sold(10)},
        {"fisherSkill", "Opens after 2 fishers", {0, 2}, level("fisher", 2)},
        {"net", "Opens when the pier is extended", {0, 1}, level("dock", 1)},
        {"procSlot", "Opens when the pier is extended", {0, 1}, level("dock", 1)},
        {"dock", "Opens after selling 100 packs", {0, 100}, sold(100)},
        {"crateCap", "Opens after the first fisher", {0, 1}, level("fisher", 1)},
        {"procSpeed", "Opens after the first fisher", {0, 1}, level("fisher", 1)},
        {"procCap", "Opens after the first fisher", {0, 1}, level("fisher", 1)},
        {"autoProc", "Opens after selling 40 packs", {0, 40}, sold(40)},
        {"rawCarrier", "Opens after selling 20 packs", {0, 20}, sold(20)},
        {"carrierCap", "Opens after a raw fish carrier", {0, 1}, level("rawCarrier", 1)},
        {"packCarrier", "Opens after a raw fish carrier", {0, 1}, level("rawCarrier", 1)},
        {"batch", "Opens after a processing slot", {0, 1}, level("procSlot", 1)},
        {"quality", "Opens after two carriers", {0, 1}, level("collector", 1)},
        {"shelfCap", "Opens after selling 20 packs", {0, 20}, sold(20)},
        {"counterSpeed", "Opens after selling 60 packs", {0, 60}, sold(60)},
        {"bulk", "Opens after a cashier", {0, 1}, level("counterSpeed", 1)},
        {"brand", "Opens after 5 Pack Quality", {0, 5}, level("quality", 5)},
        {"canWorker",
         "Build the Cannery first",
         {0, 0},
         [](Game& g) { g.s["plots"]["cannery"] = -1.0; }},
        {"menu",
         "Build the Fish Restaurant first",
         {0, 0},
         [](Game& g) { g.s["plots"]["restaurant"] = -1.0; }},
        {"truckTime",
         "Build the Truck Depot first",
         {0, 0},
         [](Game& g) { g.s["plots"]["trucks"] = -1; }},
    };
    for (const Case& c : cases) {
        // A new game for each row, because one row's change can open another's lock: the 100 packs
        // sold for dock would also open light, basket and shelfCap.
        GameFixture f;
        Game& g = *f.game;
        EXPECT_EQ(g.upgrade_lock(c.id), c.reason) << c.id;
        EXPECT_EQ(g.upgrade_lock_progress(c.id), c.progress) << c.id;
        EXPECT_EQ(g.upgrade_state(c.id), "locked") << c.id;
        c.open(g);
        EXPECT_EQ(g.upgrade_lock(c.id), "") << c.id;
    }
}

// The progress pair counts the first condition still missing. Belt moves from 30 of 50 packs to 0
// of 1 fisher while its text stays the same, so the text alone does not tell which condition is
// left.
TEST(Locks, TwoConditionLocksFollowTheMissingOne) {
    GameFixture f;
    Game& g = *f.game;
    // Fisher belt: 50 sold, then a fisher.
    g.s["stats"]["sold"] = 30;
    EXPECT_EQ(g.upgrade_lock("belt"), "Opens after selling 50 packs");
    EXPECT_EQ(g.upgrade_lock_progress("belt"), std::make_pair(int64_t{30}, int64_t{50}));
    g.s["stats"]["sold"] = 50;
    EXPECT_EQ(g.upgrade_lock("belt"), "Opens after selling 50 packs");
    EXPECT_EQ(g.upgrade_lock_progress("belt"), std::make_pair(int64_t{0}, int64_t{1}));
    g.s["up"]["fisher"] = 1;
    EXPECT_EQ(g.upgrade_lock("belt"), "");
    // Raw belt: the pier, then three raw carriers.
    EXPECT_EQ(g.upgrade_lock("rawBelt"), "Opens after 3 raw fish carriers");
    EXPECT_EQ(g.upgrade_lock_progress("rawBelt"), std::make_pair(int64_t{0}, int64_t{1}));
    g.s["up"]["dock"] = 1;
    g.s["up"]["rawCarrier"] = 2;
    EXPECT_EQ(g.upgrade_lock_progress("rawBelt"), std::make_pair(int64_t{2}, int64_t{3}));
    g.s["up"]["rawCarrier"] = 3;
    EXPECT_EQ(g.upgrade_lock("rawBelt"), "");
    EXPECT_EQ(g.upgrade_lock("packBelt"), "Opens after 3 pack carriers");
    // Collector: one of each carrier.
    EXPECT_EQ(g.upgrade_lock_progress("collector"), std::make_pair(int64_t{1}, int64_t{2}));
    // Three raw carriers gave just 1 of 2 above, since each kind counts once however many there
    // are. One pack carrier completes the pair.
    g.s["up"]["packCarrier"] = 1;
    EXPECT_EQ(g.upgrade_lock("collector"), "");
    // The lighthouse asks for more sales at every level; level 6 → 7 needs 400.
    g.s["up"]["light"] = 6;
    g.s["stats"]["sold"] = 399;
    EXPECT_EQ(g.upgrade_lock("light"), "Opens after selling 400 packs");
    g.s["up"]["light"] = 50;  // damaged: the table's last entry
    EXPECT_EQ(g.upgrade_lock("light"), "Opens after selling 400 packs");
    g.s["up"]["light"] = -9;
    EXPECT_EQ(g.upgrade_lock("light"), "");  // level 0 → 1 needs nothing
}

// Walks a single game through all seven states. The order matters: busy and nobuilder come from
// builds that earlier steps have started.
TEST(States, TheSevenStates) {
    GameFixture f;
    Game& g = *f.game;
    g.s["stats"]["sold"] = 1000;
    g.s["stats"]["collects"] = 1;
    g.s["up"]["fisher"] = 2;
    g.s["coins"] = 0;
    EXPECT_EQ(g.upgrade_state("brand"), "locked");
    EXPECT_EQ(g.upgrade_state("basket"), "poor");
    g.s["coins"] = 1'000'000;
    EXPECT_EQ(g.upgrade_state("basket"), "afford");
    g.s["up"]["fisher"] = 3;
    EXPECT_EQ(g.upgrade_state("fisher"), "max");  // three spots before the pier extension
    g.s["up"]["dock"] = 1;
    EXPECT_EQ(g.upgrade_state("dock"), "max");
    EXPECT_EQ(g.upgrade_state("fisher"), "afford");  // eight spots after it
    EXPECT_EQ(g.upgrade_max("fisher"), 8);
    EXPECT_EQ(g.upgrade_max("rawCarrier"), 3);

    // Past the instant period at full ramp every build takes time.
    set_play(g, FULL_RAMP);
    ASSERT_TRUE(g.try_buy("procCap"));
    EXPECT_EQ(g.upgrade_state("procCap"), "building");
    EXPECT_EQ(g.upgrade_state("procSpeed"), "busy");  // same station
    EXPECT_EQ(g.upgrade_state("basket"), "afford");   // another station
    // Takes the second of the two builders. The station of crateCap is still free, so it reports
    // nobuilder and not busy.
    ASSERT_TRUE(g.try_buy("basket"));
    // Both builders busy: a timed upgrade waits, an instant one ("brand") does not.
    EXPECT_EQ(g.builders_busy(), 2);
    EXPECT_EQ(g.upgrade_state("crateCap"), "nobuilder");
    g.s["up"]["quality"] = 5;
    EXPECT_EQ(g.upgrade_state("brand"), "afford");
    g.s["builder3"] = true;
    EXPECT_EQ(g.builders(), 3);
    EXPECT_EQ(g.upgrade_state("crateCap"), "afford");
}

// g.s["builds"] describes the current harbour, keyed by station. switch_region has to put these
// builds away and bring them back later; if they stayed in place, the two builds of r1 would
// occupy both builders in r2.
TEST(States, BuildersOfOtherHarboursStayThere) {
    GameFixture f;
    Game& g = *f.game;
    g.s["builds"] = {{"dock", {{"id", "basket"}, {"end", g.now() + 100}, {"dur", 100}}},
                     {"proc", {{"id", "procCap"}, {"end", g.now() + 100}, {"dur", 100}}}};
    EXPECT_EQ(g.builders_busy(), 2);
    g.switch_region("r2");
    EXPECT_EQ(g.builders_busy(), 0);
    g.switch_region("r1");
    EXPECT_EQ(g.builders_busy(), 2);
}

TEST(BuildTime, InstantInTheFastPlayThenRamping) {
    GameFixture f;
    Game& g = *f.game;
    // The ramp is (play - 1800) / 5400, held between 0 and 1, and it scales the full build time.
    // At 4500 s it is 2700 / 5400 = 0.5, so dock takes 32.76 / 2 = 16.38 s.
    set_play(g, 1799);
    EXPECT_EQ(g.build_time("dock"), 0.0);
    set_play(g, 1800);  // the ramp starts at 0: still instant
    EXPECT_DOUBLE_EQ(g.build_ramp(), 0.0);
    EXPECT_EQ(g.build_time("dock"), 0.0);
    set_play(g, 1800 + 2700);
    EXPECT_DOUBLE_EQ(g.build_ramp(), 0.5);
    EXPECT_NEAR(g.build_time("dock"), 32.76 / 2, 1e-9);
    set_play(g, FULL_RAMP + 1000);
    EXPECT_DOUBLE_EQ(g.build_ramp(), 1.0);
    EXPECT_NEAR(g.build_time("basket"), 8.19, 1e-9);
    EXPECT_NEAR(g.build_time("dock"), 32.76, 1e-9);
    EXPECT_NEAR(g.build_time("light"), 75.6, 1e-9);
    EXPECT_EQ(g.build_time("brand"), 0.0);
    // A computed time under 3 s is instant: 8.19 s × ramp 2.9 / 8.19.
    set_play(g, 1800 + 5400 * (2.9 / 8.19));
    EXPECT_EQ(g.build_time("basket"), 0.0);
    set_play(g, 1800 + 5400 * (3.1 / 8.19));
    EXPECT_NEAR(g.build_time("basket"), 3.1, 1e-9);
}

// The arguments are the upgrade, the level being built and the harbour index from 0; the ramp is
// not applied. Basket level 1 takes 15 × 1.3 × 0.2 × 2.1 = 8.19 s in the first harbour, and in the
// third the 0.2 becomes 5.0.
TEST(BuildTime, WorkedSecondsAndCaps) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_NEAR(g.build_secs("basket", 1, 0), 8.19, 1e-9);
    EXPECT_NEAR(g.build_secs("rawBelt", 1, 0), 32.76, 1e-9);
    EXPECT_NEAR(g.build_secs("light", 1, 0), 75.6, 1e-9);
    // Six doublings of the level 1 time: 75.6 × 64 = 4838.4 s. In the fifth harbour the same level
    // runs into the limit of one day.
    EXPECT_NEAR(g.build_secs("light", 7, 0), 4838.4, 1e-9);
    EXPECT_DOUBLE_EQ(g.build_secs("light", 7, 4), 86400);
    EXPECT_DOUBLE_EQ(g.build_secs("brand", 9999, 0), 7200);  // capped, never infinite
    // 1.3^20 is about 190, which makes roughly 8980 s and stays under the limit of 28800 s. Level
    // 30 would come to about 124000 s and is cut to that limit.
    EXPECT_NEAR(g.build_secs("quality", 20, 1), 15 * std::pow(1.3, 20) * 1.5 * 2.1, 1e-6);
    EXPECT_DOUBLE_EQ(g.build_secs("quality", 30, 1), 28800);
    EXPECT_DOUBLE_EQ(g.build_secs("light", 7, 99), 86400);  // index clamped to the last harbour
    // The harbour index comes from "cur".
    g.s["cur"] = "r3";
    set_play(g, FULL_RAMP);
    EXPECT_NEAR(g.build_time("basket"), 15 * 1.3 * 5.0 * 2.1, 1e-9);
}

// A purchase takes the coins and counts in the statistics at once, but the level rises when the
// build is done. For an instant upgrade try_buy does both; otherwise finish_builds raises the
// level later.
TEST(Builds, PurchaseAndCompletion) {
    GameFixture f;
    Game& g = *f.game;
    g.s["stats"]["sold"] = 200;
    g.s["stats"]["collects"] = 1;
    g.s["coins"] = 40;
    EXPECT_FALSE(g.try_buy("dock"));  // poor: nothing changes
    EXPECT_EQ(g.s["coins"], 40);
    EXPECT_EQ(g.stat("buys"), 0);

    g.s["coins"] = 1000;
    ASSERT_TRUE(g.try_buy("dock"));  // instant in the first half hour
    EXPECT_EQ(g.lvl("dock"), 1);
    EXPECT_EQ(g.s["coins"], 650);
    EXPECT_EQ(g.stat("spent"), 350);
    EXPECT_EQ(g.stat("buys"), 1);

    set_play(g, FULL_RAMP);
    g.s["coins"] = 100000;
    const int64_t cost = g.upgrade_cost("fisher");
    ASSERT_TRUE(g.try_buy("fisher"));
    EXPECT_EQ(g.lvl("fisher"), 0);  // paid, building
    EXPECT_EQ(g.stat("buys"), 2);
    EXPECT_EQ(g.s["coins"], 100000 - cost);
    // A reference into the live state, not a copy, so it must not be read once finish_builds has
    // removed the entry.
    const Json& b = g.s["builds"]["dock"];
    EXPECT_EQ(b["id"], "fisher");
    EXPECT_NEAR(b["dur"].get<double>(), 8.19, 1e-9);
    EXPECT_NEAR(g.build_left("dock"), 8.19, 1e-6);
    // Uses the other builder. This build takes longer than the 9 s the clock moves below, so
    // finish_builds then returns the fisher alone.
    ASSERT_TRUE(g.try_buy("autoProc"));
    EXPECT_TRUE(g.finish_builds().empty());
    f.clock.advance(9);
    EXPECT_EQ(g.finish_builds(), std::vector<std::string>{"fisher"});
    EXPECT_EQ(g.lvl("fisher"), 1);
    EXPECT_EQ(g.build_left("dock"), 0.0);
    // Finishing a station at once, before its time.
    EXPECT_EQ(g.finish_builds("proc"), std::vector<std::string>{"autoProc"});
    EXPECT_EQ(g.lvl("autoProc"), 1);
    EXPECT_EQ(g.builders_busy(), 0);
}

TEST(Builds, DamagedEntriesNeverHoldABuilder) {
    GameFixture f;
    Game& g = *f.game;
    g.s["builds"] = {{"dock", "oops"},
                     {"crate", {{"id", "warpDrive"}, {"end", g.now() + 99}}},
                     {"proc", {{"id", "procCap"}, {"end", "later"}}}};
    // All three entries leave the state. Text in place of an object and an unknown id are dropped
    // without a result; procCap has a known id and an unreadable end, which counts as already
    // over, so it is reported as finished.
    EXPECT_EQ(g.finish_builds(), std::vector<std::string>{"procCap"});
    EXPECT_EQ(g.s["builds"], Json::object());
    g.s["builds"] = Json::array();
    EXPECT_TRUE(g.finish_builds().empty());
    EXPECT_EQ(g.builders_busy(), 0);
}

TEST(Builds, SkipCostFollowsTheFormula) {
    GameFixture f;
    Game& g = *f.game;
    // The formula holds: 297 s is the last whole second that costs 1 pearl; "just under five
    // minutes" (298 s and up) already costs 2.
    struct Case {
        double left;
        int64_t pearls;
    };
    // Long waits cost more per minute: 3600 s is 14 pearls, about 0.23 a minute, while 86400 s is
    // 980, about 0.68.
    for (Case c : {Case{1, 1}, Case{297, 1}, Case{298, 2}, Case{299.9, 2}, Case{300, 2},
                   Case{301, 2}, Case{3600, 14}, Case{36000, 240}, Case{86400, 980}}) {
        g.s["builds"]["dock"] = {{"id", "basket"}, {"end", g.now() + c.left}, {"dur", c.left}};
        EXPECT_EQ(g.build_skip_cost("dock"), c.pearls) << c.left;
    }
    // The minimum of 1 is returned even for an idle station, so a price of 1 does not prove that a
    // build is running.
    EXPECT_EQ(g.build_skip_cost("proc"), 1);  // nothing to finish
    // Far beyond any integer. The cost must come out large and positive; converting such a double
    // to an integer unchecked is undefined in C++.
    g.s["builds"]["dock"]["end"] = 1e300;
    EXPECT_GT(g.build_skip_cost("dock"), 1'000'000'000);
}

// Details show the value now and after the next level. At a limit both sides are equal, as in 1000
// → 1000. Levels set by one row stay in place for the rows after it.
TEST(Texts, RowDetails) {
    GameFixture f;
    Game& g = *f.game;
    struct Case {
        const char* id;
        int level;
        const char* detail;
    };
    for (Case c :
         {Case{"autoProc", 0, "Manual → Automatic"},
          Case{"light", 0, "Lv 1 → 2  🔓 📜 Missions 🧰 Chests"},
          Case{"light", 6, "Lv 7 → 8  🔓 🗺 Map"}, Case{"fisher", 2, "2 → 3"},
          Case{"basket", 0, "3 → 5"}, Case{"crateCap", 11, "1000 → 1000"},
          Case{"fisherSkill", 0, "9.0s → 7.9s"}, Case{"counterSpeed", 12, "0.4s → 0.4s"},
          Case{"net", 1, "2 → 3 🐟"}, Case{"bulk", 0, "1 → 2 📦"}, Case{"batch", 0, "×1 → ×2"},
          Case{"dock", 0, "+5 🎣  +4 📦"}, Case{"belt", 9, "1.2K → 2.5K fish/s"},
          Case{"rawBelt", 0, "Carriers retire · 8 fish/s"}, Case{"packBelt", 2, "12 → 18 fish/s"},
          Case{"procSlot", 0, "1 → 2"}, Case{"quality", 1, "+15% → +30%"},
          Case{"shelfCap", 0, "8 → 20"}, Case{"brand", 3, ""}}) {
        g.s["up"][c.id] = c.level;
        EXPECT_EQ(g.upgrade_detail(c.id), c.detail) << c.id;
    }
    // The pier adds 4 to both sides, turning 8 → 20 into 12 → 24.
    g.s["up"]["dock"] = 1;
    g.s["up"]["shelfCap"] = 0;
    EXPECT_EQ(g.upgrade_detail("shelfCap"), "12 → 24");
    EXPECT_EQ(g.upgrade_title("net"), "Fishing Net");
    // light is still at 6 from the table and shows as level 7, because displayed levels start at
    // 1.
    g.s["lang"] = "tr";
    EXPECT_EQ(g.upgrade_detail("light"), "Sv 7 → 8  🔓 🗺 Harita");
    EXPECT_EQ(g.upgrade_lock("canWorker"), "Önce Konserve Fabrikası binasını kur");
}

TEST(PaceTable, OneLinePerHarbourAndTheTotal) {
    GameFixture f;
    Game& g = *f.game;
    // A full copy, to prove that working out all five harbours leaves the game as it was.
    const Json before = g.s;
    std::vector<std::string> lines = PaceTable::lines(g);
    EXPECT_EQ(g.s, before);
    ASSERT_EQ(lines.size(), 6u);
    // Groups 1 to 5 are harbour, levels, build hours, wall hours and longest build; 6 to 10 are
    // the counts by duration. The loop below relies on these numbers.
    const std::regex row(
        R"(PACE (r\d) levels=(\d+) build=([\d.]+)h wall=([\d.]+)h longest=(\S+)  <1m (\d+)  <10m (\d+)  <1h (\d+)  <4h (\d+)  >4h (\d+))");
    // Every level of every upgrade but "brand", with the fisher and carrier limits of an
    // extended pier: the same count in every harbour.
    int want_levels = 0;
    for (const Data::Upgrade& u : Data::upgrades())
        if (u.id != "brand") want_levels += Data::upgrade_max(u);
    want_levels += 8 - 4;  // fisher: 8 spots with the pier, not the row's 4
    double total = 0.0, last_build = 0.0;
    for (int i = 0; i < 5; ++i) {
        std::smatch m;
        // smatch keeps iterators into the matched string, so the text has to be an element of
        // lines and not a temporary.
        ASSERT_TRUE(std::regex_match(lines[static_cast<size_t>(i)], m, row))
            << lines[static_cast<size_t>(i)];
        EXPECT_EQ(m[1].str(), "r" + std::to_string(i + 1));
        EXPECT_EQ(std::stoi(m[2].str()), want_levels);
        int binned = 0;
        for (int b = 6; b <= 10; ++b) binned += std::stoi(m[static_cast<size_t>(b)].str());
        EXPECT_EQ(binned, want_levels);
        double build = std::stod(m[3].str()), wall = std::stod(m[4].str());
        EXPECT_GT(build, last_build);  // every harbour builds longer than the one before
        // Two builders can at best halve the time and at worst save nothing. The 0.05 h allows for
        // rounding in the printed hours.
        EXPECT_GE(wall, build / 2 - 0.05);
        EXPECT_LE(wall, build + 0.05);
        last_build = build;
        total += wall;
    }
    // The last harbour hits the 24-hour cap: its longest build is exactly a day.
    EXPECT_NE(lines[4].find(":24.0h  <1m"), std::string::npos) << lines[4];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[5], m, std::regex(R"(PACE total with 2 builders: (\d+)h)")))
        << lines[5];
    // The total is printed in whole hours and the five wall times added here are rounded too,
    // hence the slack of 3 h.
    EXPECT_NEAR(std::stod(m[1].str()), total, 3.0);
}
