// The long-term layer's rules: stars, the rebirth's reset, the star tree and the achievements;
// and the bottleneck rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/data_legacy.h"
#include "game_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

struct Legacy : ::testing::Test {
    GameFixture f;
    Game& g = *f.game;
    void earned(double e) { g.s["stats"]["earned"] = static_cast<int64_t>(e); }
    void open_r4() { g.s["unlocked"] = Json::array({"r1", "r2", "r3", "r4"}); }
};

}  // namespace

// ---- stars -------------------------------------------------------------------------------------

TEST_F(Legacy, StarsAreTheExactCubeRootOfTheRunsEarnings) {
    // A floating cube root gives 3 for 6.4e11 and 9 for 1e13.
    struct Case {
        double earned;
        int64_t stars;
    };
    for (const Case& c :
         {Case{0, 0}, Case{9.9e9, 0}, Case{1e10, 1}, Case{7.99e10, 1}, Case{8e10, 2},
          Case{2.7e11, 3}, Case{6.4e11, 4}, Case{1e13, 10}, Case{1e13 - 1, 9}, Case{9.2e18, 972}}) {
        earned(c.earned);
        EXPECT_EQ(g.stars_now(), c.stars) << c.earned;
    }
    // A save whose run began after more than it has now earned is worth nothing, not less.
    earned(5e10);
    g.s["run_base"] = int64_t(9e10);
    EXPECT_EQ(g.run_earned(), 0);
    EXPECT_EQ(g.stars_now(), 0);
}

TEST_F(Legacy, ARebirthNeedsTheFourthHarbourAndAStar) {
    earned(9.9e9);
    open_r4();
    const Json before = g.s;
    EXPECT_TRUE(g.can_rebirth());
    EXPECT_EQ(g.rebirth(), 0) << "worth nothing yet";
    EXPECT_EQ(g.s, before);
    earned(5e11);
    g.s["unlocked"] = Json::array({"r1", "r2", "r3"});
    EXPECT_FALSE(g.can_rebirth());
    EXPECT_EQ(g.rebirth(), 0);
    EXPECT_EQ(js::i64(g.s, "stars", -1), 0);
}

TEST_F(Legacy, ARebirthResetsExactlyTheRunAndHarbourKeys) {
    // A late run: every harbour key and run key away from its default, and the kept ones too.
    Json& s = g.s;
    s["coins"] = 123456789;
    s["pearls"] = 77;
    s["cur"] = "r4";
    open_r4();
    s["regions"] = Json{{"r1", Json{{"up", Json{{"fisher", 4}}}}}, {"r2", Json::object()}};
    s["storm_at"] = 999.0;
    s["voyage"] = Json{{"r", "r5"}, {"e", 5}, {"got", 2}};
    s["player"] = Json::array({3.0, 4.0});
    s["cargo"] = Json::array({"raw|a|normal"});
    s["crate"] = Json::array({"raw|a|normal"});
    s["up"]["fisher"] = 4;
    s["up"]["light"] = 7;
    s["workers"] = Json::array({Json{{"role", "fisher"}}});
    s["register"] = 50;
    s["auto_shown"] = true;
    s["builds"] = Json{{"dock", Json{{"id", "net"}, {"end", 1e12}, {"dur", 60}}}};
    s["plots"] = Json{{"cannery", -1}};
    s["order"] = Json{{"kind", "can"}};
    s["research"] = Json{{"luck", 3}};
    s["capt"] = Json{{"olta", Json{{"lv", 2}, {"cards", 1}}}};
    s["costumes"] = Json{{"crown", 1}};
    s["wear"] = Json{{"hat", "crown"}, {"face", ""}};
    s["album"] = Json{{"hamsi:normal", 3}};
    s["records"] = Json{{"hamsi", 0.4}};
    s["speed"] = Json{{"60", 2}};
    s["boat"] = Json{{"trip", Json{{"i", 1}, {"end", 5.0}}}, {"trips", 3}};
    s["orders"]["list"] = Json::array({Json{{"sp", ""}, {"n", 5}}});
    s["login"] = Json{{"day", 3}, {"last", "2025-12-31"}};
    s["builder3"] = true;
    s["guard"] = 2;
    s["hints"] = Json{{"school", 2}};
    s["tree"] = Json{{"sales", 2}};
    s["ach"] = Json::array({"c1"});
    s["tokens"] = 9;
    s["story"] = Json{{"r1", Json{{"i", 3}}}};
    s["stats"]["earned"] = int64_t(3e11);
    s["stats"]["play"] = 90000.0;
    s["stats"]["sold"] = 4000;
    s["stars"] = 2;
    s["rebirths"] = 1;
    s["run_base"] = int64_t(3e10);  // 2.7e11 earned in this run: 3 stars
    const Json before = s;
    const Json fresh = g.default_state();

    ASSERT_EQ(g.rebirth(), 3);

    std::vector<std::string> reset;
    for (std::string_view k : Game::RUN_KEYS) reset.emplace_back(k);
    for (std::string_view k : Game::REGION_KEYS) reset.emplace_back(k);
    for (const std::string& k : reset) {
        if (fresh.contains(k))
            EXPECT_EQ(s[k], fresh[k]) << k;
        else
            EXPECT_FALSE(s.contains(k)) << k;
    }
    EXPECT_EQ(s["unlocked"], Json::array({"r1"}));
    EXPECT_EQ(s["regions"], Json::object());
    EXPECT_EQ(g.lvl("fisher"), 0);
    EXPECT_EQ(js::i64(s, "coins", -1), 0);
    // The rebirth's own keys, and the greeting of the first harbour.
    EXPECT_EQ(js::i64(s, "stars", 0), 5);
    EXPECT_EQ(js::i64(s, "rebirths", 0), 2);
    EXPECT_EQ(js::i64(s, "run_base", 0), int64_t(3e11));
    EXPECT_DOUBLE_EQ(js::num(s, "run_play", 0), 90000.0);
    EXPECT_EQ(js::str(s, "arrived", ""), "r1");
    EXPECT_DOUBLE_EQ(g.run_play(), 0.0) << "costs and build times start cheap again";
    // Everything else is as it was.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const std::string& k = it.key();
        if (std::find(reset.begin(), reset.end(), k) != reset.end()) continue;
        if (k == "stars" || k == "rebirths" || k == "run_base" || k == "run_play") continue;
        EXPECT_EQ(s[k], it.value()) << k;
    }
    // A second rebirth measures from the earnings at the first: nothing more earned, no star.
    open_r4();
    EXPECT_EQ(g.stars_now(), 0);
    EXPECT_EQ(g.rebirth(), 0);
    g.s["stats"]["earned"] = int64_t(3e11 + 8e10);
    EXPECT_EQ(g.stars_now(), 2);
}

// ---- the star tree -----------------------------------------------------------------------------

TEST_F(Legacy, TreeLocksCostsAndPurchases) {
    g.s["stars"] = 40;
    EXPECT_EQ(g.tree_cost("sales"), 2);
    EXPECT_EQ(g.tree_locked("luck"), "🔒 Famous Brand 2");
    EXPECT_FALSE(g.buy_tree("luck"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.buy_tree("sales"));
    EXPECT_EQ(g.tree_lv("sales"), 3);
    EXPECT_EQ(g.stars_spent(), 2 + 3 + 4);
    EXPECT_EQ(g.stars_free(), 40 - 9);
    EXPECT_EQ(g.tree_locked("luck"), "");
    EXPECT_EQ(g.tree_cost("builder"), 10);
    EXPECT_EQ(g.tree_locked("builder"), "🔒 Quick Builds 3");
    // Each level costs more; the top level takes no more.
    g.s["tree"]["build"] = 2;
    EXPECT_EQ(g.tree_cost("build"), 3 + 2 * 2);
    ASSERT_TRUE(g.buy_tree("build"));
    EXPECT_EQ(g.tree_locked("builder"), "");
    ASSERT_TRUE(g.buy_tree("builder"));
    EXPECT_EQ(g.builders(), Game::BUILDERS + 1);
    EXPECT_FALSE(g.buy_tree("builder")) << "one level only";
    // Too few stars left.
    g.s["stars"] = g.stars_spent() + 1;
    EXPECT_FALSE(g.buy_tree("head"));
    EXPECT_FALSE(g.buy_tree("nonsense"));
    EXPECT_EQ(g.tree_lv("nonsense"), 0);
}

TEST_F(Legacy, TreeLevelsFromADamagedSaveAreHeldToTheirRange) {
    g.s["tree"] = Json{{"build", 99}, {"sales", -4}, {"builder", 7}, {"head", "x"}};
    EXPECT_EQ(g.tree_lv("build"), 5);
    EXPECT_EQ(g.tree_lv("sales"), 0);
    EXPECT_EQ(g.tree_lv("builder"), 1);
    EXPECT_EQ(g.tree_lv("head"), 0);
    EXPECT_DOUBLE_EQ(g.star_mult(), 1.0);
    EXPECT_EQ(g.builders(), Game::BUILDERS + 1);
    // Build times stay positive: 1 − 0.08 × 5, never 1 − 0.08 × 99.
    set_play(g, 1800.0 + 5400.0 + 10.0);
    g.s["up"]["light"] = 3;
    const double t = g.build_time("light");
    EXPECT_GT(t, 0.0);
    g.s["tree"]["build"] = 5;
    EXPECT_DOUBLE_EQ(g.build_time("light"), t);
}

TEST_F(Legacy, TheTreeFeedsTheRulesThatReadIt) {
    g.s["stars"] = 4;
    g.s["tree"] = Json{{"sales", 3}};
    EXPECT_NEAR(g.star_mult(), 1.2 * 1.3, 1e-12);
    g.s["tree"]["head"] = 2;
    EXPECT_DOUBLE_EQ(g.fast_play(), 1800.0 + 3600.0);
}

// ---- achievements ------------------------------------------------------------------------------

TEST_F(Legacy, AchievementCountersClaimsAndTheAquariumLeftOut) {
    EXPECT_EQ(Data::ACH_ALL().size(), 28u);
    EXPECT_EQ(Data::ACH(false).size(), 24u);
    for (const Data::Achievement& a : Data::ACH(false)) EXPECT_NE(a.counter.substr(0, 3), "aq_") << a.id;
    // Switched on for a run, the aquarium's achievements are in play too.
    EXPECT_EQ(Data::ACH(true).size(), Data::ACH_ALL().size());
    EXPECT_GT(Data::ACH(true).size(), Data::ACH(false).size());
    // Counters.
    g.s["album"] = Json{{"hamsi:normal", 4}, {"hamsi:shiny", 1}, {"istavrit:normal", 2}};
    EXPECT_EQ(g.ach_value("species"), 2);
    g.s["streak"] = Json{{"day", ""}, {"n", 5}};
    EXPECT_EQ(g.ach_value("streak"), 5);
    g.s["streak"]["best"] = 7;
    EXPECT_EQ(g.ach_value("streak"), 7);
    EXPECT_TRUE(g.ach_done("d7"));
    g.s["unlocked"] = Json::array({"r1", "r2"});
    EXPECT_EQ(g.ach_value("harbours"), 2);
    EXPECT_EQ(g.ach_value("giants"), 0) << "absent counts 0";
    EXPECT_EQ(g.ach_value("nothing"), 0);
    g.s["stats"]["catches"] = 1000;
    EXPECT_EQ(g.ach_claimable(), 4) << "c1, c2, h2, d7";
    // A claim pays once.
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    EXPECT_EQ(g.claim_ach("c2"), 5);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), pearls + 5);
    EXPECT_EQ(g.claim_ach("c2"), 0);
    EXPECT_EQ(g.claim_ach("c3"), 0) << "not done";
    EXPECT_EQ(g.ach_claimable(), 3);
    // The aquarium's achievements are out of play while it is off, done or not.
    g.s["aq"]["caught"] = 3;
    EXPECT_TRUE(g.ach_done("q1"));
    EXPECT_EQ(g.claim_ach("q1"), 0);
    EXPECT_EQ(g.ach_claimable(), 3);
    // "h2" counts the harbours of this run: done again after a rebirth, never paid again.
    EXPECT_EQ(g.claim_ach("h2"), 5);
    g.s["unlocked"] = Json::array({"r1"});
    EXPECT_FALSE(g.ach_done("h2"));
    g.s["unlocked"] = Json::array({"r1", "r2"});
    EXPECT_TRUE(g.ach_done("h2"));
    EXPECT_EQ(g.claim_ach("h2"), 0);
}

// ---- the bottleneck rule -----------------------------------------------------------------------

TEST_F(Legacy, TheBottleneckRuleInItsOrder) {
    auto items = [](int n, const char* kind) {
        Json a = Json::array();
        for (int i = 0; i < n; ++i) a.push_back(std::string(kind) + "|hamsi|normal");
        return a;
    };
    struct Case {
        int shelf, out, in, crate, queue;
        const char* want;
    };
    g.s["up"]["autoProc"] = 1;
    g.s["up"]["fisher"] = 1;
    const int shelf_cap = g.shelf_cap(), crate_cap = g.crate_cap();
    for (const Case& c : {
             Case{shelf_cap, 0, 0, 0, 3, "counter"},  // checkout too slow
             Case{shelf_cap, 0, 0, 0, 2, ""},         // a full shelf, a short queue
             Case{0, 2, 5, 5, 2, "counter"},          // packs not brought over
             Case{0, 1, 2, 5, 2, "proc"},             // the machine is behind
             Case{0, 1, 1, 2, 2, "crate"},            // fish not carried to the machine
             Case{0, 0, 0, 0, 2, "dock"},             // no fish coming in
             Case{1, 5, 5, crate_cap, 2, "crate"},    // a full crate
             Case{1, 5, 5, crate_cap - 1, 5, ""},     // nothing holds the chain back
         }) {
        g.s["shelf"] = items(c.shelf, "pack");
        g.s["proc_out"] = items(c.out, "pack");
        g.s["proc_in"] = items(c.in, "raw");
        g.s["crate"] = items(c.crate, "raw");
        EXPECT_EQ(g.bottleneck_at(c.queue), c.want)
            << c.shelf << " " << c.out << " " << c.in << " " << c.crate << " q" << c.queue;
    }
    // Before the chain runs by itself there is no bottleneck, whatever the queue.
    g.s["shelf"] = Json::array();
    g.s["up"]["autoProc"] = 0;
    EXPECT_EQ(g.bottleneck_at(8), "");
    g.s["up"]["autoProc"] = 1;
    g.s["up"]["fisher"] = 0;
    EXPECT_EQ(g.bottleneck_at(8), "");
}
