#pragma once
// A fully automated late-game harbour: 8 fishers, every carrier, the collector and the three
// belts at their top rates with thousands of items riding, and the whole town at high levels
// (three cannery workers and four filling lines, ten tables of diners, a truck loading). Shared
// by the logic and the drawing benchmarks, so both measure the same harbour.
#include <cstdint>
#include <functional>
#include <utility>

#include "bench_harbour_fixture.h"
#include "game/harbour/belts.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/workers.h"

struct Automated : BenchHarbour {
    // `also` shapes the record further before the harbour starts (the graphics setting).
    explicit Automated(const std::function<void(Game&)>& also = {})
        : BenchHarbour(11, [&also](Game& g) {
              prepare(g);
              if (also) also(g);
          }) {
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
        town(g);
    }
    // Every plot built, the town's upgrades near their tops, a long can order under way.
    static void town(Game& g) {
        g.s["plots"] = {{"cannery", -1.0}, {"trucks", -1.0}, {"restaurant", -1.0}};
        qm::Json& up = g.s["up"];
        for (auto [k, v] : {std::pair{"light", 7},
                            {"canWorker", 3},
                            {"canSpeed", 12},
                            {"canSlots", 3},
                            {"canBatch", 7},
                            {"canCap", 7},
                            {"tables", 8},
                            {"chef", 10},
                            {"menu", 12},
                            {"truckSize", 10},
                            {"truckLoad", 10},
                            {"truckTime", 8}})
            up[k] = v;
        g.s["stats"]["sold"] = 5000;
        g.s["order"] = {{"kind", "can"}, {"need", 402},  {"have", 0},
                        {"left", 1e6},   {"value", 0.0}, {"hand", qm::Json::array()}};
    }
    // The same harbour without its town, to read what the town costs.
    static void no_town(Game& g) {
        g.s["plots"] = qm::Json::object();
        g.s["order"] = qm::Json::object();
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
    void load_belts() {
        load_belts(*game);
        main->find<Belts>()->read_record();
    }
    int64_t riding() const {
        return Belts::_transit(main->find<Belts>()->fish_belt.get()) +
               Belts::_transit(main->find<Belts>()->raw_belt.get()) +
               Belts::_transit(main->find<Belts>()->pack_belt.get());
    }
};
