/*
 * Raises the owned decorations as scene nodes and gathers the ground they cover into one obstacle
 * list. Start-up and purchase both end in _make, which records the node's handle and adds its
 * footprint; later lookups go through those handles. The list is lent to the harbour by address,
 * so the destructor withdraws it first.
 */
#include "game/meta/decorations.h"

#include "engine/scene/scene.h"
#include "game/state/decor.h"
#include "game/state/game_state.h"
#include "game/view/decor_models.h"
#include "game/view/style.h"

Decorations::Decorations(Harbour& harbour) : h(harbour) {}

Decorations::~Decorations() {
    if (registered_) h.remove_obstacles(&obst_);
    qm::Scene& sc = h.scene();
    for (const auto& [id, handle] : built_)
        if (qm::Node* n = sc.get(handle)) sc.queue_free(n);
}

void Decorations::start() {
    h.add_obstacles(&obst_);
    registered_ = true;
    build_all();
}

void Decorations::build_all() {
    for (const Decor::Item& it : Decor::ITEMS)
        if (Decor::owned(h.game(), it.id) && !node(it.id)) _make(it.id);
}

qm::Node* Decorations::build(std::string_view id) {
    // A decoration already standing comes back without a pop or a second footprint.
    if (qm::Node* n = node(id)) return n;
    qm::Node* n = _make(id);
    if (n) Style::get().pop(n);
    return n;
}

qm::Node* Decorations::node(std::string_view id) const {
    for (const auto& [have, handle] : built_)
        if (have == id) return h.scene().get(handle);
    return nullptr;
}

qm::Node* Decorations::_make(std::string_view id) {
    qm::Scene& sc = h.scene();
    qm::Node* n = decor_models::place(sc, id, sc.root());
    if (!n) return nullptr;
    built_.emplace_back(std::string(id), n->handle());
    decor_models::footprint(id, obst_);
    return n;
}
