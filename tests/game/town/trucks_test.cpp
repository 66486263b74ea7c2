// The truck depot in the real harbour: the first order, the drive in, the loader's armfuls and
// trips, paying on departure with the full-order bonus, the time-out, the label, the cool-down
// and an order restored from the save.
#include <gtest/gtest.h>

#include "game/view/actor.h"
#include "town_fixture.h"

using qm::Json;

namespace {

Trucks& trucks(TownFixture& h) {
    return h.town().trucks;
}

Json order(const char* kind, int need, double left, Json hand = Json::array(), int have = 0,
           double value = 0) {
    return Json{{"kind", kind}, {"need", need},   {"have", have},
                {"left", left}, {"value", value}, {"hand", std::move(hand)}};
}

void depot_only(Json& s) {
    TownFixture::late(s);
    s["plots"] = Json{{"cannery", -1.0}, {"trucks", -1.0}};
}

// Steps until the truck is in `state`, at most `seconds`.
void until(TownFixture& h, const std::string& state, double seconds = 120) {
    for (double t = 0; t < seconds && trucks(h).truck_state != state; t += TownFixture::DT)
        h.frame();
}

}  // namespace

TEST(TruckOrders, TheFirstComesAfterTwelveSecondsAndDrivesIn) {
    TownFixture h([](Json& s) {
        TownFixture::late(s);
        s["plots"] = Json{{"trucks", -1.0}};  // no cannery: a pack order
    });
    h.listen();
    h.run(12.0 - TownFixture::DT);
    EXPECT_TRUE(h.s()["order"].empty());
    EXPECT_EQ(trucks(h).truck_state, "away");
    EXPECT_FALSE(trucks(h).truck->visible);
    h.frame();
    const Json& o = h.s()["order"];
    EXPECT_EQ(o["kind"], "pack");
    EXPECT_EQ(o["need"], 20);
    EXPECT_EQ(o["have"], 0);
    EXPECT_DOUBLE_EQ(o["left"].get<double>(), 120.0);
    EXPECT_TRUE(h.toasted("🚚 New order: 20 packs · 2:00"));
    EXPECT_TRUE(h.heard("ting"));
    EXPECT_EQ(trucks(h).truck_state, "arriving");
    EXPECT_TRUE(trucks(h).truck->visible);
    EXPECT_FALSE(trucks(h).loader_visible());
    // 2.4 s later it stands at the park and the driver steps out; the time ran meanwhile.
    until(h, "loading", 3.0);
    EXPECT_EQ(trucks(h).truck_state, "loading");
    EXPECT_NEAR(trucks(h).truck->position().z, town::PARK.z, 1e-4);
    EXPECT_TRUE(trucks(h).loader_visible());
    EXPECT_NEAR(h.s()["order"]["left"].get<double>(), 120.0 - 2.4, 0.1);
    EXPECT_EQ(trucks(h).label.text(), "📦 0/20\n⏱ 1:58");
    EXPECT_EQ(trucks(h).label.outline_color(), qm::hex("23804A"));
}

TEST(TruckOrders, ArmfulsAndTrips) {
    TownFixture h(TownFixture::built);
    // A trip is 8.84 s for cans and 3.58 s for packs, so an armful is 18 cans or 8 packs...
    EXPECT_EQ(trucks(h).armful(town::CAN_PICK), 18);
    EXPECT_EQ(trucks(h).armful(town::SHELF_PICK), 8);
    // ... reaching the cap of 60 at forklift 5 for cans and 9 for packs.
    h.s()["up"]["truckLoad"] = 4;
    EXPECT_LT(trucks(h).armful(town::CAN_PICK), 60);
    h.s()["up"]["truckLoad"] = 5;
    EXPECT_EQ(trucks(h).armful(town::CAN_PICK), 60);
    h.s()["up"]["truckLoad"] = 8;
    EXPECT_LT(trucks(h).armful(town::SHELF_PICK), 60);
    h.s()["up"]["truckLoad"] = 9;
    EXPECT_EQ(trucks(h).armful(town::SHELF_PICK), 60);
    EXPECT_EQ(Trucks::pick_point("can").x, town::CAN_OUT.x + 1.0);
}

TEST(TruckOrders, AnArmfulNeverExceedsWhatTheOrderStillNeeds) {
    TownFixture h([](Json& s) {
        depot_only(s);
        s["order"] = order("pack", 23, 100.0, Json::array(), 20, 200.0);
        s["shelf"] = Json::array();
        for (int i = 0; i < 50; ++i) s["shelf"].push_back("pack|hamsi|normal");
    });
    for (int i = 0; i < 400 && trucks(h).loader_state != "to_truck"; ++i) h.frame();
    EXPECT_EQ(h.s()["order"]["hand"].size(), 3u);
    EXPECT_EQ(h.count("shelf"), 47u);
}

TEST(TruckOrders, AFullOrderPaysTheBonusAndTheTruckLeaves) {
    TownFixture h([](Json& s) {
        depot_only(s);
        s["order"] = order("can", 4, 100.0);
        s["can_out"] = Json::array(
            {"can|hamsi|normal", "can|hamsi|normal", "can|istavrit|golden", "can|mezgit|normal"});
        s["coins"] = 0;
    });
    h.listen();
    const int64_t sold = h.game->stat("sold");
    // What the four cans are worth: anchovies 3 × 8, a golden horse mackerel 3 × 10 × 5, a
    // whiting (no canning fish) 1.4 × 16.
    const double value = 24 + 24 + 150 + 22;
    h.frame();
    EXPECT_EQ(trucks(h).truck_state, "loading");
    for (int i = 0; i < 800 && !h.s()["order"].empty(); ++i) h.frame();
    ASSERT_TRUE(h.s()["order"].empty());
    // Full: the value × 1.8 straight into the wallet.
    EXPECT_EQ(h.s()["coins"], int64_t(value * 1.8));
    EXPECT_DOUBLE_EQ(h.game->income_by_source["trucks"], std::floor(value * 1.8));
    EXPECT_EQ(h.game->stat("sold"), sold + 4);
    EXPECT_EQ(h.hud().banner().title, "ORDER COMPLETE!");
    EXPECT_EQ(h.hud().banner().sub, "+" + h.game->money(std::floor(value * 1.8)));
    EXPECT_TRUE(h.heard("fanfare"));
    EXPECT_EQ(h.count("can_out"), 0u);
    EXPECT_EQ(trucks(h).truck_state, "boarding");
    EXPECT_FALSE(trucks(h).label.visible());
    // The driver walks back to the cab, then the truck pulls away; the cool-down waits for it.
    const double cool = trucks(h).order_cool;
    until(h, "leaving", 10);
    EXPECT_EQ(trucks(h).truck_state, "leaving");
    EXPECT_FALSE(trucks(h).loader_visible());
    EXPECT_DOUBLE_EQ(cool, 25.0);
    until(h, "away", 3);
    EXPECT_EQ(trucks(h).truck_state, "away");
    EXPECT_FALSE(trucks(h).truck->visible);
    // The next order 25 s after the truck left the park.
    const double left = trucks(h).order_cool;
    EXPECT_LT(left, 25.0);
    EXPECT_GT(left, 22.0);
    h.run(left - TownFixture::DT);
    EXPECT_TRUE(h.s()["order"].empty());
    h.steps(2);
    EXPECT_FALSE(h.s()["order"].empty());
}

TEST(TruckOrders, OutOfTimeItPaysWhatWasLoadedAndTheHandGoesBack) {
    TownFixture h([](Json& s) {
        depot_only(s);
        s["order"] = order("pack", 30, 0.1, Json::array({"pack|hamsi|normal", "pack|hamsi|golden"}),
                           5, 50.0);
        s["shelf"] = Json::array({"pack|kefal|normal"});
        s["coins"] = 0;
    });
    h.listen();
    h.run(0.5);
    EXPECT_TRUE(h.s()["order"].empty());
    EXPECT_EQ(h.s()["coins"], 50);
    EXPECT_TRUE(h.toasted("Time's up, the truck left half loaded  +" + h.game->money(50)));
    EXPECT_TRUE(h.heard("coin"));
    // The loader's hand is back on the shelf, past its limit if need be.
    EXPECT_EQ(h.s()["shelf"],
              Json::array({"pack|kefal|normal", "pack|hamsi|normal", "pack|hamsi|golden"}));
}

TEST(TruckOrders, TheLabelTurnsRedInTheLastThirtySeconds) {
    TownFixture h([](Json& s) {
        depot_only(s);
        s["order"] = order("can", 20, 31.0);
    });
    h.frame();
    EXPECT_EQ(trucks(h).label.outline_color(), qm::hex("23804A"));
    EXPECT_EQ(trucks(h).label.text(), "🥫 0/20\n⏱ 0:31");
    h.run(1.0);
    EXPECT_EQ(trucks(h).label.outline_color(), qm::hex("E5483D"));
    EXPECT_EQ(trucks(h).label.text(), "🥫 0/20\n⏱ 0:30");
    // An empty pallet keeps the loader waiting at it.
    for (int i = 0; i < 200 && trucks(h).loader_state != "pick"; ++i) h.frame();
    h.frame();
    EXPECT_EQ(trucks(h).loader->bubble.text(), "…");
}

TEST(TruckOrders, ARestoredOrderKeepsItsTimeLeft) {
    TownFixture h([](Json& s) {
        depot_only(s);
        s["order"] = order("can", 24, 77.0, Json::array({"can|hamsi|normal"}), 2, 48.0);
    });
    // Time with the game closed does not count: the truck stands parked at once.
    h.clock.advance(3600);
    h.frame();
    EXPECT_EQ(trucks(h).truck_state, "loading");
    EXPECT_TRUE(trucks(h).truck->visible);
    EXPECT_NEAR(trucks(h).truck->position().x, town::PARK.x, 1e-4);
    EXPECT_TRUE(trucks(h).loader_visible());
    EXPECT_NEAR(h.s()["order"]["left"].get<double>(), 77.0 - TownFixture::DT, 1e-9);
    // The stored hand goes to the truck first.
    EXPECT_EQ(trucks(h).loader_state, "to_truck");
    for (int i = 0; i < 200 && trucks(h).loader_state != "to_src"; ++i) h.frame();
    EXPECT_EQ(h.s()["order"]["have"], 3);
    EXPECT_DOUBLE_EQ(h.s()["order"]["value"].get<double>(), 72.0);
    EXPECT_TRUE(h.s()["order"]["hand"].empty());
}
