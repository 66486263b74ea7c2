// The harbour scene headless: start-up, the frame loop's clocks, saving, movement through the
// scene, the till's visuals and the back request.
#include <gtest/gtest.h>

#include <cmath>

#include "game/harbour/harbour_fixture.h"
#include "game/view/world.h"

TEST(HarbourStart, PlacesThePlayerFromTheSaveOnThePierByDefault) {
    HarbourFixture h;
    EXPECT_NEAR(h.pos().x, 0.0, 1e-6);
    EXPECT_NEAR(h.pos().z, -9.5, 1e-6);
    h.game->s["player"] = qm::Json::array({2.0, -12.0});
    h.start();
    EXPECT_NEAR(h.pos().x, 2.0, 1e-6);
    EXPECT_NEAR(h.pos().z, -12.0, 1e-6);
    // A damaged position falls back to the pier.
    h.game->s["player"] = "nowhere";
    h.start();
    EXPECT_NEAR(h.pos().z, -9.5, 1e-6);
    EXPECT_FALSE(h.main->world()->dock_ext->visible);
}

TEST(HarbourFrame, AHitchAdvancesOnlyTheCap) {
    HarbourFixture h;
    const double play0 = h.play();
    h.frame(1.0);
    EXPECT_NEAR(h.main->gt, 0.1, 1e-12);
    EXPECT_NEAR(h.play() - play0, 0.1, 1e-12);
    EXPECT_NEAR(h.main->save_t, 15 - 0.1, 1e-12);
}

TEST(HarbourFrame, FirstAutosaveAfterFifteenSecondsAndNoticesSaveAtOnce) {
    HarbourFixture h;
    EXPECT_EQ(h.main->saves, 0);
    // Steps that add up exactly in binary, so 15 s is exactly 15 s.
    h.run(14.9375, 0.0625);
    EXPECT_EQ(h.main->saves, 0);
    EXPECT_FALSE(qm::files::exists(h.main->g.save_path));
    h.frame(0.0625);
    EXPECT_EQ(h.main->saves, 1);
    EXPECT_DOUBLE_EQ(h.main->save_t, 15.0);
    h.frame(0.03125);
    EXPECT_DOUBLE_EQ(h.main->save_t, 15 - 0.03125);
    ASSERT_TRUE(qm::files::exists(h.main->g.save_path));
    for (auto t : {qm::InputType::Pause, qm::InputType::FocusLost, qm::InputType::Quit}) {
        const int before = h.main->saves;
        h.notice(t);
        EXPECT_EQ(h.main->saves, before + 1);
    }
}

TEST(HarbourFrame, SaveWritesThePositionAndNeverWipesTheStaff) {
    HarbourFixture h;
    h.game->s["workers"] = qm::Json::array({{{"role", "fisher"}, {"slot", 0}, {"nm", "Ada"}}});
    h.start();
    h.main->player()->set_position({1.5f, 0, -10});
    h.notice(qm::InputType::Pause);
    qm::Json disk = h.on_disk();
    EXPECT_NEAR(qm::js::num(disk["player"][0], 0), 1.5, 1e-6);
    EXPECT_NEAR(qm::js::num(disk["player"][1], 0), -10, 1e-6);
    ASSERT_EQ(disk["workers"].size(), 1u);
    EXPECT_EQ(disk["workers"][0]["role"], "fisher");
    // A save before the live list stands for the staff (as during start-up) leaves the saved
    // records alone instead of writing an empty list over them.
    h.main->find<Workers>()->workers_restored = false;
    h.main->find<Workers>()->workers.clear();
    h.main->save();
    disk = h.on_disk();
    ASSERT_EQ(disk["workers"].size(), 1u);
    // Once restored, the live list is what gets saved.
    h.main->find<Workers>()->workers_restored = true;
    Workers::WorkerEntry bo;
    bo.d = qm::Json{{"role", "fisher"}, {"nm", "Bo"}};
    h.main->find<Workers>()->workers.push_back(std::move(bo));
    h.main->save();
    disk = h.on_disk();
    ASSERT_EQ(disk["workers"].size(), 1u);
    EXPECT_EQ(disk["workers"][0]["nm"], "Bo");
}

TEST(HarbourMove, KeysWalkAndTheCrateBlocks) {
    HarbourFixture h;
    h.key(qm::Key::W, true);
    h.frame(0.05);
    const qm::vec3 a = h.pos();
    EXPECT_NEAR(std::hypot(a.x, a.z + 9.5), 6.2 * 0.05, 1e-5);
    EXPECT_TRUE(h.main->player()->moving);
    h.key(qm::Key::W, false);
    h.frame(0.05);
    EXPECT_FALSE(h.main->player()->moving);
    // W and the up arrow both walk forward: letting go of one keeps the other's walk.
    h.key(qm::Key::W, true);
    h.key(qm::Key::Up, true);
    h.key(qm::Key::Up, false);
    h.frame(0.05);
    EXPECT_TRUE(h.main->player()->moving);
    h.key(qm::Key::W, false);
    h.frame(0.05);
    EXPECT_FALSE(h.main->player()->moving);
    // Walking from the pier straight at the crate's centre ends on its push-out ring.
    h.main->player()->set_position({0, 0, -6.0f});
    const float s40 = float(std::sin(40 * harbour::PI_D / 180)),
                c40 = float(std::cos(40 * harbour::PI_D / 180));
    h.main->hud().joy_vec = {s40, c40};  // ground +z
    h.run(2.0, 0.05);
    const qm::vec3 b = h.pos();
    EXPECT_NEAR(std::hypot(b.x, b.z + 3.8), 1.32, 1e-4);
    EXPECT_LT(b.z, -3.8);
}

TEST(HarbourMove, APanelFreezesThePlayerButNotTheHarbour) {
    HarbourFixture h;
    h.main->on_back();
    ASSERT_EQ(h.main->hud().panel_open, "quit");
    h.key(qm::Key::W, true);
    const double gt = h.main->gt;
    h.frame(0.1);
    EXPECT_NEAR(h.pos().z, -9.5, 1e-6);
    EXPECT_NEAR(h.main->gt - gt, 0.1, 1e-12);
}

TEST(HarbourBack, LeavePanelOpensClosesAndQuitSaves) {
    HarbourFixture h;
    h.main->on_back();
    EXPECT_EQ(h.main->hud().panel_open, "quit");
    const auto& rows = h.main->hud().panel().rows;
    ASSERT_EQ(rows.size(), 3u);
    // Back again closes it; a third time opens it again.
    h.main->on_back();
    EXPECT_EQ(h.main->hud().panel_open, "");
    h.main->on_back();
    ASSERT_EQ(h.main->hud().panel_open, "quit");
    EXPECT_TRUE(h.main->hud().press_row(1));  // STAY
    EXPECT_EQ(h.main->hud().panel_open, "");
    h.main->on_back();
    const int saves = h.main->saves;
    EXPECT_TRUE(h.main->hud().press_row(2));  // QUIT
    EXPECT_TRUE(h.quit);
    EXPECT_EQ(h.main->saves, saves + 1);
    // Any other panel closes on back.
    h.main->hud().open_panel("shop", "Shop");
    h.main->on_back();
    EXPECT_EQ(h.main->hud().panel_open, "");
}

TEST(HarbourVisuals, TillShowsBillsAndRingOnlyWithMoney) {
    HarbourFixture h;
    h.frame();
    EXPECT_FALSE(h.main->find<Stores>()->reg_zone->visible);
    EXPECT_FALSE(h.main->find<Stores>()->lbl_reg.visible());
    struct Case {
        int coins, bills;
    } cases[] = {{9, 1}, {10, 2}, {0, 0}};
    for (auto c : cases) {
        h.game->s["register"] = c.coins;
        h.frame();
        int shown = 0;
        for (qm::Node* b : h.main->find<Stores>()->bills) shown += b->visible ? 1 : 0;
        EXPECT_EQ(shown, c.bills) << c.coins;
        EXPECT_EQ(h.main->find<Stores>()->reg_zone->visible, c.coins > 0);
    }
    h.game->s["register"] = 40;
    h.frame();
    EXPECT_NE(h.main->find<Stores>()->lbl_reg.text().find(h.game->money(40)), std::string::npos);
    const int coins = int(qm::js::i64(h.game->s, "coins", 0));
    h.main->find<Stores>()->_collect_register();
    EXPECT_EQ(qm::js::i64(h.game->s, "register", -1), 0);
    EXPECT_EQ(qm::js::i64(h.game->s, "coins", 0), coins + 40);
}

TEST(HarbourVisuals, EdgeMarkersPointAtWhatWaitsForThePlayerAndHideUnderAPanel) {
    HarbourFixture h;
    h.frame();
    EXPECT_TRUE(h.main->edges().targets.empty()) << "nothing waits in a fresh harbour";
    // The spot ring shows where to fish from the start.
    ASSERT_NE(h.main->find<Stores>()->spot_ring, nullptr);
    EXPECT_TRUE(h.main->find<Stores>()->spot_ring->visible);
    EXPECT_NEAR(h.main->find<Stores>()->spot_ring->position().z, harbour::Z_SPOT.z, 1e-6);

    // Money in the till, a full crate and a full output table, in that order.
    h.game->s["register"] = 12;
    h.game->s["crate"] = qm::Json::array();
    for (int i = 0; i < h.game->crate_cap(); ++i) h.game->s["crate"].push_back("raw|hamsi|normal");
    h.game->s["proc_out"] = qm::Json::array();
    for (int i = 0; i < h.game->proc_cap(); ++i) h.game->s["proc_out"].push_back("pack|hamsi|normal");
    h.frame();
    const auto& t = h.main->edges().targets;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].icon, "💰");
    EXPECT_FLOAT_EQ(t[0].pos.y, 1.0f);
    EXPECT_EQ(t[1].icon, "🧊");
    EXPECT_EQ(t[2].icon, "📦");
    // Helpers that take care of a place take its marker away.
    h.game->s["up"]["collector"] = 1;
    h.game->s["up"]["rawBelt"] = 1;
    h.frame();
    ASSERT_EQ(h.main->edges().targets.size(), 1u);
    EXPECT_EQ(h.main->edges().targets[0].icon, "📦");
    // A screen over the harbour shows none.
    h.main->hud().open_panel("shop", "Shop");
    h.frame();
    EXPECT_TRUE(h.main->edges().targets.empty());
}

TEST(HarbourVisuals, StoreLabelsAndZoneTagsFollowTheRecord) {
    HarbourFixture h;
    h.game->s["crate"] = qm::Json::array();
    for (int i = 0; i < h.game->crate_cap(); ++i) h.game->s["crate"].push_back("raw|hamsi|normal");
    h.frame();
    EXPECT_EQ(h.main->find<Stores>()->lbl_crate.text(),
              std::to_string(h.game->crate_cap()) + "/" + std::to_string(h.game->crate_cap()));
    // Standing at the crate the crate's tag fades in at 3 per second, far tags stay out.
    h.main->player()->set_position({0, 0, -5.6f});
    for (auto& t : h.main->find<Stores>()->name_tags) t.label.set_alpha(0);
    h.frame(0.1);
    EXPECT_NEAR(h.main->find<Stores>()->name_tags[0].label.alpha(), 0.3, 1e-6);
    h.run(1.0, 0.1);
    EXPECT_NEAR(h.main->find<Stores>()->name_tags[0].label.alpha(), 0.92, 1e-6);
    EXPECT_NEAR(h.main->find<Stores>()->name_tags[5].label.alpha(), 0.0, 1e-6);
}

TEST(HarbourSwitches, RegionTravelsWithItsKeysAndUnknownIdsAreIgnored) {
    HarbourFixture h;
    h.game->s["coins"] = 777;
    h.game->s["crate"] = qm::Json::array({"raw|hamsi|normal"});
    h.game->clear_mark("switches_done");
    h.start({{"--region", "r3"}});
    EXPECT_EQ(h.game->s["cur"], "r3");
    EXPECT_EQ(h.game->s["unlocked"], qm::Json::array({"r1", "r2", "r3"}));
    EXPECT_EQ(h.main->world()->index, 2);
    // The first harbour's crate went with it into its snapshot, not into the Pacific.
    EXPECT_TRUE(h.game->s["crate"].empty());
    EXPECT_EQ(h.game->s["regions"]["r1"]["crate"].size(), 1u);
    // Read once per run: a reload does not travel again.
    h.game->switch_region("r1");
    h.start({{"--region", "r3"}});
    EXPECT_EQ(h.game->s["cur"], "r1");

    HarbourFixture bad;
    bad.game->clear_mark("switches_done");
    bad.start({{"--region", "r9"}});
    EXPECT_EQ(bad.game->s["cur"], "r1");
}

TEST(HarbourSwitches, RunModesSaveApartFromAFreshRecord) {
    HarbourFixture h;
    h.game->s["coins"] = 5000;
    h.game->clear_mark("switches_done");
    h.start({{"--autotest", ""}});
    EXPECT_TRUE(h.main->automated);
    EXPECT_NE(h.game->save_path.find("autotest_save.json"), std::string::npos);
    EXPECT_NE(qm::js::i64(h.game->s, "coins", 0), 5000);
    // The fresh record keeps the language the command line chose.
    struct Case {
        std::vector<std::pair<std::string, std::string>> args;
        const char* lang;
    } cases[] = {{{{"--autotest", ""}, {"--lang", "de"}, {"--en", ""}}, "de"},
                 {{{"--en", ""}, {"--autotest", ""}}, "en"},
                 {{{"--autotest", ""}, {"--lang", "ru"}}, "ru"}};
    for (const Case& c : cases) {
        h.game->clear_mark("switches_done");
        h.game->s["lang"] = "tr";
        h.start(c.args);
        EXPECT_EQ(qm::js::str(h.game->s, "lang", ""), c.lang);
    }
}

TEST(HarbourStart, ArrivalBannerAtTheEndOfTheFirstFrame) {
    HarbourFixture h;
    h.game->s["arrived"] = "r2";
    h.start();
    EXPECT_FALSE(h.game->s.contains("arrived"));
    EXPECT_FALSE(h.main->hud().banner().visible);
    h.frame();
    EXPECT_TRUE(h.main->hud().banner().visible);
    EXPECT_EQ(h.main->hud().banner().title, "ATLANTIC OCEAN");
}

TEST(HarbourStart, DockUpgradeShowsTheExtensionAndLetsThePlayerOn) {
    HarbourFixture h;
    h.game->s["up"]["dock"] = 1;
    h.start();
    EXPECT_TRUE(h.main->world()->dock_ext->visible);
    h.main->player()->set_position({3.2f, 0, -13.4f});
    h.main->hud().joy_vec = {float(std::cos(40 * harbour::PI_D / 180)),
                            float(-std::sin(40 * harbour::PI_D / 180))};
    h.run(0.5, 0.05);
    EXPECT_GT(h.pos().x, 4.0);
}
