// Research, captains and the album: the three progressions that raise the economy of every
// harbour and survive rebirth.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/saturate.h"
#include "game/state/data_fish.h"
#include "game/state/data_meta.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

// ---- research
// ------------------------------------------------------------------------------------

int Game::rlvl(std::string_view id) const {
    const Data::Research& row = Data::research(id);
    return std::clamp(js::num_int(js::at(s, "research"), id, 0), 0, row.max);
}

int64_t Game::research_cost(std::string_view id) const {
    return 3 + 3 * static_cast<int64_t>(rlvl(id));
}

// 180 s at level 0, then 1.75 times longer per level: 315 s at level 1, 551.25 s at level 2.
double Game::research_time(std::string_view id) const {
    return 180.0 * std::pow(1.75, rlvl(id));
}

// Three answers in one number: −1 without a job, 0 for a finished job waiting for tick_research,
// above 0 the seconds left. A time that isn't finite counts as finished, so it can't hold the slot
// forever.
double Game::research_left() const {
    const Json& job = js::at(s, "rjob");
    if (js::str(job, "id", "").empty()) return -1.0;
    double left = js::num(job, "at", 0.0) - now();
    return std::isfinite(left) ? std::max(0.0, left) : 0.0;
}

bool Game::start_research(std::string_view id) {
    const Data::Research& row = Data::research(id);
    // Only one job at a time. A finished one not yet collected gives 0 and still blocks a new
    // start.
    if (!row.valid() || research_left() >= 0.0 || rlvl(id) >= row.max) return false;
    const int64_t cost = research_cost(id);
    const int64_t pearls = js::i64(s, "pearls", 0);
    if (pearls < cost) return false;
    s["pearls"] = qm::sat_sub(pearls, cost);
    s["rjob"] = Json{{"id", std::string(id)}, {"at", now() + research_time(id)}};
    return true;
}

// One pearl plus one for each five minutes begun: 300 s cost 2, 301 s cost 3, and a finished job
// still costs 1.
int64_t Game::research_skip_cost() const {
    const double left = research_left();
    if (left < 0.0) return 0;
    // ceil(left / 300) corrected for the division's rounding: whole multiples of five minutes
    // cost exactly their count.
    double q = std::ceil(left / 300.0);
    if (q >= 1.0 && (q - 1.0) * 300.0 >= left) q -= 1.0;
    if (q * 300.0 < left) q += 1.0;
    return 1 + qm::to_i64(q);
}

bool Game::skip_research() {
    if (research_left() < 0.0) return false;
    const int64_t cost = research_skip_cost();
    const int64_t pearls = js::i64(s, "pearls", 0);
    if (pearls < cost) return false;
    s["pearls"] = qm::sat_sub(pearls, cost);
    // Only moves the end to now. The level is raised by the next tick_research, the same way as
    // for a job that ran out.
    s["rjob"]["at"] = now();
    return true;
}

std::string Game::tick_research() {
    // The exact comparison is sound because research_left clamps overdue jobs to 0.0. Both "no
    // job" and "still running" leave here.
    if (research_left() != 0.0) return "";
    std::string id = js::str(js::at(s, "rjob"), "id", "");
    // The id is copied before the job is cleared, and the job is cleared before the id is checked,
    // so an unknown project frees the slot and no job can pay out twice.
    s["rjob"] = Json::object();
    const Data::Research& row = Data::research(id);
    if (!row.valid()) return "";  // a job of a project the game no longer has
    js::obj(s, "research")[id] = std::min(rlvl(id) + 1, row.max);
    return id;
}

// ---- captains
// -------------------------------------------------------------------------------------

int Game::capt_lv(std::string_view id) const {
    return std::clamp(js::num_int(js::at(js::at(s, "capt"), id), "lv", 0), 0, Data::CAPT_MAX);
}

int64_t Game::capt_cards(std::string_view id) const {
    return std::max<int64_t>(0, js::i64(js::at(js::at(s, "capt"), id), "cards", 0));
}

double Game::capt_bonus(std::string_view id) const {
    return Data::captain(id).per * capt_lv(id);
}

bool Game::capt_max(std::string_view id) const {
    return capt_lv(id) >= Data::CAPT_MAX;
}

// At the top level this gives the last entry instead of reading past the table, so callers must
// ask capt_max to learn whether a raise is possible.
int Game::capt_need(std::string_view id) const {
    return Data::CAPT_CARDS[static_cast<size_t>(std::min(capt_lv(id), Data::CAPT_MAX - 1))];
}

// Cards beyond the need are kept: 14 cards against a need of 10 leave 4. The need is read before
// the level is written, since it depends on that level.
bool Game::capt_up(std::string_view id) {
    if (!Data::captain(id).valid() || capt_max(id)) return false;
    const int64_t cards = capt_cards(id);
    const int need = capt_need(id);
    if (cards < need) return false;
    const int lv = capt_lv(id);
    Json& rec = js::obj(js::obj(s, "capt"), id);
    rec["lv"] = lv + 1;
    rec["cards"] = qm::sat_sub(cards, int64_t(need));
    return true;
}

// ---- album
// ------------------------------------------------------------------------------------------

namespace {

// Where each fish sits: harbour index and place in its pool, for the album's page masks.
struct PoolPlace {
    int region, slot;
};
const std::unordered_map<std::string_view, PoolPlace>& pool_places() {
    // Built on first use and kept for the whole run. The keys are views, so the region table's
    // names must stay in place. A fish listed in two pools keeps its first place.
    static const auto* places = [] {
        auto* m = new std::unordered_map<std::string_view, PoolPlace>();
        std::span<const Data::Region> rs = Data::REGIONS();
        for (size_t r = 0; r < rs.size(); ++r)
            for (size_t i = 0; i < rs[r].pool.size(); ++i)
                m->emplace(rs[r].pool[i], PoolPlace{static_cast<int>(r), static_cast<int>(i)});
        return m;
    }();
    return *places;
}

int variant_index(std::string_view v) {
    for (size_t i = 0; i < Data::VARIANTS.size(); ++i)
        if (Data::VARIANTS[i].id == v) return static_cast<int>(i);
    return -1;
}

// One bit per fish of each harbour × variant page: set when the album holds that catch. One
// pass over the album instead of 160 lookups, because every sale's price asks for the bonus.
std::array<std::array<unsigned, 4>, 5> page_masks(const Json& album) {
    // Harbours by variants. The indices below come straight from the tables, so a sixth harbour or
    // a fifth variant needs a larger array here and in the return type.
    std::array<std::array<unsigned, 4>, 5> masks{};
    if (!album.is_object()) return masks;
    const auto& places = pool_places();
    for (auto it = album.begin(); it != album.end(); ++it) {
        if (!(js::num(it.value(), 0.0) > 0.0)) continue;
        std::string_view key = it.key();
        size_t colon = key.find(':');
        if (colon == std::string_view::npos) continue;
        auto p = places.find(key.substr(0, colon));
        int v = variant_index(key.substr(colon + 1));
        if (p == places.end() || v < 0) continue;
        // The fish in slot 3 of harbour 1, caught in variant 2, sets bit 3 (value 8) of
        // masks[1][2].
        masks[static_cast<size_t>(p->second.region)][static_cast<size_t>(v)] |= 1u
                                                                                << p->second.slot;
    }
    return masks;
}

// Eight set bits, slots 0 to 7. The test is for equality, so a page is full only with a pool of
// exactly eight fish.
constexpr unsigned FULL_PAGE = 0xFFu;

}  // namespace

bool Game::album_page_done(std::string_view rid, std::string_view variant) const {
    int v = variant_index(variant);
    if (v < 0) return false;
    auto masks = page_masks(js::at(s, "album"));
    return masks[static_cast<size_t>(Data::region_index(rid))][static_cast<size_t>(v)] == FULL_PAGE;
}

double Game::album_bonus() const {
    // A held value of zero or more is returned as it is, and a negative one means the sum must be
    // worked out. This method doesn't store its result, and a held value has to be dropped when
    // the album changes.
    if (album_held_ >= 0.0) return album_held_;
    auto masks = page_masks(js::at(s, "album"));
    double sum = 0.0;
    for (size_t r = 0; r < masks.size(); ++r)
        for (size_t v = 0; v < Data::VARIANTS.size(); ++v)
            if (masks[r][v] == FULL_PAGE) sum += Data::album_bonus_of(Data::VARIANTS[v].id);
    // Full pages add up across harbours and variants, and a page missing one fish adds nothing.
    return sum;
}
