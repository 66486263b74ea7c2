#pragma once
// Costumes: hats and face items worn by the player's character. Each worn item adds its
// rarity's bonus to every sale; duplicates won again pay pearls. The tables and their rules are
// here; the 3D builders of the items come with the character.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

namespace Costumes {

struct Rarity {
    std::string_view en, tr;
    uint32_t colour, dark;  // card tint, 0xRRGGBB
    double bonus;           // sales bonus when worn
    int dup;                // pearls for a duplicate
};
extern const std::array<Rarity, 4> RARITY;
// The row of rarity `r`, clamped to 0..3.
const Rarity& rarity(int r);

// One item worn per slot ("wear" in the state record).
extern const std::array<std::string_view, 2> SLOTS;

struct Item {
    std::string_view id;
    std::string_view slot;  // "hat" or "face"
    int rarity = 0;         // index into RARITY
    bool fest = false;      // sold only in the festival shop, never rolled
    std::string_view icon;
    std::string_view en, tr;
    bool valid() const { return !id.empty(); }
};
extern const std::array<Item, 24> ITEMS;

// The row of `id`, or an empty row (valid() false).
const Item& item(std::string_view id);
// Ids of rarity `r` that are not festival items, in table order: the pool of costume rolls.
std::vector<std::string_view> by_rarity(int r);
// Sum of the rarity bonuses of the items named in a wear map {"hat": id, "face": id}; empty or
// unknown ids add nothing.
double bonus_of(const qm::Json& wear);

}  // namespace Costumes
