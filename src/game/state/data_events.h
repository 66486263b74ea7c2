#pragma once
// Weekly events and the festival: the four events that take turns week by week, the weekend
// festival, the seven steps of festival points and the token prices of the festival's outfits.
// The rules that choose the event and keep the festival's points are in game_events.cpp.
#include <array>
#include <string_view>

namespace Data {

// One event row. The factors multiply the rules' hooks: `luck` the rare-variant chance of
// catches, `price` every sale, `town` the restaurant's and the cannery's income, `cards` the
// captain cards a chest gives.
struct EventRow {
    std::string_view id;
    std::string_view icon;
    std::string_view tr, en;   // name
    std::string_view d, d_en;  // what it raises
    double luck = 1.0, price = 1.0, town = 1.0, cards = 1.0;
};

// In rotation order: week w (weeks begin Monday 00:00 UTC) runs row w modulo 4.
extern const std::array<EventRow, 4> WEEKLY;
// The local Saturday and Sunday.
extern const EventRow WEEKEND;

// A festival step: the period's points that open it, the tokens it pays and the chest it opens
// ("" for none).
struct FestStep {
    int pts;
    int tokens;
    std::string_view chest;
};
extern const std::array<FestStep, 7> FEST_STEPS;

// Festival outfits' prices in tokens by rarity index (the festival sells rare and better only).
inline constexpr std::array<int, 4> TOKEN_PRICE = {0, 60, 120, 200};

}  // namespace Data
