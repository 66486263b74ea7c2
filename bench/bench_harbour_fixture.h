#pragma once
// The real harbour scene for the benchmarks: a record of its own in a temporary directory, a
// pinned clock and seed, no renderer, stepped as the app steps it. `prepare` shapes the fresh
// record before the harbour starts from it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/state/game_state.h"
#include "game/view/style.h"
#include "support/temp_dir.h"

struct BenchHarbour {
    TempDir dir;
    qm::FakeClock clock;
    std::unique_ptr<Game> game;
    qm::Scene scene;
    std::unique_ptr<HarbourScene> main;

    explicit BenchHarbour(uint64_t seed, const std::function<void(Game&)>& prepare = {}) {
        GameEnv env;
        env.clock = &clock;
        env.data_dir = dir.path();
        env.has_seed = true;
        env.seed = seed;
        env.load = false;
        game = std::make_unique<Game>(env);
        // Today's login reward is taken: the measured frames are the harbour's, not a reveal's.
        game->s["streak"] = qm::Json{{"day", game->today()}, {"n", 1}};
        if (prepare) prepare(*game);
        main = std::make_unique<HarbourScene>(*game, scene, HarbourConfig{});
    }
    ~BenchHarbour() {
        main.reset();
        Style::get().detach(scene);
    }
    BenchHarbour(const BenchHarbour&) = delete;
    BenchHarbour& operator=(const BenchHarbour&) = delete;

    void frame(double dt = 1.0 / 60.0) {
        main->update(dt);
        scene.update(dt);
        Style::get().flush();
    }
};
