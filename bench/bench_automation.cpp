// The fully automated late-game harbour (bench_automated_harbour.h): one frame of logic on the
// null renderer, with its town (argument 1) and without (0) so the town's share reads side by
// side, and one save of that harbour (write, verify, rotate).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "bench_automated_harbour.h"
#include "engine/text/text_engine.h"
#include "game/harbour/machine.h"
#include "game/harbour/stores.h"
#include "game/hud/hud.h"
#include "game/town/town.h"
#include "game/view/label3d.h"

namespace {

// The reloads pour thousands into the stores every 24 frames, far past any room they have. Cut
// back to the prepared fill, the measured frames see one harbour from the first iteration to the
// last, not stores that grow to a hundred thousand items with the iteration count.
void trim_stores(Game& g) {
    for (auto [key, keep] : {std::pair{"crate", size_t(900)},
                             {"proc_in", size_t(600)},
                             {"proc_out", size_t(600)},
                             {"shelf", size_t(600)},
                             {"can_in", size_t(600)},
                             {"can_out", size_t(600)}}) {
        qm::Json& l = qm::js::arr(g.s, key);
        if (l.size() > keep) l.erase(l.begin(), l.begin() + long(l.size() - keep));
    }
}

void BM_AutomatedHarbourFrame(benchmark::State& st) {
    Automated h(st.range(0) ? std::function<void(Game&)>() : Automated::no_town);
    // Ten seconds in: diners sit at their tables and the truck is loading.
    for (int i = 0; i < 600; ++i) h.frame();
    h.load_belts();
    // The store and till labels change under the busy belts: pictures painted per second.
    auto store_paints = [&h] {
        int n = 0;
        for (const Label3D* l :
             {&h.main->find<Stores>()->lbl_crate, &h.main->find<Stores>()->lbl_in,
              &h.main->find<Stores>()->lbl_out, &h.main->find<Machine>()->lbl_proc,
              &h.main->find<Stores>()->lbl_shelf, &h.main->find<Stores>()->lbl_reg})
            n += l->repaints();
        return n;
    };
    const int paints0 = store_paints();
    // Frames that reload the belts or save are left out of the allocation count.
    int64_t riding = 0, n = 0, allocs = 0, reloads = 0, allocating = 0;
    for (auto _ : st) {
        // Ride time is 0.5 s at these rates: reload before the riding items have all arrived,
        // so every measured frame carries thousands (the reload's own frame unloads them all).
        if (++n % 24 == 0) {
            st.PauseTiming();
            h.load_belts();
            trim_stores(*h.game);
            st.ResumeTiming();
            // The reload's frame rebuilds the riding lists from the record: not steady state.
            ++reloads;
            riding += h.riding();
            h.frame();
            continue;
        }
        riding += h.riding();
        const int64_t before = alloc_count::count();
        const int saves = h.main->saves;
        h.frame();
        // The 15-second autosave writes the record out (and is measured on its own below).
        if (h.main->saves != saves) {
            ++reloads;
            continue;
        }
        const int64_t made = alloc_count::count() - before;
        allocs += made;
        if (made > 0) ++allocating;
    }
    const double counted = double(std::max<int64_t>(1, n - reloads));
    st.counters["allocs_per_frame"] = double(allocs) / counted;
    st.counters["allocating_frames"] = double(allocating) / counted;
    st.counters["riding_avg"] = double(riding) / double(std::max<int64_t>(1, n));
    st.counters["label_paints_per_s"] =
        double(store_paints() - paints0) / (double(std::max<int64_t>(1, n)) / 60.0);
    st.counters["workers"] = double(h.main->find<Workers>()->workers.size());
    const Town& town = *h.main->find<Town>();
    st.counters["diners"] = double(town.restaurant.diners.size());
    st.counters["can_workers"] = double(town.cannery.workers.size());
    st.counters["nodes"] = double(h.scene.node_count());
    st.counters["shelf"] = double(qm::js::len(qm::js::at(h.game->s, "shelf")));
    st.counters["crate"] = double(qm::js::len(qm::js::at(h.game->s, "crate")));
    st.counters["layouts_cached"] = double(qm::text::TextEngine::get().cached_layouts());
}
BENCHMARK(BM_AutomatedHarbourFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AutomatedHarbourSave(benchmark::State& st) {
    Automated h;
    for (int i = 0; i < 30; ++i) h.frame();
    h.load_belts();
    for (auto _ : st) h.main->save();
    st.counters["riding"] = double(h.riding());
}
BENCHMARK(BM_AutomatedHarbourSave)->Unit(benchmark::kMillisecond);

// One label picture as the late harbour paints them (the cannery's bar and count, emoji and
// two lines). Argument 1 runs a frame's worth of other memory through the cache before each
// paint, as a frame of logic does between two paints.
void BM_LabelPaint(benchmark::State& st) {
    const std::string text = "🥫 ▰▰▰▰▰▱▱▱\n600/900";
    const qm::Color fill{1, 1, 1, 1}, outline{0.063f, 0.188f, 0.29f, 1};
    qm::Image img;
    paint_text_into(img, text, 40, 14, fill, outline);
    std::vector<uint8_t> other(size_t(8) << 20, 1);
    uint64_t sum = 0;
    for (auto _ : st) {
        if (st.range(0)) {
            st.PauseTiming();
            for (size_t i = 0; i < other.size(); i += 64) sum += ++other[i];
            st.ResumeTiming();
        }
        paint_text_into(img, text, 40, 14, fill, outline);
        benchmark::DoNotOptimize(img.rgba.data());
    }
    benchmark::DoNotOptimize(sum);
    st.counters["pixels"] = double(img.w) * double(img.h);
}
BENCHMARK(BM_LabelPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
