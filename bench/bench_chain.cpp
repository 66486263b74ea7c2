// One harbour frame of logic with the chain by hand at full load: ten customers queueing at a
// stocked stall (the pier extension allows ten), every machine slot running with a full input
// table, the player fishing at a school with the meter open.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_harbour_fixture.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/machine.h"
#include "game/harbour/stores.h"
#include "game/hud/hud.h"
#include "game/view/actor.h"

namespace {

struct Harbour : BenchHarbour {
    Harbour()
        : BenchHarbour(7, [](Game& g) {
              for (auto [id, lv] : {std::pair{"dock", 1},
                                    {"autoProc", 1},
                                    {"procSlot", 4},
                                    {"batch", 4},
                                    {"procCap", 4},
                                    {"shelfCap", 4},
                                    {"bulk", 2},
                                    {"basket", 8}})
                  g.s["up"][id] = lv;
              g.s["stats"]["sold"] = 400;
              g.s["stats"]["p_catches"] = 50;
          }) {
        stock();
        Customers& st = *main->find<Customers>();
        for (int i = 0; i < 10; ++i) st.spawn();
        main->find<HandFishing>()->spawn_school();
        const auto& sc = *main->find<HandFishing>()->school;
        main->player()->set_position({float(sc.stand.x), 0, float(sc.stand.z)});
    }
    // Keeps the machine's input full and the shelf stocked, so every step has work.
    void stock() {
        qm::Json& in = game->s["proc_in"];
        while (int(in.size()) < game->proc_cap()) in.push_back("raw|hamsi|shiny");
        qm::Json& shelf = game->s["shelf"];
        while (int(shelf.size()) < game->shelf_cap()) shelf.push_back("pack|istavrit|normal");
        game->s["proc_out"] = qm::Json::array();
        game->s["cargo"] = qm::Json::array();
    }
};

void BM_ChainFrameFullQueueAndMachine(benchmark::State& st) {
    Harbour h;
    for (int i = 0; i < 240; ++i) {
        h.stock();
        h.frame();
    }
    for (auto _ : st) {
        h.stock();
        h.frame();
        // Arrivals keep the queue at its limit.
        if (h.main->find<Customers>()->queueing() < h.main->find<Customers>()->queue_limit()) h.main->find<Customers>()->spawn_t = 0;
    }
    int rp = h.main->find<Machine>()->lbl_proc.repaints() + h.main->find<HandFishing>()->school->label.repaints() +
             h.main->find<Stores>()->lbl_shelf.repaints() + h.main->find<Stores>()->lbl_reg.repaints() + h.main->find<Stores>()->lbl_in.repaints() +
             h.main->find<Stores>()->lbl_out.repaints();
    for (auto& c : h.main->find<Customers>()->customers) rp += c.a->bubble.repaints();
    // Label pictures repainted by the chain's labels and bubbles during the run (each costs a text
    // layout and a blit).
    st.counters["label_repaints"] = rp;
    st.counters["customers"] = double(h.main->find<Customers>()->customers.size());
    st.counters["runs"] = double(h.game->s["jobs"].size());
}
BENCHMARK(BM_ChainFrameFullQueueAndMachine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
