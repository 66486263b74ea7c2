#pragma once
// The sea events' and the night's constants that the rules read: when events come, what they
// pay, and what the night watchman costs. Where things stand in the harbour (whales, floes, the
// hut, the lanterns) belongs to the controllers that place them.
#include <array>
#include <cstdint>

namespace Data {

// Sea events. The first one comes after 15 minutes of play, the next ones 20 to 30 minutes of
// play after the end of the one before, and none before the lighthouse reaches level 3.
inline constexpr double SEA_FIRST = 900.0;
inline constexpr double SEA_GAP_MIN = 1200.0;
inline constexpr double SEA_GAP_MAX = 1800.0;
inline constexpr int SEA_LIGHT_LEVEL = 3;
// What an event that ended well pays: minutes of income (whales: fewer, each photo pays too),
// with a floor, and pearls; a whale photo pays 1.5 minutes of income with its own floor.
inline constexpr double SEA_REWARD_MINUTES = 2.0;
inline constexpr double SEA_REWARD_MINUTES_WHALES = 1.0;
inline constexpr int64_t SEA_REWARD_FLOOR = 200;
inline constexpr int64_t SEA_REWARD_PEARLS = 2;
inline constexpr double WHALE_PHOTO_MINUTES = 1.5;
inline constexpr int64_t WHALE_PHOTO_FLOOR = 150;
inline constexpr int SEA_FESTIVAL_POINTS = 20;

// Night. Rare variants come half as often again while it is night.
inline constexpr double NIGHT_LUCK = 1.5;
// The night watchman: four levels. The next level costs GUARD_MINS minutes of income (at least
// GUARD_COIN_FLOOR coins) and GUARD_PEARLS pearls, both by the current level 0 to 3.
inline constexpr int GUARD_MAX = 4;
inline constexpr std::array<int, GUARD_MAX> GUARD_MINS = {120, 480, 1440, 4320};
inline constexpr std::array<int, GUARD_MAX> GUARD_PEARLS = {50, 120, 250, 500};
inline constexpr int64_t GUARD_COIN_FLOOR = 5000;

}  // namespace Data
