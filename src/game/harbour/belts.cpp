// The three belts, their paths, sources, destinations, spaces and rates.
#include "game/harbour/belts.h"

#include "engine/scene/scene.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/main.h"
#include "game/state/game_state.h"

namespace js = qm::js;
using qm::Json;

namespace {
constexpr float BELT_Y = 0.36f;

int64_t size_of(const Json& list) {
    return list.is_array() ? int64_t(list.size()) : 0;
}
}  // namespace

Belts::Belts(Main& m) : m_(m) {}
Belts::~Belts() = default;

int64_t Belts::_transit(const Conveyor* belt) {
    return belt ? belt->in_transit() : 0;
}

void Belts::_ensure_belts() {
    Game& g = m_.g;
    if (!fish_belt && g.lvl("belt") > 0) {
        auto b = std::make_unique<Conveyor>(m_.scene, g.rng, "FishBelt");
        b->travel = FISH_TRAVEL;
        b->src = [&g]() -> Json& { return js::arr(g.s, "belt_q"); };
        b->dst = [&g]() -> Json& { return js::arr(g.s, "crate"); };
        b->space = [&g] { return int64_t(g.crate_cap()) - size_of(js::at(g.s, "crate")); };
        b->rate = [&g] { return g.belt_rate_at(g.lvl("belt")); };
        b->setup({{1.6f, BELT_Y, -12.6f}, {1.6f, BELT_Y, -6.4f}, {0.75f, BELT_Y, -4.85f}},
                 [&g]() -> Json& { return js::arr(g.s, "belt_t"); });
        fish_belt = std::move(b);
    }
    if (!raw_belt && g.lvl("rawBelt") > 0) {
        auto b = std::make_unique<Conveyor>(m_.scene, g.rng, "RawBelt");
        b->travel = RAW_TRAVEL;
        b->src = [&g]() -> Json& { return js::arr(g.s, "crate"); };
        b->dst = [&g]() -> Json& { return js::arr(g.s, "proc_in"); };
        b->space = [this, &g] {
            return int64_t(g.proc_cap()) - size_of(js::at(g.s, "proc_in")) -
                   (res_proc_in ? res_proc_in() : 0);
        };
        b->rate = [&g] { return g.line_rate_at(g.lvl("rawBelt")); };
        b->setup({{-0.85f, BELT_Y, -3.3f}, {-2.55f, BELT_Y, -1.05f}},
                 [&g]() -> Json& { return js::arr(js::obj(g.s, "line_t"), "raw"); });
        raw_belt = std::move(b);
    }
    if (!pack_belt && g.lvl("packBelt") > 0) {
        auto b = std::make_unique<Conveyor>(m_.scene, g.rng, "PackBelt");
        b->travel = PACK_TRAVEL;
        b->src = [&g]() -> Json& { return js::arr(g.s, "proc_out"); };
        b->dst = [&g]() -> Json& { return js::arr(g.s, "shelf"); };
        b->space = [this, &g] {
            return int64_t(g.shelf_cap()) - size_of(js::at(g.s, "shelf")) -
                   (res_shelf ? res_shelf() : 0);
        };
        b->rate = [&g] { return g.line_rate_at(g.lvl("packBelt")); };
        b->setup({{-4.5f, BELT_Y, 2.0f}, {-1.5f, BELT_Y, 1.5f}, {2.35f, BELT_Y, -0.85f}},
                 [&g]() -> Json& { return js::arr(js::obj(g.s, "line_t"), "pack"); });
        pack_belt = std::move(b);
    }
}

void Belts::step(double dt) {
    for (Conveyor* b : {fish_belt.get(), raw_belt.get(), pack_belt.get()})
        if (b) b->tick(dt);
}
