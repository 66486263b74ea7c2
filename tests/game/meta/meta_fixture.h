#pragma once
// The meta controller over a pinned Game, a real HUD (window as big as its canvas, so window and
// canvas pixels agree) and a small fake harbour owner with its own 3D scene. Time moves only
// through step(), which advances the clock, the controller, the HUD and the scene together.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/world_map.h"
#include "game/state/game_fixture.h"
#include "game/state/game_state.h"

struct FakeOwner : MetaOwner {
    Game& g;
    Hud& h;
    qm::Scene sc;
    glm::vec2 player{0.0f, -9.5f};
    int saves = 0, reloads = 0, refreshes = 0, dresses = 0, collects = 0, bursts = 0;
    int fest = 0;
    bool steered = false;
    bool sea_event_takes_taps = false;
    std::set<std::string> screens;
    std::vector<std::string> opened;

    FakeOwner(Game& game, Hud& hud) : g(game), h(hud) {}

    Game& game() override { return g; }
    Hud& hud() override { return h; }
    void save() override {
        ++saves;
        g.s["player"] = qm::Json::array({player.x, player.y});
        g.save_game();
    }
    void reload_scene() override { ++reloads; }
    void refresh_stations() override { ++refreshes; }
    void dress_player() override { ++dresses; }
    glm::vec2 player_ground() const override { return player; }
    // A plain top-down projection: 40 px per ground unit around the canvas centre, height
    // lifting a point up the screen.
    bool to_screen(const qm::vec3& w, glm::vec2& out) const override {
        out = {540.0f + 40.0f * w.x, 1170.0f + 40.0f * w.z - 40.0f * w.y};
        return true;
    }
    qm::Scene& scene() override { return sc; }
    qm::Node* world_root() override { return sc.root(); }
    void burst(const qm::vec3&, const std::vector<qm::Color>&, int) override { ++bursts; }
    void collect_register(const qm::vec3&) override { ++collects; }
    bool camera_steered() const override { return steered; }
    bool tap_sea_event(glm::vec2) override { return sea_event_takes_taps; }
    bool has_screen(std::string_view id) const override { return screens.count(std::string(id)); }
    void open_screen(std::string_view id) override { opened.emplace_back(id); }
    void festival_add(int p) override { fest += p; }
};

struct MetaFixture : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<FakeOwner> owner;
    std::unique_ptr<Meta> meta;
    std::vector<std::string> sounds;

    MetaFixture() { make(); }
    // A fresh scene start: new HUD, owner and controller over the same Game.
    void make() {
        meta.reset();
        owner.reset();
        hud.reset();
        hud = std::make_unique<Hud>(g, HudEnv{1080, 2340});
        hud->play_sound = [this](const std::string& s) { sounds.push_back(s); };
        owner = std::make_unique<FakeOwner>(g, *hud);
        meta = std::make_unique<Meta>(*owner);
    }
    void step(double sec, double dt = 0.1) {
        for (double t = 0; t < sec - 1e-9; t += dt) {
            gf.clock.advance(dt);
            meta->update(dt);
            hud->update(dt);
            owner->sc.update(dt);
        }
    }
    double now() const { return gf.clock.unix_time(); }
    // Taps through a reveal until it is gone (each list entry, the chest first).
    void finish_reveal() {
        for (int k = 0; k < 100 && hud->rewards_open(); ++k) {
            hud->reveal_tap();
            step(0.8);
        }
    }
    bool toasted(const std::string& text) const {
        for (const auto& t : hud->toasts())
            if (t.text == text) return true;
        return false;
    }
    std::string last_toast() const {
        return hud->toasts().empty() ? std::string() : hud->toasts().back().text;
    }
    const hud::PanelModel& panel() const { return hud->panel(); }
    // The first row whose title starts with `title`, or nullptr.
    const hud::PanelRow* row(const std::string& title) const {
        for (const auto& r : hud->panel().rows)
            if (r.title.rfind(title, 0) == 0) return &r;
        return nullptr;
    }
    size_t row_index(const std::string& title) const {
        const auto& rows = hud->panel().rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].title.rfind(title, 0) == 0) return i;
        return rows.size();
    }
    // Where a gift's tap point lies on screen.
    glm::vec2 screen_of(const Meta::Gift& gift) const {
        glm::vec2 s;
        owner->to_screen(gift.pos + qm::vec3(0, 0.6f, 0), s);
        return s;
    }
    void sold(int64_t n) { g.s["stats"]["sold"] = n; }
    void pearls(int64_t n) { g.s["pearls"] = n; }
    void coins(int64_t n) { g.s["coins"] = n; }
    void chest(int i, const std::string& kind, double at = 0) {
        g.s["chests"][size_t(i)] = qm::Json{{"k", kind}, {"at", at}};
    }
};
