#pragma once
// The fish catalogue and its variants: 40 species, eight per harbour, and the four variants that
// multiply a fish's price, its size and the album bonus of a completed page.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Data {

// One species. `harbour` is the region whose pool holds it; `tier` the pool tier (0, 1 or 2)
// that opens it; `w` its relative chance within the open pool; `can` marks canning fish.
struct Fish {
    std::string_view id;  // key in item strings, album keys and records
    std::string_view tr, en;
    std::string_view harbour;  // "r1" .. "r5"
    int tier = 0;
    double price = 0.0;  // base price in coins
    int w = 0;
    bool can = false;
    double kg = 1.0;      // base weight of a catch
    uint32_t colour = 0;  // body colour, 0xRRGGBB
    bool valid() const { return !id.empty(); }
};

extern const std::array<Fish, 40> FISH;

// All 40 rows, in table order.
std::span<const Fish> fish_list();
// The row of `id`; the Horse Mackerel ("istavrit") for an id not in the table.
const Fish& fish(std::string_view id);
// True when `id` is a row of the table (fish() never says so: it falls back).
bool is_fish(std::string_view id);
// The fish of harbour `region` in pool tier `tier`, in table order: what the harbour table's
// pool lists for that tier.
std::vector<std::string_view> pool(std::string_view region, int tier);

struct Variant {
    std::string_view id;  // "normal", "shiny", "golden", "rainbow"
    double mult = 1.0;    // price multiplier
    double chance = 0.0;  // nominal chance of an unboosted roll
    double size = 1.0;    // weight factor of a catch
};

extern const std::array<Variant, 4> VARIANTS;
// The row of `v`; nullptr for a text that is not a variant.
const Variant* find_variant(std::string_view v);
// Price multiplier of `v` (1.0 for a text that is not a variant).
double variant_mult(std::string_view v);

// Bonus on every sale per completed album page of that variant.
struct AlbumBonus {
    std::string_view variant;
    double bonus;
};
extern const std::array<AlbumBonus, 4> ALBUM_BONUS;
// ALBUM_BONUS of `v`, 0 for a text that is not a variant.
double album_bonus_of(std::string_view v);

}  // namespace Data
