#pragma once
// Catch weights and record fish. Every fish caught by the player's own hand is weighed; the
// heaviest of each species is its record, and unusually heavy "giant" fish pay a bonus.
#include <string>
#include <string_view>

#include "engine/core/json.h"

class Game;

namespace Records {

// A catch at least this many times its species' base weight is a giant.
inline constexpr double GIANT = 1.6;

// Base weight in kg of species `id` (the kg column of the fish table); 1.0 for an unknown id.
double base(std::string_view id);
// Size factor of a variant; 1.0 for a text that is not a variant.
double variant_size(std::string_view variant);
// Heaviest kg caught of `id` so far, 0.0 if none.
double record(const Game& g, std::string_view id);
// "20 g", "2.5 kg", "3 kg", "900 kg".
std::string fmt_kg(double kg);

struct Weighing {
    double kg = 0.0;
    bool record = false;  // a new record beat an earlier one
    bool giant = false;
};
// Weighs one catch, stores a new record and counts giants.
Weighing weigh(Game& g, std::string_view id, std::string_view variant);
// What a weighed hand catch pays, granted straight away by the harbour: a giant brings coins
// worth three minutes of income (at least 200) and a 15-minute speed-up card; a new record that
// is not a giant coins worth half a minute (at least 50); any other catch nothing.
qm::Json catch_rewards(Game& g, const Weighing& w);

}  // namespace Records
