#pragma once
// The 3D pieces of the costumes: each item is a small set of coloured boxes laid out in a
// head-local space where the head is about 8 units tall (y up, the top of the head near 8, the
// face near z = 4.3), so one design sits on every character whatever its size. Hats sit between
// about 7.5 and 16 units up, face items between about -1 and 6 at the front.
//
// The tables and rules of the costumes are in game/state/costumes.h; this is their look.
#include <string_view>

namespace qm {
class Node;
}

namespace Costumes {

// The head space of a character model: an attachment on its head bone ("head", or "Head" as
// the built-in rigs name it), scaled to head units. Made on first request and reused; nullptr
// when the model has no head.
qm::Node* find_head(qm::Node* model);
// An attachment space on a bone: "head" (the head space) or "arm-right" (the right hand, turned
// and scaled for the fishing rod). nullptr when the model has no such bone.
qm::Node* bone_node(qm::Node* model, std::string_view bone);
// Builds item `id` under `head` (a head space, or a head bone that gets one), named
// "costume_" + id. nullptr for an id not in the table.
qm::Node* build(std::string_view id, qm::Node* head);
// Makes the characters wear their costume pieces (Actor's costume builder). True when this call
// installed it, false when it was there already. Characters dressed before it was installed
// remember their outfit without pieces: dress them again from an empty outfit.
bool install_builder();

}  // namespace Costumes
