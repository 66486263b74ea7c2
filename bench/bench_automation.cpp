// A fully automated late-game harbour: 8 fishers, every carrier, the collector and the three
// belts at their top rates with thousands of items riding. One frame of logic on the null
// renderer, and one save of that harbour (write, verify, rotate).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_harbour_fixture.h"
#include "game/harbour/belts.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/machine.h"
#include "game/harbour/stores.h"
#include "game/harbour/workers.h"
#include "game/hud/hud.h"

namespace {

struct Automated : BenchHarbour {
    Automated() : BenchHarbour(11, prepare) {
        // Carriers the belts would retire, hired back so every role works in the same frame.
        for (const char* role : {"raw", "raw", "raw", "pack", "pack", "pack"})
            main->find<Workers>()->_spawn_worker({{"role", role}}, false);
    }
    static void prepare(Game& g) {
        qm::Json& up = g.s["up"];
        for (auto [k, v] : {std::pair{"dock", 1},
                            {"fisher", 8},
                            {"net", 6},
                            {"autoProc", 1},
                            {"rawCarrier", 3},
                            {"packCarrier", 3},
                            {"collector", 1},
                            {"belt", 10},
                            {"rawBelt", 12},
                            {"packBelt", 12},
                            {"crateCap", 11},
                            {"procCap", 11},
                            {"shelfCap", 9},
                            {"procSlot", 4},
                            {"batch", 7},
                            {"carrierCap", 8},
                            {"bulk", 13},
                            {"counterSpeed", 14}})
            up[k] = v;
        qm::Json& w = g.s["workers"];
        w = qm::Json::array();
        for (int i = 0; i < 8; ++i) w.push_back({{"role", "fisher"}, {"slot", i}});
        w.push_back({{"role", "collector"}});
        auto fill = [](qm::Json& l, int n, const char* item, bool riding) {
            l = qm::Json::array();
            for (int i = 0; i < n; ++i)
                if (riding)
                    l.push_back(qm::Json::array({item, (i % 997) / 997.0}));
                else
                    l.push_back(item);
        };
        fill(g.s["belt_q"], 5000, "raw|hamsi|normal", false);
        load_belts(g);
        fill(g.s["crate"], 900, "raw|hamsi|normal", false);
        fill(g.s["proc_out"], 600, "pack|hamsi|normal", false);
    }
    // Thousands riding at once: more than the stores' room would ever let load, as a save
    // from a bigger harbour (or a capacity that fell) can hold.
    static void load_belts(Game& g) {
        auto riding = [](qm::Json& l, int n, const char* item) {
            l = qm::Json::array();
            for (int i = 0; i < n; ++i)
                l.push_back(qm::Json::array({item, 0.25 * (i % 997) / 997.0}));
        };
        riding(g.s["belt_t"], 4000, "raw|istavrit|shiny");
        riding(g.s["line_t"]["raw"], 1500, "raw|hamsi|normal");
        riding(g.s["line_t"]["pack"], 1500, "pack|hamsi|golden");
    }
    void load_belts() { load_belts(*game); }
    int64_t riding() const {
        return Belts::_transit(main->find<Belts>()->fish_belt.get()) +
               Belts::_transit(main->find<Belts>()->raw_belt.get()) +
               Belts::_transit(main->find<Belts>()->pack_belt.get());
    }
};

void BM_AutomatedHarbourFrame(benchmark::State& st) {
    Automated h;
    for (int i = 0; i < 30; ++i) h.frame();
    h.load_belts();
    // The store and till labels change under the busy belts: pictures painted per second.
    auto store_paints = [&h] {
        int n = 0;
        for (const Label3D* l : {&h.main->find<Stores>()->lbl_crate, &h.main->find<Stores>()->lbl_in, &h.main->find<Stores>()->lbl_out,
                                 &h.main->find<Machine>()->lbl_proc, &h.main->find<Stores>()->lbl_shelf, &h.main->find<Stores>()->lbl_reg})
            n += l->repaints();
        return n;
    };
    const int paints0 = store_paints();
    int64_t riding = 0, n = 0;
    for (auto _ : st) {
        // Ride time is 0.5 s at these rates: reload before the riding items have all arrived,
        // so every measured frame carries thousands (the reload's own frame unloads them all).
        if (++n % 24 == 0) {
            st.PauseTiming();
            h.load_belts();
            st.ResumeTiming();
        }
        riding += h.riding();
        h.frame();
    }
    st.counters["riding_avg"] = double(riding) / double(std::max<int64_t>(1, n));
    st.counters["label_paints_per_s"] =
        double(store_paints() - paints0) / (double(std::max<int64_t>(1, n)) / 60.0);
    st.counters["workers"] = double(h.main->find<Workers>()->workers.size());
    st.counters["nodes"] = double(h.scene.node_count());
}
BENCHMARK(BM_AutomatedHarbourFrame)->Unit(benchmark::kMicrosecond);

void BM_AutomatedHarbourSave(benchmark::State& st) {
    Automated h;
    for (int i = 0; i < 30; ++i) h.frame();
    h.load_belts();
    for (auto _ : st) h.main->save();
    st.counters["riding"] = double(h.riding());
}
BENCHMARK(BM_AutomatedHarbourSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
