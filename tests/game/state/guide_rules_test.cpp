// The guide's rules and the welcome-back earnings on a bare Game: step progress and rewards, the
// damaged step number, the goal card's numbers, the big goal's end, and the pending earnings of
// the time away.
#include <gtest/gtest.h>

#include <limits>

#include "game/state/data_guide.h"
#include "game/state/data_regions.h"
#include "game_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

// The target is strictly above the earnings, so 1000 already aims at 10000, and it is held between
// 1000 and 10^18. At the int64 maximum, about 9.22 × 10^18, the next power of ten would not fit
// the type, so the target stays at 10^18, below the earnings.
TEST(GuideRules, TheBigGoalEndsAtTheFirstPowerOfTenAboveTheEarnings) {
    struct Case {
        int64_t earned, target;
    } cases[] = {
        {0, 1000},
        {500, 1000},
        {999, 1000},
        {1000, 10000},
        {12345, 100000},
        {99999, 100000},
        {100000, 1000000},
        // Where a floating-point logarithm lands on the power itself.
        {999'999'999'999'999LL, 1'000'000'000'000'000LL},
        {1'000'000'000'000'000LL, 10'000'000'000'000'000LL},
        {std::numeric_limits<int64_t>::max(), 1'000'000'000'000'000'000LL},
        {-5, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(Game::big_goal_target(c.earned), c.target) << c.earned;
}

// A call moves the guide one step at most. A refused call still writes the reward, turning the -1
// put there beforehand into 0, so a caller never reads a stale amount.
TEST(GuideRules, EachStepPaysOnceAsGuideIncomeAndTheIndexStaysInTheTable) {
    GameFixture f;
    Game& g = *f.game;
    int reward = -1;
    EXPECT_FALSE(g.guide_advance(reward));
    EXPECT_EQ(reward, 0);
    // Three catches meet the first two steps but not the third: two calls succeed, the next is
    // refused and the index rests at 2.
    g.s["stats"]["p_catches"] = 3;
    EXPECT_TRUE(g.guide_advance(reward));
    EXPECT_TRUE(g.guide_advance(reward));
    EXPECT_FALSE(g.guide_advance(reward));
    EXPECT_EQ(g.guide_index(), 2);

    // Step 15 is the last one, met here by one level of the dock. Advancing past it leaves the
    // index at GUIDE_STEPS, the value that means the guide is finished.
    g.s["guide"] = 15;
    g.s["up"]["dock"] = 1;
    // The 150 goes to the coins but not to the "earned" total, unlike the offline earnings further
    // down, which raise both.
    const int64_t earned = g.stat("earned");
    ASSERT_TRUE(g.guide_advance(reward));
    EXPECT_EQ(reward, 150);
    EXPECT_EQ(js::i64(g.s, "coins", 0), 150);
    EXPECT_EQ(g.stat("earned"), earned);
    EXPECT_EQ(g.guide_index(), Data::GUIDE_STEPS);
    EXPECT_FALSE(g.guide_advance(reward));

    // Past the table, negative, text, array and not-a-number: each must still give an index from 0
    // to GUIDE_STEPS. Progress asked for just outside either end of the table is 0.
    for (const Json& bad : {Json(99), Json(-1), Json("x"), Json::array(), Json(std::nan(""))}) {
        g.s["guide"] = bad;
        const int i = g.guide_index();
        EXPECT_TRUE(i >= 0 && i <= Data::GUIDE_STEPS) << bad.dump();
        EXPECT_EQ(g.guide_progress(-1), 0);
        EXPECT_EQ(g.guide_progress(Data::GUIDE_STEPS), 0);
    }
}

TEST(GuideRules, TheNextHarbourGoalCarriesTheVoyageInItsTitle) {
    GameFixture f;
    Game& g = *f.game;
    g.s["guide"] = Data::GUIDE_STEPS;
    g.s["feat"] = Json::array({"map"});
    const int64_t price = Data::region("r2").price;
    // "got" counts the milestones already paid: with one paid the title points at 50%, with three
    // there is none left to show.
    g.s["voyage"] = Json{{"r", "r2"}, {"e", 0}, {"got", 1}};
    g.s["stats"]["earned"] = price * 42 / 100;
    const GuideGoal goal = g.guide_goal({});
    EXPECT_EQ(goal.kind, GuideGoal::Kind::Region);
    EXPECT_TRUE(goal.money);
    EXPECT_FALSE(goal.has_target);
    EXPECT_EQ(g.guide_title(goal), "GOAL  🎁 42%→50%");
    // Every milestone paid: a plain title.
    g.s["voyage"]["got"] = 3;
    EXPECT_EQ(g.guide_title(g.guide_goal({})), "GOAL");
}

TEST(GuideRules, NoLighthouseGoalPastItsTopLevel) {
    GameFixture f;
    Game& g = *f.game;
    g.s["guide"] = Data::GUIDE_STEPS;
    // At the top level the plot's demand for level 99 cannot be worked toward, so the goal falls
    // through to the next harbour. At level 1 the same plot does give the lighthouse goal.
    g.s["up"]["light"] = g.upgrade_max("light");
    const GuidePlot plots[] = {{"restaurant", false, true, 99, 9000, 0, 0, 0}};
    EXPECT_EQ(g.guide_goal(plots).kind, GuideGoal::Kind::Region);
    g.s["up"]["light"] = 1;
    const GuideGoal goal = g.guide_goal(plots);
    EXPECT_EQ(goal.kind, GuideGoal::Kind::Light);
    EXPECT_EQ(g.guide_text(goal, plots), "🗼 Raise the lighthouse to level 99");
}

// ---- the earnings of the time away ------------------------------------------------------------

void automate(Game& g) {
    // The packs and coins expected in the next test hold for exactly this state, so changing a
    // level or the sold count here means working them out again.
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        g.s["up"][id] = 1;
    g.s["stats"]["sold"] = 100;
}

// note_offline turns the time since "last_save" into a pending record and moves the stamp to now;
// grant_offline pays that record and clears it. Without the moved stamp the same hour would be
// counted twice.
TEST(OfflinePending, CountedOnceCollectedOnce) {
    GameFixture f;
    Game& g = *f.game;
    automate(g);
    g.s["last_save"] = f.clock.unix_time() - 3600;
    const Json due = g.note_offline();
    EXPECT_EQ(due, (Json{{"el", 3600.0}, {"packs", 3}, {"coins", 43}, {"eff", 0.01}}));
    EXPECT_DOUBLE_EQ(js::num(g.s, "last_save", 0), f.clock.unix_time());
    // Counting again at once adds nothing: the absence moved the stamp.
    EXPECT_EQ(g.note_offline(), due);
    // Another absence before collecting adds to what is owed.
    g.s["last_save"] = f.clock.unix_time() - 3600;
    // Two absences of an hour add up: 43 + 43 coins and 3600 + 3600 seconds.
    const Json both = g.note_offline();
    EXPECT_EQ(js::i64(both, "coins", 0), 86);
    EXPECT_DOUBLE_EQ(js::num(both, "el", 0), 7200);

    const int64_t earned = g.stat("earned");
    const double live = g._live_earned;
    EXPECT_EQ(g.grant_offline(), 86);
    EXPECT_EQ(js::i64(g.s, "coins", 0), 86);
    EXPECT_EQ(g.stat("earned"), earned + 86);
    // A lump of hours does not pass for the pace of play.
    EXPECT_DOUBLE_EQ(g._live_earned, live);
    EXPECT_EQ(g.offline_pending(), Json::object());
    EXPECT_EQ(g.grant_offline(), 0);
    EXPECT_EQ(js::i64(g.s, "coins", 0), 86);
}

TEST(OfflinePending, ADamagedRecordIsReadSafely) {
    GameFixture f;
    Game& g = *f.game;
    // A record counts only if its coins are a positive number; text, an array, -5, "9" as text or
    // no coins at all read as nothing owed.
    for (const Json& bad : {Json("lots"), Json::array({1, 2}), Json{{"coins", -5}},
                            Json{{"coins", "9"}}, Json{{"el", 10}}}) {
        g.s[std::string(Game::OFFLINE_PENDING)] = bad;
        EXPECT_EQ(g.offline_pending(), Json::object()) << bad.dump();
        EXPECT_EQ(g.grant_offline(), 0) << bad.dump();
    }
    // With valid coins the rest is filled in: missing time and packs become 0, and a null "eff"
    // becomes 0.01.
    g.s[std::string(Game::OFFLINE_PENDING)] = Json{{"coins", 7}, {"eff", nullptr}};
    EXPECT_EQ(g.offline_pending(), (Json{{"el", 0.0}, {"packs", 0}, {"coins", 7}, {"eff", 0.01}}));
}

}  // namespace
