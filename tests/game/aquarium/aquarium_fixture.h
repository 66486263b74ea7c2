#pragma once
// The aquarium controller over a pinned Game, a real HUD as big as its canvas (window and canvas
// pixels agree) and the meta tests' fake harbour. The feature is switched on for the test unless
// a test turns it off; time moves only through step().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/aquarium/aquarium.h"
#include "game/aquarium/aquarium_view.h"
#include "game/meta/meta_fixture.h"
#include "support/hud_probe.h"

struct AquariumFixture : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<FakeHarbour> owner;
    std::unique_ptr<Aquarium> aq;
    std::vector<std::string> sounds;

    AquariumFixture() {
        g.set_aq_enabled(true);
        // No event changes the catch luck, whatever the week of the pinned clock.
        g.s["events"] = qm::Json::array({qm::Json{
            {"id", "test"}, {"start", g.now() - 60}, {"end", g.now() + 1e7}, {"luck", 1.0}}});
        g.s["up"]["light"] = 1;
        g.s["stats"]["earned"] = 60000;  // 6000 coins a minute
        set_play(g, 600);
        g.open_features();
        make();
    }
    // A fresh scene start over the same Game.
    void make() {
        aq.reset();
        owner.reset();
        hud.reset();
        hud = std::make_unique<Hud>(g, HudEnv{1080, 2340});
        hud->play_sound = [this](const std::string& s) { sounds.push_back(s); };
        owner = std::make_unique<FakeHarbour>(g, *hud);
        // A camera over the harbour, so floating texts at catch points land on the screen.
        owner->sc.camera.position = {0.0f, 18.0f, 14.0f};
        owner->sc.camera.look_at({0.0f, 0.0f, 0.0f});
        hud->camera = &owner->sc.camera;
        aq = std::make_unique<Aquarium>(*owner);
        owner->list.push_back(aq.get());
        aq->start();
        hud->layout_side();
    }
    void step(double sec, double dt = 0.1) {
        for (double t = 0; t < sec - 1e-9; t += dt) {
            gf.clock.advance(dt);
            aq->step(dt);
            hud->update(dt);
        }
    }
    qm::Json& rec() { return g.aq(); }
    int64_t add(const std::string& sp, double growth, const char* sex = "f", double full = 1.0) {
        const int64_t uid = aq->add_fish(sp, growth * Aq::GROW[size_t(Aq::species(sp).tier)]);
        for (qm::Json& f : rec()["fish"])
            if (f["uid"] == uid) {
                f["g"] = sex;
                f["full"] = full;
            }
        return uid;
    }
    AquariumView& view() { return *aq->view(); }
    bool toasted(const std::string& text) const { return hud_probe::toasted(*hud, text); }
    bool heard(const std::string& s) const {
        for (const auto& x : sounds)
            if (x == s) return true;
        return false;
    }
    const hud::PanelRow* row(const std::string& title) const { return hud_probe::row(*hud, title); }
    size_t row_index(const std::string& title) const { return hud_probe::row_index(*hud, title); }
    int64_t coins() const { return qm::js::i64(g.s, "coins", 0); }
};
