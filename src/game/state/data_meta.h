#pragma once
// The permanent progressions shared by every harbour: research bought with pearls in the lab and
// captains levelled with cards. Both survive rebirth; their levels live in "research" and "capt".
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Data {

// A research project; level L is stored in "research"[id].
struct Research {
    std::string_view id;
    std::string_view icon;
    int max = 0;
    std::string_view tr, en;   // name
    std::string_view d, d_en;  // what one level does
    bool valid() const { return !id.empty(); }
};
std::span<const Research> RESEARCH();
// The row of `id`, or an empty row.
const Research& research(std::string_view id);

// A captain; "capt"[id] = {"lv", "cards"}. The bonus is `per` × level.
struct Captain {
    std::string_view id;
    std::string_view icon;
    std::string_view tr, en;   // name
    int rarity = 0;            // index into CAPT_RARITY
    double per = 0.0;          // bonus per level
    std::string_view d, d_en;  // what the captain boosts
    bool valid() const { return !id.empty(); }
};
std::span<const Captain> CAPTAINS();
// The row of `id`, or an empty row.
const Captain& captain(std::string_view id);

struct CaptRarity {
    std::string_view tr, en;
    uint32_t colour = 0;  // RGB hex of the rarity's text
};
std::span<const CaptRarity> CAPT_RARITY();
// The rarity row, clamped to 0..3.
const CaptRarity& capt_rarity(int64_t index);

// Cards spent to go from level i to i + 1 (i = 0..9); 10 is the top level.
inline constexpr std::array<int, 10> CAPT_CARDS = {1, 2, 4, 6, 10, 15, 22, 32, 45, 60};
inline constexpr int CAPT_MAX = 10;

}  // namespace Data
