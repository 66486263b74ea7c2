// The player's transfers at the zones and the processing machine, through the harbour scene.
#include <gtest/gtest.h>

#include <cmath>

#include "game/harbour/chain_fixture.h"

namespace {
constexpr const char* RAW = "raw|istavrit|normal";
constexpr const char* PACK = "pack|istavrit|normal";
// One transfer step is 0.09 s; frames of 0.0625 s give one move every other frame.
constexpr int FRAMES_PER_MOVE = 2;
}  // namespace

TEST(Transfer, OwnCatchGoesIntoTheCrateAndTheCrateLocksUntilThePlayerLeaves) {
    ChainFixture h;
    h.fill("cargo", RAW, 3);  // basket 3
    h.m().find<Transfer>()->own_catch = true;
    h.put(0, -5.2);  // in the crate zone, outside the crate's push-out ring
    h.frame();
    EXPECT_EQ(h.count("crate"), 1u);
    EXPECT_EQ(h.count("cargo"), 2u);
    h.steps(FRAMES_PER_MOVE * 2);
    EXPECT_EQ(h.count("crate"), 3u);
    EXPECT_EQ(h.count("cargo"), 0u);
    EXPECT_TRUE(h.m().find<Transfer>()->crate_lock);
    // Standing on: nothing is taken back, and the own-catch mark is gone with the fish.
    h.steps(20);
    EXPECT_EQ(h.count("crate"), 3u);
    EXPECT_FALSE(h.m().find<Transfer>()->own_catch);
    // Out of the zone and back: now the crate gives fish.
    h.put(0, -7.0);
    h.frame();
    EXPECT_FALSE(h.m().find<Transfer>()->crate_lock);
    h.put(0, -5.2);
    h.steps(FRAMES_PER_MOVE * 3);
    EXPECT_EQ(h.count("cargo"), 3u);
    EXPECT_EQ(h.count("crate"), 0u);
    EXPECT_EQ(h.m().find<Transfer>()->last_rule, 0);
}

TEST(Transfer, FishFromTheCratePassThroughUnlessTheInputIsFull) {
    ChainFixture h;
    h.fill("cargo", RAW, 2);
    h.fill("crate", RAW, 0);
    h.put(0, -5.2);
    h.steps(10);
    EXPECT_EQ(h.count("cargo"), 2u);
    EXPECT_EQ(h.count("crate"), 0u);
    // Input full (limit 6): the way back into the crate opens.
    h.fill("proc_in", RAW, 6);
    h.m().find<Machine>()->proc_heat = 0;
    h.up("procCap", 0);
    h.s()["jobs"] = qm::Json::array({{{"items", qm::Json::array({RAW})}, {"t", 0.0}}});
    h.fill("proc_out", PACK, 5);  // no output room: the input stays full
    h.steps(FRAMES_PER_MOVE * 2);
    EXPECT_EQ(h.count("crate"), 2u);
    EXPECT_EQ(h.count("cargo"), 0u);
    EXPECT_TRUE(h.m().find<Transfer>()->crate_lock);
}

TEST(Transfer, InputLimitCountsReservationsAndTheFullToastIsRateLimited) {
    ChainFixture h;
    h.fill("cargo", RAW, 5);
    h.up("basket", 1);  // basket 5, one fish per step
    h.fill("proc_in", RAW, 2);
    // Keep the machine from taking the table's fish into a run.
    h.s()["jobs"] = qm::Json::array({{{"items", qm::Json::array({RAW})}, {"t", 0.0}}});
    h.fill("proc_out", PACK, 5);
    h.m().find<Transfer>()->reserve_input(3);
    EXPECT_EQ(h.m().find<Transfer>()->input_space(), 1);
    h.put(-2.6, -0.5);
    h.steps(FRAMES_PER_MOVE * 4);
    EXPECT_EQ(h.count("proc_in"), 3u);
    EXPECT_EQ(h.count("cargo"), 4u);
    EXPECT_EQ(h.stat("drops"), 1);
    const std::string full =
        "The table is full! Put fish back in the crate and take packs to the counter.";
    EXPECT_TRUE(h.has_toast(full));
    const size_t toasts = h.m().hud().toasts().size();
    h.run(5.0, ChainFixture::DT);  // within 6 s: no second toast
    EXPECT_EQ(h.m().hud().toasts().size() > toasts, false);
    EXPECT_EQ(h.count("proc_in"), 3u);
    // Releasing never goes below zero, and the space is signed when a store is overfilled.
    h.m().find<Transfer>()->release_input(10);
    EXPECT_EQ(h.m().find<Transfer>()->res_proc_in, 0);
    h.fill("proc_in", RAW, 9);
    EXPECT_EQ(h.m().find<Transfer>()->input_space(), -3);
    h.fill("shelf", PACK, 12);
    h.m().find<Transfer>()->reserve_shelf(2);
    EXPECT_EQ(h.m().find<Transfer>()->shelf_space(), 8 - 12 - 2);
    h.fill("crate", RAW, 14);
    EXPECT_EQ(h.m().find<Transfer>()->crate_room(), -4);
    h.fill("proc_out", PACK, 9);
    h.s()["jobs"] = qm::Json::array({{{"items", qm::Json::array({RAW, RAW})}, {"t", 0.0}}});
    EXPECT_EQ(h.m().find<Transfer>()->output_room(), 6 - 9 - 2);
}

TEST(Transfer, PacksAreTakenAndShelvedAndNeverFishOrDropAtTheCrate) {
    ChainFixture h;
    h.fill("proc_out", PACK, 4);
    h.put(-5.5, 3.8);  // in the output zone, clear of the table
    h.steps(FRAMES_PER_MOVE * 5);
    EXPECT_EQ(h.count("cargo"), 3u);  // basket 3
    EXPECT_EQ(h.count("proc_out"), 1u);
    EXPECT_EQ(h.stat("picks"), 3);
    // Packs at the crate and the spot: nothing happens.
    h.fill("crate", RAW, 2);
    h.put(0, -5.2);
    h.steps(10);
    EXPECT_EQ(h.count("crate"), 2u);
    EXPECT_EQ(h.count("cargo"), 3u);
    h.put(0, -13.2);
    h.steps(40);
    EXPECT_FALSE(h.m().find<HandFishing>()->fishing);
    // The shelf takes them up to its space.
    h.fill("shelf", PACK, 6);  // shelf 8: room for 2
    h.put(3.5, -1.6);
    h.steps(FRAMES_PER_MOVE * 4);
    EXPECT_EQ(h.count("shelf"), 8u);
    EXPECT_EQ(h.count("cargo"), 1u);
    EXPECT_EQ(h.stat("shelf_drops"), 2);
}

TEST(Transfer, StepSizeIsATenthOfTheBasketRoundedUp) {
    ChainFixture h;
    struct Case {
        int level, basket, step;
    } cases[] = {{0, 3, 1}, {1, 5, 1}, {3, 12, 2}, {8, 50, 5}};
    for (const Case& c : cases) {
        h.up("basket", c.level);
        EXPECT_EQ(h.game->carry_cap(), c.basket);
        EXPECT_EQ(h.m().find<Transfer>()->step_size(), c.step);
    }
}

TEST(Machine, RunsTakeBatchesFromTheFrontOnlyWhenTheirPacksFit) {
    ChainFixture h;
    h.up("batch", 3);     // 4 per run
    h.up("procSlot", 1);  // two slots
    h.up("procCap", 1);   // 15
    qm::Json in = qm::Json::array();
    for (int i = 0; i < 10; ++i)
        in.push_back("raw|istavrit|" + std::string(i == 0 ? "golden" : "normal"));
    h.s()["proc_in"] = in;
    h.fill("proc_out", PACK, 9);  // output room 6
    h.put(0, -9.5);
    h.frame();
    const qm::Json& jobs = h.s()["jobs"];
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]["items"].size(), 4u);
    EXPECT_EQ(jobs[1]["items"].size(), 2u);
    EXPECT_EQ(jobs[0]["items"][0], "raw|istavrit|golden");  // the oldest first
    EXPECT_EQ(h.count("proc_in"), 4u);
    // Manual and the player away: no progress, and the label asks for the player.
    EXPECT_DOUBLE_EQ(jobs[0]["t"].get<double>(), 0.0);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text(), "👋 WORK THE MACHINE");
}

TEST(Machine, ManualMachineWorksOnlyWithinReach) {
    ChainFixture h;
    h.fill("proc_in", RAW, 1);
    const double d = h.game->proc_dur_at(0);
    // 3.3 from the machine's centre: nothing.
    h.put(-4.4, 0.9 + 3.3);
    h.frame();
    ASSERT_EQ(h.s()["jobs"].size(), 1u);
    h.steps(10);
    EXPECT_DOUBLE_EQ(h.s()["jobs"][0]["t"].get<double>(), 0.0);
    EXPECT_FALSE(h.m().find<Machine>()->running);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text(), "👋 WORK THE MACHINE");
    // 3.1: rate 1.
    h.put(-4.4, 0.9 + 3.1);
    h.frame();
    EXPECT_DOUBLE_EQ(h.m().find<Machine>()->rate, 1.0);
    EXPECT_DOUBLE_EQ(h.s()["jobs"][0]["t"].get<double>(), ChainFixture::DT);
    EXPECT_TRUE(h.m().find<Machine>()->running);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text().rfind("⚙ ", 0), 0u);
    EXPECT_NE(h.m().find<Machine>()->lbl_proc.text().find("TAP TO SPEED UP"), std::string::npos);
    const int frames = int(std::ceil(d / ChainFixture::DT));
    h.steps(frames);
    EXPECT_EQ(h.count("proc_out"), 1u);
    EXPECT_EQ(h.s()["proc_out"][0], PACK);
    EXPECT_EQ(h.stat("processed"), 1);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text(), "NO INPUT");
}

TEST(Machine, WorkRatesAndHeatFromTouches) {
    EXPECT_DOUBLE_EQ(Machine::work_rate(true, false, 0), 0.0);
    EXPECT_DOUBLE_EQ(Machine::work_rate(true, true, 0), 1.0);
    EXPECT_DOUBLE_EQ(Machine::work_rate(true, true, 2), 3.0);
    EXPECT_DOUBLE_EQ(Machine::work_rate(false, false, 2), 1.0);
    EXPECT_DOUBLE_EQ(Machine::work_rate(false, true, 0), 1.5);
    EXPECT_DOUBLE_EQ(Machine::work_rate(false, true, 2), 2.5);

    ChainFixture h;
    Machine& mc = *h.m().find<Machine>();
    h.put(-2.6, 1.6);  // at the machine, outside the table zones
    // No work: a touch is not taken (it would be a meter tap).
    EXPECT_FALSE(mc.touch({}));
    h.fill("proc_in", RAW, 2);
    for (int i = 0; i < 8; ++i) h.m().touch({0.0f, 0.0f});
    EXPECT_DOUBLE_EQ(mc.proc_heat, 2.0);  // capped
    h.frame();
    EXPECT_NEAR(mc.proc_heat, 2.0 - 0.8 * ChainFixture::DT, 1e-12);
    EXPECT_NEAR(mc.rate, 1.0 + mc.proc_heat, 1e-12);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text().rfind("⚡ ", 0), 0u);
    // Automatic: 1 away, 1.5 + half the bonus at it.
    h.up("autoProc", 1);
    h.put(-4.4, 6.0);
    h.frame();
    EXPECT_DOUBLE_EQ(mc.rate, 1.0);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text().rfind("⚙ ", 0), 0u);
    h.put(-2.6, 1.6);
    mc.proc_heat = 1.0;
    h.frame();
    EXPECT_NEAR(mc.rate, 1.5 + 0.5 * (1.0 - 0.8 * ChainFixture::DT), 1e-12);
    // Heat cools to nothing and no further.
    h.run(5, ChainFixture::DT);
    EXPECT_DOUBLE_EQ(mc.proc_heat, 0.0);
}

TEST(Machine, FinishedPacksKeepSpeciesAndVariantAndAFullOutputBlocks) {
    ChainFixture h;
    h.up("autoProc", 1);
    h.s()["proc_in"] = qm::Json::array({"raw|hamsi|golden"});
    h.run(10, ChainFixture::DT);
    ASSERT_EQ(h.count("proc_out"), 1u);
    EXPECT_EQ(h.s()["proc_out"][0], "pack|hamsi|golden");
    // A full output table: the input waits and the label says so.
    h.fill("proc_out", PACK, 6);
    h.fill("proc_in", RAW, 1);
    h.frame();
    EXPECT_EQ(h.s()["jobs"].size(), 0u);
    EXPECT_EQ(h.m().find<Machine>()->lbl_proc.text(), "OUTPUT FULL");
}

TEST(Machine, RunsSurviveARestartWithTheirProgress) {
    ChainFixture h;
    h.s()["jobs"] = qm::Json::array({{{"items", qm::Json::array({RAW, RAW})}, {"t", 1.25}}});
    h.start();
    h.hold_customers();
    h.put(-2.6, 1.6);
    h.frame();
    EXPECT_DOUBLE_EQ(h.s()["jobs"][0]["t"].get<double>(), 1.25 + ChainFixture::DT);
    EXPECT_EQ(h.m().find<Transfer>()->res_proc_in, 0);
    EXPECT_DOUBLE_EQ(h.m().find<Machine>()->proc_heat, 0.0);
}
