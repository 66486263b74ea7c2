/*
 * Holds the game's fixed balance tables and the lookups over them. An upgrade row either names a
 * level table, whose length then sets its highest level, or carries that maximum itself;
 * upgrade_max chooses between the two and tv reads the value for a level. Lookups do not fail
 * loudly: an unknown name gives an empty row, an empty span, 0 or "". Everything returned by
 * reference or span has static storage, so callers may keep it. round_nice stands apart and turns
 * a computed amount into a tidy whole number.
 */
#include "game/state/data.h"

#include <cmath>

namespace Data {

namespace {

// Columns: id, station, icon, max level, level table, base cost, cost growth.
constexpr Upgrade UPGRADES[] = {
    {"light", "light", "🗼", 7, "", 100, 3.0},
    {"fisher", "dock", "🎣", 4, "", 70, 1.7},
    {"basket", "dock", "🧺", 8, "basket", 40, 1.45},
    {"fisherSkill", "dock", "⏱", 10, "", 160, 1.4},
    {"net", "dock", "🕸", 6, "net", 800, 1.75},
    {"belt", "dock", "🛤", 10, "", 2500, 2.2},
    {"dock", "dock", "🪵", 1, "", 450, 1.0},
    {"crateCap", "crate", "🧊", 11, "crate", 90, 1.5},
    {"rawCarrier", "crate", "🐟", 3, "", 180, 2.3},
    {"carrierCap", "crate", "🛒", 8, "carrier", 500, 1.65},
    {"rawBelt", "crate", "🛤", 12, "", 30000, 1.9},
    {"autoProc", "proc", "🤖", 1, "", 400, 1.0},
    {"procSpeed", "proc", "⚙", 15, "", 100, 1.4},
    {"procSlot", "proc", "➕", 4, "", 650, 2.6},
    {"procCap", "proc", "📥", 11, "proc", 110, 1.5},
    {"batch", "proc", "🏭", 7, "batch", 900, 1.75},
    {"quality", "proc", "✨", 20, "", 400, 1.55},
    {"shelfCap", "counter", "🗄", 9, "shelf", 120, 1.5},
    {"packCarrier", "counter", "📦", 3, "", 240, 2.2},
    {"packBelt", "counter", "🛤", 12, "", 50000, 1.9},
    {"counterSpeed", "counter", "🛎", 14, "", 150, 1.45},
    {"bulk", "counter", "🛍", 13, "bulk", 700, 1.75},
    {"collector", "counter", "💰", 1, "", 320, 1.0},
    {"brand", "counter", "⭐", 9999, "", 1500, 1.25},
    {"canWorker", "cannery", "👷", 3, "", 1500, 2.5},
    {"canSpeed", "cannery", "⚙", 12, "", 800, 1.45},
    {"canSlots", "cannery", "➕", 3, "", 3000, 2.4},
    {"canBatch", "cannery", "🥫", 7, "canbatch", 2000, 1.7},
    {"canCap", "cannery", "📦", 7, "cancap", 1200, 1.55},
    {"tables", "restaurant", "🪑", 8, "", 2000, 1.7},
    {"chef", "restaurant", "🍳", 12, "", 1500, 1.45},
    {"menu", "restaurant", "📜", 15, "", 2500, 1.5},
    {"truckSize", "trucks", "🚚", 12, "", 3000, 1.6},
    {"truckLoad", "trucks", "🏗", 12, "", 2000, 1.5},
    {"truckTime", "trucks", "⏱", 8, "", 2500, 1.6},
};

// In these level tables the index is the level, starting at 0, so 12 entries mean a highest level
// of 11. The max column of the matching UPGRADES row repeats that number and should be changed
// along with the table.
constexpr int T_CRATE[] = {10, 25, 50, 100, 150, 250, 300, 400, 500, 650, 800, 1000};
constexpr int T_PROC[] = {6, 15, 30, 50, 100, 150, 250, 300, 400, 500, 650, 800};
constexpr int T_SHELF[] = {8, 20, 40, 60, 100, 150, 250, 300, 400, 500};
constexpr int T_BASKET[] = {3, 5, 8, 12, 16, 20, 30, 40, 50};
constexpr int T_NET[] = {1, 2, 3, 4, 6, 8, 10};
constexpr int T_CARRIER[] = {3, 5, 8, 12, 16, 20, 30, 40, 50};
constexpr int T_BATCH[] = {1, 2, 3, 4, 6, 8, 10, 12};
constexpr int T_BULK[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 22, 26, 30};
constexpr int T_CANBATCH[] = {2, 3, 4, 6, 8, 10, 12, 15};
constexpr int T_CANCAP[] = {20, 40, 80, 150, 250, 400, 600, 900};

// A table is found only through its name here, which must equal the name in the upgrade row's
// table column; a misspelt one would give that upgrade a highest level of 0.
constexpr LevelTable TABLES[] = {
    {"crate", T_CRATE},       {"proc", T_PROC},       {"shelf", T_SHELF}, {"basket", T_BASKET},
    {"net", T_NET},           {"carrier", T_CARRIER}, {"batch", T_BATCH}, {"bulk", T_BULK},
    {"canbatch", T_CANBATCH}, {"cancap", T_CANCAP},
};

// These two are not listed in TABLES, so tv and tmax cannot reach them; callers index the spans
// themselves and must keep within range.
constexpr int BELT_RATE[] = {0, 5, 10, 20, 40, 80, 150, 300, 600, 1200, 2500};
constexpr int LINE_RATE[] = {0, 8, 12, 18, 27, 40, 60, 90, 135, 200, 300, 450, 650};

// Columns: id, icon, x, z, on a town plot, title (TR, EN).
constexpr Station STATION_ROWS[] = {
    {"light", "🗼", -7.4, -5.4, false, "LİMAN FENERİ", "LIGHTHOUSE"},
    {"dock", "🎣", -2.6, -8.6, false, "İSKELE", "PIER"},
    {"crate", "🧊", -3.6, -4.4, false, "STOK KASASI", "STOCK CRATE"},
    {"proc", "⚙", -9.6, -0.4, false, "İŞLEME", "PROCESSING"},
    {"counter", "🛎", 9.4, -1.4, false, "TEZGÂH & KASA", "COUNTER & TILL"},
    {"cannery", "🥫", -8.2, 5.8, true, "KONSERVE FABRİKASI", "CANNERY"},
    {"restaurant", "🍽", -2.8, 9.4, true, "BALIK LOKANTASI", "FISH RESTAURANT"},
    {"trucks", "🚚", 8.6, 3.6, true, "KAMYON DEPOSU", "TRUCK DEPOT"},
};

// Indexed by the lighthouse level to be reached; levels 0 and 1 are never bought.
constexpr int LIGHT_COST_ROWS[] = {0, 0, 70, 450, 1600, 5000, 14000, 38000, 95000};
// Indexed like LIGHT_COST_ROWS and kept at the same length, so one level reads both: level 4 pairs
// a cost of 1600 with 70 here.
constexpr int LIGHT_REQ_ROWS[] = {0, 0, 12, 35, 70, 120, 190, 280, 400};

// One level may open several features, so a search by level must not stop at the first match.
constexpr LightUnlock LIGHT_UNLOCKS[] = {
    {2, "missions"}, {2, "chests"},     {3, "shop"}, {3, "free"},
    {4, "cannery"},  {4, "wardrobe"},   {5, "lab"},  {5, "captains"},
    {6, "trucks"},   {7, "restaurant"}, {8, "map"},
};

struct FeatureIcon {
    std::string_view feature, icon;
};
// The names must match those in LIGHT_UNLOCKS, or feature_icon finds nothing for the feature.
constexpr FeatureIcon FEATURE_ICON[] = {
    {"missions", "📜"},   {"chests", "🧰"},     {"shop", "🛒"}, {"free", "🎁"},
    {"cannery", "🥫"}, {"wardrobe", "👕"},      {"lab", "🔬"},     {"captains", "⚓"},
    {"trucks", "🚚"},     {"restaurant", "🍽"}, {"map", "🗺"},
};

}  // namespace

std::span<const Upgrade> upgrades() {
    return UPGRADES;
}

const Upgrade& upgrade(std::string_view id) {
    // Static, so the reference handed back for an unknown id stays valid after the call.
    static const Upgrade empty{};
    // Asked many times a frame: most ids are ruled out by their first letter before a compare.
    for (const Upgrade& u : UPGRADES)
        if (!u.id.empty() && !id.empty() && u.id[0] == id[0] && u.id == id) return u;
    return empty;
}

// "net" names a table of 7 entries and gives 6, while "brand" names none and gives its own 9999.
int upgrade_max(const Upgrade& row) {
    if (!row.table.empty()) return tmax(row.table);
    return row.max;
}

std::span<const LevelTable> TBL() {
    return TABLES;
}

std::span<const int> table(std::string_view name) {
    for (const LevelTable& t : TABLES)
        if (t.name == name) return t.entries;
    return {};
}

// Levels outside the table are held to its ends: for "net", level -1 gives 1, and levels 6 and 7
// both give 10. An unknown table gives 0.
int tv(std::string_view name, int64_t level) {
    std::span<const int> t = table(name);
    if (t.empty()) return 0;
    if (level < 0) return t.front();
    // The size is cast to a signed type so that both sides of the comparison are signed.
    if (level >= static_cast<int64_t>(t.size())) return t.back();
    return t[static_cast<size_t>(level)];
}

int tmax(std::string_view name) {
    std::span<const int> t = table(name);
    return t.empty() ? 0 : static_cast<int>(t.size()) - 1;
}

std::span<const int> BELT() {
    return BELT_RATE;
}
std::span<const int> LINE_BELT() {
    return LINE_RATE;
}

std::span<const Station> STATIONS() {
    return STATION_ROWS;
}

const Station& station(std::string_view id) {
    static const Station empty{};
    for (const Station& st : STATION_ROWS)
        if (st.id == id) return st;
    return empty;
}

// Below 1000 the result is the nearest multiple of 5 and at least 5; from 1000 up it keeps three
// significant digits, and it is capped at NICE_MAX.
int64_t round_nice(double v) {
    // NaN fails every comparison, so it lands with the small values.
    if (!(v >= 1000.0)) {
        // Zero, negative numbers and NaN all end here.
        if (!(v > 0.0)) return 5;
        // 12 becomes 10 and 13 becomes 15, while 2 rounds to 0 and is lifted to 5 by the next
        // line.
        auto n = static_cast<int64_t>(std::round(v / 5.0)) * 5;
        return n < 5 ? 5 : n;
    }
    // Also catches infinity, which would otherwise keep the loop below from ending properly.
    if (v >= static_cast<double>(NICE_MAX)) return NICE_MAX;
    // The magnitude by comparison, not by log10: log10(1000) may come out as 2.9999... and
    // put a round number into the wrong decade. Powers of ten up to 1e22 are exact doubles.
    double p = 10.0;  // 10^(digits - 3)
    while (v >= p * 1000.0) p *= 10.0;
    // For 12345 the loop stops at p = 100, and 123.45 rounds to 123, giving 12300. For 9996 p
    // stays 10 and the result is 10000.
    double n = std::round(v / p) * p;
    // Rounding up can reach the cap even though v was below it, so it is tested again before the
    // cast.
    return n >= static_cast<double>(NICE_MAX) ? NICE_MAX : static_cast<int64_t>(n);
}

std::span<const int> LIGHT_COST() {
    return LIGHT_COST_ROWS;
}
std::span<const int> LIGHT_REQ() {
    return LIGHT_REQ_ROWS;
}

std::span<const LightUnlock> light_unlocks() {
    return LIGHT_UNLOCKS;
}

std::string_view feature_icon(std::string_view feature) {
    for (const FeatureIcon& f : FEATURE_ICON)
        if (f.feature == feature) return f.icon;
    // An unknown feature gives an empty text, so a caller can print the result without a test.
    return "";
}

}  // namespace Data
