#pragma once
// The harbour scene with the chain by hand in reach: the player placed in zones, stores filled,
// customers held back unless a test wants them, and steps in binary-exact sizes.
#include <string>
#include <vector>

#include "game/harbour/customers.h"
#include "game/harbour/fish_meter.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/harbour_fixture.h"
#include "game/harbour/machine.h"
#include "game/harbour/transfer.h"

struct ChainFixture : HarbourFixture {
    static constexpr double DT = 0.0625;  // adds up exactly in binary

    ChainFixture() { hold_customers(); }
    HarbourScene& m() { return *main; }
    qm::Json& s() { return game->s; }
    void put(double x, double z) { main->player()->set_position({float(x), 0, float(z)}); }
    void hold_customers() { main->find<Customers>()->spawn_t = 1e9; }
    void up(const char* id, int level) { s()["up"][id] = level; }
    void stat(const char* key, int64_t v) { s()["stats"][key] = v; }
    int64_t stat(const char* key) { return game->stat(key); }
    void fill(const char* key, const std::string& item, int n) {
        s()[key] = qm::Json::array();
        for (int i = 0; i < n; ++i) s()[key].push_back(item);
    }
    size_t count(const char* key) { return s()[key].size(); }
    void frame(double dt = DT) { HarbourFixture::frame(dt); }
    void steps(int n, double dt = DT) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    void space() {
        key(qm::Key::Space, true);
        key(qm::Key::Space, false);
    }
    bool has_float(const std::string& text) {
        for (const auto& f : main->hud().floats())
            if (f.text == text) return true;
        return false;
    }
    bool has_toast(const std::string& text) {
        for (const auto& t : main->hud().toasts())
            if (t.text == text) return true;
        return false;
    }
};
