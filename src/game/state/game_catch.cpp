// The catch: which species bites, which variant it is, and what it adds to the album.
#include <algorithm>

#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Cumulative variant thresholds of an unboosted roll; the luck product scales all three.
constexpr double RAINBOW_AT = 0.001;
constexpr double GOLDEN_AT = 0.011;
constexpr double SHINY_AT = 0.091;
// Catches without a shiny-or-better, and without a golden-or-better, before pity steps in.
constexpr int64_t PITY_SHINY = 40;
constexpr int64_t PITY_GOLDEN = 400;
// The game's third catch is always shiny, so every player sees a variant in the first minute.
constexpr int64_t FTUE_SHINY_CATCH = 3;

// Built in a kept buffer and read at once: every catch of every fisher looks up five of these.
const std::string& album_key(std::string_view fish, std::string_view variant) {
    thread_local std::string k;
    k.assign(fish);
    k += ':';
    k += variant;
    return k;
}

}  // namespace

std::string Game::fname(std::string_view id) const {
    return nm(Data::fish(id));
}

int Game::pool_tier() const {
    if (lvl("dock") >= 1) return 2;
    if (lvl("fisher") >= 1) return 1;
    return 0;
}

std::vector<std::string> Game::unlocked_fish() const {
    // An unknown harbour id reads as the first harbour's row, and so fishes its waters.
    const Data::Region& r = Data::region(js::str(s, "cur", "r1"));
    std::vector<std::string> out;
    for (std::string_view id : Data::pool_upto(r, pool_tier())) out.emplace_back(id);
    return out;
}

std::string Game::roll_fish() {
    // The same pool as unlocked_fish(), read in place: every worker's catch rolls here.
    const Data::Region& reg = Data::region(js::str(s, "cur", "r1"));
    const std::span<const std::string_view> pool = Data::pool_upto(reg, pool_tier());
    if (pool.empty()) return {};
    double sum = 0.0;
    for (std::string_view id : pool) sum += Data::fish(id).w;
    double r = rng.randf() * sum;
    for (std::string_view id : pool) {
        r -= Data::fish(id).w;
        if (r <= 0.0) return std::string(id);
    }
    return std::string(pool.front());
}

double Game::variant_luck() const {
    return (1.0 + 0.1 * rlvl("luck")) * (1.0 + capt_bonus("olta")) * event_factor("luck") *
           luck_boost * night_luck() * (1.0 + 0.1 * tree_lv("luck"));
}

std::string Game::roll_variant() {
    std::string v;
    if (!js::boolean(s, "ftue_shiny", false) && stat("catches") == FTUE_SHINY_CATCH) {
        v = "shiny";
        s["ftue_shiny"] = true;
    } else {
        const double r = rng.randf();
        const double luck = variant_luck();
        if (r < RAINBOW_AT * luck)
            v = "rainbow";
        else if (r < GOLDEN_AT * luck)
            v = "golden";
        else if (r < SHINY_AT * luck)
            v = "shiny";
        else
            v = "normal";
    }

    Json& pity = js::obj(s, "pity");
    // Counters from the save are brought into range first: a negative one would postpone pity
    // for ever, and every value from the golden limit up acts the same.
    const int64_t ps = std::clamp<int64_t>(js::i64(pity, "s", 0), 0, PITY_GOLDEN) + 1;
    const int64_t pg = std::clamp<int64_t>(js::i64(pity, "g", 0), 0, PITY_GOLDEN) + 1;
    pity["s"] = ps;
    pity["g"] = pg;
    if (v == "normal") {
        if (pg >= PITY_GOLDEN)
            v = "golden";
        else if (ps >= PITY_SHINY)
            v = "shiny";
    }
    if (v == "shiny") {
        pity["s"] = 0;
    } else if (v == "golden" || v == "rainbow") {
        pity["s"] = 0;
        pity["g"] = 0;
    }
    return v;
}

Game::CatchResult Game::catch_fish() {
    add_stat("catches", 1);
    CatchResult c;
    c.fish = roll_fish();
    c.variant = roll_variant();

    Json& album = js::obj(s, "album");
    bool seen = false;
    for (const Data::Variant& v : Data::VARIANTS)
        seen = seen || js::i64(album, album_key(c.fish, v.id), 0) > 0;
    js::add_int(album, album_key(c.fish, c.variant), 1);
    if (c.variant != "normal") add_stat("rare", 1);

    c.item.reserve(5 + c.fish.size() + c.variant.size());
    c.item.append("raw|").append(c.fish).append("|").append(c.variant);
    // The game's very first fish is no news: every species is new then.
    c.new_species = !seen && stat("catches") > 1;
    return c;
}
