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

// A save written before the belts held their items themselves: [item string, progress] pairs in
// the record, with a fish no table knows and an odd variant. The harbour reads it, writes it
// back untouched when nothing has moved, and moves every item on the same road afterwards.
TEST(Automation, ASaveFromBeforeTheBeltsOwnedTheirItemsComesBackAsItWasRead) {
    AutoFixture h;
    const char* old_save = R"({"v":1,"coins":5,
        "up":{"dock":1,"belt":1,"rawBelt":1,"packBelt":1},
        "belt_q":["raw|hamsi|normal","raw|levrek|shiny"],
        "crate":["raw|hamsi|golden"], "proc_out":["pack|hamsi|normal"], "shelf":[],
        "belt_t":[["raw|hamsi|normal",0.5],["raw|mystery|glowing",0.125],["raw|levrek|rainbow",0.0]],
        "line_t":{"raw":[["raw|hamsi|shiny",0.25]],
                  "pack":[["pack|hamsi|golden",0.75],["pack|mystery|glowing",0.5]]}})";
    h.write(h.game->save_path, old_save);
    ASSERT_TRUE(h.game->load_game());
    h.start();
    h.main->save();
    const Json old = Json::parse(old_save);
    const Json saved = Json::parse(h.read(h.game->save_path));
    for (const char* k : {"belt_q", "crate", "proc_out", "belt_t"})
        EXPECT_EQ(saved[k], old[k]) << k;
    EXPECT_EQ(saved["line_t"]["raw"], old["line_t"]["raw"]);
    EXPECT_EQ(saved["line_t"]["pack"], old["line_t"]["pack"]);

    // A few seconds on, nothing is lost or made on the belts' roads, and what rides is written
    // back as pairs again.
    auto on_roads = [](const Json& s) {
        int64_t n = js::i64(js::at(s, "stats"), "sold", 0);
        for (const char* k : {"belt_q", "crate", "proc_in", "proc_out", "shelf", "cargo", "belt_t"})
            n += js::len(js::at(s, k));
        for (const Json& run : js::at(s, "jobs")) n += js::len(js::at(run, "items"));
        return n + js::len(s["line_t"]["raw"]) + js::len(s["line_t"]["pack"]);
    };
    const int64_t before = on_roads(old);
    for (int i = 0; i < 30; ++i) h.frame(0.05);
    h.main->save();
    const Json later = Json::parse(h.read(h.game->save_path));
    EXPECT_EQ(on_roads(later), before);
    EXPECT_GT(h.belts().fish_belt->moved + h.belts().raw_belt->moved, 0);
    for (const Json& e : later["belt_t"]) {
        ASSERT_TRUE(e.is_array() && e.size() == 2u && e[0].is_string() && e[1].is_number());
        EXPECT_GT(e[1].get<double>(), 0.0);
    }
}
