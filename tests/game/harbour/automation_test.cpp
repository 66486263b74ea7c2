// The whole automation from a save with money: buying through the station panel, waiting out
// the builds on the fake clock, then a harbour that runs with nobody at the controls. Also the
// belts' riding items across a restart, and a picture of the automated harbour.
#include <gtest/gtest.h>

#include "game/harbour/automation_fixture.h"
#include "game/harbour/harbour_shot.h"

namespace js = qm::js;
using qm::Json;

namespace {

// Buys the automation through the panel, as a finger would, until every target level stands.
void automate(AutoFixture& h) {
    const std::pair<const char*, int> targets[] = {
        {"dock", 1},      {"fisher", 3}, {"autoProc", 1}, {"rawCarrier", 3}, {"packCarrier", 3},
        {"collector", 1}, {"belt", 1},   {"rawBelt", 1},  {"packBelt", 1}};
    for (int round = 0; round < 200; ++round) {
        bool all = true, bought = false;
        for (auto [id, want] : targets) {
            if (h.game->lvl(id) >= want) continue;
            all = false;
            if (h.game->upgrade_state(id) != "afford") continue;
            ASSERT_TRUE(h.press_upgrade(id)) << id;
            h.release();
            bought = true;
        }
        if (all) break;
        if (!bought) {
            // Everything open is building: wait for the nearest end on the real-time clock.
            double next = 1e18;
            for (auto& [station, b] : h.game->s["builds"].items())
                next = std::min(next, h.game->build_left(station));
            ASSERT_LT(next, 1e17);
            h.clock.advance(next + 1);
        }
        h.run(0.6, 0.1);
    }
    h.main->hud().close_panel();
    for (auto [id, want] : targets) ASSERT_GE(h.game->lvl(id), want) << id;
}

AutoFixture& harbour_with_money(AutoFixture& h) {
    js::obj(h.game->s, "stats")["sold"] = 200;
    js::obj(h.game->s, "stats")["collects"] = 1;
    js::obj(h.game->s, "stats")["play"] = 4000.0;  // builds take real time
    h.game->s["coins"] = 50'000'000;
    h.game->save_game();
    h.start();
    return h;
}

}  // namespace

TEST(Automation, BoughtThroughThePanelTheHarbourRunsByItself) {
    AutoFixture h;
    harbour_with_money(h);
    automate(h);
    EXPECT_TRUE(h.game->is_automated());
    EXPECT_TRUE(js::boolean(h.game->s, "auto_shown", false));
    EXPECT_EQ(h.crew().count("fisher"), 3);
    EXPECT_EQ(h.crew().count("raw"), 0);   // retired by the raw-fish belt
    EXPECT_EQ(h.crew().count("pack"), 0);  // retired by the pack belt
    EXPECT_EQ(h.crew().count("collector"), 1);
    ASSERT_NE(h.belts().fish_belt, nullptr);
    ASSERT_NE(h.belts().raw_belt, nullptr);
    ASSERT_NE(h.belts().pack_belt, nullptr);

    // Nobody touches anything from here; the stores start empty so every pack sold was
    // caught by the fishers during the watch.
    for (const char* k : {"crate", "proc_in", "proc_out", "shelf", "cargo", "belt_q"}) h.fill(k, 0);
    h.game->s["belt_t"] = Json::array();
    h.game->s["line_t"] = Json{{"raw", Json::array()}, {"pack", Json::array()}};
    h.belts().read_record();
    h.game->s["jobs"] = Json::array();
    h.game->s["register"] = 0;
    h.main->player()->set_position({-8, 0, 8});  // far from every zone
    const int64_t coins = js::i64(h.game->s, "coins", 0);
    const int64_t sold = h.game->stat("sold"), collects = h.game->stat("collects");
    h.run(180.0, 0.05);
    EXPECT_GT(h.belts().fish_belt->moved, 10);
    EXPECT_GT(h.belts().raw_belt->moved, 10);
    EXPECT_GT(h.belts().pack_belt->moved, 10);
    EXPECT_GT(h.game->stat("sold"), sold + 10);
    EXPECT_GT(h.game->stat("collects"), collects + 5);
    EXPECT_GT(js::i64(h.game->s, "coins", 0), coins);
    EXPECT_TRUE(h.game->s["cargo"].empty());             // the player carried nothing
    EXPECT_LT(js::i64(h.game->s, "register", 0), 2000);  // the collector keeps the till empty

    // A picture of it, when this machine can draw.
    std::string error;
    auto platform = harbour_shot::open(error);
    if (!platform) GTEST_SKIP() << "no GL here: " << error;
    h.main->player()->set_position({-1.5f, 0, -6.5f});
    qm::Image img;
    harbour_shot::Run run;
    run.frames = 30;
    ASSERT_TRUE(harbour_shot::shoot(*platform, h, run, img));
    harbour_shot::keep(img, "automated_harbour");
    EXPECT_GT(harbour_shot::colours(img, 7), 150u);
}

TEST(Automation, ItemsOnTheBeltsKeepTheirProgressAcrossARestart) {
    AutoFixture h;
    h.up()["belt"] = 1;
    h.up()["rawBelt"] = 1;
    h.game->s["belt_t"] = Json::array({Json::array({"raw|hamsi|golden", 0.5})});
    h.game->s["line_t"]["raw"] = Json::array({Json::array({"raw|hamsi|normal", 0.25})});
    h.start();
    h.frame(0.26);  // capped at 0.1 s
    const double p1 = h.belts().fish_belt->riding().at(0).p;
    EXPECT_NEAR(p1, 0.5 + 0.1 / 2.6, 1e-9);
    h.main->save();
    // A new harbour scene from the saved file continues from where the item was.
    auto fresh = h.make();
    ASSERT_EQ(fresh->s["belt_t"].size(), 1u);
    EXPECT_NEAR(fresh->s["belt_t"][0][1].get<double>(), p1, 1e-9);
    EXPECT_EQ(fresh->s["belt_t"][0][0], "raw|hamsi|golden");
    EXPECT_NEAR(fresh->s["line_t"]["raw"][0][1].get<double>(), 0.25 + 0.1 / 1.4, 1e-9);
    // The old scene goes before the record it runs on.
    h.main.reset();
    h.game = std::move(fresh);
    h.start();
    h.frame(0.1);
    EXPECT_NEAR(h.belts().fish_belt->riding().at(0).p, p1 + 0.1 / 2.6, 1e-9);
    EXPECT_EQ(h.belts().fish_belt->shown(), 1);
}
