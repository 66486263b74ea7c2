// The meta layer inside the real harbour scene: the side bar and the chest bar open the meta
// screens, the back request closes the world map first, taps on open ground reach the till
// through the meta controller, and travel reloads the scene into the other harbour without the
// old scene writing itself into the new harbour's record.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/scene/camera.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/harbour_fixture.h"
#include "game/meta/meta.h"
#include "game/meta/world_map.h"
#include "game/state/data_regions.h"
#include "game/view/world.h"

namespace js = qm::js;

namespace {

// The real harbour started from a save on disk, rebuilt by the scene's reload as the app's run
// loop rebuilds it.
struct MetaHarbour : HarbourFixture {
    explicit MetaHarbour(const std::function<void(qm::Json&)>& save) {
        save(game->s);
        restart_from_disk();
    }
    Hud& hud() { return main->hud(); }
    void input(qm::InputType type, glm::vec2 at = {0, 0}) {
        qm::InputEvent e;
        e.type = type;
        e.x = at.x;
        e.y = at.y;
        main->input(e);
    }
    void close() {
        hud().close_panel();
        frame();
    }
};

// Far enough into the game for every meta button and the voyage to the second harbour.
void late_save(qm::Json& s) {
    s["coins"] = Data::region("r2").price + 500;
    s["up"]["dock"] = 1;
    s["up"]["light"] = 7;
    s["feat"] = qm::Json::array(
        {"missions", "chests", "shop", "free", "wardrobe", "lab", "captains", "map"});
    s["chests"] = qm::Json::array({qm::Json::object(), qm::Json{{"k", "silver"}, {"at", 0}},
                                   qm::Json::object(), qm::Json::object()});
    s["workers"] = qm::Json::array({qm::Json{{"role", "fisher"},
                                             {"slot", 0},
                                             {"cargo", qm::Json::array()},
                                             {"nm", "Ali"},
                                             {"lv", 2},
                                             {"xp", 5}}});
    s["player"] = qm::Json::array({1.5, -7.0});
}

}  // namespace

TEST(HarbourMeta, TheSideBarAndTheChestBarOpenTheMetaScreens) {
    MetaHarbour h(late_save);
    ASSERT_NE(h.main->find<Meta>(), nullptr);
    h.frame();
    for (const char* b : {"free", "missions", "shop", "more"}) {
        ASSERT_NE(h.hud().side(b), nullptr) << b;
        EXPECT_TRUE(h.hud().side(b)->visible) << b;
    }
    EXPECT_FALSE(h.hud().side("map")->visible) << "in the closed drawer";

    h.hud().press_side("shop");
    EXPECT_EQ(h.hud().panel_open, "shop");
    EXPECT_FALSE(h.hud().panel().rows.empty());
    h.close();
    h.hud().press_side("missions");
    EXPECT_EQ(h.hud().panel_open, "missions");
    h.close();
    // The chest bar's slot 1 holds a chest not started: its panel offers the unlock.
    h.hud().meta_action.emit("chest", qm::Json(1));
    EXPECT_EQ(h.hud().panel_open, "chest");
    h.close();
    for (const char* b : {"lab", "captains", "wardrobe"}) {
        h.hud().press_side("more");
        h.hud().press_side(b);
        EXPECT_EQ(h.hud().panel_open, b);
        h.close();
    }

    // The map, and the back request that closes it before anything else.
    h.hud().press_side("more");
    ASSERT_TRUE(h.hud().side("map")->visible);
    h.hud().press_side("map");
    ASSERT_NE(h.main->find<Meta>()->map(), nullptr);
    EXPECT_EQ(h.hud().panel_open, "worldmap");
    h.input(qm::InputType::Back);
    EXPECT_EQ(h.hud().panel_open, "");
    EXPECT_TRUE(h.main->find<Meta>()->map()->closing());
    h.run(0.5);
    EXPECT_EQ(h.main->find<Meta>()->map(), nullptr);
    // With nothing open, the back request asks to leave, as before.
    h.input(qm::InputType::Back);
    EXPECT_EQ(h.hud().panel_open, "quit");
}

TEST(HarbourMeta, TravelThroughTheMapReloadsIntoTheSecondHarbour) {
    MetaHarbour h(late_save);
    h.run(0.5);
    ASSERT_EQ(h.main->find<Workers>()->workers.size(), 1u);
    const int64_t coins = js::i64(h.game->s, "coins", 0);

    h.hud().press_side("more");
    h.hud().press_side("map");
    WorldMap* map = h.main->find<Meta>()->map();
    ASSERT_NE(map, nullptr);
    map->select(1);
    ASSERT_TRUE(map->press_sheet_button());
    EXPECT_EQ(js::str(h.game->s, "cur", ""), "r2");
    EXPECT_EQ(js::i64(h.game->s, "coins", 0), coins - Data::region("r2").price);
    EXPECT_TRUE(h.main->reloading());
    // The rest of the frame belongs to a scene that is going: a notice that saves, or one more
    // step of its workers, must not write the first harbour into the second one's record.
    h.main->player()->set_position({-2.0f, 0, 3.0f});
    h.input(qm::InputType::Pause);
    h.main->save();
    h.main->update(1.0 / 60);
    EXPECT_EQ(js::at(h.game->s, "workers"), qm::Json::array());
    EXPECT_NE(js::at(h.game->s, "player"), qm::Json::array({-2.0, 3.0}));

    // The scene's end of frame rebuilds the harbour, now the second one.
    h.scene->update(1.0 / 60);
    ASSERT_EQ(h.rebuilds, 1);
    EXPECT_FALSE(h.main->reloading());
    EXPECT_TRUE(h.main->find<Workers>()->workers.empty());
    ASSERT_NE(h.main->find<Meta>(), nullptr);
    h.frame();
    EXPECT_FALSE(h.game->s.contains("arrived"));
    EXPECT_TRUE(h.hud().banner().visible) << "the arrival banner";
    // The first harbour was put away with its fisher and the spot the player left it from.
    const qm::Json& r1 = js::at(js::at(h.game->s, "regions"), "r1");
    ASSERT_EQ(js::at(r1, "workers").size(), 1u);
    EXPECT_EQ(js::str(js::at(js::at(r1, "workers"), size_t(0)), "nm", ""), "Ali");
    EXPECT_NEAR(js::num(js::at(js::at(r1, "player"), size_t(0)), 0), 1.5, 0.5);
    // The new scene's side bar answers as the old one did.
    h.hud().press_side("shop");
    EXPECT_EQ(h.hud().panel_open, "shop");
    h.close();
    // And the disk holds the voyage.
    EXPECT_EQ(js::str(h.on_disk(), "cur", ""), "r2");

    // Back again through the map: the first harbour comes back exactly as it was left, its
    // fisher at work again, and the second one is put away in its turn.
    h.game->s["crate"] = qm::Json::array({"raw|hamsi|normal"});
    h.frame();
    h.hud().press_side("more");
    h.hud().press_side("map");
    ASSERT_NE(h.main->find<Meta>()->map(), nullptr);
    h.main->find<Meta>()->map()->select(0);
    ASSERT_TRUE(h.main->find<Meta>()->map()->press_sheet_button());
    h.scene->update(1.0 / 60);
    ASSERT_EQ(h.rebuilds, 2);
    h.frame();
    EXPECT_EQ(js::str(h.game->s, "cur", ""), "r1");
    ASSERT_EQ(h.main->find<Workers>()->workers.size(), 1u);
    EXPECT_EQ(js::str(h.main->find<Workers>()->workers[0].d, "nm", ""), "Ali");
    EXPECT_EQ(js::num_int(h.main->find<Workers>()->workers[0].d, "lv", 0), 2);
    EXPECT_NEAR(h.main->player()->position().x, 1.5, 0.5);
    EXPECT_NEAR(h.main->player()->position().z, -7.0, 0.5);
    const qm::Json& r2 = js::at(js::at(h.game->s, "regions"), "r2");
    EXPECT_EQ(js::at(r2, "crate"), qm::Json::array({"raw|hamsi|normal"}));
    EXPECT_EQ(js::at(r2, "workers"), qm::Json::array());
}

TEST(HarbourMeta, TheSideBarIsLiveInANormalStartUp) {
    // A save from the second lighthouse level: nothing listed as open yet, the start-up opens
    // what the level has earned.
    MetaHarbour h([](qm::Json& s) {
        s["up"]["light"] = 1;
        s.erase("feat");
    });
    h.frame();
    ASSERT_TRUE(h.game->has_feat("missions"));
    ASSERT_TRUE(h.hud().side("missions")->visible);
    EXPECT_FALSE(h.hud().side("shop")->visible);
    EXPECT_TRUE(h.hud().chest_bar_visible());
    h.hud().press_side("missions");
    EXPECT_EQ(h.hud().panel_open, "missions");
    h.close();

    // A tap on open ground goes to the meta controller, which hands a tap on the till to the
    // harbour's collect.
    h.game->s["register"] = 40;
    const int64_t coins = js::i64(h.game->s, "coins", 0);
    h.frame();
    const qm::Projected till = h.scene->camera.project(
        {float(harbour::Z_REGISTER.x), 1.4f, 0.6f},
        {float(h.main->cfg.view_w), float(h.main->cfg.view_h)});
    ASSERT_FALSE(till.behind);
    h.input(qm::InputType::TouchDown, till.screen);
    h.input(qm::InputType::TouchUp, till.screen);
    EXPECT_EQ(js::i64(h.game->s, "register", -1), 0);
    EXPECT_EQ(js::i64(h.game->s, "coins", 0), coins + 40);
}

TEST(HarbourMeta, HandCatchesCanLandAnOutfitFromTheRod) {
    // After the fourth catch by hand each one has a small chance of an outfit, revealed at
    // once; casts that run out land plain catches, so enough of them land one.
    HarbourFixture h;
    h.game->s["stats"]["p_catches"] = 4;
    h.main->player()->set_position({float(harbour::Z_SPOT.x), 0, float(harbour::Z_SPOT.z)});
    HandFishing& f = *h.main->find<HandFishing>();
    int casts = 0;
    for (; casts < 3000 && !h.main->hud().rewards_open(); ++casts) {
        h.game->s["cargo"] = qm::Json::array();
        f.step(0.0);
        ASSERT_TRUE(f.fishing);
        f.fish_t = f.fish_dur;
        f.step(0.0);
    }
    ASSERT_TRUE(h.main->hud().rewards_open()) << casts << " casts";
    EXPECT_EQ(h.main->hud().reveal().title, h.game->t("seaItem"));
    EXPECT_FALSE(js::at(h.game->s, "costumes").empty());
}
