// The belt on its own: ride times, head start, the loading debt cap, the destination's room,
// the shown sample and the one-pass unloading of a crowded belt.
#include "game/harbour/conveyor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/scene.h"

using qm::Json;

namespace {

struct Belt {
    qm::Scene scene;
    qm::Rng rng{42};
    ItemKinds kinds;
    Json riding = Json::array(), from = Json::array(), to = Json::array();
    double r = 5;
    int64_t room = 1000000;
    Conveyor c{scene, rng, kinds, "TestBelt"};
    explicit Belt(double travel = 2.6) {
        c.travel = travel;
        c.src = [this]() -> Json& { return from; };
        c.dst = [this]() -> Json& { return to; };
        c.space = [this] { return room; };
        c.rate = [this] { return r; };
        c.setup({{0, 0.36f, 0}, {0, 0.36f, 4}, {3, 0.36f, 8}},
                [this]() -> Json& { return riding; });
    }
    void fill(int n, const char* item = "raw|hamsi|normal") {
        for (int i = 0; i < n; ++i) from.push_back(item);
    }
    // The record's riding list as the belt would save it now.
    const Json& rec() {
        c.write_record();
        return riding;
    }
};

}  // namespace

TEST(Conveyor, RideTimeShortensOnlyAboveFortyPerSecond) {
    struct Case {
        double rate, ride;
    };
    const Case cases[] = {{0, 2.6}, {5, 2.6}, {40, 2.6}, {80, 1.3}, {2500, 0.5}, {-3, 2.6}};
    Belt b;
    for (const Case& c : cases) EXPECT_NEAR(b.c.ride_time(c.rate), c.ride, 1e-9) << c.rate;
    EXPECT_NEAR(Conveyor::stripe_speed(0), 0.4, 1e-9);
    EXPECT_NEAR(Conveyor::stripe_speed(20), 1.4, 1e-9);
    EXPECT_NEAR(Conveyor::stripe_speed(2500), 3.0, 1e-9);
}

TEST(Conveyor, RateFiveArrivesAfterTheRideLessAHeadStartAndDeliversFivePerSecond) {
    Belt b;
    b.fill(200);
    const double dt = 1.0 / 60.0;
    double first = -1;
    int at5 = -1, at9 = -1;
    for (int i = 1; i <= 9 * 60; ++i) {
        b.c.tick(dt);
        if (first < 0 && !b.to.empty()) first = i * dt;
        if (i == 5 * 60) at5 = int(b.to.size());
        if (i == 9 * 60) at9 = int(b.to.size());
    }
    // The first item loads on the first tick that owes one (accumulator 5/s), so it arrives
    // 2.6 s after that less at most three frames' advance.
    const double loaded = 1.0 / 5.0;
    EXPECT_GE(first, loaded + 2.6 - 3 * dt - 2 * dt);
    EXPECT_LE(first, loaded + 2.6 + 2 * dt);
    EXPECT_NEAR(at9 - at5, 20, 1);
}

TEST(Conveyor, HeadStartIsAtMostThreeFramesAndNeverMoreThanAFifteenth) {
    // A slow long frame meets the 0.15 cap, a fast short one the three frames.
    for (auto [rate, dt] : {std::pair{5.0, 0.25}, std::pair{2500.0, 0.01}}) {
        Belt b;
        b.r = rate;
        b.fill(5000);
        b.c.tick(dt);
        ASSERT_FALSE(b.rec().empty());
        const double cap = std::min(0.15, 3 * dt / b.c.ride_time(rate));
        for (const Json& e : b.riding) {
            EXPECT_GE(e[1].get<double>(), 0.0);
            EXPECT_LT(e[1].get<double>(), cap + 1e-12) << rate;
        }
    }
}

TEST(Conveyor, AnEmptySourceDoesNotLetTheBeltBurstAfterwards) {
    Belt b;
    b.r = 20;
    for (int i = 0; i < 600; ++i) b.c.tick(1.0 / 60.0);  // 10 s with nothing to load
    EXPECT_TRUE(b.c.riding().empty());
    b.fill(50);
    b.c.tick(1.0 / 60.0);
    EXPECT_EQ(b.c.riding().size(), 5u);  // max(2, 20 / 4)
    // A slow belt still owes at most 2.
    Belt s;
    s.r = 1;
    for (int i = 0; i < 600; ++i) s.c.tick(1.0 / 60.0);
    s.fill(10);
    s.c.tick(1.0 / 60.0);
    EXPECT_EQ(s.c.riding().size(), 2u);
}

TEST(Conveyor, NothingLoadsWhileWhatRidesFillsTheDestination) {
    Belt b;
    b.r = 100;
    b.room = 3;
    b.fill(20);
    b.c.tick(0.05);
    ASSERT_EQ(b.c.riding().size(), 3u);
    for (int i = 0; i < 10; ++i) b.c.tick(0.01);
    EXPECT_EQ(b.c.riding().size(), 3u);
    EXPECT_TRUE(b.to.empty());
    // A destination over its limit reads negative and loads nothing either.
    Belt o;
    o.room = -4;
    o.fill(5);
    o.c.tick(1.0);
    EXPECT_TRUE(o.c.riding().empty());
    // What rides still arrives although the room has gone since.
    b.room = 0;
    for (int i = 0; i < 300; ++i) b.c.tick(0.01);
    EXPECT_EQ(b.to.size(), 3u);
    EXPECT_EQ(b.c.moved, 3);
}

TEST(Conveyor, ACrowdedBeltShowsAnEvenSampleOfFortyEight) {
    Belt b;
    for (int i = 0; i < 100; ++i)
        b.riding.push_back(Json::array({"raw|f" + std::to_string(i) + "|normal", i / 100.0}));
    b.c.read_record();
    b.c.tick(0);
    ASSERT_EQ(b.c.shown(), Conveyor::MAX_VIS);
    for (int i = 0; i < Conveyor::MAX_VIS; ++i) {
        const int64_t k = i * 100 / 48;
        EXPECT_EQ(Conveyor::shown_index(i, 100, 48), k);
        EXPECT_EQ(b.c.slot_item(i), "raw|f" + std::to_string(k) + "|normal");
        // Each sits 0.12 over the path at its progress.
        const qm::vec3 want = b.c.point_at(k / 100.0) + qm::vec3(0, Conveyor::ITEM_LIFT, 0);
        EXPECT_LT(glm::length(b.c.slot_node(i)->position() - want), 1e-4f);
    }
    // The sample spans the whole belt: the last shown item is near its far end.
    EXPECT_GT(b.rec()[size_t(Conveyor::shown_index(47, 100, 48))][1].get<double>(), 0.95);
    // Fewer items than slots: every one shows and the spare slots hide.
    b.riding.erase(b.riding.begin() + 10, b.riding.end());
    b.c.read_record();
    b.c.tick(0);
    EXPECT_EQ(b.c.shown(), 10);
}

TEST(Conveyor, ThousandsArriveInOnePassInOrderFromTheLast) {
    Belt b;
    for (int i = 0; i < 20000; ++i)
        b.riding.push_back(Json::array({"pack|n" + std::to_string(i) + "|normal", 0.9999}));
    b.riding.push_back(Json::array({"pack|late|normal", 0.1}));
    b.c.read_record();
    b.r = 0;
    b.c.tick(0.1);
    ASSERT_EQ(b.to.size(), 20000u);
    EXPECT_EQ(b.to.front(), "pack|n19999|normal");
    EXPECT_EQ(b.to.back(), "pack|n0|normal");
    ASSERT_EQ(b.rec().size(), 1u);
    EXPECT_EQ(b.riding[0][0], "pack|late|normal");
    EXPECT_EQ(b.c.moved, 20000);
}

TEST(Conveyor, ArrivalsAmongStayersLeaveTheStayersInTheirOrder) {
    Belt b;
    b.r = 0;
    // Every third arrives; a progress written as a whole number still advances as a real.
    for (int i = 0; i < 30; ++i)
        b.riding.push_back(
            Json::array({"raw|f" + std::to_string(i) + "|normal", i % 3 == 0 ? 0.9999 : 0.25}));
    b.riding[1][1] = 0;
    b.c.read_record();
    b.c.tick(0.1);
    ASSERT_EQ(b.to.size(), 10u);
    EXPECT_EQ(b.to.front(), "raw|f27|normal");
    EXPECT_EQ(b.to.back(), "raw|f0|normal");
    ASSERT_EQ(b.rec().size(), 20u);
    for (size_t k = 0; k < 20; ++k) {
        const int i = int(k / 2 * 3 + k % 2 + 1);
        EXPECT_EQ(b.riding[k][0], "raw|f" + std::to_string(i) + "|normal") << k;
    }
    EXPECT_TRUE(b.riding[0][1].is_number_float());
    EXPECT_NEAR(b.riding[0][1].get<double>(), 0.1 / 2.6, 1e-12);
    EXPECT_NEAR(b.riding[1][1].get<double>(), 0.25 + 0.1 / 2.6, 1e-12);
}

TEST(Conveyor, SetupRepairsADamagedRidingList) {
    qm::Scene scene;
    qm::Rng rng;
    Json riding = Json::array({Json::array({"raw|hamsi|normal", 0.5}), 7, Json::array({3, 0.2}),
                               Json::array({"raw|hamsi|shiny", 4.0}),
                               Json::array({"raw|hamsi|golden", -1, "extra"}), "junk"});
    ItemKinds kinds;
    Conveyor c(scene, rng, kinds, "B");
    c.setup({{0, 0, 0}, {0, 0, 1}}, [&]() -> Json& { return riding; });
    ASSERT_EQ(riding.size(), 3u);
    EXPECT_EQ(riding[1][1].get<double>(), 1.0);
    EXPECT_EQ(riding[2][1].get<double>(), 0.0);
    EXPECT_EQ(riding[2].size(), 2u);
    Json not_a_list = 5;
    Conveyor d(scene, rng, kinds, "C");
    d.setup({{0, 0, 0}, {0, 0, 1}}, [&]() -> Json& { return not_a_list; });
    EXPECT_TRUE(not_a_list.is_array());
}
