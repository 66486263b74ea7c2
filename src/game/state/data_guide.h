#pragma once
// The first-play guide: sixteen steps in order, each a goal the player reaches by doing (a zone
// counter in "stats") or by buying (an upgrade level), with a small coin reward; and the plain
// records its goal card is worked out into.
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace Data {

struct GuideStep {
    std::string_view key;  // text key of the step
    // Where the arrow points: a zone ("spot", "proc_in", "proc_out", "shelf", "till") for a
    // counter step, the station that sells the upgrade for an upgrade step.
    std::string_view target;
    bool upgrade = false;      // progress is the level of `counter`, else the stats counter
    std::string_view counter;  // stats key or upgrade id
    int goal = 1;
    int reward = 0;  // coins
};

inline constexpr int GUIDE_STEPS = 16;
std::span<const GuideStep> GUIDE();

}  // namespace Data

// A town plot as the guide's long-term goals read it; the town provides the list (in its
// catalogue order) through the harbour, and without a town the list is empty.
struct GuidePlot {
    std::string_view id;
    bool built = false;
    bool locked = false;  // cannot be bought now (the lighthouse, or another plot first)
    int light = 0;        // lighthouse level the plot needs
    int64_t price = 0;
    int64_t paid = 0;
    double x = 0, z = 0;
};

// What the goal card shows, as numbers: the texts are made from it only when it changes, so the
// card costs nothing per frame while the player works toward the same goal.
struct GuideGoal {
    enum class Kind : uint8_t { Step, Light, Build, Region, Big };
    Kind kind = Kind::Big;
    // The guide step (Step), the lighthouse level wanted (Light), the plot's index in the list
    // (Build) or the harbour's index (Region).
    int index = 0;
    bool locked = false;  // an upgrade step whose upgrade is locked: its lock text shows
    double a = 0, b = 0;  // the bar: a of b
    bool money = false;   // the bar's numbers as money
    // While a voyage toward the next harbour has rewards left: its progress and the next reward
    // threshold, in whole percent (-1 when none).
    int voyage_pct = -1, voyage_next = -1;
    bool has_target = false;
    double x = 0, z = 0;  // the arrow's ground point
    bool operator==(const GuideGoal&) const = default;
};
