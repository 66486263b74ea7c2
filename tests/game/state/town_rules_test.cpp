// The town's rules: plot prices, locks and the purchase, the cannery's, restaurant's and truck
// depot's factors, the town's income model and the repair of damaged town keys.
#include <gtest/gtest.h>

#include <cmath>

#include "game/state/data.h"
#include "game/state/data_guide.h"
#include "game/state/data_town.h"
#include "game_fixture.h"

using qm::Json;

namespace {

// Lighthouse level n (the "light" upgrade is one below it).
void light(Game& g, int level) {
    g.s["up"]["light"] = level - 1;
}

// The fixture's clock stands in the week of the restaurant festival (the town's income × 1.5);
// a week on, the week's event leaves the town alone.
void quiet_week(GameFixture& f) {
    f.clock.advance(7 * 86400.0);
}

// One level of each automation upgrade, 100 packs sold: the average pack is worth 12.50.
void minimal_harbour(Game& g) {
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        g.s["up"][id] = 1;
    g.s["stats"]["sold"] = 100;
}

}  // namespace

TEST(TownPlots, CatalogueOrderAndLookup) {
    ASSERT_EQ(Data::PLOTS().size(), 3u);
    EXPECT_EQ(Data::PLOTS()[0].id, "cannery");
    EXPECT_EQ(Data::PLOTS()[1].id, "trucks");
    EXPECT_EQ(Data::PLOTS()[2].id, "restaurant");
    EXPECT_EQ(Data::plot("trucks").after, "cannery");
    EXPECT_FALSE(Data::plot("lighthouse").valid());
    // Each plot is also a station on a plot, at the same place.
    for (const Data::Plot& p : Data::PLOTS()) {
        const Data::Station& st = Data::station(p.id);
        EXPECT_TRUE(st.plot) << p.id;
        EXPECT_DOUBLE_EQ(st.x, p.x) << p.id;
        EXPECT_DOUBLE_EQ(st.z, p.z) << p.id;
    }
}

TEST(TownPlots, PricesInTheFirstHarbourAndWithHaggling) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    EXPECT_EQ(g.plot_cost("cannery"), 1500);
    EXPECT_EQ(g.plot_cost("trucks"), 2500);
    EXPECT_EQ(g.plot_cost("restaurant"), 4000);
    g.s["research"]["haggle"] = 1;
    EXPECT_EQ(g.plot_cost("cannery"), 1460);  // 1455 to three digits
    EXPECT_EQ(g.plot_cost("trucks"), 2430);   // 2425
    EXPECT_EQ(g.plot_cost("restaurant"), 3880);
    // An amount already paid comes off the price, in whole coins; the price never goes below 0.
    g.s["plots"]["cannery"] = 500.7;
    EXPECT_EQ(g.plot_price_left("cannery"), 960);
    EXPECT_DOUBLE_EQ(g.plot_paid("cannery"), 500.7);
    g.s["plots"]["cannery"] = 1e30;
    EXPECT_EQ(g.plot_price_left("cannery"), 0);
    g.s["plots"]["cannery"] = -1.0;
    EXPECT_DOUBLE_EQ(g.plot_paid("cannery"), 0.0);
    EXPECT_TRUE(g.plot_built("cannery"));
}

TEST(TownPlots, LocksInTheirOrder) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    g.s["stats"]["sold"] = 0;
    light(g, 3);
    EXPECT_EQ(g.plot_lock("cannery"), "Opens at lighthouse level 4");
    light(g, 4);
    EXPECT_EQ(g.plot_lock("cannery"), "Opens after selling 60 packs");
    g.s["stats"]["sold"] = 60;
    EXPECT_EQ(g.plot_lock("cannery"), "");
    // The lighthouse is reported before the plot that must stand first...
    light(g, 5);
    g.s["stats"]["sold"] = 100;
    EXPECT_EQ(g.plot_lock("trucks"), "Opens at lighthouse level 6");
    // ... and that plot before the packs sold, even when the sales would allow it.
    light(g, 6);
    EXPECT_EQ(g.plot_lock("trucks"), "Cannery must be built first");
    g.s["stats"]["sold"] = 80;
    EXPECT_EQ(g.plot_lock("trucks"), "Cannery must be built first");
    g.s["plots"]["cannery"] = -1.0;
    EXPECT_EQ(g.plot_lock("trucks"), "Opens after selling 90 packs");
    g.s["stats"]["sold"] = 90;
    EXPECT_EQ(g.plot_lock("trucks"), "");
    EXPECT_EQ(g.plot_lock("restaurant"), "Opens at lighthouse level 7");
    EXPECT_EQ(g.plot_lock("nosuchplot"), "");
    // Turkish names the plot in its own words.
    g.s["lang"] = "tr";
    g.s["plots"] = Json::object();
    EXPECT_EQ(g.plot_lock("trucks"), "Önce Konserve Fabrikası kurulmalı");
}

TEST(TownPlots, TheNextPlot) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    light(g, 3);
    g.s["stats"]["sold"] = 500;
    EXPECT_FALSE(g.next_plot().valid());
    light(g, 4);
    EXPECT_EQ(g.next_plot().id, "cannery");
    // The depot waits for lighthouse 6, the restaurant for 7.
    g.s["plots"]["cannery"] = -1.0;
    EXPECT_FALSE(g.next_plot().valid());
    light(g, 7);
    EXPECT_EQ(g.next_plot().id, "trucks");
    g.s["plots"]["trucks"] = -1.0;
    g.s["plots"]["restaurant"] = -1.0;
    EXPECT_FALSE(g.next_plot().valid());
}

TEST(TownPlots, TheGoalBarFillsWithTheCoinsTowardThePrice) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    g.s["guide"] = Data::GUIDE_STEPS;
    g.s["coins"] = 600;
    // Nothing is ever paid toward a plot in play: the bar is the wallet against the price.
    GuidePlot plots[] = {{"cannery", false, false, 4, 1500, 0, -8.2, 5.8}};
    GuideGoal goal = g.guide_goal(plots);
    EXPECT_EQ(goal.kind, GuideGoal::Kind::Build);
    EXPECT_DOUBLE_EQ(goal.a, 600.0);
    EXPECT_DOUBLE_EQ(goal.b, 1500.0);
    // A stored amount paid counts too; the bar stops at the price, also with a huge wallet or
    // an edited save.
    plots[0].paid = 500;
    EXPECT_DOUBLE_EQ(g.guide_goal(plots).a, 1100.0);
    g.s["coins"] = INT64_MAX;
    plots[0].paid = INT64_MAX;
    EXPECT_DOUBLE_EQ(g.guide_goal(plots).a, 1500.0);
}

TEST(TownPlots, BuyingWithTheExactPriceAndOneCoinShort) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    light(g, 4);
    g.s["stats"]["sold"] = 60;
    g.s["stats"]["spent"] = 0;
    g.s["coins"] = 1499;
    EXPECT_FALSE(g.buy_plot("cannery"));
    EXPECT_EQ(g.s["coins"], 1499);
    EXPECT_FALSE(g.plot_built("cannery"));
    EXPECT_FALSE(g.s["plots"].contains("cannery"));
    g.s["coins"] = 1500;
    EXPECT_TRUE(g.buy_plot("cannery"));
    EXPECT_EQ(g.s["coins"], 0);
    EXPECT_EQ(g.stat("spent"), 1500);
    EXPECT_EQ(g.s["plots"]["cannery"], -1.0);
    // Built once: a second purchase, an unknown plot and a locked one are refused.
    g.s["coins"] = 100000;
    EXPECT_FALSE(g.buy_plot("cannery"));
    EXPECT_FALSE(g.buy_plot("garden"));
    EXPECT_FALSE(g.buy_plot("restaurant"));
    EXPECT_EQ(g.s["coins"], 100000);
}

TEST(TownPlots, AnotherHarbourKeepsItsOwnPlots) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    g.s["plots"]["cannery"] = -1.0;
    g.s["unlocked"] = Json::array({"r1", "r2"});
    g.switch_region("r2");
    EXPECT_FALSE(g.plot_built("cannery"));
    EXPECT_EQ(g.plot_cost("cannery"), Data::round_nice(1500 * Data::region("r2").cost));
    g.switch_region("r1");
    EXPECT_TRUE(g.plot_built("cannery"));
}

TEST(TownPlots, ValuesOfTheWrongTypeKeepTheirDefaults) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    g.s["plots"] = Json{{"cannery", "built"}, {"trucks", true}, {"restaurant", -1}, {"x", {1}}};
    EXPECT_FALSE(g.plot_built("cannery"));
    EXPECT_FALSE(g.plot_built("trucks"));
    EXPECT_TRUE(g.plot_built("restaurant"));
    EXPECT_EQ(g.plot_price_left("cannery"), 1500);
    g.town_fixups();
    EXPECT_EQ(g.s["plots"], (Json{{"restaurant", -1}}));
    g.s["plots"] = "all of them";
    g.town_fixups();
    EXPECT_EQ(g.s["plots"], Json::object());
}

TEST(Cannery, CapacitiesBatchesAndLines) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    const int caps[] = {20, 40, 80, 150, 250, 400, 600, 900, 900};
    const int batches[] = {2, 3, 4, 6, 8, 10, 12, 15, 15};
    for (int lv = 0; lv < 9; ++lv) {
        g.s["up"]["canCap"] = lv;
        g.s["up"]["canBatch"] = lv;
        EXPECT_EQ(g.can_cap(), caps[lv]) << lv;
        EXPECT_EQ(g.can_batch(), batches[lv]) << lv;
    }
    for (int lv = 0; lv <= 3; ++lv) {
        g.s["up"]["canSlots"] = lv;
        EXPECT_EQ(g.can_slots(), 1 + lv);
    }
    g.s["up"]["canSlots"] = 99;  // a damaged save: its top level holds
    EXPECT_EQ(g.can_slots(), 4);
}

TEST(Cannery, FillingTime) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    EXPECT_DOUBLE_EQ(g.can_dur(), 8.0);
    g.s["up"]["canSpeed"] = 12;
    EXPECT_NEAR(g.can_dur(), 2.259, 5e-4);
    g.s["up"]["canSpeed"] = 40;  // the 1.2 s floor, before research
    EXPECT_DOUBLE_EQ(g.can_dur(), 1.2);
    g.s["research"]["hands"] = 2;
    EXPECT_DOUBLE_EQ(g.can_dur(), 1.2 * 0.9);
}

TEST(Cannery, CanValuesAndTheirRounding) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    struct Case {
        const char* item;
        int64_t value;
    };
    // Canning fish three times the fish price, any other 1.4 times; variants multiply.
    for (Case c : {Case{"can|hamsi|normal", 24}, Case{"can|hamsi|shiny", 48},
                   Case{"can|istavrit|golden", 150}, Case{"can|mercan|normal", 364}})
        EXPECT_EQ(g.can_value(c.item), c.value) << c.item;
    EXPECT_DOUBLE_EQ(g.can_mult("sardalya"), 3.0);
    EXPECT_DOUBLE_EQ(g.can_mult("mercan"), 1.4);
    // Rounded to the nearest coin: 8 × 1.15 × 3 = 27.6.
    g.s["up"]["quality"] = 1;
    EXPECT_EQ(g.can_value("can|hamsi|normal"), 28);
    EXPECT_EQ(g.value_of("can|hamsi|normal"), 28);
    EXPECT_EQ(g.value_of("pack|hamsi|normal"), 9);
    // The restaurant festival raises it by half.
    g.s["up"]["quality"] = 0;
    f.clock.advance(-7 * 86400.0);
    ASSERT_EQ(g.event().id, "feast");
    EXPECT_DOUBLE_EQ(g.town_mult(), 1.5);
    EXPECT_EQ(g.can_value("can|hamsi|normal"), 36);
    EXPECT_DOUBLE_EQ(g.menu_mult(), 3.0);
    f.clock.advance(7 * 86400.0);
    // The head chef captain raises the town's factor.
    g.s["up"]["quality"] = 0;
    g.s["capt"]["asci"] = Json{{"lv", 1}, {"cards", 0}};
    EXPECT_DOUBLE_EQ(g.town_mult(), 1.0 + g.capt_bonus("asci"));
    EXPECT_EQ(g.can_value("can|hamsi|normal"), std::llround(24 * g.town_mult()));
}

TEST(Restaurant, TablesMealsAndMenu) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    EXPECT_EQ(g.table_count(), 2);
    g.s["up"]["tables"] = 8;
    EXPECT_EQ(g.table_count(), 10);
    g.s["up"]["tables"] = 50;
    EXPECT_EQ(g.table_count(), 10);
    EXPECT_DOUBLE_EQ(g.eat_time(), 14.0);
    g.s["up"]["chef"] = 12;
    EXPECT_NEAR(g.eat_time(), 14.0 * std::pow(0.88, 12), 1e-9);
    g.s["up"]["chef"] = 60;
    EXPECT_DOUBLE_EQ(g.eat_time(), 3.0);
    EXPECT_DOUBLE_EQ(g.menu_mult(), 2.0);
    g.s["up"]["menu"] = 15;
    EXPECT_DOUBLE_EQ(g.menu_mult(), 5.0);
}

TEST(Trucks, OrderSizesTimesAndLoading) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    const int64_t sizes[] = {20, 27, 36, 49, 66, 90, 121, 163, 221, 298, 402, 543, 733};
    for (int lv = 0; lv <= 12; ++lv) {
        g.s["up"]["truckSize"] = lv;
        EXPECT_EQ(g.order_size(), sizes[lv]) << lv;
    }
    EXPECT_DOUBLE_EQ(g.order_time(), 120.0);
    g.s["up"]["truckTime"] = 8;
    EXPECT_DOUBLE_EQ(g.order_time(), 280.0);
    EXPECT_DOUBLE_EQ(g.load_rate(), 2.0);
    g.s["up"]["truckLoad"] = 2;
    EXPECT_DOUBLE_EQ(g.load_rate(), 2.0 * 1.3 * 1.3);
    EXPECT_DOUBLE_EQ(g.truck_mult(), 1.0);
    g.s["capt"]["reis"] = Json{{"lv", 2}, {"cards", 0}};
    EXPECT_DOUBLE_EQ(g.truck_mult(), 1.0 + g.capt_bonus("reis"));
}

TEST(TownRate, NothingBuiltEarnsNothing) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    minimal_harbour(g);
    EXPECT_DOUBLE_EQ(g.town_rate(), 0.0);
    // The cannery alone, or with the depot but no worker, sells no cans.
    g.s["plots"]["cannery"] = -1.0;
    g.s["up"]["canWorker"] = 1;
    EXPECT_DOUBLE_EQ(g.town_rate(), 0.0);
    g.s["plots"]["trucks"] = -1.0;
    g.s["up"]["canWorker"] = 0;
    EXPECT_DOUBLE_EQ(g.town_rate(), 0.0);
}

TEST(TownRate, TheRestaurantAndTheCannedTermsAtAPackOf1250) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    minimal_harbour(g);
    const double pv = g.avg_pack_value();
    ASSERT_NEAR(pv, 12.50, 0.005);
    // Two tables, 14 s a meal plus 4 s of walking, each plate adding one pack's worth.
    g.s["plots"]["restaurant"] = -1.0;
    const double restaurant = 2.0 / 18.0 * pv * 1.0;
    EXPECT_NEAR(g.town_rate(), restaurant, 1e-9);
    EXPECT_NEAR(g.town_rate(), 1.389, 5e-4);
    // One line of 2 cans per 8 s makes 0.25 a second; the orders take 20 per 97 s, the
    // narrower end.
    g.s["plots"]["cannery"] = -1.0;
    g.s["plots"]["trucks"] = -1.0;
    g.s["up"]["canWorker"] = 1;
    const double cans = 20.0 / (120.0 * 0.6 + 25.0);
    EXPECT_NEAR(g.town_rate(), restaurant + cans * pv * 1.8 * 1.5, 1e-9);
    EXPECT_NEAR(g.town_rate() - restaurant, 6.959, 5e-4);
    // Bigger orders: now the lines are the narrow end.
    g.s["up"]["truckSize"] = 12;
    EXPECT_NEAR(g.town_rate(), restaurant + 0.25 * pv * 2.7, 1e-9);
}

TEST(TownRate, FeedsOfflineEarningsAndTheOtherHarboursIncome) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    minimal_harbour(g);
    const int64_t plain = g.compute_offline(3600)["coins"].get<int64_t>();
    g.s["plots"]["restaurant"] = -1.0;
    const int64_t with_town = g.compute_offline(3600)["coins"].get<int64_t>();
    EXPECT_EQ(with_town,
              int64_t(std::floor((g.chain_rate() * g.avg_pack_value() + g.town_rate()) * 36.0)));
    EXPECT_GT(with_town, plain);
    // Travelled away, the harbour's town keeps earning for the harbour the player is in.
    g.s["unlocked"] = Json::array({"r1", "r2"});
    g.switch_region("r2");
    const double idle = g.other_regions_rate();
    const double r1 =
        g._with_region("r1", [&] { return g.chain_rate() * g.avg_pack_value() + g.town_rate(); });
    EXPECT_NEAR(idle, r1 * g.idle_eff(), 1e-9);
    EXPECT_GT(g._with_region("r1", [&] { return g.town_rate(); }), 0.0);
}

TEST(TownFixups, StrayItemsGoHomeAndOnlyRawFishAreCanned) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    g.s["crate"] = Json::array();
    g.s["shelf"] = Json::array();
    g.s["can_in"] =
        Json::array({"raw|hamsi|normal", "pack|hamsi|normal", "can|hamsi|shiny", 7, "nonsense"});
    g.s["can_out"] = Json::array({"can|hamsi|normal", "raw|istavrit|normal"});
    g.s["can_jobs"] =
        Json::array({Json{{"items", {"raw|hamsi|normal", "pack|mezgit|normal"}}, {"t", 3.5}},
                     Json{{"items", {"can|hamsi|golden"}}, {"t", 1.0}}, Json("a batch"),
                     Json{{"items", {"raw|hamsi|normal"}}, {"t", -4}}});
    g.s["cargo"] = Json::array({"can|sardalya|normal"});
    g.town_fixups();
    EXPECT_EQ(g.s["can_in"], Json::array({"raw|hamsi|normal"}));
    EXPECT_EQ(g.s["can_out"], Json::array({"can|hamsi|normal", "can|hamsi|shiny",
                                           "can|hamsi|golden", "can|sardalya|normal"}));
    EXPECT_EQ(g.s["crate"], Json::array({"raw|istavrit|normal"}));
    EXPECT_EQ(g.s["shelf"], Json::array({"pack|hamsi|normal", "pack|mezgit|normal"}));
    EXPECT_EQ(g.s["can_jobs"], Json::array({Json{{"items", {"raw|hamsi|normal"}}, {"t", 3.5}},
                                            Json{{"items", {"raw|hamsi|normal"}}, {"t", 0.0}}}));
    EXPECT_EQ(g.s["cargo"], Json::array());
}

TEST(TownFixups, OrdersOfAnUnknownKindEndAndTheirHandGoesHome) {
    GameFixture f;
    Game& g = *f.game;
    quiet_week(f);
    g.s["shelf"] = Json::array();
    g.s["order"] =
        Json{{"kind", "can"}, {"need", 24.0},  {"have", "x"},
             {"left", 50.5},  {"value", -3.0}, {"hand", {"can|hamsi|normal", "pack|hamsi|normal"}}};
    g.town_fixups();
    EXPECT_EQ(g.s["order"], (Json{{"kind", "can"},
                                  {"need", 24},
                                  {"have", 0},
                                  {"left", 50.5},
                                  {"value", 0.0},
                                  {"hand", {"can|hamsi|normal"}}}));
    EXPECT_EQ(g.s["shelf"], Json::array({"pack|hamsi|normal"}));
    g.s["order"] = Json{{"kind", "fish"}, {"need", 10}, {"hand", {"pack|hamsi|golden"}}};
    g.town_fixups();
    EXPECT_EQ(g.s["order"], Json::object());
    EXPECT_EQ(g.s["shelf"], Json::array({"pack|hamsi|normal", "pack|hamsi|golden"}));
    g.s["order"] = Json::array();
    g.town_fixups();
    EXPECT_EQ(g.s["order"], Json::object());
}
