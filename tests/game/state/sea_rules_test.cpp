// The sea events' rules: the kind of each harbour, the schedule and what an event pays.
#include <gtest/gtest.h>

#include "game/state/data_sea.h"
#include "game_fixture.h"

using qm::Json;

namespace {

int64_t reward_of(const Json& list, const char* type) {
    for (const Json& e : list)
        if (qm::js::str(e, "type", "") == type) return qm::js::i64(e, "n", -1);
    return -1;
}

}  // namespace

TEST(SeaRules, EachHarbourHasItsKind) {
    GameFixture f;
    Game& g = *f.game;
    const std::pair<const char*, const char*> kinds[] = {{"r1", "storm"},   {"r2", "fog"},
                                                         {"r3", "whales"},  {"r4", "ice"},
                                                         {"r5", "monsoon"}, {"nowhere", "storm"}};
    for (auto [rid, kind] : kinds) {
        g.s["cur"] = rid;
        EXPECT_EQ(g.sea_kind(), kind) << rid;
    }
}

TEST(SeaRules, TheScheduleWaitsForTheLighthouse) {
    GameFixture f;
    Game& g = *f.game;
    set_play(g, 100);
    EXPECT_FALSE(g.sea_event_due());  // nothing scheduled yet
    g.schedule_first_sea_event();
    EXPECT_DOUBLE_EQ(g.storm_at(), 1000.0);
    // Scheduled once: a later start does not push it back.
    set_play(g, 500);
    g.schedule_first_sea_event();
    EXPECT_DOUBLE_EQ(g.storm_at(), 1000.0);

    // However long the play, no event before the lighthouse reaches level 3.
    set_play(g, 100000);
    g.s["up"]["light"] = 1;
    EXPECT_EQ(g.light_level(), 2);
    EXPECT_FALSE(g.sea_event_due());
    g.s["up"]["light"] = 2;
    EXPECT_TRUE(g.sea_event_due());
    set_play(g, 999);
    EXPECT_FALSE(g.sea_event_due());

    // After an event, the next one 20 to 30 minutes of play later.
    for (int i = 0; i < 50; ++i) {
        set_play(g, 2000.0 + i);
        g.schedule_next_sea_event();
        EXPECT_GE(g.storm_at(), 2000.0 + i + 1200.0);
        EXPECT_LE(g.storm_at(), 2000.0 + i + 1800.0);
    }
    // A damaged date reads as none scheduled.
    g.s["storm_at"] = "soon";
    EXPECT_DOUBLE_EQ(g.storm_at(), 0.0);
    EXPECT_FALSE(g.sea_event_due());
}

TEST(SeaRules, RewardsHaveTheirFloors) {
    GameFixture f;
    Game& g = *f.game;
    ASSERT_DOUBLE_EQ(g.income_per_min(), 25.0);
    EXPECT_EQ(reward_of(g.sea_event_rewards("storm"), "coins"), 200);
    EXPECT_EQ(reward_of(g.sea_event_rewards("storm"), "pearls"), 2);
    EXPECT_EQ(reward_of(g.sea_event_rewards("whales"), "coins"), 200);
    EXPECT_EQ(g.whale_photo_coins(), 150);

    // A game started again with 3000 coins earned in 10 minutes (300 a minute) and the diver
    // captain at level 5 (+60 %).
    auto rich = f.make();
    rich->s["stats"]["earned"] = 3000;
    set_play(*rich, 600);
    rich->s["capt"]["dalgic"] = Json{{"lv", 5}, {"cards", 0}};
    ASSERT_DOUBLE_EQ(rich->income_per_min(), 300.0);
    EXPECT_EQ(reward_of(rich->sea_event_rewards("storm"), "coins"), 960);   // 300 × 2 × 1.6
    EXPECT_EQ(reward_of(rich->sea_event_rewards("whales"), "coins"), 480);  // 300 × 1 × 1.6
    EXPECT_EQ(reward_of(rich->sea_event_rewards("fog"), "pearls"), Data::SEA_REWARD_PEARLS);
    EXPECT_EQ(rich->whale_photo_coins(), 720);  // 300 × 1.5 × 1.6
}
