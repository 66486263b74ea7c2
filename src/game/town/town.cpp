// The town's pads, purchases and buildings, taps, and the plots for the goal card.
#include "game/town/town.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/harbour/stations.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/hud/hud_util.h"
#include "game/state/data.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/style.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::vec3;

namespace {

// Over-bright so the glow picks the rings up: warm gold while a plot is for sale, pale grey
// while it is locked.
const qm::Color PAD_OPEN{1.6f, 1.3f, 0.45f, 1.0f};
const qm::Color PAD_LOCKED{1.2f, 1.2f, 1.25f, 1.0f};
const qm::Color OUT_LOCKED = qm::hex("5F6870"), OUT_PRICE = qm::hex("9A5A0B");
// Flattens the torus into a band on the ground. The pulse writes the whole scale each frame, so it
// has to repeat this factor.
constexpr float RING_FLAT = 0.08f;

vec3 ground(const Data::Plot& p) {
    return {float(p.x), 0.0f, float(p.z)};
}

}  // namespace

// The three businesses are declared before h_ and so are constructed before it, which is why they
// are given the parameter `h` and not the member.
Town::Town(Harbour& h) : cannery(h), restaurant(h), trucks(h), h_(h) {
    Game& g = h_.game();
    // Comes before the loop, so that the built flags are read from the corrected record. Each plot
    // then gets either its business, without ceremony, or a pad.
    g.town_fixups();
    for (const Data::Plot& p : Data::PLOTS()) {
        if (g.plot_built(p.id))
            _build(std::string(p.id), false);
        else
            _make_pad(p);
    }
}

Town::~Town() {
    // Uses the same address that start() registered, and must happen before the vector is
    // destroyed with the town.
    h_.remove_obstacles(&obstacles);
    qm::Scene& sc = h_.scene();
    for (const Pad& p : pads)
        if (qm::Node* n = sc.get(p.anchor)) sc.queue_free(n);
    for (const auto& [id, root] : buildings)
        if (qm::Node* n = sc.get(root)) sc.queue_free(n);
}

void Town::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

void Town::start() {
    h_.add_obstacles(&obstacles);
    // Without Stations there is no action card, but the pads still show and a tap still buys.
    Stations* stations = h_.find<Stations>();
    if (!stations) return;
    // Both callbacks read near_plot as the latest _step_pads() left it. Returning false means that
    // no pad is underfoot, and then the card is not filled in.
    stations->plot_near = [this](Stations::PlotCard& pc) {
        if (near_plot.empty()) return false;
        const Data::Plot& p = Data::plot(near_plot);
        Game& g = h_.game();
        pc.icon = std::string(p.icon);
        pc.name = g.plot_name(p.id);
        pc.lock = g.plot_lock(p.id);
        pc.price = price_left(near_plot);
        return true;
    };
    stations->buy_plot = [this] {
        if (!near_plot.empty()) try_buy(near_plot);
    };
}

// ---- pads
// ----------------------------------------------------------------------------------------

void Town::_make_pad(const Data::Plot& p) {
    qm::Scene& sc = h_.scene();
    // The shapes are shared by all pads, while each pad gets its own two materials, because colour
    // and alpha are animated per pad.
    static qm::MeshRef ring_mesh = qm::mesh::torus(1.0f, 1.14f, 48, 8);
    static qm::MeshRef disc_mesh = qm::mesh::cylinder(0.95f, 0.95f, 0.02f, 24);
    Pad pad;
    pad.id = std::string(p.id);
    pad.pos = ground(p);
    qm::Node* anchor = sc.create("Pad_" + pad.id);
    anchor->set_position(pad.pos);
    auto glow = [](const qm::Color& c, float a) {
        qm::MaterialRef m = qm::make_translucent(c, true);
        m->color.a = a;
        // The pad surfaces leave the depth buffer alone, so these see-through shapes do not block
        // what is drawn after them.
        m->depth_write = false;
        m->casts_shadow = false;
        return m;
    };
    // The starting colours hardly matter, since _step_pads() rewrites both every frame.
    pad.ring_mat = glow(PAD_LOCKED, 0.2f);
    pad.disc_mat = glow(PAD_LOCKED, 0.2f);
    qm::Node* ring = sc.create("PadRing", anchor);
    ring->set_mesh(ring_mesh, pad.ring_mat).cast_shadow = false;
    ring->set_position({0, 0.04f, 0});
    ring->set_scale({1, RING_FLAT, 1});
    ring->mark("no_toon");
    qm::Node* disc = sc.create("PadDisc", anchor);
    disc->set_mesh(disc_mesh, pad.disc_mat).cast_shadow = false;
    disc->set_position({0, 0.03f, 0});
    // Nearly zero but not zero, which would make the transform singular. _step_pads() keeps the
    // same lower limit for an empty wallet.
    disc->set_scale({0.001f, 1, 0.001f});
    disc->mark("no_toon");
    pad.anchor = anchor->handle();
    pad.ring = ring->handle();
    pad.disc = disc->handle();
    pad.label = Label3D(sc, anchor, {0, 1.5f, 0}, 48, "PadLabel");
    pads.push_back(std::move(pad));
}

// Null once the plot is bought, since its pad is erased then. The pointer does not outlive a
// change to `pads`.
const Town::Pad* Town::pad(const std::string& id) const {
    for (const Pad& p : pads)
        if (p.id == id) return &p;
    return nullptr;
}

// Null both for a plot not yet raised and for one whose node has left the scene.
qm::Node* Town::building(const std::string& id) const {
    for (const auto& [bid, root] : buildings)
        if (bid == id) return h_.scene().get(root);
    return nullptr;
}

int64_t Town::price_left(const std::string& id) const {
    return h_.game().plot_price_left(id);
}

void Town::_step_pads() {
    Game& g = h_.game();
    qm::Scene& sc = h_.scene();
    // Worked out afresh each step, so walking off a pad withdraws the offer. Should two pads both
    // be near, the later one in the list wins.
    near_plot.clear();
    const double coins = double(js::i64(g.s, "coins", 0));
    const double gt = h_.clock();
    const Actor* player = h_.player();
    // With no player the point lies so far off that no pad counts as near.
    const vec3 me = player ? player->position() : vec3(1e9f);
    for (Pad& pad : pads) {
        const Data::Plot& p = Data::plot(pad.id);
        // 1. Text: the name, then the lock or the price.
        const int64_t sold = g.stat("sold"), price = price_left(pad.id);
        const int light = g.light_level();
        const bool after = !p.after.empty() && g.plot_built(p.after);
        if (sold != pad.seen_sold || price != pad.seen_price || light != pad.seen_light ||
            after != pad.seen_after) {
            pad.seen_sold = sold;
            pad.seen_price = price;
            pad.seen_light = light;
            pad.seen_after = after;
            const std::string lock = g.plot_lock(pad.id);
            pad.locked = !lock.empty();
            pad.label.set_text(std::string(p.icon) + " " + g.plot_name(p.id) + "\n" +
                               (pad.locked ? "🔒 " + lock : g.money(double(price))));
            pad.label.set_outline_color(pad.locked ? OUT_LOCKED : OUT_PRICE);
        }
        const bool locked = pad.locked;
        // 2. Fill: how much of the price the wallet holds.
        const double due = std::max(1.0, double(g.plot_cost(pad.id)) - g.plot_paid(pad.id));
        const double k = locked ? 0.0 : std::clamp(coins / due, 0.0, 1.0);
        if (qm::Node* disc = sc.get(pad.disc)) {
            // The fill scales the disc's radius, not its area, so half the price covers a quarter
            // of the ring.
            const float s = float(std::max(k, 0.001));
            disc->set_scale({s, 1, s});
        }
        // 3. Pulse.
        const double w = 0.5 + 0.5 * std::sin(2.6 * gt + p.x);
        const bool ready = !locked && k >= 1.0;
        const qm::Color c = locked ? PAD_LOCKED : PAD_OPEN;
        // Alpha runs from 0.25 to 0.75 when the plot can be paid for, 0.1 to 0.2 when locked, and
        // 0.12 to 0.37 when open but still too dear.
        const double ring_a = ready ? 0.25 + 0.5 * w : locked ? 0.1 + 0.1 * w : 0.12 + 0.25 * w;
        pad.ring_mat->color = {c.r, c.g, c.b, float(ring_a)};
        pad.disc_mat->color = {c.r, c.g, c.b, float(0.18 + 0.12 * w)};
        if (qm::Node* ring = sc.get(pad.ring)) {
            const float s = float(1.0 + (ready ? 0.06 : 0.02) * w);
            ring->set_scale({s, RING_FLAT, s});
        }
        // 4. The pad the player stands on.
        if (std::hypot(me.x - p.x, me.z - p.z) < PAD_NEAR) near_plot = pad.id;
    }
}

std::vector<std::pair<std::string, vec3>> Town::pad_points() const {
    std::vector<std::pair<std::string, vec3>> out;
    for (const Pad& p : pads) out.emplace_back(p.id, p.pos + vec3(0, PAD_POINT_Y, 0));
    return out;
}

// Picks the pad nearest on screen, not in the world, among those within TAP_PX. The result tells
// whether a pad was hit, so it is true even when the purchase is refused.
bool Town::tap(glm::vec2 px) {
    std::string best;
    double best_d = TAP_PX;
    for (const Pad& p : pads) {
        glm::vec2 s;
        // A point that cannot be projected to the screen is left out, as `s` would mean nothing.
        if (!h_.to_screen(p.pos + vec3(0, PAD_POINT_Y, 0), s)) continue;
        const double d = glm::length(s - px);
        // `best_d` starts at the limit, so this one test both applies the reach and finds the
        // nearest; exactly 110 pixels still counts.
        if (d <= best_d) {
            best_d = d;
            best = p.id;
        }
    }
    if (best.empty()) return false;
    try_buy(best);
    return true;
}

// ---- purchase and building ---------------------------------------------------------------------

bool Town::try_buy(std::string id) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    // The iterator is used again below to erase the pad, so nothing in between may alter `pads`. A
    // plot already built has no pad and ends here without a toast.
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads.end()) return false;
    const std::string lock = g.plot_lock(id);
    if (!lock.empty()) {
        hud.toast("🔒 " + lock, "bad");
        sfx("deny");
        return false;
    }
    const int64_t price = price_left(id);
    const int64_t coins = js::i64(g.s, "coins", 0);
    if (coins < price) {
        // The toast names the shortfall, not the price: with 500 to pay and 420 in hand it says
        // 80.
        hud.toast(g.t("need", {g.money(double(price - coins))}), "bad");
        sfx("deny");
        return false;
    }
    // Game has the last word. If it refuses, the pad stays, and no toast or sound follows.
    if (!g.buy_plot(id)) return false;
    // The node has to be freed before the erase, because its handle is stored in the pad.
    if (qm::Node* n = h_.scene().get(it->anchor)) h_.scene().queue_free(n);
    pads.erase(it);
    // Cleared at once, so the action card cannot offer the bought plot until the next step.
    near_plot.clear();
    sfx("buy");
    _build(id, true);
    return true;
}

void Town::_build(const std::string& id, bool fresh) {
    const Data::Plot& p = Data::plot(id);
    // Makes a second call for a standing building harmless, and ignores an id that has no plot.
    if (!p.valid() || building(id)) return;
    Game& g = h_.game();
    qm::Node* root = h_.scene().create("Town_" + id);
    root->set_position(ground(p));
    buildings.emplace_back(id, root->handle());
    if (id == "cannery") {
        cannery.build(root);
        obstacles.push_back(town::CAN_OBST);
    } else if (id == "trucks") {
        trucks.build(root);
        obstacles.push_back(town::DEPOT_OBST);
    } else if (id == "restaurant") {
        // Adds no obstacle, unlike the other two.
        restaurant.build(root);
    }
    // A building restored at the start of the scene stops here: no animation, no banner and no
    // save.
    if (!fresh) return;
    // Runs after the business has been built, so the whole of it grows with the root.
    Style::get().pop(root, GROW_FROM, GROW_TIME);
    if (World* world = h_.world())
        world->burst(ground(p) + vec3(0, 1.5f, 0),
                     {qm::hex("FFC83D"), qm::hex("39B36B"), qm::hex("FF5D8F"), qm::hex("37C3FF"),
                      qm::hex("FFFFFF")},
                     50);
    // Turkish needs its own capitals, where i becomes İ, so upper() is told the language.
    h_.hud().show_banner(std::string(p.icon) + " " + hud::upper(g.plot_name(id), g.lang() == "tr"),
                         g.t("built"));
    sfx("fanfare");
    g.buzz(80);
    // The business's station opens now; the station markers look again.
    h_.events.changed.emit();
    // Last, when the plot is paid for and its building is already listed.
    h_.save();
}

const Data::Plot& Town::next_plot() const {
    return h_.game().next_plot();
}

// The list is rebuilt on every call in a buffer the town owns, so the span is valid only until the
// next call or the end of the town.
std::span<const GuidePlot> Town::plots() const {
    const Game& g = h_.game();
    guide_plots_.clear();
    for (const Data::Plot& p : Data::PLOTS()) {
        GuidePlot gp;
        gp.id = p.id;
        gp.built = g.plot_built(p.id);
        // A built plot never counts as locked, whatever plot_lock() would say.
        gp.locked = !gp.built && !g.plot_lock(p.id).empty();
        gp.light = g.light_level_for(p.id);
        gp.price = g.plot_cost(p.id);
        // Part coins are rounded down: 120.7 paid is shown as 120.
        gp.paid = qm::to_i64(std::floor(g.plot_paid(p.id)));
        gp.x = p.x;
        gp.z = p.z;
        guide_plots_.push_back(gp);
    }
    return guide_plots_;
}

// The record passed in is not used; the restaurant puts its packs into the game's own record. The
// trucks have nothing to lend here.
void Town::write_record(qm::Json&) {
    cannery.lend();
    restaurant.lend();
}

// The pads come first, so near_plot is fresh before the businesses run. The restaurant's step also
// takes back what write_record() lent.
void Town::step(double dt) {
    _step_pads();
    cannery.step(dt);
    restaurant.step(dt);
    trucks.step(dt);
}
