// The first-play guide and the goal card after it. The guide only ever moves forward, one step
// per goal reached; a save whose counters are already past several goals completes them in one
// frame, each paying its reward, so an old player loses nothing by the guide arriving late.
#include <algorithm>
#include <cmath>

#include "game/state/data.h"
#include "game/state/data_guide.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/state/layout.h"

using qm::Json;
namespace js = qm::js;

namespace {

// The ground point a step points at: the centre of its zone, or its station.
bool step_target(const Data::GuideStep& st, double& x, double& z) {
    struct ZoneName {
        std::string_view name;
        harbour::Zone zone;
    };
    static constexpr ZoneName ZONES[] = {{"spot", harbour::Z_SPOT},
                                         {"proc_in", harbour::Z_PROC_IN},
                                         {"proc_out", harbour::Z_PROC_OUT},
                                         {"shelf", harbour::Z_SHELF},
                                         {"till", harbour::Z_REGISTER}};
    for (const ZoneName& zn : ZONES)
        if (zn.name == st.target) {
            x = zn.zone.x;
            z = zn.zone.z;
            return true;
        }
    const Data::Station& station = Data::station(st.target);
    if (!station.valid()) return false;
    x = station.x;
    z = station.z;
    return true;
}

}  // namespace

int Game::guide_index() const {
    const double v = js::num(s, "guide", 0.0);
    if (!std::isfinite(v) || v <= 0.0) return 0;
    return v >= Data::GUIDE_STEPS ? Data::GUIDE_STEPS : static_cast<int>(v);
}

int64_t Game::guide_progress(int step) const {
    if (step < 0 || step >= Data::GUIDE_STEPS) return 0;
    const Data::GuideStep& st = Data::GUIDE()[static_cast<size_t>(step)];
    return st.upgrade ? lvl(st.counter) : stat(st.counter);
}

bool Game::guide_advance(int& reward) {
    reward = 0;
    const int i = guide_index();
    if (i >= Data::GUIDE_STEPS) return false;
    const Data::GuideStep& st = Data::GUIDE()[static_cast<size_t>(i)];
    if (guide_progress(i) < st.goal) return false;
    s["guide"] = i + 1;
    reward = st.reward;
    earn(st.reward, "guide");
    return true;
}

int64_t Game::big_goal_target(int64_t earned) {
    // The first power of ten above the earnings, found by multiplying: a logarithm of
    // 999 999 999 999 999 in floating point can land on the power itself and stop one short.
    constexpr int64_t TOP = 1'000'000'000'000'000'000LL;
    int64_t p = 1;
    while (p <= earned && p < TOP) p *= 10;
    return std::max<int64_t>(1000, p);
}

GuideGoal Game::guide_goal(std::span<const GuidePlot> plots) {
    GuideGoal goal;
    const int64_t coins = std::max<int64_t>(0, js::i64(s, "coins", 0));
    const int i = guide_index();
    if (i < Data::GUIDE_STEPS) {
        const Data::GuideStep& st = Data::GUIDE()[static_cast<size_t>(i)];
        goal.kind = GuideGoal::Kind::Step;
        goal.index = i;
        goal.a = static_cast<double>(guide_progress(i));
        goal.b = st.goal;
        if (st.upgrade) {
            goal.locked = !upgrade_lock(st.counter).empty();
            if (!goal.locked) {
                // What the player is saving toward, as plain numbers like every guide bar.
                const int64_t price = upgrade_cost(st.counter);
                goal.a = static_cast<double>(std::min(coins, price));
                goal.b = static_cast<double>(price);
            }
        }
        if (!goal.locked) goal.has_target = step_target(st, goal.x, goal.z);
        return goal;
    }

    // The town's next plot, when the lighthouse stands in its way or it can be bought now.
    const GuidePlot* buyable = nullptr;
    const GuidePlot* waiting = nullptr;
    int buyable_at = 0;
    for (size_t k = 0; k < plots.size(); ++k) {
        const GuidePlot& p = plots[k];
        if (p.built) continue;
        if (!p.locked && !buyable) buyable = &p, buyable_at = static_cast<int>(k);
        if (p.light > light_level() && !waiting) waiting = &p;
    }
    const bool light_top = lvl("light") >= upgrade_max("light");
    if (!buyable && waiting && !light_top) {
        const int64_t price = upgrade_cost("light");
        const Data::Station& light = Data::station("light");
        goal.kind = GuideGoal::Kind::Light;
        goal.index = waiting->light;
        goal.a = static_cast<double>(std::min(coins, price));
        goal.b = static_cast<double>(price);
        goal.money = true;
        goal.has_target = true;
        goal.x = light.x;
        goal.z = light.z;
        return goal;
    }
    if (buyable) {
        goal.kind = GuideGoal::Kind::Build;
        goal.index = buyable_at;
        // The wallet toward the price: a plot is always bought whole, so what was paid toward
        // it alone is 0 in play and would leave the bar empty.
        const int64_t price = std::max<int64_t>(0, buyable->price);
        const int64_t paid = std::clamp<int64_t>(buyable->paid, 0, price);
        goal.a = static_cast<double>(paid + std::min(coins, price - paid));
        goal.b = static_cast<double>(price);
        goal.money = true;
        goal.has_target = true;
        goal.x = buyable->x;
        goal.z = buyable->z;
        return goal;
    }

    const Data::Region& next = next_region();
    if (next.valid()) {
        goal.kind = GuideGoal::Kind::Region;
        goal.index = Data::region_index(next.id);
        goal.a = static_cast<double>(coins);
        goal.b = static_cast<double>(next.price);
        goal.money = true;
        const Json v = voyage();
        const int got = js::num_int(v, "got", 0);
        if (!v.empty() && got >= 0 && got < static_cast<int>(Data::VOYAGE_STEPS.size())) {
            goal.voyage_pct = static_cast<int>(std::floor(voyage_frac() * 100.0));
            goal.voyage_next =
                static_cast<int>(std::lround(Data::VOYAGE_STEPS[static_cast<size_t>(got)] * 100.0));
        }
        return goal;
    }

    const int64_t earned = std::max<int64_t>(0, stat("earned"));
    goal.kind = GuideGoal::Kind::Big;
    goal.a = static_cast<double>(earned);
    goal.b = static_cast<double>(big_goal_target(earned));
    goal.money = true;
    return goal;
}

std::string Game::guide_title(const GuideGoal& goal) const {
    if (goal.kind == GuideGoal::Kind::Big) return t("bigGoal");
    std::string title = t("goal");
    if (goal.kind == GuideGoal::Kind::Region && goal.voyage_pct >= 0)
        title += "  🎁 " + std::to_string(goal.voyage_pct) + "%→" +
                 std::to_string(goal.voyage_next) + "%";
    return title;
}

std::string Game::guide_text(const GuideGoal& goal, std::span<const GuidePlot> plots) const {
    switch (goal.kind) {
        case GuideGoal::Kind::Step: {
            const int i = std::clamp(goal.index, 0, Data::GUIDE_STEPS - 1);
            const Data::GuideStep& st = Data::GUIDE()[static_cast<size_t>(i)];
            if (goal.locked) return upgrade_lock(st.counter);
            return t(st.key);
        }
        case GuideGoal::Kind::Light:
            return t("lightGoal", {goal.index});
        case GuideGoal::Kind::Build: {
            const size_t k = static_cast<size_t>(std::max(0, goal.index));
            return t("buildGoal", {k < plots.size() ? plot_name(plots[k].id) : std::string()});
        }
        case GuideGoal::Kind::Region:
            return t("openRegion", {nm(Data::region_at(goal.index))});
        case GuideGoal::Kind::Big:
            break;
    }
    return t("bigGoal");
}
