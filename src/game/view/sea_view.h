#pragma once
// What the sea events and the night put into the harbour, built from primitives in the toon
// style: rain and snow, ice floes and whales, the lantern posts, the watchman's hut and hand
// lamp, and the lighthouse's turning beams. Only builders: the sea controllers place, move,
// light and remove what these return.
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace qm {
class Scene;
}

namespace sea_view {

// Rain (speed above 10: thin streaks living 0.9 s) or snow (flakes living 4 s): 500 particles
// from a box 36 × 1 × 36 under the node, falling along (0.15, −1, 0) at `speed` to 1.2 × that,
// unlit and translucent. The node is the emitter; move it over the player.
qm::Node* weather(qm::Scene& scene, const qm::Color& drop, float speed);

// A whale of boxes with its head toward +z: slate back, pale belly, a tail tilted up and a
// spout over the head. Its origin sits at the water line of its back.
qm::Node* whale(qm::Scene& scene);

// An ice floe 2.0 × 0.5 × 1.6 with a little snow on top and chunks at its sides.
qm::Node* floe(qm::Scene& scene, const qm::vec3& pos, float yaw);

// The glowing material of the night's lamps: warm yellow, its glow set by the night.
qm::MaterialRef lamp_material();

// A lantern post 2.2 high of dark wood, topped by a lamp cube drawn with `lamp`.
qm::Node* lantern(qm::Scene& scene, const qm::vec3& pos, const qm::MaterialRef& lamp);

// The watchman's hut: a wooden box with a darker roof, a door toward +z and `lamp` above it.
qm::Node* hut(qm::Scene& scene, const qm::vec3& pos, const qm::MaterialRef& lamp);

// The small lamp the watchman carries at his side, glowing always.
qm::Node* hand_lamp(qm::Scene& scene, qm::Node* parent);

// A warm pool of light on the ground, brightest in the middle and fading out at `radius`; its
// strength follows the node's modulate.
qm::Node* light_pool(qm::Scene& scene, qm::Node* parent, const qm::vec3& pos, float radius);

// Two light beams turning about the lighthouse lamp; their brightness follows the node's
// modulate alpha.
qm::Node* beams(qm::Scene& scene, const qm::vec3& at);

}  // namespace sea_view
