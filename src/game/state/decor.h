#pragma once
// Harbour decorations: bought once with pearls or festival tokens, standing in every harbour,
// each adding a small bonus to every sale. The 3D builders come with the harbour scenery.
#include <array>
#include <string>
#include <string_view>

class Game;

namespace Decor {

struct Item {
    std::string_view id;
    std::string_view icon;
    std::string_view en, tr;
    std::string_view currency;  // state key of the balance it is paid from: "pearls" or "tokens"
    int price = 0;
    double bonus = 0.0;       // sales bonus once owned
    double x = 0.0, z = 0.0;  // place on the harbour ground, the same in every harbour
    bool valid() const { return !id.empty(); }
};
extern const std::array<Item, 8> ITEMS;

// The row of `id`, or an empty row (valid() false).
const Item& item(std::string_view id);
// True when `id` is in the state's "decor" list.
bool owned(const Game& g, std::string_view id);
// Sum of the bonuses of every owned decoration (each counted once).
double bonus(const Game& g);
// "🦪 " + price for pearls, "🎟 " + price for tokens.
std::string price_text(const Item& it);
// The balance of the item's currency covers its price.
bool can_buy(const Game& g, const Item& it);
// Refuses (false, nothing changed) when owned, unknown or unaffordable; else pays and records it.
bool buy(Game& g, const Item& it);

}  // namespace Decor
