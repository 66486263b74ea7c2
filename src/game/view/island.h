#pragma once
// The generated island of a harbour: its outline (seeded by the harbour, so every visit shows the
// same coast), the offset rings of its beach, and where the shore rocks go. Pure geometry; the
// scene side is world_island.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/layout.h"

namespace island {

using harbour::Point;

constexpr int OUTLINE_POINTS = 120;
inline uint64_t outline_seed(int harbour_index) {
    return 1234 + 17 * uint64_t(harbour_index);
}

// 120 points around the centre (0, 8), point 0 toward the sea.
std::vector<Point> outline(uint64_t seed);

// > 0 when the points run counter-clockwise seen from above (x right, z down the page).
double signed_area(const std::vector<Point>& poly);

// Each point moved by `d` along the normal of the line through its two neighbours: outward for
// d > 0, inward for d < 0, whatever the winding. A point whose neighbours coincide takes the
// normal of the nearest distinct pair, and stays put when every point coincides.
std::vector<Point> offset(const std::vector<Point>& poly, double d);

struct Rock {
    std::string model;  // path under assets/models/
    double x, y, z, scale, yaw;
};
// The shore rocks of harbour `index` along `outline` (whose slope ring is `slope`).
std::vector<Rock> shore_rocks(int index, const std::vector<Point>& outline,
                              const std::vector<Point>& slope);

}  // namespace island
