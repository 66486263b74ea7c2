#pragma once
// Constant catalogues of the game: tables of rows in the order the game lists them, with lookup
// functions that return a fallback (or empty) row for an unknown id. Rules that only read a
// table live beside it; rules that need the state record live on Game.
#include <span>
#include <string_view>

namespace Data {

// One row of the upgrade catalogue: everything bought with coins in a harbour. Titles and
// descriptions are the text keys "u_<id>" and "d_<id>".
struct Upgrade {
    std::string_view id;       // key in the "up" record
    std::string_view station;  // where it is bought
    std::string_view icon;
    int max = 0;                // fixed maximum level (or the last index of `table`)
    std::string_view table;     // level table that turns a level into a capacity, "" for none
    double base = 0.0;          // cost of the first level
    double g = 1.0;             // cost growth per level
    bool valid() const { return !id.empty(); }
};

std::span<const Upgrade> upgrades();
// The row of `id`, or an empty row (valid() false).
const Upgrade& upgrade(std::string_view id);

// Lighthouse features: the level that opens each, in the order they open.
struct LightUnlock {
    int level;
    std::string_view feature;
};
std::span<const LightUnlock> light_unlocks();
// Icon of a feature ("" for an unknown one).
std::string_view feature_icon(std::string_view feature);

}  // namespace Data
