#pragma once
// Constant catalogues of the game: tables of rows in the order the game lists them, with lookup
// functions that return a fallback (or empty) row for an unknown id. Rules that only read a
// table live beside it; rules that need the state record live on Game.
#include <cstdint>
#include <span>
#include <string_view>

namespace Data {

// One row of the upgrade catalogue: everything bought with coins in a harbour. Titles and
// descriptions are the text keys "u_<id>" and "d_<id>".
struct Upgrade {
    std::string_view id;       // key in the "up" record
    std::string_view station;  // where it is bought
    std::string_view icon;
    int max = 0;             // fixed maximum level (or the last index of `table`)
    std::string_view table;  // level table that turns a level into a capacity, "" for none
    double base = 0.0;       // cost of the first level
    double g = 1.0;          // cost growth per level
    bool valid() const { return !id.empty(); }
};

std::span<const Upgrade> upgrades();
// The row of `id`, or an empty row (valid() false).
const Upgrade& upgrade(std::string_view id);
// The last index of the row's level table when it has one, else its fixed maximum.
int upgrade_max(const Upgrade& row);

// ---- level tables ----------------------------------------------------------------------------
// A named table that turns an upgrade level into a capacity.
struct LevelTable {
    std::string_view name;
    std::span<const int> entries;
};
// Every level table ("crate", "proc", "shelf", "basket", "net", "carrier", "batch", "bulk",
// "canbatch", "cancap"), in that order.
std::span<const LevelTable> TBL();
// The entries of one table (empty for an unknown name).
std::span<const int> table(std::string_view name);
// Entry `level` of `table`: the last entry past the end, the first below 0, 0 for an unknown
// table. Levels come from the save, so any integer must be safe here.
int tv(std::string_view table, int64_t level);
// The last index of `table` (0 for an unknown one).
int tmax(std::string_view table);

// Fisher belt: fish per second by "belt" level 0..10.
std::span<const int> BELT();
// Raw-fish and pack belts: items per second by level 0..12.
std::span<const int> LINE_BELT();

// ---- stations --------------------------------------------------------------------------------
// A place in the harbour where upgrades are bought. Title text key "st_<id>".
struct Station {
    std::string_view id;
    std::string_view icon;
    double x = 0.0, z = 0.0;  // ground position in metres
    bool plot = false;        // stands on a town plot: exists only once the plot is built
    std::string_view tr, en;  // title
    bool valid() const { return !id.empty(); }
};
std::span<const Station> STATIONS();
// The row of `id`, or an empty row.
const Station& station(std::string_view id);

// ---- prices ----------------------------------------------------------------------------------
// The largest price round_nice gives: three significant digits just under 10^18, so a price and
// a sum of a few prices still fit an int64 and a cost that grows without bound saturates here.
inline constexpr int64_t NICE_MAX = 999'000'000'000'000'000LL;
// Every coin price shown to the player: below 1000 to the nearest 5 (never below 5), from 1000
// on to three significant digits. NaN and negative values give 5, huge ones NICE_MAX.
int64_t round_nice(double v);

// ---- lighthouse ------------------------------------------------------------------------------
// Lighthouse features: the level that opens each, in the order they open.
struct LightUnlock {
    int level;
    std::string_view feature;
};
std::span<const LightUnlock> light_unlocks();
// Icon of a feature ("" for an unknown one).
std::string_view feature_icon(std::string_view feature);
// Base cost of reaching lighthouse level i (index 0..8).
std::span<const int> LIGHT_COST();
// Lifetime packs sold needed to build lighthouse level i (index 0..8).
std::span<const int> LIGHT_REQ();

}  // namespace Data
