// The bottleneck sign: the once-a-second finding, its hold, the sign and its pulse.
#include "game/meta/bottleneck.h"

#include <cmath>

#include "engine/core/text_subst.h"
#include "engine/scene/scene.h"
#include "game/harbour/customers.h"
#include "game/hud/hud.h"
#include "game/state/data.h"
#include "game/state/game_state.h"

// The sign is built once and starts hidden. Later it is only moved, shown or hidden by _mark.
Bottleneck::Bottleneck(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {
    qm::Node* n = h.scene().create("Bottleneck");
    node_ = n->handle();
    sign_ = Label3D(h.scene(), n, {0.0f, 0.0f, 0.0f}, SIGN_PX, "BottleneckSign");
    sign_.set_colors(qm::hex("FF9A3D"), qm::hex("10304A"));
    sign_.set_text(g.L("⚠ DARBOĞAZ", "⚠ BOTTLENECK"));
    n->hide();
}

Bottleneck::~Bottleneck() {
    qm::Scene& sc = h.scene();
    if (qm::Node* n = sc.get(node_)) sc.queue_free(n);
}

void Bottleneck::start() {
    stall_ = h.find<Customers>();
}

bool Bottleneck::visible() const {
    const qm::Node* n = h.scene().get(node_);
    return n && n->visible;
}

void Bottleneck::step(double dt) {
    if (check_.step(dt, CHECK_EVERY)) check();
    // The scale swings between 0.92 and 1.08, one beat for about every 1.05 of the harbour clock.
    if (qm::Node* n = h.scene().get(node_); n && n->visible)
        n->set_scale(float(1.0 + 0.08 * std::sin(6.0 * h.clock())));
}

void Bottleneck::check() {
    // A run mode that holds the camera is looking at something else.
    const std::string found =
        h.camera_steered() ? std::string() : g.bottleneck_at(stall_ ? stall_->queueing() : 0);
    // held counts repeats after the first sighting, so a new finding starts at 0 and reaches HOLD
    // on its ninth check in a row.
    if (found != candidate) {
        candidate = found;
        held = 0;
    } else {
        ++held;
    }
    // Below HOLD this picks the current mark, so nothing changes. An empty finding waits the same
    // way, so a steered camera takes the sign down only after the full hold.
    const std::string& wanted = held >= HOLD ? candidate : marked;
    if (wanted != marked) _mark(wanted);
}

void Bottleneck::_mark(const std::string& id) {
    marked = id;
    qm::Node* n = h.scene().get(node_);
    if (!n) return;
    if (id.empty()) {
        n->hide();
        return;
    }
    const Data::Station& st = Data::station(id);
    pos_ = {float(st.x), SIGN_Y, float(st.z)};
    n->set_position(pos_);
    n->show();
    // The first two times a station is marked, and only when the player can read it.
    if (!hud.panel_open.empty()) return;
    const std::string key = "bn_" + id;
    // The count is spent only past the open-panel check above. A station marked while a panel is
    // open gets no late hint, since _mark runs only when the mark changes.
    if (g.hint_shown(key) >= MAX_TIPS) return;
    g.count_hint(key);
    hud.show_hint(qm::subst(g.L("⚠ %s işi yetiştiremiyor! Oradaki yükseltmeler bütün zinciri "
                                "hızlandırır.",
                                "⚠ %s can't keep up! Upgrades there speed up the whole chain."),
                            {g.t("st_" + id)}));
}
