#pragma once
// Chests, the login streak and the daily mission kinds: the constant tables the reward rules
// (game_chests.cpp, game_missions.cpp) read.
#include <array>
#include <span>
#include <string_view>

namespace Data {

// One costume roll of a chest: with `chance`, a costume of a rarity drawn by `w`
// (Common, Rare, Epic, Legendary).
struct CostumeRoll {
    double chance;
    std::array<double, 4> w;
};

// `n` speed-up cards of `m` minutes.
struct SpeedCards {
    int m;
    int n;
};

struct ChestKind {
    std::string_view k;  // kind: "wood", "silver", "gold", "magic"
    std::string_view en, tr;
    double unlock = 0.0;    // seconds to unlock, before research
    double coin_min = 0.0;  // coins worth this many minutes of income ...
    int coin_floor = 0;     // ... but never fewer than this
    int pearls_lo = 0, pearls_hi = 0;
    std::span<const CostumeRoll> costumes;
    std::span<const SpeedCards> speed;
    // Captain cards (once the captains feature is open): count and rarity weights.
    int cards = 0;
    std::array<double, 4> card_w{};
    bool valid() const { return !k.empty(); }
};

// The four kinds, in order wood, silver, gold, magic.
std::span<const ChestKind> chests();
// The row of kind `k`, or an empty row (valid() false).
const ChestKind& chest(std::string_view k);
// Weights of a sales chest's kind, in the order of chests().
extern const std::array<double, 4> SALES_CHEST_W;

// One day of the seven-day login streak.
struct StreakDay {
    int day;          // 1..7
    double coin_min;  // coins worth this many minutes of income; 0 for none
    int pearls;
    std::string_view chest;  // chest kind put in a slot, "" for none
};
extern const std::array<StreakDay, 7> STREAK;
// Day `n` of the cycle, clamped to 1..7.
const StreakDay& streak_day(int n);

// A daily mission kind: the counter it measures (a key of "stats", or "gifts" at the top level)
// and its text key "m_<kind>".
struct MissionKind {
    std::string_view k;
    std::string_view counter;
    std::string_view icon;
    std::string_view key;
    std::string_view en, tr;  // the text of `key`, for reference and translation files
};
extern const std::array<MissionKind, 8> MISSION_KINDS;
// The row of kind `k`, or an empty row (k empty).
const MissionKind& mission_kind(std::string_view k);

}  // namespace Data
