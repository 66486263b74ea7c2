/*
 * Serves the research projects, the captains and the rarity rows from constant tables. A captain's
 * `rarity` is a position in the rarity table, which links the two: a caller finds the captain by
 * id, then passes that number on to get the name and colour. Lookups by id answer an unknown id
 * with an empty row, while the rarity lookup always lands on a real one.
 */
#include "game/state/data_meta.h"

#include <algorithm>

namespace Data {

namespace {

// Columns: id, icon, max, name (TR, EN), description (TR, EN).
constexpr Research RESEARCH_ROWS[] = {
    {"haggle", "🤝", 10, "Pazarlık", "Haggling", "Tüm yükseltmeler %3 ucuzlar",
     "All upgrades 3% cheaper"},
    {"fishsense", "🐟", 15, "Balık Bilgisi", "Fish Sense", "Balık fiyatları %8 artar",
     "Fish prices +8%"},
    {"hands", "⚡", 10, "Çevik Eller", "Quick Hands", "İşleme ve kasa %5 hızlanır",
     "Processing and checkout 5% faster"},
    {"manager", "🧑‍💼", 10, "Güvenilir Müdür", "Trusty Manager",
     "Diğer bölgelerin geliri %6 artar", "Other regions' income +6%"},
    {"shift", "🌙", 8, "Uzun Vardiya", "Long Shift", "Çevrimdışı kazanç süresi +1 saat",
     "Offline earnings time +1 hour"},
    {"luck", "🍀", 10, "Şanslı Ağ", "Lucky Net", "Nadir balık şansı %10 artar",
     "Rare fish chance +10%"},
    {"chestkey", "🗝", 8, "Sandık Ustası", "Chest Master", "Sandıklar %8 daha hızlı açılır",
     "Chests open 8% faster"},
};

// Columns: id, icon, name (TR, EN), rarity, bonus per level, boosts (TR, EN).
constexpr Captain CAPTAIN_ROWS[] = {
    {"olta", "🎣", "Olta Kaptanı Rıza", "Rod Captain Riza", 0, 0.08, "Nadir balık şansı",
     "Rare fish chance"},
    {"tuccar", "💰", "Tüccar Selim", "Merchant Selim", 0, 0.04, "Paket fiyatı", "Pack price"},
    {"usta", "⚙", "Makine Ustası Kemal", "Engineer Kemal", 1, 0.05, "İşleme hızı",
     "Processing speed"},
    {"asci", "🍳", "Aşçıbaşı Nermin", "Head Chef Nermin", 1, 0.06, "Lokanta ve konserve kazancı",
     "Restaurant and cannery income"},
    {"reis", "⚓", "Liman Reisi Hasan", "Harbour Boss Hasan", 2, 0.08, "Kamyon siparişi kazancı",
     "Truck order income"},
    {"lale", "🧜", "Deniz Kızı Lale", "Mermaid Lale", 3, 0.1, "Diğer limanların geliri",
     "Income from other harbours"},
    {"rotaci", "🧭", "Rotacı Ayla", "Navigator Ayla", 1, 0.04, "Sefer süresi kısalır",
     "Shorter boat trips"},
    {"dalgic", "🤿", "Dalgıç Deniz", "Diver Deniz", 2, 0.12, "Deniz olayı ödülleri",
     "Sea event rewards"},
};

// The order is the key: captains store 0 to 3, so "lale" with 3 reads Legendary. Inserting or
// swapping rows here would relabel captains unless their numbers change too.
constexpr CaptRarity RARITY_ROWS[] = {
    {"Sıradan", "Common", 0xB8C4CF},
    {"Nadir", "Rare", 0x5CB8FF},
    {"Epik", "Epic", 0xC77DFF},
    {"Efsanevi", "Legendary", 0xFFC83D},
};

}  // namespace

std::span<const Research> RESEARCH() {
    return RESEARCH_ROWS;
}

// The empty row has max 0 and valid() false, so an id that is no longer in the table can be told
// apart from a real project.
const Research& research(std::string_view id) {
    static const Research empty{};
    for (const Research& r : RESEARCH_ROWS)
        if (r.id == id) return r;
    return empty;
}

std::span<const Captain> CAPTAINS() {
    return CAPTAIN_ROWS;
}

// The empty row has `per` 0, so a bonus worked out as `per` × level comes to 0 for an unknown id.
const Captain& captain(std::string_view id) {
    static const Captain empty{};
    for (const Captain& c : CAPTAIN_ROWS)
        if (c.id == id) return c;
    return empty;
}

std::span<const CaptRarity> CAPT_RARITY() {
    return RARITY_ROWS;
}

const CaptRarity& capt_rarity(int64_t index) {
    // The clamp type is spelled out because the index is signed and the table size unsigned. With
    // four rows, -1 gives Common and 9 gives Legendary.
    return RARITY_ROWS[std::clamp<int64_t>(index, 0, std::size(RARITY_ROWS) - 1)];
}

}  // namespace Data
