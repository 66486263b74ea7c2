#pragma once
// The real harbour scene on a scene with no renderer, a pinned clock and seed, stepped by hand.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "game/harbour/belts.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/harbour_scene.h"
#include "game/harbour/machine.h"
#include "game/harbour/stations.h"
#include "game/harbour/stores.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"
#include "game/meta/meta.h"
#include "game/hud/hud.h"
#include "game/state/game_fixture.h"
#include "game/view/actor.h"
#include "game/view/style.h"

struct HarbourFixture : GameFixture {
    std::unique_ptr<qm::Scene> scene = std::make_unique<qm::Scene>();
    std::unique_ptr<HarbourScene> main;
    bool quit = false;

    explicit HarbourFixture(std::vector<std::pair<std::string, std::string>> args = {}) {
        // Today's login reward is taken, as by a player who was here earlier today: its reveal
        // would otherwise stop the character 1.2 s into every test. The welcome tests undo it.
        game->s["streak"] = qm::Json{{"day", game->today()}, {"n", 1}};
        start(std::move(args));
    }
    ~HarbourFixture() {
        main.reset();
        Style::get().detach(*scene);
    }
    void start(std::vector<std::pair<std::string, std::string>> args = {}) {
        main.reset();
        HarbourConfig cfg;
        cfg.args = std::move(args);
        cfg.quit = [this](int) { quit = true; };
        main = std::make_unique<HarbourScene>(*game, *scene, cfg);
    }
    // Saves the record and starts the game anew from that save on disk, the harbour rebuilt by
    // the scene's reload as the app's loop rebuilds it (`rebuilt` runs after each rebuild).
    void restart_from_disk(std::function<void()> rebuilt = {}) {
        game->save_game();
        main.reset();
        game = make(true);
        start();
        scene->set_builder([this, rebuilt = std::move(rebuilt)](qm::Scene&) {
            start();
            ++rebuilds;
            if (rebuilt) rebuilt();
        });
    }
    int rebuilds = 0;
    // One frame as the app runs it.
    void frame(double dt = 1.0 / 60.0) {
        main->update(dt);
        scene->update(std::min(dt, main->dt_cap));
        Style::get().flush();
    }
    void run(double seconds, double dt = 1.0 / 60.0) {
        const long n = std::lround(seconds / dt);
        for (long i = 0; i < n; ++i) frame(dt);
    }
    void key(qm::Key k, bool down) {
        qm::InputEvent e;
        e.type = down ? qm::InputType::KeyDown : qm::InputType::KeyUp;
        e.key = k;
        main->input(e);
    }
    void notice(qm::InputType t) {
        qm::InputEvent e;
        e.type = t;
        main->input(e);
    }
    qm::vec3 pos() const { return main->player()->position(); }
    double play() const { return qm::js::num(qm::js::at(game->s, "stats"), "play", 0.0); }
    qm::Json on_disk() const { return qm::js::parse(read(main->g.save_path)); }
};
