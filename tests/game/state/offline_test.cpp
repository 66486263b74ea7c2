// The steady-state chain model and offline earnings.
#include <gtest/gtest.h>

#include "game_fixture.h"

using qm::Json;

namespace {

const char* const AUTOMATION[] = {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"};

// One level of each automation upgrade, everything else 0, 100 packs sold.
void minimal_harbour(Game& g) {
    for (const char* id : AUTOMATION) g.s["up"][id] = 1;
    g.s["stats"]["sold"] = 100;
}

}  // namespace

TEST(Offline, NothingWithoutFullAutomation) {
    for (const char* missing : AUTOMATION) {
        GameFixture f;
        Game& g = *f.game;
        minimal_harbour(g);
        EXPECT_TRUE(g.is_automated());
        g.s["up"][missing] = 0;
        EXPECT_FALSE(g.is_automated()) << missing;
        EXPECT_EQ(g.compute_offline(7 * 86400.0), Json::object()) << missing;
    }
}

TEST(Offline, TheWorkedMinimalHarbour) {
    GameFixture f;
    Game& g = *f.game;
    minimal_harbour(g);
    EXPECT_EQ(g.pool_tier(), 1);
    // The fishers are the slowest stage: one fisher, one fish a cast, 9 s a cycle, walking.
    EXPECT_NEAR(g.chain_rate(), 0.0978, 5e-5);
    EXPECT_DOUBLE_EQ(g.chain_rate(), 1.0 / 9.0 * 0.88);
    EXPECT_NEAR(g.avg_pack_value(), 12.50, 0.005);
    EXPECT_DOUBLE_EQ(g.offline_eff(), 0.01);
    Json r = g.compute_offline(3600);
    EXPECT_EQ(r, (Json{{"el", 3600.0}, {"packs", 3}, {"coins", 43}, {"eff", 0.01}}));
}

TEST(Offline, ShortAbsencesAndTheCap) {
    GameFixture f;
    Game& g = *f.game;
    minimal_harbour(g);
    g.s["up"]["fisher"] = 3;
    g.s["up"]["net"] = 6;  // enough fish that a long absence pays a lot
    EXPECT_EQ(g.compute_offline(59.9), Json::object());
    EXPECT_EQ(g.compute_offline(std::nan("")), Json::object());
    EXPECT_FALSE(g.compute_offline(60).empty());
    EXPECT_DOUBLE_EQ(g.compute_offline(7 * 86400.0)["el"].get<double>(), 12 * 3600.0);
    g.s["research"]["shift"] = 2;
    EXPECT_DOUBLE_EQ(g.compute_offline(7 * 86400.0)["el"].get<double>(), 14 * 3600.0);
    g.s["research"]["shift"] = 80;  // its top level is 8
    EXPECT_DOUBLE_EQ(g.compute_offline(1e12)["el"].get<double>(), 20 * 3600.0);
    // The watchman: 1 % a level on top of the first, at most level 4.
    g.s["guard"] = 4;
    EXPECT_DOUBLE_EQ(g.offline_eff(), 0.05);
    g.s["guard"] = 40;
    EXPECT_DOUBLE_EQ(g.offline_eff(), 0.05);
    EXPECT_DOUBLE_EQ(g.compute_offline(3600)["eff"].get<double>(), 0.05);
}

TEST(Offline, BeltsReplaceTheirStages) {
    GameFixture f;
    Game& g = *f.game;
    minimal_harbour(g);
    // Without a belt the fishers walk (× 0.88); with one they are limited by the belt instead.
    g.s["up"]["belt"] = 1;
    EXPECT_DOUBLE_EQ(g.chain_rate(), 1.0 / 9.0);
    g.s["up"]["fisher"] = 3;
    g.s["up"]["net"] = 6;
    g.s["up"]["fisherSkill"] = 10;
    // 3 × 10 / 2.51 = 11.9 fish/s, but the level-1 belt carries 5: the processing machine
    // (1 fish per 5 s) is now the slowest stage.
    EXPECT_DOUBLE_EQ(g.chain_rate(), 0.2);
    g.s["up"]["procSlot"] = 4, g.s["up"]["batch"] = 7, g.s["up"]["procSpeed"] = 15;
    g.s["up"]["counterSpeed"] = 14, g.s["up"]["bulk"] = 13, g.s["up"]["dock"] = 1;
    g.s["stats"]["sold"] = 1500;
    // Raw carrier: 1 × 3 / 3.6; pack carrier: 3 / 5.8 = 0.517, the slowest now.
    EXPECT_DOUBLE_EQ(g.chain_rate(), 3.0 / 5.8);
    g.s["up"]["packBelt"] = 1;
    EXPECT_DOUBLE_EQ(g.chain_rate(), 3.0 / 3.6);
    g.s["up"]["rawBelt"] = 1;
    EXPECT_DOUBLE_EQ(g.chain_rate(), 5.0);  // the fisher belt again
}
