#pragma once
// The five harbours, opened one after another. Each has its own eight fish, its cost level, its
// sea event, its price and the colours its scenery and sky are built from.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Data {

struct Region {
    std::string_view id;
    std::string_view tr, en;  // name
    std::string_view event;   // sea event kind: "storm", "fog", "whales", "ice", "monsoon"
    double cost = 1.0;        // cost factor of everything bought in the harbour
    int64_t price = 0;        // coins to open it
    std::string_view icon;    // map icon
    // The fish pool in pool order: index 0 is tier 0, 1..3 tier 1, 4..7 tier 2.
    std::array<std::string_view, 8> pool{};
    uint32_t sand = 0, wet = 0;              // RGB hex
    std::array<float, 3> shallow{}, deep{};  // water colours, RGB 0..1
    uint32_t sky = 0, horizon = 0;           // RGB hex
    bool valid() const { return !id.empty(); }
};

std::span<const Region> REGIONS();
// The row of `id`; the first row ("r1") for an id not in the table.
const Region& region(std::string_view id);
// 0..4; 0 for an id not in the table.
int region_index(std::string_view id);
// The row at `index`, clamped to 0..4.
const Region& region_at(int64_t index);

// Fish of tiers 0 up to `tier` (0, 1 or 2; clamped), in pool order: 1, 4 or 8 ids.
std::span<const std::string_view> pool_upto(const Region& r, int tier);
// Fish of exactly one tier: 1, 3 or 4 ids.
std::span<const std::string_view> pool_tier(const Region& r, int tier);

// Shares of the next harbour's price at which the voyage meter pays a reward.
inline constexpr std::array<double, 3> VOYAGE_STEPS = {0.25, 0.5, 0.75};

}  // namespace Data
