// Sea events: which kind visits the current harbour, when the next one is due and what it pays.
#include <algorithm>
#include <cmath>

#include "game/state/data_regions.h"
#include "game/state/data_sea.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

constexpr std::string_view STORM_AT_KEY = "storm_at";

// Whole coins worth `minutes` of income raised by the diver captain, never below `floor`.
int64_t sea_coins(double per_min, double minutes, double diver, int64_t floor) {
    const double v = std::floor(per_min * minutes * (1.0 + diver));
    return std::max(floor, std::isfinite(v) ? qm::to_i64(v) : floor);
}

}  // namespace

std::string_view Game::sea_kind() const {
    const std::string_view k = Data::region(js::str(s, "cur", "r1")).event;
    for (std::string_view known : {"storm", "fog", "whales", "ice", "monsoon"})
        if (k == known) return known;
    return "storm";
}

double Game::storm_at() const {
    const double at = js::num(s, STORM_AT_KEY, 0.0);
    return std::isfinite(at) ? at : 0.0;
}

void Game::schedule_first_sea_event() {
    if (storm_at() > 0.0) return;
    s[std::string(STORM_AT_KEY)] = js::num(js::at(s, "stats"), "play", 0.0) + Data::SEA_FIRST;
}

void Game::schedule_next_sea_event() {
    s[std::string(STORM_AT_KEY)] =
        js::num(js::at(s, "stats"), "play", 0.0) + rng.range(Data::SEA_GAP_MIN, Data::SEA_GAP_MAX);
}

bool Game::sea_event_due() const {
    // An unscheduled event is never due: the controller schedules the first one on entering.
    const double at = storm_at();
    return light_level() >= Data::SEA_LIGHT_LEVEL && at > 0.0 &&
           js::num(js::at(s, "stats"), "play", 0.0) >= at;
}

int64_t Game::whale_photo_coins() {
    return sea_coins(income_per_min(), Data::WHALE_PHOTO_MINUTES, capt_bonus("dalgic"),
                     Data::WHALE_PHOTO_FLOOR);
}

Json Game::sea_event_rewards(std::string_view kind) {
    const double minutes =
        kind == "whales" ? Data::SEA_REWARD_MINUTES_WHALES : Data::SEA_REWARD_MINUTES;
    const int64_t coins =
        sea_coins(income_per_min(), minutes, capt_bonus("dalgic"), Data::SEA_REWARD_FLOOR);
    return Json::array({Json{{"type", "coins"}, {"n", coins}},
                        Json{{"type", "pearls"}, {"n", Data::SEA_REWARD_PEARLS}}});
}
