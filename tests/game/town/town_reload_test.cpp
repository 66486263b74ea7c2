// What the town's characters hold when the scene goes: fish in a cannery worker's arms, a pack on
// a diner's plate and a truck loader's hand are back in their stores (or in the saved order)
// after a real reload of the scene and after travel; a save that no reload follows changes
// nothing.
#include <gtest/gtest.h>

#include "game/meta/meta.h"
#include "game/view/actor.h"
#include "town_fixture.h"

using qm::Json;

namespace {

void busy_town(Json& s) {
    TownFixture::built(s);
    s["up"]["canWorker"] = 1;
    s["up"]["chef"] = 0;
    s["crate"] = Json::array();
    for (int i = 0; i < 10; ++i) s["crate"].push_back("raw|hamsi|normal");
    s["shelf"] = Json::array({"pack|istavrit|normal", "pack|kefal|normal"});
    s["can_out"] = Json::array();
    for (int i = 0; i < 30; ++i) s["can_out"].push_back("can|hamsi|normal");
    s["unlocked"] = Json::array({"r1", "r2"});
}

// Steps until the cannery worker walks off with a load, a diner eats and the loader carries
// cans, everything at once.
void until_all_busy(TownFixture& h) {
    Town& t = h.town();
    t.restaurant.diner_t = 1e9;
    Restaurant::Diner& d = t.restaurant._seat(0);
    d.want = "istavrit";
    t.trucks.new_order();
    h.s()["order"]["kind"] = "can";
    for (int i = 0; i < 4000; ++i) {
        const bool worker = !t.cannery.workers.empty() && t.cannery.workers[0].state == "to_dst";
        const bool diner = !t.restaurant.diners.empty() && t.restaurant.diners[0].state == "eat";
        const bool loader = t.trucks.loader_state == "to_truck" && !h.s()["order"]["hand"].empty();
        if (worker && diner && loader) return;
        h.frame();
    }
    FAIL() << "the town never got busy";
}

// Every raw fish, every pack and every can of the harbour, wherever it is in the record.
size_t items(Json& s, const char* kind) {
    const std::string prefix = std::string(kind) + "|";
    size_t n = 0;
    auto count = [&](const Json& list) {
        if (!list.is_array()) return;
        for (const Json& v : list)
            if (v.is_string() && v.get_ref<const std::string&>().starts_with(prefix)) ++n;
    };
    for (const char* k : {"crate", "shelf", "can_in", "can_out", "cargo", "proc_in", "proc_out"})
        count(s[k]);
    for (const Json& job : s["can_jobs"]) count(job["items"]);
    count(qm::js::at(s["order"], "hand"));
    return n;
}

}  // namespace

TEST(TownReload, ASaveAloneLosesAndDoublesNothing) {
    TownFixture h(busy_town);
    until_all_busy(h);
    Town& t = h.town();
    const std::vector<std::string> carried = t.cannery.workers[0].cargo;
    ASSERT_FALSE(carried.empty());
    const size_t crate = h.count("crate"), shelf = h.count("shelf");
    h.main->save();
    // On disk the worker's load stands at the crate's front and the plate's pack on the shelf.
    const Json disk = h.on_disk();
    EXPECT_EQ(disk["crate"].size(), crate + carried.size());
    EXPECT_EQ(disk["crate"][0], carried[0]);
    EXPECT_EQ(disk["shelf"].size(), shelf + 1);
    EXPECT_EQ(disk["shelf"][0], "pack|istavrit|normal");
    // A second save in the same frame lends nothing twice.
    h.main->save();
    EXPECT_EQ(h.on_disk()["crate"].size(), crate + carried.size());
    // The next frame takes them back: the worker and the diner go on as before.
    h.frame();
    EXPECT_EQ(t.cannery.workers[0].cargo, carried);
    EXPECT_EQ(h.count("crate"), crate);
    EXPECT_EQ(t.restaurant.diners[0].state, "eat");
    EXPECT_EQ(t.restaurant.diners[0].got, "pack|istavrit|normal");
    EXPECT_EQ(h.count("shelf"), shelf);
}

TEST(TownReload, AReloadPutsEverythingBack) {
    TownFixture h(busy_town);
    until_all_busy(h);
    Json& s = h.s();
    // What exists now, in stores or in hands.
    const size_t raw = items(s, "raw") + h.town().cannery.workers[0].cargo.size();
    const size_t packs = items(s, "pack") + 1;
    const size_t cans = items(s, "can");
    const size_t hand = s["order"]["hand"].size();
    // A settings or language change: the harbour saves and the scene is rebuilt.
    h.main->save();
    h.main->reload();
    h.frame();
    ASSERT_EQ(h.rebuilds, 1);
    Json& after = h.s();
    EXPECT_EQ(items(after, "raw"), raw);
    EXPECT_EQ(items(after, "pack"), packs);
    EXPECT_EQ(items(after, "can"), cans);
    EXPECT_EQ(after["order"]["hand"].size(), hand);
    // The new scene starts with empty hands and tables; the stored hand still reaches the truck.
    Town& t = h.town();
    EXPECT_TRUE(t.restaurant.diners.empty());
    h.run(5.0);
    EXPECT_GE(after["order"]["have"].get<int64_t>(), int64_t(hand));
}

TEST(TownReload, TravelTakesTheLoadsAlongWithTheHarbour) {
    TownFixture h(busy_town);
    until_all_busy(h);
    const size_t raw = items(h.s(), "raw") + h.town().cannery.workers[0].cargo.size();
    const size_t packs = items(h.s(), "pack") + 1;
    ASSERT_TRUE(h.main->find<Meta>()->_travel("r2"));
    h.frame();
    ASSERT_EQ(h.rebuilds, 1);
    EXPECT_EQ(h.s()["cur"], "r2");
    EXPECT_TRUE(h.town().buildings.empty());
    const Json& r1 = h.s()["regions"]["r1"];
    Json snap = r1;
    EXPECT_EQ(items(snap, "raw"), raw);
    EXPECT_EQ(items(snap, "pack"), packs);
    ASSERT_TRUE(h.main->find<Meta>()->_travel("r1"));
    h.frame();
    EXPECT_EQ(items(h.s(), "raw"), raw);
    EXPECT_EQ(h.town().buildings.size(), 3u);
}
