// The town's rules: what a plot costs and what locks it, and the cannery's, restaurant's and truck
// depot's factors from the current harbour's upgrades. town_rate() is the steady-state model of
// the town's income that offline earnings and the other harbours' income read, so like the
// chain model it depends on levels alone, never on what the stores hold.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/state/data.h"
#include "game/state/data_fish.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

double exp_level(int64_t level) {
    return static_cast<double>(std::clamp<int64_t>(level, 0, 10000));
}

double hands_factor(const Game& g) {
    return 1.0 - 0.05 * g.rlvl("hands");
}

// Fields 1 and 2 of "<kind>|<fish>|<variant>".
void split_item(std::string_view item, std::string_view& fish, std::string_view& variant) {
    fish = variant = {};
    const size_t a = item.find('|');
    if (a == std::string_view::npos) return;
    const size_t b = item.find('|', a + 1);
    fish = item.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
    if (b != std::string_view::npos) variant = item.substr(b + 1);
}

// The store an item of each kind belongs in, when it turns up where it does not: raw fish wait in
// the stock crate, packs on the shelf, cans on the cannery's pallet.
const char* home_of(std::string_view item) {
    if (item.starts_with("raw|")) return "crate";
    if (item.starts_with("pack|")) return "shelf";
    if (item.starts_with("can|")) return "can_out";
    return nullptr;
}

// Items on their way home: collected while the lists are walked and put down afterwards, so no
// list changes under a loop that walks it.
using Strays = std::vector<std::pair<const char*, Json>>;

void stray(Strays& away, Json& v) {
    if (const char* home = v.is_string() ? home_of(v.get_ref<const std::string&>()) : nullptr)
        away.emplace_back(home, std::move(v));
}

// Keeps in `list` only the items starting with `keep`; the others go home, anything that is no
// item at all is dropped.
void sort_out(Json& list, std::string_view keep, Strays& away) {
    Json kept = Json::array();
    for (Json& v : list) {
        if (v.is_string() && v.get_ref<const std::string&>().starts_with(keep))
            kept.push_back(std::move(v));
        else
            stray(away, v);
    }
    list = std::move(kept);
}

}  // namespace

// ---- plots -----------------------------------------------------------------------------------

bool Game::plot_built(std::string_view id) const {
    return js::num(js::at(s, "plots"), id, 0.0) < 0.0;
}

double Game::plot_paid(std::string_view id) const {
    const double v = js::num(js::at(s, "plots"), id, 0.0);
    return v > 0.0 ? v : 0.0;
}

int64_t Game::plot_cost(std::string_view id) const {
    return Data::round_nice(Data::plot(id).cost * region_cost_mult());
}

int64_t Game::plot_price_left(std::string_view id) const {
    const double left = static_cast<double>(plot_cost(id)) - std::floor(plot_paid(id));
    return left > 0.0 ? qm::to_i64(left) : 0;
}

std::string Game::plot_name(std::string_view id) const {
    const Data::Plot& p = Data::plot(id);
    return p.valid() ? nm(p) : std::string(id);
}

std::string Game::plot_lock(std::string_view id) const {
    const Data::Plot& p = Data::plot(id);
    if (!p.valid()) return "";
    const int need = light_level_for(id);
    if (light_level() < need) return t("lockLight", {need});
    if (!p.after.empty() && !plot_built(p.after)) return t("lockAfter", {plot_name(p.after)});
    if (stat("sold") < p.req) return t("lockSell", {p.req});
    return "";
}

const Data::Plot& Game::next_plot() const {
    static const Data::Plot empty{};
    for (const Data::Plot& p : Data::PLOTS())
        if (!plot_built(p.id) && plot_lock(p.id).empty()) return p;
    return empty;
}

bool Game::buy_plot(std::string_view id) {
    if (!Data::plot(id).valid() || plot_built(id) || !plot_lock(id).empty()) return false;
    if (!spend(plot_price_left(id))) return false;
    js::obj(s, "plots")[std::string(id)] = -1.0;
    return true;
}

// ---- cannery ---------------------------------------------------------------------------------

int Game::can_cap() const {
    return Data::tv("cancap", lvl("canCap"));
}

int Game::can_batch() const {
    return Data::tv("canbatch", lvl("canBatch"));
}

int Game::can_slots() const {
    return 1 + lvl_clamped("canSlots");
}

double Game::can_dur() const {
    return std::max(1.2, 8.0 * std::pow(0.9, exp_level(lvl("canSpeed")))) * hands_factor(*this);
}

double Game::can_mult(std::string_view fish) const {
    return Data::fish(fish).can ? 3.0 : 1.4;
}

int64_t Game::can_value(std::string_view item) const {
    std::string_view fish, variant;
    split_item(item, fish, variant);
    const double v = Data::fish(fish).price * Data::variant_mult(variant) * perm_mult() *
                     temp_mult() * can_mult(fish) * town_mult();
    return std::max<int64_t>(1, qm::to_i64(std::round(v)));
}

double Game::town_mult() const {
    return (1.0 + capt_bonus("asci")) * event_factor("town");
}

// ---- restaurant ------------------------------------------------------------------------------

int Game::table_count() const {
    return 2 + lvl_clamped("tables");
}

double Game::eat_time() const {
    return std::max(3.0, 14.0 * std::pow(0.88, exp_level(lvl("chef")))) * hands_factor(*this);
}

double Game::menu_mult() const {
    return (2.0 + 0.2 * lvl_clamped("menu")) * town_mult();
}

// ---- truck depot -----------------------------------------------------------------------------

int64_t Game::order_size() const {
    return qm::to_i64(std::round(20.0 * std::pow(1.35, lvl_clamped("truckSize"))));
}

double Game::order_time() const {
    return 120.0 + 20.0 * lvl_clamped("truckTime");
}

double Game::load_rate() const {
    return 2.0 * std::pow(1.3, lvl_clamped("truckLoad"));
}

double Game::truck_mult() const {
    return 1.0 + capt_bonus("reis");
}

double Game::town_rate() const {
    const bool cannery = plot_built("cannery"), depot = plot_built("trucks");
    const bool restaurant = plot_built("restaurant");
    if (!cannery && !depot && !restaurant) return 0.0;
    const double pv = avg_pack_value();
    double r = 0.0;
    // A table turns over once per meal plus the walk in and out; the pack itself would have sold
    // at the stall anyway, so only what the menu adds on top counts.
    if (restaurant) r += table_count() / (eat_time() + 4.0) * pv * (menu_mult() - 1.0);
    // Cans leave only by truck: the lines' output, or what the orders take when they are the
    // narrower end (an order every order time × 0.6 plus the cool-down).
    if (cannery && depot && lvl("canWorker") > 0) {
        const double made = can_slots() * can_batch() / can_dur();
        const double taken = static_cast<double>(order_size()) / (order_time() * 0.6 + 25.0);
        r += std::min(made, taken) * pv * 1.8 * 1.5;
    }
    return std::isfinite(r) ? std::max(0.0, r) : 0.0;
}

// ---- damaged records ---------------------------------------------------------------------------

void Game::town_fixups() {
    // Every list this touches exists first: adding a key to the record later could move the
    // members that references below point into.
    for (const char* key : {"crate", "shelf", "cargo", "can_in", "can_out", "can_jobs"})
        js::arr(s, key);
    Json& plots = js::obj(s, "plots");
    Json& order = js::obj(s, "order");
    for (auto it = plots.begin(); it != plots.end();) {
        if (js::is_num(it.value()))
            ++it;
        else
            it = plots.erase(it);
    }
    Strays away;
    sort_out(s["can_in"], "raw|", away);
    sort_out(s["can_out"], "can|", away);

    // Batches: a record with its raw items and the seconds filled; anything else in a batch goes
    // home like a stray item, and a batch left empty is dropped.
    Json good = Json::array();
    for (Json& job : s["can_jobs"]) {
        if (!job.is_object()) continue;
        Json items = js::arr(job, "items");
        sort_out(items, "raw|", away);
        if (items.empty()) continue;
        const double t = js::num(job, "t", 0.0);
        good.push_back(
            Json{{"items", std::move(items)}, {"t", std::isfinite(t) && t > 0 ? t : 0.0}});
    }
    s["can_jobs"] = std::move(good);

    // The player carries raw fish or packs only: cans in the hands of an edited save would never
    // be put down anywhere.
    Json kept = Json::array();
    for (Json& v : s["cargo"]) {
        if (v.is_string() && v.get_ref<const std::string&>().starts_with("can|"))
            stray(away, v);
        else
            kept.push_back(std::move(v));
    }
    s["cargo"] = std::move(kept);

    // The order: its kind decides what its hand may hold; an order of no known kind, or one
    // that needs nothing, ends and its whole hand goes home.
    if (!order.empty()) {
        const std::string kind = js::str(order, "kind", "");
        const double need = js::num(order, "need", 0.0), have = js::num(order, "have", 0.0);
        const double left = js::num(order, "left", 0.0), value = js::num(order, "value", 0.0);
        const bool sound = (kind == "can" || kind == "pack") && need >= 1.0 && std::isfinite(need);
        Json hand = js::arr(order, "hand");
        if (sound)
            sort_out(hand, kind + "|", away);
        else
            for (Json& v : hand) stray(away, v);
        if (sound) {
            order["need"] = qm::to_i64(need);
            order["have"] = std::isfinite(have) && have > 0 ? qm::to_i64(have) : 0;
            order["left"] = std::isfinite(left) ? left : 0.0;
            order["value"] = std::isfinite(value) && value > 0 ? value : 0.0;
            order["hand"] = std::move(hand);
        } else {
            order = Json::object();
        }
    }
    for (auto& [home, v] : away) s[home].push_back(std::move(v));
}
