/*
 * Daily missions are checked from the draw to the reward. The date picks three kinds, the play
 * counters decide which kinds are open and how large the targets are, and progress is a counter's
 * growth over the base stored in the mission. The tests write counters straight into the save's
 * JSON and then call refresh_missions, which fills the list on a new date or when it is empty and
 * otherwise leaves it alone. The targets are also checked without any list, and the last test
 * starts from a handwritten one.
 */
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"

using qm::Json;

namespace {

// Kinds come back in list order, so comparing two results also compares the order of the draw.
// Every mission must hold a string under "k"; get throws on another type.
std::vector<std::string> kinds_of(const Game& g) {
    std::vector<std::string> out;
    for (const Json& m : g.s["missions"]["list"]) out.push_back(m["k"].get<std::string>());
    return out;
}

}  // namespace

TEST(Missions, SameDateSameMissionsAndTheGameSourceUntouched) {
    GameFixture a, b;
    b.game->rng.seed(987654321);  // a different game source must not matter
    // Both games need equal counters, because the number of packs sold affects which kinds can be
    // drawn.
    a.game->s["stats"]["sold"] = 500;
    b.game->s["stats"]["sold"] = 500;
    const uint64_t rng_before = a.game->rng.state();
    a.game->refresh_missions();
    b.game->refresh_missions();
    EXPECT_EQ(a.game->rng.state(), rng_before);
    EXPECT_EQ(kinds_of(*a.game), kinds_of(*b.game));
    EXPECT_EQ(a.game->s["missions"]["day"], "2026-01-01");

    // Refreshing again the same day keeps the list, even with the counters moved on.
    Json list = a.game->s["missions"]["list"];
    // A rebuilt list would give itself away here: 9000 packs sold would raise a sell target above
    // the one drawn at 500.
    a.game->s["stats"]["sold"] = 9000;
    a.game->refresh_missions();
    EXPECT_EQ(a.game->s["missions"]["list"], list);
}

TEST(Missions, ThreeDifferentKindsEveryDayAndStarterKindsForNewPlayers) {
    std::set<std::string> seen_new, seen_old;
    std::set<std::vector<std::string>> lists;
    for (int day = 0; day < 60; ++day) {
        // 29 and 30 stand on either side of the step where the starter kinds give way to all
        // eight.
        for (int sold : {0, 29, 30}) {
            GameFixture f;
            Game& g = *f.game;
            f.clock.advance(day * 86400.0);
            g.s["stats"]["sold"] = sold;
            g.refresh_missions();
            std::vector<std::string> k = kinds_of(g);
            ASSERT_EQ(k.size(), 3u);
            ASSERT_EQ(std::set<std::string>(k.begin(), k.end()).size(), 3u);
            auto& seen = sold < 30 ? seen_new : seen_old;
            seen.insert(k.begin(), k.end());
            // Sold is fixed at 30 for these lists, so differences between them come from the date
            // alone. The same kinds in another order count as a different list.
            if (sold == 30) lists.insert(k);
            const Json& list = g.s["missions"]["list"];
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(list[i]["pearls"], (std::array{2, 3, 5})[i]);
                EXPECT_DOUBLE_EQ(list[i]["mins"].get<double>(), (std::array{2.0, 3.0, 5.0})[i]);
                EXPECT_FALSE(list[i]["done"].get<bool>());
                if (list[i]["k"] == "sell") {
                    EXPECT_GE(list[i]["n"].get<int>(), 40);
                }
                if (list[i]["k"] == "catch") {
                    EXPECT_GE(list[i]["n"].get<int>(), 25);
                }
            }
        }
    }
    EXPECT_EQ(seen_new, (std::set<std::string>{"sell", "catch", "collect", "rare"}));
    EXPECT_EQ(seen_old.size(), 8u);
    EXPECT_GT(lists.size(), 20u);  // the date really changes the draw
}

TEST(Missions, NewListAtLocalMidnight) {
    GameFixture f;
    Game& g = *f.game;
    f.clock.set_utc_offset(3 * 3600);
    f.clock.set(1767225600.0 + 20 * 3600 + 59 * 60);  // 23:59 local on 2026-01-01
    g.refresh_missions();
    EXPECT_EQ(g.s["missions"]["day"], "2026-01-01");
    // The flag marks the old list: it can only read false after midnight if the missions were
    // replaced.
    g.s["missions"]["list"][0]["done"] = true;
    // Local time is now 00:00 on 2 January while UTC is still 21:00 on the 1st, so a day taken
    // from UTC would keep the old list.
    f.clock.advance(60);
    g.refresh_missions();
    EXPECT_EQ(g.s["missions"]["day"], "2026-01-02");
    EXPECT_FALSE(g.s["missions"]["list"][0]["done"].get<bool>());

    // An empty list on today's date (a damaged save) is refilled.
    g.s["missions"]["list"] = Json::array();
    g.refresh_missions();
    EXPECT_EQ(g.s["missions"]["list"].size(), 3u);
}

TEST(Missions, Targets) {
    struct Case {
        const char* kind;
        int64_t sold, catches, buys;
        int64_t target;
    };
    // The sell rows fit a quarter of the packs sold and the catch rows a fifth of the catches,
    // rounded and held between a floor and a cap: 7777 / 5 = 1555.4 gives 1560, and 1234567 / 4
    // stops at 50000.
    const Case cases[] = {
        {"sell", 0, 0, 0, 40},          {"sell", 1000, 0, 0, 250},
        {"sell", 1234567, 0, 0, 50000}, {"sell", 4, 0, 0, 40},
        {"catch", 0, 0, 0, 25},         {"catch", 0, 10000, 0, 2000},
        {"catch", 0, 7777, 0, 1560},    {"catch", 0, 9000000, 0, 50000},
        {"earn", 0, 0, 0, 625},  // 25 coins a minute × 25
        {"upgrade", 0, 0, 0, 5},        {"upgrade", 0, 0, 59, 9},
        {"upgrade", 0, 0, 5000, 30},    {"gift", 0, 0, 0, 3},
        {"chest", 0, 0, 0, 2},          {"collect", 0, 0, 0, 15},
        {"rare", 0, 1999, 0, 3},        {"rare", 0, 2000, 0, 10},
        {"treasure", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        g.s["stats"]["sold"] = c.sold;
        g.s["stats"]["catches"] = c.catches;
        g.s["stats"]["buys"] = c.buys;
        EXPECT_EQ(g.mission_target(c.kind), c.target)
            << c.kind << " " << c.sold << " " << c.catches;
    }
}

TEST(Missions, ProgressTextClaimableAndRewards) {
    GameFixture f;
    Game& g = *f.game;
    g.s["stats"]["sold"] = 10;
    g.s["gifts"] = 4;
    // The day must match the fixture's clock, or the refresh below would replace this list. Each
    // base equals its counter at this point, so all progress starts at 0.
    g.s["missions"] = Json::parse(R"({"day": "2026-01-01", "bonus": false, "list": [
        {"k": "sell", "base": 10, "n": 40, "done": false, "pearls": 2, "mins": 2.0},
        {"k": "gift", "base": 4, "n": 3, "done": false, "pearls": 3, "mins": 3.0},
        {"k": "earn", "base": 0, "n": 625, "done": false, "pearls": 5, "mins": 5.0}]})");
    g.refresh_missions();  // today's list stands
    const Json& list = g.s["missions"]["list"];
    EXPECT_EQ(g.mission_text(list[0]), "Sell 40 packs");
    EXPECT_EQ(g.mission_text(list[1]), "Collect 3 gifts from the sea");
    // The text shows $390 for a stored target of 625, so the displayed amount is not the number
    // that progress is counted in.
    EXPECT_EQ(g.mission_text(list[2]), "Earn $390");
    g.s["lang"] = "tr";
    EXPECT_EQ(g.mission_text(list[0]), "40 paket sat");
    g.s["lang"] = "en";

    EXPECT_EQ(g.missions_claimable(), 0);
    // One pack short: 49 - 10 = 39 of 40, while the gifts reach 7 - 4 = 3 of 3, leaving one
    // mission to claim.
    g.s["stats"]["sold"] = 49;
    g.s["gifts"] = 7;  // top-level counter
    EXPECT_EQ(g.mission_progress(list[0]), 39);
    EXPECT_EQ(g.mission_progress(list[1]), 3);
    EXPECT_EQ(g.missions_claimable(), 1);
    g.s["stats"]["sold"] = 50;
    // This passes the 625 target and also sets the average income behind the reward below: 5 ×
    // 333.3 = 1666.7, cut to 1666.
    g.s["stats"]["earned"] = 1000;
    EXPECT_EQ(g.missions_claimable(), 3);

    for (Json& m : g.s["missions"]["list"]) m["done"] = true;
    EXPECT_EQ(g.missions_claimable(), 1);  // the bonus chest
    g.s["missions"]["bonus"] = true;
    EXPECT_EQ(g.missions_claimable(), 0);

    // 0 - 10 would be negative; progress stops at 0.
    g.s["stats"]["sold"] = 0;  // a counter reset under a running mission
    EXPECT_EQ(g.mission_progress(list[0]), 0);

    // 1000 coins earned in under three minutes average 333.3 a minute: five minutes' worth.
    EXPECT_EQ(g.mission_rewards(list[2]), Json::parse(R"([{"type": "coins", "n": 1666},
        {"type": "pearls", "n": 5}, {"type": "speed", "m": 15, "n": 1}])"));
    g.s["stats"]["earned"] = 0;
    EXPECT_EQ(g.mission_rewards(list[0])[0]["n"], 150);  // 25 × 2 is below the floor
    EXPECT_EQ(g.mission_text(Json::object()), "");
    EXPECT_EQ(g.mission_progress(Json("junk")), 0);
}
