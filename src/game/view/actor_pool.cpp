/*
 * Recycles actors between one departure and the next arrival. give() resets an actor, hides its
 * node and moves its animation player into the pool entry; take() looks for a matching entry, puts
 * the player back and shows the node. Entries hold node handles, because the scene can free a node
 * while its actor is kept.
 */
#include "game/view/actor_pool.h"

#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "game/view/actor.h"

namespace {
// Depth-first search for the node whose anim is this very player, since that node may lie below
// the actor's own.
qm::Node* owner_of(qm::Node* n, const qm::AnimationPlayer* player) {
    if (!n || !player) return nullptr;
    if (n->anim.get() == player) return n;
    for (qm::Node* c : n->children())
        if (qm::Node* o = owner_of(c, player)) return o;
    return nullptr;
}
}  // namespace

ActorPool::ActorPool(qm::Scene& scene) : scene_(scene) {
    kept_.reserve(KEEP);
}

ActorPool::~ActorPool() {
    for (Kept& k : kept_)
        if (k.actor && scene_.alive(k.node)) k.actor->remove();
}

std::unique_ptr<Actor> ActorPool::take(std::string_view letter) {
    // Going backwards, an erase at i shifts only entries already visited, so dead ones can be
    // dropped on the way.
    for (size_t i = kept_.size(); i-- > 0;) {
        Kept& k = kept_[i];
        if (!scene_.alive(k.node)) {
            kept_.erase(kept_.begin() + long(i));
            continue;
        }
        if (k.actor->letter != letter) continue;
        std::unique_ptr<Actor> a = std::move(k.actor);
        if (qm::Node* n = scene_.get(k.anim_node); n && k.anim) n->anim = std::move(k.anim);
        kept_.erase(kept_.begin() + long(i));
        a->node->visible = true;
        return a;
    }
    auto a = std::make_unique<Actor>(scene_);
    a->setup(letter);
    return a;
}

void ActorPool::give(std::unique_ptr<Actor> a) {
    if (!a) return;
    if (!a->node || kept_.size() >= KEEP) {
        a->remove();
        return;
    }
    a->say("");
    a->stack.sync(std::vector<std::string>{});
    a->action_anim.clear();
    a->moving = false;
    a->face = 0.0f;
    a->speed_anim = 1.0f;
    a->set_yaw(0.0f);
    a->play("idle", 0.0f);
    a->node->visible = false;
    Kept k{nullptr, a->node->handle(), {}, nullptr};
    // Runs after play(), which still needs the player on its node.
    if (qm::Node* owner = owner_of(a->node, a->anim)) {
        k.anim_node = owner->handle();
        k.anim = std::move(owner->anim);
    }
    k.actor = std::move(a);
    kept_.push_back(std::move(k));
}
