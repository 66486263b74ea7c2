// The market rush, the other harbours' idle income, the voyage milestones and the badges the
// controller keeps current.
#include "game/state/data_meta.h"
#include "game/state/data_regions.h"
#include "meta_fixture.h"

namespace js = qm::js;

using TimerTest = MetaFixture;

// Runs the controller's clock forward with step and checks what it does without any press. Sales,
// earnings and unlocked harbours are set directly in the state, and the update then starts rushes,
// pays income and milestones and redraws badges. Several results appear only after a step, so even
// the badge checks advance time a little first. Baselines such as coins, pearls and the price
// multiplier are read beforehand, and the checks compare against them.
TEST_F(TimerTest, RushNeedsFortySalesAndRaisesPricesByHalf) {
    sold(39);
    step(400);
    EXPECT_EQ(g.rush_left(), 0.0) << "no rush before 40 sales";
    const double base = g.temp_mult();
    // The 400 s spent below 40 sales did not count: from here it still takes 200 s, so 199 s give
    // nothing and 200.2 s start the rush.
    sold(40);
    step(199);
    EXPECT_EQ(g.rush_left(), 0.0);
    step(1.2);
    EXPECT_GT(g.rush_left(), 33.0);
    EXPECT_LE(g.rush_left(), 35.0);
    EXPECT_DOUBLE_EQ(g.temp_mult(), base * 1.5);
    EXPECT_EQ(hud->banner().title, "MARKET RUSH!");
    EXPECT_EQ(hud->banner().sub, "Customers are flooding in · sales ×1.5");
    EXPECT_EQ(sounds.back(), "fanfare");
    EXPECT_GE(meta->rush_t, 235.0);
    EXPECT_LE(meta->rush_t, 360.0);
    // A rush lasts at most 35 s, so 36 s end it and the multiplier returns to its base.
    step(36);
    EXPECT_EQ(g.rush_left(), 0.0);
    EXPECT_DOUBLE_EQ(g.temp_mult(), base);
}

TEST_F(TimerTest, RushCountdownPausesWhileTheRevealShows) {
    sold(40);
    // Leaves about 50 s of the 200. Without the pause, the 100 s under the reveal would start the
    // rush; with it, the 60 s after the reveal do.
    step(150);
    meta->_open_chest("wood");
    ASSERT_TRUE(hud->rewards_open());
    const double left = meta->rush_t;
    step(100);
    EXPECT_DOUBLE_EQ(meta->rush_t, left);
    EXPECT_EQ(g.rush_left(), 0.0);
    finish_reveal();
    step(60);
    EXPECT_GT(g.rush_left(), 0.0);
}

TEST_F(TimerTest, OtherHarboursPayTheirIdleIncome) {
    // A second, fully automated harbour the player is not in.
    g.s["unlocked"] = qm::Json::array({"r1", "r2"});
    // A copy, so the hires added below go to r2 alone and the current harbour's upgrades stay as
    // they are.
    qm::Json up = g.s["up"];
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        up[id] = 1;
    g.s["regions"]["r2"] = qm::Json{{"up", up}};
    const double expect = g.other_regions_rate();
    ASSERT_GT(expect, 0.0);
    step(0.1);
    EXPECT_DOUBLE_EQ(meta->idle_rate, expect);
    EXPECT_TRUE(hud->wallet().idle_visible);
    const int64_t coins = js::i64(g.s, "coins", 0), earned = g.stat("earned");
    step(60);
    const double paid = double(js::i64(g.s, "coins", 0) - coins);
    // The rate is per second. The tolerance allows one coin for the fraction held back and 0.2 s
    // of income for step timing.
    EXPECT_NEAR(paid, expect * 60, 1.0 + expect * 0.2);
    EXPECT_EQ(g.stat("earned") - earned, int64_t(paid));
    EXPECT_LT(meta->idle_acc, 1.0) << "only whole coins are paid; the fraction waits";
    EXPECT_NEAR(g.income_by_source["idle"], paid, 1e-9);
}

TEST_F(TimerTest, VoyageMilestonesArePaidOnceEach) {
    g.s["feat"] = qm::Json::array({"map"});
    step(0.2);
    // Created by the update above. The copy keeps the starting earnings "e", from which each
    // milestone is measured.
    const qm::Json v = g.voyage();
    ASSERT_EQ(js::str(v, "r", ""), "r2");
    const double price = double(Data::region("r2").price);
    const int64_t start = js::i64(v, "e", 0);
    const int64_t p0 = js::i64(g.s, "pearls", 0);

    // Just below a quarter of the price, so nothing may be paid. The next write rounds up with
    // ceil to reach the quarter even when it is not a whole number.
    g.s["stats"]["earned"] = start + int64_t(price * 0.25) - 1;
    step(1);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0);
    g.s["stats"]["earned"] = start + int64_t(std::ceil(price * 0.25));
    step(0.2);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0 + 5);
    EXPECT_NEAR(g.boost_left(), 600, 1);
    EXPECT_EQ(hud->banner().title, "🧭 25% of the way there!");
    EXPECT_EQ(hud->banner().sub, "+5 🦪 · 10 min 2× earnings");
    EXPECT_EQ(js::num_int(g.s["voyage"], "got", 0), 1);
    step(5);
    // The count "got" lives in the state, not in the controller, so the rebuilt one knows that the
    // first milestone is taken.
    make();  // the game reopened: the milestone is not paid again
    step(5);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0 + 5);

    // A run mode steering the camera holds the next one back.
    owner->steered = true;
    // 80% passes both the 50% and the 75% mark. They are paid one per update once the camera is
    // free, 10 and then 15, making 5 + 10 + 15 = 30.
    g.s["stats"]["earned"] = start + int64_t(price * 0.8);
    step(1);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0 + 5);
    owner->steered = false;
    step(0.2);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0 + 5 + 10);
    step(0.2);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0 + 5 + 10 + 15);
    EXPECT_EQ(hud->banner().title, "🧭 75% of the way there!");
    step(5);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p0 + 30) << "all three taken";
}

TEST_F(TimerTest, BarAndBadgesAreKeptCurrent) {
    chest(0, "gold");
    g.s["free_n"] = 2;
    step(0.1);
    EXPECT_EQ(hud->chest_slots()[0].drawn.kind, "gold");
    EXPECT_EQ(hud->chest_slots()[0].drawn.state, "locked");
    EXPECT_EQ(hud->chest_slots()[1].drawn.state, "empty");
    EXPECT_EQ(hud->side("free")->badge, "2");
    // The lab badge: "!" while a research is affordable and none runs.
    pearls(2);
    step(0.1);
    EXPECT_EQ(hud->side("lab")->badge, "");
    pearls(3);
    step(0.1);
    EXPECT_EQ(hud->side("lab")->badge, "!");
    ASSERT_TRUE(g.start_research(Data::RESEARCH()[0].id));
    // Plenty of pearls, so the badge can be missing only because a research is running.
    pearls(100);
    step(0.1);
    EXPECT_EQ(hud->side("lab")->badge, "") << "no badge while a research runs";
    // The missions badge counts what can be claimed.
    g.refresh_missions();
    // A target of 0 is met at once, which gives the badge one mission to count.
    g.s["missions"]["list"][0]["n"] = 0;
    step(0.2);
    EXPECT_EQ(hud->side("missions")->badge, "1");
}
