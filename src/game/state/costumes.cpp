#include "game/state/costumes.h"

#include <algorithm>

namespace Costumes {

// Columns: English and Turkish name, card colour, dark colour, sales bonus when worn, pearls
// paid for a duplicate.
const std::array<Rarity, 4> RARITY = {{
    {"Common", "Sıradan", 0x6FA8DC, 0x2C5E8F, 0.02, 1},
    {"Rare", "Nadir", 0xF59E2E, 0x9A5A0B, 0.05, 3},
    {"Epic", "Destansı", 0xB05CE6, 0x5E2589, 0.1, 8},
    {"Legendary", "Efsanevi", 0x2EE6C8, 0x0E7A69, 0.2, 20},
}};

const std::array<std::string_view, 2> SLOTS = {"hat", "face"};

// Columns: id, slot, rarity, festival-only, icon, English and Turkish name. Festival items are
// sold in the festival shop only and never drop from a roll.
const std::array<Item, 24> ITEMS = {{
    {"beanie", "hat", 0, false, "🧶", "Sailor Beanie", "Denizci Beresi"},
    {"cap", "hat", 0, false, "🧢", "Flat Cap", "Kasket"},
    {"straw", "hat", 0, false, "👒", "Straw Hat", "Hasır Şapka"},
    {"sunglasses", "face", 0, false, "😎", "Sunglasses", "Güneş Gözlüğü"},
    {"mustache", "face", 0, false, "🥸", "Captain's Moustache", "Kaptan Bıyığı"},
    {"bucket", "hat", 1, false, "🎣", "Bucket Hat", "Balıkçı Şapkası"},
    {"captain", "hat", 1, false, "⚓", "Captain's Hat", "Kaptan Şapkası"},
    {"chef", "hat", 1, false, "🍳", "Chef's Hat", "Aşçı Şapkası"},
    {"eyepatch", "face", 1, false, "🏴", "Eye Patch", "Göz Bandı"},
    {"beard", "face", 1, false, "🧔", "Sea Dog Beard", "Deniz Kurdu Sakalı"},
    {"pirate", "hat", 2, false, "☠", "Pirate Hat", "Korsan Şapkası"},
    {"viking", "hat", 2, false, "⚔", "Viking Helmet", "Viking Kaskı"},
    {"diving", "face", 2, false, "🤿", "Diving Mask", "Dalgıç Maskesi"},
    {"crown", "hat", 3, false, "👑", "Ocean Crown", "Okyanus Tacı"},
    {"shark", "hat", 3, false, "🦈", "Shark Hood", "Köpekbalığı Başlığı"},
    {"goldglasses", "face", 3, false, "🕶", "Gold Glasses", "Altın Gözlük"},
    {"fez", "hat", 1, true, "🟥", "Fez", "Fes"},
    {"flowers", "hat", 2, true, "🌺", "Flower Crown", "Çiçek Tacı"},
    {"octopus", "hat", 3, true, "🐙", "Octopus Hat", "Ahtapot Şapkası"},
    {"beacon", "hat", 3, true, "🗼", "Lighthouse Hat", "Fener Şapkası"},
    {"snorkel", "face", 1, true, "🤿", "Snorkel", "Şnorkel"},
    {"pipe", "face", 1, true, "🚬", "Captain's Pipe", "Kaptan Piposu"},
    {"monocle", "face", 2, true, "🧐", "Monocle", "Tek Gözlük"},
    {"stars", "face", 2, true, "⭐", "Star Glasses", "Yıldız Gözlük"},
}};

const Rarity& rarity(int r) {
    return RARITY[static_cast<size_t>(std::clamp(r, 0, 3))];
}

const Item& item(std::string_view id) {
    static const Item empty{};
    if (id.empty()) return empty;
    for (const Item& it : ITEMS)
        if (it.id == id) return it;
    return empty;
}

std::vector<std::string_view> by_rarity(int r) {
    std::vector<std::string_view> out;
    for (const Item& it : ITEMS)
        if (it.rarity == r && !it.fest) out.push_back(it.id);
    return out;
}

double bonus_of(const qm::Json& wear) {
    double sum = 0.0;
    // Only the two slots count: a hand-edited wear map with extra keys cannot stack bonuses.
    for (std::string_view slot : SLOTS) {
        const Item& it = item(qm::js::str(wear, slot, ""));
        if (it.valid() && it.slot == slot) sum += rarity(it.rarity).bonus;
    }
    return sum;
}

}  // namespace Costumes
