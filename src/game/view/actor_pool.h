#pragma once
// ActorPool: passers-by who walked off, kept out of sight for the next ones of the same look.
//
// A customer or a diner is a character of a dozen parts with its animation player, bubble and
// pile; making one per arrival and freeing it on leaving was most of what a busy harbour
// allocated in its frames. Taken back, an actor is to the logic what a fresh one is: shown at
// the place it is put, idle, silent, facing ahead and carrying nothing. Only the look is matched
// (the letter picks the model); an arrival of a look not kept builds a new one as before.
//
// The kept actors' nodes stay in the scene, hidden, their animation players parked. The pool is
// owned by the controller whose people it keeps and goes with it; a scene reload that frees every
// node first leaves nothing for it to remove.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

class Actor;
namespace qm {
class Scene;
class AnimationPlayer;
}  // namespace qm

class ActorPool {
public:
    // A few of each look a busy harbour shows at once, at most.
    static constexpr size_t KEEP = 16;

    explicit ActorPool(qm::Scene& scene);
    ~ActorPool();
    ActorPool(const ActorPool&) = delete;
    ActorPool& operator=(const ActorPool&) = delete;

    // A kept actor of look `letter`, shown again, or a new one set up with it.
    std::unique_ptr<Actor> take(std::string_view letter);
    // Hides `a` and keeps it (or removes it, past KEEP or when it has lost its node).
    void give(std::unique_ptr<Actor> a);
    size_t kept() const { return kept_.size(); }

private:
    struct Kept {
        std::unique_ptr<Actor> actor;
        qm::NodeHandle node;
        // The character's animation player, taken off its node while kept: the scene's frame
        // then passes the hidden character by instead of posing it every frame.
        qm::NodeHandle anim_node;
        std::unique_ptr<qm::AnimationPlayer> anim;
    };
    qm::Scene& scene_;
    std::vector<Kept> kept_;
};
