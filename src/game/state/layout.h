#pragma once
// The harbour's ground plan: zones, fixed points, fisher slots, obstacles and walkable ground,
// and the pure rules that move a character over it and aim the camera. Nothing here touches the
// scene, so the movement rules are tested with plain numbers.
//
// Ground coordinates: x across, z toward the land (the sea is at negative z), y up. A facing
// angle θ looks along (sin θ, cos θ).
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace harbour {

struct Zone {
    double x, z, r;
    // Strictly inside: a character on the rim is not in the zone.
    bool has(double px, double pz) const { return std::hypot(px - x, pz - z) < r; }
};

struct Point {
    double x, z;
};

// A capsule on the ground; a point obstacle has both ends equal.
struct Obstacle {
    double x0, z0, x1, z1, r;
};

struct Rect {
    double x0, x1, z0, z1;
};

inline constexpr Zone Z_SPOT{0, -13.2, 1.4};
inline constexpr Zone Z_CRATE{0, -3.8, 1.55};
inline constexpr Zone Z_PROC_IN{-3.3, -0.5, 1.25};
inline constexpr Zone Z_PROC_OUT{-5.5, 2.85, 1.25};
inline constexpr Zone Z_SHELF{3.5, -1.05, 1.35};
inline constexpr Zone Z_REGISTER{6.6, -1.05, 1.6};

inline constexpr Point PROC_MACHINE{-4.4, 0.9};
inline constexpr double PROC_REACH = 3.2;
inline constexpr Point QUEUE0{3.5, 2.25};
inline constexpr double QSTEP = 1.25;
inline constexpr double STALL_TOP = 1.06;
inline constexpr double TRAY_TOP = 0.92;
inline constexpr Point CRATE_DROP{0, -5.5};
inline constexpr Point CRATE_PICK{-1.7, -3.8};
inline constexpr Point REG_POST{3.8, -0.65};
inline constexpr Point DOOR{-13.5, 15.0};
inline constexpr double CAM_YAW_DEG = -40.0;
inline constexpr double PLAYER_START_X = 0.0, PLAYER_START_Z = -9.5;

struct FisherSlot {
    double x, z, face;
};
inline constexpr double PI_D = 3.14159265358979323846;
// Slots 0-2 and 7 lie on the pier, 3-6 on its extension; the n-th fisher hired takes slot n-1.
inline constexpr std::array<FisherSlot, 8> FSLOTS = {{
    {-2.8, -13.6, PI_D},
    {2.8, -13.6, PI_D},
    {-3.2, -11.6, -PI_D / 2},
    {6.0, -13.4, PI_D},
    {8.8, -13.4, PI_D},
    {10.6, -10.2, PI_D / 2},
    {10.6, -12.2, PI_D / 2},
    {-3.2, -9.9, -PI_D / 2},
}};

inline constexpr std::array<Obstacle, 4> OBST = {{
    {0, -3.8, 0, -3.8, 1.0},         // the stock crate
    {-5.6, -0.5, -4.1, -0.5, 1.05},  // the machine and its input table
    {2.3, 0.6, 6.6, 0.6, 0.85},      // the counter and the till
    {-6.0, 2.0, -5.0, 2.0, 0.55},    // the output table
}};

inline constexpr Rect AREA_ISLAND{-13.6, 13.6, -6.8, 15.8};
inline constexpr Rect AREA_PIER{-3.75, 3.75, -15.0, -5.2};
inline constexpr Rect AREA_DOCK{3.0, 11.25, -15.0, -7.5};  // only with the `dock` upgrade
inline constexpr double WALK_MARGIN = 0.35;
inline constexpr double CLEARANCE = 0.32;  // a character's body radius against obstacles

inline constexpr double DT_CAP = 0.1;
inline constexpr double AUTOSAVE_EVERY = 15.0;
inline constexpr double WALK_SPEED = 6.2;
inline constexpr double DEAD_ZONE = 0.12;
inline constexpr double DUST_EVERY = 0.16;

bool walkable(double x, double z, bool dock);

// Keys held this frame; the joystick vector comes separately (length 0..1, y down on screen).
// Each direction is held by either of two keys (a letter and an arrow): one bit per key, so
// letting go of one while the other stays down keeps walking.
struct Keys {
    uint8_t up = 0, down = 0, left = 0, right = 0;
    static constexpr uint8_t LETTER = 1, ARROW = 2;
};

// Joystick plus keys, turned into ground directions (x', z'): up on screen goes away from the
// camera.
Point ground_input(double jx, double jy, const Keys& k);

struct StepIn {
    double x = 0, z = 0;
    Point input{0, 0};  // ground_input() of this frame
    double dt = 0;
    bool frozen = false;  // a panel or the reward reveal is open
    bool dock = false;
    bool bot = false;  // the automatic player drives: no walkable test, no push-out
    // Every obstacle list in the order it is tested (fixed, decor, town).
    std::vector<std::span<const Obstacle>> obstacles;
};

struct StepOut {
    double x = 0, z = 0;
    bool moving = false;  // the input was strong enough and nothing held the character
    double face = 0;      // valid when moving
};

// One frame of the player's movement: dead zone, speed curve, sliding along edges, push-out.
StepOut move_step(const StepIn& in);

// Pushes (x, z) out of every obstacle it overlaps (radius + CLEARANCE), in list order.
void push_out(double& x, double& z, std::span<const Obstacle> list);

// Camera offset from the aim point, and the aim point for a player at (px, pz).
struct Vec3d {
    double x, y, z;
};
Vec3d cam_offset(bool portrait);
Vec3d cam_aim(double px, double pz, bool portrait);
inline bool is_portrait(double w, double h) {
    return h > 0 && w / h < 0.8;
}

// Bills on the till for r coins waiting in it.
int bills_for(double r);

// Opacity a name tag wants at distance d (worker tags near, zone tags a little farther).
double worker_tag_alpha(double d);
double zone_tag_alpha(double d);
// Moves `cur` toward `want` by at most 3 per second.
double approach_alpha(double cur, double want, double dt);

}  // namespace harbour
