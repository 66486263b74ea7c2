// Offline earnings from a steady-state model of the harbour's chain: the slowest of its six
// stages sets the packs sold per second. The same model sizes other harbours' income and
// delivery orders, so it must stay cheap and depend on levels alone, never on the stores.
#include <algorithm>
#include <cmath>

#include "game/state/data_fish.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Seconds a carrier needs for a trip there and back, in the model.
constexpr double RAW_TRIP = 3.6;
constexpr double PACK_TRIP = 5.8;
// Fishers without a belt lose time walking their catch to the crate.
constexpr double WALK_SHARE = 0.88;
// Expected variant price factor of an unboosted catch: 0.909 × 1 + 0.08 × 2 + 0.01 × 5 +
// 0.001 × 20.
constexpr double VARIANT_MEAN = 1.139;

}  // namespace

bool Game::is_automated() const {
    for (std::string_view id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        if (lvl(id) < 1) return false;
    return true;
}

double Game::chain_rate() const {
    const double fishers = lvl_clamped("fisher") * net_count() / fisher_dur_at(lvl("fisherSkill"));
    const double fish_stage =
        lvl("belt") > 0 ? std::min(fishers, belt_rate_at(lvl("belt"))) : fishers * WALK_SHARE;
    const double raw_stage = lvl("rawBelt") > 0
                                 ? line_rate_at(lvl("rawBelt"))
                                 : lvl_clamped("rawCarrier") * carrier_load() / RAW_TRIP;
    const double proc_stage = proc_slots() * batch_size() / proc_dur_at(lvl("procSpeed"));
    const double pack_stage = lvl("packBelt") > 0
                                  ? line_rate_at(lvl("packBelt"))
                                  : lvl_clamped("packCarrier") * carrier_load() / PACK_TRIP;
    const double checkout = bulk_size() / serve_dur_at(lvl("counterSpeed"));
    const double demand = bulk_size() / demand_interval();
    return std::min({fish_stage, raw_stage, proc_stage, pack_stage, checkout, demand});
}

double Game::avg_pack_value() const {
    double sum_w = 0.0, sum_wp = 0.0;
    for (const std::string& id : unlocked_fish()) {
        const Data::Fish& f = Data::fish(id);
        sum_w += f.w;
        sum_wp += f.w * f.price;
    }
    if (!(sum_w > 0.0)) return 0.0;
    return sum_wp / sum_w * VARIANT_MEAN * perm_mult();
}

double Game::offline_eff() const {
    return 0.01 * (1 + guard_level());
}

qm::Json Game::compute_offline(double sec) {
    if (!is_automated() || !(sec >= 60.0)) return Json::object();
    const double el = std::min(sec, (OFFLINE_HOURS + rlvl("shift")) * 3600.0);
    const double eff = offline_eff();
    const double rate = chain_rate();
    const double others = other_regions_rate();
    const int64_t packs = qm::to_i64(std::floor(rate * el * eff));
    const int64_t coins =
        qm::to_i64(std::floor((rate * avg_pack_value() + others + town_rate()) * el * eff));
    if (coins <= 0) return Json::object();
    return Json{{"el", el}, {"packs", packs}, {"coins", coins}, {"eff", eff}};
}
