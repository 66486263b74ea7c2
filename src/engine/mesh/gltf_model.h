#pragma once
// Parsed model data shared by every instance of one file.
#include <string>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/mesh/rig.h"

namespace qm {

struct ModelData {
    struct NodeDesc {
        std::string name;
        int parent = -1;  // index into nodes, -1 for a root
        vec3 pos{0.0f};
        quat rot{1.0f, 0.0f, 0.0f, 0.0f};
        vec3 scale{1.0f};
        MeshRef mesh;  // nullptr: a plain transform (a bone, a group)
    };
    std::vector<NodeDesc> nodes;  // parents before children
    std::vector<ClipRef> clips;
};

}  // namespace qm
