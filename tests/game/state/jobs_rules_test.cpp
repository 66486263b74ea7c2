// The jobs' rules on the record: speed-up cards, delivery orders, boat trips and the login
// calendar, with the clock pinned.
#include <gtest/gtest.h>

#include <set>

#include "game/state/data_jobs.h"
#include "game_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

struct Jobs : ::testing::Test {
    GameFixture f;
    Game& g = *f.game;
    double now() const { return f.clock.unix_time(); }
    void open_orders() { g.s["feat"] = Json::array({"missions"}); }
    Json& board() { return g.s["orders"]["list"]; }
    Json order(const std::string& sp, int64_t n, int64_t got, double end) {
        return Json{{"sp", sp},  {"n", n},       {"got", got},         {"end", end},
                    {"r", "r1"}, {"big", false}, {"rw", Json::array()}};
    }
};

}  // namespace

// ---- cards -------------------------------------------------------------------------------------

TEST_F(Jobs, CardNamesAndTheRewardLine) {
    struct Case {
        int64_t mins;
        const char* en;
        const char* tr;
    };
    for (const Case& c : {Case{5, "5 min speed-up", "5 dk hızlandırma"},
                          Case{15, "15 min speed-up", "15 dk hızlandırma"},
                          Case{60, "1 h speed-up", "1 sa hızlandırma"},
                          Case{180, "3 h speed-up", "3 sa hızlandırma"},
                          Case{90, "1 h speed-up", "1 sa hızlandırma"}}) {
        g.s["lang"] = "en";
        EXPECT_EQ(g.card_text(c.mins), c.en);
        g.s["lang"] = "tr";
        EXPECT_EQ(g.card_text(c.mins), c.tr);
    }
    g.s["lang"] = "en";
    const Json rw = Json::array(
        {Json{{"type", "coins"}, {"n", 200}}, Json{{"type", "pearls"}, {"n", 2}},
         Json{{"type", "speed"}, {"m", 60}, {"n", 1}},
         Json{{"type", "card"}, {"id", "olta"}, {"n", 3}}, Json{{"type", "chest"}, {"k", "magic"}},
         Json{{"type", "costume"}, {"id", "crown"}}});
    EXPECT_EQ(g.reward_text(rw),
              "🪙 " + g.money(200) +
                  "  ·  🦪 2  ·  ⏩ 1 h ×1  ·  ⚓ ×3  ·  🧰 Magic Chest");
    EXPECT_EQ(g.reward_text(Json::object()), "");
    EXPECT_EQ(Game::card_rewards(Data::trip(2).cards),
              Json::array({Json{{"type", "speed"}, {"m", 60}, {"n", 2}},
                           Json{{"type", "speed"}, {"m", 180}, {"n", 1}}}));
}

TEST_F(Jobs, ACardShortensARunningBuildAndIsRefusedOtherwise) {
    g.s["speed"] = Json{{"60", 1}, {"15", 2}, {"7", 4}};
    // No build running: refused, nothing taken.
    EXPECT_FALSE(g.use_card("dock", 60));
    EXPECT_EQ(g.card_n(60), 1);
    g.s["builds"]["dock"] = Json{{"id", "net"}, {"end", now() + 1800}, {"dur", 3600}};
    // A size that is no card, whatever the save holds, and a size with none held.
    EXPECT_FALSE(g.use_card("dock", 7));
    EXPECT_EQ(g.card_n(7), 0);
    EXPECT_FALSE(g.use_card("dock", 180));
    EXPECT_FALSE(g.use_card("crate", 15)) << "no build at that station";
    // A 60-minute card on 30 minutes left brings the end into the past: the build is done.
    ASSERT_TRUE(g.use_card("dock", 60));
    EXPECT_EQ(g.card_n(60), 0);
    EXPECT_DOUBLE_EQ(g.build_left("dock"), 0.0);
    EXPECT_EQ(g.finish_builds(), std::vector<std::string>{"net"});
    EXPECT_EQ(g.lvl("net"), 1);
    // A 15-minute card takes exactly 15 minutes off.
    g.s["builds"]["crate"] = Json{{"id", "crateCap"}, {"end", now() + 3600}, {"dur", 3600}};
    ASSERT_TRUE(g.use_card("crate", 15));
    EXPECT_DOUBLE_EQ(g.build_left("crate"), 2700.0);
    EXPECT_EQ(g.card_n(15), 1);
}

// ---- orders ------------------------------------------------------------------------------------

TEST_F(Jobs, TheFirstRefreshFillsTheBoardThenOneComesEveryTwentyMinutes) {
    g.refresh_orders();
    EXPECT_TRUE(g.orders().empty()) << "before the missions feature";
    EXPECT_EQ(g.orders_ready(), 0);
    open_orders();
    g.refresh_orders();
    ASSERT_EQ(g.orders().size(), 3u);
    // The first harbour catches only its first fish at the start: one order names it, the
    // others ask for any fish.
    const std::string first = g.unlocked_fish().at(0);
    EXPECT_EQ(js::str(g.orders()[0], "sp", "?"), first);
    EXPECT_EQ(js::str(g.orders()[1], "sp", "?"), "");
    EXPECT_EQ(js::str(g.orders()[2], "sp", "?"), "");
    EXPECT_TRUE(js::boolean(g.s["orders"], "filled", false));
    // A full board takes nothing more, however long.
    f.clock.advance(1300);
    g.refresh_orders();
    EXPECT_EQ(g.orders().size(), 3u);
    // With room, the next one waits for its time.
    board().erase(size_t(2));
    g.s["orders"]["next"] = now() + 600;
    g.refresh_orders();
    EXPECT_EQ(g.orders().size(), 2u);
    f.clock.advance(600);
    g.refresh_orders();
    EXPECT_EQ(g.orders().size(), 3u);
    EXPECT_DOUBLE_EQ(js::num(g.s["orders"], "next", 0), now() + Game::ORDER_EVERY);
    // An empty board gets one at once, and only one: the board was filled before.
    board() = Json::array();
    g.s["orders"]["next"] = now() + 1000;
    g.refresh_orders();
    EXPECT_EQ(g.orders().size(), 1u);
    // A next time further ahead than one period (a clock set back) counts as due.
    g.s["orders"]["next"] = now() + 50 * 3600;
    g.refresh_orders();
    EXPECT_EQ(g.orders().size(), 2u);
}

TEST_F(Jobs, OrderSizesAndRewardsFollowTheChainAndTheIncome) {
    open_orders();
    // No chain yet (rate 0 counts as 0.05 packs a second) and the income floor of 25 a minute.
    struct Want {
        bool big, named;
        int64_t n, coins, pearls, card;
    };
    auto check = [&](const std::vector<Want>& table) {
        std::set<std::pair<bool, bool>> seen;
        for (int k = 0; k < 400 && seen.size() < table.size(); ++k) {
            const Json o = g.new_order(Json::array());
            const bool big = js::boolean(o, "big", false);
            const bool named = !js::str(o, "sp", "").empty();
            for (const Want& w : table) {
                if (w.big != big || w.named != named) continue;
                seen.insert({big, named});
                EXPECT_EQ(js::i64(o, "n", 0), w.n) << big << named;
                EXPECT_EQ(o["rw"], Json::array({Json{{"type", "coins"}, {"n", w.coins}},
                                                Json{{"type", "pearls"}, {"n", w.pearls}},
                                                Json{{"type", "speed"}, {"m", w.card}, {"n", 1}}}));
                EXPECT_DOUBLE_EQ(js::num(o, "end", 0), now() + (big ? 5400 : 2700));
                EXPECT_EQ(js::str(o, "r", ""), "r1");
            }
        }
        EXPECT_EQ(seen.size(), table.size());
    };
    // One fish caught: every order names it, sizes 0.05 × 2700 × 0.35 → 45 and × 5400 × 0.6 → 160.
    check({{false, true, 45, 200, 1, 15}, {true, true, 160, 450, 2, 60}});
    // Eight fish (the pier extension): a named order shares the rate, never below 5 packs.
    g.s["up"]["dock"] = 1;
    ASSERT_EQ(g.unlocked_fish().size(), 8u);
    g.s["stats"]["earned"] = 60000;
    g.s["stats"]["play"] = 600.0;  // 6000 a minute on average, no recent samples yet
    g._income_samples.clear();
    check({{false, true, 5, 48000, 1, 15}, {true, true, 20, 108000, 2, 60}});
    // Every fish taken on the board: the order is for any fish at the full rate.
    Json taken = Json::array();
    for (const std::string& id : g.unlocked_fish()) taken.push_back(Json{{"sp", id}});
    for (int k = 0; k < 20; ++k) EXPECT_EQ(js::str(g.new_order(taken), "sp", "?"), "");
}

TEST_F(Jobs, OneSaleAdvancesAFishOrderAndAnAnyFishOrderTogether) {
    open_orders();
    board() = Json::array({order("hamsi", 5, 0, now() + 100), order("", 5, 0, now() + 100),
                           order("istavrit", 5, 0, now() + 100), order("", 5, 5, now() + 100),
                           order("", 5, 0, now() - 1)});
    g.on_sold("pack|hamsi|shiny");
    EXPECT_EQ(js::i64(board()[0], "got", 0), 1);
    EXPECT_EQ(js::i64(board()[1], "got", 0), 1);
    EXPECT_EQ(js::i64(board()[2], "got", 0), 0) << "another fish";
    EXPECT_EQ(js::i64(board()[3], "got", 0), 5) << "complete already";
    EXPECT_EQ(js::i64(board()[4], "got", 0), 0) << "past its deadline";
    // An item text without a fish, and a record without a board, change nothing.
    g.on_sold("pack");
    EXPECT_EQ(js::i64(board()[1], "got", 0), 1);
    g.s.erase("orders");
    g.on_sold("pack|hamsi|normal");
    EXPECT_FALSE(g.s.contains("orders"));
}

TEST_F(Jobs, ACompleteOrderOutlivesItsDeadlineAnIncompleteOneDoesNot) {
    open_orders();
    g.s["orders"]["filled"] = true;
    g.s["orders"]["next"] = now() + 1000;
    board() = Json::array(
        {order("", 5, 5, now() + 10), order("", 5, 4, now() + 10), order("", 5, 0, now() + 5000)});
    f.clock.advance(11);
    g.refresh_orders();
    ASSERT_EQ(g.orders().size(), 2u);
    EXPECT_EQ(js::i64(g.orders()[0], "got", 0), 5);
    EXPECT_EQ(g.orders_ready(), 1);
    // Delivered past its deadline: counted, paid, gone.
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    board()[0]["rw"] = Json::array({Json{{"type", "pearls"}, {"n", 2}}});
    const Json which = g.orders()[0];
    const Json rw = g.claim_order(which);
    EXPECT_EQ(rw.size(), 1u);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), pearls + 2);
    EXPECT_EQ(g.stat("orders"), 1);
    EXPECT_EQ(g.orders().size(), 1u);
    // A second press finds nothing; an incomplete order cannot be delivered.
    EXPECT_TRUE(g.claim_order(which).empty());
    EXPECT_TRUE(g.claim_order(g.orders()[0]).empty());
    EXPECT_EQ(g.stat("orders"), 1);
}

TEST_F(Jobs, AnotherHarboursOrdersAreDroppedAndTheTreeWidensTheBoard) {
    open_orders();
    g.refresh_orders();
    ASSERT_EQ(g.orders().size(), 3u);
    g.s["cur"] = "r2";
    g.on_sold("pack|hamsi|normal");
    g.refresh_orders();
    for (const Json& o : g.orders()) EXPECT_EQ(js::str(o, "r", ""), "r2");
    EXPECT_EQ(g.orders().size(), 1u) << "one new order on the empty board";
    g.s["cur"] = "r1";
    g.refresh_orders();
    EXPECT_EQ(g.orders().size(), 1u) << "the first harbour's orders are lost";
    // The "orders" node adds a slot a level, held to its two levels whatever the save says.
    for (auto [lv, slots] : {std::pair{0, 3}, {1, 4}, {2, 5}, {9, 5}, {-3, 3}}) {
        g.s["tree"]["orders"] = lv;
        EXPECT_EQ(g.order_slots(), slots) << lv;
    }
}

// ---- the boat ----------------------------------------------------------------------------------

TEST_F(Jobs, TheBoatSailsOnceComesHomeAndPaysItsTrip) {
    // 4 hours with the navigator at 8 %: 3 h 40 min 48 s.
    g.s["capt"]["rotaci"] = Json{{"lv", 2}, {"cards", 0}};
    EXPECT_NEAR(g.trip_hours(1) * 3600.0, 3 * 3600 + 40 * 60 + 48, 1e-6);
    EXPECT_FALSE(g.send_boat(3)) << "no fourth trip";
    EXPECT_FALSE(g.send_boat(-1));
    ASSERT_TRUE(g.send_boat(1));
    EXPECT_FALSE(g.send_boat(0)) << "the boat is out";
    EXPECT_EQ(g.boat_trip(), 1);
    EXPECT_FALSE(g.boat_home());
    EXPECT_TRUE(g.collect_boat().empty());
    f.clock.advance(3 * 3600 + 40 * 60 + 47);
    EXPECT_FALSE(g.boat_home());
    f.clock.advance(1);
    ASSERT_TRUE(g.boat_home());
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    const Json res = g.collect_boat();
    ASSERT_FALSE(res.empty());
    EXPECT_EQ(js::i64(res, "i", -1), 1);
    // Coins worth 60 minutes of income (at least 300), 3 pearls, one 60-minute card.
    EXPECT_EQ(res["rewards"],
              Json::array({Json{{"type", "coins"}, {"n", 1500}}, Json{{"type", "pearls"}, {"n", 3}},
                           Json{{"type", "speed"}, {"m", 60}, {"n", 1}}}));
    EXPECT_EQ(js::i64(g.s, "pearls", 0), pearls + 3);
    EXPECT_EQ(g.card_n(60), 1);
    EXPECT_EQ(js::i64(g.s["boat"], "trips", 0), 1);
    EXPECT_EQ(g.boat_trip(), -1);
    EXPECT_TRUE(g.collect_boat().empty()) << "collected once";
}

TEST_F(Jobs, TripRewardsBringBackCostAndDamagedTrips) {
    // Far Waters: 120 minutes of income, bigger with the tree, and a captain card once open.
    EXPECT_EQ(js::i64(g.trip_rewards(2)[0], "n", 0), 3000);
    g.s["tree"]["boat"] = 2;
    EXPECT_EQ(js::i64(g.trip_rewards(2)[0], "n", 0), 4500);
    EXPECT_EQ(g.trip_rewards(2).size(), 4u);
    g.s["feat"] = Json::array({"captains"});
    const Json rw = g.trip_rewards(2);
    ASSERT_EQ(rw.size(), 5u);
    EXPECT_EQ(js::str(rw[4], "type", ""), "card");
    EXPECT_EQ(js::i64(g.trip_rewards(0)[0], "n", 0), 750) << "20 min × 25 × 1.5";
    EXPECT_TRUE(g.trip_rewards(7).empty());
    // One pearl per started ten minutes left, at least one.
    ASSERT_TRUE(g.send_boat(2));
    for (auto [left, cost] : {std::pair{61.0 * 60, 7}, {30.0, 1}, {600.0, 1}, {601.0, 2}}) {
        g.s["boat"]["trip"]["end"] = now() + left;
        EXPECT_EQ(g.bring_back_cost(), cost) << left;
    }
    // A return further away than the trip itself (a clock set back) is held to the trip.
    g.s["boat"]["trip"]["end"] = now() + 400 * 3600.0;
    EXPECT_DOUBLE_EQ(g.boat_left(), 8 * 3600.0);
    // A trip index outside the table is no trip at all.
    g.s["boat"]["trip"] = Json{{"i", 9}, {"end", now() - 5}};
    EXPECT_EQ(g.boat_trip(), -1);
    EXPECT_FALSE(g.boat_home());
    EXPECT_TRUE(g.collect_boat().empty());
    EXPECT_TRUE(g.send_boat(0)) << "and the boat can sail again";
}

// ---- the login calendar ------------------------------------------------------------------------

TEST_F(Jobs, TheCalendarPaysOneDayPerDateAndTurnsOverAfterTheMagicChest) {
    ASSERT_TRUE(g.login_ready());
    const Json day1 = g.claim_login();
    EXPECT_EQ(js::i64(day1, "day", -1), 0);
    EXPECT_EQ(day1["rewards"], Json::array({Json{{"type", "coins"}, {"n", 300}}}));
    EXPECT_EQ(js::i64(g.s, "coins", 0), 300);
    EXPECT_FALSE(g.login_ready());
    EXPECT_TRUE(g.claim_login().empty()) << "twice on one date";
    // Whatever the gap, the next claim is the next day of the cycle.
    f.clock.advance(7 * 86400);
    EXPECT_EQ(js::i64(g.claim_login(), "day", -1), 1);
    EXPECT_EQ(g.card_n(15), 2);
    for (int d = 2; d < 6; ++d) {
        f.clock.advance(86400);
        EXPECT_EQ(js::i64(g.claim_login(), "day", -1), d);
    }
    f.clock.advance(86400);
    const Json magic = g.claim_login();
    EXPECT_EQ(js::i64(magic, "day", -1), 6);
    EXPECT_EQ(js::str(magic, "chest", ""), "magic") << "the caller opens it";
    EXPECT_EQ(g.login_day(), 0) << "a new cycle";
    f.clock.advance(86400);
    EXPECT_EQ(js::i64(g.claim_login(), "day", -1), 0);
}

TEST_F(Jobs, SettingTheDateBackAndForthGivesNoExtraClaim) {
    ASSERT_FALSE(g.claim_login().empty());  // claimed on 2026-01-01
    f.clock.advance(-3 * 86400);            // the device says 2025-12-29
    EXPECT_FALSE(g.login_ready());
    EXPECT_TRUE(g.claim_login().empty());
    f.clock.advance(3 * 86400);  // back to the claimed date
    EXPECT_FALSE(g.login_ready());
    f.clock.advance(86400);
    EXPECT_TRUE(g.login_ready());
    // A damaged record: an unreadable date counts as never claimed, a day outside the week as
    // the first day.
    g.s["login"] = Json{{"day", 42}, {"last", "someday"}};
    EXPECT_TRUE(g.login_ready());
    EXPECT_EQ(g.login_day(), 0);
    EXPECT_TRUE(g.login_rewards(7).empty());
    EXPECT_TRUE(g.login_rewards(-1).empty());
}
