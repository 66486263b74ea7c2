// The aquarium's rules: catching an aquarium fish with its luck and pity, the tank's life step by
// step (dirt, feeder, hunger, growth, breeding, eggs, tickets), the catch-up at scene start,
// prices, selling, the till and the shop. Everything lives in the "aq" record; the controller
// only decides when these run and shows what they did.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/state/data.h"
#include "game/state/data_aquarium.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;
namespace k = Aq::key;

namespace {

// The development switch's mark.
constexpr std::string_view MARK_ON = "aq_on";

// Callers run this before std::clamp, because clamp hands a NaN straight back.
double finite_or(double v, double def) {
    return std::isfinite(v) ? v : def;
}

// A fish's or egg's numbers as the rules read them, whatever the save holds.
double fish_age(const Json& f) {
    return std::max(0.0, finite_or(js::num(f, k::F_AGE, 0.0), 0.0));
}
double fish_full(const Json& f) {
    return std::clamp(finite_or(js::num(f, k::F_FULL, 0.0), 0.0), 0.0, 1.0);
}
const Aq::Species& fish_species(const Json& f) {
    return Aq::species(js::str(f, k::F_SP, ""));
}

// Gives the record every key the rules write. The record keeps its keys in order in one vector,
// so adding a key moves the others: after this, the rules may hold a member (the fish list)
// while they write the rest.
Json& shaped(Json& a) {
    js::arr(a, k::FISH);
    js::arr(a, k::EGGS);
    js::arr(a, k::DECO);
    js::obj(a, k::BREED);
    // This replaces values that are not numbers but leaves numbers out of range alone; aq_tidy and
    // the readers clamp those. A time mark of 0 tells aq_catch_up that the tank has not run yet.
    for (const char* key : {k::TANK, k::FILTER, k::HEATER, k::DIRT, k::FOOD, k::TILL, k::T, k::UID,
                            k::CAUGHT, k::BRED, k::SOLD, k::LEGEND, k::PITY})
        if (!js::is_num(js::at(a, key))) a[key] = 0;
    for (const char* key : {k::OPEN, k::FEEDER})
        if (!js::at(a, key).is_boolean()) a[key] = false;
    return a;
}

}  // namespace

// ---- the switch and the record -----------------------------------------------------------------

bool Game::aq_enabled() const {
    // Either source is enough, so clearing the mark does not switch the aquarium off while the
    // constant is on.
    return Aq::ENABLED || js::boolean(mark(MARK_ON), false);
}

void Game::set_aq_enabled(bool on) {
    if (on)
        set_mark(MARK_ON, true);
    else
        clear_mark(MARK_ON);
}

Json& Game::aq() {
    return js::obj(s, Aq::KEY);
}

const Json& Game::aq() const {
    return js::at(s, Aq::KEY);
}

// ---- derived values ----------------------------------------------------------------------------

int Game::aq_capacity() const {
    return Aq::capacity(js::i64(aq(), k::TANK, 0));
}

bool Game::aq_dirty() const {
    return js::num(aq(), k::DIRT, 0.0) > Aq::DIRTY;
}

double Game::aq_speed() const {
    const int heater = Aq::heater_level(js::i64(aq(), k::HEATER, 0));
    // One heater level gives 1.25 in clean water and 0.625 in dirty water. aq_step uses the result
    // for both growth and breeding.
    return (1.0 + 0.25 * heater) * (aq_dirty() ? 0.5 : 1.0);
}

double Game::aq_growth(const Json& fish) const {
    const double grow = Aq::GROW[size_t(Aq::tier(fish_species(fish).tier))];
    return std::clamp(fish_age(fish) / grow, 0.0, 1.0);
}

bool Game::aq_adult(const Json& fish) const {
    return fish_age(fish) >= Aq::GROW[size_t(Aq::tier(fish_species(fish).tier))];
}

int Game::aq_hungry() const {
    int n = 0;
    const Json& list = js::at(aq(), k::FISH);
    if (list.is_array())
        for (const Json& f : list) n += fish_full(f) <= Aq::HUNGRY_AT;
    return n;
}

int Game::aq_starving() const {
    // A fill level that is missing or not finite reads as 0, so such a fish counts as starving.
    int n = 0;
    const Json& list = js::at(aq(), k::FISH);
    if (list.is_array())
        for (const Json& f : list) n += fish_full(f) <= 0.0;
    return n;
}

int64_t Game::aq_price(std::string_view species, double age) {
    const Aq::Species& sp = Aq::species(species);
    const int t = Aq::tier(sp.tier);
    const double growth = std::clamp(finite_or(age, 0.0) / Aq::GROW[size_t(t)], 0.0, 1.0);
    // A newborn fish is worth 0.15 of the full price, a half-grown one 0.15 + 0.35 × 0.5 = 0.325
    // and one just short of grown nearly 0.5. Reaching full growth then doubles the value at once.
    const double kf = growth >= 1.0 ? 1.0 : 0.15 + 0.35 * growth;
    // Whole coins, with a nudge of a billionth so 3 × 6000 × 0.325 (5849.99... in binary) is
    // still 5850.
    const double raw = Aq::SELL_MIN[size_t(t)] * income_per_min() * kf;
    // The nudge grows with the price, because the rounding error of a double does too; below 1 it
    // stays at a billionth.
    const double v = std::floor(raw + 1e-9 * std::max(1.0, std::fabs(raw)));
    // The floor of 10 coins also covers a run without income and a price that is not finite. It
    // lets aq_sell use 0 for "no such fish".
    return std::max<int64_t>(10, qm::to_i64(finite_or(v, 0.0)));
}

int64_t Game::aq_shop_cost(double minutes) {
    // The minimum applies before rounding: two minutes at an income of 10 would be 20 coins and
    // are priced from 50 instead.
    return Data::round_nice(std::max(50.0, minutes * income_per_min()));
}

bool Game::aq_has_deco(std::string_view id) const {
    const Json& owned = js::at(aq(), k::DECO);
    if (!owned.is_array()) return false;
    for (const Json& d : owned)
        if (d.is_string() && d.get_ref<const std::string&>() == id) return true;
    return false;
}

double Game::aq_deco_bonus() const {
    double b = 0.0;
    // Walking the table instead of the saved list pays an id listed twice just once and ignores
    // unknown ids.
    for (const Aq::Deco& d : Aq::DECOS)
        if (aq_has_deco(d.id)) b += d.bonus;
    return b;
}

double Game::aq_ticket_rate() {
    const Json& list = js::at(aq(), k::FISH);
    if (!list.is_array()) return 0.0;
    // This sums shares of the income per minute. A fish's age and tier decide its share; its
    // hunger plays no part.
    double per_ipm = 0.0;
    for (const Json& f : list)
        if (aq_adult(f)) per_ipm += Aq::TICKET[size_t(Aq::tier(fish_species(f).tier))];
    // The income yardstick samples the income as it reads it: an aquarium without grown fish
    // leaves it alone.
    if (per_ipm <= 0.0) return 0.0;
    // The result is coins per minute. Shares of 0.02 at an income of 1000 with a decoration bonus
    // of 0.1 give 22, or 11 in dirty water.
    const double r =
        per_ipm * income_per_min() * (1.0 + aq_deco_bonus()) * (aq_dirty() ? 0.5 : 1.0);
    return std::max(0.0, finite_or(r, 0.0));
}

bool Game::aq_needs_care() {
    if (aq_starving() > 0 || aq_dirty()) return true;
    const double till = finite_or(js::num(aq(), k::TILL, 0.0), 0.0);
    // No shop price is below 50: a smaller till need not ask the income yardstick.
    return till >= 50.0 && till >= double(aq_shop_cost(Aq::BADGE_TILL_MIN));
}

// ---- catching ----------------------------------------------------------------------------------

Game::AqCatch Game::aq_catch() {
    AqCatch out;
    if (!aq_enabled() || light_level() < Aq::LIGHT_LEVEL) return out;
    Json& a = shaped(aq());
    // The count includes this attempt and is saved before the roll, so a miss leaves it raised for
    // the next one; a catch sets it back to 0.
    const int64_t pity = std::max<int64_t>(0, js::i64(a, k::PITY, 0)) + 1;
    a[k::PITY] = pity;
    double luck = event_factor("luck");
    // An event factor that is zero, negative or not finite must not reach the tier roll, so it
    // counts as normal luck.
    if (!std::isfinite(luck) || luck <= 0.0) luck = 1.0;
    int tier = Aq::catch_tier(rng.randf(), luck);
    const bool open = js::boolean(a, k::OPEN, false);
    // A forced catch is of the lowest tier, 0. An aquarium that is still closed has a limit of its
    // own, PITY_CLOSED, which brings the first fish; PITY_ANY holds in both cases.
    if (tier < 0 && ((!open && pity >= Aq::PITY_CLOSED) || pity >= Aq::PITY_ANY)) tier = 0;
    if (tier < 0) return out;
    a[k::PITY] = 0;

    // The first n places hold the table positions of the species in the rolled tier, and one is
    // drawn evenly. Each tier that can be rolled needs at least one species, or there is nothing
    // to draw from.
    std::array<int, Aq::SPECIES.size()> pool{};
    int n = 0;
    for (size_t i = 0; i < Aq::SPECIES.size(); ++i)
        if (Aq::SPECIES[i].tier == tier) pool[size_t(n++)] = int(i);
    const Aq::Species& sp = Aq::SPECIES[size_t(pool[size_t(rng.index(n))])];
    out.species = std::string(sp.id);
    js::add_int(a, k::CAUGHT, 1);
    if (tier == 2) js::add_int(a, k::LEGEND, 1);

    // With no room the fish still counts as caught, but is sold at once at the price for age 0 and
    // does not enter the list.
    if (js::len(js::at(a, k::FISH)) >= aq_capacity()) {
        out.sold = true;
        out.price = aq_price(sp.id, 0.0);
        earn(out.price, "aq");
        return out;
    }
    aq_add_fish(sp.id, Aq::JOIN_AGE * Aq::GROW[size_t(tier)]);
    if (!open) {
        a[k::OPEN] = true;
        out.first = true;
        // The feature is listed once, even when the state already had it before the first catch.
        if (!has_feat("aquarium")) js::arr(s, "feat").push_back("aquarium");
    }
    return out;
}

int64_t Game::aq_add_fish(std::string_view species, double age) {
    Json& a = shaped(aq());
    Json& list = js::arr(a, k::FISH);
    // The limit here is list_max, not the capacity; callers that care about room in the tank
    // compare with aq_capacity themselves. A return of 0 means not added, which is unambiguous
    // because numbers start at 1.
    if (js::len(list) >= Aq::list_max(js::i64(a, k::TANK, 0))) return 0;
    // The counter goes up and is not lowered by a sale, so a number still held for a sold fish
    // does not come to mean a newer one.
    const int64_t uid = std::max<int64_t>(0, js::i64(a, k::UID, 0)) + 1;
    a[k::UID] = uid;
    const bool male = rng.randf() < 0.5;
    list.push_back(Json{{k::F_UID, uid},
                        {k::F_SP, std::string(species)},
                        {k::F_SEX, male ? "m" : "f"},
                        {k::F_AGE, std::max(0.0, finite_or(age, 0.0))},
                        {k::F_FULL, Aq::NEW_FULL}});
    return uid;
}

// ---- the tank's life ---------------------------------------------------------------------------

void Game::aq_step(double dt) {
    // Written as a negation so that NaN is refused along with zero and negative times. The six
    // parts below build on one another, so their order matters.
    if (!(dt > 0.0) || !std::isfinite(dt)) return;
    Json& a = shaped(aq());
    const int cap = aq_capacity();
    const int filter = Aq::filter_level(js::i64(a, k::FILTER, 0));

    // 1. The water.
    double dirt = std::clamp(finite_or(js::num(a, k::DIRT, 0.0), 0.0), 0.0, 1.0);
    // Without a filter the water goes from clean to fully dirty in DIRT; one filter level
    // stretches that to 1.6 times as long.
    dirt = std::min(1.0, dirt + dt / (Aq::DIRT * (1.0 + 0.6 * filter)));
    // The new dirt must be stored before aq_speed is called, because that reads it back from the
    // record. The speed then holds for the whole step.
    a[k::DIRT] = dirt;
    const bool dirty = dirt > Aq::DIRTY;
    const double speed = aq_speed();

    Json& fish = js::arr(a, k::FISH);
    // 2. The auto feeder.
    const int64_t food = js::i64(a, k::FOOD, 0);
    if (js::boolean(a, k::FEEDER, false) && food > 0) {
        // One fish below the limit is enough to use a portion, and that one portion fills the
        // whole tank. At most one is used per step, whatever the step's length.
        bool hungry = false;
        for (const Json& f : fish) hungry = hungry || fish_full(f) < Aq::FEEDER_BELOW;
        if (hungry) {
            a[k::FOOD] = food - 1;
            for (Json& f : fish)
                if (f.is_object()) f[k::F_FULL] = 1.0;
        }
    }

    // 3. Hunger and growth; grown, fed fish counted by species and sex.
    std::array<std::array<int, 2>, Aq::SPECIES.size()> grown{};
    for (Json& f : fish) {
        if (!f.is_object()) continue;
        double full = fish_full(f), age = fish_age(f);
        // Growth looks at the fill level before this step's hunger is taken off: a fish with some
        // food left grows for the full step, a starved one stays at its age.
        if (full > 0.0) age += dt * speed;
        full = std::max(0.0, full - dt / Aq::HUNGER);
        f[k::F_AGE] = age;
        f[k::F_FULL] = full;
        // The check comes after hunger, so a fish that ran empty in this step does not breed in
        // it.
        if (full > 0.0 && aq_adult(f)) {
            const bool male = js::str(f, k::F_SEX, "") == "m";
            // Index 0 counts males and index 1 females; a sex other than "m" goes to the females.
            ++grown[size_t(Aq::species_index(js::str(f, k::F_SP, "")))][male ? 0 : 1];
        }
    }

    // 4. Breeding, in clean water only.
    Json& eggs = js::arr(a, k::EGGS);
    if (!dirty) {
        Json& breed = js::obj(a, k::BREED);
        for (size_t i = 0; i < Aq::SPECIES.size(); ++i) {
            // Three males and two females make two pairs. Pairs add up in the progress below, so
            // two of them reach the next clutch in half the time of one.
            const int pairs = std::min(grown[i][0], grown[i][1]);
            if (pairs <= 0) continue;
            const Aq::Species& sp = Aq::SPECIES[i];
            const int t = Aq::tier(sp.tier);
            const std::string id(sp.id);
            double progress = std::max(0.0, finite_or(js::num(breed, id, 0.0), 0.0));
            progress += dt * pairs * speed;
            // A long step may complete several clutches, and what is left over carries on to the
            // next step.
            while (progress >= Aq::BREED[size_t(t)]) {
                progress -= Aq::BREED[size_t(t)];
                // Fish and eggs together are held against the capacity plus some spare room.
                // Without room the clutch is lost, not postponed: its time has already been taken
                // off. The test comes before laying, so the last clutch may go past the limit.
                if (int(fish.size() + eggs.size()) >= cap + Aq::CLUTCH_ROOM) continue;
                const int64_t n =
                    rng.randi_range(Aq::CLUTCH[size_t(t)][0], Aq::CLUTCH[size_t(t)][1]);
                for (int64_t e = 0; e < n; ++e)
                    eggs.push_back(
                        Json{{k::E_SP, id}, {k::E_LEFT, Aq::HATCH}, {k::E_X, rng.randf()}});
            }
            breed[id] = progress;
        }
    }

    // 5. Eggs hatch when the tank has room; otherwise they wait at 0.
    for (size_t i = 0; i < eggs.size();) {
        Json& e = eggs[i];
        if (!e.is_object()) {
            eggs.erase(eggs.begin() + std::ptrdiff_t(i));
            // The index stays where it is, because erasing has moved the next egg into this place.
            continue;
        }
        const double left = finite_or(js::num(e, k::E_LEFT, 0.0), 0.0) - dt;
        if (left > 0.0) {
            e[k::E_LEFT] = left;
            ++i;
            continue;
        }
        if (int(fish.size()) >= cap) {
            // A waiting egg is below 0 again after the next step's subtraction, so it tries once
            // more each step until a place is free.
            e[k::E_LEFT] = 0.0;
            ++i;
            continue;
        }
        // The species is copied first, because erasing the egg leaves the reference `e` invalid.
        const std::string sp = js::str(e, k::E_SP, "");
        eggs.erase(eggs.begin() + std::ptrdiff_t(i));
        // The call runs shaped() again, but the keys exist by now, so `fish` and `eggs` stay
        // valid. The newborn joins after the hunger and growth part and starts aging with the next
        // step.
        if (aq_add_fish(Aq::species(sp).id, 0.0) > 0) js::add_int(a, k::BRED, 1);
    }

    // 6. Visitors pay into the till, up to eight hours of tickets (a till already above stays).
    const double rate = aq_ticket_rate();
    const double till = std::max(0.0, finite_or(js::num(a, k::TILL, 0.0), 0.0));
    // At 10 coins a minute the till fills to 4800. If it already holds 5000 because the rate was
    // higher before, it keeps them but gains nothing.
    const double top = std::max(till, Aq::TILL_MINUTES * rate);
    // The rate is per minute and dt in seconds: 12 coins a minute over 5 seconds add 1.
    a[k::TILL] = std::min(top, till + rate * dt / 60.0);
}

void Game::aq_tidy() {
    // Brings a loaded record into the ranges the rules expect. aq_catch_up runs it before the
    // first step, so the steps start from sound levels, unique fish numbers and lists of limited
    // length.
    Json& a = shaped(aq());
    const int tank = Aq::tank_level(js::i64(a, k::TANK, 0));
    a[k::TANK] = tank;
    a[k::FILTER] = Aq::filter_level(js::i64(a, k::FILTER, 0));
    a[k::HEATER] = Aq::heater_level(js::i64(a, k::HEATER, 0));
    a[k::DIRT] = std::clamp(finite_or(js::num(a, k::DIRT, 0.0), 0.0), 0.0, 1.0);
    a[k::FOOD] = std::max<int64_t>(0, js::i64(a, k::FOOD, 0));
    a[k::TILL] = std::max(0.0, finite_or(js::num(a, k::TILL, 0.0), 0.0));
    const size_t most = size_t(Aq::list_max(tank));

    // Fish: records only, as many as the rules could have made, each with a number of its own.
    Json& fish = js::arr(a, k::FISH);
    Json kept = Json::array();
    // New numbers start above both the saved counter and the highest number among the kept fish,
    // so the repair below cannot hand out one that a later fish already has.
    int64_t top_uid = std::max<int64_t>(0, js::i64(a, k::UID, 0));
    for (const Json& f : fish)
        if (f.is_object() && kept.size() < most) {
            kept.push_back(f);
            top_uid = std::max(top_uid, js::i64(f, k::F_UID, 0));
        }
    std::vector<int64_t> seen;
    seen.reserve(kept.size());
    for (Json& f : kept) {
        int64_t uid = js::i64(f, k::F_UID, 0);
        // With the counter at 4, fish numbered 4, 4 and 0 become 4, 5 and 6, and 6 is saved as the
        // new counter.
        if (uid <= 0 || std::find(seen.begin(), seen.end(), uid) != seen.end()) uid = ++top_uid;
        seen.push_back(uid);
        f[k::F_UID] = uid;
        f[k::F_AGE] = fish_age(f);
        f[k::F_FULL] = fish_full(f);
        if (!js::at(f, k::F_SP).is_string()) f[k::F_SP] = std::string(Aq::SPECIES[0].id);
        const std::string sex = js::str(f, k::F_SEX, "");
        if (sex != "m" && sex != "f") f[k::F_SEX] = "f";
    }
    fish = std::move(kept);
    a[k::UID] = top_uid;

    Json& eggs = js::arr(a, k::EGGS);
    Json good = Json::array();
    for (const Json& e : eggs)
        if (e.is_object() && good.size() < most) {
            Json egg = e;
            // The cap keeps a damaged egg from waiting longer than a fresh one. A missing time
            // reads as 0, so that egg hatches at the next step with room.
            egg[k::E_LEFT] = std::clamp(finite_or(js::num(e, k::E_LEFT, 0.0), 0.0), 0.0, Aq::HATCH);
            egg[k::E_X] = std::clamp(finite_or(js::num(e, k::E_X, 0.5), 0.5), 0.0, 1.0);
            if (!js::at(e, k::E_SP).is_string()) egg[k::E_SP] = std::string(Aq::SPECIES[0].id);
            good.push_back(std::move(egg));
        }
    eggs = std::move(good);

    // Breeding progress: one number per known species.
    Json& breed = js::obj(a, k::BREED);
    Json progress = Json::object();
    for (const Aq::Species& sp : Aq::SPECIES) {
        const std::string id(sp.id);
        const double p = finite_or(js::num(breed, id, 0.0), 0.0);
        // Stored progress is cut to one clutch at most, so a huge saved number cannot release a
        // flood of eggs in the first step.
        if (p > 0.0) progress[id] = std::min(p, Aq::BREED[size_t(Aq::tier(sp.tier))]);
    }
    breed = std::move(progress);

    Json& deco = js::arr(a, k::DECO);
    Json owned = Json::array();
    // Going through the table on the outside drops unknown ids and duplicates and leaves the list
    // in table order.
    for (const Aq::Deco& d : Aq::DECOS)
        for (const Json& v : deco)
            if (v.is_string() && v.get_ref<const std::string&>() == d.id) {
                owned.push_back(std::string(d.id));
                break;
            }
    deco = std::move(owned);
}

void Game::aq_catch_up() {
    aq_tidy();
    Json& a = aq();
    const double last = finite_or(js::num(a, k::T, 0.0), 0.0);
    const double t_now = now();
    // Without an earlier time mark there is no absence to make up for, and the time is just noted
    // below.
    if (last > 0.0) {
        // A clock that was set back gives 0, and a very long absence counts up to CATCHUP_MAX.
        double left = std::clamp(t_now - last, 0.0, Aq::CATCHUP_MAX);
        while (left > 0.0) {
            // Short slices let feeding, hunger, hatching and dirt act on one another much as in
            // live play. A single large step would use one portion of food and apply one speed to
            // the entire absence. The last slice equals what is left, so the loop ends at exactly
            // 0.
            const double step = std::min(Aq::CATCHUP_STEP, left);
            aq_step(step);
            left -= step;
        }
    }
    aq()[k::T] = t_now;
}

// ---- the player's actions ----------------------------------------------------------------------

bool Game::aq_use_food() {
    // This takes a portion from the stock and feeds nobody by itself; aq_eat fills the single
    // fish.
    Json& a = aq();
    const int64_t food = js::i64(a, k::FOOD, 0);
    if (food <= 0) return false;
    a[k::FOOD] = food - 1;
    return true;
}

namespace {
// The pointer leads into the list, so it holds only until a fish is added or removed.
Json* find_fish(Json& list, int64_t uid) {
    if (!list.is_array()) return nullptr;
    for (Json& f : list)
        if (f.is_object() && js::i64(f, k::F_UID, 0) == uid) return &f;
    return nullptr;
}
}  // namespace

bool Game::aq_eat(int64_t uid) {
    // Eating also adds age, so a pellet moves growth on even for a fish that had starved. False
    // means the fish is no longer in the list.
    Json* f = find_fish(js::arr(aq(), k::FISH), uid);
    if (!f) return false;
    (*f)[k::F_FULL] = std::min(1.0, fish_full(*f) + Aq::PELLET_FULL);
    (*f)[k::F_AGE] = fish_age(*f) + Aq::PELLET_AGE;
    return true;
}

bool Game::aq_scrub(double px) {
    if (!(px > 0.0) || !std::isfinite(px)) return false;
    Json& a = aq();
    const double before = std::clamp(finite_or(js::num(a, k::DIRT, 0.0), 0.0), 0.0, 1.0);
    const double after = std::max(0.0, before - px / Aq::SCRUB_PX);
    a[k::DIRT] = after;
    // True says the water is fully clean now, also when it was so before the stroke.
    return after <= 0.0;
}

int64_t Game::aq_sell(int64_t uid) {
    Json& a = aq();
    Json& list = js::arr(a, k::FISH);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& f = list[i];
        if (!f.is_object() || js::i64(f, k::F_UID, 0) != uid) continue;
        // The price is worked out before the erase, since `f` refers to the place in the list that
        // the erase changes.
        const int64_t price = aq_price(js::str(f, k::F_SP, ""), fish_age(f));
        list.erase(list.begin() + std::ptrdiff_t(i));
        js::add_int(a, k::SOLD, 1);
        earn(price, "aq");
        add_stat("earned", price);
        return price;
    }
    return 0;
}

int64_t Game::aq_collect_till() {
    Json& a = aq();
    const double till = std::max(0.0, finite_or(js::num(a, k::TILL, 0.0), 0.0));
    // Whole coins are paid out and the fraction stays for later: a till of 12.7 pays 12 and keeps
    // 0.7.
    const int64_t whole = qm::to_i64(std::floor(till));
    if (whole < 1) return 0;
    a[k::TILL] = till - double(whole);
    earn(whole, "aq");
    add_stat("earned", whole);
    return whole;
}

int64_t Game::aq_item_cost(std::string_view item) {
    // A result of -1 means there is nothing to buy: the level is at its maximum, the item is
    // already owned or the name is unknown. The current level picks the price of the step to the
    // next one.
    const Json& a = aq();
    if (item == "food") return aq_shop_cost(Aq::FOOD_MIN);
    if (item == "tank") {
        const int lv = Aq::tank_level(js::i64(a, k::TANK, 0));
        return lv < Aq::TANK_MAX ? aq_shop_cost(Aq::TANK_MIN[size_t(lv)]) : -1;
    }
    if (item == "filter") {
        const int lv = Aq::filter_level(js::i64(a, k::FILTER, 0));
        return lv < Aq::FILTER_MAX ? aq_shop_cost(Aq::FILTER_MIN[size_t(lv)]) : -1;
    }
    if (item == "heater") {
        const int lv = Aq::heater_level(js::i64(a, k::HEATER, 0));
        return lv < Aq::HEATER_MAX ? aq_shop_cost(Aq::HEATER_MIN[size_t(lv)]) : -1;
    }
    if (item == "feeder")
        return js::boolean(a, k::FEEDER, false) ? -1 : aq_shop_cost(Aq::FEEDER_MIN);
    if (const Aq::Deco* d = Aq::deco(item))
        return aq_has_deco(d->id) ? -1 : aq_shop_cost(d->minutes);
    return -1;
}

Game::AqBuy Game::aq_buy(std::string_view item) {
    // The cost comes first because it also tells whether the item can be had at all. Nothing in
    // the record changes unless the payment went through.
    const int64_t cost = aq_item_cost(item);
    if (cost < 0) return AqBuy::Gone;
    if (!spend(cost)) return AqBuy::Short;
    Json& a = aq();
    // Writing the checked level plus one, instead of adding to the saved value, keeps a damaged
    // level from being carried on.
    auto up = [&](const char* key, int lv) { a[key] = lv + 1; };
    if (item == "food")
        js::add_int(a, k::FOOD, Aq::FOOD_PACK);
    else if (item == "tank")
        up(k::TANK, Aq::tank_level(js::i64(a, k::TANK, 0)));
    else if (item == "filter")
        up(k::FILTER, Aq::filter_level(js::i64(a, k::FILTER, 0)));
    else if (item == "heater")
        up(k::HEATER, Aq::heater_level(js::i64(a, k::HEATER, 0)));
    else if (item == "feeder")
        a[k::FEEDER] = true;
    else
        js::arr(a, k::DECO).push_back(std::string(item));
    // A name that reached the last branch above must be a decoration, since aq_item_cost gives -1
    // for unknown names.
    return AqBuy::Ok;
}
