#pragma once
// The aquarium side game's catalogue: ten ornamental species in three tiers, the tiers' chances,
// growth, breeding and prices, the tank sizes, the equipment and decoration prices, and the keys
// of the "aq" record. The feature is switched off in every build players get (ENABLED); a
// development run turns it on for itself through Game::set_aq_enabled.
//
// Every table read with a level from the save goes through a lookup that clamps the index, and
// an unknown species reads as the first row: the record is outside input like any other.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Aq {

// Off for players. Nothing in the game reads this directly but Game::aq_enabled().
inline constexpr bool ENABLED = false;

// Keys of the "aq" record and of its fish and eggs.
inline constexpr const char* KEY = "aq";
namespace key {
inline constexpr const char *OPEN = "open", *TANK = "tank", *FILTER = "filter", *HEATER = "heater",
                            *FEEDER = "feeder", *DECO = "deco", *FISH = "fish", *EGGS = "eggs",
                            *BREED = "breed", *DIRT = "dirt", *FOOD = "food", *TILL = "till",
                            *T = "t", *UID = "uid", *CAUGHT = "caught", *BRED = "bred",
                            *SOLD = "sold", *LEGEND = "legend", *PITY = "pity";
// A fish: number, species, sex ("m"/"f"), seconds of growth, fullness 0..1.
inline constexpr const char *F_UID = "uid", *F_SP = "sp", *F_SEX = "g", *F_AGE = "age",
                            *F_FULL = "full";
// An egg: species, seconds to hatch, place along the sand 0..1.
inline constexpr const char *E_SP = "sp", *E_LEFT = "left", *E_X = "x";
}  // namespace key

// How a species' body is marked.
enum class Pattern : uint8_t { Plain, Neon, Bars, Clown, Wavy, Spots, Scales };

struct Species {
    std::string_view id;
    int tier = 0;  // 0 common, 1 rare, 2 legendary
    std::string_view icon;
    std::string_view tr, en;
    uint32_t col = 0, col2 = 0;  // body and second colour, 0xRRGGBB
    Pattern pattern = Pattern::Plain;
    double h = 0.5;     // body height as a fraction of its length
    double tail = 0.4;  // tail length fraction
    double fin = 0.1;   // fin fraction
    double size = 60;   // full-grown length in canvas pixels
};

extern const std::array<Species, 10> SPECIES;
// The row of `id`; the first row for an id not in the table.
const Species& species(std::string_view id);
// Index of the row species(id) reads (0 for an unknown id).
int species_index(std::string_view id);
bool is_species(std::string_view id);

// ---- by tier (common, rare, legendary); read through tier() so a bad tier stays in range -------
inline constexpr int TIERS = 3;
struct TierName {
    std::string_view tr, en;
};
inline constexpr std::array<TierName, TIERS> TIER_NAME = {
    {{"Yaygın", "Common"}, {"Nadir", "Rare"}, {"Efsane", "Legendary"}}};
inline constexpr std::array<uint32_t, TIERS> TIER_COL = {0x7FD6FF, 0xC77DFF, 0xFFC83D};
inline constexpr std::array<double, TIERS> TIER_CHANCE = {1.0 / 400, 1.0 / 4000, 1.0 / 100000};
inline constexpr std::array<double, TIERS> GROW = {2400, 7200, 21600};
inline constexpr std::array<double, TIERS> BREED = {3600, 10800, 28800};
inline constexpr std::array<double, TIERS> SELL_MIN = {3, 20, 120};
inline constexpr std::array<double, TIERS> TICKET = {0.01, 0.05, 0.3};
// Eggs in one clutch, fewest and most.
inline constexpr std::array<std::array<int, 2>, TIERS> CLUTCH = {{{2, 3}, {1, 2}, {1, 1}}};
inline int tier(int64_t t) {
    return t < 0 ? 0 : (t >= TIERS ? TIERS - 1 : static_cast<int>(t));
}

// ---- other constants -----------------------------------------------------------------------
inline constexpr double HATCH = 1200;    // seconds for an egg to hatch
inline constexpr double HUNGER = 14400;  // seconds for a full fish to become empty
inline constexpr double DIRT = 21600;    // seconds from clean to fully dirty without a filter
inline constexpr std::array<int, 5> TANKS = {6, 10, 15, 22, 30};
// Shop prices in minutes of income: the next tank, filter and heater level, the feeder, food.
inline constexpr std::array<double, 4> TANK_MIN = {10, 40, 120, 360};
inline constexpr std::array<double, 3> FILTER_MIN = {8, 30, 90};
inline constexpr std::array<double, 3> HEATER_MIN = {12, 40, 110};
inline constexpr double FEEDER_MIN = 25;
inline constexpr double FOOD_MIN = 1;
inline constexpr int FOOD_PACK = 20;

inline constexpr int FILTER_MAX = static_cast<int>(FILTER_MIN.size());
inline constexpr int HEATER_MAX = static_cast<int>(HEATER_MIN.size());
inline constexpr int TANK_MAX = static_cast<int>(TANKS.size()) - 1;
// Saved levels, held to their tables.
int tank_level(int64_t saved);
int filter_level(int64_t saved);
int heater_level(int64_t saved);
inline int capacity(int64_t tank) {
    return TANKS[static_cast<size_t>(tank_level(tank))];
}

// The tier a catch's draw `r` (0..1) gives under the event's `luck`: the thresholds add up from
// the rarest tier, each band widened by the luck; -1 for no aquarium fish.
int catch_tier(double r, double luck);

// Catching: the counter that guarantees a first fish, and a fish at all.
inline constexpr int PITY_CLOSED = 150;
inline constexpr int PITY_ANY = 600;
inline constexpr int LIGHT_LEVEL = 2;    // lighthouse level from which catches can be fish
inline constexpr double JOIN_AGE = 0.3;  // a caught fish joins at this share of its adult age
inline constexpr double NEW_FULL = 0.6;  // fullness of a new fish

// The water and the fish.
inline constexpr double DIRTY = 0.7;          // above it: half growth, no breeding, half tickets
inline constexpr double CLEAN_BELOW = 0.4;    // "clean" below, "cloudy" up to DIRTY
inline constexpr double MURK_FROM = 0.05;     // the green film shows from here
inline constexpr double FEEDER_BELOW = 0.25;  // the auto feeder feeds when a fish is this empty
inline constexpr double HUNGRY_AT = 0.15;     // counted as hungry at or below
inline constexpr double PELLET_FULL = 0.35;   // one pellet's fullness
inline constexpr double PELLET_AGE = 90;      // and growth, in seconds
inline constexpr double SCRUB_PX = 2600;      // drag length that scrubs all the dirt away
// New clutches stop once fish and eggs reach the capacity plus this.
inline constexpr int CLUTCH_ROOM = 4;
// The most fish and the most eggs a record may hold: the most the rules themselves can reach (a
// clutch laid one short of the margin, at its largest). A tampered save is cut to it.
inline int list_max(int64_t tank) {
    return capacity(tank) + CLUTCH_ROOM - 1 + CLUTCH[0][1];
}
inline constexpr double TILL_MINUTES = 480;  // the till stops at this many minutes of tickets
inline constexpr double BADGE_TILL_MIN = 5;  // the badge calls at a till worth this shop cost

// Catch-up at scene start: at most a day, in steps of at most a minute.
inline constexpr double CATCHUP_MAX = 86400;
inline constexpr double CATCHUP_STEP = 60;

// Decorations: ticket income bonus.
struct Deco {
    std::string_view id, icon, tr, en;
    double minutes = 0;  // price in minutes of income
    double bonus = 0;
};
inline constexpr std::array<Deco, 5> DECOS = {{
    {"plant", "🌿", "Su Bitkileri", "Water Plants", 5, 0.05},
    {"shell", "🐚", "Deniz Kabukları", "Sea Shells", 10, 0.05},
    {"castle", "🏰", "Kum Kalesi", "Sand Castle", 25, 0.10},
    {"ship", "⚓", "Batık Gemi", "Sunken Ship", 60, 0.15},
    {"chest", "💎", "Hazine Sandığı", "Treasure Chest", 150, 0.25},
}};
// The row of `id`, or nullptr.
const Deco* deco(std::string_view id);

}  // namespace Aq
