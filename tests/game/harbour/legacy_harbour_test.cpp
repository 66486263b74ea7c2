// The jobs, legacy, tips and bottleneck controllers inside the real harbour: a late run sails on
// to the fifth harbour and is reborn into the first one with its stars; the stall's sales fill
// the order board; the bottleneck sign gets its off-screen marker.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/harbour/harbour_fixture.h"
#include "game/meta/bottleneck.h"
#include "game/meta/jobs.h"
#include "game/meta/legacy.h"
#include "game/meta/world_map.h"
#include "game/state/data_regions.h"

using qm::Json;
namespace js = qm::js;

namespace {

// The real harbour from a save on disk, rebuilt by the scene's reload as the app's loop does.
struct LateHarbour : HarbourFixture {
    explicit LateHarbour(const std::function<void(Json&)>& save) {
        save(game->s);
        restart_from_disk();
    }
    Hud& hud() { return main->hud(); }
    // Presses the first row whose title or button starts with `text`.
    bool press(const std::string& text) {
        const auto& rows = hud().panel().rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].title.rfind(text, 0) == 0 || rows[i].button.text.rfind(text, 0) == 0)
                return hud().press_row(i);
        return false;
    }
};

// A run in its fourth harbour, everything built, the fifth affordable.
void late_run(Json& s) {
    s["lang"] = "en";
    s["coins"] = Data::region("r5").price + 1000;
    s["pearls"] = 250;
    s["cur"] = "r4";
    s["unlocked"] = Json::array({"r1", "r2", "r3", "r4"});
    s["up"]["dock"] = 1;
    s["up"]["light"] = 7;
    s["up"]["fisher"] = 3;
    s["feat"] = Json::array({"missions", "chests", "shop", "free", "cannery", "wardrobe", "lab",
                             "captains", "trucks", "restaurant", "map"});
    for (const char* r : {"r1", "r2", "r3"})
        s["regions"][r] = Json{{"up", Json{{"fisher", 4}, {"dock", 1}, {"light", 7}}}};
    s["workers"] = Json::array({Json{{"role", "fisher"}, {"slot", 0}, {"cargo", Json::array()}}});
    s["stats"]["earned"] = int64_t(2.8e11);  // 3 stars
    s["stats"]["sold"] = 90000;
    s["stats"]["play"] = 200000.0;
    s["research"] = Json{{"luck", 4}};
    s["capt"] = Json{{"olta", Json{{"lv", 3}, {"cards", 2}}}};
    s["costumes"] = Json{{"crown", 1}};
    s["wear"] = Json{{"hat", "crown"}, {"face", ""}};
    s["album"] = Json{{"hamsi:normal", 40}};
    s["speed"] = Json{{"60", 3}};
    s["builder3"] = true;
    s["ach"] = Json::array({"c1"});
    s["login"] = Json{{"day", 2}, {"last", "2026-01-01"}};  // taken today: no calendar popping up
}

}  // namespace

TEST(HarbourLegacy, ALateRunSailsToTheFifthHarbourAndIsRebornInTheFirst) {
    LateHarbour h(late_run);
    h.run(0.5);
    ASSERT_NE(h.main->find<Legacy>(), nullptr);
    ASSERT_NE(h.main->find<Jobs>(), nullptr);
    // The fifth harbour through the map, as a player opens it.
    h.hud().press_side("more");
    h.hud().press_side("map");
    WorldMap* map = h.main->find<Meta>()->map();
    ASSERT_NE(map, nullptr);
    map->select(4);
    ASSERT_TRUE(map->press_sheet_button());
    h.scene->update(1.0 / 60);
    ASSERT_EQ(h.rebuilds, 1);
    h.run(0.5);
    ASSERT_EQ(js::str(h.game->s, "cur", ""), "r5");
    EXPECT_EQ(js::len(js::at(h.game->s, "unlocked")), 5);

    // The Hall of Fame from the side bar's drawer: the voyage is open and worth 3 stars.
    h.hud().press_side("more");
    h.hud().press_side("trophy");
    ASSERT_EQ(h.hud().panel_open, "trophy");
    ASSERT_TRUE(h.press("+3 ⭐ GO"));
    ASSERT_EQ(h.hud().panel_open, "rebirth");
    ASSERT_TRUE(h.press("⭐ SET SAIL"));
    EXPECT_TRUE(h.main->reloading());
    // The rest of the frame belongs to the old scene: nothing of it may write into the new run.
    h.main->save();
    h.main->update(1.0 / 60);
    EXPECT_EQ(js::at(h.game->s, "workers"), Json::array());
    h.scene->update(1.0 / 60);
    ASSERT_EQ(h.rebuilds, 2);
    h.frame();

    // A fresh run in the first harbour, greeted as such.
    const Json& s = h.game->s;
    EXPECT_EQ(js::str(s, "cur", ""), "r1");
    EXPECT_EQ(s["unlocked"], Json::array({"r1"}));
    EXPECT_EQ(s["regions"], Json::object());
    EXPECT_EQ(js::i64(s, "coins", -1), 0);
    EXPECT_EQ(h.game->lvl("light"), 0);
    EXPECT_EQ(h.game->lvl("dock"), 0);
    EXPECT_TRUE(h.main->find<Workers>()->workers.empty());
    EXPECT_TRUE(h.hud().banner().visible);
    EXPECT_EQ(h.hud().banner().title, "MEDITERRANEAN");
    // The stars and what a rebirth keeps.
    EXPECT_EQ(h.game->stars(), 3);
    EXPECT_EQ(js::i64(s, "rebirths", 0), 1);
    EXPECT_NEAR(h.game->star_mult(), 1.15, 1e-9);
    EXPECT_EQ(js::i64(s, "pearls", 0), 250);
    EXPECT_EQ(s["research"], (Json{{"luck", 4}}));
    EXPECT_EQ(h.game->capt_lv("olta"), 3);
    EXPECT_EQ(s["costumes"], (Json{{"crown", 1}}));
    EXPECT_EQ(js::str(s["wear"], "hat", ""), "crown");
    EXPECT_EQ(s["album"], (Json{{"hamsi:normal", 40}}));
    EXPECT_EQ(h.game->card_n(60), 3);
    EXPECT_TRUE(js::boolean(s, "builder3", false));
    EXPECT_EQ(s["ach"], Json::array({"c1"}));
    EXPECT_EQ(js::i64(js::at(s, "stats"), "sold", 0), 90000);
    EXPECT_EQ(h.game->run_earned(), 0);
    EXPECT_LT(h.game->run_play(), 0.1) << "the run clock started again";
    // The disk holds the new run, with the achievement for it to claim.
    EXPECT_EQ(js::str(h.on_disk(), "cur", ""), "r1");
    EXPECT_EQ(js::i64(h.on_disk(), "stars", 0), 3);
    EXPECT_TRUE(h.game->ach_done("v1"));
}

TEST(HarbourLegacy, TheStallsSalesFillTheOrderBoard) {
    LateHarbour h([](Json& s) {
        s["lang"] = "en";
        s["feat"] = Json::array({"missions"});
        s["login"] = Json{{"day", 0}, {"last", "2026-01-01"}};
    });
    h.run(1.2);
    const Json& list = h.game->orders();
    ASSERT_EQ(list.size(), 3u);
    const std::string fish = js::str(list[0], "sp", "");
    ASSERT_FALSE(fish.empty());
    h.main->events.sold.emit("pack|" + fish + "|normal", 5);
    EXPECT_EQ(js::i64(h.game->orders()[0], "got", 0), 1);
    EXPECT_EQ(js::i64(h.game->orders()[1], "got", 0), 1) << "and the any-fish order";
    // The side bar's ORDERS opens the board.
    h.hud().press_side("orders");
    EXPECT_EQ(h.hud().panel_open, "orders");
}

TEST(HarbourLegacy, TheBottleneckSignHasItsOffScreenMarker) {
    LateHarbour h([](Json& s) {
        s["lang"] = "en";
        s["up"]["autoProc"] = 1;
        s["up"]["fisher"] = 1;
        s["up"]["light"] = 6;
        s["login"] = Json{{"day", 0}, {"last", "2026-01-01"}};
    });
    // A crate kept full (nothing carries it on): after eight checks the crate wears the sign.
    auto fill_crate = [&] {
        Json c = Json::array();
        for (int i = 0; i < h.game->crate_cap(); ++i) c.push_back("raw|hamsi|normal");
        h.game->s["crate"] = c;
    };
    for (int k = 0; k < 11; ++k) {
        fill_crate();
        h.run(1.0);
    }
    const Bottleneck* bn = h.main->find<Bottleneck>();
    ASSERT_NE(bn, nullptr);
    ASSERT_TRUE(bn->visible());
    EXPECT_EQ(bn->marked, "crate");
    fill_crate();
    h.frame();
    const auto& targets = h.main->edges().targets;
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                            [](const EdgeTarget& t) { return t.icon == "⚠"; }));
}
