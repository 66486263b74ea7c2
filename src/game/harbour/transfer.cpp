// The player's transfers at the zones, in their order of rules, and the stores' free space.
#include "game/harbour/transfer.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "game/harbour/belts.h"
#include "game/harbour/stores.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

namespace js = qm::js;

using qm::js::len;

Transfer::Transfer(Harbour& h) : h_(h) {}

// The connected handler holds `this`, so it must be cut before the object goes.
Transfer::~Transfer() {
    h_.events.caught.disconnect(caught_conn_);
}

void Transfer::start() {
    belts_ = h_.find<Belts>();
    stores_ = h_.find<Stores>();
    // Marks the load as the player's own catch, which rule 1 of `step` drops at the crate even
    // while the machine has room. The mark lasts until `step` finds the basket empty.
    caught_conn_ = h_.events.caught.connect([this](const Caught& c) {
        if (c.player) own_catch = true;
    });
}

// Items riding the belt have left one store and not reached the next. The space counts below
// include them, so their places are not given away.
int64_t Transfer::raw_belt_items() const {
    return belts_ ? Belts::_transit(belts_->raw_belt.get()) : 0;
}

int64_t Transfer::pack_belt_items() const {
    return belts_ ? Belts::_transit(belts_->pack_belt.get()) : 0;
}

int64_t Transfer::fish_belt_items() const {
    return belts_ ? Belts::_transit(belts_->fish_belt.get()) : 0;
}

// Reads the part before the bar, so "raw|x" gives "raw"; text without a bar is returned whole.
// Only the first item is looked at, which is enough because `step` does not mix kinds in the
// basket.
std::string Transfer::kind_of(const qm::Json& stack) {
    if (!stack.is_array() || stack.empty() || !stack[0].is_string()) return "";
    const std::string& s = stack[0].get_ref<const std::string&>();
    return s.substr(0, s.find('|'));
}

// With a cap of 20, 12 items on the table, 3 reserved and 2 on the belt, 3 places are free. The
// result can be negative, so callers test for more than 0.
int64_t Transfer::input_space() const {
    return int64_t(h_.game().proc_cap()) - len(js::at(h_.game().s, "proc_in")) - res_proc_in -
           raw_belt_items();
}

int64_t Transfer::shelf_space() const {
    return int64_t(h_.game().shelf_cap()) - len(js::at(h_.game().s, "shelf")) - res_shelf -
           pack_belt_items();
}

// Items still in runs already claim a place on the output table: a cap of 12 with 5 packs out and
// two runs of 3 leaves 1.
int64_t Transfer::output_room() const {
    int64_t in_runs = 0;
    const qm::Json& jobs = js::at(h_.game().s, "jobs");
    if (jobs.is_array())
        for (const qm::Json& run : jobs) in_runs += len(js::at(run, "items"));
    return int64_t(h_.game().proc_cap()) - len(js::at(h_.game().s, "proc_out")) - in_runs;
}

int64_t Transfer::crate_room() const {
    return int64_t(h_.game().crate_cap()) - len(js::at(h_.game().s, "crate")) - fish_belt_items();
}

void Transfer::reserve_input(int64_t k) {
    res_proc_in += std::max<int64_t>(0, k);
}
// Stops at 0, so releasing 5 of 3 reserved places cannot create space that is not there. A
// negative `k` changes nothing, here as in `reserve_input`.
void Transfer::release_input(int64_t k) {
    res_proc_in = std::max<int64_t>(0, res_proc_in - std::max<int64_t>(0, k));
}
void Transfer::reserve_shelf(int64_t k) {
    res_shelf += std::max<int64_t>(0, k);
}
void Transfer::release_shelf(int64_t k) {
    res_shelf = std::max<int64_t>(0, res_shelf - std::max<int64_t>(0, k));
}

int Transfer::step_size() const {
    // Rounded up, and a basket of 0 or less from a damaged save still moves one at a time.
    const int cap = h_.game().carry_cap();
    // A tenth of the basket, rounded up: 10 gives 1, 11 gives 2 and 25 gives 3.
    return std::max(1, cap > 0 ? (cap + 9) / 10 : 1);
}

double Transfer::now_ms() const {
    // The scene object's clock runs on across reloads, as the app's uptime would.
    return h_.scene().time() * 1000.0;
}

void Transfer::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

// Tries the rules in order and carries out at most one per beat of `STEP_EVERY`. The timer runs on
// below zero while there is nothing to do, so the first transfer on entering a zone happens at
// once.
void Transfer::step(double dt) {
    using namespace harbour;
    last_rule = 0;
    xfer_t -= dt;
    const qm::vec3 p = h_.player()->position();
    // The till is emptied every frame while the player stands in its zone, whatever the pace.
    if (Z_REGISTER.has(p.x, p.z) && js::num(h_.game().s, "register", 0.0) > 0) {
        if (stores_) stores_->_collect_register();
    }
    if (xfer_t > 0) return;

    const int64_t n_step = step_size();
    qm::Json& cargo = js::arr(h_.game().s, "cargo");
    if (cargo.empty()) own_catch = false;
    const bool in_crate = Z_CRATE.has(p.x, p.z);
    // Leaving the crate's zone lifts the lock set by rule 1.
    if (!in_crate) crate_lock = false;
    const std::string kind = kind_of(cargo);
    const int64_t cap = h_.game().carry_cap();
    const int64_t room = cap - len(cargo);  // negative when overloaded: takes nothing

    // Ends a successful rule: records its number, restarts the timer and plays the sound. Rules
    // that move nothing skip it and are tried again next frame.
    auto done = [&](int rule, const char* sound) {
        last_rule = rule;
        xfer_t = STEP_EVERY;
        sfx(sound);
    };

    // 1. Drop at the crate: the player's own catch, or anything once the machine cannot take it.
    if (in_crate && kind == "raw" && (own_catch || input_space() <= 0)) {
        Stores::_move(cargo, js::arr(h_.game().s, "crate"), int(n_step));
        // Without this lock, rule 2 would pick the same fish up again on the next beat while the
        // player still stands here.
        if (cargo.empty()) crate_lock = true;
        return done(1, "drop");
    }
    // 2. Take from the crate.
    qm::Json& crate = js::arr(h_.game().s, "crate");
    if (in_crate && !crate_lock && (kind.empty() || kind == "raw") && room > 0 && !crate.empty()) {
        // The smaller number wins: with a step of 3 and room for 1, one item moves.
        Stores::_move(crate, cargo, int(std::min(n_step, room)));
        return done(2, "pick");
    }
    // 3. Feed the machine.
    if (Z_PROC_IN.has(p.x, p.z) && kind == "raw") {
        const int64_t space = input_space();
        if (space > 0) {
            const int n =
                Stores::_move(cargo, js::arr(h_.game().s, "proc_in"), int(std::min(n_step, space)));
            // Counts what `_move` really moved, which is less than asked when the basket runs out.
            h_.game().add_stat("drops", n);
            return done(3, "drop");
        }
        // The timer is not restarted here, so a full machine brings the player back to this line
        // each frame; the separate deadline spaces the messages out.
        if (now_ms() >= jam_hint_ms) {
            jam_hint_ms = now_ms() + JAM_HINT_EVERY_MS;
            h_.hud().toast(h_.game().t("procFull"), "bad");
        }
        return;
    }
    // 4. Take packs from the output table.
    qm::Json& out = js::arr(h_.game().s, "proc_out");
    if (Z_PROC_OUT.has(p.x, p.z) && (kind.empty() || kind == "pack") && room > 0 && !out.empty()) {
        const int n = Stores::_move(out, cargo, int(std::min(n_step, room)));
        h_.game().add_stat("picks", n);
        return done(4, "pick");
    }
    // 5. Stock the shelf.
    if (Z_SHELF.has(p.x, p.z) && kind == "pack") {
        // A full shelf moves nothing and gives no hint; the packs stay in the basket until space
        // opens.
        const int64_t space = shelf_space();
        if (space > 0) {
            const int n =
                Stores::_move(cargo, js::arr(h_.game().s, "shelf"), int(std::min(n_step, space)));
            h_.game().add_stat("shelf_drops", n);
            return done(5, "drop");
        }
    }
}
