// The cannery's scene, its workers, the player's drop-in, the filling lines and the status label.
#include "game/town/cannery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/scene.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"
#include "game/town/town_parts.h"
#include "game/view/actor.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::Json;
using qm::vec3;

namespace {

const qm::Color OUT_RUN = qm::hex("23804A"), OUT_IDLE = qm::hex("10304A");
const qm::Color OUT_FULL = qm::hex("E5483D");
constexpr int CELLS = 8;

// The record's store `key` as a list (repaired when damaged).
Json& store(Game& g, const char* key) {
    return js::arr(g.s, key);
}

}  // namespace

Cannery::Cannery(Harbour& h) : h_(h) {}

Cannery::~Cannery() {
    // A scene reload frees every node first: only characters still in the scene are removed.
    for (Worker& w : workers)
        if (w.a && h_.scene().alive(w.node)) w.a->remove();
}

void Cannery::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

void Cannery::build(qm::Node* root) {
    root_ = root;
    qm::Scene& sc = h_.scene();
    World* world = h_.world();
    const vec3 o = root->position();
    // Town points share the coordinates of the root's own position, so that position is taken off
    // x and z to place children under it; y is passed through as a height above the root.
    auto local = [&](town::Point p, float y = 0.0f) {
        return vec3(float(p.x) - o.x, y, float(p.z) - o.z);
    };
    // Without a World only the models and boxes are left out: the labels and stacks below are
    // still made, so step() has them to work with.
    if (world) {
        world->fit_model("buildings/cannery.glb", local(town::CAN_HOUSE), {4.0f, 4.6f, 4.0f},
                         qm::PI / 2, root);
        // The bin on short legs, the pallet's slab on its runners, and a chute from the bin
        // into the hall.
        world->box({1.6f, 0.5f, 1.2f}, local(town::CAN_IN, 0.35f), qm::hex("7E8C99"), root);
        world->box({1.66f, 0.08f, 1.26f}, local(town::CAN_IN, 0.62f), qm::hex("5F6B76"), root);
        for (int cx = -1; cx <= 1; cx += 2)
            for (int cz = -1; cz <= 1; cz += 2)
                world->box({0.1f, 0.12f, 0.1f},
                           local({town::CAN_IN.x + 0.7 * cx, town::CAN_IN.z + 0.5 * cz}, 0.05f),
                           qm::hex("3A4048"), root);
        world->box(
            {1.0f, 0.08f, 0.5f},
            local({(town::CAN_IN.x + town::CAN_HOUSE.x) / 2 + 0.3, town::CAN_IN.z + 0.2}, 0.75f),
            qm::hex("C9D1D9"), root);
        world->box({1.8f, 0.2f, 1.4f}, local(town::CAN_OUT, 0.15f), qm::hex("B98A57"), root);
        for (int i = -1; i <= 1; ++i)
            world->box({1.8f, 0.05f, 0.18f},
                       local({town::CAN_OUT.x, town::CAN_OUT.z + 0.6 * i}, 0.025f),
                       qm::hex("8A5F36"), root);
    }
    Label3D title(sc, root, local(town::CAN_HOUSE, 5.1f), 52, "CanneryTitle");
    title.set_text("🥫 " + h_.game().t("st_cannery"));

    qm::Node* in_anchor = sc.create("CanInView", root);
    in_anchor->set_position(local(town::CAN_IN, 0.55f + 0.1f));
    in_view = StackView(in_anchor, StackView::layout_grid(4, 3, 0.36f, 0.34f, 0.2f), 24);
    qm::Node* out_anchor = sc.create("CanOutView", root);
    out_anchor->set_position(local(town::CAN_OUT, 0.25f));
    out_view = StackView(out_anchor, StackView::layout_grid(4, 3, 0.38f, 0.38f, 0.32f), 48);
    status =
        Label3D(sc, root, local({town::CAN_IN.x, town::CAN_IN.z - 0.2}, 1.6f), 40, "CanneryStatus");
}

int64_t Cannery::in_batches() const {
    int64_t n = 0;
    const Json& jobs = js::at(h_.game().s, "can_jobs");
    // Counts fish rather than batches, because _start_batches() keeps one place on the pallet for
    // each fish being filled.
    if (jobs.is_array())
        for (const Json& job : jobs) n += js::len(js::at(job, "items"));
    return n;
}

void Cannery::lend() {
    Json& crate = store(h_.game(), "crate");
    for (Worker& w : workers) {
        // The flag keeps a second save before the next step from putting the same load into the
        // crate twice.
        if (w.lent || w.cargo.empty()) continue;
        town_parts::lend(crate, w.cargo);
        w.lent = true;
    }
}

void Cannery::_reclaim() {
    // The last lent stands first: taken back in the opposite order, each load is still the
    // store's front.
    for (auto it = workers.rbegin(); it != workers.rend(); ++it) {
        Worker& w = *it;
        if (!w.lent) continue;
        w.lent = false;
        town_parts::reclaim(store(h_.game(), "crate"), w.cargo);
    }
}

void Cannery::_hire() {
    const int want = h_.game().lvl_clamped("canWorker");
    // Only adds workers: a level that drops leaves those already hired at work.
    while (int(workers.size()) < want) {
        Worker w;
        w.a = std::make_unique<Actor>(h_.scene());
        w.a->setup("j");
        w.a->set_position({float(town::CAN_HIRE.x), 0, float(town::CAN_HIRE.z)});
        // The handle is kept beside the actor so the destructor can ask the scene whether the node
        // still exists before it calls the actor.
        w.node = w.a->node ? w.a->node->handle() : qm::NodeHandle{};
        workers.push_back(std::move(w));
    }
}

void Cannery::_drop_in(double dt) {
    Game& g = h_.game();
    // The timer runs down wherever the player stands and is set again only after fish have moved,
    // so the first drop on arrival is immediate and a refused one is tried again at the next step.
    drop_t -= dt;
    if (drop_t > 0) return;
    Json& cargo = store(g, "cargo");
    if (cargo.empty() || !js::str(cargo[0], "").starts_with("raw|")) return;
    const Actor* player = h_.player();
    if (!player) return;
    const vec3 p = player->position();
    if (std::hypot(p.x - town::CAN_IN.x, p.z - town::CAN_IN.z) >= town::CAN_DROP_REACH) return;
    Json& bin = store(g, "can_in");
    const int64_t room = int64_t(g.can_cap()) - js::len(bin);
    if (room <= 0) return;
    const int cap = g.carry_cap();
    // A tenth of the carrying capacity, rounded up, moves at once, so a full stack empties in
    // about ten drops at any capacity: 25 gives 3 at a time, and a capacity of 0 still gives 1.
    const int64_t step = std::max(1, cap > 0 ? (cap + 9) / 10 : 1);
    int64_t moved = 0;
    // Only raw fish are canned: an edited stack holding anything else keeps it.
    while (moved < std::min(step, room) && !cargo.empty() &&
           js::str(cargo.back(), "").starts_with("raw|")) {
        bin.push_back(std::move(cargo.back()));
        cargo.erase(cargo.size() - 1);
        ++moved;
    }
    if (moved == 0) return;
    drop_t = DROP_EVERY;
    sfx("drop");
}

// One branch runs per call, so a new state takes effect at the next step. The round is to_src,
// pick, to_dst, drop, and an unknown state goes back to to_src with the cargo kept.
void Cannery::_work(Worker& w, double dt) {
    Game& g = h_.game();
    Actor& a = *w.a;
    if (w.state == "to_src") {
        if (a.move_to(town::CAN_FETCH.x, town::CAN_FETCH.z, town::CAN_WALK, dt)) w.state = "pick";
    } else if (w.state == "pick") {
        a.moving = false;
        w.look_t -= dt;
        // While waiting, the worker is still synced and ticked so that it stays animated; only the
        // walk along the crate is skipped.
        if (w.look_t > 0) {
            a.stack.sync(w.cargo);
            a.tick(dt, false);
            return;
        }
        Json& crate = store(g, "crate");
        const size_t load = size_t(std::max(0, g.carrier_load()));
        // Walking from the end lets an item be erased without disturbing the indices still to be
        // visited. Entries that are not strings are passed over, since get_ref would throw on
        // them, and the item is moved out before its slot is erased.
        for (size_t i = crate.size(); i-- > 0 && w.cargo.size() < load;) {
            if (!crate[i].is_string()) continue;
            std::string& item = crate[i].get_ref<std::string&>();
            if (!town_parts::canning(item)) continue;
            w.cargo.push_back(std::move(item));
            crate.erase(i);
        }
        if (!w.cargo.empty()) {
            w.state = "to_dst";
        } else {
            a.say("…");
            w.look_t = LOOK_EVERY;
        }
    } else if (w.state == "to_dst") {
        // Clears the "…" that a fruitless look may have left over the worker.
        a.say("");
        if (a.move_to(town::CAN_PUT.x, town::CAN_PUT.z, town::CAN_WALK, dt)) w.state = "drop";
    } else if (w.state == "drop") {
        a.moving = false;
        Json& bin = store(g, "can_in");
        const int64_t room = int64_t(g.can_cap()) - js::len(bin);
        // Room can be zero or negative, so it is tested before the cast to an unsigned count. With
        // room for 2 and a cargo of 5, two go in and the worker stays in "drop" with three until
        // space appears.
        if (room > 0) {
            const size_t n = size_t(std::min<int64_t>(room, int64_t(w.cargo.size())));
            for (size_t k = 0; k < n; ++k) {
                bin.push_back(std::move(w.cargo.back()));
                w.cargo.pop_back();
            }
            if (n > 0) sfx("drop");
        }
        if (w.cargo.empty()) w.state = "to_src";
    } else {
        w.state = "to_src";
    }
    a.stack.sync(w.cargo);
    a.tick(dt, !w.cargo.empty());
}

void Cannery::_start_batches() {
    Game& g = h_.game();
    Json& jobs = store(g, "can_jobs");
    Json& bin = store(g, "can_in");
    // Signed: returned loads may have put more on the pallet than it holds.
    int64_t room = int64_t(g.can_cap()) - js::len(js::at(g.s, "can_out")) - in_batches();
    const int slots = g.can_slots();
    while (int64_t(jobs.size()) < slots && !bin.empty() && room > 0) {
        // The loop condition makes room and bin at least 1 and the batch size is raised to 1, so n
        // is never 0 and each turn uses up fish. A batch size of 8 with room for 5 starts a batch
        // of 5.
        const int64_t n = std::min({int64_t(std::max(1, g.can_batch())), room, js::len(bin)});
        Json batch;
        if (!spare_batches_.empty()) {
            batch = std::move(spare_batches_.back());
            spare_batches_.pop_back();
        } else {
            batch = Json{{"items", Json::array()}, {"t", 0.0}};
        }
        Json& items = batch["items"];
        items.get_ref<Json::array_t&>().reserve(size_t(n));
        // The oldest fish are at the front. They are moved out first and then erased as one range,
        // so the rest of the bin shifts once rather than once per fish.
        for (int64_t i = 0; i < n; ++i) items.push_back(std::move(bin[size_t(i)]));
        bin.erase(bin.begin(), bin.begin() + n);
        jobs.push_back(std::move(batch));
        room -= n;
    }
}

void Cannery::_fill(double dt) {
    Game& g = h_.game();
    Json& jobs = store(g, "can_jobs");
    const double dur = g.can_dur();
    // Reset at each step, so it falls back to 0 when no batch is left to raise it.
    progress = 0;
    // Backwards, because finished batches are erased on the way and the lower indices must stay
    // valid.
    for (size_t i = jobs.size(); i-- > 0;) {
        Json& job = jobs[i];
        const double t = js::num(job, "t", 0.0) + dt;
        progress = std::max(progress, std::clamp(t / dur, 0.0, 1.0));
        if (t < dur) {
            job["t"] = t;
            continue;
        }
        Json& out = store(g, "can_out");
        Json& items = js::member(job, "items");
        if (items.is_array()) {
            for (Json& v : items) {
                // Only raw fish become cans: anything else in a batch of an edited save is
                // dropped. "raw" and "can" are as long, so the fish's own text is rewritten in
                // place and moved on rather than a new one made.
                auto* item = v.get_ptr<std::string*>();
                if (!item || !item->starts_with("raw|")) continue;
                item->replace(0, 3, "can");
                out.push_back(std::move(v));
            }
        }
        // Kept for the next batch only in the shape a new one is made in, so a save shows
        // the same record either way.
        if (job.is_object() && job.size() == 2 && items.is_array() && job.contains("t") &&
            spare_batches_.size() < 16) {
            // Clearing keeps the array's storage, so the reserve() for the next batch usually has
            // nothing to allocate. The time goes back to 0 because a reused record is not reset
            // when it is taken.
            items.get_ref<Json::array_t&>().clear();
            job["t"] = 0.0;
            spare_batches_.push_back(std::move(job));
        }
        jobs.erase(i);
    }
}

void Cannery::_label() {
    Game& g = h_.game();
    const int64_t n_out = js::len(js::at(g.s, "can_out"));
    const int cap = g.can_cap();
    const bool running = js::len(js::at(g.s, "can_jobs")) > 0;
    const bool any = n_out > 0 || js::len(js::at(g.s, "can_in")) > 0;
    // Rounded down, so the last cell fills only at full progress: 0.5 shows 4 of 8 and 0.99 shows
    // 7. The value -1 marks an idle cannery, apart from a batch that has just begun.
    const int cells = running ? std::clamp(int(std::floor(progress * CELLS)), 0, CELLS) : -1;
    // Tells fish waiting in the bin from nothing at all; both can have no cells and no cans, yet
    // they show different texts.
    const int mode = running ? 0 : any ? 1 : 2;
    if (cells == shown_cells_ && n_out == shown_out_ && cap == shown_cap_ && mode == shown_mode_)
        return;
    shown_cells_ = cells;
    // Limited to 2^30 so that the 64-bit count fits the int it is kept in.
    shown_out_ = int(std::min<int64_t>(n_out, 1 << 30));
    shown_cap_ = cap;
    shown_mode_ = mode;
    std::string& text = status_text_;
    text.clear();
    if (running) {
        text += "🥫 ";
        for (int i = 0; i < CELLS; ++i) text += i < cells ? "▰" : "▱";
        text += '\n';
    }
    char count[48];
    const int len =
        std::snprintf(count, sizeof count, "%lld/%d", static_cast<long long>(n_out), cap);
    // snprintf returns a negative number on error and the untruncated length otherwise, so the
    // length is clamped to what the buffer can hold.
    text.append(count, size_t(std::clamp(len, 0, int(sizeof count) - 1)));
    if (running) {
        status.set_text(text);
        status.set_outline_color(OUT_RUN);
        return;
    }
    if (any)
        status.set_text(text);
    else
        status.set_text(g.t("noCanFish"));
    // Reached only when idle: a running line keeps its own colour even if the pallet is full.
    status.set_outline_color(n_out < cap ? OUT_IDLE : OUT_FULL);
}

void Cannery::step(double dt) {
    if (!root_) return;
    // Must come before anything else touches the crate, as reclaiming counts on each lent load
    // still standing at its front.
    _reclaim();
    _hire();
    _drop_in(dt);
    for (Worker& w : workers) _work(w, dt);
    // Runs after the drop-in and the workers, so fish that arrive in this step can start at once,
    // and before _fill(), so a new batch gets this step's dt. A slot or place freed by _fill() is
    // used at the next step.
    _start_batches();
    _fill(dt);
    in_view.sync(js::at(h_.game().s, "can_in"));
    out_view.sync(js::at(h_.game().s, "can_out"));
    _label();
}
