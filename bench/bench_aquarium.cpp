// The aquarium's cost per frame with a full tank: thirty fish of every kind, a clutch of eggs,
// every decoration, pellets in the water and the green film of dirty glass. The view's
// animation, the whole HUD's draw list with the view over it (what the loop hands the renderer
// instead of the harbour), one simulated second of the tank, and a whole frame drawn through the
// GLES3 renderer (under SDL's offscreen driver: Mesa's software rasteriser, set against the
// harbour's own frames in bench_draw).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "bench_harbour_fixture.h"
#include "engine/render/draw2d.h"
#include "engine/render/renderer.h"
#include "game/aquarium/aquarium.h"
#include "game/aquarium/aquarium_view.h"
#include "game/hud/hud.h"
#include "game/state/data_aquarium.h"
#include "support/harbour_picture.h"

namespace {

void full_tank(Game& g) {
    g.set_aq_enabled(true);
    g.s["lang"] = "en";
    g.s["up"]["light"] = 4;
    g.s["stats"]["earned"] = 500000;
    g.s["stats"]["play"] = 3600.0;
    qm::Json& a = g.aq();
    a["open"] = true;
    a["tank"] = Aq::TANK_MAX;
    a["filter"] = 3;
    a["feeder"] = true;
    a["food"] = 1000;
    a["dirt"] = 0.6;
    a["deco"] = qm::Json::array({"plant", "shell", "castle", "ship", "chest"});
    for (int i = 0; i < Aq::TANKS[Aq::TANK_MAX]; ++i) {
        const Aq::Species& sp = Aq::SPECIES[size_t(i) % Aq::SPECIES.size()];
        g.aq_add_fish(sp.id, Aq::GROW[size_t(sp.tier)] * (0.3 + 0.03 * i));
    }
    for (int e = 0; e < 6; ++e)
        a["eggs"].push_back(qm::Json{{"sp", "neon"}, {"left", 600.0}, {"x", 0.1 * e}});
}

struct Tank {
    BenchHarbour h{11, full_tank};
    Aquarium& aq = *h.main->find<Aquarium>();
    Tank() {
        aq.open_view();
        aq.feed();
        // Warm: every fish swims, the texts are shaped and the painter's buffers have grown.
        for (int i = 0; i < 120; ++i) h.frame();
    }
};

void BM_AquariumAnimate(benchmark::State& st) {
    Tank t;
    AquariumView& v = *t.aq.view();
    for (auto _ : st) v.animate(1.0 / 60.0);
}
BENCHMARK(BM_AquariumAnimate);

void BM_AquariumHudDraw(benchmark::State& st) {
    Tank t;
    Hud& hud = t.h.main->hud();
    qm::DrawList2D dl;
    for (auto _ : st) {
        hud.update(1.0 / 60.0);
        dl.clear();
        t.h.main->draw_hud(dl);
        benchmark::DoNotOptimize(dl.verts.data());
    }
    st.counters["verts"] = double(dl.verts.size());
    st.counters["cmds"] = double(dl.cmds.size());
}
BENCHMARK(BM_AquariumHudDraw);

void BM_AquariumSimulatedSecond(benchmark::State& st) {
    Tank t;
    Game& g = *t.h.game;
    const qm::Json start = g.s["aq"];
    int n = 0;
    for (auto _ : st) {
        g.aq_step(1.0);
        // Keep the tank as it was: a week of seconds would fill and dirty it.
        if (++n % 600 == 0) {
            st.PauseTiming();
            g.s["aq"] = start;
            st.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AquariumSimulatedSecond);

// CPU time of every thread of the process (the driver's rasteriser threads too), in ms: the
// work a frame costs, which a loaded machine stretches less than the wall time.
double process_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One frame as the loop draws it while the view shows: the harbour's 3D view is skipped, the
// HUD with the tank is rasterised. Wall time of the draw, present and the driver finishing it.
void BM_AquariumFrameDrawn(benchmark::State& st) {
    std::string error;
    auto pf = harbour_picture::open(450, 975, error);
    if (!pf) {
        st.SkipWithError(error.c_str());
        return;
    }
    Tank t;
    qm::Input input;
    for (int i = 0; i < 10; ++i) {
        pf->begin_frame(input);
        t.h.frame();
        harbour_picture::draw(*pf, t.h.scene, *t.h.main, true);
        pf->present();
    }
    double cpu = 0;
    for (auto _ : st) {
        pf->begin_frame(input);
        t.h.frame();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = process_cpu_ms();
        harbour_picture::draw(*pf, t.h.scene, *t.h.main, true);
        pf->renderer().finish();
        pf->present();
        cpu += process_cpu_ms() - c0;
        st.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    st.counters["cpu_ms"] = cpu / double(std::max<int64_t>(1, st.iterations()));
}
BENCHMARK(BM_AquariumFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
