/*
 * Shapes a closed coastline and scatters rocks along it, using only the arguments it is given, so
 * equal inputs give equal results. A ring from outline() can go through offset(), which uses
 * signed_area() to tell outward from inward and returns a ring with matching indices.
 * shore_rocks() depends on that pairing: it reads the coast and slope rings at the same index to
 * find the direction across the shore.
 */
#include "game/view/island.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace island {

namespace {
constexpr double PI = harbour::PI_D;

// Keeps the walkable island rectangle (and its 0.35 margin) clear of the coast.
void hold_clear(Point& p) {
    // Seaward points are settled first: (3, -6.5) moves to z = -7, which then fails the z > -7
    // test below and so is not also thrown sideways to x = 14.4.
    if (p.z < 0 && std::abs(p.x) < 14) p.z = std::min(p.z, -7.0);
    if (std::abs(p.x) < 14.4 && p.z > -7 && p.z < 17) p.x = p.x < 0 ? -14.4 : 14.4;
}
}  // namespace

std::vector<Point> outline(uint64_t seed) {
    qm::Rng rng(seed);
    const double f0 = rng.range(0, 2 * PI), f1 = rng.range(0, 2 * PI), f2 = rng.range(0, 2 * PI);
    std::vector<Point> pts(OUTLINE_POINTS);
    for (int k = 0; k < OUTLINE_POINTS; ++k) {
        const double a = 2 * PI * k / OUTLINE_POINTS;
        const double dx = std::sin(a), dz = -std::cos(a);
        const double hx = 19.0, hz = dz < 0 ? 15.4 : 22.0;
        const double ux = dx / hx, uz = dz / hz;
        // Distance along this direction to a rounded rectangle, |x/hx|^4 + |z/hz|^4 = 1. For k = 0
        // it is 15.4, so an unwobbled point lands at z = 8 - 15.4 = -7.4.
        const double base =
            1.0 / std::pow(std::pow(std::abs(ux), 4) + std::pow(std::abs(uz), 4), 0.25);
        // Whole-number frequencies make the wobble meet itself after a full turn; the factor stays
        // within 0.855 to 1.145.
        const double wob = 1 + 0.07 * std::sin(3 * a + f0) + 0.05 * std::sin(7 * a + f1) +
                           0.025 * std::sin(13 * a + f2);
        Point p{dx * base * wob, 8 + dz * base * wob};
        if (p.z < 0) {
            p.z = std::min(p.z, -7 - 0.6 * std::abs(std::sin(0.45 * p.x + f0)));
            // Straight where the pier meets the land.
            if (std::abs(p.x) < 5) p.z = -7.25;
        }
        // Points with negative z are already at -7 or beyond, so this widens only the flanks, to
        // between 14.6 and 16.2.
        if (std::abs(p.x) < 15 && p.z > -7 && p.z < 17) {
            const double want = 14.6 + 1.6 * std::abs(std::sin(0.5 * p.z + f1));
            if (std::abs(p.x) < want) p.x = (p.x < 0 || (p.x == 0 && dx < 0)) ? -want : want;
        }
        pts[k] = p;
    }
    // Averaging can pull points back over the walkable ground, so each one is held clear in every
    // pass. Writing to a separate ring keeps the neighbours read from being half-smoothed.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Point> next(pts.size());
        for (size_t i = 0, n = pts.size(); i < n; ++i) {
            const Point& a = pts[(i + n - 1) % n];
            const Point& b = pts[i];
            const Point& c = pts[(i + 1) % n];
            next[i] = {0.5 * b.x + 0.25 * (a.x + c.x), 0.5 * b.z + 0.25 * (a.z + c.z)};
            hold_clear(next[i]);
        }
        pts = std::move(next);
    }
    return pts;
}

double signed_area(const std::vector<Point>& o) {
    double a = 0;
    for (size_t i = 0, n = o.size(); i < n; ++i) {
        const Point& p = o[i];
        const Point& q = o[(i + 1) % n];
        // Shoelace sum, with the modulo closing the ring; (0,0), (2,0), (2,2), (0,2) gives +4.
        a += p.x * q.z - q.x * p.z;
    }
    return a * 0.5;
}

std::vector<Point> offset(const std::vector<Point>& o, double d) {
    const size_t n = o.size();
    if (n < 3) return o;
    // The winding sign flips the normal, so positive d means outward for either point order.
    const double orient = signed_area(o) >= 0 ? 1.0 : -1.0;
    std::vector<Point> out(n);
    for (size_t i = 0; i < n; ++i) {
        double tx = 0, tz = 0, len = 0;
        // Widen the neighbourhood until the two neighbours differ: duplicated points (a coast
        // pressed flat against the walkable ground) must not leave a zero normal.
        for (size_t k = 1; k < n / 2 + 1 && len < 1e-9; ++k) {
            const Point& a = o[(i + n - k) % n];
            const Point& b = o[(i + k) % n];
            tx = b.x - a.x;
            tz = b.z - a.z;
            len = std::hypot(tx, tz);
        }
        if (len < 1e-9) {
            out[i] = o[i];
            continue;
        }
        // For a counter-clockwise polygon (x right, z down) the outward normal of a tangent t
        // is (t.z, -t.x).
        out[i] = {o[i].x + tz / len * orient * d, o[i].z - tx / len * orient * d};
    }
    return out;
}

std::vector<Rock> shore_rocks(int index, const std::vector<Point>& outline,
                              const std::vector<Point>& slope) {
    static const char* SAND[] = {"pirate/rocks-sand-a.glb", "pirate/rocks-sand-b.glb",
                                 "pirate/rocks-sand-c.glb"};
    static const char* GREY[] = {"pirate/rocks-a.glb", "pirate/rocks-b.glb", "pirate/rocks-c.glb"};
    static const char* MIXED[] = {"pirate/rocks-a.glb", "pirate/rocks-b.glb", "pirate/rocks-c.glb",
                                  "pirate/rocks-sand-b.glb"};
    const char* const* kinds = SAND;
    // Must match the length of the chosen array, since it bounds the random pick.
    int count = 3;
    if (index == 3) kinds = GREY;
    if (index == 2) kinds = MIXED, count = 4;

    qm::Rng rng(99 + uint64_t(index));
    std::vector<Rock> out;
    const size_t n = std::min(outline.size(), slope.size());
    // The step is drawn even after a skipped point; adding or reordering draws changes every later
    // rock.
    for (size_t k = 0; k < n; k += size_t(rng.randi_range(4, 8))) {
        const Point& p = outline[k];
        if (p.z < 0 && std::abs(p.x) < 6) continue;     // the pier's shore
        if (p.z > 12 && p.x > 8 && p.x < 14) continue;  // the road
        double dx = slope[k].x - p.x, dz = slope[k].z - p.z;
        double len = std::hypot(dx, dz);
        // Coinciding rings leave a zero direction, so the rock stays on the outline point.
        if (len > 0) dx /= len, dz /= len;
        const double out1 = rng.range(0.2, 1.6);
        Rock r{kinds[rng.index(count)], p.x + dx * out1,      -rng.range(0.4, 0.7),
               p.z + dz * out1,         rng.range(0.45, 1.0), rng.range(0, 2 * PI)};
        out.push_back(r);
        if (rng.randf() < 0.2) {
            const double out2 = rng.range(3.0, 7.0);
            out.push_back({kinds[rng.index(count)], p.x + dx * out2, -0.5, p.z + dz * out2,
                           rng.range(0.5, 1.1), rng.range(0, 2 * PI)});
        }
    }
    return out;
}

}  // namespace island
