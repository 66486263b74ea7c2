// The frame loop, saving, input and the back request.
#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/draw2d.h"
#include "engine/scene/scene.h"
#include "game/harbour/customers.h"
#include "game/harbour/belts.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/machine.h"
#include "game/harbour/main.h"
#include "game/harbour/stations.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/ambience.h"
#include "game/view/style.h"
#include "game/view/world.h"

void Main::update(double dt) {
    // A scene that asked for its reload stands still until the end of the frame rebuilds it.
    if (reloading) return;
    // 1. A long frame advances the harbour by the cap only; the rest is simply lost.
    if (!(dt >= 0)) dt = 0;
    dt = std::min(dt, dt_cap);
    // 2. The automatic player takes its turn here once it exists.
    // 3. The scene's clock and the play-time counter.
    gt += dt;
    qm::Json& stats = qm::js::obj(g.s, "stats");
    stats["play"] = qm::js::num(stats, "play", 0.0) + dt;
    // 4. The harbour's steps in their order; fishing, transfers, the machine, customers,
    // workers, belts, stations, builds and the guide plug in between movement and visuals.
    _move_player(dt);
    hand_fishing->step(dt);
    transfer->step(dt);
    machine->step(dt);
    stall->step(dt);
    crew->step(dt);
    belts->step(dt);
    stations->step(dt);
    stations->_update_builds(dt);
    stations->hold_step(dt);
    _visuals(dt);
    hud->update_wallet(dt);
    // The controllers advance themselves, each on its own clocks, before the HUD animates
    // what they pushed into it this frame.
    meta->update(dt);
    hud->update(dt);
    world->update(dt);
    ambience->update(dt);
    // 5. The autosave floor.
    save_t -= dt;
    if (save_t <= 0) {
        save_t = harbour::AUTOSAVE_EVERY;
        _save();
    }
    // Work queued for the end of the frame (the arrival banner, the offline popup).
    if (!end_of_frame_.empty()) {
        auto jobs = std::move(end_of_frame_);
        end_of_frame_.clear();
        for (auto& j : jobs) j();
    }
}

void Main::_save() {
    // After a reload was asked for, the record may already hold another harbour.
    if (reloading) return;
    const qm::vec3 p = player ? player->position() : qm::vec3(0);
    g.s["player"] = qm::Json::array({double(p.x), double(p.z)});
    if (workers_restored) {
        qm::Json list = qm::Json::array();
        for (const WorkerEntry& w : workers) list.push_back(w.d);
        g.s["workers"] = std::move(list);
    }
    g.save_game();
    ++saves;
}

void Main::_reload() {
    if (reloading) return;
    reloading = true;
    scene.reload();
}

void Main::_refresh_stations() {
    if (stations) stations->_refresh_stations();
}

void Main::_collect_register(const qm::vec3&) {
    const int64_t r = qm::js::i64(g.s, "register", 0);
    if (r <= 0) return;
    g.s["register"] = 0;
    qm::js::add_int(g.s, "coins", r);
    qm::js::add_int(qm::js::obj(g.s, "stats"), "collects", 1);
    const glm::vec3 at{float(harbour::Z_REGISTER.x), 1.8f, 0.6f};
    hud->float_text(at, "+" + g.money(double(r)), Hud::C_GOLD, 30);
    const int n = std::min(8, 2 + int(std::floor(std::log2(double(r) + 1))));
    hud->fly_coins(at, n);
    if (hud->play_sound) hud->play_sound("coin");
    _refresh_stations();
}

int Main::_move(qm::Json& from, qm::Json& to, int n) {
    if (!from.is_array() || n <= 0) return 0;
    if (!to.is_array()) to = qm::Json::array();
    int moved = 0;
    while (moved < n && !from.empty()) {
        to.push_back(std::move(from.back()));
        from.erase(from.size() - 1);
        ++moved;
    }
    return moved;
}

void Main::input(const qm::InputEvent& e) {
    using T = qm::InputType;
    // Events left in this frame's batch after a reload was asked for belong to the next scene.
    if (reloading) return;
    // Lifecycle notices save first, whatever the HUD does with them.
    if (e.type == T::Pause || e.type == T::FocusLost || e.type == T::Quit) _save();
    if (e.type == T::Pause || e.type == T::FocusLost) keys = {};
    if (e.type == T::Resize) resize(e.w, e.h);
    // Any release ends hold-to-buy, wherever the finger is and whoever uses the event.
    if (stations) stations->input(e);
    if (hud && hud->input(e)) return;
    if (e.type == T::Back) {
        on_back();
        return;
    }
    if (e.type == T::KeyDown || e.type == T::KeyUp) {
        const bool down = e.type == T::KeyDown;
        using K = harbour::Keys;
        auto hold = [down](uint8_t& dir, uint8_t bit) {
            dir = down ? uint8_t(dir | bit) : uint8_t(dir & ~bit);
        };
        switch (e.key) {
            case qm::Key::W: hold(keys.up, K::LETTER); break;
            case qm::Key::Up: hold(keys.up, K::ARROW); break;
            case qm::Key::S: hold(keys.down, K::LETTER); break;
            case qm::Key::Down: hold(keys.down, K::ARROW); break;
            case qm::Key::A: hold(keys.left, K::LETTER); break;
            case qm::Key::Left: hold(keys.left, K::ARROW); break;
            case qm::Key::D: hold(keys.right, K::LETTER); break;
            case qm::Key::Right: hold(keys.right, K::ARROW); break;
            case qm::Key::Space:
                if (hand_fishing) hand_fishing->key_space(down);
                break;
            default:
                break;
        }
    }
}

void Main::on_back() {
    if (hud->rewards_open()) return;
    if (meta && meta->close_map()) return;
    const std::string& open = hud->panel_open;
    // The legal and language panels lead back to the settings panel once settings exist.
    if (open == "quit" || !open.empty()) {
        hud->close_panel();
        return;
    }
    hud->open_leave_panel([this] {
        _save();
        if (cfg.quit) cfg.quit();
    });
}

void Main::draw_hud(qm::DrawList2D& out) {
    hud->draw(out);
}

void Main::resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    cfg.view_w = w;
    cfg.view_h = h;
    if (hud) hud->resize(w, h);
}
