// The stores' piles and labels, the zone name tags, the till and the off-screen markers.
#include "game/harbour/stores.h"

#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/meta/bottleneck.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

using qm::vec3;

namespace {
// A list that is missing or not an array counts as zero items, so a damaged record reads "0/12"
// for a cap of 12.
std::string count_text(const qm::Json& list, int cap) {
    return std::to_string(list.is_array() ? list.size() : 0) + "/" + std::to_string(cap);
}

// The till's tap point: above its drawer, where the coins pile up.
constexpr double TILL_Y = 1.4, TILL_Z = 0.6;
// The radius of the tap circle, in the same units as the point from `to_screen`. It keeps its size
// however far the camera stands.
constexpr double TILL_TAP_PX = 130.0;
}  // namespace

// Builds the nodes and labels once; `step` then only changes their text, visibility, position and
// scale. What depends on the record starts empty or hidden and is right after the first `step`.
Stores::Stores(Harbour& h) : h_(h) {
    Game& g = h_.game();
    qm::Scene& scene = h_.scene();
    World* world = h_.world();
    using harbour::STALL_TOP;
    using harbour::TRAY_TOP;
    auto anchor = [&](const char* name, vec3 p) {
        qm::Node* n = scene.create(name);
        n->set_position(p);
        return n;
    };
    // The last number is three times the product of the first two: 3 by 3 by 3 gives 27 here, 5 by
    // 2 by 3 gives 30 for the shelf. Change them together.
    crate_view = StackView(anchor("CrateView", {0, 1.25f, -3.8f}),
                           StackView::layout_grid(3, 3, 0.45f, 0.6f, 0.2f), 27);
    in_view = StackView(anchor("InView", {-3.95f, float(TRAY_TOP), -0.5f}),
                        StackView::layout_grid(2, 3, 0.4f, 0.42f, 0.2f), 18);
    out_view = StackView(anchor("OutView", {-5.5f, float(TRAY_TOP), 2.0f}),
                         StackView::layout_grid(3, 2, 0.48f, 0.48f, 0.46f), 18);
    shelf_view = StackView(anchor("ShelfView", {3.5f, float(STALL_TOP), 0.6f}),
                           StackView::layout_grid(5, 2, 0.5f, 0.5f, 0.46f), 30);

    lbl_crate = world->label3d("", {0, 2.3f, -3.8f}, 48);
    lbl_in = world->label3d("", {-3.95f, 1.9f, -0.5f}, 40);
    lbl_out = world->label3d("", {-5.5f, 1.9f, 2.0f}, 40);
    lbl_shelf = world->label3d("", {3.5f, 2.2f, 0.6f}, 44);
    lbl_reg = world->label3d("", {6.6f, 3.1f, 0.6f}, 64);
    lbl_reg.set_colors(qm::hex("FFE27A"), qm::hex("23804A"));
    lbl_reg.set_visible(false);

    // The hand-fishing spot at the end of the pier: a flat, glowing green ring on the deck, so a
    // new player sees where to stand.
    spot_ring = scene.create("SpotRing");
    spot_ring->set_position({float(harbour::Z_SPOT.x), 0.17f, float(harbour::Z_SPOT.z)});
    spot_ring->set_mesh(qm::mesh::flat_ring(1.05f, 1.3f, 48), qm::make_additive(qm::hex("7CF07C")));
    spot_ring->mesh->cast_shadow = false;
    spot_ring->mark("no_toon");

    // The till ring: a flat, glowing green band on the till's circle.
    reg_zone = scene.create("RegZone");
    reg_zone->set_position({float(harbour::Z_REGISTER.x), 0.04f, float(harbour::Z_REGISTER.z)});
    reg_zone->set_mesh(qm::mesh::flat_ring(1.15f, 1.45f, 48), qm::make_additive(qm::hex("7CF07C")));
    reg_zone->mesh->cast_shadow = false;
    reg_zone->mark("no_toon");
    // Starts hidden; `step` shows the ring and its label together while the till holds money.
    reg_zone->hide();
    // The ring is passed as the parent, so this position is an offset from the till's circle and
    // not a place in the world.
    reg_zone_label = world->label3d("💰 " + g.t("collect"), {0, 0.5f, 1.6f}, 36, reg_zone);

    // Ten bills, two per layer, on the till.
    cash_pile = scene.create("CashPile");
    cash_pile->set_position({6.6f, 1.62f, 0.6f});
    // Static, so one mesh and one material serve all ten bills and are built only for the first
    // `Stores`.
    static qm::MeshRef bill = [] {
        auto m = std::make_shared<qm::Mesh>();
        m->append(*qm::mesh::box({0.42f, 0.05f, 0.22f}), qm::mat4(1.0f),
                  qm::pack_color(qm::hex("4CC94F")));
        // The pale patch is 0.052 high against the bill's 0.05, so its faces stand just proud of
        // the green ones and do not flicker in the same plane.
        m->append(*qm::mesh::box({0.12f, 0.052f, 0.12f}), qm::mat4(1.0f),
                  qm::pack_color(qm::hex("A8F0A0")));
        return m;
    }();
    static qm::MaterialRef bill_mat = [] {
        // A white base colour leaves the colours packed into the mesh unchanged.
        auto m = qm::make_material({1, 1, 1, 1});
        m->vertex_colors = true;
        return m;
    }();
    for (int i = 0; i < 10; ++i) {
        qm::Node* b = scene.create("Bill", cash_pile);
        b->set_mesh(bill, bill_mat);
        // Even bills go left and odd ones right. `i / 2` is whole-number division, so bills 0 and
        // 1 lie at height 0 and bills 8 and 9 at 4 * 0.055 = 0.22. The step is a little more than
        // a bill's 0.05 thickness, which keeps the layers apart.
        b->set_position({(i % 2 ? 0.24f : -0.24f), 0.055f * float(i / 2), 0});
        // A fixed scatter that looks untidy yet is the same on every run: bills 0 to 4 turn by
        // -0.24, 0, 0.24, -0.12 and 0.12, and the next five repeat this.
        b->set_yaw(0.12f * float((i * 7) % 5) - 0.24f);
        b->hide();
        bills.push_back(b);
    }

    struct Tag {
        const char* key;
        double x, y, z;
    };
    // The x and z are kept in the `NameTag` as well, since `step` measures the player's distance
    // on the ground from them.
    const Tag TAGS[] = {{"tagCrate", 0, 2.9, -3.8},  {"tagProc", -5.85, 3.4, -0.6},
                        {"tagIn", -3.95, 2.4, -0.5}, {"tagOut", -5.5, 2.4, 2.0},
                        {"tagShelf", 3.5, 2.7, 0.6}, {"tagReg", 6.6, 3.7, 0.6}};
    for (const Tag& t : TAGS) {
        NameTag nt{world->label3d(g.t(t.key), {float(t.x), float(t.y), float(t.z)}, 40), t.x, t.z};
        nt.label.set_outline_alpha(0.8f);
        // Fully transparent at first, so a tag fades in from nothing when `step` raises its alpha.
        nt.label.set_alpha(0.0f);
        name_tags.push_back(std::move(nt));
    }
}

Stores::~Stores() = default;

// These pointers stay null until this runs, and each is tested before use, so a harbour without
// one of these controllers just loses that warning or marker.
void Stores::start() {
    stall_ = h_.find<Customers>();
    fishing_ = h_.find<HandFishing>();
    bottleneck_ = h_.find<Bottleneck>();
}

// True only when the till holds money and the tap falls within `TILL_TAP_PX` of its projected
// drawer. The money is tested first, so an empty till does not take the tap.
bool Stores::tap(glm::vec2 p) {
    Game& g = h_.game();
    if (!(qm::js::num(g.s, "register", 0.0) > 0.0)) return false;
    const qm::vec3 till{float(harbour::Z_REGISTER.x), float(TILL_Y), float(TILL_Z)};
    glm::vec2 s;
    if (!h_.to_screen(till, s) || glm::length(s - p) > TILL_TAP_PX) return false;
    _collect_register();
    return true;
}

void Stores::_collect_register() {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    // `Game` empties the till and returns the sum. With nothing to collect there is no statistic,
    // sound or event, so repeated calls do no harm.
    const int64_t r = g.collect_register();
    if (r <= 0) return;
    qm::js::add_int(qm::js::obj(g.s, "stats"), "collects", 1);
    const glm::vec3 at{float(harbour::Z_REGISTER.x), 1.8f, 0.6f};
    hud.float_text(at, "+" + g.money(double(r)), Hud::C_GOLD, 30);
    // The number of coins grows with the logarithm of the sum: 1 gives 2 + 1 = 3, 10 gives 2 + 3 =
    // 5, and from 63 on it stays at the limit of 8.
    const int n = std::min(8, 2 + int(std::floor(std::log2(double(r) + 1))));
    hud.fly_coins(at, n);
    if (hud.play_sound) hud.play_sound("coin");
    // Emitted last, so listeners see the emptied till and the new statistic.
    h_.events.changed.emit();
}

// With `from` [a, b, c], `to` [x] and n = 2, the result is [a] and [x, c, b]: the moved items end
// up in reverse order. The two must be different lists. A `to` that is not an array is replaced by
// an empty one, but only once `from` and `n` have passed their test.
int Stores::_move(qm::Json& from, qm::Json& to, int n) {
    if (!from.is_array() || n <= 0) return 0;
    if (!to.is_array()) to = qm::Json::array();
    int moved = 0;
    while (moved < n && !from.empty()) {
        to.push_back(std::move(from.back()));
        from.erase(from.size() - 1);
        ++moved;
    }
    return moved;
}

// The list is rebuilt from nothing on each call, so a marker goes as soon as its reason does.
// Leaving early for an open panel keeps the list empty.
void Stores::_edge_targets() {
    Game& g = h_.game();
    EdgeMarkers& edges = h_.edges();
    edges.targets.clear();
    if (!h_.hud().panel_open.empty()) return;
    using qm::ui::Color;
    const int64_t till = qm::js::i64(g.s, "register", 0);
    // A marker stands for work the player must do by hand, so one level of `collector` is enough
    // to drop it. The crate and the output table below follow the same rule with their carrier and
    // belt.
    if (till > 0 && g.lvl("collector") <= 0)
        edges.targets.push_back({{float(harbour::Z_REGISTER.x), 1.0f, float(harbour::Z_REGISTER.z)},
                                "💰", Color::hex(0x7CF07C)});
    const qm::Json& crate = qm::js::at(g.s, "crate");
    // The array test comes first because a missing list has no meaningful size to compare with the
    // cap.
    if (crate.is_array() && int64_t(crate.size()) >= g.crate_cap() && g.lvl("rawCarrier") <= 0 &&
        g.lvl("rawBelt") <= 0)
        edges.targets.push_back({{float(harbour::Z_CRATE.x), 1.0f, float(harbour::Z_CRATE.z)}, "🧊",
                                Color::hex(0xFF8A80)});
    const qm::Json& out = qm::js::at(g.s, "proc_out");
    if (out.is_array() && int64_t(out.size()) >= g.proc_cap() && g.lvl("packCarrier") <= 0 &&
        g.lvl("packBelt") <= 0)
        edges.targets.push_back({{float(harbour::Z_PROC_OUT.x), 1.0f, float(harbour::Z_PROC_OUT.z)},
                                "📦", Color::hex(0xFF8A80)});
    if (fishing_ && fishing_->school) {
        const harbour::Point& p = fishing_->school->stand;
        edges.targets.push_back({{float(p.x), 0.5f, float(p.z)}, "🐟", Color::hex(0xFFC83D)});
    }
    if (bottleneck_ && bottleneck_->visible()) {
        const qm::vec3 p = bottleneck_->sign_pos();
        edges.targets.push_back({{p.x, p.y, p.z}, "⚠", Color::hex(0xFF9A3D)});
    }
}

void Stores::step(double dt) {
    Game& g = h_.game();
    Actor& player = *h_.player();
    // 1. The off-screen markers, only while no panel is open, in their order.
    _edge_targets();
    // 2. Piles.
    const qm::Json& cargo = qm::js::at(g.s, "cargo");
    const qm::Json& crate = qm::js::at(g.s, "crate");
    const qm::Json& proc_in = qm::js::at(g.s, "proc_in");
    const qm::Json& proc_out = qm::js::at(g.s, "proc_out");
    const qm::Json& shelf = qm::js::at(g.s, "shelf");
    player.stack.sync(cargo);
    crate_view.sync(crate);
    in_view.sync(proc_in);
    out_view.sync(proc_out);
    shelf_view.sync(shelf);

    // 3. Labels.
    const int crate_cap = g.crate_cap(), proc_cap = g.proc_cap(), shelf_cap = g.shelf_cap();
    const size_t n_crate = crate.is_array() ? crate.size() : 0;
    lbl_crate.set_text(count_text(crate, crate_cap));
    lbl_crate.set_outline_color(qm::hex(int64_t(n_crate) >= crate_cap ? "E5483D" : "10304A"));
    lbl_in.set_text(count_text(proc_in, proc_cap));
    lbl_out.set_text(count_text(proc_out, proc_cap));
    const bool empty_shelf = !shelf.is_array() || shelf.empty();
    // Both conditions are needed: the customers' flag alone could outlast a restock, while the
    // shelf is read fresh here, so the warning ends with the first pack put down.
    const bool warn = stall_ && stall_->no_stock && empty_shelf;
    lbl_shelf.set_text((warn ? "⚠ " : "") + count_text(shelf, shelf_cap));
    lbl_shelf.set_outline_color(qm::hex(warn ? "E5483D" : "10304A"));

    // 4. Zone name tags fade in as the player comes near (the workers fade their own).
    const qm::vec3 p = player.position();
    for (NameTag& t : name_tags) {
        const double d = std::hypot(p.x - t.x, p.z - t.z);
        // The alpha moves from its present value toward the target for this distance, at a pace
        // set by `dt`, so a tag does not jump when the player crosses a border.
        t.label.set_alpha(
            float(harbour::approach_alpha(t.label.alpha(), harbour::zone_tag_alpha(d), dt)));
        // Hides a tag that has all but faded out, so it is not left in the scene as an invisible
        // label.
        t.label.set_visible(t.label.alpha() > 0.001f);
    }

    // 5. The till.
    const double r = qm::js::num(g.s, "register", 0.0);
    const bool money = r > 0;
    lbl_reg.set_visible(money);
    reg_zone->visible = money;
    reg_zone_label.set_visible(money);
    if (money) {
        lbl_reg.set_text("💰 " + g.money(r));
        if (qm::Node* n = lbl_reg.node())
            n->set_position({6.6f, float(3.1 + 0.12 * std::sin(4 * h_.clock())), 0.6f});
        // The ring pulses between 0.92 and 1.08 of its size. Its height scale stays 1, as the band
        // lies flat.
        const float w = float(1 + 0.08 * std::sin(5 * h_.clock()));
        reg_zone->set_scale({w, 1, w});
    }
    // 6. Cash pile.
    const int shown = harbour::bills_for(r);
    // Goes through all the bills and not just the first `shown`, so those no longer earned are
    // hidden again. A count above ten simply shows them all.
    for (int i = 0; i < int(bills.size()); ++i) bills[size_t(i)]->visible = i < shown;

    // 7. The wallet counts toward what the chain earned this frame.
    h_.hud().update_wallet(dt);
}
