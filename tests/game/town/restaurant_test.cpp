// The restaurant in the real harbour: arrivals and tables, the wish and the served pack, paying
// into the till, leaving unhappy, and the tables the upgrade shows.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/view/actor.h"
#include "town_fixture.h"

using qm::Json;

namespace {

Restaurant& rest(TownFixture& h) {
    return h.town().restaurant;
}

// A diner at table `i` wishing for `want`; no one else arrives meanwhile.
Restaurant::Diner& seat(TownFixture& h, int i, const std::string& want) {
    rest(h).diner_t = 1e9;
    Restaurant::Diner& d = rest(h)._seat(i);
    d.want = want;
    return d;
}

// Steps until diner `id` is in `state` (or gone), at most `seconds`.
void until(TownFixture& h, uint64_t id, const std::string& state, double seconds = 60) {
    for (double t = 0; t < seconds; t += TownFixture::DT) {
        const Restaurant::Diner* d = rest(h).find(id);
        if (!d || d->state == state) return;
        h.frame();
    }
}

bool plate_shown(TownFixture& h, int i) {
    return h.scene->get(rest(h).tables[size_t(i)].plate)->visible;
}

}  // namespace

TEST(RestaurantDiners, TheFirstArrivesAfterThreeSeconds) {
    TownFixture h(TownFixture::built);
    h.run(3.0 - TownFixture::DT);
    EXPECT_TRUE(rest(h).diners.empty());
    h.frame();
    ASSERT_EQ(rest(h).diners.size(), 1u);
    const Restaurant::Diner& d = rest(h).diners[0];
    EXPECT_EQ(d.table, 0);
    EXPECT_TRUE(rest(h).tables[0].busy);
    EXPECT_EQ(d.state, "walk");
    // From the harbour's entrance; with an empty shelf the wish is one of the open fish.
    EXPECT_NEAR(d.a->position().x, harbour::DOOR.x, 0.2);
    const std::vector<std::string> pool = h.game->unlocked_fish();
    EXPECT_NE(std::find(pool.begin(), pool.end(), d.want), pool.end());
    EXPECT_GE(rest(h).diner_t, 2.0 - TownFixture::DT);
    EXPECT_LE(rest(h).diner_t, 4.0);
}

TEST(RestaurantDiners, TheWishedFishAtOncePaysMore) {
    TownFixture h(TownFixture::built);
    h.s()["shelf"] =
        Json::array({"pack|hamsi|normal", "pack|istavrit|normal", "pack|hamsi|normal"});
    h.s()["register"] = 0;
    const int64_t sold = h.game->stat("sold");
    const double before = h.game->income_by_source["restaurant"];
    h.put(-8.0, 12.0);  // where the camera sees the table and its floating pay
    const uint64_t id = seat(h, 0, "istavrit").id;
    until(h, id, "order");
    ASSERT_EQ(rest(h).find(id)->state, "order");
    h.frame();
    // Served from the middle of the shelf at once, the box flying to the table.
    EXPECT_EQ(rest(h).find(id)->state, "eat");
    EXPECT_EQ(rest(h).find(id)->got, "pack|istavrit|normal");
    EXPECT_EQ(h.s()["shelf"], Json::array({"pack|hamsi|normal", "pack|hamsi|normal"}));
    EXPECT_TRUE(plate_shown(h, 0));
    EXPECT_EQ(rest(h).flights.count(), 1u);
    EXPECT_EQ(rest(h).find(id)->a->action_anim, "sit");
    // 14 s of eating, then 10 × 2.0 × 1.3 into the till.
    h.run(14.0 - TownFixture::DT);
    EXPECT_EQ(h.s()["register"], 0);
    h.frame();
    EXPECT_EQ(h.s()["register"], 26);
    EXPECT_EQ(h.game->stat("sold"), sold + 1);
    EXPECT_DOUBLE_EQ(h.game->income_by_source["restaurant"], before + 26);
    EXPECT_TRUE(h.floated("+" + h.game->money(26) + " ⭐"));
    EXPECT_FALSE(plate_shown(h, 0));
    EXPECT_EQ(rest(h).find(id)->state, "leave");
    until(h, id, "gone");
    EXPECT_EQ(rest(h).find(id), nullptr);
    EXPECT_FALSE(rest(h).tables[0].busy);
    EXPECT_TRUE(rest(h).diners.empty());
}

TEST(RestaurantDiners, AnyPackAfterEightSecondsAtThePlainRate) {
    TownFixture h(TownFixture::built);
    h.s()["shelf"] = Json::array({"pack|mezgit|normal", "pack|istavrit|normal"});
    h.s()["register"] = 0;
    h.put(-8.0, 12.0);
    const uint64_t id = seat(h, 1, "sardalya").id;
    until(h, id, "order");
    h.run(8.0 - TownFixture::DT);
    EXPECT_EQ(rest(h).find(id)->state, "order");
    EXPECT_EQ(rest(h).find(id)->a->bubble.text(), "🐟 Sardine");
    EXPECT_EQ(h.count("shelf"), 2u);
    // At 8 s exactly it still waits; past 8 s it takes the shelf's last pack.
    h.frame();
    EXPECT_EQ(rest(h).find(id)->got, "");
    h.frame();
    EXPECT_EQ(rest(h).find(id)->got, "pack|istavrit|normal");
    EXPECT_EQ(rest(h).find(id)->a->bubble.text(), "");
    until(h, id, "leave");
    EXPECT_EQ(h.s()["register"], 20);
    EXPECT_TRUE(h.floated("+" + h.game->money(20)));
}

TEST(RestaurantDiners, NothingServedForTwentyFiveSecondsAndTheDinerLeavesUnhappy) {
    TownFixture h(TownFixture::built);
    h.s()["shelf"] = Json::array();
    const uint64_t id = seat(h, 0, "hamsi").id;
    until(h, id, "order");
    h.run(25.0);
    EXPECT_EQ(rest(h).find(id)->state, "order");
    h.frame();
    EXPECT_EQ(rest(h).find(id)->state, "leave");
    EXPECT_EQ(rest(h).find(id)->a->action_anim, "");
    h.frame();
    // The sad face goes out with the diner.
    EXPECT_EQ(rest(h).find(id)->a->bubble.text(), "😞");
    EXPECT_TRUE(rest(h).tables[0].busy);
    until(h, id, "gone");
    EXPECT_FALSE(rest(h).tables[0].busy);
}

TEST(RestaurantDiners, BusyTablesTurnArrivalsAway) {
    TownFixture h(TownFixture::built);
    h.fill("shelf", "pack|hamsi|normal", 40);
    // Two tables and 14 s meals: after the first two arrivals nobody else finds a seat.
    h.run(12.0);
    EXPECT_EQ(rest(h).diners.size(), 2u);
    EXPECT_TRUE(rest(h).tables[0].busy);
    EXPECT_TRUE(rest(h).tables[1].busy);
    EXPECT_GT(rest(h).diner_t, 0.0);
    EXPECT_FALSE(h.scene->get(rest(h).tables[2].node)->visible);
}

TEST(RestaurantTables, TheUpgradeShowsTheNextTableAtOnce) {
    TownFixture h(TownFixture::built);
    h.frame();
    EXPECT_EQ(rest(h).shown(), 2);
    h.s()["up"]["tables"] = 1;
    h.frame();
    EXPECT_EQ(rest(h).shown(), 3);
    EXPECT_TRUE(h.scene->get(rest(h).tables[2].node)->visible);
    h.s()["up"]["tables"] = 8;
    h.frame();
    for (int i = 0; i < Restaurant::MAX_TABLES; ++i)
        EXPECT_TRUE(h.scene->get(rest(h).tables[size_t(i)].node)->visible) << i;
}

TEST(RestaurantTables, TakingAPack) {
    TownFixture h(TownFixture::built);
    h.s()["shelf"] = Json::array({"pack|hamsi|normal", "pack|kefal|golden", "pack|hamsi|shiny"});
    Restaurant& r = rest(h);
    // The last pack of the wished fish, from the end.
    EXPECT_EQ(r._take_pack("hamsi", false), "pack|hamsi|shiny");
    EXPECT_EQ(r._take_pack("sardalya", false), "");
    EXPECT_EQ(r._take_pack("sardalya", true), "pack|kefal|golden");
    EXPECT_EQ(h.s()["shelf"], Json::array({"pack|hamsi|normal"}));
    h.s()["shelf"] = Json::array();
    EXPECT_EQ(r._take_pack("hamsi", true), "");
}
