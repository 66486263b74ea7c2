// The cannery in the real harbour: batches and their room, filling, the status label, the
// workers at the crate and the player's drop-in.
#include <gtest/gtest.h>

#include "game/view/actor.h"
#include "town_fixture.h"

using qm::Json;

namespace {

Cannery& can(TownFixture& h) {
    return h.town().cannery;
}

Json batch(int n, double t, const char* item = "raw|hamsi|normal") {
    Json items = Json::array();
    for (int i = 0; i < n; ++i) items.push_back(item);
    return Json{{"items", items}, {"t", t}};
}

}  // namespace

TEST(CanneryBatches, NoRoomOnThePalletStartsNothing) {
    TownFixture h(TownFixture::built);
    h.s()["up"]["canSlots"] = 2;
    // Capacity 20: 18 cans waiting and 2 in a batch leave no room, however full the bin.
    h.fill("can_out", "can|hamsi|normal", 18);
    h.s()["can_jobs"] = Json::array({batch(2, 0.0)});
    h.fill("can_in", "raw|hamsi|normal", 10);
    h.frame();
    EXPECT_EQ(h.count("can_jobs"), 1u);
    EXPECT_EQ(h.count("can_in"), 10u);
    // One can taken away makes room for a batch of one.
    h.s()["can_out"].erase(0);
    h.frame();
    ASSERT_EQ(h.count("can_jobs"), 2u);
    EXPECT_EQ(h.s()["can_jobs"][1]["items"].size(), 1u);
    EXPECT_EQ(h.count("can_in"), 9u);
}

TEST(CanneryBatches, OldestFirstAndAShortBatchTakesTheFullTime) {
    TownFixture h(TownFixture::built);
    h.s()["up"]["canBatch"] = 1;  // 3 a batch
    h.s()["can_in"] = Json::array({"raw|hamsi|shiny", "raw|mezgit|normal"});
    h.frame();
    ASSERT_EQ(h.count("can_jobs"), 1u);
    EXPECT_EQ(h.s()["can_jobs"][0]["items"], Json::array({"raw|hamsi|shiny", "raw|mezgit|normal"}));
    EXPECT_EQ(h.count("can_in"), 0u);
    // 8 s at filling speed 0, counted from the frame that started it.
    h.run(8.0 - 2 * TownFixture::DT);
    EXPECT_EQ(h.count("can_out"), 0u);
    EXPECT_EQ(can(h).status.text(), "🥫 ▰▰▰▰▰▰▰▱\n0/20");
    h.frame();
    // Fish and variant stay: a shiny anchovy becomes a shiny anchovy can, a whiting (no canning
    // fish, worth 1.4 times instead of 3) is canned all the same.
    EXPECT_EQ(h.s()["can_out"], Json::array({"can|hamsi|shiny", "can|mezgit|normal"}));
    EXPECT_EQ(h.count("can_jobs"), 0u);
    EXPECT_EQ(can(h).status.text(), "2/20");
    EXPECT_EQ(can(h).status.outline_color(), qm::hex("10304A"));
}

TEST(CanneryBatches, SeveralLinesRunSideBySide) {
    TownFixture h(TownFixture::built);
    h.s()["up"]["canSlots"] = 3;
    h.fill("can_in", "raw|hamsi|normal", 7);
    h.frame();
    // Four lines of two: the bin's last fish go into a batch of one.
    ASSERT_EQ(h.count("can_jobs"), 4u);
    EXPECT_EQ(h.s()["can_jobs"][3]["items"].size(), 1u);
    h.run(8.0);
    EXPECT_EQ(h.count("can_out"), 7u);
}

TEST(CanneryLabel, FullPalletAndNothingToCan) {
    TownFixture h(TownFixture::built);
    h.frame();
    EXPECT_EQ(can(h).status.text(), "No canning fish in the crate");
    h.fill("can_out", "can|hamsi|normal", 20);
    h.frame();
    EXPECT_EQ(can(h).status.text(), "20/20");
    EXPECT_EQ(can(h).status.outline_color(), qm::hex("E5483D"));
    h.fill("can_out", "can|hamsi|normal", 25);  // returned loads may overfill it
    h.fill("can_in", "raw|hamsi|normal", 5);
    h.frame();
    EXPECT_EQ(h.count("can_jobs"), 0u);
    EXPECT_EQ(can(h).status.text(), "25/20");
    EXPECT_EQ(h.count("can_in"), 5u);
}

TEST(CanneryWorkers, FetchCanningFishFromTheCratesEnd) {
    TownFixture h(TownFixture::built);
    h.s()["up"]["canWorker"] = 1;
    h.s()["crate"] = Json::array({"raw|hamsi|normal", "raw|mezgit|normal", "raw|istavrit|golden",
                                  "raw|kefal|normal", "raw|sardalya|normal"});
    h.frame();
    ASSERT_EQ(can(h).workers.size(), 1u);
    const qm::vec3 at = can(h).workers[0].a->position();
    EXPECT_NEAR(at.x, town::CAN_HIRE.x, 0.3);
    // A carrier load of 3: the last three canning fish, from the end.
    for (int i = 0; i < 200 && can(h).workers[0].state != "to_dst"; ++i) h.frame();
    EXPECT_EQ(can(h).workers[0].cargo,
              (std::vector<std::string>{"raw|sardalya|normal", "raw|istavrit|golden",
                                        "raw|hamsi|normal"}));
    EXPECT_EQ(h.s()["crate"], Json::array({"raw|mezgit|normal", "raw|kefal|normal"}));
    for (int i = 0; i < 200 && can(h).workers[0].state != "to_src"; ++i) h.frame();
    EXPECT_TRUE(can(h).workers[0].cargo.empty());
    // Three fish went in: in the bin or already in a batch.
    EXPECT_EQ(h.count("can_in") + can(h).in_batches(), 3u);
    // Only other fish left: the worker waits at the crate with "…".
    for (int i = 0; i < 200 && can(h).workers[0].state != "pick"; ++i) h.frame();
    h.steps(3);
    EXPECT_EQ(can(h).workers[0].state, "pick");
    EXPECT_EQ(can(h).workers[0].a->bubble.text(), "…");
    EXPECT_EQ(h.count("crate"), 2u);
    // A second hire walks in at the next frame.
    h.s()["up"]["canWorker"] = 2;
    h.frame();
    EXPECT_EQ(can(h).workers.size(), 2u);
}

TEST(CanneryWorkers, AFullBinKeepsThemWaiting) {
    TownFixture h(TownFixture::built);
    h.s()["up"]["canWorker"] = 1;
    h.fill("crate", "raw|hamsi|normal", 10);
    h.fill("can_out", "can|hamsi|normal", 20);  // the pallet is full: nothing leaves the bin
    h.fill("can_in", "raw|hamsi|normal", 19);
    for (int i = 0; i < 400 && can(h).workers.empty(); ++i) h.frame();
    for (int i = 0; i < 400 && (can(h).workers[0].state != "drop"); ++i) h.frame();
    h.run(1.0);
    // One fish fitted; two wait in the worker's arms.
    EXPECT_EQ(h.count("can_in"), 20u);
    EXPECT_EQ(can(h).workers[0].state, "drop");
    EXPECT_EQ(can(h).workers[0].cargo.size(), 2u);
}

TEST(CanneryDropIn, ThePlayerPutsAnyRawFishIn) {
    TownFixture h(TownFixture::built);
    h.s()["up"]["basket"] = 8;  // 50 carried, 5 a step
    h.s()["cargo"] = Json::array();
    for (int i = 0; i < 12; ++i)
        h.s()["cargo"].push_back(i % 2 ? "raw|kefal|normal" : "raw|hamsi|normal");
    h.fill("can_out", "can|hamsi|normal", 20);  // a full pallet: the bin only fills
    h.fill("can_in", "raw|hamsi|normal", 14);
    h.put(town::CAN_IN.x + 1.35, town::CAN_IN.z);  // just out of reach
    h.frame();
    EXPECT_EQ(h.count("cargo"), 12u);
    h.put(town::CAN_IN.x + 1.0, town::CAN_IN.z);
    h.frame();
    // Five at a step, the newest first; a mullet, no canning fish, goes in like any other.
    EXPECT_EQ(h.count("cargo"), 7u);
    EXPECT_EQ(h.s()["can_in"].back(), "raw|kefal|normal");
    // The bin holds 20: one more fits at the next step (0.09 s on), then nothing.
    h.frame();
    EXPECT_EQ(h.count("cargo"), 7u);
    h.frame();
    EXPECT_EQ(h.count("cargo"), 6u);
    EXPECT_EQ(h.count("can_in"), 20u);
    h.steps(6);
    EXPECT_EQ(h.count("cargo"), 6u);
    // Packs are never put in.
    h.fill("cargo", "pack|hamsi|normal", 3);
    h.s()["can_in"] = Json::array();
    h.steps(4);
    EXPECT_EQ(h.count("cargo"), 3u);
    EXPECT_EQ(h.count("can_in"), 0u);
}
