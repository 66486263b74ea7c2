// The generated island: deterministic per harbour, clear of the walkable ground.
#include "game/view/island.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Island, OutlineIsDeterministicPerHarbourAndDiffersBetweenThem) {
    auto a = island::outline(island::outline_seed(0));
    auto b = island::outline(island::outline_seed(0));
    auto c = island::outline(island::outline_seed(1));
    ASSERT_EQ(a.size(), 120u);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].z, b[i].z);
        differs = differs || std::abs(a[i].x - c[i].x) > 1e-6 || std::abs(a[i].z - c[i].z) > 1e-6;
    }
    EXPECT_TRUE(differs);
    auto slope = island::offset(a, 2.2);
    auto r1 = island::shore_rocks(0, a, slope);
    auto r1b = island::shore_rocks(0, a, slope);
    ASSERT_FALSE(r1.empty());
    ASSERT_EQ(r1.size(), r1b.size());
    for (size_t i = 0; i < r1.size(); ++i) EXPECT_EQ(r1[i].x, r1b[i].x);
}

TEST(Island, OutlineKeepsTheWalkableGroundInside) {
    for (int h = 0; h < 5; ++h) {
        auto pts = island::outline(island::outline_seed(h));
        for (const auto& p : pts) {
            // Not even inside the island's rectangle before its margin is taken off (the pier
            // crosses the shore on purpose).
            const auto& r = harbour::AREA_ISLAND;
            EXPECT_FALSE(p.x > r.x0 && p.x < r.x1 && p.z > r.z0 && p.z < r.z1)
                << h << ": " << p.x << "," << p.z;
        }
        // The shore in front of the pier is straight (smoothing keeps it within the sea side).
        for (const auto& p : pts)
            if (std::abs(p.x) < 4 && p.z < 0) {
                EXPECT_LE(p.z, -7.0) << p.x;
            }
        // The island grows around the land: the inner ring stays a proper ring.
        EXPECT_GT(std::abs(island::signed_area(pts)), 1000.0);
    }
}

TEST(Island, RocksOfTheArcticAreGreyAndNoneOnThePierShore) {
    auto pts = island::outline(island::outline_seed(3));
    auto rocks = island::shore_rocks(3, pts, island::offset(pts, 2.2));
    for (const auto& r : rocks) {
        EXPECT_EQ(r.model.find("sand"), std::string::npos) << r.model;
        EXPECT_LT(r.y, -0.39);
    }
    auto sandy = island::shore_rocks(0, island::outline(island::outline_seed(0)),
                                     island::offset(island::outline(island::outline_seed(0)), 2.2));
    for (const auto& r : sandy) EXPECT_NE(r.model.find("rocks-sand"), std::string::npos);
}

TEST(Island, OffsetGoesOutwardForEitherWindingAndSurvivesDuplicates) {
    std::vector<harbour::Point> sq = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int flip = 0; flip < 2; ++flip) {
        auto out = island::offset(sq, 0.5);
        for (size_t i = 0; i < sq.size(); ++i)
            EXPECT_GT(std::hypot(out[i].x, out[i].z), std::hypot(sq[i].x, sq[i].z) + 0.3);
        std::reverse(sq.begin(), sq.end());
    }
    // A duplicated corner and its neighbours coincide around it: still a finite, outward move.
    std::vector<harbour::Point> dup = {{-1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto out = island::offset(dup, 0.5);
    for (const auto& p : out) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        EXPECT_GT(std::hypot(p.x, p.z), 1.2);
    }
    // Everything on one point: nothing moves.
    std::vector<harbour::Point> one(5, {2, 3});
    for (const auto& p : island::offset(one, 1.0)) {
        EXPECT_EQ(p.x, 2);
        EXPECT_EQ(p.z, 3);
    }
}
