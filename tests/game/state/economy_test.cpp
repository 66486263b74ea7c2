// Prices, multipliers, the income tally and other harbours' income.
#include <gtest/gtest.h>

#include "game/state/data.h"
#include "game/state/data_regions.h"
#include "game_fixture.h"

using qm::Json;

namespace {

void fill_page(Game& g, std::string_view rid, std::string_view variant) {
    for (std::string_view fish : Data::region(rid).pool)
        g.s["album"][std::string(fish) + ":" + std::string(variant)] = 1;
}

void automate_minimal(Game& g) {
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        g.s["up"][id] = 1;
}


}  // namespace

TEST(Prices, VariantsQualityAndRounding) {
    GameFixture f;
    Game& g = *f.game;
    struct Case {
        const char* item;
        int64_t price;
    };
    for (Case c :
         {Case{"pack|hamsi|normal", 8}, Case{"pack|hamsi|shiny", 16}, Case{"pack|hamsi|golden", 40},
          Case{"pack|hamsi|rainbow", 160}, Case{"pack|istavrit|normal", 10},
          Case{"raw|marlin|normal", 2200000}, Case{"pack|nosuchfish|normal", 10},
          Case{"pack|hamsi|odd", 8}, Case{"garbage", 10}, Case{"", 10}})
        EXPECT_EQ(g.price_of(c.item), c.price) << c.item;
    // A can of a canning fish is worth three packs, of any other fish 1.4; the fixture's week
    // is the restaurant festival's, which adds half to the town's income.
    ASSERT_DOUBLE_EQ(g.town_mult(), 1.5);
    EXPECT_EQ(g.value_of("can|hamsi|normal"), 36);
    EXPECT_EQ(g.value_of("can|mercan|normal"), 546);
    g.s["up"]["quality"] = 1;
    EXPECT_EQ(g.price_of("pack|hamsi|normal"), 9);  // 9.2
    g.s["up"]["quality"] = 2;
    EXPECT_EQ(g.price_of("pack|hamsi|normal"), 10);  // 10.4
    g.s["up"]["quality"] = 10;
    EXPECT_EQ(g.price_of("pack|hamsi|normal"), 20);  // 8 × 2.5
}

TEST(Prices, PermanentMultiplierAddsCollectionsAndMultipliesTheRest) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.perm_mult(), 1.0);
    g.s["up"]["brand"] = 2;
    EXPECT_DOUBLE_EQ(g.perm_mult(), 1.1);
    g.s["up"]["brand"] = 0;
    g.s["research"]["fishsense"] = 5;
    EXPECT_DOUBLE_EQ(g.perm_mult(), 1.4);
    g.s["research"] = Json::object();
    g.s["capt"]["tuccar"] = {{"lv", 5}, {"cards", 0}};
    EXPECT_DOUBLE_EQ(g.perm_mult(), 1.2);
    g.s["capt"] = Json::object();
    g.s["stars"] = 4;
    EXPECT_DOUBLE_EQ(g.star_mult(), 1.2);
    EXPECT_DOUBLE_EQ(g.perm_mult(), 1.2);
    g.s["stars"] = 0;
    // Album, outfit and decorations add up before multiplying: 1 + 0.05 + 0.22 + 0.01.
    fill_page(g, "r1", "normal");
    g.s["wear"] = {{"hat", "crown"}, {"face", "sunglasses"}};
    g.s["decor"] = Json::array({"flags"});
    EXPECT_NEAR(g.perm_mult(), 1.28, 1e-12);
    g.s["up"]["quality"] = 1;
    EXPECT_NEAR(g.perm_mult(), 1.28 * 1.15, 1e-12);
}

TEST(Prices, TemporaryMultiplierBoostAndRush) {
    GameFixture f;
    Game& g = *f.game;
    g.s["boost_until"] = g.now() + 100;
    EXPECT_DOUBLE_EQ(g.boost_left(), 100);
    EXPECT_EQ(g.price_of("pack|hamsi|normal"), 16);
    g.rush_until = g.now() + 35;
    EXPECT_DOUBLE_EQ(g.rush_left(), 35);
    EXPECT_EQ(g.price_of("pack|hamsi|normal"), 24);  // triple
    f.clock.advance(50);
    EXPECT_DOUBLE_EQ(g.rush_left(), 0);
    EXPECT_DOUBLE_EQ(g.boost_left(), 50);
    EXPECT_EQ(g.price_of("pack|hamsi|normal"), 16);
    f.clock.advance(50);
    EXPECT_DOUBLE_EQ(g.boost_left(), 0);
    EXPECT_DOUBLE_EQ(g.temp_mult(), 1.0);
    g.s["boost_until"] = "soon";  // unreadable: no boost
    EXPECT_DOUBLE_EQ(g.boost_left(), 0);
}

TEST(Income, FreshGameAndTheFloor) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.income_per_min(), 25.0);
    // Right after a restart the lifetime average stands in until half a minute is sampled:
    // 3000 coins over 10 minutes of play.
    auto restarted = f.make();
    restarted->s["stats"]["earned"] = 3000;
    set_play(*restarted, 600);
    EXPECT_DOUBLE_EQ(restarted->income_per_min(), 300.0);
    set_play(*restarted, 620);
    EXPECT_DOUBLE_EQ(restarted->income_per_min(), 3000 / (620 / 60.0));
    // Once the window is long enough it wins, even when it saw nothing: the floor then holds.
    set_play(*restarted, 640);
    EXPECT_DOUBLE_EQ(restarted->income_per_min(), 25.0);
    restarted->s["stats"]["earned"] = 10;
    auto poor = f.make();
    poor->s["stats"]["earned"] = 10;
    set_play(*poor, 600);
    EXPECT_DOUBLE_EQ(poor->income_per_min(), 25.0);
}

TEST(Income, RecentWindowCountsSalesButNotRewards) {
    GameFixture f;
    Game& g = *f.game;
    set_play(g, 100);
    EXPECT_DOUBLE_EQ(g.recent_income_per_min(), -1.0);  // first sample
    set_play(g, 120);
    g.inc("sales", 200);
    EXPECT_DOUBLE_EQ(g.recent_income_per_min(), -1.0);  // 20 s: under half a minute
    set_play(g, 160);
    g.inc("grant", 5000);
    g.inc("guide", 5000);
    g.inc("sales", 400);
    EXPECT_DOUBLE_EQ(g.recent_income_per_min(), 600.0);  // 600 coins in one minute
    EXPECT_DOUBLE_EQ(g.income_per_min(), 600.0);
    EXPECT_DOUBLE_EQ(g.income_by_source["grant"], 5000);
    EXPECT_DOUBLE_EQ(g.income_by_source["sales"], 600);

    // Sample every 10 s for five minutes at 60 coins per 10 s: the window slides to the last
    // three minutes and reads the steady 360 per minute.
    for (int i = 1; i <= 30; ++i) {
        set_play(g, 160 + 10 * i);
        g.inc("sales", 60);
        g.recent_income_per_min();
    }
    EXPECT_NEAR(g.recent_income_per_min(), 360.0, 1e-9);
    EXPECT_LE(g._income_samples.size(), 20u);
    EXPECT_GE(460 - g._income_samples.front().first, 180.0);

    // A reset sends play time back to 0; the old samples must not measure the new game.
    g.reset_game();
    EXPECT_DOUBLE_EQ(g.recent_income_per_min(), -1.0);
    EXPECT_DOUBLE_EQ(g.income_per_min(), 25.0);
}

TEST(Income, OtherHarboursPayOnlyWhenAutomated) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.other_regions_rate(), 0.0);
    g.s["stats"]["sold"] = 100;
    automate_minimal(g);
    g.s["unlocked"] = Json::array({"r1", "r2"});
    // Leave r1 fully automated and stand in r2.
    const double r1_rate = g.chain_rate() * g.avg_pack_value();
    g.switch_region("r2");
    const Json before = g.s;
    EXPECT_NEAR(g.other_regions_rate(), r1_rate * 0.4, 1e-12);
    EXPECT_EQ(g.s, before);  // presenting r1 left the live record as it was
    g.s["research"]["manager"] = 5;
    g.s["capt"]["lale"] = {{"lv", 10}, {"cards", 0}};
    EXPECT_DOUBLE_EQ(g.idle_eff(), 0.7 * 2.0);
    EXPECT_NEAR(g.other_regions_rate(), r1_rate * 1.4, 1e-12);
    // Missing one automation upgrade in the stored harbour: nothing.
    g.s["regions"]["r1"]["up"]["collector"] = 0;
    EXPECT_DOUBLE_EQ(g.other_regions_rate(), 0.0);
    // A snapshot of the live harbour itself (a damaged save) is not counted twice.
    g.s["regions"]["r2"] = g.s["regions"]["r1"];
    g.s["regions"]["r2"]["up"]["collector"] = 1;
    EXPECT_DOUBLE_EQ(g.other_regions_rate(), 0.0);
}

TEST(Income, AStoredHarbourReadsItsLevelsInAnyOrder) {
    GameFixture f;
    Game& g = *f.game;
    g.s["unlocked"] = Json::array({"r1", "r2"});
    g.switch_region("r2");
    // Levels stored out of the table's order, one the table lacks and one that is no number.
    g.s["regions"]["r1"]["up"] =
        Json{{"collector", 2}, {"fisher", 3}, {"oldThing", 4}, {"dock", "x"}, {"belt", 1}};
    const Json before = g.s;
    const auto levels = g._with_region("r1", [&] {
        return std::vector<int>{g.lvl("fisher"), g.lvl("collector"), g.lvl("belt"),
                                g.lvl("dock"),   g.lvl("oldThing"),  g.lvl("light")};
    });
    EXPECT_EQ(levels, (std::vector<int>{3, 2, 1, 0, 4, 0}));
    EXPECT_EQ(g.s, before);
    // In the table's order the same levels are read.
    Json in_order = Json::object();
    for (const Data::Upgrade& u : Data::upgrades()) in_order[std::string(u.id)] = 0;
    in_order["fisher"] = 3;
    in_order["collector"] = 2;
    in_order["belt"] = 1;
    g.s["regions"]["r1"]["up"] = in_order;
    EXPECT_EQ(g._with_region(
                  "r1",
                  [&] {
                      return std::vector<int>{g.lvl("fisher"), g.lvl("collector"), g.lvl("belt")};
                  }),
              (std::vector<int>{3, 2, 1}));
}
