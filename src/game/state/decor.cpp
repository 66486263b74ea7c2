/*
 * Decorations come from a fixed table, while the save keeps just the ids of the bought ones in its
 * "decor" list. Buying takes the price from the balance named by the row's currency and appends
 * the id. The sales bonus is added up anew from table and list whenever it is asked for, so there
 * is no stored total to keep in step.
 */
#include "game/state/decor.h"

#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace Decor {

// Columns: id, icon, English and Turkish name, currency, price, sales bonus, ground x and z.
// All eight together add 0.16.
const std::array<Item, 8> ITEMS = {{
    {"flags", "🎏", "String of Flags", "Bayrak Dizisi", "pearls", 40, 0.01, 0.0, 13.2},
    {"pots", "🌺", "Flower Pots", "Çiçek Saksıları", "pearls", 60, 0.01, 6.0, -4.6},
    {"bench", "🪑", "Harbour Bench", "Liman Bankı", "pearls", 90, 0.015, -12.2, 1.2},
    {"anchor", "⚓", "Giant Anchor", "Dev Çapa", "pearls", 140, 0.02, 12.4, 8.4},
    {"fountain", "⛲", "Fish Fountain", "Balıklı Çeşme", "pearls", 220, 0.025, -1.6, 4.0},
    {"statue", "🗿", "Captain Statue", "Kaptan Heykeli", "pearls", 350, 0.03, -12.4, 12.6},
    {"arch", "🏮", "Lantern Arch", "Fener Kemeri", "tokens", 150, 0.02, 9.6, 12.8},
    {"goldfish", "🐟", "Golden Fish Statue", "Altın Balık Heykeli", "tokens", 260, 0.03, -6.2, 13.6},
}};

const Item& item(std::string_view id) {
    static const Item empty{};
    if (id.empty()) return empty;
    for (const Item& it : ITEMS)
        if (it.id == id) return it;
    return empty;
}

bool owned(const Game& g, std::string_view id) {
    // A missing or damaged list means nothing is owned, and entries that are not strings are
    // skipped.
    const Json& list = js::at(g.s, "decor");
    if (!list.is_array()) return false;
    for (const Json& v : list)
        if (v.is_string() && v.get_ref<const std::string&>() == id) return true;
    return false;
}

double bonus(const Game& g) {
    // Walks the table rather than the saved list, so an id listed twice still pays once.
    double sum = 0.0;
    // With "flags" and "bench" owned the sum is 0.01 + 0.015 = 0.025.
    for (const Item& it : ITEMS)
        if (owned(g, it.id)) sum += it.bonus;
    return sum;
}

std::string price_text(const Item& it) {
    return std::string(it.currency == "tokens" ? "🎟 " : "🦪 ") + std::to_string(it.price);
}

bool can_buy(const Game& g, const Item& it) {
    if (!it.valid()) return false;
    return js::i64(g.s, it.currency, 0) >= it.price;
}

bool buy(Game& g, const Item& it) {
    if (!it.valid() || owned(g, it.id) || !can_buy(g, it)) return false;
    std::string cur(it.currency);
    // The checks above come before this first write: can_buy has seen the same balance cover the
    // price, so it cannot fall below zero here.
    g.s[cur] = js::i64(g.s, cur, 0) - it.price;
    js::arr(g.s, "decor").push_back(std::string(it.id));
    return true;
}

}  // namespace Decor
