// The current harbour's keys in the shape the harbour scene reads them. The scene works on the
// record's lists in place and trusts their elements (a run is an object, a belt entry is an item
// and a progress); a save edited by hand or left by an older build can hold anything, and one
// wrong element would throw on the first frame of every start. So every list the harbour reads
// is checked element by element whenever a harbour is about to be built from the record, and a
// bad element is dropped: the rest of the store, the other workers and the progress stay.
//
// A later part that adds a harbour list adds its line to HARBOUR_LISTS.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/json_text.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {
namespace shape {

// What one element of a harbour list must be.
enum class Elem {
    Item,     // an item string "raw|…", "pack|…" or "can|…"
    Run,      // a machine or cannery run: {"items": [item, …], "t": seconds}
    Transit,  // a belt entry: [item, progress 0..1]
    Worker,   // a worker record: {"role", "slot", "cargo", "nm", "lv", "xp"}
};

struct ListRule {
    std::string_view key;
    Elem elem;
};

constexpr ListRule HARBOUR_LISTS[] = {
    {"cargo", Elem::Item},     {"crate", Elem::Item},   {"proc_in", Elem::Item},
    {"proc_out", Elem::Item},  {"shelf", Elem::Item},   {"jobs", Elem::Run},
    {"workers", Elem::Worker}, {"belt_q", Elem::Item},  {"belt_t", Elem::Transit},
    {"can_in", Elem::Item},    {"can_out", Elem::Item}, {"can_jobs", Elem::Run},
};
// The two belts of "line_t".
constexpr std::string_view LINES[] = {"raw", "pack"};

// The three kinds of item a store can hold.
constexpr std::string_view ITEM_KINDS[] = {"raw|", "pack|", "can|"};

// How deep one element of a harbour value may nest. The game's own are at most three levels
// (a worker, its load, an item); the bound keeps a snapshot, which sits three levels down in
// the record, well inside the depth a save may have.
constexpr int ELEM_DEPTH = 16;
// Experience beyond any level's need: a worker's counter at the integer limit would overflow at
// its next job.
constexpr int64_t XP_MAX = 1000000;
// A position this far from the harbour is no place on it (and too far for a float).
constexpr double PLAYER_FAR = 1000.0;

int depth_of(const Json& v, int limit) {
    if (!v.is_structured()) return 0;
    if (limit <= 0) return 1;
    int deepest = 0;
    for (const Json& e : v) {
        deepest = std::max(deepest, depth_of(e, limit - 1));
        if (deepest >= limit) break;
    }
    return deepest + 1;
}

bool is_item(const Json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    for (std::string_view k : ITEM_KINDS)
        if (s.starts_with(k)) return true;
    return false;
}

// Keeps the elements of list `v` that `ok` accepts (after it repaired them); counts the rest.
template <class Ok>
int filter(Json& v, Ok ok) {
    if (!v.is_array()) {
        v = Json::array();
        return 1;
    }
    auto& a = v.get_ref<Json::array_t&>();
    size_t keep = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!ok(a[i])) continue;
        if (i != keep) a[keep] = std::move(a[i]);
        ++keep;
    }
    const int dropped = int(a.size() - keep);
    a.resize(keep);
    return dropped;
}

bool item_ok(Json& e) {
    return is_item(e);
}

bool transit_ok(Json& e) {
    if (!e.is_array() || e.size() < 2 || !is_item(e[0]) || !e[1].is_number()) return false;
    const double p = e[1].get<double>();
    e[1] = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    if (e.size() > 2) e.erase(e.begin() + 2, e.end());
    return true;
}

bool run_ok(Json& e) {
    if (!e.is_object() || depth_of(e, ELEM_DEPTH) > ELEM_DEPTH) return false;
    filter(js::arr(e, "items"), item_ok);
    const double t = js::num(e, "t", 0.0);
    e["t"] = t > 0.0 ? t : 0.0;
    return true;
}

bool worker_ok(Json& e) {
    if (!e.is_object() || !js::at(e, "role").is_string()) return false;
    if (depth_of(e, ELEM_DEPTH) > ELEM_DEPTH) return false;
    filter(js::arr(e, "cargo"), item_ok);
    // Fields of the wrong type go; the harbour fills them in as for a worker placed anew.
    if (e.contains("nm") && !e["nm"].is_string()) e.erase("nm");
    if (e.contains("slot")) {
        if (e["slot"].is_number())
            e["slot"] = std::clamp<int64_t>(js::i64(e["slot"], 0), 0, 1000);
        else
            e.erase("slot");
    }
    if (e.contains("lv")) {
        if (e["lv"].is_number())
            e["lv"] = std::clamp<int64_t>(js::i64(e["lv"], 1), 1, 1000);
        else
            e.erase("lv");
    }
    e["xp"] = std::clamp<int64_t>(js::i64(js::at(e, "xp"), 0), 0, XP_MAX);
    return true;
}

int sanitize_list(Json& v, Elem elem) {
    switch (elem) {
        case Elem::Item:
            return filter(v, item_ok);
        case Elem::Run:
            return filter(v, run_ok);
        case Elem::Transit:
            return filter(v, transit_ok);
        case Elem::Worker:
            return filter(v, worker_ok);
    }
    return 0;
}

// Drops the members of map `v` that `ok` refuses; a value that is no map becomes an empty one.
template <class Ok>
int filter_map(Json& v, Ok ok) {
    if (!v.is_object()) {
        v = Json::object();
        return 1;
    }
    std::vector<std::string> bad;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (!ok(it.value())) bad.push_back(it.key());
    for (const std::string& k : bad) v.erase(k);
    return int(bad.size());
}

}  // namespace shape
}  // namespace

int Game::sanitize_harbour() {
    using namespace shape;
    if (!s.is_object()) s = default_state();
    int n = 0;
    for (const ListRule& r : HARBOUR_LISTS) n += sanitize_list(js::member(s, r.key), r.elem);

    Json& lines = js::member(s, "line_t");
    if (!lines.is_object()) {
        lines = Json::object();
        ++n;
    }
    for (std::string_view belt : LINES) n += sanitize_list(js::member(lines, belt), Elem::Transit);
    // Anything else in "line_t" is no belt: it is left alone but may not nest deep.
    n += filter_map(lines, [](const Json& v) { return depth_of(v, ELEM_DEPTH) <= ELEM_DEPTH; });

    // The player's place: two finite numbers on (or near) the harbour.
    const Json& p = js::at(s, "player");
    const bool place_ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                          std::abs(p[0].get<double>()) <= PLAYER_FAR &&
                          std::abs(p[1].get<double>()) <= PLAYER_FAR;
    if (!place_ok) {
        s["player"] = default_state()["player"];
        ++n;
    }

    // The till holds whole coins, never fewer than none.
    const int64_t till = js::i64(js::at(s, "register"), 0);
    if (!js::at(s, "register").is_number_integer() || till < 0) ++n;
    s["register"] = std::max<int64_t>(0, till);

    // Levels: whole numbers (a snapshot or a hand edit may hold anything).
    Json& up = js::member(s, "up");
    if (!up.is_object()) {
        up = default_up();
        ++n;
    }
    for (auto& lv : up) {
        if (lv.is_number_integer()) continue;
        lv = js::i64(lv, 0);
        ++n;
    }
    // Every upgrade id and a snapshot's own entries, within what a save may hold.
    const size_t had = up.size();
    fit_members(up, default_up());
    n += int(had - up.size());

    // Maps: town plots hold numbers, builds hold build records, the truck order is one record
    // whose "hand" is a list of items.
    n += filter_map(js::member(s, "plots"), [](const Json& v) { return v.is_number(); });
    n += filter_map(js::member(s, "builds"), [](const Json& v) {
        return v.is_object() && depth_of(v, ELEM_DEPTH) <= ELEM_DEPTH;
    });
    Json& order = js::member(s, "order");
    n += filter_map(order, [](const Json& v) { return depth_of(v, ELEM_DEPTH) <= ELEM_DEPTH; });
    if (order.contains("hand")) n += sanitize_list(order["hand"], Elem::Item);

    // "auto_shown" is a flag or absent.
    if (s.contains("auto_shown") && !s["auto_shown"].is_boolean() && !s["auto_shown"].is_null()) {
        s.erase("auto_shown");
        ++n;
    }
    return n;
}
