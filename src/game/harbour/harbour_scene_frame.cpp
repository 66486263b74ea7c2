// The frame loop, saving, input and the back request.
#include <chrono>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/draw2d.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/ambience.h"
#include "game/view/world.h"

void HarbourScene::update(double dt) {
    // A scene that asked for its reload stands still until the end of the frame rebuilds it.
    if (reloading_) return;
    // What the frame's update costs, whichever way it ends (the performance run reads it).
    struct Timer {
        double& out;
        std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
        ~Timer() {
            out = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count();
        }
    } timer{update_ms_};
    // 1. A long frame advances the harbour by the cap only; the rest is simply lost.
    if (!(dt >= 0)) dt = 0;
    dt = std::min(dt, dt_cap);
    // 2. The scene's clock and the play-time counter.
    gt += dt;
    qm::Json& stats = qm::js::obj(g.s, "stats");
    stats["play"] = qm::js::num(stats, "play", 0.0) + dt;
    // 3. Every controller in the table's order with the character's walk at its row, then the
    // camera on where the character ended up.
    for (size_t i = 0; i <= order_.size(); ++i) {
        if (i == walk_at_) _move_player(dt);
        if (i == order_.size()) break;
        order_[i]->step(dt);
        // A controller that asked for a reload (a voyage) leaves the rest of the frame alone.
        if (reloading_) return;
    }
    _camera(dt, false);
    // 4. The HUD animates what the controllers pushed into it this frame.
    hud_->update(dt);
    world_->update(dt);
    ambience_->update(dt);
    // 5. The autosave floor.
    save_t -= dt;
    if (save_t <= 0) {
        save_t = harbour::AUTOSAVE_EVERY;
        _save(true);
    }
    // Work queued for the end of the frame.
    if (!end_of_frame_.empty()) {
        auto jobs = std::move(end_of_frame_);
        end_of_frame_.clear();
        for (auto& j : jobs) j();
    }
}

void HarbourScene::save() {
    _save(false);
}

void HarbourScene::_save(bool to_disk) {
    // After a reload was asked for, the record may already hold another harbour.
    if (reloading_) return;
    const qm::vec3 p = player_ ? player_->position() : qm::vec3(0);
    g.s["player"] = qm::Json::array({double(p.x), double(p.z)});
    for (Controller* c : order_) c->write_record(g.s);
    ++saves;
    // The long play-through reaches a save point every few frames (each purchase, finished
    // build and chest), and its file is a scratch copy nobody reads while it runs: between
    // autosaves the record is brought up to date in memory only, stamped as a save would
    // stamp it, and the file follows at the next autosave. Its last save, once the run's
    // flag is gone, is written as usual.
    if (!to_disk && g.has_mark("journey")) {
        g.s["last_save"] = g.now();
        return;
    }
    g.save_game();
}

void HarbourScene::dress_player() {
    if (player_) player_->wear(qm::js::at(g.s, "wear"));
}

void HarbourScene::reload() {
    if (reloading_) return;
    reloading_ = true;
    sc.reload();
}

bool HarbourScene::to_screen(const qm::vec3& w, glm::vec2& out) const {
    // Window pixels, the space the HUD reports taps in.
    const qm::Projected p = sc.camera.project(w, {float(cfg.view_w), float(cfg.view_h)});
    out = p.screen;
    return !p.behind;
}

void HarbourScene::add_obstacles(const std::vector<harbour::Obstacle>* list) {
    if (list && std::find(obstacles_.begin(), obstacles_.end(), list) == obstacles_.end())
        obstacles_.push_back(list);
}

void HarbourScene::remove_obstacles(const std::vector<harbour::Obstacle>* list) {
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), list), obstacles_.end());
}

void HarbourScene::tap(glm::vec2 p) {
    if (reloading_) return;
    for (Controller* c : taps_)
        if (c->tap(p)) return;
}

void HarbourScene::touch(glm::vec2 p) {
    if (reloading_) return;
    for (Controller* c : touches_)
        if (c->touch(p)) return;
}

void HarbourScene::input(const qm::InputEvent& e) {
    using T = qm::InputType;
    // Events left in this frame's batch after a reload was asked for belong to the next scene.
    if (reloading_) return;
    // Lifecycle notices save first, whatever the HUD does with them.
    if (e.type == T::Pause || e.type == T::FocusLost || e.type == T::Quit) _save(true);
    if (e.type == T::Pause || e.type == T::FocusLost) keys = {};
    if (e.type == T::Resize) resize(e.w, e.h);
    // Every controller sees the raw event before the HUD may use it (any release ends
    // hold-to-buy, wherever the finger is and whoever uses the event).
    events.input.emit(e);
    if (reloading_) return;
    if (hud_ && hud_->input(e)) return;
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
                // The keyboard's touch: a press (not a held key's repeats) goes down the
                // touch order like a finger.
                if (down && !space_held_) touch({-1.0f, -1.0f});
                space_held_ = down;
                break;
            default:
                break;
        }
    }
}

void HarbourScene::on_back() {
    if (hud_->rewards_open()) return;
    // The top screen first: the controllers' own screens from the last row up (the map), then
    // an open panel, then the leave panel.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if ((*it)->back()) return;
    if (!hud_->panel_open.empty()) {
        hud_->close_panel();
        return;
    }
    hud_->open_leave_panel([this] {
        _save(true);
        if (cfg.quit) cfg.quit(0);
    });
}

void HarbourScene::draw_hud(qm::DrawList2D& out) {
    hud_->draw(out);
}

bool HarbourScene::draws_world() const {
    return !hud_ || !hud_->covers_world;
}

void HarbourScene::resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    cfg.view_w = w;
    cfg.view_h = h;
    if (hud_) hud_->resize(w, h);
}
