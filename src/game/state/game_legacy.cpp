// The long-term layer's rules: achievement counters and claims, the star tree's levels, costs
// and locks, the stars a run is worth and the rebirth that trades the run for them.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/saturate.h"
#include "game/state/data_legacy.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

const std::array<std::string_view, 6> Game::RUN_KEYS = {"coins",    "cur",      "regions",
                                                        "unlocked", "storm_at", "voyage"};

namespace legacy_rules {

// The record keys the legacy layer owns.
constexpr const char* TREE = "tree";
constexpr const char* ACH = "ach";
constexpr const char* STARS = "stars";
constexpr const char* REBIRTHS = "rebirths";
constexpr const char* RUN_BASE = "run_base";
constexpr const char* RUN_PLAY = "run_play";

// The largest k with k³ ≤ x, for x ≥ 0. A floating cube root lands just under a whole number
// for exact cubes (cbrt or pow of 64 may give 3.9999…), so the estimate is corrected both ways.
int64_t icbrt(int64_t x) {
    if (x <= 0) return 0;
    int64_t k = static_cast<int64_t>(std::llround(std::cbrt(static_cast<double>(x))));
    while (k > 0 && k * k * k > x) --k;
    while ((k + 1) * (k + 1) * (k + 1) <= x) ++k;
    return k;
}

}  // namespace legacy_rules

// ---- achievements ------------------------------------------------------------------------------

int64_t Game::ach_value(std::string_view counter) const {
    if (counter == "catch") return stat("catches");
    if (counter == "sold") return stat("sold");
    if (counter == "rare") return stat("rare");
    if (counter == "giants") return stat("giants");
    if (counter == "whales") return stat("whales");
    if (counter == "fest") return stat("fest_steps");
    if (counter == "rebirths") return js::i64(s, legacy_rules::REBIRTHS, 0);
    if (counter == "harbours") return js::len(js::at(s, "unlocked"));
    if (counter == "streak") {
        const Json& st = js::at(s, "streak");
        return js::i64(st, "best", js::i64(st, "n", 0));
    }
    if (counter == "species") {
        const Json& album = js::at(s, "album");
        if (!album.is_object()) return 0;
        // The fish of every "fish:variant" key, counted once: views into the album's own keys.
        std::vector<std::string_view> ids;
        ids.reserve(album.size());
        for (auto it = album.begin(); it != album.end(); ++it) {
            const std::string_view key = it.key();
            ids.push_back(key.substr(0, key.find(':')));
        }
        std::sort(ids.begin(), ids.end());
        return static_cast<int64_t>(std::unique(ids.begin(), ids.end()) - ids.begin());
    }
    const Json& aq = js::at(s, "aq");
    if (counter == "aq_fish") return js::i64(aq, "caught", 0);
    if (counter == "aq_bred") return js::i64(aq, "bred", 0);
    if (counter == "aq_legend") return js::i64(aq, "legend", 0);
    return 0;
}

bool Game::ach_done(std::string_view id) const {
    const Data::Achievement& a = Data::achievement(id);
    return a.valid() && ach_value(a.counter) >= a.target;
}

bool Game::ach_claimed(std::string_view id) const {
    const Json& ach = js::at(s, legacy_rules::ACH);
    if (!ach.is_array()) return false;
    for (const Json& v : ach)
        if (v.is_string() && v.get_ref<const std::string&>() == id) return true;
    return false;
}

int Game::ach_claimable() const {
    int n = 0;
    for (const Data::Achievement& a : Data::ACH(aq_enabled()))
        if (ach_done(a.id) && !ach_claimed(a.id)) ++n;
    return n;
}

int64_t Game::claim_ach(std::string_view id) {
    const auto active = Data::ACH(aq_enabled());
    const auto row = std::find_if(active.begin(), active.end(),
                                  [&](const Data::Achievement& a) { return a.id == id; });
    if (row == active.end() || !ach_done(id) || ach_claimed(id)) return 0;
    js::arr(s, legacy_rules::ACH).push_back(std::string(id));
    grant(Json::array({Json{{"type", "pearls"}, {"n", row->pearls}}}));
    return row->pearls;
}

// ---- the star tree -----------------------------------------------------------------------------

int Game::tree_lv(std::string_view id) const {
    const Data::TreeNode& n = Data::tree_node(id);
    if (!n.valid()) return 0;
    // Held where it is read: a level beyond the top from a damaged save would otherwise make
    // build times zero or negative, or the order board grow without end.
    return static_cast<int>(
        std::clamp<int64_t>(js::i64(js::at(s, legacy_rules::TREE), id, 0), 0, n.max));
}

int64_t Game::tree_cost(std::string_view id) const {
    const Data::TreeNode& n = Data::tree_node(id);
    return n.base + static_cast<int64_t>(n.step) * tree_lv(id);
}

int64_t Game::stars() const {
    return std::max<int64_t>(0, js::i64(s, legacy_rules::STARS, 0));
}

int64_t Game::stars_spent() const {
    int64_t sum = 0;
    for (const Data::TreeNode& n : Data::TREE()) {
        const int lv = tree_lv(n.id);
        for (int l = 0; l < lv; ++l) sum += n.base + static_cast<int64_t>(n.step) * l;
    }
    return sum;
}

int64_t Game::stars_free() const {
    return stars() - stars_spent();
}

std::string Game::tree_locked(std::string_view id) const {
    const Data::TreeNode& n = Data::tree_node(id);
    if (!n.valid() || n.req.empty() || tree_lv(n.req) >= n.req_lv) return "";
    return "🔒 " + nm(Data::tree_node(n.req)) + " " + std::to_string(n.req_lv);
}

bool Game::buy_tree(std::string_view id) {
    const Data::TreeNode& n = Data::tree_node(id);
    if (!n.valid() || !tree_locked(id).empty()) return false;
    const int lv = tree_lv(id);
    if (lv >= n.max || stars_free() < tree_cost(id)) return false;
    js::obj(s, legacy_rules::TREE)[std::string(id)] = lv + 1;
    return true;
}

// ---- rebirth -----------------------------------------------------------------------------------

bool Game::can_rebirth() const {
    return region_owned("r4");
}

int64_t Game::run_earned() const {
    return std::max<int64_t>(0, stat("earned") - js::i64(s, legacy_rules::RUN_BASE, 0));
}

int64_t Game::stars_now() const {
    // k stars exactly when k³ units ≤ earned < (k + 1)³ units; whole units are all that count,
    // and with k³ a whole number k³ ≤ earned / unit is k³ ≤ its whole part.
    return legacy_rules::icbrt(run_earned() / static_cast<int64_t>(STAR_UNIT));
}

int64_t Game::rebirth() {
    const int64_t gain = stars_now();
    if (!can_rebirth() || gain < 1) return 0;
    const Json fresh = default_state();
    auto reset = [&](std::string_view k) {
        const std::string key(k);
        if (fresh.contains(key))
            s[key] = fresh[key];
        else
            s.erase(key);
    };
    for (std::string_view k : RUN_KEYS) reset(k);
    for (std::string_view k : REGION_KEYS) reset(k);
    s[legacy_rules::STARS] = qm::sat_add(stars(), gain);
    s[legacy_rules::REBIRTHS] =
        qm::sat_inc(std::max<int64_t>(0, js::i64(s, legacy_rules::REBIRTHS, 0)));
    s[legacy_rules::RUN_BASE] = stat("earned");
    s[legacy_rules::RUN_PLAY] = js::num(js::at(s, "stats"), "play", 0.0);
    s["arrived"] = "r1";
    return gain;
}
