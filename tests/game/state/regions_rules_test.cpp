// Harbour table, opening harbours, the voyage meter and lighthouse features.
#include <gtest/gtest.h>

#include "game/state/data.h"
#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game_fixture.h"

using qm::Json;

// The ids, prices and cost factors are spelled out so that a change in the table has to be made
// here as well. The pools are compared in order, so moving a fish within a tier also fails.
TEST(RegionTable, RowsFallbackAndPools) {
    ASSERT_EQ(Data::REGIONS().size(), 5u);
    const char* ids[] = {"r1", "r2", "r3", "r4", "r5"};
    const int64_t prices[] = {0, 400'000, 120'000'000, 6'000'000'000, 300'000'000'000};
    const double costs[] = {1, 45, 900, 25000, 700000};
    for (int i = 0; i < 5; ++i) {
        const Data::Region& r = Data::REGIONS()[static_cast<size_t>(i)];
        EXPECT_EQ(r.id, ids[i]);
        EXPECT_EQ(r.price, prices[i]);
        EXPECT_DOUBLE_EQ(r.cost, costs[i]);
        EXPECT_EQ(Data::region_index(r.id), i);
        // The pool matches the fish catalogue: each fish of this harbour in its tier.
        for (int tier = 0; tier <= 2; ++tier) {
            std::vector<std::string_view> want = Data::pool(r.id, tier);
            std::span<const std::string_view> got = Data::pool_tier(r, tier);
            ASSERT_EQ(got.size(), want.size()) << r.id << " tier " << tier;
            for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want[k]);
        }
    }
    EXPECT_EQ(Data::region("r5").event, "monsoon");
    // An unknown id gives the first harbour instead of an invalid row, so callers get usable data
    // from a damaged save.
    EXPECT_EQ(Data::region("nowhere").id, "r1");
    EXPECT_EQ(Data::region_index("nowhere"), 0);
    EXPECT_EQ(Data::pool_upto(Data::region("r1"), 1).size(), 4u);
    // A tier above the last one returns the whole pool, here eight fish.
    EXPECT_EQ(Data::pool_upto(Data::region("r1"), 7).size(), 8u);
}

TEST(Lighthouse, FeaturesOpenByLevel) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.light_level(), 1);
    EXPECT_TRUE(g.open_features().empty());
    g.s["up"]["light"] = 1;
    // The light level is the upgrade plus one, so this is level 2. The call returns only what has
    // newly opened and notes it in feat, which is why asking again gives nothing.
    EXPECT_EQ(g.open_features(), (std::vector<std::string>{"missions", "chests"}));
    EXPECT_TRUE(g.open_features().empty());  // once
    g.s["up"]["light"] = 7;
    EXPECT_EQ(g.open_features(),
              (std::vector<std::string>{"shop", "free", "cannery", "wardrobe", "lab", "captains",
                                        "trucks", "restaurant", "map"}));
    // Two features from the first call and nine from the second.
    EXPECT_EQ(g.s["feat"].size(), 11u);
    // Features stay open in every harbour.
    g.switch_region("r2");
    // The light upgrade belongs to the harbour and starts again at level 1, but feat is shared, so
    // the map stays open.
    EXPECT_EQ(g.light_level(), 1);
    EXPECT_TRUE(g.has_feat("map"));
    EXPECT_EQ(g.light_level_for("map"), 8);
    EXPECT_EQ(g.light_level_for("cannery"), 4);
    EXPECT_EQ(g.light_level_for("nothing"), 1);
    EXPECT_EQ(Data::LIGHT_COST()[2], 70);
    EXPECT_EQ(Data::LIGHT_REQ()[8], 400);
}

TEST(Voyage, StepsAndRewards) {
    GameFixture f;
    Game& g = *f.game;
    g.s["stats"]["earned"] = 100'000;
    EXPECT_EQ(g.voyage(), Json::object());  // the map is not open yet
    EXPECT_DOUBLE_EQ(g.voyage_frac(), 0.0);
    g.s["feat"] = Json::array({"map"});
    Json v = g.voyage();
    // The record holds the harbour being saved for, the total earned when the meter started, and
    // the steps already collected. Starting at 100,000 means that earlier income does not count.
    EXPECT_EQ(v, (Json{{"r", "r2"}, {"e", 100'000}, {"got", 0}}));
    EXPECT_EQ(g.s["voyage"], v);
    g.s["stats"]["earned"] = 200'000;
    g.s["coins"] = 0;  // spending does not count against it
    // (200,000 - 100,000) / 400,000, the price of r2, gives 0.25. The measure is earnings and not
    // coins held.
    EXPECT_DOUBLE_EQ(g.voyage_frac(), 0.25);
    EXPECT_EQ(g.voyage_reward(0),
              Json::parse(R"([{"type":"pearls","n":5},{"type":"boost","n":600}])"));
    EXPECT_EQ(g.voyage_reward(2),
              Json::parse(R"([{"type":"pearls","n":15},{"type":"boost","n":1200}])"));
    g.s["stats"]["earned"] = 900'000;
    // 800,000 against a price of 400,000 would be 2, so the fraction stops at 1.
    EXPECT_DOUBLE_EQ(g.voyage_frac(), 1.0);

    // Opening r2 moves the meter on to r3, starting from what was earned by then.
    g.s["unlocked"] = Json::array({"r1", "r2"});
    g.s["voyage"]["got"] = 3;
    // Calling voyage() is what restarts the meter: it sees that r2 is no longer the next harbour,
    // takes the present total as the new start and sets got back to 0.
    EXPECT_EQ(g.voyage(), (Json{{"r", "r3"}, {"e", 900'000}, {"got", 0}}));
    EXPECT_DOUBLE_EQ(g.voyage_frac(), 0.0);
    EXPECT_EQ(g.voyage_reward(0)[0]["n"], 10);    // 5 more pearls a step for each later harbour
    EXPECT_EQ(g.voyage_reward(9)[1]["n"], 1200);  // steps clamp to the last

    g.s["unlocked"] = Json::array({"r1", "r2", "r3", "r4", "r5"});
    EXPECT_FALSE(g.next_region().valid());
    EXPECT_EQ(g.voyage(), Json::object());
}

TEST(OpenHarbour, ConditionsInOrderAndReadFromSnapshots) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.next_region().id, "r2");
    // region_ready returns an empty string when the harbour can be opened, and otherwise the first
    // condition that is not met. Pier and light are both missing here and the pier is named,
    // because it comes first. The harbour in brackets is the one before, where the work has to be
    // done.
    EXPECT_EQ(g.region_ready(1), "Extend the pier first (Mediterranean)");
    g.s["up"]["dock"] = 1;
    g.s["up"]["light"] = 6;
    EXPECT_EQ(g.region_ready(1), "Opens at lighthouse level 8 (Mediterranean)");
    g.s["up"]["light"] = 7;
    EXPECT_EQ(g.region_ready(1), "");
    // r2 is not open, so the check stops there and names r2 without looking at its pier or light.
    EXPECT_EQ(g.region_ready(2), "🔒 Atlantic Ocean");

    g.s["coins"] = 399'999;
    EXPECT_FALSE(g.buy_region("r2"));
    g.s["coins"] = 400'005;
    EXPECT_FALSE(g.buy_region("r3"));  // not ready: r2 is not open
    EXPECT_FALSE(g.buy_region("nowhere"));
    ASSERT_TRUE(g.buy_region("r2"));
    // 400,005 less the price of 400,000. The refused attempts before it must not have taken
    // anything.
    EXPECT_EQ(g.s["coins"], 5);
    EXPECT_EQ(g.stat("spent"), 400'000);
    EXPECT_EQ(g.s["unlocked"], Json::array({"r1", "r2"}));
    EXPECT_FALSE(g.buy_region("r2"));  // once

    // Standing in r1, r3 reads r2's snapshot.
    g.switch_region("r2");
    // These go to the top level while r2 is the current harbour, and the trip back to r1 moves
    // them into regions.r2, where region_ready(2) has to look.
    g.s["up"]["dock"] = 1;
    g.s["up"]["light"] = 7;
    g.switch_region("r1");
    EXPECT_EQ(g.region_ready(2), "");
    g.s["regions"]["r2"]["up"]["light"] = 3;
    EXPECT_EQ(g.region_ready(2), "Opens at lighthouse level 8 (Atlantic Ocean)");
    g.s["regions"]["r2"] = "garbage";
    // A snapshot that is not an object reads as a harbour with no upgrades, so the first condition
    // fails again.
    EXPECT_EQ(g.region_ready(2), "Extend the pier first (Atlantic Ocean)");
}

TEST(OpenHarbour, CostFactorOfTheCurrentHarbour) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.region_cost_mult(), 1.0);
    g.s["cur"] = "r4";
    EXPECT_EQ(g.region_index(), 3);
    EXPECT_DOUBLE_EQ(g.region_cost_mult(), 25000);
    g.s["research"]["haggle"] = 10;
    // Ten levels of haggle take 30 % off, which brings the factor to 17500.
    EXPECT_DOUBLE_EQ(g.region_cost_mult(), 25000 * 0.7);
    g.s["research"]["haggle"] = 40;  // clamped to its top level
    EXPECT_DOUBLE_EQ(g.region_cost_mult(), 25000 * 0.7);
    g.s["cur"] = 7;
    // A cur that is not a string falls back to the first harbour.
    EXPECT_EQ(g.region_index(), 0);
}
