// The aquarium's rules on the record, with the feature switched on for the test and the game's
// random source seeded: catching with luck and pity, the tank's step, prices, the till, the
// catch-up and what a tampered save is held to.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "game/state/data_aquarium.h"
#include "game/aquarium/aquarium_seeds.h"
#include "game/state/game_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

struct AqRules : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;

    AqRules() {
        set_luck(1.0);
        g.set_aq_enabled(true);
        g.s["up"]["light"] = 1;  // lighthouse level 2: catches may be aquarium fish
        // An income yardstick of 6000 coins a minute: 60000 earned over 10 minutes of play.
        g.s["stats"]["earned"] = 60000;
        set_play(g, 600);
    }
    Json& aq() { return g.aq(); }
    // An event with this catch luck runs for the whole test, whatever the week.
    void set_luck(double luck) {
        g.s["events"] = Json::array({Json{
            {"id", "test"}, {"start", g.now() - 60}, {"end", g.now() + 1e7}, {"luck", luck}}});
    }
    void seed_misses(int n) { ::seed_misses(g, n); }
    Json& fish(int64_t uid) {
        for (Json& f : aq()["fish"])
            if (f["uid"] == uid) return f;
        static Json none;
        return none;
    }
    // A grown, full fish of `sp` and sex `sex`.
    int64_t adult(const std::string& sp, const char* sex) {
        const int64_t uid = g.aq_add_fish(sp, Aq::GROW[size_t(Aq::species(sp).tier)] + 100);
        fish(uid)["g"] = sex;
        fish(uid)["full"] = 1.0;
        return uid;
    }
    double dirt() { return js::num(aq(), "dirt", -1); }
};

// ---- catching ----------------------------------------------------------------------------------

TEST_F(AqRules, TierThresholdsAddUpFromTheRarestAndScaleWithLuck) {
    const double leg = 1.0 / 100000, rare = leg + 1.0 / 4000, common = rare + 1.0 / 400;
    struct Case {
        double r, luck;
        int tier;
    };
    const Case cases[] = {
        {0.0, 1, 2},
        {leg * 0.999, 1, 2},
        {leg, 1, 1},
        {rare * 0.999, 1, 1},
        {rare, 1, 0},
        {common * 0.999, 1, 0},
        {common, 1, -1},
        {0.5, 1, -1},
        {leg * 1.5, 2, 2},
        {rare * 1.5, 2, 1},
        {common * 1.999, 2, 0},
        {common * 2, 2, -1},
        {leg * 0.9, 0.5, 1},
        {common * 0.45, 0.5, 0},
        {common * 0.5, 0.5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Aq::catch_tier(c.r, c.luck), c.tier) << "r " << c.r << " luck " << c.luck;
}

TEST_F(AqRules, TheRunningEventsLuckWidensTheCatch) {
    aq()["open"] = true;
    set_luck(2.0);
    ASSERT_DOUBLE_EQ(g.event_factor("luck"), 2.0);
    // A draw just past the common edge: nothing without luck, a common fish with twice the luck.
    const double edge = 1.0 / 100000 + 1.0 / 4000 + 1.0 / 400;
    uint64_t seed = 1;
    for (; seed < 1000000; ++seed) {
        qm::Rng r;
        r.seed(seed);
        const double d = r.randf();
        if (d >= edge && d < 1.5 * edge) break;
    }
    g.rng.seed(seed);
    EXPECT_EQ(Aq::species(g.aq_catch().species).tier, 0);
    EXPECT_EQ(js::len(aq()["fish"]), 1);
    set_luck(1.0);
    g.rng.seed(seed);
    EXPECT_EQ(g.aq_catch().species, "");
}

TEST_F(AqRules, AClosedAquariumGetsItsFirstFishOnTheHundredAndFiftiethCatch) {
    seed_misses(Aq::PITY_CLOSED);
    for (int i = 1; i < Aq::PITY_CLOSED; ++i) EXPECT_EQ(g.aq_catch().species, "") << "catch " << i;
    EXPECT_EQ(js::i64(aq(), "pity", 0), Aq::PITY_CLOSED - 1);
    EXPECT_FALSE(js::boolean(aq(), "open", false));

    const Game::AqCatch c = g.aq_catch();
    ASSERT_NE(c.species, "");
    EXPECT_EQ(Aq::species(c.species).tier, 0);
    EXPECT_TRUE(c.first);
    EXPECT_FALSE(c.sold);
    EXPECT_TRUE(js::boolean(aq(), "open", false));
    EXPECT_TRUE(g.has_feat("aquarium"));
    EXPECT_EQ(js::i64(aq(), "pity", -1), 0);
    EXPECT_EQ(js::i64(aq(), "caught", 0), 1);
    ASSERT_EQ(js::len(aq()["fish"]), 1);
    // It joins at 30 % of its adult age, with the fullness of a new fish.
    const Json& f = aq()["fish"][0];
    EXPECT_DOUBLE_EQ(js::num(f, "age", 0), 0.3 * Aq::GROW[0]);
    EXPECT_DOUBLE_EQ(js::num(f, "full", 0), Aq::NEW_FULL);
}

TEST_F(AqRules, AnOpenAquariumWaitsSixHundredCatchesForItsPity) {
    aq()["open"] = true;
    seed_misses(Aq::PITY_ANY);
    for (int i = 1; i < Aq::PITY_ANY; ++i) ASSERT_EQ(g.aq_catch().species, "") << "catch " << i;
    const Game::AqCatch c = g.aq_catch();
    ASSERT_NE(c.species, "");
    EXPECT_EQ(Aq::species(c.species).tier, 0);
    EXPECT_FALSE(c.first);
    EXPECT_EQ(js::i64(aq(), "pity", -1), 0);
}

TEST_F(AqRules, LegendaryCatchesAreCounted) {
    aq()["open"] = true;
    int legends = 0;
    for (uint64_t seed = 1; seed < 2000000 && legends == 0; ++seed) {
        qm::Rng r;
        r.seed(seed);
        if (Aq::catch_tier(r.randf(), 1.0) != 2) continue;
        g.rng.seed(seed);
        const Game::AqCatch c = g.aq_catch();
        EXPECT_EQ(Aq::species(c.species).tier, 2);
        ++legends;
    }
    ASSERT_EQ(legends, 1);
    EXPECT_EQ(js::i64(aq(), "legend", 0), 1);
    EXPECT_EQ(js::i64(aq(), "caught", 0), 1);
}

TEST_F(AqRules, AFullTankSellsTheCatchAtOnceAtANewbornsPrice) {
    aq()["open"] = true;
    for (int i = 0; i < g.aq_capacity(); ++i) g.aq_add_fish("neon", 10);
    aq()["pity"] = Aq::PITY_ANY - 1;
    seed_misses(1);
    const int64_t coins = js::i64(g.s, "coins", 0);
    const Game::AqCatch c = g.aq_catch();
    ASSERT_TRUE(c.sold);
    EXPECT_EQ(c.price, g.aq_price(c.species, 0));
    EXPECT_EQ(js::i64(g.s, "coins", 0), coins + c.price);
    EXPECT_DOUBLE_EQ(g.income_by_source["aq"], double(c.price));
    EXPECT_EQ(js::len(aq()["fish"]), g.aq_capacity());
}

TEST_F(AqRules, SwitchedOffOrUnderTheLighthouseNoCatchIsEverAnAquariumFish) {
    g.set_aq_enabled(false);
    ASSERT_FALSE(g.aq_enabled());
    const uint64_t before = g.rng.state();
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(g.aq_catch().species, "");
    // Not even a draw: the harbour's own catches replay the same with the feature off.
    EXPECT_EQ(g.rng.state(), before);
    EXPECT_EQ(js::i64(aq(), "pity", 0), 0);
    EXPECT_EQ(js::len(aq()["fish"]), 0);

    g.set_aq_enabled(true);
    g.s["up"]["light"] = 0;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(g.aq_catch().species, "");
    EXPECT_FALSE(js::boolean(aq(), "open", false));
}

// ---- the tank's life ---------------------------------------------------------------------------

TEST_F(AqRules, DirtGrowsSlowerWithEachFilterLevel) {
    struct Case {
        Json filter;
        double factor;
    };
    // A filter level from a damaged save reads within the shop's three levels.
    const Case cases[] = {{0, 1.0}, {1, 1.6}, {2, 2.2}, {3, 2.8}, {99, 2.8}, {-4, 1.0}, {"x", 1.0}};
    for (const Case& c : cases) {
        aq()["filter"] = c.filter;
        aq()["dirt"] = 0.0;
        g.aq_step(3600);
        EXPECT_NEAR(dirt(), 3600.0 / (Aq::DIRT * c.factor), 1e-12) << c.filter.dump();
    }
    aq()["filter"] = 0;
    aq()["dirt"] = 0.9;
    g.aq_step(Aq::DIRT);
    EXPECT_DOUBLE_EQ(dirt(), 1.0);
}

TEST_F(AqRules, DirtyWaterHalvesGrowthStopsBreedingAndHalvesTickets) {
    const int64_t m = adult("japon", "m");
    adult("japon", "f");
    const int64_t young = g.aq_add_fish("japon", 100);
    fish(young)["full"] = 1.0;
    aq()["heater"] = 2;  // speed 1.5 in clean water
    aq()["dirt"] = 0.0;
    const double clean_rate = g.aq_ticket_rate();
    ASSERT_GT(clean_rate, 0);
    g.aq_step(60);
    EXPECT_NEAR(js::num(fish(young), "age", 0), 100 + 60 * 1.5, 1e-9);
    EXPECT_NEAR(js::num(aq()["breed"], "japon", 0), 60 * 1.5, 1e-9);

    aq()["dirt"] = 0.75;
    EXPECT_NEAR(g.aq_ticket_rate(), clean_rate * 0.5, 1e-9);
    const double age = js::num(fish(young), "age", 0);
    const double progress = js::num(aq()["breed"], "japon", 0);
    g.aq_step(60);
    EXPECT_NEAR(js::num(fish(young), "age", 0), age + 60 * 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(js::num(aq()["breed"], "japon", 0), progress);
    (void)m;
}

TEST_F(AqRules, AStarvingFishStopsAgeingAndStaysEmpty) {
    const int64_t uid = g.aq_add_fish("melek", 500);
    fish(uid)["full"] = 0.0;
    g.aq_step(3000);
    EXPECT_DOUBLE_EQ(js::num(fish(uid), "age", 0), 500);
    EXPECT_DOUBLE_EQ(js::num(fish(uid), "full", 1), 0);
    EXPECT_EQ(g.aq_starving(), 1);
    EXPECT_EQ(g.aq_hungry(), 1);
    // Fed, it grows again and its fullness runs down over HUNGER seconds.
    fish(uid)["full"] = 1.0;
    g.aq_step(Aq::HUNGER / 4);
    EXPECT_DOUBLE_EQ(js::num(fish(uid), "age", 0), 500 + Aq::HUNGER / 4);
    EXPECT_NEAR(js::num(fish(uid), "full", 0), 0.75, 1e-12);
}

TEST_F(AqRules, TheFeederFillsEveryFishWhenOneRunsLow) {
    const int64_t a = g.aq_add_fish("neon", 0), b = g.aq_add_fish("neon", 0);
    aq()["feeder"] = true;
    aq()["food"] = 1;
    fish(a)["full"] = 0.2;
    fish(b)["full"] = 0.9;
    g.aq_step(1);
    EXPECT_NEAR(js::num(fish(a), "full", 0), 1.0 - 1.0 / Aq::HUNGER, 1e-12);
    EXPECT_NEAR(js::num(fish(b), "full", 0), 1.0 - 1.0 / Aq::HUNGER, 1e-12);
    EXPECT_EQ(js::i64(aq(), "food", -1), 0);
    fish(a)["full"] = 0.1;
    g.aq_step(1);  // no food left
    EXPECT_LT(js::num(fish(a), "full", 1), 0.1);
}

TEST_F(AqRules, BreedingProgressesByPairsTimesSpeed) {
    aq()["tank"] = 4;
    for (int i = 0; i < 2; ++i) adult("palyaco", "m");
    for (int i = 0; i < 3; ++i) adult("palyaco", "f");
    adult("neon", "m");  // no female: no progress
    const int64_t hungry = adult("disk", "m");
    adult("disk", "f");
    fish(hungry)["full"] = 0.0;  // a starving partner does not count
    aq()["heater"] = 1;          // speed 1.25
    g.aq_step(100);
    EXPECT_NEAR(js::num(aq()["breed"], "palyaco", 0), 100 * 2 * 1.25, 1e-9);
    EXPECT_EQ(js::num(aq()["breed"], "neon", 0), 0);
    EXPECT_EQ(js::num(aq()["breed"], "disk", 0), 0);
    EXPECT_EQ(js::len(aq()["eggs"]), 0);

    // Reaching BREED lays one clutch of one or two rare eggs and keeps the remainder.
    aq()["breed"]["palyaco"] = Aq::BREED[1] - 10;
    g.aq_step(100);
    const int64_t eggs = js::len(aq()["eggs"]);
    EXPECT_GE(eggs, 1);
    EXPECT_LE(eggs, 2);
    EXPECT_NEAR(js::num(aq()["breed"], "palyaco", 0), 100 * 2 * 1.25 - 10, 1e-9);
    for (const Json& e : aq()["eggs"]) {
        EXPECT_EQ(e["sp"], "palyaco");
        EXPECT_GE(js::num(e, "x", -1), 0);
        EXPECT_LT(js::num(e, "x", 2), 1);
    }
}

TEST_F(AqRules, ClutchesStopAtCapacityPlusFourAndEggsWaitForRoom) {
    // Tank 0 holds 6: three pairs of goldfish fill it.
    for (int i = 0; i < 3; ++i) {
        adult("japon", "m");
        adult("japon", "f");
    }
    ASSERT_EQ(g.aq_capacity(), 6);
    aq()["feeder"] = true;
    aq()["food"] = 1000;
    for (int h = 0; h < 48; ++h) g.aq_step(3600);
    const int64_t fish_n = js::len(aq()["fish"]), eggs = js::len(aq()["eggs"]);
    EXPECT_EQ(fish_n, 6);  // no room: no egg hatched
    EXPECT_GE(fish_n + eggs, 6 + Aq::CLUTCH_ROOM);
    EXPECT_LE(fish_n + eggs, Aq::list_max(0));
    for (const Json& e : aq()["eggs"]) EXPECT_DOUBLE_EQ(js::num(e, "left", -1), 0);
    EXPECT_EQ(js::i64(aq(), "bred", -1), 0);

    // Room again: the waiting eggs hatch into newborns.
    g.aq_sell(js::i64(aq()["fish"][0], "uid", 0));
    g.aq_step(1);
    EXPECT_EQ(js::len(aq()["fish"]), 6);
    EXPECT_EQ(js::i64(aq(), "bred", 0), 1);
    EXPECT_DOUBLE_EQ(js::num(aq()["fish"][5], "age", -1), 0);
}

TEST_F(AqRules, AnEggHatchesAfterTwentyMinutes) {
    aq()["eggs"] = Json::array({Json{{"sp", "koi"}, {"left", Aq::HATCH}, {"x", 0.5}}});
    g.aq_step(Aq::HATCH - 1);
    EXPECT_EQ(js::len(aq()["fish"]), 0);
    g.aq_step(1);
    ASSERT_EQ(js::len(aq()["fish"]), 1);
    EXPECT_EQ(aq()["fish"][0]["sp"], "koi");
    EXPECT_EQ(js::len(aq()["eggs"]), 0);
    EXPECT_EQ(js::i64(aq(), "bred", 0), 1);
}

// ---- money -------------------------------------------------------------------------------------

TEST_F(AqRules, PricesForAdultsAndYoungFish) {
    const double ipm = g.income_per_min();
    ASSERT_DOUBLE_EQ(ipm, 6000);
    struct Case {
        const char* sp;
        double growth;
        int64_t price;
    };
    const Case cases[] = {
        {"japon", 1.0, 18000},       // 3 min of income
        {"japon", 0.5, 5850},        // 3 × (0.15 + 0.35 × 0.5)
        {"japon", 0.0, 2700},        // a newborn: 0.15
        {"palyaco", 1.0, 120000},    // 20 min
        {"ejder", 0.0, 108000},      // 120 × 0.15
        {"nosuchfish", 1.0, 18000},  // read as the first row
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.aq_price(c.sp, c.growth * Aq::GROW[size_t(Aq::species(c.sp).tier)]), c.price)
            << c.sp << " " << c.growth;
    // At the yardstick's floor (25 a minute) a newborn common fish is still worth 11; the
    // ten-coin floor holds whatever the yardstick reads.
    g.s["stats"]["earned"] = 0;
    EXPECT_EQ(g.aq_price("neon", 0), 11);
    EXPECT_GE(g.aq_price("neon", -5), 10);
}

TEST_F(AqRules, ShopCostsAreRoundedMinutesOfIncomeWithAFloor) {
    EXPECT_EQ(g.aq_shop_cost(1), 6000);
    EXPECT_EQ(g.aq_shop_cost(0.001), 50);
    EXPECT_EQ(g.aq_item_cost("tank"), 60000);
    EXPECT_EQ(g.aq_item_cost("castle"), 150000);
    EXPECT_EQ(g.aq_item_cost("nothing"), -1);
    aq()["tank"] = Aq::TANK_MAX;
    EXPECT_EQ(g.aq_item_cost("tank"), -1);
    aq()["filter"] = 7;  // beyond the table: at its top
    EXPECT_EQ(g.aq_item_cost("filter"), -1);
}

TEST_F(AqRules, TheTillStopsAtEightHoursOfTicketsButIsNeverCut) {
    adult("koi", "m");
    const double rate = g.aq_ticket_rate();
    ASSERT_NEAR(rate, 0.3 * 6000, 1e-9);
    // Glass kept clean: the koi starves after four hours but stays an adult, and visitors keep
    // coming.
    for (int h = 0; h < 10; ++h) {
        aq()["dirt"] = 0.0;
        g.aq_step(3600);
    }
    EXPECT_NEAR(js::num(aq(), "till", 0), Aq::TILL_MINUTES * rate, 1e-6);
    aq()["till"] = 1000 * rate;
    aq()["dirt"] = 0.0;
    g.aq_step(600);
    EXPECT_DOUBLE_EQ(js::num(aq(), "till", 0), 1000 * rate);
    // Decorations add their bonus to every ticket.
    aq()["dirt"] = 0.0;
    aq()["deco"] = Json::array({"plant", "chest"});
    EXPECT_NEAR(g.aq_ticket_rate(), rate * 1.30, 1e-9);
}

TEST_F(AqRules, SellingAndTheTillPayIntoTheWalletUnderTheAquariumsSource) {
    const int64_t uid = adult("japon", "m");
    const int64_t earned = g.stat("earned");
    EXPECT_EQ(g.aq_sell(uid), 18000);
    EXPECT_EQ(g.aq_sell(uid), 0);
    aq()["till"] = 12.75;
    EXPECT_EQ(g.aq_collect_till(), 12);
    EXPECT_DOUBLE_EQ(js::num(aq(), "till", 0), 0.75);
    EXPECT_EQ(g.aq_collect_till(), 0);
    EXPECT_EQ(js::i64(g.s, "coins", 0), 18012);
    EXPECT_EQ(g.stat("earned"), earned + 18012);
    EXPECT_EQ(js::i64(aq(), "sold", 0), 1);
    EXPECT_DOUBLE_EQ(g.income_by_source["aq"], 18012);
    // Aquarium money never counts as the harbour's live income.
    EXPECT_DOUBLE_EQ(g._live_earned, 0);
}

TEST_F(AqRules, BuyingPaysAndApplies) {
    g.s["coins"] = 1000000;
    EXPECT_EQ(g.aq_buy("food"), Game::AqBuy::Ok);
    EXPECT_EQ(js::i64(aq(), "food", 0), 30);
    EXPECT_EQ(g.aq_buy("tank"), Game::AqBuy::Ok);
    EXPECT_EQ(g.aq_capacity(), 10);
    EXPECT_EQ(g.aq_buy("feeder"), Game::AqBuy::Ok);
    EXPECT_EQ(g.aq_buy("feeder"), Game::AqBuy::Gone);
    EXPECT_EQ(g.aq_buy("ship"), Game::AqBuy::Ok);
    EXPECT_TRUE(g.aq_has_deco("ship"));
    EXPECT_EQ(g.aq_buy("ship"), Game::AqBuy::Gone);
    g.s["coins"] = 10;
    EXPECT_EQ(g.aq_buy("heater"), Game::AqBuy::Short);
    EXPECT_EQ(js::i64(aq(), "heater", -1), 0);
    EXPECT_EQ(js::i64(g.s, "coins", 0), 10);
}

// ---- catch-up ----------------------------------------------------------------------------------

// One male of each of four species, one female of a fifth (no pair, so no random clutches), the
// feeder on and the water cloudy enough to turn dirty on the way.
void stock(Game& g) {
    Json& a = g.aq();
    a["tank"] = 2;
    a["filter"] = 1;
    a["heater"] = 1;
    a["feeder"] = true;
    a["food"] = 3;
    a["dirt"] = 0.55;
    a["till"] = 0.0;
    const char* kinds[] = {"japon", "neon", "palyaco", "koi", "beta"};
    for (int i = 0; i < 5; ++i) {
        const int64_t uid = g.aq_add_fish(kinds[i], 1000.0 * i);
        for (Json& f : a["fish"])
            if (f["uid"] == uid) {
                f["g"] = i == 4 ? "f" : "m";
                f["full"] = 0.3 + 0.1 * i;
            }
    }
}

TEST_F(AqRules, ACatchUpOfThirtyHoursEqualsADaySteppedLive) {
    stock(g);
    GameFixture other{false, "en"};
    Game& live = *other.game;
    live.set_aq_enabled(true);
    live.s["stats"] = g.s["stats"];
    live.s["aq"] = g.s["aq"];

    g.aq()["t"] = g.now() - 30 * 3600.0;
    g.aq_catch_up();
    EXPECT_DOUBLE_EQ(js::num(g.aq(), "t", 0), g.now());
    for (int s = 0; s < int(Aq::CATCHUP_MAX); ++s) live.aq_step(1.0);

    const Json &a = g.aq(), &b = live.aq();
    EXPECT_NEAR(js::num(a, "dirt", 0), js::num(b, "dirt", 0), 1e-9);
    EXPECT_EQ(js::i64(a, "food", -1), js::i64(b, "food", -2));
    ASSERT_EQ(js::len(a["fish"]), js::len(b["fish"]));
    // A step of a minute sees the feeder's moment, and a fish running empty, up to a minute
    // late: each of the three feedings and the last hunger may shift a fish's growth by a minute
    // at the heater's speed.
    const double late = 60 * 1.25 * (3 + 1);
    for (size_t i = 0; i < a["fish"].size(); ++i) {
        EXPECT_NEAR(js::num(a["fish"][i], "age", 0), js::num(b["fish"][i], "age", 0), late) << i;
        EXPECT_NEAR(js::num(a["fish"][i], "full", 0), js::num(b["fish"][i], "full", 0),
                    3 * 60 / Aq::HUNGER + 1e-9)
            << i;
    }
    const double rate = g.aq_ticket_rate();
    EXPECT_NEAR(js::num(a, "till", 0), js::num(b, "till", 0), rate * 2);
    EXPECT_GT(js::num(a, "till", 0), 0);
}

TEST_F(AqRules, CatchUpIsADayAtMostAndNothingForAClockThatRanBack) {
    stock(g);
    const Json start = g.s["aq"];
    g.aq()["t"] = g.now() - 24 * 3600.0;
    g.aq_catch_up();
    const Json day = g.s["aq"];

    g.s["aq"] = start;
    g.aq()["t"] = g.now() - 90 * 24 * 3600.0;
    g.aq_catch_up();
    EXPECT_EQ(g.s["aq"], day);

    g.s["aq"] = start;
    g.aq()["t"] = g.now() + 5000;  // saved "in the future"
    g.aq_catch_up();
    Json same = start;
    same["t"] = g.now();
    EXPECT_EQ(g.s["aq"], same);
}

// ---- a tampered save ---------------------------------------------------------------------------

TEST_F(AqRules, TamperedLevelsListsAndSpeciesAreHeldToWhatTheRulesCanMake) {
    Json& a = aq();
    a["tank"] = 99;
    a["filter"] = -3;
    a["heater"] = "hot";
    a["dirt"] = 7.5;
    a["food"] = -20;
    a["till"] = -1e9;
    a["breed"] = Json{{"japon", 1e300}, {"nosuch", 50}, {"koi", "x"}};
    a["deco"] = Json::array({"ship", "ship", "rocket", 5});
    Json list = Json::array();
    for (int i = 0; i < 500; ++i)
        list.push_back(Json{{"uid", i % 3},
                            {"sp", i % 2 ? "nosuch" : "koi"},
                            {"g", "x"},
                            {"age", -50},
                            {"full", 9}});
    list.push_back("not a fish");
    a["fish"] = list;
    Json eggs = Json::array();
    for (int i = 0; i < 400; ++i) eggs.push_back(Json{{"sp", 3}, {"left", 1e12}, {"x", -2}});
    a["eggs"] = eggs;
    a["t"] = g.now() - 100;

    g.aq_catch_up();
    EXPECT_EQ(g.aq_capacity(), 30);
    EXPECT_EQ(js::len(a["fish"]), Aq::list_max(Aq::TANK_MAX));
    EXPECT_EQ(js::len(a["eggs"]), Aq::list_max(Aq::TANK_MAX));
    EXPECT_EQ(a["filter"], 0);
    EXPECT_EQ(a["heater"], 0);
    EXPECT_LE(js::num(a, "dirt", 2), 1.0);
    EXPECT_EQ(a["food"], 0);
    EXPECT_GE(js::num(a, "till", -1), 0);
    EXPECT_EQ(a["deco"], Json::array({"ship"}));
    EXPECT_LE(js::num(a["breed"], "japon", 0), Aq::BREED[0]);
    EXPECT_FALSE(a["breed"].contains("nosuch"));
    std::set<int64_t> uids;
    for (const Json& f : a["fish"]) {
        EXPECT_TRUE(uids.insert(js::i64(f, "uid", 0)).second);
        EXPECT_GE(js::num(f, "age", -1), 0);
        EXPECT_LE(js::num(f, "full", 2), 1);
    }
    for (const Json& e : a["eggs"]) {
        EXPECT_LE(js::num(e, "left", 1e9), Aq::HATCH);
        EXPECT_GE(js::num(e, "x", -1), 0);
    }
    // The unknown kind reads as the first row everywhere.
    EXPECT_EQ(Aq::species("nosuch").id, Aq::SPECIES[0].id);
    const int64_t next = g.aq_add_fish("japon", 0);
    EXPECT_EQ(next, 0);  // the lists are at their bound: nothing more goes in
    EXPECT_GT(js::i64(a, "uid", 0), 0);
}

TEST_F(AqRules, TheTankIsKeptThroughARebirth) {
    g.s["unlocked"] = Json::array({"r1", "r2", "r3", "r4"});
    g.s["stats"]["earned"] = 3e10;
    adult("koi", "m");
    aq()["open"] = true;
    aq()["deco"] = Json::array({"castle"});
    aq()["till"] = 55.0;
    const Json kept = aq();
    ASSERT_GT(g.rebirth(), 0);
    EXPECT_EQ(g.s["aq"], kept);
}

TEST_F(AqRules, ARecordThatIsNotARecordReadsAsAnEmptyTank) {
    g.s["aq"] = "gone";
    EXPECT_EQ(g.aq_capacity(), 6);
    EXPECT_EQ(g.aq_hungry(), 0);
    g.aq_catch_up();
    EXPECT_TRUE(g.s["aq"].is_object());
    g.aq_step(60);
    EXPECT_EQ(js::len(g.aq()["fish"]), 0);
    EXPECT_GT(dirt(), 0);
}

}  // namespace
