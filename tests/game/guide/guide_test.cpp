// The first-play guide in the real harbour: the goal card and arrow of each kind of step, the
// rewards as plain numbers, several steps completed in one frame, damaged step numbers, and the
// long-term goals once the guide is done (with a town standing in for the one to come).
#include <gtest/gtest.h>

#include <cmath>

#include "game/guide/guide_fixture.h"
#include "game/state/data.h"
#include "game/state/layout.h"

namespace js = qm::js;

namespace {

// The guide belongs to the current scene, so it is looked up at each use; a reference kept across
// restart() would dangle. The scene must have one, as the result is not checked for null.
Guide& guide(GuideHarbour& h) {
    return *h.main->find<Guide>();
}

TEST(Guide, NewGameShowsTheFirstGoalWithTheArrowOverTheFishingSpot) {
    GuideHarbour h;
    h.frame();
    const Hud::GoalView& card = h.hud().goal();
    EXPECT_EQ(card.title, "GOAL");
    EXPECT_EQ(card.text, "Go to the fishing spot and catch a fish");
    EXPECT_DOUBLE_EQ(card.bar_value, 0);
    EXPECT_DOUBLE_EQ(card.bar_max, 1);
    const qm::Node* arrow = guide(h).arrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->visible);
    EXPECT_NEAR(arrow->position().x, harbour::Z_SPOT.x, 1e-4);
    EXPECT_NEAR(arrow->position().z, harbour::Z_SPOT.z, 1e-4);
    // The height swings around ARROW_LIFT by at most ARROW_BOB, so the bob is the tolerance here.
    EXPECT_NEAR(arrow->position().y, Guide::ARROW_LIFT, Guide::ARROW_BOB + 1e-4);
    // It bobs and turns from frame to frame.
    const qm::vec3 before = arrow->position();
    const qm::quat turn = arrow->rotation();
    h.run(0.2);
    EXPECT_NE(arrow->position().y, before.y);
    EXPECT_NE(arrow->rotation(), turn);
}

TEST(Guide, TheFirstStepsFollowTheCountersWithTheArrowOnEachZone) {
    GuideHarbour h;
    // The rows build on each other, as no counter is reset. The first catch completes step 0 and
    // shows 1 of 3, the second shows 2 of 3, and the third completes that step and brings up the
    // next text.
    struct Case {
        const char* counter;  // raised by one before the frame
        const char* text;
        double a, b;
        harbour::Zone zone;
    } cases[] = {
        {"p_catches", "Catch 3 fish", 1, 3, harbour::Z_SPOT},
        {"p_catches", "Catch 3 fish", 2, 3, harbour::Z_SPOT},
        {"p_catches", "Drop the fish at the processing machine", 0, 1, harbour::Z_PROC_IN},
        {"drops", "Pick up the finished packs", 0, 1, harbour::Z_PROC_OUT},
        {"picks", "Put the packs on the counter", 0, 1, harbour::Z_SHELF},
        {"shelf_drops", "Collect the money at the till", 0, 1, harbour::Z_REGISTER},
    };
    h.frame();
    for (const Case& c : cases) {
        h.game->add_stat(c.counter, 1);
        // A little longer than CARD_EVERY, so that the card has caught up with the counter before
        // it is read.
        h.run(Guide::CARD_EVERY + 0.05);
        EXPECT_EQ(h.hud().goal().text, c.text) << c.counter;
        EXPECT_DOUBLE_EQ(h.hud().goal().bar_value, c.a) << c.text;
        EXPECT_DOUBLE_EQ(h.hud().goal().bar_max, c.b) << c.text;
        const qm::Node* arrow = guide(h).arrow();
        EXPECT_TRUE(arrow->visible) << c.text;
        EXPECT_NEAR(arrow->position().x, c.zone.x, 1e-4) << c.text;
        EXPECT_NEAR(arrow->position().z, c.zone.z, 1e-4) << c.text;
    }
    EXPECT_EQ(h.coins(), 0) << "the first five steps pay nothing";
}

TEST(Guide, TheTillStepPaysTwentyAsAPlainNumberOverThePlayer) {
    GuideHarbour h;
    // Starts right at the till step with its condition already met, so a single frame completes
    // it.
    h.s()["guide"] = 5;
    h.s()["stats"]["collects"] = 1;
    const int64_t earned = h.game->stat("earned");
    h.frame();
    EXPECT_EQ(js::num_int(h.s(), "guide", 0), 6);
    EXPECT_EQ(h.coins(), 20);
    // Guide coins are a pat on the back, not earnings of the harbour.
    EXPECT_EQ(h.game->stat("earned"), earned);
    EXPECT_DOUBLE_EQ(h.game->income_by_source["guide"], 20);
    // Exactly one float, and its text carries no currency sign.
    ASSERT_EQ(h.hud().floats().size(), 1u);
    EXPECT_EQ(h.hud().floats()[0].text, "+20");
    EXPECT_TRUE(h.toasted("Goal complete!"));
    EXPECT_EQ(h.heard("ting"), 1);
}

TEST(Guide, AnUpgradeStepShowsItsLockUntilOpenThenCoinsAgainstThePrice) {
    GuideHarbour h;
    h.s()["guide"] = 6;
    // With nothing collected yet the upgrade is locked, so the card tells what opens it and the
    // arrow has no place to show.
    h.frame();
    EXPECT_EQ(h.hud().goal().text, "Opens after collecting money at the till");
    EXPECT_FALSE(guide(h).arrow()->visible);

    h.s()["stats"]["collects"] = 1;
    h.s()["coins"] = 30;
    h.run(Guide::CARD_EVERY + 0.05);
    const int64_t price = h.game->upgrade_cost("fisher");
    // Makes sure that 30 coins are too few, so that the bar below is partly filled.
    ASSERT_GT(price, 30);
    EXPECT_EQ(h.hud().goal().text, "Hire your first fisher (Pier)");
    EXPECT_DOUBLE_EQ(h.hud().goal().bar_value, 30);
    EXPECT_DOUBLE_EQ(h.hud().goal().bar_max, double(price));
    // Plain numbers, not money, even for coins against a price.
    EXPECT_EQ(h.hud().goal().title, "GOAL   30 / " + Game::fmt(double(price)));
    const qm::Node* arrow = guide(h).arrow();
    EXPECT_TRUE(arrow->visible);
    // The arrow stands over the station that sells the upgrade, here the pier's.
    EXPECT_NEAR(arrow->position().x, Data::station("dock").x, 1e-4);
    EXPECT_NEAR(arrow->position().z, Data::station("dock").z, 1e-4);
}

TEST(Guide, AnOldSaveCompletesEveryReachedStepInOneFrameAndEachPays) {
    GuideHarbour h;
    qm::Json& st = h.s()["stats"];
    st["p_catches"] = 40;
    st["drops"] = 9;
    st["picks"] = 9;
    st["shelf_drops"] = 9;
    st["collects"] = 4;
    st["sold"] = 12;  // short of a sales chest, whose ting would mix in
    h.s()["up"]["fisher"] = 1;
    h.s()["up"]["light"] = 1;
    // Steps 0-8 are reached; the basket (step 9) is not.
    h.frame();
    // One frame runs through all nine reached steps and stops at the first one not met.
    EXPECT_EQ(js::num_int(h.s(), "guide", 0), 9);
    // Steps 0 to 4 pay nothing; steps 5 to 8 pay 20, 20, 30 and 30, together 100 coins.
    EXPECT_EQ(h.coins(), 20 + 20 + 30 + 30);
    std::vector<std::string> floats;
    for (const auto& f : h.hud().floats()) floats.push_back(f.text);
    EXPECT_EQ(floats, (std::vector<std::string>{"+20", "+20", "+30", "+30"}));
    // One sound for each completed step, paid or not: nine sounds against four floats.
    EXPECT_EQ(h.heard("ting"), 9);
    EXPECT_EQ(h.hud().goal().text, "Get a bigger basket (Pier)");
    // Nothing more happens while the basket waits.
    h.run(1.0);
    // Another second changes nothing, so a completed step is not paid a second time.
    EXPECT_EQ(js::num_int(h.s(), "guide", 0), 9);
    EXPECT_EQ(h.heard("ting"), 9);
}

TEST(Guide, ADamagedStepNumberIsHeldToTheTable) {
    struct Case {
        qm::Json saved;
        int index;
    } cases[] = {{99, 16}, {-3, 0}, {"seven", 0}, {2.7, 2}, {nullptr, 0}, {1e300, 16}};
    // 16 is the number after the last step and means the guide is done, so 99 and 1e300 both end
    // there. Negative numbers, text and null start from 0, and 2.7 loses its fraction. In C++
    // converting 1e300 straight to int is undefined, so it has to be limited first.
    for (const Case& c : cases) {
        GuideHarbour h;
        h.s()["guide"] = c.saved;
        // The number is put right when a scene starts, so the damaged value needs a new start over
        // the same game. The check comes before any frame.
        h.restart();
        EXPECT_EQ(h.s()["guide"], c.index) << c.saved.dump();
        // Whatever the number became, the card must have a goal to show.
        h.frame();
        EXPECT_FALSE(h.hud().goal().text.empty()) << c.saved.dump();
    }
}

TEST(Guide, AfterTheLastStepTheNextHarbourThenTotalEarnings) {
    GuideHarbour h;
    h.s()["guide"] = 16;
    h.s()["coins"] = 1234;
    // The town built: its goals are behind the player.
    h.s()["plots"] = qm::Json{{"cannery", -1.0}, {"trucks", -1.0}, {"restaurant", -1.0}};
    // A plot value of -1 stands for built. With all three built, the next locked harbour is the
    // goal.
    h.frame();
    EXPECT_EQ(h.hud().goal().text, "🗺 Open Atlantic Ocean (Map)");
    EXPECT_DOUBLE_EQ(h.hud().goal().bar_max, double(Data::region("r2").price));
    EXPECT_FALSE(guide(h).arrow()->visible);

    // With every harbour unlocked only the total earnings are left as a goal.
    for (const char* r : {"r1", "r2", "r3", "r4", "r5"}) h.s()["unlocked"].push_back(r);
    h.s()["stats"]["earned"] = 12345;
    h.run(Guide::CARD_EVERY + 0.05);
    EXPECT_EQ(h.hud().goal().text, "Total earnings");
    EXPECT_DOUBLE_EQ(h.hud().goal().bar_max, 100000);
    // Earnings are shown as money, unlike the plain coin numbers of an upgrade step.
    EXPECT_EQ(h.hud().goal().title,
              "TOTAL EARNINGS   " + h.game->money(12345) + " / " + h.game->money(100000));
}

// ---- the town's goals, with a town standing in for the one to come --------------------------

struct GuideOnFake : MetaFixture {
    // Declared before the guide, so it is destroyed after it: members go in reverse order, and the
    // guide never outlives the town it looks at.
    FakeTown town;
    std::unique_ptr<Guide> guide;
    GuideOnFake() {
        // The town joins the controllers before the guide is made and started, so the guide can
        // find it.
        owner->add(&town);
        // Past the last step, so every test on this fixture begins with the long-term goals.
        g.s["guide"] = 16;
        guide = std::make_unique<Guide>(*owner);
        guide->start();
    }
    void frame(double dt = 0.05) {
        // No scene drives the frames here: the guide sets the goal first, then the HUD takes its
        // update.
        guide->step(dt);
        hud->update(dt);
    }
};

TEST_F(GuideOnFake, ABuyablePlotIsTheGoalWithWhatWasPaidSoFar) {
    // The cannery is neither built nor waiting for the lighthouse, and 350 of its 2000 coins are
    // paid. The restaurant still waits for level 7, so it is passed over.
    town.list = {{"cannery", false, false, 4, 2000, 350, -8.2, 5.8},
                 {"restaurant", false, true, 7, 9000, 0, -2.8, 9.4}};
    frame();
    EXPECT_EQ(hud->goal().text, "🏗 Buy the Cannery plot");
    EXPECT_DOUBLE_EQ(hud->goal().bar_value, 350);
    EXPECT_DOUBLE_EQ(hud->goal().bar_max, 2000);
    // Checked first, since the coordinates only mean something when the goal has a target.
    ASSERT_TRUE(guide->goal().has_target);
    EXPECT_DOUBLE_EQ(guide->goal().x, -8.2);
    EXPECT_TRUE(guide->arrow()->visible);
}

TEST_F(GuideOnFake, APlotWaitingForTheLighthouseAsksForItsLevel) {
    g.s["up"]["light"] = 2;  // level 3
    g.s["coins"] = 100;
    // The cannery is built and the other two wait for levels 6 and 7; the goal names 6, the nearer
    // one.
    town.list = {{"cannery", true, false, 4, 2000, 2000, -8.2, 5.8},
                 {"trucks", false, true, 6, 5000, 0, 8.6, 3.6},
                 {"restaurant", false, true, 7, 9000, 0, -2.8, 9.4}};
    frame();
    EXPECT_EQ(hud->goal().text, "🗼 Raise the lighthouse to level 6");
    EXPECT_DOUBLE_EQ(hud->goal().bar_value, 100);
    // The bar measures the coins against the next lighthouse upgrade only, not against the whole
    // way to level 6.
    EXPECT_DOUBLE_EQ(hud->goal().bar_max, double(g.upgrade_cost("light")));
    EXPECT_DOUBLE_EQ(guide->goal().x, Data::station("light").x);

    // Every plot built: on to the next harbour.
    for (GuidePlot& p : town.list) p.built = true;
    // One frame as long as CARD_EVERY, so that the card shows the new goal at once.
    frame(Guide::CARD_EVERY);
    EXPECT_EQ(hud->goal().text, "🗺 Open Atlantic Ocean (Map)");
}

TEST_F(GuideOnFake, WithoutATownTheTownGoalsAreSkipped) {
    owner->list.erase(owner->list.begin());  // the town
    // A second guide is needed because the fixture's own was started with the town present. Only
    // this one is stepped, so the card shows its goal.
    Guide alone(*owner);
    alone.start();
    alone.step(0.05);
    EXPECT_EQ(hud->goal().text, "🗺 Open Atlantic Ocean (Map)");
}

}  // namespace
