// The whole town in play: the three plots bought in the first harbour, then minutes of game time
// in which the cannery cans the crate's fish, trucks carry cans and packs away and diners eat
// packs from the shelf, each credited to its own income source.
#include <gtest/gtest.h>

#include "town_fixture.h"

using qm::Json;

TEST(TownPlay, BuyAllThreePlotsAndRunTheTownForMinutes) {
    TownFixture h([](Json& s) {
        TownFixture::late(s);
        s["coins"] = 8000;
        s["crate"] = Json::array();
        for (int i = 0; i < 400; ++i)
            s["crate"].push_back(i % 3 ? "raw|hamsi|normal" : "raw|istavrit|normal");
        s["shelf"] = Json::array();
        for (int i = 0; i < 400; ++i)
            s["shelf"].push_back(i % 4 ? "pack|istavrit|normal" : "pack|sardalya|shiny");
    });
    Town& t = h.town();
    for (const char* id : {"cannery", "trucks", "restaurant"}) {
        ASSERT_TRUE(t.try_buy(id)) << id;
        EXPECT_TRUE(h.game->plot_built(id)) << id;
    }
    EXPECT_EQ(h.s()["coins"], 0);
    EXPECT_TRUE(t.pads.empty());
    // A few of the businesses' upgrades.
    for (auto [id, lv] : {std::pair{"canWorker", 2}, {"canSlots", 1}, {"tables", 3}})
        h.s()["up"][id] = lv;
    EXPECT_GT(h.game->town_rate(), 0.0);

    const double restaurant0 = h.game->income_by_source["restaurant"];
    const double trucks0 = h.game->income_by_source["trucks"];
    const int64_t earned0 = h.game->stat("earned");
    int64_t cans_by_truck = 0, packs_by_truck = 0, orders = 0;
    std::string kind;
    int64_t have = 0;
    for (double sec = 0; sec < 360.0; sec += TownFixture::DT) {
        h.frame();
        const Json& o = h.s()["order"];
        if (!o.empty()) {
            kind = o["kind"];
            have = o["have"];
        } else if (!kind.empty()) {
            ++orders;
            (kind == "can" ? cans_by_truck : packs_by_truck) += have;
            kind.clear();
        }
    }
    // Cans left by truck, packs were eaten at the tables, and each earned under its source.
    EXPECT_GE(orders, 3);
    EXPECT_GT(cans_by_truck, 0);
    EXPECT_GT(h.game->income_by_source["trucks"], trucks0);
    EXPECT_GT(h.game->income_by_source["restaurant"], restaurant0);
    EXPECT_GT(h.game->stat("earned"), earned0);
    EXPECT_GT(h.s()["register"].get<int64_t>(), 0);
    EXPECT_LT(h.count("crate"), 400u);
    EXPECT_LT(h.count("shelf"), 400u - size_t(packs_by_truck));
    EXPECT_GT(h.game->town_rate(), 0.0);
}
