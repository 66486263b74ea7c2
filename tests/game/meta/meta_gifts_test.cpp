// Gifts in the sea: when they come, where, how long they float, how they are taken and what a
// bottle holds; and the order in which taps on open ground are offered.
#include <map>

#include "game/state/data_regions.h"
#include "game/view/island.h"
#include "meta_fixture.h"

namespace js = qm::js;

using GiftTest = MetaFixture;

TEST_F(GiftTest, GiftsComeOnTheirTimerOnlyAfterThreeSales) {
    sold(2);
    step(80);
    EXPECT_TRUE(meta->gifts().empty()) << "never before 3 packs are sold";
    sold(3);
    // The next attempt is at most 70 s away.
    for (int k = 0; k < 710 && meta->gifts().empty(); ++k) step(0.1);
    // The wait above gives up after 710 ticks of 0.1 s, 71 s in all and just past the longest
    // delay. It stops at the first gift, so exactly one is afloat here.
    ASSERT_EQ(meta->gifts().size(), 1u);
    EXPECT_EQ(last_toast(), "A gift in the sea! Tap it");
    EXPECT_EQ(hud->toasts().back().kind, "gold");

    // Sea events may add more; the timer never makes a third one.
    meta->_spawn_gift();
    meta->_spawn_gift();
    const size_t n = meta->gifts().size();
    ASSERT_GE(n, 2u);
    // Brings the next attempt forward: step(0.2) runs two ticks of 0.1 s, so a timer at 0.05 runs
    // out within the first.
    meta->gift_t = 0.05;
    step(0.2);
    EXPECT_EQ(meta->gifts().size(), n);
}

TEST_F(GiftTest, GiftsFloatBesidePierAndAvoidTheExtension) {
    // No time passes in these loops, so gifts pile up and back() is the one just made. With the
    // pier extended, 2.8 to 11.6 is barred, which leaves the right side a strip from 11.6 to 13.6;
    // the left side keeps -13.6 to -4.8.
    for (int dock : {0, 1}) {
        g.s["up"]["dock"] = dock;
        for (int k = 0; k < 40; ++k) {
            meta->_spawn_gift();
            const qm::vec3 p = meta->gifts().back().pos;
            EXPECT_GE(std::fabs(p.x), 4.8f);
            EXPECT_LE(std::fabs(p.x), 13.6f);
            EXPECT_GE(p.z, -14.0f);
            EXPECT_LE(p.z, -7.6f);
            if (dock) {
                EXPECT_FALSE(p.x >= 2.8f && p.x <= 11.6f) << p.x;
            }
        }
    }
    // Where the coast reaches out beside the pier, the gift moves out to open water.
    for (const char* rid : {"r1", "r2", "r3", "r4", "r5"}) {
        g.s["cur"] = rid;
        const auto shore =
            island::offset(island::outline(island::outline_seed(Data::region_index(rid))), 2.2);
        for (int k = 0; k < 60; ++k) {
            meta->_spawn_gift();
            const qm::vec3 p = meta->gifts().back().pos;
            // Even-odd test: counts the shore edges that a ray from the gift toward +x crosses; an
            // odd count means the gift is inside the outline. An edge counts when just one of its
            // ends lies above p.z, so a shared corner is not counted twice and the division never
            // meets a zero difference in z.
            int crossings = 0;
            for (size_t i = 0, j = shore.size() - 1; i < shore.size(); j = i++)
                if ((shore[i].z > p.z) != (shore[j].z > p.z) &&
                    p.x <
                        (shore[j].x - shore[i].x) * (p.z - shore[i].z) / (shore[j].z - shore[i].z) +
                            shore[i].x)
                    ++crossings;
            EXPECT_EQ(crossings % 2, 0) << rid << " " << p.x << "," << p.z << " is on the sand";
        }
    }
    g.s["cur"] = "r1";

    // The place nearest the player across the harbour wins.
    owner->put(-12.0f, -9.0f);
    int left = 0;
    for (int k = 0; k < 20; ++k) {
        meta->_spawn_gift();
        if (meta->gifts().back().pos.x < 0) ++left;
    }
    EXPECT_GE(left, 19);
}

TEST_F(GiftTest, GiftBlinksAtTheEndAndIsGoneAfterItsLife) {
    meta->_spawn_gift("bottle");
    const Meta::Gift& gift = meta->gifts()[0];
    EXPECT_EQ(gift.label.text(), "❗");
    // Taken now because the reference above points into the gift list and dies with its entry; the
    // handle can still be looked up after the node is gone.
    qm::NodeHandle node = gift.node;
    // The steps add up to a life of 30 s: steady at 25.9, blinking through the 20 ticks up to
    // 27.9, and gone by 30.2.
    step(25.9);
    EXPECT_TRUE(meta->gifts()[0].label.visible());
    std::set<bool> seen;
    for (int k = 0; k < 20; ++k) {
        step(0.1);
        seen.insert(meta->gifts()[0].label.visible());
    }
    EXPECT_EQ(seen.size(), 2u) << "it blinks during its last 4 s";
    step(2.3);
    EXPECT_TRUE(meta->gifts().empty());
    EXPECT_EQ(owner->sc.get(node), nullptr);
    EXPECT_EQ(js::i64(g.s, "gifts", 0), 0) << "a gift left alone is not counted";
}

TEST_F(GiftTest, WalkingUpToAGiftCollectsIt) {
    meta->_spawn_gift("chest");
    const qm::vec3 p = meta->gifts()[0].pos;
    EXPECT_EQ(meta->gifts()[0].label.text(), "🎁");
    // The reach lies between 1.6 and 1.8 ground units. It is checked as the controller steps, so a
    // tick has to follow each move.
    owner->put(p.x + 1.8f, p.z);
    step(0.1);
    EXPECT_EQ(meta->gifts().size(), 1u) << "1.8 away is too far";
    owner->put(p.x + 1.6f, p.z);
    step(0.1);
    EXPECT_TRUE(meta->gifts().empty());
    EXPECT_EQ(js::i64(g.s, "gifts", 0), 1);
    EXPECT_TRUE(owner->burst_seen());
    ASSERT_TRUE(hud->rewards_open()) << "a chest gift opens a chest at once";
    const std::string title = hud->reveal().title;
    EXPECT_TRUE(title == "Silver Chest" || title == "Gold Chest") << title;
}

TEST_F(GiftTest, BottlesHoldTheirFiveKindsOfReward) {
    std::map<std::string, int> kinds;
    constexpr int N = 400;
    for (int k = 0; k < N; ++k) {
        const int64_t coins = js::i64(g.s, "coins", 0), pearls_before = js::i64(g.s, "pearls", 0);
        const double boost = g.boost_left();
        const int free_before = g.free_slot();
        meta->_spawn_gift("bottle");
        meta->tap(screen_of(meta->gifts().back()));
        // The kind is worked out from what changed against the values read before the tap. An open
        // reveal is tested first and must be finished before the next bottle, or that one would be
        // counted as a costume too.
        std::string kind;
        if (hud->rewards_open()) {
            kind = "costume";
            EXPECT_EQ(hud->reveal().title, "AN OUTFIT FROM THE SEA!");
            finish_reveal();
        } else if (js::i64(g.s, "coins", 0) != coins) {
            EXPECT_EQ(js::i64(g.s, "coins", 0) - coins, 30) << "30 coins at the income floor";
            kind = "coins";
        } else if (g.boost_left() > boost) {
            EXPECT_NEAR(g.boost_left() - boost, 60.0, 0.5);
            kind = "boost";
        } else if (js::i64(g.s, "pearls", 0) != pearls_before) {
            const int64_t d = js::i64(g.s, "pearls", 0) - pearls_before;
            EXPECT_TRUE(d == 1 || d == 2) << d;
            kind = "pearls";
        } else if (g.free_slot() != free_before) {
            kind = "chest";
            const std::string k = meta->_slot_info()[size_t(free_before)].kind;
            EXPECT_TRUE(k == "silver" || k == "wood") << k;
            // Empties the slot again. Otherwise four chests would fill the row and later ones
            // would pay 60 coins, failing the check for 30 above.
            g.s["chests"][size_t(free_before)] = qm::Json::object();
        }
        ++kinds[kind];
        g.s["boost_until"] = 0;
    }
    // An empty kind is a bottle after which none of the watched values had changed.
    EXPECT_EQ(kinds[""], 0);
    EXPECT_NEAR(kinds["coins"], 0.35 * N, 0.1 * N);
    EXPECT_NEAR(kinds["boost"], 0.20 * N, 0.1 * N);
    EXPECT_NEAR(kinds["pearls"], 0.15 * N, 0.08 * N);
    EXPECT_NEAR(kinds["costume"], 0.20 * N, 0.1 * N);
    EXPECT_NEAR(kinds["chest"], 0.10 * N, 0.07 * N);

    // With every slot taken, the chest becomes 60 coins.
    for (int i = 0; i < 4; ++i) chest(i, "wood");
    // About one bottle in ten holds a chest, so 200 should give some 20 payments of 60; more than
    // 5 leaves room for chance.
    int sixty = 0;
    for (int k = 0; k < 200; ++k) {
        const int64_t coins = js::i64(g.s, "coins", 0);
        meta->_spawn_gift("bottle");
        meta->tap(screen_of(meta->gifts().back()));
        finish_reveal();
        if (js::i64(g.s, "coins", 0) - coins == 60) ++sixty;
    }
    EXPECT_GT(sixty, 5);
}

TEST_F(GiftTest, ATapTakesTheGiftWithin120PixelsAndLeavesTheRestToOthers) {
    meta->_spawn_gift("bottle");
    // The sideways offsets below are measured from this point, which screen_of() puts 0.6 above
    // the gift, 24 px higher on the canvas.
    const glm::vec2 at = screen_of(meta->gifts()[0]);
    EXPECT_FALSE(meta->tap(at + glm::vec2(121, 0))) << "121 px is beside the gift";
    EXPECT_EQ(meta->gifts().size(), 1u);
    EXPECT_TRUE(meta->tap(at + glm::vec2(119, 0)));
    EXPECT_EQ(meta->gifts().size(), 0u);
    // Nothing afloat: the tap goes on to whoever comes next (the watchman, the town, the till).
    EXPECT_FALSE(meta->tap(at));
}

TEST_F(GiftTest, OutfitsFromTheRodOnlyAfterFourHandCatches) {
    g.s["stats"]["p_catches"] = 3;
    // Staying at 3 through 2000 calls also shows that on_player_catch() reads this count and does
    // not raise it itself.
    for (int k = 0; k < 2000; ++k) meta->on_player_catch();
    EXPECT_FALSE(hud->rewards_open());
    EXPECT_TRUE(g.s["costumes"].empty());
    g.s["stats"]["p_catches"] = 4;
    int got = 0;
    for (int k = 0; k < 2000; ++k) {
        meta->on_player_catch();
        if (hud->rewards_open()) {
            ++got;
            EXPECT_EQ(hud->reveal().title, "AN OUTFIT FROM THE SEA!");
            finish_reveal();
        }
    }
    EXPECT_GT(got, 8);  // 1.2 % of 2000 is 24
    EXPECT_LT(got, 50);
}
