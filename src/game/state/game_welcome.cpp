// The earnings of the time away, from the moment the harbour counts them to the moment the
// player collects them. They wait in the record in between, saved with every save: a player who
// closes the game, or whose phone kills it, before pressing COLLECT finds them waiting at the
// next start, and the same absence is never counted twice because counting it moves the
// "last_save" stamp on in the same record.
#include <algorithm>
#include <cmath>

#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

Json Game::note_offline() {
    const double last = js::num(s, "last_save", now());
    Json r = compute_offline(now() - last);
    s["last_save"] = now();
    if (!r.empty()) {
        Json due = offline_pending();
        if (due.empty()) {
            due = std::move(r);
        } else {
            // A start that was never collected, then another absence: both are owed.
            due["el"] = js::num(due, "el", 0.0) + js::num(r, "el", 0.0);
            js::add_int(due, "packs", js::i64(r, "packs", 0));
            js::add_int(due, "coins", js::i64(r, "coins", 0));
            due["eff"] = js::num(r, "eff", 0.01);
        }
        s[std::string(OFFLINE_PENDING)] = std::move(due);
    }
    return offline_pending();
}

Json Game::offline_pending() const {
    const Json& due = js::at(s, OFFLINE_PENDING);
    const int64_t coins = js::i64(due, "coins", 0);
    if (!due.is_object() || coins <= 0) return Json::object();
    double el = js::num(due, "el", 0.0);
    double eff = js::num(due, "eff", 0.01);
    return Json{{"el", std::isfinite(el) ? std::max(0.0, el) : 0.0},
                {"packs", std::max<int64_t>(0, js::i64(due, "packs", 0))},
                {"coins", coins},
                {"eff", std::isfinite(eff) && eff > 0.0 ? eff : 0.01}};
}

int64_t Game::grant_offline() {
    const int64_t coins = js::i64(offline_pending(), "coins", 0);
    s.erase(std::string(OFFLINE_PENDING));
    earn(coins, "offline");
    return coins;
}
