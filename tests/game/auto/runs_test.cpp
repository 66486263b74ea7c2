// The command line's runs: which one starts, that a run's checks and lines come out of the real
// harbour headless, and that a run never writes the player's save.
#include "game/auto/runs.h"

#include <gtest/gtest.h>

#include "game/auto/run_modes.h"
#include "game/harbour/harbour_fixture.h"

// Asks only for the choice of run; no harbour scene is started. The order that decides is the
// program's own, not that of the command line.
TEST(RunModes, TheFirstSwitchInDispatchOrderWins) {
    GameFixture f;
    struct Case {
        runs::Args args;
        const char* run;
    };
    // Several rows list the loser first: `--perf` before `--featuretest` still gives
    // `--featuretest`. `--region` is a setting and starts no run, so the result is empty.
    const Case CASES[] = {
        {{}, ""},
        {{{"--region", "r2"}}, ""},
        {{{"--playtest", ""}, {"--autotest", ""}}, "--autotest"},
        {{{"--missiontest", ""}, {"--voytest", ""}}, "--voytest"},
        {{{"--playtest", ""}, {"--rodshot", ""}}, "--rodshot"},
        {{{"--playtest", ""}}, "--playtest"},
        {{{"--perf", ""}, {"--featuretest", ""}}, "--featuretest"},
        {{{"--towntest", ""}, {"--pack2shot", ""}, {"--aqtest", ""}}, "--aqtest"},
        {{{"--storeshots", ""}, {"--islandshot", ""}}, "--islandshot"},
    };
    for (const Case& c : CASES) EXPECT_EQ(runs::active(c.args, *f.game), c.run);
    // The long play-through continues from its mark alone, after a reload.
    f.game->set_mark("journey", true);
    // The mark wins even over a switch given on the command line.
    EXPECT_EQ(runs::active({{"--playtest", ""}}, *f.game), "--journey");
    EXPECT_TRUE(runs::uses_bot("--journey"));
    EXPECT_FALSE(runs::uses_bot("--voytest"));
}

TEST(RunModes, TheVoyageCheckPassesAndQuitsWithoutTouchingThePlayersSave) {
    HarbourFixture h;
    h.game->s["coins"] = 123;
    h.main->save();
    const std::string players = h.game->save_path;
    // The file's whole content, compared again at the end to show that the run wrote nothing
    // there.
    const std::string before = h.read(players);

    // A new start of the game with the run's switch, over the player's save.
    int code = -1;
    // The scene was built on the old game, so it must be destroyed before that game is replaced.
    h.main.reset();
    h.game = h.make(true);
    HarbourConfig cfg;
    cfg.args = {{"--voytest", ""}};
    cfg.quit = [&](int c) { code = c; };
    h.main = std::make_unique<HarbourScene>(*h.game, *h.scene, cfg);
    Runs* runs = h.main->find<Runs>();
    ASSERT_NE(runs, nullptr);
    runs->out = [](const std::string&) {};
    // The cap lets a run that never quits fail with the code still at -1.
    for (int i = 0; i < 600 && code < 0; ++i) h.frame();
    EXPECT_EQ(code, 0);
    std::vector<std::string> voy;
    for (const std::string& l : runs->printed)
        if (l.rfind("VOYTEST", 0) == 0) voy.push_back(l);
    ASSERT_EQ(voy.size(), 2u);
    EXPECT_EQ(voy[0], "VOYTEST 30% got=1 pearls=5 PASS");
    EXPECT_EQ(voy[1], "VOYTEST 90% got=3 pearls=30 PASS");
    EXPECT_NE(h.game->save_path, players);
    EXPECT_EQ(h.read(players), before) << "the run saved elsewhere";
}

TEST(RunModes, AMultiStepRunTravelsOnAndResumesFromItsStepAfterEachReload) {
    HarbourFixture h;
    std::vector<std::string> lines;
    int code = -1;
    // Serves the first start and every reload. The game stays the same, so the step kept in its
    // marks is there for the next scene.
    auto start = [&] {
        h.main.reset();
        HarbourConfig cfg;
        cfg.args = {{"--regiontest", ""}};
        cfg.quit = [&](int c) { code = c; };
        h.main = std::make_unique<HarbourScene>(*h.game, *h.scene, cfg);
        if (Runs* r = h.main->find<Runs>()) r->out = [&](const std::string& l) { lines.push_back(l); };
    };
    h.game = h.make(true);
    // Called before the builder is set, so the first start is not counted: five harbours take four
    // reloads.
    start();
    int reloads = 0;
    h.scene->set_builder([&](qm::Scene&) {
        ++reloads;
        start();
    });
    for (int i = 0; i < 60 * 60 && code < 0; ++i) h.frame();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reloads, 4) << "one travel to each later harbour";
    std::vector<std::string> visited;
    // "REGIONTEST " is 11 characters long, so the two from index 11 are the harbour's id, such as
    // "r1". The closing "REGIONTEST done" does not match.
    for (const std::string& l : lines)
        if (l.rfind("REGIONTEST r", 0) == 0) visited.push_back(l.substr(11, 2));
    EXPECT_EQ(visited, (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(lines.back(), "REGIONTEST done");
    // The step mark is gone at the end, so the next start has no step to resume from.
    EXPECT_FALSE(h.game->has_mark("rt_step"));
}
