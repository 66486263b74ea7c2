// Capacities and durations: what each upgrade level means for the harbour simulation. Every
// level comes from the save, so each reader clamps it to the range its table or formula knows.
#include <algorithm>
#include <cmath>

#include "game/state/data.h"
#include "game/state/game_state.h"

namespace {

// A level as a formula exponent: negative levels from a damaged save count as 0, and levels far
// past any maximum cannot push a power to infinity or zero.
double exp_level(int64_t level) {
    return static_cast<double>(std::clamp<int64_t>(level, 0, 10000));
}

// Shares of a duration taken off by research "hands"; 10 levels at most, so it never reaches 0.
double hands_factor(const Game& g) {
    return 1.0 - 0.05 * g.rlvl("hands");
}

}  // namespace

int Game::lvl_clamped(std::string_view id) const {
    return std::clamp(lvl(id), 0, upgrade_max(id));
}

int Game::carry_cap() const {
    return Data::tv("basket", lvl("basket"));
}
int Game::crate_cap() const {
    return Data::tv("crate", lvl("crateCap"));
}
int Game::proc_cap() const {
    return Data::tv("proc", lvl("procCap"));
}
int Game::shelf_cap() const {
    return Data::tv("shelf", lvl("shelfCap")) + 4 * lvl_clamped("dock");
}
int Game::net_count() const {
    return Data::tv("net", lvl("net"));
}
int Game::carrier_load() const {
    return Data::tv("carrier", lvl("carrierCap"));
}
int Game::batch_size() const {
    return Data::tv("batch", lvl("batch"));
}
int Game::bulk_size() const {
    return Data::tv("bulk", lvl("bulk"));
}

double Game::fisher_dur_at(int64_t level) const {
    return std::max(2.5, 9.0 * std::pow(0.88, exp_level(level)));
}

double Game::proc_dur_at(int64_t level) const {
    return std::max(0.8, 5.0 * std::pow(0.9, exp_level(level))) * hands_factor(*this) /
           (1.0 + capt_bonus("usta"));
}

double Game::serve_dur_at(int64_t level) const {
    return std::max(0.4, 3.0 * std::pow(0.82, exp_level(level))) * hands_factor(*this);
}

int Game::proc_slots() const {
    return 1 + lvl_clamped("procSlot");
}

double Game::quality_mult() const {
    return 1.0 + 0.15 * lvl_clamped("quality");
}

int Game::fisher_slots() const {
    return lvl("dock") > 0 ? 8 : 3;
}

double Game::belt_rate_at(int64_t level) const {
    std::span<const int> b = Data::BELT();
    return b[static_cast<size_t>(
        std::clamp<int64_t>(level, 0, static_cast<int64_t>(b.size()) - 1))];
}

int64_t Game::belt_max() const {
    return std::max<int64_t>(200, static_cast<int64_t>(30.0 * belt_rate_at(lvl("belt"))));
}

double Game::line_rate_at(int64_t level) const {
    std::span<const int> b = Data::LINE_BELT();
    return b[static_cast<size_t>(
        std::clamp<int64_t>(level, 0, static_cast<int64_t>(b.size()) - 1))];
}

bool Game::has_line_belt() const {
    return lvl("rawBelt") > 0 || lvl("packBelt") > 0;
}

double Game::demand_interval() const {
    double sold = static_cast<double>(std::clamp<int64_t>(stat("sold"), 0, 1500));
    double b = sold / 150.0 + 0.6 * lvl_clamped("dock") + 0.2 * lvl_clamped("counterSpeed") +
               0.15 * lvl_clamped("shelfCap");
    double interval = std::max(0.3, 5.0 / (1.0 + b));
    return rush_left() > 0.0 ? interval * 0.45 : interval;
}
