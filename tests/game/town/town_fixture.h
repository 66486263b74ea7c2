#pragma once
// The real harbour with its town, started from a record a test shapes first (written to disk and
// loaded as a player's save would be), and rebuilt by the scene's reload the way the app's run
// loop rebuilds it. Customers are held back so the shelf is the test's own; steps are binary
// exact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/harbour/customers.h"
#include "game/harbour/harbour_fixture.h"
#include "game/state/data_guide.h"
#include "game/state/data_town.h"
#include "game/town/town.h"
#include "support/hud_probe.h"

struct TownFixture : HarbourFixture {
    static constexpr double DT = 0.0625;

    // A harbour far enough on for the whole town: lighthouse 7, sales past every plot's need.
    static void late(qm::Json& s) {
        s["up"]["light"] = 6;
        s["stats"]["sold"] = 200;
        s["guide"] = Data::GUIDE_STEPS;  // past the first-play guide (and its coin rewards)
        s["lang"] = "en";
        s["player"] = qm::Json::array({0.0, -9.5});
    }
    // ... with the three plots built.
    static void built(qm::Json& s) {
        late(s);
        s["plots"] = qm::Json{{"cannery", -1.0}, {"trucks", -1.0}, {"restaurant", -1.0}};
    }

    explicit TownFixture(const std::function<void(qm::Json&)>& shape = late) {
        // A week past the fixture's date: the week's event leaves the town's income alone (the
        // date itself falls in the restaurant festival).
        clock.advance(7 * 86400.0);
        // Today's login reward already taken: no coins turn up that the town did not earn.
        game->s["streak"] = qm::Json{{"day", game->today()}, {"n", 1}};
        shape(game->s);
        restart_from_disk([this] { hold_customers(); });
        hold_customers();
    }

    Town& town() { return *main->find<Town>(); }
    qm::Json& s() { return game->s; }
    Hud& hud() { return main->hud(); }
    void hold_customers() { main->find<Customers>()->spawn_t = 1e9; }
    void put(double x, double z) { main->player()->set_position({float(x), 0, float(z)}); }
    void fill(const char* key, const std::string& item, int n) {
        s()[key] = qm::Json::array();
        for (int i = 0; i < n; ++i) s()[key].push_back(item);
    }
    size_t count(const char* key) { return s()[key].is_array() ? s()[key].size() : 0; }
    void frame(double dt = DT) { HarbourFixture::frame(dt); }
    void steps(int n, double dt = DT) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    void run(double seconds) { steps(int(std::lround(seconds / DT))); }
    bool toasted(const std::string& text) { return hud_probe::toasted(hud(), text); }
    bool floated(const std::string& text) {
        for (const auto& f : hud().floats())
            if (f.text == text) return true;
        return false;
    }
    std::vector<std::string> sounds;
    void listen() {
        hud().play_sound = [this](const std::string& n) { sounds.push_back(n); };
    }
    bool heard(const std::string& name) const {
        for (const std::string& n : sounds)
            if (n == name) return true;
        return false;
    }
};
