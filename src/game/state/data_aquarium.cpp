/*
 * Holds the aquarium's species rows and the lookups that turn saved ids, saved levels and a random
 * draw into values inside the tables. Species lookups fall back to the first row, while deco and
 * catch_tier report a miss with nullptr and -1.
 */
#include "game/state/data_aquarium.h"

#include <algorithm>

namespace Aq {

// Columns: id, tier, icon, name (TR, EN), colours, pattern, height, tail, fin, full-grown size.
const std::array<Species, 10> SPECIES = {{
    {"japon", 0, "🐠", "Japon Balığı", "Goldfish", 0xFF8A1E, 0xFFC15A, Pattern::Plain, 0.62, 0.5,
     0.16, 70},
    {"lepistes", 0, "🐟", "Lepistes", "Guppy", 0xB9CCD8, 0xFF4FA0, Pattern::Plain, 0.42, 0.7, 0.12,
     52},
    {"neon", 0, "🐟", "Neon Tetra", "Neon Tetra", 0xD3DEEA, 0xE03131, Pattern::Neon, 0.36, 0.32, 0.1,
     46},
    {"melek", 0, "🐠", "Melek Balığı", "Angelfish", 0xF1EEE6, 0x3B3B3B, Pattern::Bars, 1.05, 0.35,
     0.65, 72},
    {"palyaco", 1, "🐠", "Palyaço Balığı", "Clownfish", 0xFF6A00, 0xFF8C3A, Pattern::Clown, 0.55,
     0.38, 0.16, 62},
    {"disk", 1, "🐡", "Disk Balığı", "Discus", 0xFF7F50, 0x2E8BE0, Pattern::Wavy, 0.95, 0.25, 0.12,
     80},
    {"beta", 1, "🐟", "Beta", "Betta", 0x7B2CBF, 0xD6246E, Pattern::Plain, 0.42, 1.0, 0.45, 64},
    {"ejder", 2, "🐉", "Ejder Balığı", "Arowana", 0xF0BE3C, 0xB87400, Pattern::Scales, 0.3, 0.3, 0.1,
     130},
    {"koi", 2, "🎏", "Altın Koi", "Golden Koi", 0xFFFFFF, 0xE03131, Pattern::Spots, 0.4, 0.42, 0.12,
     110},
    {"mandalina", 2, "🐠", "Mandalina Balığı", "Mandarin Dragonet", 0x1F6FD6, 0xFF8A1E,
     Pattern::Wavy, 0.5, 0.4, 0.35, 66},
}};

// An unknown id and "japon" both give 0, so only is_species can tell them apart.
int species_index(std::string_view id) {
    for (size_t i = 0; i < SPECIES.size(); ++i)
        if (SPECIES[i].id == id) return static_cast<int>(i);
    return 0;
}

const Species& species(std::string_view id) {
    return SPECIES[static_cast<size_t>(species_index(id))];
}

bool is_species(std::string_view id) {
    return std::any_of(SPECIES.begin(), SPECIES.end(),
                       [&](const Species& s) { return s.id == id; });
}

// The clamp runs on the 64-bit value before the cast, so a huge saved number cannot wrap into a
// plausible level. A saved 7 becomes 4, the last index of TANKS.
int tank_level(int64_t saved) {
    return static_cast<int>(std::clamp<int64_t>(saved, 0, TANK_MAX));
}

int filter_level(int64_t saved) {
    return static_cast<int>(std::clamp<int64_t>(saved, 0, FILTER_MAX));
}

int heater_level(int64_t saved) {
    return static_cast<int>(std::clamp<int64_t>(saved, 0, HEATER_MAX));
}

int catch_tier(double r, double luck) {
    double edge = 0.0;
    for (int t = TIERS - 1; t >= 0; --t) {
        // With luck 1 the edges are 0.00001, 0.00026 and 0.00276, so a draw of 0.0003 is common.
        // Luck 2 moves the rare edge to 0.00052, and the same draw is rare.
        edge += TIER_CHANCE[size_t(t)];
        if (r < edge * luck) return t;
    }
    return -1;
}

const Deco* deco(std::string_view id) {
    for (const Deco& d : DECOS)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace Aq
