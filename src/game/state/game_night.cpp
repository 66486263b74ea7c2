// Night by the device's clock and the night watchman's levels.
#include <algorithm>
#include <cmath>

#include "game/state/data_sea.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

constexpr std::string_view GUARD_KEY = "guard";
constexpr std::string_view FORCE_NIGHT_MARK = "force_night";
// Dusk runs from 19 to 21 h and dawn from 5 to 7 h; night is half dark or more.
constexpr double DUSK_FROM = 19.0, NIGHT_FROM = 21.0, NIGHT_UNTIL = 5.0, DAY_FROM = 7.0;
constexpr double NIGHT_AT = 0.5;

}  // namespace

// The mark overrides the clock when present, with its value held to 0…1. Otherwise 20:30 gives
// (20.5 − 19) / 2 = 0.75 and 6:00 gives 1 − 1 / 2 = 0.5.
double Game::darkness() const {
    if (has_mark(FORCE_NIGHT_MARK)) {
        const double k = js::num(mark(FORCE_NIGHT_MARK), 0.0);
        return std::isfinite(k) ? std::clamp(k, 0.0, 1.0) : 0.0;
    }
    const qm::LocalTime lt = clock().local_now();
    const double h = lt.hour + lt.minute / 60.0;
    if (h >= NIGHT_FROM || h < NIGHT_UNTIL) return 1.0;
    if (h >= DUSK_FROM) return (h - DUSK_FROM) / (NIGHT_FROM - DUSK_FROM);
    // Only hours from 5 up to 19 get this far, so the dawn slope needs no lower check.
    if (h < DAY_FROM) return 1.0 - (h - NIGHT_UNTIL) / (DAY_FROM - NIGHT_UNTIL);
    return 0.0;
}

bool Game::is_night() const {
    return darkness() >= NIGHT_AT;
}

double Game::night_luck() const {
    return is_night() ? Data::NIGHT_LUCK : 1.0;
}

int Game::guard_level() const {
    return std::clamp(js::num_int(s, GUARD_KEY, 0), 0, Data::GUARD_MAX);
}

// The price of going from this level to the next. The index is held to the last row, so asking at
// the top level stays inside the tables.
Game::GuardCost Game::guard_cost(int level) {
    const size_t i = size_t(std::clamp(level, 0, Data::GUARD_MAX - 1));
    const double v = std::floor(income_per_min() * Data::GUARD_MINS[i]);
    GuardCost c;
    c.coins = std::max(Data::GUARD_COIN_FLOOR, std::isfinite(v) ? qm::to_i64(v) : int64_t(0));
    c.pearls = Data::GUARD_PEARLS[i];
    return c;
}

bool Game::raise_guard() {
    const int level = guard_level();
    if (level >= Data::GUARD_MAX) return false;
    const GuardCost c = guard_cost(level);
    const int64_t pearls = js::i64(s, "pearls", 0);
    // Both currencies are checked before either is touched, and the pearls go down only after the
    // coins were spent, so a refused purchase costs nothing.
    if (pearls < c.pearls || js::i64(s, "coins", 0) < c.coins) return false;
    if (!spend(c.coins)) return false;
    s["pearls"] = pearls - c.pearls;
    s[std::string(GUARD_KEY)] = level + 1;
    return true;
}
