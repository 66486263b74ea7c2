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
#include "game/view/actor.h"
#include "game/view/edge_markers.h"
#include "game/view/world.h"
#include "game/state/game_fixture.h"
#include "game/state/game_state.h"
#include "support/hud_probe.h"

// The harbour context as the meta layer sees it, with counters for what it asks of the harbour:
// saves, reloads, station refreshes, re-dressing, festival points; and the screens other
// controllers would offer, as a list of ids.
struct FakeHarbour : Harbour {
    // A controller that offers the screens named in `screens` and records what was opened.
    struct Screens : Controller {
        std::set<std::string> ids;
        std::vector<std::string> opened;
        bool opens(std::string_view id) const override { return ids.count(std::string(id)); }
        void open(std::string_view id) override { opened.emplace_back(id); }
    };

    Game& g;
    Hud& h;
    qm::Scene sc;
    Actor actor{sc};
    std::unique_ptr<World> world_;
    EdgeMarkers edges_;
    Screens screens_;
    std::vector<Controller*> list{&screens_};
    int saves = 0, reloads = 0, refreshes = 0, dresses = 0, fest = 0;
    bool steered = false;
    std::vector<std::pair<std::string, std::string>> args_;
    bool bot_ = false;
    double gt = 0.0;  // the scene's clock, moved by the fixtures that step it
    std::set<std::string>& screens = screens_.ids;
    std::vector<std::string>& opened = screens_.opened;

    FakeHarbour(Game& game, Hud& hud) : g(game), h(hud) {
        // The scenery is never built, only its effects are used: it must not move the game's
        // random sequence the tests were written against.
        const auto rng = g.rng;
        world_ = std::make_unique<World>(sc, g);
        g.rng = rng;
        put(0.0f, -9.5f);
        events.changed.connect([this] { ++refreshes; });
        events.festival.connect([this](int p) { fest += p; });
    }
    void put(float x, float z) { actor.set_position({x, 0.0f, z}); }
    // A controller placed in front of the meta layer in the tap order (a sea event, say).
    void add(Controller* c) { list.insert(list.begin(), c); }

    Game& game() override { return g; }
    qm::Scene& scene() override { return sc; }
    Hud& hud() override { return h; }
    World* world() override { return world_.get(); }
    Actor* player() override { return &actor; }
    EdgeMarkers& edges() override { return edges_; }
    void dress_player() override { ++dresses; }
    void save() override {
        ++saves;
        const qm::vec3 p = actor.position();
        g.s["player"] = qm::Json::array({p.x, p.z});
        g.save_game();
    }
    void reload() override { ++reloads; }
    bool reloading() const override { return reloads > 0; }
    // A plain top-down projection: 40 px per ground unit around the canvas centre, height
    // lifting a point up the screen.
    bool to_screen(const qm::vec3& w, glm::vec2& out) const override {
        out = {540.0f + 40.0f * w.x, 1170.0f + 40.0f * w.z - 40.0f * w.y};
        return true;
    }
    double clock() const override { return gt; }
    const std::vector<std::pair<std::string, std::string>>& args() const override { return args_; }
    bool shot(const std::string&) override { return false; }
    void quit(int) override {}
    void set_speed(double) override {}
    void steer_camera(bool on) override { steered = on; }
    bool bot() const override { return bot_; }
    void set_bot(bool on) override { bot_ = on; }
    bool camera_steered() const override { return steered; }
    void add_obstacles(const std::vector<harbour::Obstacle>*) override {}
    void remove_obstacles(const std::vector<harbour::Obstacle>*) override {}
    std::span<Controller* const> controllers() const override { return list; }
    // Whether a particle burst was set off in the scene.
    bool burst_seen() const { return sc.root()->find("burst") != nullptr; }
};

struct MetaFixture : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<FakeHarbour> owner;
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
        owner = std::make_unique<FakeHarbour>(g, *hud);
        meta = std::make_unique<Meta>(*owner);
        owner->list.push_back(meta.get());
        meta->start();
    }
    void step(double sec, double dt = 0.1) {
        for (double t = 0; t < sec - 1e-9; t += dt) {
            gf.clock.advance(dt);
            meta->step(dt);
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
    bool toasted(const std::string& text) const { return hud_probe::toasted(*hud, text); }
    std::string last_toast() const {
        return hud->toasts().empty() ? std::string() : hud->toasts().back().text;
    }
    const hud::PanelModel& panel() const { return hud->panel(); }
    const hud::PanelRow* row(const std::string& title) const { return hud_probe::row(*hud, title); }
    size_t row_index(const std::string& title) const { return hud_probe::row_index(*hud, title); }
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
