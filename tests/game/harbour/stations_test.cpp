// Stations in the running harbour: markers and the card, the panel, hold-to-buy, builds on the
// fake clock, finishing with pearls and the effects of a level taking effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/harbour/automation_fixture.h"

namespace js = qm::js;
using qm::Json;

TEST(Stations, HoldWaitsShrinkByAFifthDownToSeventyMilliseconds) {
    const double want[] = {0.4, 0.328, 0.26896, 0.2205472};
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(Stations::hold_wait(n), want[n], 1e-9) << n;
    EXPECT_GT(Stations::hold_wait(8), 0.07);
    for (int n = 9; n < 30; ++n) EXPECT_DOUBLE_EQ(Stations::hold_wait(n), 0.07) << n;
}

TEST(Stations, HoldingARowRepeatsFasterAndStopsAtTheFirstRefusal) {
    AutoFixture h;
    h.up()["fisher"] = 1;  // opens the machine's speed upgrade
    h.coins(1'000'000'000'000);
    h.frame();
    ASSERT_TRUE(h.press_upgrade("procSpeed"));
    EXPECT_EQ(h.game->lvl("procSpeed"), 1);  // the press itself buys once
    const double dt = 0.001;
    std::vector<double> at;
    int last = 1;
    for (int i = 1; i <= 4000 && !h.st().hold_id.empty(); ++i) {
        h.frame(dt);
        if (h.game->lvl("procSpeed") != last) {
            last = h.game->lvl("procSpeed");
            at.push_back(i * dt);
        }
    }
    // 15 levels: 14 repeats, the last refused at the maximum, which ends the hold.
    EXPECT_EQ(h.game->lvl("procSpeed"), h.game->upgrade_max("procSpeed"));
    EXPECT_TRUE(h.st().hold_id.empty());
    ASSERT_EQ(at.size(), size_t(h.game->upgrade_max("procSpeed") - 1));
    double prev = 0;
    for (size_t k = 0; k < at.size(); ++k) {
        const double gap = at[k] - prev;
        EXPECT_GE(gap, Stations::hold_wait(int(k)) - 1e-9) << k;
        EXPECT_LE(gap, Stations::hold_wait(int(k)) + dt + 1e-9) << k;
        prev = at[k];
    }
    EXPECT_NEAR(at[10] - at[9], 0.07, dt + 1e-9);
}

TEST(Stations, AHoldOnShortMoneyEndsAtTheFirstRefusalWithOneToast) {
    AutoFixture h;
    h.up()["fisher"] = 1;
    h.frame();
    h.coins(h.game->upgrade_cost("procSpeed"));
    ASSERT_TRUE(h.press_upgrade("procSpeed"));
    EXPECT_EQ(h.game->lvl("procSpeed"), 1);
    EXPECT_EQ(js::i64(h.game->s, "coins", -1), 0);
    h.run(0.45, 0.01);
    EXPECT_TRUE(h.st().hold_id.empty());
    EXPECT_EQ(h.toasts_with(h.game->t("need", {""}).substr(1)), 1);
    h.run(2.0, 0.01);
    EXPECT_EQ(h.game->lvl("procSpeed"), 1);
}

TEST(Stations, AHoldEndsOnReleaseCloseSwitchingAwayPauseAndFocusLoss) {
    const char* enders[] = {"release", "close", "pause", "focus", "other panel"};
    for (const char* how : enders) {
        AutoFixture h;
        h.up()["fisher"] = 1;
        h.coins(1'000'000'000'000);
        h.frame();
        ASSERT_TRUE(h.press_upgrade("procSpeed"));
        h.run(0.2, 0.01);
        const std::string e = how;
        if (e == "release") h.release();
        if (e == "close") h.main->hud().close_panel();
        if (e == "pause") h.notice(qm::InputType::Pause);
        if (e == "focus") h.notice(qm::InputType::FocusLost);
        if (e == "other panel") h.main->hud().open_panel("shop", "Shop");
        h.run(2.0, 0.01);
        EXPECT_EQ(h.game->lvl("procSpeed"), 1) << how;
        EXPECT_TRUE(h.st().hold_id.empty()) << how;
    }
}

TEST(Stations, TheCardShowsStrictlyCloserThanOnePointFour) {
    AutoFixture h;
    const Data::Station& crate = Data::station("crate");
    // All locked: no marker and no card even on the spot.
    h.main->player()->set_position({float(crate.x), 0, float(crate.z)});
    h.frame();
    EXPECT_FALSE(h.st().marker("crate")->node->visible);
    EXPECT_EQ(h.st().active_station, "");
    EXPECT_FALSE(h.main->hud().card().visible);

    h.up()["fisher"] = 1;
    h.main->find<Stations>()->_refresh_stations();
    struct Case {
        double d;
        bool near;
    };
    // Offsets along z, where the station's and the player's float positions differ by exactly
    // the distance asked for.
    for (Case c : {Case{1.39, true}, Case{1.4, false}, Case{0.0, true}}) {
        h.main->player()->set_position({float(crate.x), 0, float(crate.z + c.d)});
        h.frame();
        EXPECT_EQ(h.st().active_station, c.near ? "crate" : "") << c.d;
        EXPECT_EQ(h.main->hud().card().visible, c.near) << c.d;
    }
    const auto info = h.st()._station_info("crate");
    EXPECT_EQ(h.main->hud().card().title, h.game->t("st_crate"));
    EXPECT_EQ(h.main->hud().card().sub, h.game->t("stSub", {info.open, info.afford}));
    // The card's button opens the panel; an open panel leaves the card alone.
    h.main->hud().action_pressed.emit();
    EXPECT_EQ(h.main->hud().panel_open, "st:crate");
    h.frame();
    EXPECT_FALSE(h.main->hud().card().visible);
}

TEST(Stations, MarkersShowThePriceTheAffordableCountOrTheBuildCountdown) {
    AutoFixture h;
    h.up()["fisher"] = 1;
    h.coins(0);
    h.frame();
    const Stations::Marker* mk = h.st().marker("crate");
    auto info = h.st()._station_info("crate");
    ASSERT_GT(info.open, 0);
    EXPECT_EQ(mk->label.text(),
              "🧊 " + h.game->t("st_crate") + "\n" + h.game->money(double(info.cheapest)));
    EXPECT_FALSE(mk->hot);

    h.coins(1'000'000);
    h.frame();
    info = h.st()._station_info("crate");
    EXPECT_TRUE(mk->hot);
    EXPECT_EQ(mk->label.text(),
              "🧊 " + h.game->t("st_crate") + "\n⬆ " + std::to_string(info.afford));

    h.slow_builds();
    ASSERT_TRUE(h.st()._buy("crateCap"));
    ASSERT_EQ(h.game->upgrade_state("crateCap"), "building");
    const double left = h.game->build_left("crate");
    EXPECT_EQ(mk->label.text(),
              "🧊 " + h.game->t("st_crate") + "\n🔨 " + h.game->fmt_dur(std::ceil(left)));
    // The countdown moves on with the build step while the build runs.
    h.clock.advance(left / 2);
    h.run(0.6, 0.05);
    EXPECT_NE(mk->label.text().find("🔨 " + h.game->fmt_dur(std::ceil(h.game->build_left("crate")))),
              std::string::npos);
}

TEST(Stations, ThePanelSortsRowsByStateAndRefillsOnSalesOncePerSecond) {
    AutoFixture h;
    h.up()["fisher"] = 1;
    h.coins(200);
    h.frame();
    h.st()._open_station("proc");
    const auto& rows = h.main->hud().panel().rows;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, h.game->t("stHint"));
    EXPECT_NE(rows[1].title.find("0/2"), std::string::npos);
    auto rank = [](const std::string& s) {
        for (size_t i = 0; i < std::size(Stations::STATE_ORDER); ++i)
            if (Stations::STATE_ORDER[i] == s) return int(i);
        return 99;
    };
    int prev = -1, upgrades = 0;
    for (const auto& r : rows) {
        if (r.kind != hud::RowKind::Upgrade) continue;
        ++upgrades;
        EXPECT_GE(rank(r.state), prev) << r.id;
        prev = rank(r.state);
        EXPECT_EQ(r.lvl_txt, std::to_string(h.game->lvl(r.id)) + "/" +
                                 std::to_string(h.game->upgrade_max(r.id)));
    }
    EXPECT_EQ(upgrades, 6);
    // Sales refill the open panel at most once a second.
    const int before = h.st().panel_refills;
    for (int i = 0; i < 30; ++i) {
        js::add_int(h.game->s["stats"], "sold", 1);
        h.frame(0.05);
    }
    EXPECT_GE(h.st().panel_refills - before, 1);
    EXPECT_LE(h.st().panel_refills - before, 2);
    // While a row is held the list stays as it is.
    h.coins(1'000'000'000);
    ASSERT_TRUE(h.press_upgrade("procCap"));
    h.frame(0.01);  // the wallet changed with the purchase: that refresh is not a sale's
    const int held = h.st().panel_refills;
    // 0.3 s: still before the first repeat, so only sales could refill the list.
    for (int i = 0; i < 6; ++i) {
        js::add_int(h.game->s["stats"], "sold", 1);
        h.frame(0.05);
    }
    EXPECT_EQ(h.st().panel_refills, held);
}

TEST(Stations, BuildsThatEndedWhileAwayCompleteInTheFirstFrame) {
    AutoFixture h;
    js::obj(h.game->s, "stats")["collects"] = 1;
    h.game->s["builds"] =
        Json{{"dock", {{"id", "fisher"}, {"end", h.clock.unix_time() - 600}, {"dur", 300}}},
             {"crate", {{"id", "crateCap"}, {"end", h.clock.unix_time() + 900}, {"dur", 1000}}}};
    h.up()["fisher"] = 0;
    h.start();
    int points = 0;
    h.main->events.festival.connect([&](int n) { points += n; });
    h.frame();
    EXPECT_EQ(h.game->lvl("fisher"), 1);
    EXPECT_EQ(h.crew().count("fisher"), 1);
    EXPECT_EQ(points, 2);
    EXPECT_EQ(h.toasts_with("is ready"), 1);
    EXPECT_EQ(h.game->upgrade_state("crateCap"), "building");
    // The one still running ends on the clock, counted by the build step every 0.5 s.
    h.clock.advance(901);
    h.frame(0.2);
    EXPECT_EQ(h.game->lvl("crateCap"), 0);
    h.run(0.4, 0.1);
    EXPECT_EQ(h.game->lvl("crateCap"), 1);
    EXPECT_EQ(points, 4);
}

TEST(Stations, FinishNowIsPricedAtThePressAndNeverChargesAnEndedBuild) {
    AutoFixture h;
    h.up()["fisher"] = 1;
    h.coins(1'000'000);
    h.game->s["pearls"] = 5000;
    h.slow_builds();
    h.frame();
    int points = 0;
    h.main->events.festival.connect([&](int n) { points += n; });
    ASSERT_TRUE(h.st()._buy("crateCap"));
    h.st().on_upgrade_pressed("crateCap");
    ASSERT_EQ(h.main->hud().panel_open, "build");
    const auto& rows = h.main->hud().panel().rows;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().kind, hud::RowKind::Button);
    EXPECT_NE(rows.back().title.find("Finish now  🦪 "), std::string::npos);
    // Half the time passes with the panel open: the price is the one of now.
    h.clock.advance(h.game->build_left("crate") / 2);
    const int64_t price = h.game->build_skip_cost("crate");
    ASSERT_TRUE(h.main->hud().press_row(rows.size() - 1));
    EXPECT_EQ(js::i64(h.game->s, "pearls", 0), 5000 - price);
    EXPECT_EQ(h.game->lvl("crateCap"), 1);
    EXPECT_EQ(points, 0);  // pearls earn no festival points
    EXPECT_EQ(h.main->hud().panel_open, "st:crate");

    // A build that ends while its panel is open costs nothing; the station shows instead.
    ASSERT_TRUE(h.st()._buy("crateCap"));
    h.st().on_upgrade_pressed("crateCap");
    ASSERT_EQ(h.main->hud().panel_open, "build");
    h.clock.advance(h.game->build_left("crate") + 5);
    const int64_t pearls = js::i64(h.game->s, "pearls", 0);
    ASSERT_TRUE(h.main->hud().press_row(h.main->hud().panel().rows.size() - 1));
    EXPECT_EQ(js::i64(h.game->s, "pearls", 0), pearls);
    EXPECT_EQ(h.game->lvl("crateCap"), 2);
    EXPECT_EQ(points, 2);  // completed by time, as the build step does
    EXPECT_EQ(h.main->hud().panel_open, "st:crate");

    // Too few pearls: a toast and nothing else.
    ASSERT_TRUE(h.st()._buy("crateCap"));
    h.game->s["pearls"] = 0;
    h.st()._finish_now("crateCap");
    EXPECT_EQ(h.game->upgrade_state("crateCap"), "building");
    EXPECT_EQ(h.toasts_with(h.game->t("notEnoughPearls")), 1);
}

TEST(Stations, ASpeedUpCardMovesTheEndAndCompletesLikeTime) {
    AutoFixture h;
    h.up()["fisher"] = 1;
    h.coins(1'000'000);
    h.slow_builds();
    h.game->s["speed"] = Json{{"60", 2}};
    h.frame();
    int points = 0;
    h.main->events.festival.connect([&](int n) { points += n; });
    ASSERT_TRUE(h.st()._buy("crateCap"));
    ASSERT_LT(h.game->build_left("crate"), 3600);
    h.st().on_upgrade_pressed("crateCap");
    const auto& rows = h.main->hud().panel().rows;
    ASSERT_EQ(rows[1].kind, hud::RowKind::Offer);
    EXPECT_EQ(rows[1].title, "1 h speed-up") << "the card's one name, as the reveal shows it";
    EXPECT_EQ(rows[1].sub, "You have: 2");
    ASSERT_TRUE(h.main->hud().press_row(1));
    EXPECT_EQ(js::i64(h.game->s["speed"], "60", 0), 1);
    EXPECT_EQ(h.game->lvl("crateCap"), 1);
    EXPECT_EQ(points, 2);
    EXPECT_EQ(h.main->hud().panel_open, "st:crate");
}

TEST(Stations, TheFirstRawBeltRetiresTheCarriersAndTheSecondNobody) {
    AutoFixture h;
    js::obj(h.game->s, "stats")["sold"] = 500;
    h.up()["dock"] = 1;
    h.up()["rawCarrier"] = 3;
    h.coins(1'000'000'000'000);
    h.game->s["workers"] = Json::array(
        {Json{{"role", "raw"}}, Json{{"role", "raw"}}, Json{{"role", "fisher"}, {"slot", 0}}});
    h.start();
    h.frame();
    // One carrier is on its way with 8 fish and holds a reservation for them.
    Workers::WorkerEntry* w = h.worker("raw");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 8; ++i) w->d["cargo"].push_back("raw|hamsi|normal");
    w->state = "to_dst";
    w->res = 8;
    h.main->find<Transfer>()->reserve_input(8);
    const int64_t crate = h.size("crate");
    ASSERT_TRUE(h.st()._buy("rawBelt"));
    EXPECT_EQ(h.crew().count("raw"), 0);
    EXPECT_EQ(h.crew().count("fisher"), 1);
    EXPECT_EQ(h.size("crate"), crate + 8);
    EXPECT_EQ(h.main->find<Transfer>()->res_proc_in, 0);
    EXPECT_NE(h.belts().raw_belt, nullptr);
    EXPECT_EQ(h.main->hud().banner().title, h.game->upgrade_title("rawBelt"));
    EXPECT_EQ(h.main->hud().banner().sub, h.game->t("beltBuilt"));
    // The retired leave the save; a carrier hired back later is left alone by level 2.
    h.main->save();
    EXPECT_EQ(h.on_disk()["workers"].size(), 1u);
    h.crew()._spawn_worker(Json{{"role", "raw"}}, true);
    ASSERT_TRUE(h.st()._buy("rawBelt"));
    EXPECT_EQ(h.game->lvl("rawBelt"), 2);
    EXPECT_EQ(h.crew().count("raw"), 1);
    // At start-up a carrier whose belt is owned is not restored.
    h.main->save();
    h.start();
    EXPECT_EQ(h.crew().count("raw"), 0);
    EXPECT_NE(h.belts().raw_belt, nullptr);
}

TEST(Stations, ImmediateAndBuiltLevelsHaveTheSameEffectsAndAutomationShowsOnce) {
    AutoFixture h;
    js::obj(h.game->s, "stats")["sold"] = 500;
    js::obj(h.game->s, "stats")["collects"] = 1;
    for (const char* k : {"autoProc", "rawCarrier", "packCarrier"}) h.up()[k] = 1;
    h.coins(1'000'000'000);
    h.frame();
    // The fisher bought at once walks in from the door.
    ASSERT_TRUE(h.st()._buy("fisher"));
    EXPECT_EQ(h.crew().count("fisher"), 1);
    EXPECT_EQ(js::num_int(h.worker("fisher")->d, "slot", -1), 0);
    EXPECT_FALSE(js::boolean(h.game->s, "auto_shown", false));
    // The collector comes through a build; its completion completes the automation.
    h.slow_builds();
    ASSERT_TRUE(h.st()._buy("collector"));
    EXPECT_EQ(h.crew().count("collector"), 0);
    h.clock.advance(h.game->build_left("counter") + 1);
    h.run(0.6, 0.1);
    EXPECT_EQ(h.crew().count("collector"), 1);
    EXPECT_TRUE(js::boolean(h.game->s, "auto_shown", false));
    EXPECT_EQ(h.main->hud().banner().title, h.game->t("automation"));
    EXPECT_EQ(h.main->hud().banner().sub, h.game->t("automationSub"));
    // Once per harbour: a later level shows no second banner.
    h.main->hud().show_banner("X");
    h.st()._on_upgraded("crateCap");
    EXPECT_EQ(h.main->hud().banner().title, "X");
    EXPECT_TRUE(js::boolean(h.on_disk(), "auto_shown", false));

    // Once per harbour: the second harbour automated in its turn shows it again.
    h.main->save();
    js::arr(h.game->s, "unlocked").push_back("r2");
    h.game->switch_region("r2");
    EXPECT_FALSE(js::boolean(h.game->s, "auto_shown", false));
    for (const char* k : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        h.up()[k] = 1;
    h.game->s["workers"] = Json::array();
    h.start();
    h.frame();
    h.main->hud().show_banner("X");
    h.st()._on_upgraded("crateCap");
    EXPECT_EQ(h.main->hud().banner().title, h.game->t("automation"));
}

TEST(Stations, LighthouseAndPierLevelsOpenFeaturesAndTheExtension) {
    AutoFixture h;
    js::obj(h.game->s, "stats")["sold"] = 100000;
    h.coins(1'000'000'000);
    h.frame();
    EXPECT_FALSE(h.main->world()->dock_ext->visible);
    ASSERT_TRUE(h.st()._buy("dock"));
    EXPECT_TRUE(h.main->world()->dock_ext->visible);
    EXPECT_EQ(h.toasts_with(h.game->t("u_dock") + " ✓"), 1);
    const int light = h.game->light_level();
    ASSERT_TRUE(h.st()._buy("light"));
    EXPECT_EQ(h.main->hud().banner().title, h.game->t("lightUp", {light + 1}));
    EXPECT_EQ(h.main->world()->growth_level, light + 1);
}
