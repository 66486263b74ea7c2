// The player's transfers at the zones, in their order of rules, and the stores' free space.
#include "game/harbour/transfer.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "game/harbour/machine.h"
#include "game/harbour/main.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

namespace js = qm::js;

namespace {
using qm::js::len;
int64_t hook(const std::function<int64_t()>& f) {
    return f ? std::max<int64_t>(0, f()) : 0;
}
}  // namespace

Transfer::Transfer(Main& m) : m_(m) {}

std::string Transfer::kind_of(const qm::Json& stack) {
    if (!stack.is_array() || stack.empty() || !stack[0].is_string()) return "";
    const std::string& s = stack[0].get_ref<const std::string&>();
    return s.substr(0, s.find('|'));
}

int64_t Transfer::input_space() const {
    return int64_t(m_.g.proc_cap()) - len(js::at(m_.g.s, "proc_in")) - res_proc_in -
           hook(raw_belt_items);
}

int64_t Transfer::shelf_space() const {
    return int64_t(m_.g.shelf_cap()) - len(js::at(m_.g.s, "shelf")) - res_shelf -
           hook(pack_belt_items);
}

int64_t Transfer::output_room() const {
    int64_t in_runs = 0;
    const qm::Json& jobs = js::at(m_.g.s, "jobs");
    if (jobs.is_array())
        for (const qm::Json& run : jobs) in_runs += len(js::at(run, "items"));
    return int64_t(m_.g.proc_cap()) - len(js::at(m_.g.s, "proc_out")) - in_runs;
}

int64_t Transfer::crate_room() const {
    return int64_t(m_.g.crate_cap()) - len(js::at(m_.g.s, "crate")) - hook(fish_belt_items);
}

void Transfer::reserve_input(int64_t k) {
    res_proc_in += std::max<int64_t>(0, k);
}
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
    const int cap = m_.g.carry_cap();
    return std::max(1, cap > 0 ? (cap + 9) / 10 : 1);
}

double Transfer::now_ms() const {
    // The scene object's clock runs on across reloads, as the app's uptime would.
    return m_.scene.time() * 1000.0;
}

void Transfer::sfx(const char* name) const {
    if (m_.hud && m_.hud->play_sound) m_.hud->play_sound(name);
}

void Transfer::step(double dt) {
    using namespace harbour;
    last_rule = 0;
    xfer_t -= dt;
    const qm::vec3 p = m_.player->position();
    // The till is emptied every frame while the player stands in its zone, whatever the pace.
    if (Z_REGISTER.has(p.x, p.z) && js::num(m_.g.s, "register", 0.0) > 0) m_._collect_register(p);
    if (xfer_t > 0) return;

    const int64_t n_step = step_size();
    qm::Json& cargo = js::arr(m_.g.s, "cargo");
    if (cargo.empty()) own_catch = false;
    const bool in_crate = Z_CRATE.has(p.x, p.z);
    if (!in_crate) crate_lock = false;
    const std::string kind = kind_of(cargo);
    const int64_t cap = m_.g.carry_cap();
    const int64_t room = cap - len(cargo);  // negative when overloaded: takes nothing

    auto done = [&](int rule, const char* sound) {
        last_rule = rule;
        xfer_t = STEP_EVERY;
        sfx(sound);
    };

    // 1. Drop at the crate: the player's own catch, or anything once the machine cannot take it.
    if (in_crate && kind == "raw" && (own_catch || input_space() <= 0)) {
        Main::_move(cargo, js::arr(m_.g.s, "crate"), int(n_step));
        if (cargo.empty()) crate_lock = true;
        return done(1, "drop");
    }
    // 2. Take from the crate.
    qm::Json& crate = js::arr(m_.g.s, "crate");
    if (in_crate && !crate_lock && (kind.empty() || kind == "raw") && room > 0 && !crate.empty()) {
        Main::_move(crate, cargo, int(std::min(n_step, room)));
        return done(2, "pick");
    }
    // 3. Feed the machine.
    if (Z_PROC_IN.has(p.x, p.z) && kind == "raw") {
        const int64_t space = input_space();
        if (space > 0) {
            const int n =
                Main::_move(cargo, js::arr(m_.g.s, "proc_in"), int(std::min(n_step, space)));
            m_.g.add_stat("drops", n);
            return done(3, "drop");
        }
        if (now_ms() >= jam_hint_ms) {
            jam_hint_ms = now_ms() + JAM_HINT_EVERY_MS;
            if (m_.hud) m_.hud->toast(m_.g.t("procFull"), "bad");
        }
        return;
    }
    // 4. Take packs from the output table.
    qm::Json& out = js::arr(m_.g.s, "proc_out");
    if (Z_PROC_OUT.has(p.x, p.z) && (kind.empty() || kind == "pack") && room > 0 && !out.empty()) {
        const int n = Main::_move(out, cargo, int(std::min(n_step, room)));
        m_.g.add_stat("picks", n);
        return done(4, "pick");
    }
    // 5. Stock the shelf.
    if (Z_SHELF.has(p.x, p.z) && kind == "pack") {
        const int64_t space = shelf_space();
        if (space > 0) {
            const int n =
                Main::_move(cargo, js::arr(m_.g.s, "shelf"), int(std::min(n_step, space)));
            m_.g.add_stat("shelf_drops", n);
            return done(5, "drop");
        }
    }
}
