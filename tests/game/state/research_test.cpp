// Research timing and costs, captains' levels and the album bonus.
#include <gtest/gtest.h>

#include "game/state/data_meta.h"
#include "game/state/data_regions.h"
#include "game_fixture.h"

using qm::Json;

TEST(Research, CostsAndTimesByLevel) {
    GameFixture f;
    Game& g = *f.game;
    ASSERT_EQ(Data::RESEARCH().size(), 7u);
    EXPECT_EQ(Data::RESEARCH()[6].id, "chestkey");
    EXPECT_FALSE(Data::research("alchemy").valid());
    EXPECT_EQ(g.research_cost("luck"), 3);
    // Each level costs 3 pearls more than the one before and takes 1.75 times as long: 180 s, then
    // 315 s. Fourteen such steps give 180 × 1.75^14, or about 454,800 s, the 126.3 hours checked
    // below.
    EXPECT_DOUBLE_EQ(g.research_time("luck"), 180);
    g.s["research"]["luck"] = 1;
    EXPECT_EQ(g.research_cost("luck"), 6);
    EXPECT_DOUBLE_EQ(g.research_time("luck"), 315);
    g.s["research"]["fishsense"] = 14;  // the last step: about 126 hours
    EXPECT_NEAR(g.research_time("fishsense") / 3600, 126.3, 0.1);
    g.s["research"]["fishsense"] = 1000;  // damaged: its top level
    // The level is limited when it is read, between 0 and the top level of the project, so later
    // sums never see the damaged value.
    EXPECT_EQ(g.rlvl("fishsense"), 15);
    g.s["research"]["fishsense"] = -2;
    EXPECT_EQ(g.rlvl("fishsense"), 0);
    EXPECT_EQ(g.rlvl("alchemy"), 0);
}

TEST(Research, OneAtATimeOnTheWallClock) {
    GameFixture f;
    Game& g = *f.game;
    // -1 stands for no research running, which keeps it apart from 0, a job that is due but not
    // yet collected.
    EXPECT_DOUBLE_EQ(g.research_left(), -1);
    EXPECT_EQ(g.research_skip_cost(), 0);
    EXPECT_FALSE(g.start_research("alchemy"));
    ASSERT_TRUE(g.start_research("haggle"));
    // A new game has 3 pearls, exactly the price of the first level.
    EXPECT_EQ(g.s["pearls"], 0);
    EXPECT_DOUBLE_EQ(g.research_left(), 180);
    g.s["pearls"] = 100;
    EXPECT_FALSE(g.start_research("luck"));  // one runs already
    EXPECT_EQ(g.s["pearls"], 100);
    f.clock.advance(179);
    EXPECT_EQ(g.tick_research(), "");
    f.clock.advance(1);
    // The level rises in tick_research and not when the time runs out. The call returns the id
    // once, at 180 s, and clears the job, so the next call has nothing to report.
    EXPECT_EQ(g.tick_research(), "haggle");
    EXPECT_EQ(g.rlvl("haggle"), 1);
    EXPECT_DOUBLE_EQ(g.research_left(), -1);
    EXPECT_EQ(g.tick_research(), "");

    // Its cost and time depend on the level it starts from.
    ASSERT_TRUE(g.start_research("haggle"));
    EXPECT_EQ(g.s["pearls"], 94);
    EXPECT_DOUBLE_EQ(g.research_left(), 315);
    struct Skip {
        double left;
        int64_t pearls;
    };
    const double end = g.now() + 315;
    // The price is 1 pearl plus 1 for each started 300 s. 315 s is two started blocks and costs 3,
    // 300 s and 1 s are both one block and cost 2, and 0 s costs 1. Asking for the price does not
    // finish the job, so the clock can be turned back afterwards.
    for (Skip c : {Skip{315, 3}, Skip{300, 2}, Skip{299, 2}, Skip{1, 2}, Skip{0, 1}}) {
        f.clock.set(end - c.left);
        EXPECT_EQ(g.research_skip_cost(), c.pearls) << c.left;
    }
    f.clock.set(end - 100);
    ASSERT_TRUE(g.skip_research());
    // 100 s left costs 2 pearls, taken from 94.
    EXPECT_EQ(g.s["pearls"], 92);
    // Skipping pays for the job but leaves the level to the next tick, so both ways of finishing
    // go through the same call.
    EXPECT_EQ(g.tick_research(), "haggle");
    EXPECT_EQ(g.rlvl("haggle"), 2);

    // A project at its top level cannot start; a stored job of an unknown project is dropped.
    g.s["research"]["shift"] = 8;
    EXPECT_FALSE(g.start_research("shift"));
    g.s["rjob"] = {{"id", "alchemy"}, {"at", 0}};
    // The job is long overdue, but its id has no row in the table. It must be cleared without
    // adding a level for it, or it would stay and block new research.
    EXPECT_EQ(g.tick_research(), "");
    EXPECT_EQ(g.s["rjob"], Json::object());
    EXPECT_FALSE(g.s["research"].contains("alchemy"));
}

TEST(Captains, CardsAndLevels) {
    GameFixture f;
    Game& g = *f.game;
    ASSERT_EQ(Data::CAPTAINS().size(), 8u);
    EXPECT_EQ(Data::captain("lale").rarity, 3);
    EXPECT_FALSE(Data::captain("nobody").valid());
    EXPECT_EQ(Data::capt_rarity(2).en, "Epic");
    EXPECT_EQ(Data::capt_rarity(9).colour, 0xFFC83Du);

    EXPECT_EQ(g.capt_lv("olta"), 0);
    EXPECT_EQ(g.capt_need("olta"), 1);
    EXPECT_FALSE(g.capt_up("olta"));
    g.s["capt"]["olta"] = {{"lv", 0}, {"cards", 3}};
    ASSERT_TRUE(g.capt_up("olta"));
    EXPECT_EQ(g.capt_lv("olta"), 1);
    // The first level takes 1 card of the 3, and the next one needs 2.
    EXPECT_EQ(g.capt_cards("olta"), 2);
    EXPECT_EQ(g.capt_need("olta"), 2);
    EXPECT_DOUBLE_EQ(g.capt_bonus("olta"), 0.08);

    // 197 cards take a captain from 0 to the top, with none left.
    g.s["capt"]["tuccar"] = {{"lv", 0}, {"cards", 197}};
    // capt_up returns false when the cards run out or the top is reached, which ends the loop.
    // Both happen together here, because the ten steps cost 197 cards in total.
    while (g.capt_up("tuccar")) {
    }
    EXPECT_EQ(g.capt_lv("tuccar"), 10);
    EXPECT_EQ(g.capt_cards("tuccar"), 0);
    EXPECT_TRUE(g.capt_max("tuccar"));
    EXPECT_DOUBLE_EQ(g.capt_bonus("tuccar"), 0.4);
    g.s["capt"]["tuccar"]["cards"] = 1000;
    EXPECT_FALSE(g.capt_up("tuccar"));  // level 10 whatever the cards
    EXPECT_EQ(g.capt_need("tuccar"), 60);

    // Damaged records read as their nearest valid value.
    g.s["capt"]["usta"] = {{"lv", 55}, {"cards", -4}};
    EXPECT_EQ(g.capt_lv("usta"), 10);
    EXPECT_EQ(g.capt_cards("usta"), 0);
    g.s["capt"]["asci"] = "x";
    EXPECT_EQ(g.capt_lv("asci"), 0);
    g.s["capt"]["asci"] = "x";
    g.s["capt"]["nobody"] = {{"lv", 0}, {"cards", 5}};
    // Enough cards do not help when the id is not in the captains table.
    EXPECT_FALSE(g.capt_up("nobody"));
}

TEST(Album, PagesAndBonus) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.album_bonus(), 0.0);
    const auto& r1 = Data::region("r1").pool;
    // Stops one fish short of the full pool, to show that a page counts only when it is complete.
    for (size_t i = 0; i + 1 < r1.size(); ++i) g.s["album"][std::string(r1[i]) + ":normal"] = 1;
    EXPECT_FALSE(g.album_page_done("r1", "normal"));
    g.s["album"][std::string(r1.back()) + ":normal"] = 2;
    EXPECT_TRUE(g.album_page_done("r1", "normal"));
    EXPECT_DOUBLE_EQ(g.album_bonus(), 0.05);
    for (std::string_view fish : r1) g.s["album"][std::string(fish) + ":shiny"] = 1;
    // The normal page of a harbour gives 5 % and the shiny page 10 %, and pages add up.
    EXPECT_NEAR(g.album_bonus(), 0.15, 1e-12);
    g.s["album"]["kefal:shiny"] = 0;  // a count of 0 is no catch
    // The bonus follows the present counts, so losing one shiny fish takes the whole 10 % away
    // again.
    EXPECT_NEAR(g.album_bonus(), 0.05, 1e-12);
    g.s["album"]["junk"] = 1;
    g.s["album"]["hamsi:plaid"] = 1;
    g.s["album"]["nosuch:normal"] = "1";
    // None of these entries may count or fail: a key without a colon, an unknown variant, and an
    // unknown fish whose count is a string.
    EXPECT_NEAR(g.album_bonus(), 0.05, 1e-12);
    EXPECT_FALSE(g.album_page_done("r1", "plaid"));

    // Every page of every harbour: 5 × 0.85.
    for (const Data::Region& r : Data::REGIONS())
        for (std::string_view fish : r.pool)
            for (const char* v : {"normal", "shiny", "golden", "rainbow"})
                g.s["album"][std::string(fish) + ":" + v] = 1;
    EXPECT_NEAR(g.album_bonus(), 4.25, 1e-12);
}

TEST(Album, AHeldBonusStaysUntilItsHoldEndsAndHoldsNest) {
    GameFixture f;
    Game& g = *f.game;
    const auto& r1 = Data::region("r1").pool;
    auto fill = [&](const char* variant) {
        for (std::string_view fish : r1) g.s["album"][std::string(fish) + ":" + variant] = 1;
    };
    fill("normal");
    {
        // The bonus is fixed when the hold is made, before the shiny page is filled. Reading it
        // inside the block therefore gives 0.05 and not 0.15, and the new page shows only after
        // the block ends.
        const Game::AlbumHold outer(g);
        fill("shiny");
        EXPECT_DOUBLE_EQ(g.album_bonus(), 0.05);
        {
            // The end of this inner hold must not release the outer one, so holds have to be
            // counted or restored in order.
            const Game::AlbumHold inner(g);
            EXPECT_DOUBLE_EQ(g.album_bonus(), 0.05);
        }
        // Every other harbour's income holds the album too: the outer hold outlives it.
        g.other_regions_rate();
        EXPECT_DOUBLE_EQ(g.album_bonus(), 0.05);
    }
    EXPECT_NEAR(g.album_bonus(), 0.15, 1e-12);
}
