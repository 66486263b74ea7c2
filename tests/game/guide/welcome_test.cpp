// What the harbour shows as it starts: the earnings of the time away (paid once, whichever way
// the panel or the game is closed), the arrival banner with its one store review, and the daily
// login reward after the popups.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/platform.h"
#include "game/guide/guide_fixture.h"

namespace js = qm::js;
using qm::Json;

namespace {

constexpr double EIGHT_HOURS = 8 * 3600.0;

// One level of each automation upgrade and 100 packs sold: 0.0978 packs a second at 12.50.
void automate(Json& s) {
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        s["up"][id] = 1;
    s["stats"]["sold"] = 100;
}

// The real harbour started from a save on disk written `away` seconds ago by an automated
// harbour. A kill is the scene and the Game going without a save; the next start loads the disk.
struct AwayHarbour : GuideHarbour {
    explicit AwayHarbour(double away = EIGHT_HOURS) {
        automate(s());
        s()["last_save"] = clock.unix_time() - away;
        // Written as it stands: a save through the game would stamp "last_save" now.
        EXPECT_TRUE(qm::files::write(game->save_path, s().dump()));
        kill_and_start();
    }
    void kill_and_start() {
        main.reset();
        game = make(true);
        restart();
    }
    int64_t due() const { return js::i64(game->offline_pending(), "coins", 0); }
};

TEST(Welcome, EightHoursAwayShowsTheEarningsAndCollectPaysThemOnce) {
    AwayHarbour h;
    const Json expected = h.game->compute_offline(EIGHT_HOURS);
    ASSERT_FALSE(expected.empty());
    const int64_t coins = js::i64(expected, "coins", 0);
    EXPECT_GT(coins, 300);
    EXPECT_TRUE(h.panel().id.empty()) << "the panel waits for the end of the first frame";
    h.frame();
    ASSERT_EQ(h.hud().panel_open, "offline");
    EXPECT_EQ(h.panel().title, "Welcome back, Captain!");
    EXPECT_TRUE(h.has_row("Your business worked for 8h 0m while you were away."));
    EXPECT_TRUE(h.has_row("📦 " + Game::fmt(double(js::i64(expected, "packs", 0))) + "   +" +
                          h.game->money(double(coins))));
    EXPECT_TRUE(h.has_row("🌙 Without a watchman the harbour earns only 1% of its normal income."));
    // No watchman hired yet, and his screen is there: the panel offers to go and see him.
    EXPECT_TRUE(h.has_row("🏮 SEE THE WATCHMAN"));

    const int64_t before = h.coins(), earned = h.game->stat("earned");
    ASSERT_TRUE(h.press("COLLECT"));
    EXPECT_EQ(h.coins(), before + coins);
    EXPECT_EQ(h.game->stat("earned"), earned + coins);
    EXPECT_EQ(h.hud().panel_open, "");
    EXPECT_EQ(h.hud().coins().size(), size_t(Welcome::COLLECT_COINS_FLOWN));
    EXPECT_EQ(h.heard("coin"), 1);
    // Saved at once, and nothing is owed any more.
    EXPECT_EQ(js::i64(h.on_disk(), "coins", 0), before + coins);
    EXPECT_FALSE(h.on_disk().contains(Game::OFFLINE_PENDING));
    h.kill_and_start();
    h.run(0.5);
    EXPECT_EQ(h.hud().panel_open, "");
    EXPECT_EQ(h.coins(), before + coins);
}

TEST(Welcome, TheBackRequestOnThePanelCollects) {
    AwayHarbour h;
    h.frame();
    const int64_t due = h.due();
    ASSERT_GT(due, 0);
    h.main->on_back();
    EXPECT_EQ(h.coins(), due);
    EXPECT_EQ(h.hud().panel_open, "");
    EXPECT_EQ(h.due(), 0);
}

TEST(Welcome, KilledBeforeCollectThePendingCoinsComeAtTheNextStartOnce) {
    AwayHarbour h;
    h.frame();
    const int64_t due = h.due();
    ASSERT_GT(due, 0);
    // The autosave writes the pending coins with the new stamp; then the phone kills the game.
    h.main->save();
    h.clock.advance(30);
    h.kill_and_start();
    h.frame();
    ASSERT_EQ(h.hud().panel_open, "offline");
    EXPECT_EQ(h.due(), due) << "half a minute away adds nothing";
    ASSERT_TRUE(h.press("COLLECT"));
    EXPECT_EQ(h.coins(), due);
    // Killed again after collecting: nothing more.
    h.clock.advance(30);
    h.kill_and_start();
    h.run(0.5);
    EXPECT_EQ(h.hud().panel_open, "");
    EXPECT_EQ(h.coins(), due);
}

TEST(Welcome, KilledBeforeAnySaveTheAbsenceIsCountedAgainOnce) {
    AwayHarbour h;
    h.frame();
    ASSERT_GT(h.due(), 0);
    h.kill_and_start();  // the disk still has the old stamp and nothing pending
    h.frame();
    const int64_t due = h.due();
    ASSERT_GT(due, 0);
    ASSERT_TRUE(h.press("COLLECT"));
    EXPECT_EQ(h.coins(), due);
    h.kill_and_start();
    h.run(0.5);
    EXPECT_EQ(h.coins(), due);
    EXPECT_EQ(h.hud().panel_open, "");
}

TEST(Welcome, AnUncollectedStartAndANewAbsenceAreBothPaid) {
    AwayHarbour h;
    h.frame();
    const int64_t first = h.due();
    h.hud().close_panel();  // the ✕: nothing paid, nothing lost
    h.main->save();
    h.main.reset();
    // Another hour away before the next start.
    Json rec = qm::js::parse(h.read(h.game->save_path));
    rec["last_save"] = h.clock.unix_time() - 3600;
    ASSERT_TRUE(qm::files::write(h.game->save_path, rec.dump()));
    h.kill_and_start();
    const int64_t hour = js::i64(h.game->compute_offline(3600), "coins", 0);
    EXPECT_EQ(h.due(), first + hour);
}

// ---- the watchman's button and the percent line, on the fake harbour ----------------------

struct WelcomeOnFake : MetaFixture {
    std::unique_ptr<Welcome> welcome;
    void away(double sec = EIGHT_HOURS) {
        automate(g.s);
        g.s["last_save"] = now() - sec;
        welcome = std::make_unique<Welcome>(*owner);
        welcome->start();
        welcome->step(0.05);
    }
    int64_t wallet() const { return js::i64(g.s, "coins", 0); }
};

TEST_F(WelcomeOnFake, SeeTheWatchmanPaysOnceAndOpensTheGuardsScreen) {
    owner->screens.insert("watchman");
    away();
    ASSERT_EQ(hud->panel_open, "offline");
    const int64_t due = js::i64(g.offline_pending(), "coins", 0);
    ASSERT_GT(due, 0);
    const size_t i = row_index("🏮 SEE THE WATCHMAN");
    ASSERT_LT(i, panel().rows.size());
    EXPECT_LT(i, row_index("COLLECT")) << "the watchman's button comes first";
    const int saves = owner->saves;
    ASSERT_TRUE(hud->press_row(i));
    EXPECT_EQ(wallet(), due);
    EXPECT_EQ(owner->opened, std::vector<std::string>{"watchman"});
    EXPECT_EQ(owner->saves, saves) << "paid as COLLECT pays, without its save";
    // A COLLECT still on screen pays nothing more.
    if (row_index("COLLECT") < panel().rows.size()) hud->press_row(row_index("COLLECT"));
    EXPECT_EQ(wallet(), due);
}

TEST_F(WelcomeOnFake, NoWatchmanButtonWithoutHisScreenOrAtHisTopLevel) {
    away();
    EXPECT_EQ(row_index("🏮"), panel().rows.size());
    owner->screens.insert("watchman");
    g.s["guard"] = Welcome::GUARD_MAX;
    away();
    EXPECT_EQ(row_index("🏮"), panel().rows.size());
    EXPECT_NE(row("🌙 The night watchman kept 5% of your income going."), nullptr);
}

TEST_F(WelcomeOnFake, InTurkishThePercentSignStandsBeforeTheNumber) {
    g.s["lang"] = "tr";
    g.s["guard"] = 4;
    away();
    EXPECT_NE(row("🌙 Gece bekçisi kazancın %5'ini korudu."), nullptr);
    g.s["guard"] = 0;
    away();
    EXPECT_NE(row("🌙 Bekçi yokken liman normal gelirinin sadece %1'ini kazanır."), nullptr);
}

// ---- the arrival banner and the store review --------------------------------------------------

struct ReviewService {
    int asked = 0;
    ReviewService() {
        qm::platform::set_review_service([this] { ++asked; });
    }
    ~ReviewService() { qm::platform::set_review_service(nullptr); }
};

TEST(Welcome, TheThirdHarbourAsksForAReviewOncePerSave) {
    ReviewService store;
    GuideHarbour h;
    h.s()["arrived"] = "r3";
    h.restart();
    EXPECT_FALSE(h.s().contains("arrived"));
    h.frame();
    EXPECT_TRUE(h.hud().banner().visible);
    EXPECT_EQ(h.hud().banner().sub, "Welcome to Pacific Ocean!");
    EXPECT_EQ(h.heard("fanfare"), 1);
    EXPECT_TRUE(js::boolean(h.s(), "review_asked", false));
    h.run(Welcome::REVIEW_DELAY - 0.5);
    EXPECT_EQ(store.asked, 0);
    h.run(1.0);
    EXPECT_EQ(store.asked, 1);
    // Arriving there again asks no more.
    h.s()["arrived"] = "r3";
    h.restart();
    h.run(Welcome::REVIEW_DELAY + 1);
    EXPECT_EQ(store.asked, 1);
}

TEST(Welcome, TheReviewWaitsForTheThirdHarbourOrARebirthAndNeedsAStore) {
    {
        ReviewService store;
        GuideHarbour h;
        h.s()["arrived"] = "r2";
        h.restart();
        h.run(Welcome::REVIEW_DELAY + 1);
        EXPECT_FALSE(js::boolean(h.s(), "review_asked", false));
        h.s()["rebirths"] = 1;
        h.s()["arrived"] = "r2";
        h.restart();
        h.run(Welcome::REVIEW_DELAY + 1);
        EXPECT_EQ(store.asked, 1);
    }
    // A desktop has no review service: the flag is set and nothing else happens.
    GuideHarbour h;
    h.s()["arrived"] = "r4";
    h.restart();
    h.run(Welcome::REVIEW_DELAY + 1);
    EXPECT_TRUE(js::boolean(h.s(), "review_asked", false));
    EXPECT_LT(h.main->find<Welcome>()->review_in(), 0);
}

// ---- the daily login reward --------------------------------------------------------------------

TEST(Welcome, TheLoginRewardComesOncePerDayAfterThePopupsClose) {
    AwayHarbour h;
    h.s()["streak"] = Json{{"day", ""}, {"n", 0}};
    h.run(3.0);
    ASSERT_EQ(h.hud().panel_open, "offline");
    EXPECT_EQ(js::num_int(h.s()["streak"], "n", 0), 0) << "it waits while the panel is open";
    ASSERT_TRUE(h.press("COLLECT"));
    h.run(Welcome::STREAK_WAIT + 0.05);
    EXPECT_EQ(js::str(h.s()["streak"], "day", ""), h.game->today());
    EXPECT_EQ(js::num_int(h.s()["streak"], "n", 0), 1);
    ASSERT_TRUE(h.hud().rewards_open());
    EXPECT_EQ(h.hud().reveal().title, "LOGIN REWARD · DAY 1");
    EXPECT_EQ(h.heard("fanfare"), 1);

    // Later the same day: nothing.
    h.restart();
    h.run(3.0);
    EXPECT_EQ(js::num_int(h.s()["streak"], "n", 0), 1);
    EXPECT_FALSE(h.hud().rewards_open());

    // The next day (a day away, so the earnings come first): day 2, five pearls.
    const int64_t pearls = js::i64(h.s(), "pearls", 0);
    h.clock.advance(86400);
    h.restart();
    h.frame();
    ASSERT_TRUE(h.press("COLLECT"));
    h.run(Welcome::STREAK_FIRST - 0.1);
    EXPECT_EQ(js::num_int(h.s()["streak"], "n", 0), 1) << "not before 1.2 s";
    h.run(0.2);
    EXPECT_EQ(js::num_int(h.s()["streak"], "n", 0), 2);
    EXPECT_EQ(js::i64(h.s(), "pearls", 0), pearls + 5);
}

TEST(Welcome, AutomatedRunsTakeNoLoginReward) {
    GuideHarbour h;
    h.s()["streak"] = Json{{"day", ""}, {"n", 0}};
    h.start({{"--autotest", ""}});
    h.run(3.0);
    EXPECT_EQ(js::num_int(h.s()["streak"], "n", 0), 0);
    EXPECT_FALSE(h.hud().rewards_open());
}

}  // namespace
