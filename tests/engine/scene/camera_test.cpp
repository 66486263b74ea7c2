/*
 * Checks that world points project to the expected pixels, that a pixel's ray leads back to its
 * ground point, and that the colour helpers agree with each other. The camera tests set position,
 * direction and field of view first, then pass the viewport size with each query.
 */
#include "engine/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm;

TEST(Camera, ProjectsCentreEdgesAndBehind) {
    Camera c;
    c.position = {0, 0, 10};
    c.look_at({0, 0, 0});
    vec2 size{450, 975};
    Projected p = c.project({0, 0, 0}, size);
    EXPECT_NEAR(p.screen.x, 225, 1e-3);
    EXPECT_NEAR(p.screen.y, 487.5, 1e-3);
    EXPECT_FALSE(p.behind);
    EXPECT_NEAR(p.depth, 10, 1e-4);
    // Up in the world is up on the screen (smaller y); +x is to the right.
    EXPECT_LT(c.project({0, 1, 0}, size).screen.y, 487.5f);
    EXPECT_GT(c.project({1, 0, 0}, size).screen.x, 225.0f);
    // Depth along the view is negative here, so the perspective divide flips x; the screen
    // position means little unless behind is tested first.
    Projected b = c.project({1, 0, 20}, size);
    EXPECT_TRUE(b.behind);
    EXPECT_LT(b.screen.x, 225.0f) << "a point behind projects mirrored";
}

TEST(Camera, KeepWidthHoldsTheHorizontalFieldOfView) {
    Camera c;
    c.position = {0, 0, 0};
    c.look_along({0, 0, -1});
    c.fov_deg = 35;
    vec2 portrait{450, 975};
    // About 3.15 units, which must land exactly on the screen edge: the right one when width is
    // kept, the top one when height is.
    float half = std::tan(deg(35) / 2) * 10;  // half width seen at distance 10
    c.keep = KeepAspect::Width;
    EXPECT_NEAR(c.project({half, 0, -10}, portrait).screen.x, 450, 0.05);
    c.keep = KeepAspect::Height;
    EXPECT_NEAR(c.project({0, half, -10}, portrait).screen.y, 0, 0.05);
}

TEST(Camera, ScreenRayHitsTheProjectedGroundPoint) {
    Camera c;
    c.position = {-5.91f, 12, 7.05f};
    c.look_at({0, 0, 0});
    vec2 size{450, 975};
    vec3 target{2, 0, -3};
    Projected p = c.project(target, size);
    vec3 hit;
    // A miss ends the test here, because hit would hold nothing worth comparing.
    ASSERT_TRUE(ray_hit_ground(c.screen_ray(p.screen, size), 0, hit));
    EXPECT_NEAR(hit.x, 2, 1e-3);
    EXPECT_NEAR(hit.z, -3, 1e-3);
}

TEST(Colors, HexTextAndNumbersAgreeAndTyposAreLoud) {
    Color a = hex("FFE27A"), b = hex(0xFFE27Au), c = hex("#ffe27a80");
    EXPECT_FLOAT_EQ(a.r, 1.0f);
    EXPECT_FLOAT_EQ(a.g, float(0xE2) / 255.0f);
    EXPECT_EQ(a, b);
    // The last two digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(hex("FFE27"), Color(1, 0, 1, 1)) << "a typo shows magenta";
    EXPECT_EQ(hex("GGGGGG"), Color(1, 0, 1, 1));
    EXPECT_EQ(unpack_color(pack_color(a)), a);
    EXPECT_FLOAT_EQ(darken(a, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(hue_color(0.0f).r, 1.0f);
    EXPECT_FLOAT_EQ(hue_color(1.0f / 3.0f).g, 1.0f);
}
