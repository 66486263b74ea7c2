/*
 * Draws a random weight for a caught fish, compares it with the best one stored under "records" in
 * the game state, and turns the outcome into a reward list. weigh() comes first, since it updates
 * the record and the giant count, and the Weighing it returns is what catch_rewards() chooses by.
 * catch_rewards() only builds the list and leaves the granting to its caller.
 */
#include "game/state/records.h"

#include <algorithm>
#include <cmath>

#include "game/state/data_fish.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace Records {

double base(std::string_view id) {
    return Data::is_fish(id) ? Data::fish(id).kg : 1.0;
}

double variant_size(std::string_view variant) {
    const Data::Variant* v = Data::find_variant(variant);
    return v ? v->size : 1.0;
}

double record(const Game& g, std::string_view id) {
    double kg = js::num(js::at(g.s, "records"), id, 0.0);
    // A stored value that is not finite or not positive counts as no record, so the next catch
    // replaces it.
    return std::isfinite(kg) && kg > 0.0 ? kg : 0.0;
}

std::string fmt_kg(double kg) {
    if (!std::isfinite(kg) || kg < 0.0) kg = 0.0;
    // Rounded in whole grams or tenths first and printed from integers, so 2.45 kg never shows
    // as "2.4" through a binary fraction and huge values cannot overflow a conversion.
    if (kg < 1.0) return std::to_string(std::llround(kg * 1000.0)) + " g";
    if (kg < 100.0) {
        long long tenths = std::llround(kg * 10.0);
        std::string out = std::to_string(tenths / 10);
        if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
        return out + " kg";
    }
    return std::to_string(qm::to_i64(std::round(kg))) + " kg";
}

Weighing weigh(Game& g, std::string_view id, std::string_view variant) {
    Weighing w;
    double z = std::clamp(g.rng.randfn(), -2.5, 3.2);
    double b = base(id);
    // A draw of 0 gives the base weight; the clamped ends give about 0.54 and 2.23 times it. At
    // variant size 1 a giant needs a draw of about 1.88 or more.
    w.kg = b * std::exp(0.25 * z) * variant_size(variant);
    double before = record(g, id);
    if (w.kg > before) {
        js::obj(g.s, "records")[std::string(id)] = w.kg;
        // The first weighing of a species sets its record quietly.
        w.record = before > 0.0;
    }
    if (w.kg >= GIANT * b) {
        w.giant = true;
        g.add_stat("giants", 1);
    }
    return w;
}

Json catch_rewards(Game& g, const Weighing& w) {
    Json out = Json::array();
    if (!w.giant && !w.record) return out;
    const double ipm = g.income_per_min();
    const double coins = std::floor(ipm * (w.giant ? 3.0 : 0.5));
    const int64_t floor = w.giant ? 200 : 50;
    // At 30 coins a minute a giant's 90 is raised to 200 and a record's 15 to 50; a catch that is
    // both is paid as a giant.
    out.push_back(Json{{"type", "coins"}, {"n", std::max(floor, qm::to_i64(coins))}});
    if (w.giant) out.push_back(Json{{"type", "speed"}, {"m", 15}, {"n", 1}});
    return out;
}

}  // namespace Records
