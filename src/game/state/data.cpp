#include "game/state/data.h"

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

constexpr LightUnlock LIGHT_UNLOCKS[] = {
    {2, "missions"}, {2, "chests"}, {3, "shop"},  {3, "free"},       {4, "cannery"}, {4, "wardrobe"},
    {5, "lab"},      {5, "captains"}, {6, "trucks"}, {7, "restaurant"}, {8, "map"},
};

struct FeatureIcon {
    std::string_view feature, icon;
};
constexpr FeatureIcon FEATURE_ICON[] = {
    {"missions", "📜"}, {"chests", "🧰"},   {"shop", "🛒"},     {"free", "🎁"},
    {"cannery", "🥫"},  {"wardrobe", "👕"}, {"lab", "🔬"},      {"captains", "⚓"},
    {"trucks", "🚚"},   {"restaurant", "🍽"}, {"map", "🗺"},
};

}  // namespace

std::span<const Upgrade> upgrades() { return UPGRADES; }

const Upgrade& upgrade(std::string_view id) {
    static const Upgrade empty{};
    for (const Upgrade& u : UPGRADES)
        if (u.id == id) return u;
    return empty;
}

std::span<const LightUnlock> light_unlocks() { return LIGHT_UNLOCKS; }

std::string_view feature_icon(std::string_view feature) {
    for (const FeatureIcon& f : FEATURE_ICON)
        if (f.feature == feature) return f.icon;
    return "";
}

}  // namespace Data
