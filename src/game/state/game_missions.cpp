// Daily missions: three a calendar day, the same three for everyone on that date.
#include <algorithm>
#include <cmath>

#include "game/state/data.h"
#include "game/state/data_chests.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Sizes both reward tables and bounds the draw, so raising it means adding entries to PEARLS and
// MINS and keeping at least that many distinct kinds to draw from.
constexpr int MISSIONS_A_DAY = 3;
constexpr int PEARLS[MISSIONS_A_DAY] = {2, 3, 5};
constexpr double MINS[MISSIONS_A_DAY] = {2.0, 3.0, 5.0};
// New players get only missions their harbour can already do.
constexpr int64_t STARTER_BELOW_SOLD = 30;
constexpr std::string_view STARTER_KINDS[] = {"sell", "catch", "collect", "rare"};

// The clamp comes after the rounding, so a rounded value can't leave the range.
int64_t nice_clamped(double v, int64_t lo, int64_t hi) {
    return std::clamp<int64_t>(Data::round_nice(v), lo, hi);
}

// Current value of the counter a mission kind measures.
int64_t counter_value(const Game& g, const Data::MissionKind& mk) {
    if (mk.counter.empty()) return 0;
    if (mk.counter == "gifts") return js::i64(g.s, "gifts", 0);
    return g.stat(mk.counter);
}

}  // namespace

// Targets for selling and catching grow with the player's totals so far, within fixed bounds: 1000
// packs sold give 250 before rounding, and 100 give 25, lifted to 40. An unknown kind gets 0.
int64_t Game::mission_target(std::string_view kind) {
    const int64_t catches = stat("catches");
    if (kind == "sell") return nice_clamped(static_cast<double>(stat("sold")) * 0.25, 40, 50000);
    if (kind == "catch") return nice_clamped(static_cast<double>(catches) * 0.2, 25, 50000);
    if (kind == "earn") return Data::round_nice(std::max(400.0, income_per_min() * 25.0));
    // Runs from 5 to 30: 120 purchases give 5 + 10 = 15, and from 300 on the added part stays at
    // 25.
    if (kind == "upgrade")
        return 5 + std::min<int64_t>(25, std::max<int64_t>(0, stat("buys")) / 12);
    if (kind == "gift") return 3;
    if (kind == "chest") return 2;
    if (kind == "rare") return catches < 2000 ? 3 : 10;
    if (kind == "collect") return 15;
    return 0;
}

// Does nothing while the stored day is today and its list has entries, so it can be called
// repeatedly. Otherwise it replaces the whole record, including unfinished missions and the bonus
// flag.
void Game::refresh_missions() {
    const std::string day = today();
    const Json& cur = js::at(s, "missions");
    const Json& list = js::at(cur, "list");
    if (js::str(cur, "day", "") == day && list.is_array() && !list.empty()) return;

    // A generator of its own, seeded from the date: the game's source is left untouched, so
    // refreshing missions never changes which fish bite next.
    qm::Rng gen;
    // The draw depends on the date and on the candidate list, so a player still on the starter
    // list can get other missions than the rest on the same day.
    gen.seed_text(day);
    std::vector<std::string_view> cands;
    if (stat("sold") < STARTER_BELOW_SOLD)
        cands.assign(std::begin(STARTER_KINDS), std::end(STARTER_KINDS));
    else
        for (const Data::MissionKind& mk : Data::MISSION_KINDS) cands.push_back(mk.k);

    std::vector<std::string_view> chosen;
    // A repeated kind is dropped and drawn again, so the loop ends only if the candidates hold at
    // least three different kinds. The starter list has four.
    while (chosen.size() < MISSIONS_A_DAY) {
        std::string_view k =
            cands[static_cast<size_t>(gen.index(static_cast<int64_t>(cands.size())))];
        if (std::find(chosen.begin(), chosen.end(), k) == chosen.end()) chosen.push_back(k);
    }

    Json out = Json::array();
    for (int i = 0; i < MISSIONS_A_DAY; ++i) {
        const Data::MissionKind& mk = Data::mission_kind(chosen[static_cast<size_t>(i)]);
        const int64_t n = mission_target(mk.k);
        // Target and starting count are frozen here, so later growth doesn't move the goal. The
        // place in the draw sets the reward: the first kind drawn carries 2 pearls and 2 minutes
        // of income, the third 5 and 5.
        out.push_back(Json{{"k", mk.k},
                           {"base", counter_value(*this, mk)},
                           {"n", n},
                           {"done", false},
                           {"pearls", PEARLS[i]},
                           {"mins", MINS[i]}});
    }
    // This replaces the record that cur and list may refer into, so neither may be read after it.
    s["missions"] = Json{{"day", day}, {"list", std::move(out)}, {"bonus", false}};
}

int64_t Game::mission_progress(const Json& m) const {
    const Data::MissionKind& mk = Data::mission_kind(js::str(m, "k", ""));
    if (mk.k.empty()) return 0;
    // Never below zero, even if a counter was reset under a running mission.
    const int64_t now_v = std::max<int64_t>(0, counter_value(*this, mk));
    // Both sides are held at zero or more before subtracting, so a negative base can't add
    // progress and the difference can't overflow. A base of 120 and a counter of 150 give 30.
    return std::max<int64_t>(0, now_v - std::max<int64_t>(0, js::i64(m, "base", 0)));
}

std::string Game::mission_text(const Json& m) const {
    const Data::MissionKind& mk = Data::mission_kind(js::str(m, "k", ""));
    if (mk.k.empty()) return "";
    const int64_t n = js::i64(m, "n", 0);
    const double v = static_cast<double>(n);
    return t(mk.key, {mk.k == "earn" ? money(v) : fmt(v)});
}

// Counts missions that reached their target but aren't marked done, plus one for the day's bonus
// once all are done and it is still untaken.
int Game::missions_claimable() const {
    const Json& ms = js::at(s, "missions");
    const Json& list = js::at(ms, "list");
    if (!list.is_array() || list.empty()) return 0;
    int count = 0;
    bool all_done = true;
    for (const Json& m : list) {
        const bool done = js::boolean(m, "done", false);
        all_done = all_done && done;
        // An unknown kind has progress 0 and would pass the comparison if its target were missing
        // or 0, so it is ruled out first.
        if (!done && !Data::mission_kind(js::str(m, "k", "")).k.empty() &&
            mission_progress(m) >= js::i64(m, "n", 0))
            ++count;
    }
    if (all_done && !js::boolean(ms, "bonus", false)) ++count;
    return count;
}

// Coins follow the income at the moment of the call, not when the mission was drawn: 1000 a minute
// and 3 minutes give 3000. The floor of 150 also covers an income that isn't finite.
Json Game::mission_rewards(const Json& m) {
    const double mins = std::max(0.0, js::num(m, "mins", 0.0));
    double coins = income_per_min() * mins;
    int64_t c = std::isfinite(coins) ? qm::to_i64(std::floor(coins)) : 0;
    return Json::array(
        {Json{{"type", "coins"}, {"n", std::max<int64_t>(150, c)}},
         Json{{"type", "pearls"}, {"n", std::max<int64_t>(0, js::i64(m, "pearls", 0))}},
         Json{{"type", "speed"}, {"m", 15}, {"n", 1}}});
}
