#include "game/state/data_chests.h"

#include <algorithm>

namespace Data {

namespace {

// Costume rolls and speed-up cards of each kind: a better chest adds rolls rather than only
// shifting the weights, so a magic chest always brings three costumes.
constexpr CostumeRoll WOOD_COSTUMES[] = {{0.35, {80, 20, 0, 0}}};
constexpr CostumeRoll SILVER_COSTUMES[] = {{1.0, {65, 30, 5, 0}}};
constexpr CostumeRoll GOLD_COSTUMES[] = {{1.0, {40, 45, 13, 2}}, {1.0, {0, 70, 25, 5}}};
constexpr CostumeRoll MAGIC_COSTUMES[] = {
    {1.0, {0, 50, 40, 10}}, {1.0, {0, 30, 50, 20}}, {1.0, {0, 0, 60, 40}}};

constexpr SpeedCards WOOD_SPEED[] = {{5, 1}};
constexpr SpeedCards SILVER_SPEED[] = {{15, 1}};
constexpr SpeedCards GOLD_SPEED[] = {{60, 1}, {15, 1}};
constexpr SpeedCards MAGIC_SPEED[] = {{180, 1}, {60, 2}};

// Columns: kind, English and Turkish name, unlock seconds, coin minutes, coin floor, pearls
// (lowest, highest), costume rolls, speed-up cards, captain cards and their rarity weights.
const ChestKind CHESTS[] = {
    {"wood",
     "Wooden Chest",
     "Tahta Sandık",
     60,
     0.6,
     60,
     0,
     1,
     WOOD_COSTUMES,
     WOOD_SPEED,
     1,
     {70, 25, 5, 0}},
    {"silver",
     "Silver Chest",
     "Gümüş Sandık",
     300,
     1.5,
     200,
     1,
     3,
     SILVER_COSTUMES,
     SILVER_SPEED,
     2,
     {55, 32, 11, 2}},
    {"gold",
     "Gold Chest",
     "Altın Sandık",
     1200,
     4.0,
     600,
     3,
     6,
     GOLD_COSTUMES,
     GOLD_SPEED,
     4,
     {35, 40, 20, 5}},
    {"magic",
     "Magic Chest",
     "Sihirli Sandık",
     3600,
     10.0,
     2000,
     8,
     14,
     MAGIC_COSTUMES,
     MAGIC_SPEED,
     8,
     {15, 35, 35, 15}},
};

}  // namespace

const std::array<double, 4> SALES_CHEST_W = {55, 33, 10, 2};

// Columns: day, coin minutes (0: none), pearls, chest kind.
const std::array<StreakDay, 7> STREAK = {{
    {1, 3, 0, ""},
    {2, 0, 5, ""},
    {3, 0, 0, "wood"},
    {4, 6, 0, ""},
    {5, 0, 10, ""},
    {6, 0, 0, "silver"},
    {7, 10, 15, "magic"},
}};

// Columns: kind, counter, icon, text key, English and Turkish text.
const std::array<MissionKind, 8> MISSION_KINDS = {{
    {"sell", "sold", "📦", "m_sell", "Sell {0} packs", "{0} paket sat"},
    {"catch", "catches", "🎣", "m_catch", "Catch {0} fish", "{0} balık yakala"},
    {"earn", "earned", "🪙", "m_earn", "Earn {0}", "{0} kazan"},
    {"upgrade", "buys", "⬆", "m_upgrade", "Buy {0} upgrades", "{0} yükseltme al"},
    {"gift", "gifts", "🎁", "m_gift", "Collect {0} gifts from the sea", "Denizden {0} hediye topla"},
    {"chest", "chests", "🧰", "m_chest", "Open {0} chests", "{0} sandık aç"},
    {"rare", "rare", "✨", "m_rare", "Catch {0} shiny/golden fish", "{0} parlak/altın balık yakala"},
    {"collect", "collects", "💰", "m_collect", "Collect money at the till {0} times",
     "Kasadan {0} kez para topla"},
}};

std::span<const ChestKind> chests() {
    return CHESTS;
}

const ChestKind& chest(std::string_view k) {
    static const ChestKind empty{};
    if (k.empty()) return empty;
    for (const ChestKind& c : CHESTS)
        if (c.k == k) return c;
    return empty;
}

const StreakDay& streak_day(int n) {
    return STREAK[static_cast<size_t>(std::clamp(n, 1, 7) - 1)];
}

const MissionKind& mission_kind(std::string_view k) {
    static const MissionKind empty{};
    if (k.empty()) return empty;
    for (const MissionKind& m : MISSION_KINDS)
        if (m.k == k) return m;
    return empty;
}

}  // namespace Data
