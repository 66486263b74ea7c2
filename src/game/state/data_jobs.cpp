/*
 * Holds the boat trips and the login calendar as fixed tables, along with lookups that accept an
 * unchecked number. Rows refer to the card arrays through spans, so those arrays stay at namespace
 * scope, ahead of the tables.
 */
#include "game/state/data_jobs.h"

#include <algorithm>

namespace Data {

namespace {

constexpr SpeedCards COASTAL_CARDS[] = {{15, 1}};
constexpr SpeedCards OPEN_SEA_CARDS[] = {{60, 1}};
constexpr SpeedCards FAR_CARDS[] = {{60, 2}, {180, 1}};

// Columns: icon, English and Turkish name, hours, coin minutes, pearls, cards, captain card.
constexpr Trip TRIP_ROWS[] = {
    {"⛵", "Coastal Run", "Kıyı Turu", 1, 20, 1, COASTAL_CARDS, false},
    {"🚤", "Open Sea", "Açık Deniz", 4, 60, 3, OPEN_SEA_CARDS, false},
    {"🛳", "Far Waters", "Uzak Sular", 8, 120, 6, FAR_CARDS, true},
};

constexpr SpeedCards DAY2_CARDS[] = {{15, 2}};
constexpr SpeedCards DAY4_CARDS[] = {{60, 1}};
constexpr SpeedCards DAY6_CARDS[] = {{60, 1}};

}  // namespace

// Columns: icon, coin minutes, coin floor, pearls, cards, chest.
const std::array<LoginDay, 7> LOGIN = {{
    {"🪙", 5.0, 300, 0, {}, ""},
    {"⏩", 0.0, 0, 0, DAY2_CARDS, ""},
    {"🦪", 0.0, 0, 5, {}, ""},
    {"⏩", 0.0, 0, 0, DAY4_CARDS, ""},
    {"🧰", 0.0, 0, 0, {}, "silver"},
    {"🦪", 0.0, 0, 10, DAY6_CARDS, ""},
    {"✨", 0.0, 0, 0, {}, "magic"},
}};

bool is_card(int64_t mins) {
    // The sizes widen to 64 bits for the comparison, so a huge number cannot wrap into a match: 60
    // passes, 20 does not.
    return std::find(CARDS.begin(), CARDS.end(), mins) != CARDS.end();
}

std::span<const Trip> TRIPS() {
    return TRIP_ROWS;
}

const Trip& trip(int64_t i) {
    static const Trip empty{};
    // Tested while still signed: -1 cast first would become a huge index.
    if (i < 0 || i >= static_cast<int64_t>(std::size(TRIP_ROWS))) return empty;
    return TRIP_ROWS[static_cast<size_t>(i)];
}

}  // namespace Data
