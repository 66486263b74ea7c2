// The three belts, their paths, sources, destinations, spaces and rates.
#include "game/harbour/belts.h"

#include "engine/scene/scene.h"
#include "game/harbour/conveyor.h"
#include "game/harbour/transfer.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"

namespace js = qm::js;
using qm::Json;

namespace {
// Shared height of all path points, which keeps the three belts level.
constexpr float BELT_Y = 0.36f;

// A missing list, or an entry that is not an array, counts as empty.
int64_t size_of(const Json& list) {
    return list.is_array() ? int64_t(list.size()) : 0;
}
}  // namespace

Belts::Belts(Harbour& h) : h_(h) {}

Belts::~Belts() {
    // The callback holds this, so it must not outlive the belts.
    h_.events.upgraded.disconnect(conn_);
}

void Belts::start() {
    xfer_ = h_.find<Transfer>();
    // 11. The owned belts.
    _ensure_belts();
    conn_ = h_.events.upgraded.connect(
        [this](const std::string& id, int level) { on_upgraded(id, level); });
}

// Hears of every upgrade, not just the belts'. Banners appear only at level 1, when a belt is
// first bought; _ensure_belts can run each time because it skips belts that exist.
void Belts::on_upgraded(const std::string& id, int level) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    if (id == "belt" && level == 1) {
        hud.show_banner(g.t("u_belt"), g.t("d_belt"));
    } else if ((id == "rawBelt" || id == "packBelt") && level == 1) {
        hud.show_banner(g.upgrade_title(id), g.t("beltBuilt"));
    }
    _ensure_belts();
}

int64_t Belts::res_proc_in() const {
    return xfer_ ? xfer_->res_proc_in : 0;
}

int64_t Belts::res_shelf() const {
    return xfer_ ? xfer_->res_shelf : 0;
}

int64_t Belts::_transit(const Conveyor* belt) {
    return belt ? belt->in_transit() : 0;
}

// Each callback reads the record and levels when called, so a higher level or capacity takes
// effect without rebuilding the belt. They capture the Game object itself by reference, not a
// local, so they stay valid after this returns.
void Belts::_ensure_belts() {
    Game& g = h_.game();
    if (!fish_belt && g.lvl("belt") > 0) {
        auto b = std::make_unique<Conveyor>(h_.scene(), g.rng, g.items, "FishBelt");
        b->travel = FISH_TRAVEL;
        b->src = [&g]() -> Json& { return js::arr(g.s, "belt_q"); };
        b->dst = [&g]() -> Json& { return js::arr(g.s, "crate"); };
        // Free places in the crate: a capacity of 20 with 15 fish leaves 5. No reservations are
        // subtracted here, unlike for the other two belts.
        b->space = [&g] { return int64_t(g.crate_cap()) - size_of(js::at(g.s, "crate")); };
        b->rate = [&g] { return g.belt_rate_at(g.lvl("belt")); };
        b->setup({{1.6f, BELT_Y, -12.6f}, {1.6f, BELT_Y, -6.4f}, {0.75f, BELT_Y, -4.85f}},
                 [&g]() -> Json& { return js::arr(g.s, "belt_t"); });
        fish_belt = std::move(b);
    }
    if (!raw_belt && g.lvl("rawBelt") > 0) {
        auto b = std::make_unique<Conveyor>(h_.scene(), g.rng, g.items, "RawBelt");
        b->travel = RAW_TRAVEL;
        // The crate is also where the fishing belt delivers, so this belt continues its chain.
        b->src = [&g]() -> Json& { return js::arr(g.s, "crate"); };
        b->dst = [&g]() -> Json& { return js::arr(g.s, "proc_in"); };
        // Places promised to carriers on their way are taken off, or belt and carrier could fill
        // the same one. With capacity 10, 6 on the table and 2 reserved, 2 are left.
        b->space = [this, &g] {
            return int64_t(g.proc_cap()) - size_of(js::at(g.s, "proc_in")) -
                   res_proc_in();
        };
        b->rate = [&g] { return g.line_rate_at(g.lvl("rawBelt")); };
        b->setup({{-0.85f, BELT_Y, -3.3f}, {-2.55f, BELT_Y, -1.05f}},
                 [&g]() -> Json& { return js::arr(js::obj(g.s, "line_t"), "raw"); });
        raw_belt = std::move(b);
    }
    if (!pack_belt && g.lvl("packBelt") > 0) {
        auto b = std::make_unique<Conveyor>(h_.scene(), g.rng, g.items, "PackBelt");
        b->travel = PACK_TRAVEL;
        b->src = [&g]() -> Json& { return js::arr(g.s, "proc_out"); };
        b->dst = [&g]() -> Json& { return js::arr(g.s, "shelf"); };
        // The same sum for the shelf. If the capacity is already promised in full, the result is
        // zero or less.
        b->space = [this, &g] {
            return int64_t(g.shelf_cap()) - size_of(js::at(g.s, "shelf")) -
                   res_shelf();
        };
        b->rate = [&g] { return g.line_rate_at(g.lvl("packBelt")); };
        b->setup({{-4.5f, BELT_Y, 2.0f}, {-1.5f, BELT_Y, 1.5f}, {2.35f, BELT_Y, -0.85f}},
                 [&g]() -> Json& { return js::arr(js::obj(g.s, "line_t"), "pack"); });
        pack_belt = std::move(b);
    }
}

// The argument is not used: each belt was given its own list in the record at setup.
void Belts::write_record(Json&) {
    for (Conveyor* b : {fish_belt.get(), raw_belt.get(), pack_belt.get()})
        if (b) b->write_record();
}

void Belts::read_record() {
    for (Conveyor* b : {fish_belt.get(), raw_belt.get(), pack_belt.get()})
        if (b) b->read_record();
}

// Runs along the chain, so the fishing belt has its turn at the crate before the raw belt takes
// from it.
void Belts::step(double dt) {
    for (Conveyor* b : {fish_belt.get(), raw_belt.get(), pack_belt.get()})
        if (b) b->tick(dt);
}
