// The visual update after the harbour's steps: stores, labels, name tags, the till, the camera.
#include <cmath>

#include "engine/scene/scene.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/main.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

namespace {
// A list that is absent from the record, or is not an array, counts as 0: three fish with a cap of
// 12 give "3/12", no list gives "0/12".
std::string count_text(const qm::Json& list, int cap) {
    return std::to_string(list.is_array() ? list.size() : 0) + "/" + std::to_string(cap);
}
}  // namespace

// The list is rebuilt from nothing on each call, so a marker goes as soon as its condition fails,
// and an open panel leaves the list empty.
void Main::_edge_targets() {
    edges.targets.clear();
    if (!hud->panel_open.empty()) return;
    using qm::ui::Color;
    const int64_t till = qm::js::i64(g.s, "register", 0);
    // Money in the till calls the player only while there is no collector; one at level 1 already
    // silences the marker.
    if (till > 0 && g.lvl("collector") <= 0)
        edges.targets.push_back({{float(harbour::Z_REGISTER.x), 1.0f, float(harbour::Z_REGISTER.z)},
                                "💰", Color::hex(0x7CF07C)});
    const qm::Json& crate = qm::js::at(g.s, "crate");
    // A full crate is the player's business only while neither the carrier nor the belt has a
    // level. The test is >=, so a store above its cap still counts as full.
    if (crate.is_array() && int64_t(crate.size()) >= g.crate_cap() && g.lvl("rawCarrier") <= 0 &&
        g.lvl("rawBelt") <= 0)
        edges.targets.push_back({{float(harbour::Z_CRATE.x), 1.0f, float(harbour::Z_CRATE.z)}, "🧊",
                                Color::hex(0xFF8A80)});
    const qm::Json& out = qm::js::at(g.s, "proc_out");
    if (out.is_array() && int64_t(out.size()) >= g.proc_cap() && g.lvl("packCarrier") <= 0 &&
        g.lvl("packBelt") <= 0)
        edges.targets.push_back({{float(harbour::Z_PROC_OUT.x), 1.0f, float(harbour::Z_PROC_OUT.z)},
                                "📦", Color::hex(0xFF8A80)});
    if (hand_fishing && hand_fishing->school) {
        // The marker points at where the player has to stand, not at the fish.
        const harbour::Point& p = hand_fishing->school->stand;
        edges.targets.push_back({{float(p.x), 0.5f, float(p.z)}, "🐟", Color::hex(0xFFC83D)});
    }
    // The bottleneck sign joins here once it exists.
}

void Main::_visuals(double dt) {
    // 1. The off-screen markers, only while no panel is open, in their order.
    _edge_targets();
    // 2. Piles.
    const qm::Json& cargo = qm::js::at(g.s, "cargo");
    const qm::Json& crate = qm::js::at(g.s, "crate");
    const qm::Json& proc_in = qm::js::at(g.s, "proc_in");
    const qm::Json& proc_out = qm::js::at(g.s, "proc_out");
    const qm::Json& shelf = qm::js::at(g.s, "shelf");
    player->stack.sync(cargo);
    crate_view.sync(crate);
    in_view.sync(proc_in);
    out_view.sync(proc_out);
    shelf_view.sync(shelf);

    // 3. Labels.
    const int crate_cap = g.crate_cap(), proc_cap = g.proc_cap(), shelf_cap = g.shelf_cap();
    // The same array test as in count_text(), so text and outline agree when the list is absent.
    // With a cap of 12, 11 entries keep the dark outline and 12 turn it red.
    const size_t n_crate = crate.is_array() ? crate.size() : 0;
    lbl_crate.set_text(count_text(crate, crate_cap));
    lbl_crate.set_outline_color(qm::hex(int64_t(n_crate) >= crate_cap ? "E5483D" : "10304A"));
    lbl_in.set_text(count_text(proc_in, proc_cap));
    lbl_out.set_text(count_text(proc_out, proc_cap));
    const bool empty_shelf = !shelf.is_array() || shelf.empty();
    // Both conditions must hold: one item on the shelf clears the warning even while no_stock is
    // set.
    const bool warn = no_stock && empty_shelf;
    lbl_shelf.set_text((warn ? "⚠ " : "") + count_text(shelf, shelf_cap));
    lbl_shelf.set_outline_color(qm::hex(warn ? "E5483D" : "10304A"));

    // 4. Zone name tags fade in as the player comes near (the workers fade their own).
    const qm::vec3 p = player->position();
    for (NameTag& t : name_tags) {
        // Distance is measured on the ground plane, so height plays no part.
        const double d = std::hypot(p.x - t.x, p.z - t.z);
        t.label.set_alpha(
            float(harbour::approach_alpha(t.label.alpha(), harbour::zone_tag_alpha(d), dt)));
        // The alpha is computed for hidden tags too; otherwise a tag that had faded out could not
        // come back.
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
        // The label swings 0.12 either side of its resting height of 3.1, so between 2.98 and
        // 3.22.
        if (qm::Node* n = lbl_reg.node())
            n->set_position({6.6f, float(3.1 + 0.12 * std::sin(4 * gt)), 0.6f});
        // The ring's width runs from 0.92 to 1.08; y stays at 1 so the band keeps its height.
        const float w = float(1 + 0.08 * std::sin(5 * gt));
        reg_zone->set_scale({w, 1, w});
    }
    // 6. Cash pile.
    const int shown = harbour::bills_for(r);
    for (int i = 0; i < int(bills.size()); ++i) bills[size_t(i)]->visible = i < shown;

    // 7. Camera and sun.
    _camera(dt, false);
}
