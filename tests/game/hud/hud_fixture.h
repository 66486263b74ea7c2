#pragma once
// A HUD over a pinned Game, in a window as big as its canvas (1080 × 2340), so window pixels
// and canvas pixels are the same numbers.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/render/draw2d.h"
#include "game/hud/hud.h"
#include "game/state/data_meta.h"
#include "game/state/game_fixture.h"

struct HudFixture : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;
    std::unique_ptr<Hud> hud;
    std::vector<std::string> sounds;

    HudFixture() { make(); }
    void make(HudEnv env = {1080, 2340}) {
        hud.reset();
        hud = std::make_unique<Hud>(g, env);
        hud->play_sound = [this](const std::string& s) { sounds.push_back(s); };
    }
    // Steps the HUD `sec` seconds in frames of `dt`.
    void run(double sec, double dt = 1.0 / 60) {
        for (double t = 0; t < sec - 1e-9; t += dt) hud->update(dt);
    }
    static qm::InputEvent touch(qm::InputType type, int finger, float x, float y) {
        qm::InputEvent e;
        e.type = type;
        e.finger = finger;
        e.x = x;
        e.y = y;
        return e;
    }
    bool down(float x, float y, int finger = 0) {
        return hud->input(touch(qm::InputType::TouchDown, finger, x, y));
    }
    bool move(float x, float y, int finger = 0) {
        return hud->input(touch(qm::InputType::TouchMove, finger, x, y));
    }
    bool up(float x, float y, int finger = 0) {
        return hud->input(touch(qm::InputType::TouchUp, finger, x, y));
    }
    bool tap(float x, float y, int finger = 0) {
        bool a = down(x, y, finger);
        up(x, y, finger);
        return a;
    }
    // Opens the lighthouse to `level` (1 = nothing open) and lays the side bar out.
    std::vector<std::string> light(int level) {
        g.s["up"]["light"] = level - 1;
        auto fresh = g.open_features();
        hud->layout_side(fresh);
        return fresh;
    }
};
