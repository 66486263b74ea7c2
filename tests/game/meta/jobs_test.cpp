// The jobs controller: the side bar and the shop open its screens, the board and the boat refill
// once a second and pay through the reveal, the calendar opens itself once per scene.
#include <gtest/gtest.h>

#include "jobs_legacy_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

struct JobsTest : JobsFixture {
    JobsTest() {
        g.s["lang"] = "en";
        features({"missions", "chests", "shop", "free"});
        // Today's calendar reward taken, so it does not open by itself unless a test wants it.
        g.s["login"] = Json{{"day", 1}, {"last", g.today()}};
    }
};

}  // namespace

TEST_F(JobsTest, TheSideBarAndTheShopOpenTheJobsScreens) {
    hud->press_side("orders");
    EXPECT_EQ(hud->panel_open, "orders");
    EXPECT_EQ(panel().title, "📋 Order Board");
    hud->press_side("boat");
    EXPECT_EQ(hud->panel_open, "boat");
    EXPECT_EQ(panel().title, "⛵ Boat Trips");
    // The shop's calendar row opens the calendar, highlighted while today's reward waits.
    hud->press_side("shop");
    ASSERT_NE(row("Daily Login"), nullptr);
    EXPECT_FALSE(row("Daily Login")->highlight);
    g.s["login"]["last"] = "2025-12-31";
    hud->press_side("shop");
    ASSERT_NE(row("Daily Login"), nullptr);
    EXPECT_TRUE(row("Daily Login")->highlight);
    ASSERT_TRUE(hud->press_row(row_index("Daily Login")));
    EXPECT_EQ(hud->panel_open, "calendar");
    EXPECT_EQ(panel().rows.size(), 8u);
}

TEST_F(JobsTest, TheBoardFillsFromSalesAndADeliveryPaysThroughTheReveal) {
    step(1.0);
    ASSERT_EQ(g.orders().size(), 3u);
    hud->press_side("orders");
    ASSERT_EQ(panel().rows.size(), 4u);
    EXPECT_EQ(panel().rows[0].title.find("Orders from town"), 0u);
    EXPECT_NE(panel().rows[0].title.find("Board full"), std::string::npos);
    const hud::PanelRow& first = panel().rows[1];
    EXPECT_EQ(first.kind, hud::RowKind::Mission);
    EXPECT_EQ(first.state, "open");
    EXPECT_EQ(first.sub.find("⏳ "), 0u) << first.sub;
    // The stall's sales fill the order of that fish and the any-fish ones.
    const std::string fish = js::str(g.orders()[0], "sp", "");
    const int64_t n = js::i64(g.orders()[0], "n", 0);
    for (int64_t k = 0; k < n; ++k) owner->events.sold.emit("pack|" + fish + "|normal", 10);
    EXPECT_EQ(js::i64(g.orders()[0], "got", 0), n);
    step(1.0);
    EXPECT_EQ(panel().rows[1].state, "ready") << "the open board refills each second";
    EXPECT_EQ(hud->side("orders")->badge, std::to_string(g.orders_ready()));
    // Delivery: counted, festival points told, rewards revealed, then the board again.
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    ASSERT_TRUE(hud->press_row(1));
    EXPECT_EQ(g.stat("orders"), 1);
    EXPECT_EQ(owner->fest, Jobs::ORDER_POINTS);
    EXPECT_GT(js::i64(g.s, "pearls", 0), pearls);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Order delivered!");
    finish_reveal();
    EXPECT_EQ(hud->panel_open, "orders");
    EXPECT_GE(owner->saves, 1);
    // A second press on a stale row delivers nothing.
    const int64_t orders = g.stat("orders");
    jobs->claim_order(Json{{"sp", fish}, {"n", n}, {"end", 0}, {"r", "r1"}});
    EXPECT_EQ(g.stat("orders"), orders);
}

TEST_F(JobsTest, TheBoatGoesOutShowsItsWayAndComesBackWithItsRewards) {
    g.s["pearls"] = 20;
    hud->press_side("boat");
    ASSERT_EQ(panel().rows.size(), 4u);
    EXPECT_EQ(panel().rows[2].title, "Open Sea  ·  4h 0m");
    EXPECT_EQ(panel().rows[2].button.text, "SEND");
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_EQ(g.boat_trip(), 1);
    EXPECT_EQ(sounds_of("buy"), 1);
    EXPECT_EQ(owner->saves, 1);
    // On its way: a bar of the time gone and the pearls to bring it back now.
    step(1.0);
    ASSERT_EQ(panel().rows.size(), 3u);
    EXPECT_EQ(panel().rows[1].kind, hud::RowKind::Progress);
    EXPECT_EQ(panel().rows[1].sub, "Back in 3h 59m");
    EXPECT_EQ(panel().rows[2].title, "⚡ Bring back now  🦪 24");
    // Paid at the press, then collected at once: festival points by the trip's length.
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_TRUE(hud->toasts().empty() || last_toast() == g.t("notEnoughPearls"));
    EXPECT_EQ(g.boat_trip(), 1) << "24 pearls, 20 held";
    g.s["pearls"] = 30;
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 30 - 24 + 3);
    EXPECT_EQ(g.boat_trip(), -1);
    EXPECT_EQ(owner->fest, Jobs::TRIP_POINTS[1]);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "The boat is back!");
    finish_reveal();
    EXPECT_EQ(hud->panel_open, "boat");
    EXPECT_EQ(panel().rows.size(), 4u) << "the three trips on offer again";
    // A trip that ends while the game is closed: home at the next start, the badge says so.
    ASSERT_TRUE(g.send_boat(0));
    gf.clock.advance(2 * 3600);
    restart();
    step(1.0);
    EXPECT_TRUE(hud->side("boat")->badge_visible);
    EXPECT_EQ(hud->side("boat")->badge, "!");
    hud->press_side("boat");
    ASSERT_EQ(panel().rows.size(), 2u);
    EXPECT_TRUE(panel().rows[1].highlight);
    EXPECT_EQ(panel().rows[1].button.text, "COLLECT");
    ASSERT_TRUE(hud->press_row(1));
    EXPECT_EQ(owner->fest, Jobs::TRIP_POINTS[0]) << "the new scene's harbour heard it";
    EXPECT_EQ(js::i64(g.s["boat"], "trips", 0), 2);
}

TEST_F(JobsTest, TheCalendarOpensItselfOncePerSceneAfterFourSeconds) {
    g.s["login"] = Json{{"day", 0}, {"last", ""}};
    step(3.9);
    EXPECT_EQ(hud->panel_open, "") << "the harbour greets its player first";
    step(1.0);
    ASSERT_EQ(hud->panel_open, "calendar");
    EXPECT_EQ(panel().title, "📅 Daily Login");
    EXPECT_EQ(panel().rows[1].title, "Day 1");
    EXPECT_EQ(panel().rows[1].state, "ready");
    EXPECT_EQ(panel().rows[2].state, "open");
    hud->close_panel();
    step(3.0);
    EXPECT_EQ(hud->panel_open, "") << "once per scene";
    // Not for the automatic player, and not over another screen.
    restart();
    owner->set_bot(true);
    step(6.0);
    EXPECT_EQ(hud->panel_open, "");
    restart();
    hud->press_side("shop");
    step(6.0);
    EXPECT_EQ(hud->panel_open, "shop");
    hud->close_panel();
    step(1.0);
    EXPECT_EQ(hud->panel_open, "calendar") << "it waits for the screen to close";
}

TEST_F(JobsTest, ClaimingTheCalendarRevealsTheDayAndTheSeventhOpensAMagicChest) {
    g.s["login"] = Json{{"day", 1}, {"last", "2025-12-31"}};
    jobs->fill_calendar();
    EXPECT_EQ(panel().rows[1].state, "done");
    EXPECT_EQ(panel().rows[2].state, "ready");
    EXPECT_EQ(panel().rows[2].sub, "⏩ 15 min ×2");
    EXPECT_FALSE(hud->press_row(3)) << "only the next day";
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_EQ(g.card_n(15), 2);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Day 2 reward");
    finish_reveal();
    EXPECT_EQ(hud->panel_open, "") << "the calendar closes after its reward";
    jobs->fill_calendar();
    EXPECT_EQ(panel().rows[3].state, "open") << "tomorrow";
    // Day 7: the panel closes and the magic chest opens at once; the cycle starts again.
    g.s["login"] = Json{{"day", 6}, {"last", "2025-12-31"}};
    const int64_t chests = g.stat("chests");
    jobs->fill_calendar();
    ASSERT_TRUE(hud->press_row(7));
    EXPECT_EQ(g.stat("chests"), chests + 1);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Magic Chest");
    EXPECT_EQ(g.login_day(), 0);
    finish_reveal();
    jobs->fill_calendar();
    EXPECT_EQ(panel().rows[1].state, "open") << "day 1 of the next cycle waits for tomorrow";
}
