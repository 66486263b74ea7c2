#include "game/state/data_guide.h"

namespace Data {

namespace {

// The chain first (fish, process, sell, collect), then the first upgrades in the order they
// automate it, up to the pier extension that opens the way to the next harbour.
// Columns: text key, target, upgrade step, counter or upgrade, goal, reward.
// clang-format off
constexpr GuideStep STEPS[] = {
    {"g0", "spot", false, "p_catches", 1, 0},
    {"g1", "spot", false, "p_catches", 3, 0},
    {"g2", "proc_in", false, "drops", 1, 0},
    {"g3", "proc_out", false, "picks", 1, 0},
    {"g4", "shelf", false, "shelf_drops", 1, 0},
    {"g5", "till", false, "collects", 1, 20},
    {"g6", "dock", true, "fisher", 1, 20},
    {"g7", "shelf", false, "sold", 10, 30},
    {"gL", "light", true, "light", 1, 30},
    {"g8", "dock", true, "basket", 1, 30},
    {"g9", "proc", true, "procSpeed", 1, 40},
    {"g9b", "proc", true, "autoProc", 1, 60},
    {"g10", "crate", true, "rawCarrier", 1, 50},
    {"g11", "counter", true, "packCarrier", 1, 60},
    {"g12", "counter", true, "collector", 1, 100},
    {"g13", "dock", true, "dock", 1, 150},
};
// clang-format on
static_assert(std::size(STEPS) == GUIDE_STEPS);

}  // namespace

std::span<const GuideStep> GUIDE() {
    return STEPS;
}

}  // namespace Data
