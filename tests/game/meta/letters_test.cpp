// Story letters in the harbour: the once-a-second check with its badge and toast, the letters
// screen and what a claim does.
#include "festival_fixture.h"
#include "game/state/data_story.h"

using qm::Json;
namespace js = qm::js;

namespace {

struct LettersTest : FestivalFixture {
    const std::string DONE_TOAST = "📬 Your letter's task is done, collect your reward!";
    int done_toasts() const {
        int n = 0;
        for (const auto& t : hud->toasts()) n += t.text == DONE_TOAST;
        return n;
    }
    bool badge() const { return hud->side("story") && hud->side("story")->badge_visible; }
    void light(int level) { g.s["up"]["light"] = level - 1; }
};

}  // namespace

TEST_F(LettersTest, NothingCountsBeforeMissionsOpen) {
    sold(100);
    step_all(3);
    EXPECT_FALSE(badge());
    EXPECT_EQ(js::i64(js::at(js::at(g.s, "story"), "r1"), "base", -1), -1);
    // From the moment missions open, the first letter's sales count from where they stand.
    missions_open();
    hud->layout_side();
    step_all(1.1);
    EXPECT_EQ(js::i64(g.s["story"]["r1"], "base", 0), 100);
    sold(119);
    step_all(1.1);
    EXPECT_FALSE(badge());
    EXPECT_EQ(done_toasts(), 0);
    sold(120);
    step_all(1.1);
    EXPECT_TRUE(badge());
    EXPECT_EQ(done_toasts(), 1);
    EXPECT_EQ(hud->toasts().back().kind, "gold");
    // Announced once, not at every check.
    const uint64_t first = hud->toasts().back().id;
    for (int i = 0; i < 6; ++i) {
        step_all(0.5);
        for (const auto& t : hud->toasts()) {
            if (t.text == DONE_TOAST) {
                EXPECT_EQ(t.id, first);
            }
        }
    }
    // A new scene announces a done letter again.
    rebuild();
    hud->layout_side();
    step_all(1.1);
    EXPECT_EQ(done_toasts(), 1);
    EXPECT_TRUE(badge());
}

TEST_F(LettersTest, ScreenShowsTheLetterItsGoalAndItsReward) {
    missions_open();
    sold(10);
    meta->on_action("story");
    ASSERT_EQ(panel().id, "story");
    EXPECT_EQ(panel().title, "📬 Letters");
    const auto& rows = panel().rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, "Mediterranean  ·  Letter 1/5");
    EXPECT_EQ(rows[0].size, 26);
    EXPECT_EQ(rows[1].title, "👴  Headman Hilmi");
    EXPECT_EQ(rows[1].size, 30);
    EXPECT_EQ(rows[2].title, "“" + std::string(Data::LETTERS("r1")[0].en) + "”");
    EXPECT_EQ(rows[3].title, "Sell 20 packs");
    EXPECT_EQ(rows[3].icon, "📬");
    EXPECT_EQ(rows[3].sub,
              "🪙 " + g.money(300) + "  ·  🦪 3  ·  ⏩ 15 min ×1  ·  🎪 15");
    EXPECT_EQ(rows[3].state, "open");
    // Opening the screen took the base: the ten packs sold before do not count.
    EXPECT_DOUBLE_EQ(rows[3].bar.value, 0);
    // A press while the goal is not met does nothing (and the button is off anyway).
    EXPECT_FALSE(rows[3].button.enabled);
    story->claim();
    EXPECT_EQ(js::i64(g.s["story"]["r1"], "i", -1), 0);
}

TEST_F(LettersTest, ClaimPaysMovesOnAndCountsFestivalPoints) {
    missions_open();
    meta->on_action("story");
    sold(25);
    meta->on_action("story");
    ASSERT_EQ(panel().rows[3].state, "ready");
    const int64_t coins = js::i64(g.s, "coins", 0), pearls_before = js::i64(g.s, "pearls", 0);
    const int saves = owner->saves;
    hud->press_row(3);
    EXPECT_EQ(g.s["story"]["r1"], (Json{{"i", 1}, {"base", -1}}));
    EXPECT_EQ(owner->fest, 15);
    EXPECT_EQ(g.fest_points(), 15);
    EXPECT_EQ(g.stat("letters"), 1);
    EXPECT_EQ(js::i64(g.s, "coins", 0) - coins, 300);
    EXPECT_EQ(js::i64(g.s, "pearls", 0) - pearls_before, 3);
    EXPECT_EQ(js::i64(js::at(g.s, "speed"), "15", 0), 1);
    EXPECT_GT(owner->saves, saves);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "📬 Headman Hilmi");
    finish_reveal();
    // The screen again, with the next letter; it counts from its own first look.
    EXPECT_EQ(panel().id, "story");
    EXPECT_EQ(panel().rows[0].title, "Mediterranean  ·  Letter 2/5");
    EXPECT_EQ(panel().rows[1].title, "👩\u200D🍳  Chef Fatma");
    EXPECT_EQ(panel().rows[3].title, "Catch 15 fish by hand");
}

TEST_F(LettersTest, LastLetterOpensTheHarboursChest) {
    missions_open();
    light(8);
    struct Case {
        const char* rid;
        const char* chest;
        const char* ocean;
    };
    const Case cases[] = {{"r1", "Gold Chest", "Mediterranean"},
                          {"r4", "Magic Chest", "Arctic Ocean"}};
    for (const Case& c : cases) {
        g.s["cur"] = c.rid;
        g.s["story"][c.rid] = Json{{"i", 4}, {"base", -1}};
        story->fill();
        ASSERT_EQ(panel().rows.size(), 4u) << c.rid;
        EXPECT_EQ(panel().rows[3].sub, std::string(c.chest) + "  ·  🎪 15");
        const int64_t chests = g.stat("chests");
        story->claim();
        ASSERT_TRUE(hud->rewards_open()) << c.rid;
        EXPECT_EQ(hud->reveal().title, c.chest);
        EXPECT_TRUE(hud->reveal().has_chest);
        EXPECT_EQ(g.stat("chests"), chests + 1);
        finish_reveal();
        // The finished chain: the heading stops at the chain's length.
        story->fill();
        ASSERT_EQ(panel().rows.size(), 2u);
        EXPECT_EQ(panel().rows[0].title, std::string(c.ocean) + "  ·  Letter 5/5");
        EXPECT_EQ(panel().rows[1].title,
                  "You finished every letter of this ocean. New friends wait in the other oceans!");
        story->claim();
        EXPECT_EQ(js::i64(g.s["story"][c.rid], "i", 0), 5);
    }
}
