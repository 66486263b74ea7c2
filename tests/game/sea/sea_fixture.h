#pragma once
// The real harbour, headless, with its sea event and night controllers at hand: a lighthouse
// level to set, taps on the world as a finger gives them, and the points a target is tapped at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/input.h"
#include "game/harbour/harbour_fixture.h"
#include "game/sea/night.h"
#include "game/sea/storm.h"
#include "game/view/world.h"

struct SeaHarbour : HarbourFixture {
    std::vector<std::string> sounds;
    int festival = 0;

    using Args = std::vector<std::pair<std::string, std::string>>;
    explicit SeaHarbour(Args args = {}) : HarbourFixture(std::move(args)) { hook(); }
    // The harbour `region` ("r1" to "r5"), reached as the command line's --region does.
    explicit SeaHarbour(const char* region) : SeaHarbour(Args{{"--region", region}}) {}
    // Builds the harbour again on the same game (a restart of the scene).
    void restart() {
        start();
        hook();
    }
    void hook() {
        main->hud().play_sound = [this](const std::string& s) { sounds.push_back(s); };
        main->events.festival.connect([this](int p) { festival += p; });
    }
    Storm& storm() const { return *main->find<Storm>(); }
    Night& night() const { return *main->find<Night>(); }
    Hud& hud() const { return main->hud(); }
    // The lighthouse at `level` (levels start at 1).
    void light(int level) { game->s["up"]["light"] = level - 1; }
    // A short tap, as the HUD hands a finger that went down and up at once on open ground.
    void tap(glm::vec2 at) {
        for (qm::InputType t : {qm::InputType::TouchDown, qm::InputType::TouchUp}) {
            qm::InputEvent e;
            e.type = t;
            e.x = at.x;
            e.y = at.y;
            main->input(e);
        }
    }
    // Where a target is tapped: its object 1.5 up (the lighthouse 4), on the screen.
    glm::vec2 target_point(size_t i) const {
        const Storm::Target& t = storm().targets().at(i);
        const qm::Node* n = scene->get(t.node);
        EXPECT_NE(n, nullptr);
        const float lift = storm().kind() == "fog" ? 4.0f : 1.5f;
        glm::vec2 s{-1000.0f};
        EXPECT_TRUE(main->to_screen(n->world_position() + qm::vec3(0, lift, 0), s));
        return s;
    }
    void tap_target(size_t i) { tap(target_point(i)); }
    // Runs until the phase changes (at most `limit` seconds of 0.1 s frames).
    void run_phase(double limit = 400) {
        const Storm::Phase p = storm().phase();
        for (double t = 0; t < limit && storm().phase() == p; t += 0.1) frame(0.1);
    }
    bool toasted(const std::string& text) const {
        for (const auto& t : hud().toasts())
            if (t.text == text) return true;
        return false;
    }
    int64_t coins() const { return qm::js::i64(game->s, "coins", 0); }
    int64_t pearls() const { return qm::js::i64(game->s, "pearls", 0); }
};
