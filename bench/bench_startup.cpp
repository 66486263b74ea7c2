// Start-up to the first harbour frame, the way the app does it: the update client (off, as in an
// ordinary build), Game loading its save, the sound (synthesised, no device), the start-up
// screen in "go" and the harbour prepared, updated and drawn once. Also the harbour's
// preparation alone (what the splash hides in a player's start) and the first frame drawn
// through the GLES3 renderer (offscreen), where meshes and shaders reach the GPU.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/mixer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/startup/intro.h"
#include "game/startup/sfx.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"
#include "game/view/style.h"
#include "support/harbour_picture.h"
#include "support/temp_dir.h"

namespace {

void start_once(qm::Renderer& r, const std::string& dir, qm::Platform* pf) {
    Updater::Config uc = Updater::build_config({});
    uc.data_dir = dir;
    Updater updater(uc);
    GameEnv env;
    env.data_dir = dir;
    env.has_seed = true;
    env.seed = 5;
    Game game(env);
    Sfx sfx(game, std::make_unique<qm::audio::NullAudioDevice>());
    qm::Scene scene;
    std::unique_ptr<HarbourScene> main;
    bool live = false;
    Intro::Config ic;
    ic.go = true;
    Intro intro(game, &updater, ic,
                Intro::Host{[&] {
                                main = std::make_unique<HarbourScene>(game, scene, HarbourConfig{});
                                return true;
                            },
                            [&] { live = true; }});
    intro.update(1.0 / 60);
    main->update(1.0 / 60);
    scene.update(1.0 / 60);
    Style::get().flush();
    if (pf) {
        harbour_picture::draw(*pf, scene, *main, true);
        pf->present();
    } else {
        r.begin_frame(450, 975);
        r.draw_scene(scene);
        r.end_frame();
    }
    benchmark::DoNotOptimize(live);
    main.reset();
    Style::get().detach(scene);
}

void BM_StartupToFirstHarbourFrame(benchmark::State& st) {
    TempDir dir;
    auto null = qm::make_null_renderer();
    for (auto _ : st) start_once(*null, dir.path(), nullptr);
}
BENCHMARK(BM_StartupToFirstHarbourFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupToFirstHarbourFrameDrawn(benchmark::State& st) {
    std::string error;
    auto pf = harbour_picture::open(450, 975, error);
    if (!pf) {
        st.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    TempDir dir;
    for (auto _ : st) start_once(pf->renderer(), dir.path(), pf.get());
}
BENCHMARK(BM_StartupToFirstHarbourFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HarbourPrepare(benchmark::State& st) {
    TempDir dir;
    GameEnv env;
    env.data_dir = dir.path();
    env.has_seed = true;
    env.load = false;
    Game game(env);
    for (auto _ : st) {
        qm::Scene scene;
        auto main = std::make_unique<HarbourScene>(game, scene, HarbourConfig{});
        benchmark::DoNotOptimize(main.get());
        main.reset();
        Style::get().detach(scene);
    }
}
BENCHMARK(BM_HarbourPrepare)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
