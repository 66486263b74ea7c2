// The workers' state machines, hiring, restoring, experience and retirement.
#include "game/harbour/workers.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "game/harbour/belts.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/stores.h"
#include "game/harbour/transfer.h"
#include "game/host/harbour.h"
#include "game/state/layout.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::Json;

// These lists also serve as the check on saved names. _spawn_worker looks the saved name up in the
// list for the worker's role and draws a new one when it is missing, so removing or respelling an
// entry renames every saved worker who carries it at the next start.
const std::array<std::string_view, 20> Workers::WORKER_NAMES_F = {
    "Ayşe", "Fatma", "Zeynep", "Emine", "Elif",   "Selin", "Ece",  "Derya", "Nur",   "Merve",
    "Esra", "Büşra", "Gamze",  "Seda",  "Hatice", "Sibel", "Aslı", "Gül",   "Özlem", "Pınar"};
const std::array<std::string_view, 20> Workers::WORKER_NAMES_M = {
    "Ahmet",  "Mehmet", "Mustafa", "Hasan",   "Hüseyin", "Murat", "Kemal",
    "Yusuf",  "Burak",  "Osman",   "Ali",     "Emre",    "Can",   "Cem",
    "Serkan", "Barış",  "Onur",    "İbrahim", "Ramazan", "Tolga"};

namespace {

constexpr double TAG_HEIGHT = 2.45;
const qm::Color GREEN_TEXT = qm::hex("7CF07C");
const qm::Color RED_TEXT = qm::hex("E5483D");

using qm::js::len;

// The clamp keeps the result a valid index into FSLOTS even when the saved slot is missing,
// negative or too large, so callers index the table without a check of their own.
int fisher_slot(const Json& d) {
    return std::clamp(js::num_int(d, "slot", 0), 0, int(harbour::FSLOTS.size()) - 1);
}

// The fisher's drop point at the crate: four across, two rows.
harbour::Point drop_point(int slot) {
    // The column offsets are centred on the drop point: slot 0 stands at x − 1.275 and slot 3 at x
    // + 1.275. The division in slot / 4 is an integer one, so slot 5 is the second column of the
    // second row, at x − 0.425 and z − 0.8.
    return {harbour::CRATE_DROP.x + (slot % 4 - 1.5) * 0.85,
            harbour::CRATE_DROP.z - (slot / 4) * 0.8};
}

}  // namespace

std::string_view Workers::role_letter(std::string_view role) {
    for (const auto& [r, letter] : ROLE_LETTER)
        if (r == role) return letter;
    // The empty string doubles as the test for an unknown role: restore() drops such a record,
    // while _spawn_worker turns it into a fisher.
    return "";
}

bool Workers::female_role(std::string_view role) {
    return std::find(FEMALE_ROLES.begin(), FEMALE_ROLES.end(), role) != FEMALE_ROLES.end();
}

double Workers::speed_factor(int level) {
    // Levels outside 1 to WORKER_MAX_LV count as the nearest end, so a level of 0 still gives 1.0
    // and never a slower worker.
    return 1.0 + 0.05 * (std::clamp(level, 1, WORKER_MAX_LV) - 1);
}

Workers::Workers(Harbour& h) : h_(h) {}

Workers::~Workers() {
    h_.events.upgraded.disconnect(conn_);
}

// The siblings are looked up before restore() and the upgrade signal is connected after it, so the
// saved staff stand in `workers` before a new hire can be added.
void Workers::start() {
    fishing_ = h_.find<HandFishing>();
    xfer = h_.find<Transfer>();
    belts_ = h_.find<Belts>();
    stores_ = h_.find<Stores>();
    // 10. The saved workers at their posts (carriers replaced by an owned belt stay retired).
    restore();
    conn_ = h_.events.upgraded.connect(
        [this](const std::string& id, int level) { on_upgraded(id, level); });
}

// The list is built anew from the live entries and replaces the old one whole, which is how a
// retired carrier also disappears from the saved record.
void Workers::write_record(Json& state) {
    if (!workers_restored) return;
    Json list = Json::array();
    for (const WorkerEntry& w : workers) list.push_back(w.d);
    state["workers"] = std::move(list);
}

void Workers::on_upgraded(const std::string& id, int level) {
    Game& g = h_.game();
    auto hire = [&](const char* role) {
        Json rec{{"role", role}, {"cargo", Json::array()}};
        // A new fisher takes the slot that matches the upgrade's level: at level 3 it gets slot 2.
        // _spawn_worker clamps it, so a level beyond the number of slots shares the last one.
        if (std::string_view(role) == "fisher") rec["slot"] = std::max(0, g.lvl("fisher") - 1);
        _spawn_worker(std::move(rec), true);
    };
    if (id == "fisher") {
        hire("fisher");
    } else if (id == "rawCarrier") {
        hire("raw");
    } else if (id == "packCarrier") {
        hire("pack");
    } else if (id == "collector") {
        hire("collector");
    } else if ((id == "rawBelt" || id == "packBelt") && level == 1) {
        // The belt takes over the carriers' walk: they leave and put their load back.
        const bool raw = id == "rawBelt";
        _retire(js::arr(g.s, raw ? "crate" : "proc_out"), raw ? "raw" : "pack");
    }
}

int Workers::count(std::string_view role) const {
    int n = 0;
    for (const WorkerEntry& w : workers)
        if (js::str(w.d, "role", "") == role) ++n;
    return n;
}

void Workers::restore() {
    const Json saved = js::at(h_.game().s, "workers");
    if (saved.is_array()) {
        const bool raw_belt = h_.game().lvl("rawBelt") > 0, pack_belt = h_.game().lvl("packBelt") > 0;
        for (const Json& rec : saved) {
            const std::string role = js::str(rec, "role", "");
            // A record the game cannot place would stand nowhere and never work: it is dropped.
            if (role_letter(role).empty()) continue;
            if ((role == "raw" && raw_belt) || (role == "pack" && pack_belt)) continue;
            _spawn_worker(rec, false);
        }
    }
    workers_restored = true;
}

// Repairs the record first, then builds the actor, the starting state and the tag from it. The
// returned reference points into `workers` and holds only until the vector next grows or loses an
// entry.
Workers::WorkerEntry& Workers::_spawn_worker(Json record, bool fresh) {
    Game& g = h_.game();
    if (!record.is_object()) record = Json::object();
    std::string role = js::str(record, "role", "");
    if (role_letter(role).empty()) role = "fisher";
    record["role"] = role;
    if (role == "fisher") record["slot"] = fisher_slot(record);
    if (!js::at(record, "cargo").is_array()) record["cargo"] = Json::array();
    // Anything in a load that is not an item would poison the store it is put down in.
    Json& cargo = record["cargo"];
    cargo.erase(
        std::remove_if(cargo.begin(), cargo.end(), [](const Json& e) { return !e.is_string(); }),
        cargo.end());
    const std::string nm = js::str(record, "nm", "");
    // A record without a name is treated as a new worker, so level and experience start over. One
    // whose name is merely not in the list gets a new name below but keeps its level.
    if (nm.empty()) {
        record["lv"] = 1;
        record["xp"] = 0;
    }
    const auto& names = female_role(role) ? WORKER_NAMES_F : WORKER_NAMES_M;
    if (std::find(names.begin(), names.end(), nm) == names.end())
        record["nm"] = std::string(names[size_t(g.rng.index(int64_t(names.size())))]);
    record["lv"] = std::clamp(js::num_int(record, "lv", 1), 1, WORKER_MAX_LV);
    record["xp"] = std::max(0, js::num_int(record, "xp", 0));

    WorkerEntry w;
    // The record now lives in w.d, so everything after this line must read it from there and no
    // longer from `record`.
    w.d = std::move(record);
    // The actor sits on the heap, so the pointers given out by _cashier() and compared in
    // hand_pose() stay valid when `workers` grows and its entries move.
    w.actor = std::make_unique<Actor>(h_.scene());
    Actor& a = *w.actor;
    a.setup(role_letter(role));
    harbour::Point at{};
    if (fresh) {
        at = harbour::DOOR;
    } else if (role == "fisher") {
        const auto& s = harbour::FSLOTS[size_t(fisher_slot(w.d))];
        at = {s.x, s.z + 0.5};
    } else if (role == "raw") {
        at = harbour::CRATE_PICK;
    } else if (role == "pack") {
        at = {harbour::Z_PROC_OUT.x, harbour::Z_PROC_OUT.z};
    } else {
        at = harbour::REG_POST;
    }
    a.set_position({float(at.x), 0, float(at.z)});
    if (fresh && h_.world())
        h_.world()->burst({float(at.x), 1.0f, float(at.z)}, {qm::hex("FFFFFF"), qm::hex("FFC83D")},
                        16);
    // A fisher starts toward its slot even with fish in its bag: the load stays in the cargo and
    // counts toward the next full bag, or joins the belt's queue at the next cast.
    if (role == "fisher") {
        w.state = "to_slot";
        a.set_rod(true);
    } else if ((role == "raw" || role == "pack") && !w.d["cargo"].empty()) {
        // A load from before the restart is delivered without a reservation: the space it was
        // reserved against went with the old scene.
        w.state = "to_dst";
    } else {
        w.state = "to_src";
    }
    w.tag = Label3D(h_.scene(), a.node, {0, float(TAG_HEIGHT), 0}, 30, "NameTag");
    w.tag.outline_alpha = 0.8f;
    // The tag starts transparent and hidden; fade_tag brings it up from there according to the
    // player's distance.
    w.tag.set_alpha(0.0f);
    w.tag.set_visible(false);
    write_tag(w);
    workers.push_back(std::move(w));
    return workers.back();
}

void Workers::write_tag(WorkerEntry& w) {
    w.tag.set_text(js::str(w.d, "nm", "") + " · " + h_.game().t("lvShort", {js::num_int(w.d, "lv", 1)}));
}

void Workers::fade_tag(WorkerEntry& w, double dt) {
    if (!h_.player()) return;
    const qm::vec3 p = h_.player()->position(), q = w.actor->position();
    // The distance is measured on the ground only, so a difference in height does not affect the
    // tag.
    const double d = std::hypot(double(p.x - q.x), double(p.z - q.z));
    w.tag.set_alpha(
        float(harbour::approach_alpha(w.tag.alpha(), harbour::worker_tag_alpha(d), dt)));
    w.tag.set_visible(w.tag.alpha() > 0.001f);
}

// Adds one point per finished job. At level 1 the 15th point raises the worker to level 2 and the
// count restarts at 0; level 3 needs 45. At the top level the points no longer change.
void Workers::_worker_xp(WorkerEntry& w) {
    int lv = std::clamp(js::num_int(w.d, "lv", 1), 1, WORKER_MAX_LV);
    if (lv < WORKER_MAX_LV) {
        int xp = std::max(0, js::num_int(w.d, "xp", 0)) + 1;
        if (xp >= xp_need(lv)) {
            xp = 0;
            ++lv;
            w.actor->say("⬆ " + h_.game().t("lvShort", {lv}), GREEN_TEXT);
            if (h_.world())
                h_.world()->puff(w.actor->position() + qm::vec3(0, 1.6f, 0), GREEN_TEXT, 0.5f);
        }
        w.d["xp"] = xp;
        w.d["lv"] = lv;
    }
    write_tag(w);
}

int64_t Workers::crate_room() const {
    if (xfer) return xfer->crate_room();
    return int64_t(h_.game().crate_cap()) - len(js::at(h_.game().s, "crate")) -
           (belts_ ? Belts::_transit(belts_->fish_belt.get()) : 0);
}

// The destination's free space as seen by a carrier about to load. Through the transfer step it
// already subtracts what other carriers hold reserved, so two carriers cannot claim the same room.
int64_t Workers::dest_space(bool raw) const {
    if (xfer) return raw ? xfer->input_space() : xfer->shelf_space();
    return raw ? int64_t(h_.game().proc_cap()) - len(js::at(h_.game().s, "proc_in"))
               : int64_t(h_.game().shelf_cap()) - len(js::at(h_.game().s, "shelf"));
}

void Workers::reserve(bool raw, int64_t k) {
    if (!xfer) return;
    raw ? xfer->reserve_input(k) : xfer->reserve_shelf(k);
}

void Workers::release(bool raw, int64_t k) {
    if (!xfer) return;
    raw ? xfer->release_input(k) : xfer->release_shelf(k);
}

void Workers::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

// Only a collector that has reached its post is in the state "wait", so one still walking in from
// the door is not offered to customers.
Actor* Workers::_cashier() {
    for (WorkerEntry& w : workers)
        if (w.state == "wait" && js::str(w.d, "role", "") == "collector") return w.actor.get();
    return nullptr;
}

// Finds the entry by its actor, the pointer that _cashier() returned, and only stores the pose;
// collector() plays it and counts it down in the following steps.
void Workers::hand_pose(Actor& collector, double face) {
    for (WorkerEntry& w : workers)
        if (w.actor.get() == &collector) {
            w.hand_t = HAND_POSE;
            w.hand_face = face;
        }
}

// Each worker runs one state per frame, named by w.state, and moves on by writing the next name.
// Fishers loop through to_slot, fish, to_crate and drop; carriers through to_src, wait_src, to_dst
// and drop; collectors walk to their post and stay in wait.
void Workers::step(double dt) {
    for (WorkerEntry& w : workers) {
        const std::string role = js::str(w.d, "role", "");
        if (role == "fisher")
            fisher(w, dt);
        else if (role == "raw")
            carrier(w, dt, true);
        else if (role == "pack")
            carrier(w, dt, false);
        else
            collector(w, dt);
        const Json& cargo = js::at(w.d, "cargo");
        // The visible stack is synced after the state machine has run, so it shows items picked up
        // or put down in this same frame.
        w.actor->stack.sync(cargo);
        w.actor->tick(dt, len(cargo) > 0);
        fade_tag(w, dt);
    }
}

void Workers::fisher(WorkerEntry& w, double dt) {
    Game& g = h_.game();
    Actor& a = *w.actor;
    const int slot = fisher_slot(w.d);
    const harbour::FisherSlot& s = harbour::FSLOTS[size_t(slot)];
    const double sf = speed_factor(js::num_int(w.d, "lv", 1));
    const bool belt = belts_ && belts_->fish_belt;
    Json& cargo = js::arr(w.d, "cargo");
    const int net = std::max(1, g.net_count());
    // A full bag is three casts: with a net of 2 it holds 6 fish.
    const int64_t bag = 3 * int64_t(net);
    auto catch_into = [&](Json& into, bool jump) {
        if (fishing_)
            fishing_->_catch(a, jump, &into);
        else
            into.push_back(g.catch_fish().item);
    };

    // 1. A belt built while the bag was on its way: the load rides instead.
    if (belt && (w.state == "to_crate" || w.state == "drop")) {
        Stores::_move(cargo, js::arr(g.s, "belt_q"), int(cargo.size()));
        w.state = "to_slot";
    }

    if (w.state == "to_slot") {
        a.action_anim.clear();
        if (a.move_to(s.x, s.z, FISHER_WALK * sf, dt)) {
            w.state = "fish";
            a.moving = false;
        }
        return;
    }
    if (w.state == "fish") {
        a.moving = false;
        a.face = float(s.face);
        const bool halted = storm_halts && storm_halts();
        const bool full = !belt && len(cargo) >= bag;
        a.action_anim = halted || full ? "" : "interact-right";
        // Level shortens the wait by speeding up the progress rather than changing the duration:
        // at level 5 the factor is 1.2, so a 6-second catch takes 5 seconds. A storm pauses the
        // progress without losing it.
        if (!halted) w.ft += dt * sf;
        if (w.ft >= g.fisher_dur_at(g.lvl("fisherSkill"))) {
            w.ft = 0;
            if (belt) {
                Json& q = js::arr(g.s, "belt_q");
                // With a full queue the cast yields nothing and its progress is already spent, so
                // the fisher tries again only after another whole duration.
                if (len(q) >= g.belt_max()) {
                    a.say(g.t("beltFull"));
                } else {
                    if (a.bubble.text() == g.t("beltFull")) a.say("");
                    // Only the first fish of a cast passes the jump flag, however large the net
                    // is.
                    for (int i = 0; i < net; ++i) catch_into(q, i == 0);
                    _worker_xp(w);
                }
                // Fish from before the belt existed join the queue too: nothing is stranded.
                Stores::_move(cargo, q, int(cargo.size()));
            } else {
                for (int i = 0; i < net && len(cargo) < bag; ++i) catch_into(cargo, i == 0);
            }
        }
        // Checked on every frame and not just after a cast, so a fisher waiting with a full bag
        // sets off as soon as the crate has room. Comparing the bubble's text first keeps it from
        // repeating the message each frame.
        if (!belt && len(cargo) >= bag) {
            a.action_anim.clear();
            if (crate_room() > 0) {
                w.state = "to_crate";
            } else if (a.bubble.text() != g.t("crateFull")) {
                a.say(g.t("crateFull"), RED_TEXT);
            }
        }
        return;
    }
    if (w.state == "to_crate") {
        a.action_anim.clear();
        if (!a.bubble.text().empty()) a.say("");
        const harbour::Point p = drop_point(slot);
        if (a.move_to(p.x, p.z, FISHER_WALK * sf, dt)) {
            w.state = "drop";
            w.t = 0;
            a.moving = false;
        }
        return;
    }
    if (w.state == "drop") {
        a.moving = false;
        w.t -= dt;
        int64_t room = crate_room();
        if (w.t <= 0 && !cargo.empty() && room > 0) {
            // A bag goes in three equal portions: the portion is a third of the full bag, so a
            // bag of 6 drops 2, 2, 2 rather than 2, 2, 1, 1 as a third of what is left would.
            const int64_t portion = std::max<int64_t>(1, (bag + 2) / 3);
            const int k = int(std::min({portion, room, len(cargo)}));
            Stores::_move(cargo, js::arr(g.s, "crate"), k);
            w.t = FISHER_DROP_EVERY;
            sfx("drop");
            // The local room must follow the move, because the check below decides on it. With 6
            // fish and room for 3, portions of 2 and then 1 go in, room reaches 0 and the fisher
            // returns to its slot with 3 left, earning no experience for that trip.
            room -= k;
        }
        if (cargo.empty() || room <= 0) {
            if (cargo.empty()) _worker_xp(w);
            w.state = "to_slot";
        }
        return;
    }
    // A state this machine does not know falls through to here and restarts the cycle, so the
    // worker cannot get stuck.
    w.state = "to_slot";
}

void Workers::carrier(WorkerEntry& w, double dt, bool raw) {
    Game& g = h_.game();
    Actor& a = *w.actor;
    a.action_anim.clear();
    const double sf = speed_factor(js::num_int(w.d, "lv", 1));
    Json& cargo = js::arr(w.d, "cargo");
    const harbour::Point pick =
        raw ? harbour::CRATE_PICK : harbour::Point{harbour::Z_PROC_OUT.x, harbour::Z_PROC_OUT.z};
    const harbour::Point drop = raw ? harbour::Point{harbour::Z_PROC_IN.x, harbour::Z_PROC_IN.z}
                                    : harbour::Point{harbour::Z_SHELF.x, harbour::Z_SHELF.z};
    const char* src_key = raw ? "crate" : "proc_out";
    const char* dst_key = raw ? "proc_in" : "shelf";

    if (w.state == "to_src") {
        if (a.move_to(pick.x, pick.z, CARRIER_WALK * sf, dt)) {
            w.state = "wait_src";
            a.moving = false;
        }
        return;
    }
    if (w.state == "wait_src") {
        a.moving = false;
        Json& src = js::arr(g.s, src_key);
        const int64_t space = dest_space(raw);
        if (!src.empty() && space > 0) {
            // The smallest of three limits decides: a load of 8 with 5 items at the source and
            // space for 3 takes 3. Source and space are already above 0 here, so k can only fail
            // the next test when carrier_load() is not positive.
            const int64_t k = std::min({int64_t(g.carrier_load()), len(src), space});
            if (k > 0) {
                Stores::_move(src, cargo, int(k));
                // The reservation is remembered per worker as well as in the transfer step, so
                // that exactly this share can be given back later. It is assigned, not added,
                // which relies on the previous trip having ended with res at 0.
                w.res = k;
                reserve(raw, k);
                w.state = "to_dst";
            }
        }
        return;
    }
    if (w.state == "to_dst") {
        if (a.move_to(drop.x, drop.z, CARRIER_WALK * sf, dt)) {
            w.state = "drop";
            w.t = 0;
            a.moving = false;
        }
        return;
    }
    if (w.state == "drop") {
        a.moving = false;
        w.t -= dt;
        Json& dst = js::arr(g.s, dst_key);
        const int64_t limit = raw ? g.proc_cap() : g.shelf_cap();
        // The check uses the store's plain limit and not dest_space(), which subtracts this
        // carrier's own reservation: with the last free places reserved for its load, it would see
        // no space and wait forever. When the store is full, it stays here with its load until
        // room appears.
        if (w.t <= 0 && !cargo.empty() && len(dst) < limit) {
            // One sixth of a full load, rounded up: a load of 8 gives (8 + 5) / 6 = 2, so it is
            // put down in four portions.
            const int64_t portion = std::max<int64_t>(1, (int64_t(g.carrier_load()) + 5) / 6);
            const int k = int(std::min({portion, len(cargo), limit - len(dst)}));
            const int moved = Stores::_move(cargo, dst, k);
            // Each item that lands turns from reserved into stored, so the space others see stays
            // the same. A load restored from a save has res 0 and releases nothing, leaving other
            // carriers' reservations alone.
            const int64_t rel = std::min<int64_t>(moved, w.res);
            w.res -= rel;
            release(raw, rel);
            w.t = CARRIER_DROP_EVERY;
            sfx("drop");
        }
        if (cargo.empty()) {
            release(raw, w.res);
            w.res = 0;
            _worker_xp(w);
            w.state = "to_src";
        }
        return;
    }
    w.state = "to_src";
}

void Workers::collector(WorkerEntry& w, double dt) {
    Actor& a = *w.actor;
    // Every state except "wait" means walking to the post, including the "to_src" that
    // _spawn_worker sets. Neither this walk nor the collecting interval depends on the collector's
    // level.
    if (w.state != "wait") {
        a.action_anim.clear();
        if (a.move_to(harbour::REG_POST.x, harbour::REG_POST.z, COLLECTOR_WALK, dt)) {
            w.state = "wait";
            a.moving = false;
        }
        return;
    }
    a.moving = false;
    w.hand_t = std::max(0.0, w.hand_t - dt);
    if (w.hand_t > 0) {
        a.action_anim = "holding-right";
        a.face = float(w.hand_face);
    } else {
        a.action_anim.clear();
        a.face = 0;
    }
    // The countdown keeps running below 0 while the till is empty, so the first coins after a
    // pause are collected at once and COLLECT_EVERY only spaces out collections that follow each
    // other.
    w.t -= dt;
    if (w.t <= 0 && js::num(h_.game().s, "register", 0.0) > 0) {
        if (stores_) stores_->_collect_register();
        _worker_xp(w);
        w.t = COLLECT_EVERY;
    }
}

void Workers::_retire(Json& back_to, std::string_view role) {
    const bool raw = role == "raw";
    // Runs from back to front, since erasing shifts only the entries behind i, which have already
    // been visited; a forward loop would skip the one after each removal.
    for (size_t i = workers.size(); i-- > 0;) {
        WorkerEntry& w = workers[i];
        if (js::str(w.d, "role", "") != role) continue;
        Json& cargo = js::arr(w.d, "cargo");
        // The whole load goes back without a look at the store's limit, so the store can end up
        // above it; the signed space counts then read as no space until it drains.
        Stores::_move(cargo, back_to, int(cargo.size()));
        release(raw, w.res);
        w.res = 0;
        const qm::vec3 p = w.actor->position();
        if (h_.world())
            h_.world()->burst(p + qm::vec3(0, 1.0f, 0), {qm::hex("FFFFFF"), qm::hex("FFC83D")}, 14);
        // The actor is removed while its entry still owns it, because the erase below destroys
        // both the entry and the actor.
        w.actor->remove();
        workers.erase(workers.begin() + std::ptrdiff_t(i));
    }
}
