#pragma once
// The jobs' constant tables: the speed-up card sizes, the three boat trips and the seven days of
// the login calendar. The rules that read them are on Game (game_jobs.cpp).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/state/data_chests.h"

namespace Data {

// The card sizes in minutes, smallest first; "speed" counts them by the size written as text.
inline constexpr std::array<int, 4> CARDS = {5, 15, 60, 180};
// Whether `mins` is one of the card sizes (anything else is no card, whatever a save says).
bool is_card(int64_t mins);

// A boat trip: hours at sea and what it brings back.
struct Trip {
    std::string_view icon;
    std::string_view en, tr;
    int hours = 0;
    int coin_min = 0;  // coins worth this many minutes of income
    int pearls = 0;
    std::span<const SpeedCards> cards;
    bool captain = false;  // also the captain card a gold chest would give
    bool valid() const { return hours > 0; }
};
std::span<const Trip> TRIPS();
// Trip `i`, or an empty row (valid() false) for an index outside the table.
const Trip& trip(int64_t i);

// One day of the login calendar: either a chest alone or coins, pearls and cards.
struct LoginDay {
    std::string_view icon;
    double coin_min = 0.0;  // coins worth this many minutes of income ...
    int coin_floor = 0;     // ... but never fewer than this; both 0 for no coins
    int pearls = 0;
    std::span<const SpeedCards> cards;
    std::string_view chest;  // chest kind opened on the spot, "" for none
};
extern const std::array<LoginDay, 7> LOGIN;

}  // namespace Data
