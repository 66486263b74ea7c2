// Harbours, the voyage meter and the lighthouse. Harbours open in order, each behind a fully
// grown predecessor and a price; the voyage meter pays along the way; the lighthouse level of a
// harbour opens features for the whole game.
#include <algorithm>
#include <cmath>

#include "game/state/data.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Static, because next_region returns a reference that must outlive the call. Callers tell it
// apart with valid().
const Data::Region& empty_region() {
    static const Data::Region empty{};
    return empty;
}

}  // namespace

int Game::region_index() const {
    return Data::region_index(js::str(s, "cur", "r1"));
}

// Each "haggle" level takes 3 % off the harbour's factor: level 5 multiplies it by 0.85.
double Game::region_cost_mult() const {
    return Data::region_at(region_index()).cost * (1.0 - 0.03 * rlvl("haggle"));
}

const Data::Region& Game::next_region() const {
    for (const Data::Region& r : Data::REGIONS())
        if (!region_owned(r.id)) return r;
    return empty_region();
}

// Starts a new record whenever the next harbour changes, so buying one resets the meter and its
// steps. Returns an empty object when no harbour is left or the "map" feature is closed.
const Json& Game::voyage() {
    // Read several times a second by the harbour's slow clock: the record's own object, not a
    // copy of it.
    static const Json none = Json::object();
    const Data::Region& next = next_region();
    if (!next.valid() || !has_feat("map")) return none;
    Json& v = js::obj(s, "voyage");
    if (js::str(v, "r", "") != next.id) {
        // "e" keeps the lifetime earnings at the start, so only what is earned afterwards moves
        // the meter.
        v = Json{
            {"r", std::string(next.id)}, {"e", std::max<int64_t>(0, stat("earned"))}, {"got", 0}};
    }
    return v;
}

// With a price of 10000, a start of 4000 and 6500 earned by now, the share is 0.25. Spending coins
// doesn't lower it, as it follows earnings and not the purse.
double Game::voyage_frac() {
    const Json& v = voyage();
    if (v.empty()) return 0.0;
    const double price = static_cast<double>(Data::region(js::str(v, "r", "")).price);
    if (!(price > 0.0)) return 1.0;
    double f = (static_cast<double>(stat("earned")) - js::num(v, "e", 0.0)) / price;
    return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

Json Game::voyage_reward(int i) const {
    const int step = std::clamp(i, 0, static_cast<int>(Data::VOYAGE_STEPS.size()) - 1);
    const Json& v = js::at(s, "voyage");
    std::string rid = js::str(v, "r", "");
    if (rid.empty()) rid = std::string(next_region().id);
    const int ri = Data::region_index(rid);
    // Pearls rise with the step and the harbour: step 0 towards harbour index 3 gives 5 + 10 = 15,
    // with a boost of 600.
    return Json::array({{{"type", "pearls"}, {"n", 5 * (step + 1) + 5 * (ri - 1)}},
                        {{"type", "boost"}, {"n", 600 + 300 * step}}});
}

// An empty string means nothing stands in the way, but an index out of range returns it too, so
// buy_region checks the index itself.
std::string Game::region_ready(int index) const {
    if (index < 1 || index >= static_cast<int>(Data::REGIONS().size())) return "";
    const Data::Region& prev = Data::region_at(index - 1);
    const std::string name = nm(prev);
    if (!region_owned(prev.id)) return "🔒 " + name;
    // The predecessor's levels: live when the player stands in it, else from its snapshot.
    const bool live = js::str(s, "cur", "r1") == prev.id;
    const Json& up = live ? js::at(s, "up") : js::at(js::at(js::at(s, "regions"), prev.id), "up");
    if (js::num_int(up, "dock", 0) < 1) return t("regionNeeds") + " (" + name + ")";
    // The stored level counts from 0 while light_level adds 1, so a stored 7 is the level 8 named
    // in the text.
    if (js::i64(up, "light", 0) < 7) return t("lockLight", {8}) + " (" + name + ")";
    return "";
}

bool Game::buy_region(std::string_view rid) {
    const Data::Region& r = Data::region(rid);
    const int index = Data::region_index(rid);
    // The id comparison turns away an id for which the lookup gave some other row.
    if (r.id != rid || index < 1 || region_owned(rid)) return false;
    if (!region_ready(index).empty()) return false;
    // Paying comes after every check and right before the harbour is added, so a refusal leaves
    // the coins alone. The current harbour isn't switched here.
    if (!spend(r.price)) return false;
    js::arr(s, "unlocked").push_back(std::string(rid));
    return true;
}

int Game::light_level() const {
    return 1 + std::max(0, lvl("light"));
}

int Game::light_level_for(std::string_view feature) const {
    for (const Data::LightUnlock& u : Data::light_unlocks())
        if (u.feature == feature) return u.level;
    return 1;
}

// Returns only the features opened by this call, so a second call at the same level gives an empty
// list. It adds to the record and never removes, so a harbour with a lower lighthouse takes
// nothing away.
std::vector<std::string> Game::open_features() {
    std::vector<std::string> opened;
    const int level = light_level();
    for (const Data::LightUnlock& u : Data::light_unlocks()) {
        if (u.level > level || has_feat(u.feature)) continue;
        js::arr(s, "feat").push_back(std::string(u.feature));
        opened.emplace_back(u.feature);
    }
    return opened;
}

bool Game::region_owned(std::string_view rid) const {
    const Json& u = js::at(s, "unlocked");
    // Without a usable list only the first harbour counts as owned.
    if (!u.is_array()) return rid == "r1";
    for (const Json& v : u)
        if (v.is_string() && v.get_ref<const std::string&>() == rid) return true;
    return false;
}
