#pragma once
// The harbour decorations' 3D models: a string of flags, flower pots, a bench, a giant anchor,
// a fish fountain, a captain statue, a lantern arch and a golden fish statue, each a small
// designed object in the harbour's toon style, under "decor/<id>.glb" (a model file at that
// path replaces the built-in one). Ordinary parts are merged into one vertex-coloured mesh;
// the lanterns, the gold fish and the fountain's water have their own materials, because a
// glow or a see-through surface belongs to the material.
//
// The catalogue (ids, prices, bonuses, places) is in game/state/decor.h; this is its look and
// the ground each piece covers.
#include <string>
#include <string_view>
#include <vector>

#include "game/state/layout.h"

namespace qm {
class Node;
class Scene;
}  // namespace qm

namespace decor_models {

// The model path of decoration `id`.
std::string path(std::string_view id);
// Registers the eight built-in models (part of models::register_all).
void register_models();
// Decoration `id` standing at its place of the catalogue under `parent` (detached when null),
// named "decor_" + id, its moving parts set going (the fountain's fish bobs). Null for an id
// that is not in the catalogue.
qm::Node* place(qm::Scene& scene, std::string_view id, qm::Node* parent);
// Appends the ground decoration `id` covers at its place, as obstacles for the player.
void footprint(std::string_view id, std::vector<harbour::Obstacle>& out);

}  // namespace decor_models
