// Movement, push-out and the other ground rules of the harbour, on plain numbers.
#include "game/state/layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace harbour;

namespace {
StepOut step(double x, double z, Point input, double dt = 1.0 / 60, bool dock = false) {
    StepIn in;
    in.x = x;
    in.z = z;
    in.input = input;
    in.dt = dt;
    in.dock = dock;
    in.obstacles = {std::span<const Obstacle>(OBST)};
    return move_step(in);
}
double speed(const StepOut& o, double x, double z, double dt) {
    return std::hypot(o.x - x, o.z - z) / dt;
}
}  // namespace

TEST(Movement, DeadZoneAndSpeedCurve) {
    // Straight along ground x: the joystick vector (cos 40°, -sin 40°) turns into (1, 0).
    const double c = std::cos(40 * PI_D / 180), s = std::sin(40 * PI_D / 180);
    auto at = [&](double m) { return ground_input(m * c, -m * s, {}); };
    EXPECT_NEAR(at(1).x, 1.0, 1e-9);
    EXPECT_NEAR(at(1).z, 0.0, 1e-9);

    StepOut still = step(0, 5, at(0.12), 1.0);
    EXPECT_FALSE(still.moving);
    EXPECT_EQ(still.x, 0);
    StepOut slow = step(0, 5, at(0.13), 1.0);
    EXPECT_TRUE(slow.moving);
    EXPECT_NEAR(speed(slow, 0, 5, 1.0), 6.2 * 0.13 * 0.13, 1e-9);
    EXPECT_NEAR(speed(step(0, 5, at(0.5), 0.1), 0, 5, 0.1), 6.2 * 0.25, 1e-9);
}

TEST(Movement, KeysAloneAndDiagonalAreFullSpeed) {
    Keys w;
    w.up = true;
    Keys wd = w;
    wd.right = true;
    for (const Keys& k : {w, wd}) {
        StepOut o = step(0, 5, ground_input(0, 0, k), 0.05);
        EXPECT_NEAR(speed(o, 0, 5, 0.05), 6.2, 1e-9);
    }
    // W walks away from the camera: toward the sea and, turned by the camera's yaw, to +x.
    StepOut o = step(0, 5, ground_input(0, 0, w), 0.05);
    EXPECT_LT(o.z, 5);
    EXPECT_GT(o.x, 0);
    EXPECT_NEAR(o.face, std::atan2(o.x, o.z - 5), 1e-9);
}

TEST(Movement, FrozenWhileAPanelIsOpen) {
    StepIn in;
    in.x = 0;
    in.z = 5;
    in.input = {1, 0};
    in.dt = 0.1;
    in.frozen = true;
    StepOut o = move_step(in);
    EXPECT_FALSE(o.moving);
    EXPECT_EQ(o.x, 0);
}

TEST(Movement, SlidesAlongThePierEdge) {
    // Near the pier's west edge (x -3.75 + margin 0.35 = -3.4), pushing out to sea and west.
    StepOut o = step(-3.35, -10, {-1, -1}, 0.1);
    EXPECT_NEAR(o.x, -3.35, 1e-12);  // the x part would leave the pier
    EXPECT_NEAR(o.z, -10 - 0.1 * 6.2 / std::sqrt(2.0), 1e-9);
    // Into the corner both parts fail: no move at all.
    StepOut stuck = step(-3.35, -14.6, {-1, -1}, 0.1);
    EXPECT_NEAR(stuck.x, -3.35, 1e-12);
    EXPECT_NEAR(stuck.z, -14.6, 1e-12);
}

TEST(Movement, ExtensionNeedsTheDock) {
    EXPECT_FALSE(walkable(FSLOTS[3].x, FSLOTS[3].z, false));
    EXPECT_TRUE(walkable(FSLOTS[3].x, FSLOTS[3].z, true));
    // Walking east from the pier at slot 3's depth stops at the pier's edge without it.
    double x = 3.0, z = -13.4;
    for (int i = 0; i < 60; ++i) {
        StepOut o = step(x, z, {1, 0}, 0.1, false);
        x = o.x;
        z = o.z;
    }
    EXPECT_LT(x, 3.75 - 0.35);
    StepOut with = step(3.3, -13.4, {1, 0}, 0.1, true);
    EXPECT_GT(with.x, 3.4);
    // Every fisher slot is walkable ground once the dock is owned.
    for (const FisherSlot& s : FSLOTS) EXPECT_TRUE(walkable(s.x, s.z, true)) << s.x << "," << s.z;
}

TEST(Movement, PushOutOfTheCrate) {
    double x = 1.2, z = -3.8;
    push_out(x, z, OBST);
    EXPECT_NEAR(std::hypot(x, z + 3.8), 1.32, 1e-9);
    EXPECT_NEAR(z, -3.8, 1e-9);
    double cx = 0, cz = -3.8;
    push_out(cx, cz, OBST);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cz, -3.8);
    // Capsules push away from the nearest point of their segment.
    double sx = 4.0, sz = 0.6 - 0.5;
    push_out(sx, sz, OBST);
    EXPECT_NEAR(sx, 4.0, 1e-9);
    EXPECT_NEAR(sz, 0.6 - 1.17, 1e-9);
}

TEST(Movement, BotSkipsWalkableTestAndPushOut) {
    StepIn in;
    in.x = 1.2;
    in.z = -3.8;
    in.input = {0, -1};
    in.dt = 0.01;
    in.bot = true;
    in.obstacles = {std::span<const Obstacle>(OBST)};
    StepOut o = move_step(in);
    EXPECT_NEAR(o.x, 1.2, 1e-12);
    EXPECT_NEAR(o.z, -3.8 - 0.062, 1e-9);
}

TEST(Camera, PortraitOffsetAndAim) {
    Vec3d off = cam_offset(true);
    EXPECT_NEAR(off.x, -5.91, 0.01);
    EXPECT_NEAR(off.y, 12, 1e-12);
    EXPECT_NEAR(off.z, 7.05, 0.01);
    Vec3d wide = cam_offset(false);
    EXPECT_NEAR(std::hypot(wide.x, wide.z), 7.5, 1e-9);
    EXPECT_TRUE(is_portrait(450, 975));
    EXPECT_FALSE(is_portrait(800, 1000));
    Vec3d aim = cam_aim(2, -9.5, true);
    EXPECT_NEAR(aim.x, 1.9 - 0.8 * std::sin(-40 * PI_D / 180), 1e-9);
    EXPECT_NEAR(aim.z, -9.5 - 0.8 * std::cos(40 * PI_D / 180), 1e-9);
}

TEST(Till, BillsGrowWithTheLogOfTheMoney) {
    struct Case {
        double coins;
        int bills;
    } cases[] = {{0, 0},  {-5, 0}, {1, 1},    {9, 1},     {10, 2},   {29, 2},
                 {30, 3}, {70, 4}, {5109, 9}, {5110, 10}, {1e12, 10}};
    for (auto c : cases) EXPECT_EQ(bills_for(c.coins), c.bills) << c.coins;
}

TEST(NameTags, FadeWithDistanceAtThreePerSecond) {
    EXPECT_NEAR(zone_tag_alpha(4.5), 0.92, 1e-12);
    EXPECT_NEAR(zone_tag_alpha(5.5), 0.46, 1e-12);
    EXPECT_NEAR(zone_tag_alpha(7), 0, 1e-12);
    EXPECT_NEAR(worker_tag_alpha(3.75), 0.45, 1e-12);
    EXPECT_NEAR(approach_alpha(0, 0.92, 0.1), 0.3, 1e-12);
    EXPECT_NEAR(approach_alpha(0.9, 0.0, 0.5), 0.0, 1e-12);
}
