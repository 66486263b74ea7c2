#include "engine/mesh/simplify.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qm::mesh {

MeshRef clustered(const Mesh& src, int cells) {
    auto out = std::make_shared<Mesh>();
    out->name = src.name + " (coarse)";
    if (src.primitive != Primitive::Triangles || src.indices.size() < 3 || src.verts.empty())
        return out;
    const Aabb& b = src.bounds();
    const float cell = std::max(b.largest_extent(), 1e-6f) / float(std::max(1, cells));
    // Each cell keeps the mean of the vertices that fall in it: the surface moves by at most
    // half a cell, and a convex shape shrinks by less than that.
    std::unordered_map<uint64_t, uint32_t> slot;
    slot.reserve(src.verts.size());
    std::vector<uint32_t> remap(src.verts.size());
    std::vector<vec3> sum;
    std::vector<int> count;
    for (size_t i = 0; i < src.verts.size(); ++i) {
        const vec3 q = glm::floor((src.verts[i].pos - b.min) / cell);
        const uint64_t key = (uint64_t(uint32_t(q.x)) & 0x1FFFFF) |
                             ((uint64_t(uint32_t(q.y)) & 0x1FFFFF) << 21) |
                             ((uint64_t(uint32_t(q.z)) & 0x1FFFFF) << 42);
        auto [it, fresh] = slot.try_emplace(key, uint32_t(sum.size()));
        if (fresh) {
            sum.push_back(vec3(0));
            count.push_back(0);
        }
        remap[i] = it->second;
        sum[it->second] += src.verts[i].pos;
        ++count[it->second];
    }
    out->verts.resize(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) out->verts[i].pos = sum[i] / float(count[i]);
    out->indices.reserve(src.indices.size());
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        const uint32_t a = remap[src.indices[t]], c = remap[src.indices[t + 1]],
                       d = remap[src.indices[t + 2]];
        if (a == c || c == d || a == d) continue;
        out->indices.insert(out->indices.end(), {a, c, d});
    }
    out->touch();
    return out;
}

}  // namespace qm::mesh
