// One harbour frame of logic on the null renderer, and one drawn frame of the first harbour at
// 450 x 975 through the GLES3 renderer (offscreen); the draw calls are reported as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.h"
#include "bench_harbour_fixture.h"
#include "engine/render/renderer.h"
#include "game/hud/hud.h"
#include "support/harbour_picture.h"

namespace {

// A busy harbour: full stores and money in the till.
struct Harbour : BenchHarbour {
    Harbour()
        : BenchHarbour(7, [](Game& g) {
              for (const char* k : {"crate", "proc_in", "proc_out", "shelf", "cargo"}) {
                  const std::string key = k;
                  const bool raw = key == "crate" || key == "proc_in" || key == "cargo";
                  g.s[k] = qm::Json::array();
                  for (int i = 0; i < 30; ++i)
                      g.s[k].push_back(raw ? "raw|hamsi|normal" : "pack|hamsi|golden");
              }
              g.s["register"] = 900;
          }) {
        main->hud().joy_vec = {0.4f, -0.3f};
    }
};

void BM_HarbourFrameLogic(benchmark::State& st) {
    Harbour h;
    auto null = qm::make_null_renderer();
    for (int i = 0; i < 30; ++i) h.frame();
    int flip = 0;
    int64_t allocs = 0, n = 0;
    for (auto _ : st) {
        // Walk back and forth so movement, dust and the camera all work.
        if (++flip % 120 == 0) h.main->hud().joy_vec = -h.main->hud().joy_vec;
        const int64_t before = alloc_count::count();
        h.frame();
        allocs += alloc_count::count() - before;
        ++n;
    }
    st.counters["allocs_per_frame"] = double(allocs) / double(std::max<int64_t>(1, n));
    null->begin_frame(450, 975);
    null->draw_scene(h.scene);
    null->end_frame();
    st.counters["draw_calls"] = null->stats().draw_calls;
    st.counters["nodes"] = double(h.scene.node_count());
}
BENCHMARK(BM_HarbourFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_HarbourDrawFirstHarbour(benchmark::State& st) {
    std::string error;
    auto platform = harbour_picture::open(450, 975, error);
    if (!platform) {
        st.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    Harbour h;
    qm::Input input;
    qm::Renderer& r = platform->renderer();
    auto draw = [&] {
        platform->begin_frame(input);
        h.frame();
        harbour_picture::draw(*platform, h.scene, *h.main, true);
        platform->present();
    };
    for (int i = 0; i < 5; ++i) draw();
    for (auto _ : st) draw();
    st.counters["draw_calls"] = r.stats().draw_calls;
    st.counters["scene_batches"] = r.stats().scene_batches;
    st.counters["shadow_batches"] = r.stats().shadow_batches;
    st.counters["triangles"] = double(r.stats().triangles);
}
BENCHMARK(BM_HarbourDrawFirstHarbour)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
