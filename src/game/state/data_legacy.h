#pragma once
// The long-term layer's constant tables: the achievements and the star tree. The rules that read
// them (counters, costs, locks, rebirth) are on Game (game_legacy.cpp).
#include <cstdint>
#include <span>
#include <string_view>

namespace Data {

// An achievement: done when its counter reaches the target, paid once in pearls.
struct Achievement {
    std::string_view id;
    std::string_view icon;
    std::string_view counter;  // "catch", "sold", "rare", ... (Game::ach_value)
    int64_t target = 0;
    int pearls = 0;
    std::string_view en, tr;
    bool valid() const { return !id.empty(); }
};
// Every achievement, in the order the Hall of Fame lists them.
std::span<const Achievement> ACH_ALL();
// The ones in play: without the aquarium's while the aquarium is off (Game::aq_enabled).
std::span<const Achievement> ACH(bool aquarium);
// The row of `id`, or an empty row.
const Achievement& achievement(std::string_view id);

// A node of the star tree: the next level costs base + step × level stars, and the node opens
// once `req` reaches `req_lv`.
struct TreeNode {
    std::string_view id;
    std::string_view icon;
    int max = 0;
    int base = 0, step = 0;
    std::string_view req;  // "" for none
    int req_lv = 0;
    std::string_view en, tr;
    std::string_view d_en, d;
    bool valid() const { return !id.empty(); }
};
std::span<const TreeNode> TREE();
// The node `id`, or an empty row.
const TreeNode& tree_node(std::string_view id);

}  // namespace Data
