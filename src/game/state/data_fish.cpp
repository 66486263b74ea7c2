/*
 * Holds the fish, variant and album bonus tables and the linear searches that read them by text
 * id. The lookups share no state beyond these constant tables, so they can be called in any order.
 * They differ in how they answer an unknown id: fish gives a substitute row, find_variant gives
 * nullptr, and the two number lookups give a value that changes nothing, 1.0 for a factor and 0.0
 * for a bonus.
 */
#include "game/state/data_fish.h"

namespace Data {

// Columns: id, Turkish, English, harbour, pool tier, base price, catch weight, canning fish,
// base kg, body colour. Order matters only for the fallback row.
const std::array<Fish, 40> FISH = {{
    {"hamsi", "Hamsi", "Anchovy", "r1", 1, 8, 22, true, 0.02, 0x8FB8D8},
    {"istavrit", "İstavrit", "Horse Mackerel", "r1", 0, 10, 24, true, 0.15, 0xF2A541},
    {"sardalya", "Sardalya", "Sardine", "r1", 1, 12, 18, true, 0.08, 0xB9CBE0},
    {"mezgit", "Mezgit", "Whiting", "r1", 1, 16, 14, false, 0.3, 0xE8DCC0},
    {"kefal", "Kefal", "Mullet", "r1", 2, 20, 10, false, 1.2, 0x8F9A84},
    {"barbun", "Barbun", "Red Mullet", "r1", 2, 26, 6, false, 0.2, 0xF07A7A},
    {"cipura", "Çipura", "Gilt-head Bream", "r1", 2, 32, 4, false, 1.5, 0xC8D2DA},
    {"cinekop", "Gümüş Çinekop", "Silver Bluefish", "r1", 2, 40, 2, false, 2.5, 0x9C8FD0},
    {"levrek", "Levrek", "Sea Bass", "r2", 0, 110, 22, true, 3.0, 0xA9B7C2},
    {"palamut", "Palamut", "Bonito", "r2", 1, 130, 24, true, 2.5, 0x5B7FA6},
    {"lufer", "Lüfer", "Bluefish", "r2", 1, 160, 18, false, 4.0, 0x3E8EC9},
    {"kalkan", "Kalkan", "Turbot", "r2", 1, 210, 14, false, 6.0, 0xB39573},
    {"mercan", "Mercan", "Red Porgy", "r2", 2, 260, 10, false, 2.0, 0xF06A5A},
    {"karagoz", "Karagöz", "Two-banded Bream", "r2", 2, 320, 6, false, 1.0, 0xD4D9DE},
    {"sinarit", "Sinarit", "Dentex", "r2", 2, 400, 4, false, 5.0, 0xE39BB0},
    {"orfoz", "Altın Orfoz", "Golden Grouper", "r2", 2, 520, 2, false, 18.0, 0xE8B04A},
    {"uskumru", "Uskumru", "Mackerel", "r3", 0, 1600, 22, true, 0.6, 0x4F9D8F},
    {"kofana", "Kofana", "Big Bluefish", "r3", 1, 1900, 24, true, 7.0, 0x2F6EA8},
    {"kirlangic", "Kırlangıç", "Gurnard", "r3", 1, 2300, 18, false, 1.0, 0xE2603F},
    {"akya", "Akya", "Leerfish", "r3", 1, 2900, 14, false, 12.0, 0xC9D3CF},
    {"fangri", "Fangri", "Common Seabream", "r3", 2, 3600, 10, false, 4.0, 0xE89A84},
    {"lahoz", "Lahoz", "Wreckfish", "r3", 2, 4500, 6, false, 25.0, 0x6F6A5E},
    {"kilic", "Kılıç Balığı", "Swordfish", "r3", 2, 5800, 4, false, 120.0, 0x7C93B0},
    {"orkinos", "Orkinos", "Bluefin Tuna", "r3", 2, 7500, 2, false, 250.0, 0x23466E},
    {"morina", "Morina", "Cod", "r4", 0, 28000, 22, true, 10.0, 0xB9A27C},
    {"ringa", "Ringa", "Herring", "r4", 1, 33000, 24, true, 0.3, 0xAFC4D6},
    {"somon", "Somon", "Salmon", "r4", 1, 40000, 18, false, 6.0, 0xF28C6B},
    {"pisi", "Dil Balığı", "Halibut", "r4", 1, 50000, 14, false, 30.0, 0x9C8A6E},
    {"alabalik", "Kutup Alabalığı", "Arctic Char", "r4", 2, 62000, 10, false, 4.0, 0xE07A8A},
    {"yengec", "Kral Yengeç", "King Crab", "r4", 2, 78000, 6, false, 5.0, 0xD9443A},
    {"beluga", "Mersin Balığı", "Sturgeon", "r4", 2, 98000, 4, false, 150.0, 0x5E6B73},
    {"narval", "Buz Narvalı", "Ice Narwhal", "r4", 2, 130000, 2, false, 900.0, 0xCFE8F5},
    {"hintuskumru", "Hint Uskumrusu", "Indian Mackerel", "r5", 0, 480000, 22, true, 0.4, 0x6FA8C8},
    {"sarikanat", "Sarıkanat Orkinos", "Yellowfin Tuna", "r5", 1, 560000, 24, true, 60.0, 0xF2C94C},
    {"barakuda", "Barakuda", "Barracuda", "r5", 1, 680000, 18, false, 10.0, 0x9AA8B5},
    {"papagan", "Papağan Balığı", "Parrotfish", "r5", 1, 850000, 14, false, 3.0, 0x3FD0A8},
    {"istakoz", "Dikenli Istakoz", "Spiny Lobster", "r5", 2, 1050000, 10, false, 3.0, 0xE8743B},
    {"napolyon", "Napolyon Balığı", "Napoleon Wrasse", "r5", 2, 1320000, 6, false, 80.0, 0x3D9BD6},
    {"yelken", "Yelken Balığı", "Sailfish", "r5", 2, 1650000, 4, false, 50.0, 0x2D5FA8},
    {"marlin", "Mavi Marlin", "Blue Marlin", "r5", 2, 2200000, 2, false, 300.0, 0x1E3F8F},
}};

// Columns: id, price multiplier, nominal chance, size factor. The roll itself works on the
// cumulative thresholds 0.001, 0.011 and 0.091 (game_catch.cpp).
const std::array<Variant, 4> VARIANTS = {{
    {"normal", 1.0, 0.909, 1.0},
    {"shiny", 2.0, 0.08, 1.1},
    {"golden", 5.0, 0.01, 1.25},
    {"rainbow", 20.0, 0.001, 1.5},
}};

// Matched to VARIANTS by id and not by position, so an id spelled differently here would silently
// give that variant a bonus of 0.
const std::array<AlbumBonus, 4> ALBUM_BONUS = {{
    {"normal", 0.05},
    {"shiny", 0.1},
    {"golden", 0.2},
    {"rainbow", 0.5},
}};

std::span<const Fish> fish_list() {
    return FISH;
}

// The result is a reference into the constant table, so it stays valid and needs no null check. A
// caller that must reject an unknown id has to ask is_fish first, since the fallback row also
// passes valid().
const Fish& fish(std::string_view id) {
    for (const Fish& f : FISH)
        if (f.id == id) return f;
    // The fallback is chosen by position: a row inserted above "istavrit" would make another
    // species the substitute.
    return FISH[1];  // the Horse Mackerel: every harbour's first tier-0 fish
}

bool is_fish(std::string_view id) {
    for (const Fish& f : FISH)
        if (f.id == id) return true;
    return false;
}

// Matches the tier exactly and does not include lower ones: for "r1", tier 0 gives only "istavrit"
// and tier 1 gives "hamsi", "sardalya" and "mezgit". A harbour's eight weights sum to 100, but its
// tiers 0 and 1 alone sum to 78, so a weight is a percentage only with all three tiers open. An
// unknown region or tier gives an empty list. The returned views point at the table's string
// literals and outlive the vector.
std::vector<std::string_view> pool(std::string_view region, int tier) {
    std::vector<std::string_view> out;
    for (const Fish& f : FISH)
        if (f.harbour == region && f.tier == tier) out.push_back(f.id);
    return out;
}

// The pointer refers to a row of the constant table, so the caller must not free it.
const Variant* find_variant(std::string_view v) {
    for (const Variant& r : VARIANTS)
        if (r.id == v) return &r;
    return nullptr;
}

// An unknown text prices like "normal", since both give 1.0; find_variant is the way to tell them
// apart.
double variant_mult(std::string_view v) {
    const Variant* r = find_variant(v);
    return r ? r->mult : 1.0;
}

// Here "normal" and an unknown text do differ: a completed normal page is worth 0.05, an unknown
// one 0.
double album_bonus_of(std::string_view v) {
    for (const AlbumBonus& a : ALBUM_BONUS)
        if (a.variant == v) return a.bonus;
    return 0.0;
}

}  // namespace Data
