/*
 * Turns input into a ground direction, moves a character by it, and works out camera placement,
 * till bills and tag opacity. The vector from ground_input() goes into StepIn; move_step() tries
 * the step against walkable(), falls back to one axis at a time, then lets push_out() correct the
 * result for each obstacle list. Results depend on the arguments and the layout constants alone,
 * as no state is kept between frames.
 */
#include "game/state/layout.h"

#include <algorithm>

namespace harbour {

namespace {

bool inside(const Rect& r, double x, double z) {
    return x > r.x0 + WALK_MARGIN && x < r.x1 - WALK_MARGIN && z > r.z0 + WALK_MARGIN &&
           z < r.z1 - WALK_MARGIN;
}

const double COS40 = std::cos(40.0 * PI_D / 180.0);
const double SIN40 = std::sin(40.0 * PI_D / 180.0);

}  // namespace

bool walkable(double x, double z, bool dock) {
    // Once shrunk by WALK_MARGIN the areas must still overlap to be joined: pier and dock share
    // only x 3.35 to 3.4, and a margin of 0.375 would part them.
    return inside(AREA_ISLAND, x, z) || inside(AREA_PIER, x, z) ||
           (dock && inside(AREA_DOCK, x, z));
}

Point ground_input(double jx, double jy, const Keys& k) {
    double x = jx, y = jy;
    if (k.up) y -= 1;
    if (k.down) y += 1;
    if (k.left) x -= 1;
    if (k.right) x += 1;
    // Turned by the opposite of the camera's yaw, so the screen's up is away from the camera.
    return {x * COS40 - y * SIN40, x * SIN40 + y * COS40};
}

void push_out(double& x, double& z, std::span<const Obstacle> list) {
    for (const Obstacle& o : list) {
        double sx = o.x1 - o.x0, sz = o.z1 - o.z0;
        double len2 = sx * sx + sz * sz;
        // Nearest point as a fraction of the segment; a point obstacle has len2 0 and takes t 0
        // instead of dividing by zero.
        double t = len2 > 0 ? std::clamp(((x - o.x0) * sx + (z - o.z0) * sz) / len2, 0.0, 1.0) : 0;
        double cx = o.x0 + sx * t, cz = o.z0 + sz * t;
        double dx = x - cx, dz = z - cz;
        double d = std::hypot(dx, dz);
        double want = o.r + CLEARANCE;
        // Exactly on the segment there is no direction to push in; the next step decides.
        if (d < want && d > 0) {
            x = cx + dx / d * want;
            z = cz + dz / d * want;
        }
    }
}

StepOut move_step(const StepIn& in) {
    StepOut out{in.x, in.z, false, 0};
    const double m = std::hypot(in.input.x, in.input.z);
    // Written as a negated test so that a NaN input also counts as standing still.
    if (!(m > DEAD_ZONE) || in.frozen) return out;
    // Below length 1 the speed grows with the square of m: 0.5 gives 1.55 a second, while 1.41 is
    // held to 6.2.
    const double k = WALK_SPEED * std::min(1.0, m) / std::max(1.0, m) * in.dt;
    const double sx = in.input.x * k, sz = in.input.z * k;
    double nx = in.x, nz = in.z;
    if (in.bot || walkable(in.x + sx, in.z + sz, in.dock)) {
        nx += sx;
        nz += sz;
    } else if (walkable(in.x + sx, in.z, in.dock)) {
        nx += sx;
    } else if (walkable(in.x, in.z + sz, in.dock)) {
        nz += sz;
    }
    if (!in.bot)
        for (auto list : in.obstacles) push_out(nx, nz, list);
    out.x = nx;
    out.z = nz;
    out.moving = true;
    out.face = std::atan2(in.input.x, in.input.z);
    return out;
}

namespace {
Vec3d turn_yaw(double x, double y, double z) {
    const double t = CAM_YAW_DEG * PI_D / 180.0;
    return {x * std::cos(t) + z * std::sin(t), y, -x * std::sin(t) + z * std::cos(t)};
}
}  // namespace

Vec3d cam_offset(bool portrait) {
    return portrait ? turn_yaw(0, 12, 9.2) : turn_yaw(0, 10, 7.5);
}

Vec3d cam_aim(double px, double pz, bool portrait) {
    Vec3d ahead = turn_yaw(0, 0, portrait ? -0.8 : -0.6);
    return {0.95 * px + ahead.x, 0, pz + ahead.z};
}

int bills_for(double r) {
    if (!(r > 0)) return 0;
    // Ten coins give 2 bills, 70 give 4, and the cap of 10 is reached at 5110.
    return std::min(10, 1 + static_cast<int>(std::floor(std::log2(r / 10.0 + 1.0))));
}

double worker_tag_alpha(double d) {
    return std::clamp((4.5 - d) / 1.5, 0.0, 1.0) * 0.9;
}
double zone_tag_alpha(double d) {
    return std::clamp((6.5 - d) / 2.0, 0.0, 1.0) * 0.92;
}

double approach_alpha(double cur, double want, double dt) {
    const double step = 3.0 * dt;
    if (cur < want) return std::min(want, cur + step);
    return std::max(want, cur - step);
}

}  // namespace harbour
