// The bottleneck rule: which station holds the automatic chain back, read from the current
// harbour's stores and the customers waiting. The sign that shows it is the Bottleneck
// controller's.
#include <algorithm>

#include "game/state/data.h"
#include "game/state/game_state.h"

namespace js = qm::js;

namespace hint_rules {
// The record key of the tips' and the bottleneck's counts.
constexpr const char* HINTS = "hints";
}  // namespace hint_rules

int Game::hint_shown(std::string_view id) const {
    return std::max(0, js::num_int(js::at(s, hint_rules::HINTS), id, 0));
}

void Game::count_hint(std::string_view id) {
    js::add_int(js::obj(s, hint_rules::HINTS), id, 1);
}

std::string Game::bottleneck_at(int queue) const {
    // Until fishers and the machine work by themselves every station waits on the player.
    if (lvl("autoProc") <= 0 || lvl("fisher") <= 0) return "";
    const int64_t shelf = js::len(js::at(s, "shelf"));
    const int64_t out = js::len(js::at(s, "proc_out"));
    const int64_t in = js::len(js::at(s, "proc_in"));
    const int64_t crate = js::len(js::at(s, "crate"));
    std::string found;
    if (shelf >= shelf_cap() && queue >= 3) {
        found = "counter";  // the checkout is too slow
    } else if (queue >= 2 && shelf == 0) {
        // Customers wait at an empty counter: the first stage upstream that holds goods is the
        // one that does not pass them on.
        if (out >= 2)
            found = "counter";
        else if (in >= 2)
            found = "proc";
        else if (crate >= 2)
            found = "crate";
        else
            found = "dock";
    } else if (crate >= crate_cap()) {
        found = "crate";
    }
    const Data::Station& st = Data::station(found);
    if (!st.valid() || (st.plot && !plot_built(st.id))) return "";
    return found;
}
