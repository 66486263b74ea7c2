// The depot's road and shed, the truck's drives, the orders and the loader.
#include "game/town/trucks.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::Json;
using qm::vec3;

namespace {

const qm::Color OUT_OK = qm::hex("23804A"), OUT_LATE = qm::hex("E5483D");
// This is the label's height over the parking place. build() puts the label there once, and
// _drive() moves only the truck.
constexpr float LABEL_Y = 3.2f;

double ground_dist(harbour::Point a, harbour::Point b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

Trucks::Trucks(Harbour& h) : h_(h) {}

// The raw pointers can outlive their nodes, so every node is looked up before it is freed.
// Actor::remove() works on raw pointers, which is why it runs only while the loader's own handle
// is still alive.
Trucks::~Trucks() {
    // After a scene reload every node is gone already; otherwise the truck, its label and the
    // loader go with the town.
    qm::Scene& sc = h_.scene();
    if (loader && sc.alive(loader_node_)) loader->remove();
    if (qm::Node* n = sc.get(truck_node_)) sc.queue_free(n);
    if (qm::Node* n = label.node()) sc.queue_free(n);
}

void Trucks::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

harbour::Point Trucks::pick_point(const std::string& kind) {
    return kind == "can" ? town::CAN_PICK : town::SHELF_PICK;
}

// The trip's length in seconds times the load rate, rounded up, gives the items per trip. With a
// trip of 4.6 s and a rate of 2 items a second, 9.2 becomes 10. A rate of 0.1 would give 1 and is
// raised to ARM_MIN, and a rate of 100 would give 460 and is cut to ARM_MAX.
int Trucks::armful(const harbour::Point& pick) const {
    const double trip = 2.0 * ground_dist(pick, town::LOAD_SPOT) / town::LOADER_SPEED + PICK_TIME;
    const double n = std::ceil(h_.game().load_rate() * trip);
    // A zero speed or an endless rate makes n infinite or NaN. std::clamp lets NaN through and
    // casting it to int is undefined, so such a value becomes ARM_MAX before the clamp.
    return int(
        std::clamp(std::isfinite(n) ? n : double(ARM_MAX), double(ARM_MIN), double(ARM_MAX)));
}

bool Trucks::loader_visible() const {
    return loader && loader->node && loader->node->visible;
}

// Has to run before step() does anything, because step() returns while root_ is null. The scenery
// hangs under root, while the truck, the label and the loader do not.
void Trucks::build(qm::Node* root) {
    root_ = root;
    qm::Scene& sc = h_.scene();
    World* world = h_.world();
    const vec3 o = root->position();
    // Children of root are placed relative to it, so this takes root's x and z off a ground point.
    // With root at x = 11, the ground x of 12.35 becomes 1.35. The height is passed on as it is.
    auto local = [&](double x, double z, float y = 0.0f) {
        return vec3(float(x) - o.x, y, float(z) - o.z);
    };
    if (world) {
        // The road from the park to where the trucks come in, with its centre dashes, and the
        // loading slab in front of the depot.
        world->box({2.8f, 0.04f, 22.0f}, local(11.0, 17.6, 0.02f), qm::hex("4A4F57"), root);
        // The side lines land at x = 9.65 and x = 12.35. Road, side lines and dashes each sit a
        // little higher than the one before, so their top faces do not coincide and flicker.
        for (int side = -1; side <= 1; side += 2)
            world->box({0.1f, 0.05f, 22.0f}, local(11.0 + 1.35 * side, 17.6, 0.025f),
                       qm::hex("D9D9CF"), root);
        // Eight dashes, one every 2.4 along z, run from z = 10.6 to z = 27.4.
        for (int i = 0; i < 8; ++i)
            world->box({0.16f, 0.05f, 1.0f}, local(11.0, 10.6 + 2.4 * i, 0.03f), qm::hex("F2F2EA"),
                       root);
        world->box({4.4f, 0.06f, 2.0f}, local(11.0, 5.0, 0.03f), qm::hex("B8BEC6"), root);
        for (int i = 0; i < 5; ++i)
            world->box({0.3f, 0.065f, 2.0f}, local(9.2 + 0.9 * i, 5.0, 0.035f), qm::hex("F2C744"),
                       root);
        world->fit_model("buildings/truck_depot.glb", local(town::DEPOT.x, town::DEPOT.z),
                         {3.0f, 3.2f, 2.8f}, -qm::PI / 2, root);
    }
    Label3D title(sc, root, local(town::DEPOT.x, town::DEPOT.z, 3.6f), 52, "DepotTitle");
    title.set_text("🚚 " + h_.game().t("st_trucks"));

    // The truck and its label live in ground coordinates: they move and must not grow with the
    // depot's entrance.
    truck = world ? world->model("cars/truck.glb", {float(town::PARK.x), 0, float(town::PARK.z)},
                                 vec3(TRUCK_SCALE))
                  : sc.create("cars/truck.glb");
    truck->hide();
    // The handle is kept beside the pointer because only the handle can tell the destructor
    // whether the truck still exists.
    truck_node_ = truck->handle();
    label = Label3D(sc, sc.root(), {float(town::PARK.x), LABEL_Y, float(town::PARK.z)}, 60,
                    "TruckLabel");
    label.set_visible(false);

    loader = std::make_unique<Actor>(sc);
    loader->setup("f");
    // setup() has already given the actor a pile in one column, so this grid has to be assigned
    // after it or it would be overwritten.
    loader->stack = StackView(loader->back, StackView::layout_grid(2, 2, 0.34f, 0.3f, 0.32f), 12);
    loader->set_position({float(town::CAB.x), 0, float(town::CAB.z)});
    loader_node_ = loader->node ? loader->node->handle() : qm::NodeHandle{};
    if (loader->node) loader->node->hide();
}

// Replaces a drive that is still running, so the truck jumps to `from`. `dur` must be above zero,
// since _drive() divides by it.
void Trucks::_start_drive(harbour::Point from, harbour::Point to, double dur, bool in) {
    drive_ = {true, from, to, 0.0, dur, in};
    truck->set_position({float(from.x), 0, float(from.z)});
    truck->show();
}

// Moves the truck by the eased share of its way and changes the state at the end. Halfway through
// the time an incoming truck has covered 1 - 0.5³ = 0.875 of the way, an outgoing one only 0.125.
void Trucks::_drive(double dt) {
    if (!drive_.on) return;
    drive_.t += dt;
    const double k = std::clamp(drive_.t / drive_.dur, 0.0, 1.0);
    // In: cubic ease-out, braking into the park; out: cubic ease-in, pulling away.
    const double e = drive_.in ? 1.0 - std::pow(1.0 - k, 3.0) : k * k * k;
    truck->set_position({float(drive_.from.x + (drive_.to.x - drive_.from.x) * e), 0,
                         float(drive_.from.z + (drive_.to.z - drive_.from.z) * e)});
    if (k < 1.0) return;
    drive_.on = false;
    if (drive_.in) {
        // The state is checked because the order may have ended during the drive. Loading begins
        // only if the truck is still expected, and a truck in another state just stops here.
        if (truck_state == "arriving") {
            truck_state = "loading";
            _step_out();
        }
    } else {
        truck->hide();
        if (truck_state == "leaving") truck_state = "away";
    }
}

// Puts the loader at the cab with an empty pile. From "home", _loader() decides by the stored hand
// where to go first, and its sync shows that hand again.
void Trucks::_step_out() {
    if (!loader) return;
    loader->set_position({float(town::CAB.x), 0, float(town::CAB.z)});
    if (loader->node) loader->node->show();
    loader->stack.sync(std::vector<std::string>{});
    loader_state = "home";
}

// Overwrites the record's order together with its hand, so goods still held in an earlier order
// would be lost. _without_order() calls it only when there is no order and the truck is away.
void Trucks::new_order() {
    Game& g = h_.game();
    // The random number is drawn only when the cannery stands; without it each order is for packs.
    // A draw of 0.59 gives cans, one of 0.6 gives packs.
    const bool cans = g.plot_built("cannery") && g.rng.randf() < CAN_CHANCE;
    const int64_t need = g.order_size();
    const double time = g.order_time();
    g.s["order"] = Json{{"kind", cans ? "can" : "pack"},
                        {"need", need},
                        {"have", 0},
                        {"left", time},
                        {"value", 0.0},
                        {"hand", Json::array()}};
    h_.hud().toast(g.t("orderNew", {need, g.t(cans ? "cans" : "packs"), Hud::_clock(time)}),
                   "gold");
    sfx("ting");
    truck_state = "arriving";
    truck->set_yaw(qm::PI);
    _start_drive(town::ROAD_IN, town::PARK, ARRIVE, true);
}

// Brings the driver back to the cab, then counts down to the next order. A state that belongs to
// an order, such as "loading", falls back to "away" when the order is gone.
void Trucks::_without_order(double dt) {
    label.set_visible(false);
    _idle_loader(dt);
    // The cool-down stands still while the driver walks to the cab, but runs on while the truck
    // pulls away.
    if (truck_state == "boarding") return;
    if (truck_state != "away" && truck_state != "leaving") truck_state = "away";
    order_cool -= dt;
    // The cool-down can end while the truck is still leaving. The order then waits until _drive()
    // has set "away".
    if (order_cool <= 0 && truck_state == "away") new_order();
}

// Works only in the "boarding" state that _finish() sets. Each tick walks the loader one step
// towards the cab, and his arrival starts the drive out.
void Trucks::_idle_loader(double dt) {
    if (truck_state != "boarding" || !loader) return;
    loader->say("");
    loader->stack.sync(std::vector<std::string>{});
    loader_state = "home";
    if (loader->move_to(town::CAB.x, town::CAB.z, town::LOADER_SPEED, dt)) {
        // The driver is in: the truck turns to the road and pulls away.
        if (loader->node) loader->node->hide();
        truck_state = "leaving";
        truck->set_yaw(0);
        _start_drive(town::PARK, town::ROAD_IN, DEPART, false);
    }
    loader->tick(dt, false);
}

// The order of the steps matters: the loader's drop is counted before the end is tested, so an
// armful that arrives in the last tick still fills the order. The label is written before
// _finish(), which hides it.
void Trucks::_with_order(double dt) {
    Game& g = h_.game();
    Json& order = js::obj(g.s, "order");
    // 1. An order restored from the save: the truck stands parked already.
    if (truck_state == "away") {
        truck->set_position({float(town::PARK.x), 0, float(town::PARK.z)});
        truck->set_yaw(qm::PI);
        truck->show();
        drive_.on = false;
        truck_state = "loading";
        _step_out();
    }
    // 2. Time runs, also while the truck drives in.
    order["left"] = js::num(order, "left", 0.0) - dt;
    // 3. The loader.
    _loader(order, dt);
    // 4. The label.
    _label(order);
    // 5. The end: full, or out of time.
    const bool done = js::i64(order, "have", 0) >= js::i64(order, "need", 0);
    // When the order fills up in the very tick its time runs out, `done` wins and the bonus is
    // paid. A record without "left" reads as 0 and ends at once.
    if (done || js::num(order, "left", 0.0) <= 0) _finish(order, done);
}

// One tick of the loader's round: to the source, pick, to the truck, drop. The hand lives in the
// order, so a save in the middle of a trip keeps the goods, and the pile on screen is synced from
// it at the end of the tick.
void Trucks::_loader(Json& order, double dt) {
    Game& g = h_.game();
    if (!loader) return;
    Actor& a = *loader;
    const std::string kind = js::str(order, "kind", "pack");
    const harbour::Point pick = pick_point(kind);
    Json& hand = js::arr(order, "hand");
    Json& source = js::arr(g.s, kind == "can" ? "can_out" : "shelf");
    const bool loading = truck_state == "loading";
    if (loader_state == "home") {
        // The chosen state is already acted on in this same tick, because the chain below is a
        // separate `if`. A hand restored from a save goes to the truck before anything new is
        // picked.
        loader_state = hand.empty() ? "to_src" : "to_truck";
    }
    if (loader_state == "to_src") {
        a.say("");
        // Until the truck is loading, move_to() is not called at all, so the loader waits where he
        // stands.
        if (loading && a.move_to(pick.x, pick.z, town::LOADER_SPEED, dt)) loader_state = "pick";
        if (!loading) a.moving = false;
    } else if (loader_state == "pick") {
        a.moving = false;
        if (source.empty()) {
            a.say("…");
            if (!hand.empty()) loader_state = "to_truck";
        } else {
            const int64_t arm = armful(pick);
            const int64_t need = js::i64(order, "need", 0), have = js::i64(order, "have", 0);
            // Three limits end the armful: its size, the stock, and what the order still lacks
            // counting the hand. With need 20, have 15 and an arm of 10, he takes 5.
            while (js::len(hand) < arm && !source.empty() && have + js::len(hand) < need) {
                // Items come off the end of the store. Each is erased right after its move, so it
                // stands in one place only.
                hand.push_back(std::move(source.back()));
                source.erase(source.size() - 1);
            }
            a.say("");
            loader_state = "to_truck";
        }
    } else if (loader_state == "to_truck") {
        if (a.move_to(town::LOAD_SPOT.x, town::LOAD_SPOT.z, town::LOADER_SPEED, dt))
            loader_state = "drop";
    } else if (loader_state == "drop") {
        a.moving = false;
        // Turns him from the loading spot towards the parked truck. The x difference comes first
        // in atan2 because a yaw of 0 looks along +z.
        a.face =
            float(std::atan2(town::PARK.x - town::LOAD_SPOT.x, town::PARK.z - town::LOAD_SPOT.z));
        // Goods are counted only into a truck that is loading; until then he keeps the hand and
        // stays in this state. Their value is taken at the drop, not at the pick.
        if (loading) {
            int64_t have = js::i64(order, "have", 0);
            double value = js::num(order, "value", 0.0);
            for (const Json& v : hand) {
                ++have;
                value += double(g.value_of(js::str(v, "")));
            }
            if (!hand.empty()) sfx("drop");
            order["have"] = have;
            order["value"] = value;
            // The hand is emptied in the same tick its goods are counted, so a save between ticks
            // holds them once.
            hand = Json::array();
            loader_state = "to_src";
        }
    } else {
        // An unknown state starts the round again on the next tick.
        loader_state = "home";
    }
    a.stack.sync(js::at(order, "hand"));
    a.tick(dt, js::len(js::at(order, "hand")) > 0);
}

// Writes the label only when its look changes, by comparing with the values last shown. Seconds
// are rounded up, so 12.3 s left counts as 13 and zero shows only when the time is really gone.
void Trucks::_label(const Json& order) {
    const bool cans = js::str(order, "kind", "") == "can";
    const int64_t have = js::i64(order, "have", 0), need = js::i64(order, "need", 0);
    const double left = js::num(order, "left", 0.0);
    const int64_t secs = qm::to_i64(std::ceil(std::max(0.0, left)));
    const bool red = !(left > RED_BELOW);
    // Has to come before the early return: _finish() hides the label but keeps the shown values,
    // so a new order that looks the same would otherwise stay hidden.
    label.set_visible(true);
    if (have == shown_have_ && need == shown_need_ && secs == shown_secs_ &&
        int(cans) == shown_kind_ && red == shown_red_)
        return;
    shown_have_ = have;
    shown_need_ = need;
    shown_secs_ = secs;
    shown_kind_ = int(cans);
    shown_red_ = red;
    // Two 64-bit numbers of up to 20 characters, the slash and the end mark need 42 characters, so
    // 64 are enough.
    char counts[64];
    std::snprintf(counts, sizeof counts, "%lld/%lld", (long long)have, (long long)need);
    label.set_text(std::string(cans ? "🥫" : "📦") + " " + counts + "\n⏱ " +
                   Hud::_clock(std::max(0.0, left)));
    label.set_outline_color(red ? OUT_LATE : OUT_OK);
}

// Pays for what was loaded, also when time ran out. Goods worth 500 at a multiplier of 1 pay 900
// for a full order and 500 for an unfinished one. Negative counts or values in the record are
// treated as 0.
void Trucks::_finish(Json& order, bool done) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    const int64_t have = std::max<int64_t>(0, js::i64(order, "have", 0));
    const double value = std::max(0.0, js::num(order, "value", 0.0));
    const int64_t pay = qm::to_i64(value * (done ? FULL_BONUS : 1.0) * g.truck_mult());
    g.earn(pay, "trucks");
    g.add_stat("sold", have);
    if (done) {
        hud.show_banner(g.t("orderDone"), "+" + g.money(double(pay)), Hud::Color::hex(0x7CF07C));
        sfx("fanfare");
        g.buzz(60);
    } else {
        hud.toast(g.t("orderFail") + "  +" + g.money(double(pay)), "bad");
        sfx("coin");
    }
    hud.fly_coins({float(town::PARK.x), 1.5f, float(town::PARK.z)}, 10);
    // What the loader still holds goes back where it came from, past the store's limit if need
    // be: those goods were never sold.
    Json& source = js::arr(g.s, js::str(order, "kind", "") == "can" ? "can_out" : "shelf");
    for (Json& v : js::arr(order, "hand")) source.push_back(std::move(v));
    // `order` refers to this very value, so the payment and the return of the hand must be
    // finished first. step() reads the empty object as no order.
    g.s["order"] = Json::object();
    order_cool = ORDER_COOL;
    truck_state = "boarding";
    label.set_visible(false);
}

// The drive moves first, so a truck that reaches the park in this tick is already loading when the
// order is handled.
void Trucks::step(double dt) {
    if (!root_) return;
    // Both sources exist before the order is held by reference: adding a key to the record
    // would move the order under it.
    Game& g = h_.game();
    js::arr(g.s, "can_out");
    js::arr(g.s, "shelf");
    _drive(dt);
    const Json& order = js::at(g.s, "order");
    if (order.is_object() && !order.empty())
        _with_order(dt);
    else
        _without_order(dt);
}
