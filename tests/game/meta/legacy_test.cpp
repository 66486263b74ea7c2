// The legacy controller: achievement notices, the Hall of Fame, the star tree and the rebirth
// question.
#include <gtest/gtest.h>

#include "game/state/data_legacy.h"
#include "jobs_legacy_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

struct LegacyTest : JobsFixture {
    LegacyTest() {
        g.s["lang"] = "en";
        g.s["login"] = Json{{"day", 1}, {"last", g.today()}};
    }
    // The Hall of Fame's rows after its head (the rebirth row and, with stars, the tree).
    size_t first_achievement() const { return g.stars() > 0 ? 2 : 1; }
};

}  // namespace

TEST_F(LegacyTest, ADoneAchievementIsClaimableButOnlyNewOnesAreAnnounced) {
    g.s["stats"]["catches"] = 150;  // "c1" done before this scene
    restart();
    step(1.0);
    EXPECT_EQ(toasts_with("🏆 Achievement: Rookie Angler"), 0);
    EXPECT_EQ(hud->side("trophy") ? hud->side("trophy")->badge : "", "1");
    EXPECT_EQ(g.ach_claimable(), 1);
    // Reached during play: announced once at the next check, two seconds on.
    g.s["stats"]["catches"] = 1000;
    step(1.0);
    EXPECT_EQ(toasts_with("🏆 Achievement: Skilled Angler"), 0);
    step(1.0);
    EXPECT_EQ(toasts_with("🏆 Achievement: Skilled Angler"), 1);
    EXPECT_EQ(sounds_of("ting"), 1);
    EXPECT_EQ(hud->side("trophy")->badge, "2");
    step(4.0);
    EXPECT_EQ(sounds_of("ting"), 1) << "announced once";
    // After a restart only newly reached ones would be announced again.
    restart();
    step(3.0);
    EXPECT_EQ(toasts_with("🏆 Achievement: Skilled Angler"), 0);
}

TEST_F(LegacyTest, TheHallOfFameListsTheVoyageAndClaimsAchievements) {
    g.s["stats"]["sold"] = 120;
    hud->press_side("trophy");
    ASSERT_EQ(hud->panel_open, "trophy");
    EXPECT_EQ(panel().title, "🏆 Hall of Fame");
    ASSERT_EQ(panel().rows.size(), 1 + Data::ACH(false).size()) << "no tree without stars";
    // Before the fourth harbour: locked, with the harbours opened so far.
    const hud::PanelRow& voyage = panel().rows[0];
    EXPECT_EQ(voyage.title, "New Voyage");
    EXPECT_NE(voyage.sub.find("⭐ 0  ·  ×1.00"), std::string::npos);
    EXPECT_NE(voyage.sub.find("🔒 Opens with the Arctic Ocean"), std::string::npos);
    EXPECT_EQ(voyage.bar.text, "1 / 4");
    EXPECT_FALSE(voyage.has_button);
    // "s1" (100 packs) is done: claim it once.
    size_t s1 = 0;
    for (size_t i = 0; i < panel().rows.size(); ++i)
        if (panel().rows[i].title == "First Customers") s1 = i;
    ASSERT_GT(s1, 0u);
    EXPECT_EQ(panel().rows[s1].state, "ready");
    EXPECT_EQ(panel().rows[s1].sub, "🦪 3");
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    ASSERT_TRUE(hud->press_row(s1));
    EXPECT_EQ(js::i64(g.s, "pearls", 0), pearls + 3);
    EXPECT_EQ(last_toast(), "🦪 +3");
    EXPECT_EQ(sounds_of("coin"), 1);
    EXPECT_EQ(panel().rows[s1].state, "done");
    EXPECT_FALSE(hud->press_row(s1));
    EXPECT_EQ(js::i64(g.s, "pearls", 0), pearls + 3);
}

TEST_F(LegacyTest, TheVoyageButtonAsksFirstThenReloadsIntoAFreshRun) {
    g.s["unlocked"] = Json::array({"r1", "r2", "r3", "r4"});
    g.s["cur"] = "r4";
    g.s["stats"]["earned"] = int64_t(9'900'000'000);
    legacy->fill();
    EXPECT_EQ(panel().rows[0].button.text, "—");
    EXPECT_EQ(panel().rows[0].button.bg.r, Hud::C_GREY.r);
    ASSERT_TRUE(hud->press_row(0));
    EXPECT_EQ(hud->panel_open, "trophy") << "a run worth nothing asks nothing";
    g.s["stats"]["earned"] = int64_t(10'000'000'000);
    legacy->fill();
    EXPECT_NE(panel().rows[0].sub.find("Start now: +1 ⭐"), std::string::npos);
    EXPECT_EQ(panel().rows[0].button.text, "+1 ⭐ GO");
    ASSERT_TRUE(hud->press_row(0));
    ASSERT_EQ(hud->panel_open, "rebirth");
    EXPECT_EQ(panel().title, "⭐ New Voyage");
    EXPECT_NE(panel().rows[0].title.find("You get +1 ⭐ (each +5% on sales"), std::string::npos);
    // CANCEL goes back; SET SAIL saves what the harbour holds, resets the run and reloads.
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_EQ(hud->panel_open, "trophy");
    legacy->confirm();
    const int saves = owner->saves;
    ASSERT_TRUE(hud->press_row(1));
    EXPECT_EQ(owner->saves, saves + 1);
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_EQ(js::i64(g.s, "stars", 0), 1);
    EXPECT_EQ(js::str(g.s, "cur", ""), "r1");
    EXPECT_EQ(js::str(g.s, "arrived", ""), "r1");
    EXPECT_EQ(js::str(js::parse(gf.read(g.save_path)), "cur", ""), "r1") << "saved as reborn";
    EXPECT_EQ(hud->panel_open, "");
}

TEST_F(LegacyTest, TheStarTreeBuysRefusesAndShowsItsTop) {
    g.s["stars"] = 5;
    g.s["tree"] = Json{{"builder", 1}, {"build", 3}};
    legacy->fill();
    ASSERT_EQ(panel().rows[1].title, "🌟 STAR TREE  ·  ⭐ 0") << "5 stars, 3 + 5 + 7 + 10 spent";
    g.s["stars"] = 30;
    legacy->fill();
    ASSERT_TRUE(hud->press_row(1));
    ASSERT_EQ(hud->panel_open, "tree");
    EXPECT_EQ(panel().title, "🌟 Star Tree");
    EXPECT_EQ(panel().rows[0].title, "Stars to spend: ⭐ 5   ·   Earned: 30");
    ASSERT_EQ(panel().rows.size(), 1 + Data::TREE().size() + 1);
    const auto row_of = [&](const std::string& name) -> const hud::PanelRow& {
        for (const hud::PanelRow& r : panel().rows)
            if (r.title.rfind(name, 0) == 0) return r;
        return panel().rows.back();
    };
    EXPECT_EQ(row_of("Famous Brand").title, "Famous Brand  0/10");
    EXPECT_EQ(row_of("Famous Brand").button.text, "⭐ 2");
    EXPECT_EQ(row_of("Lucky Nets").sub, "Rare fish chance +10%\n🔒 Famous Brand 2");
    EXPECT_EQ(row_of("Builder School").bar.text, "MAX");
    EXPECT_FALSE(row_of("Builder School").has_button);
    // A locked node is refused with the toast; an open one is bought and the stations told.
    const int refreshes = owner->refreshes;
    ASSERT_TRUE(hud->press_row(4));  // Lucky Nets
    EXPECT_EQ(last_toast(), "Not enough stars");
    EXPECT_EQ(g.tree_lv("luck"), 0);
    ASSERT_TRUE(hud->press_row(1));  // Famous Brand
    EXPECT_EQ(g.tree_lv("sales"), 1);
    EXPECT_EQ(sounds_of("fanfare"), 1);
    EXPECT_GT(owner->refreshes, refreshes);
    EXPECT_EQ(panel().rows[0].title, "Stars to spend: ⭐ 3   ·   Earned: 30");
    // Too few stars left for the next level of Quick Builds (3 + 2 × 3 = 9).
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_EQ(g.tree_lv("build"), 3);
    EXPECT_EQ(toasts_with("Not enough stars"), 2);
    ASSERT_TRUE(hud->press_row(panel().rows.size() - 1));
    EXPECT_EQ(hud->panel_open, "trophy");
}
