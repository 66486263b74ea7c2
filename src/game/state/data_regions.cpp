/*
 * Describes the five harbours and cuts their fish pools into tiers. Lookups by id go through
 * region_index, which falls back to the first harbour, so region always returns a real row. The
 * pool functions rely on each pool being sorted by tier and return views into the Region they are
 * given, without copying.
 */
#include "game/state/data_regions.h"

#include <algorithm>

namespace Data {

namespace {

// Pools follow the fish catalogue: tier 0, then tier 1 and tier 2 in catalogue order.
constexpr Region REGION_ROWS[] = {
    {"r1",
     "Akdeniz",
     "Mediterranean",
     "storm",
     1,
     0,
     "🏝",
     {"istavrit", "hamsi", "sardalya", "mezgit", "kefal", "barbun", "cipura", "cinekop"},
     0xEFC27E,
     0xD9A35F,
     {0.24f, 0.76f, 0.86f},
     {0.03f, 0.3f, 0.55f},
     0x3FA9E6,
     0xBDEBF7},
    {"r2",
     "Atlas Okyanusu",
     "Atlantic Ocean",
     "fog",
     45,
     400'000,
     "🌊",
     {"levrek", "palamut", "lufer", "kalkan", "mercan", "karagoz", "sinarit", "orfoz"},
     0xE9B46E,
     0xC98E4E,
     {0.2f, 0.82f, 0.66f},
     {0.02f, 0.42f, 0.45f},
     0xF2A15A,
     0xFFD9A8},
    {"r3",
     "Pasifik Okyanusu",
     "Pacific Ocean",
     "whales",
     900,
     120'000'000,
     "🐋",
     {"uskumru", "kofana", "kirlangic", "akya", "fangri", "lahoz", "kilic", "orkinos"},
     0xA9A49A,
     0x7E7A72,
     {0.12f, 0.45f, 0.7f},
     {0.01f, 0.12f, 0.3f},
     0x5D7FC4,
     0xC9D6F0},
    {"r4",
     "Kuzey Buz Denizi",
     "Arctic Ocean",
     "ice",
     25'000,
     6'000'000'000,
     "🧊",
     {"morina", "ringa", "somon", "pisi", "alabalik", "yengec", "beluga", "narval"},
     0xE6F0F8,
     0xAFC6D8,
     {0.62f, 0.88f, 0.95f},
     {0.1f, 0.32f, 0.5f},
     0x8FB8E8,
     0xE8F3FA},
    {"r5",
     "Hint Okyanusu",
     "Indian Ocean",
     "monsoon",
     700'000,
     300'000'000'000,
     "🐠",
     {"hintuskumru", "sarikanat", "barakuda", "papagan", "istakoz", "napolyon", "yelken", "marlin"},
     0xF7EBD0,
     0xDCC79C,
     {0.18f, 0.9f, 0.85f},
     {0.0f, 0.38f, 0.6f},
     0x38B6F0,
     0xC8F4F0},
};

// Tier t runs from entry t up to, but not including, entry t + 1; the final 8 closes tier 2 and
// equals the pool size.
constexpr size_t TIER_START[] = {0, 1, 4, 8};

}  // namespace

std::span<const Region> REGIONS() {
    return REGION_ROWS;
}

const Region& region(std::string_view id) {
    // Needs no check of its own, since region_index stays inside the table.
    return REGION_ROWS[region_index(id)];
}

// An unknown id gives the same 0 as "r1", so the result cannot tell whether the id exists.
int region_index(std::string_view id) {
    for (size_t i = 0; i < std::size(REGION_ROWS); ++i)
        if (REGION_ROWS[i].id == id) return static_cast<int>(i);
    return 0;
}

const Region& region_at(int64_t index) {
    return REGION_ROWS[std::clamp<int64_t>(index, 0, std::size(REGION_ROWS) - 1)];
}

// The span points into `r`, so `r` must outlive it; a temporary Region would leave it dangling.
std::span<const std::string_view> pool_upto(const Region& r, int tier) {
    // Also keeps the lookup at tier + 1 in bounds: tier 2 reads the last entry, 8, and so takes
    // the whole pool.
    tier = std::clamp(tier, 0, 2);
    return std::span<const std::string_view>(r.pool).first(TIER_START[tier + 1]);
}

std::span<const std::string_view> pool_tier(const Region& r, int tier) {
    tier = std::clamp(tier, 0, 2);
    // For tier 1 this skips 1 fish and takes 4 - 1 = 3, which in "r1" are hamsi, sardalya and
    // mezgit.
    return std::span<const std::string_view>(r.pool).subspan(
        TIER_START[tier], TIER_START[tier + 1] - TIER_START[tier]);
}

}  // namespace Data
