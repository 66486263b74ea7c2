/*
 * Coarsens a triangle mesh by laying a grid of cubic cells over its bounds and merging the
 * vertices that share a cell. Both functions run the same passes: give each vertex a slot number,
 * turn each slot's sums into one output vertex, then rewrite the indices through the
 * vertex-to-slot table. One groups by place alone; the other also groups by facing, vertex colour
 * and texture colour, and rebuilds the surface ranges. The source mesh is only read.
 */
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
    // The longest side sets the cell size for all three axes: an extent of 2 with 8 cells gives
    // 0.25, and a vertex 0.6 from the minimum gets index 2. A vertex on the far side can get index
    // 8, one past the requested count. The 1e-6 floor avoids a division by zero when all vertices
    // coincide.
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
        // Two corners in one slot leave a triangle without area, so only triangles spanning three
        // slots survive.
        if (a == c || c == d || a == d) continue;
        out->indices.insert(out->indices.end(), {a, c, d});
    }
    out->touch();
    return out;
}

MeshRef clustered_shaded(const Mesh& src, int cells, const Material* look) {
    auto out = std::make_shared<Mesh>();
    out->name = src.name + " (distant)";
    if (src.primitive != Primitive::Triangles || src.indices.size() < 3 || src.verts.empty())
        return out;
    const Aabb& b = src.bounds();
    const float cell = std::max(b.largest_extent(), 1e-6f) / float(std::max(1, cells));
    struct Sum {
        vec3 pos{0.0f}, normal{0.0f};
        float rgba[4] = {0, 0, 0, 0};
        vec2 uv{0.0f};
        int n = 0;
    };
    // A cell merges only vertices of one colour, and of one colour of the texture where they
    // point into it: models painted from a palette picture take their colours from there.
    const Image* tex = look ? look->texture.get() : nullptr;
    if (tex && (tex->render_target != 0 || tex->w <= 0 || tex->h <= 0 ||
                tex->rgba.size() < size_t(tex->w) * tex->h * 4))
        tex = nullptr;  // nothing to read on the CPU
    // Reduces the texture colour at a coordinate to 5 bits per channel, so near shades still
    // merge: 200 and 203 both become 25, while 208 becomes 26. Alpha is ignored. Coordinates
    // outside the picture read its edge, which keeps the index inside the pixel buffer. Without a
    // readable texture every vertex gets 0 and this test separates nothing.
    auto texel = [&](vec2 uv) -> uint64_t {
        if (!tex) return 0;
        uv = uv * look->uv_scale + look->uv_offset;
        const int x = std::clamp(int(std::floor(uv.x * float(tex->w))), 0, tex->w - 1);
        const int y = std::clamp(int(std::floor(uv.y * float(tex->h))), 0, tex->h - 1);
        const uint8_t* p = tex->rgba.data() + (size_t(y) * tex->w + x) * 4;
        return uint64_t(p[0] >> 3) | uint64_t(p[1] >> 3) << 5 | uint64_t(p[2] >> 3) << 10;
    };
    struct Key {
        uint64_t place, paint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return size_t(k.place * 0x9E3779B97F4A7C15ull ^ (k.paint + (k.paint << 7)));
        }
    };
    std::unordered_map<Key, uint32_t, KeyHash> slot;
    slot.reserve(src.verts.size());
    std::vector<uint32_t> remap(src.verts.size());
    std::vector<Sum> sums;
    for (size_t i = 0; i < src.verts.size(); ++i) {
        const MeshVertex& v = src.verts[i];
        const vec3 q = glm::floor((v.pos - b.min) / cell);
        // The way the face turns, as the largest axis of its normal and its sign.
        const vec3 a = glm::abs(v.normal);
        // Ties go to x, then y. A normal of (0, -1, 0) gives axis 1 and side 3; sides run from 0
        // to 5, so they fit above the three 20-bit cell indices in the key.
        const int axis = a.x >= a.y && a.x >= a.z ? 0 : a.y >= a.z ? 1 : 2;
        const uint64_t side = uint64_t(axis * 2 + (v.normal[axis] < 0 ? 1 : 0));
        const Key key{(uint64_t(uint32_t(q.x)) & 0xFFFFF) |
                          ((uint64_t(uint32_t(q.y)) & 0xFFFFF) << 20) |
                          ((uint64_t(uint32_t(q.z)) & 0xFFFFF) << 40) | (side << 60),
                      (uint64_t(v.color) << 32) | texel(v.uv)};
        auto [it, fresh] = slot.try_emplace(key, uint32_t(sums.size()));
        if (fresh) {
            sums.emplace_back();
            // A mean of texture coordinates could land on another swatch, so the first vertex's
            // own coordinate stands for the slot.
            sums.back().uv = v.uv;
        }
        remap[i] = it->second;
        Sum& s = sums[it->second];
        s.pos += v.pos;
        s.normal += v.normal;
        for (int c = 0; c < 4; ++c) s.rgba[c] += float((v.color >> (8 * c)) & 0xFFu);
        ++s.n;
    }
    out->verts.resize(sums.size());
    for (size_t i = 0; i < sums.size(); ++i) {
        const Sum& s = sums[i];
        MeshVertex& v = out->verts[i];
        v.pos = s.pos / float(s.n);
        const float len = glm::length(s.normal);
        // Normals in one slot share their largest axis and its sign, so they cannot cancel out. A
        // sum this short comes from source normals of almost no length, and those get straight up.
        v.normal = len > 1e-6f ? s.normal / len : vec3(0.0f, 1.0f, 0.0f);
        v.uv = s.uv;
        v.color = 0;
        // The key holds the full colour, so the mean is that same colour again; rounding removes
        // any error from the division.
        for (int c = 0; c < 4; ++c)
            v.color |= uint32_t(std::lround(s.rgba[c] / float(s.n))) << (8 * c);
    }
    // Appends the surviving triangles of one source index range and returns where they landed in
    // the output. The end is clamped to the source's index count, and a range whose triangles all
    // collapse returns a count of 0, so its surface still keeps its place in the list.
    auto range = [&](uint32_t first, uint32_t count) {
        const uint32_t start = uint32_t(out->indices.size());
        const uint32_t end = std::min<uint32_t>(first + count, uint32_t(src.indices.size()));
        for (uint32_t t = first; t + 2 < end; t += 3) {
            const uint32_t x = remap[src.indices[t]], y = remap[src.indices[t + 1]],
                           z = remap[src.indices[t + 2]];
            if (x == y || y == z || x == z) continue;
            out->indices.insert(out->indices.end(), {x, y, z});
        }
        return Surface{start, uint32_t(out->indices.size()) - start, nullptr};
    };
    if (src.surfaces.empty()) {
        range(0, uint32_t(src.indices.size()));
    } else {
        for (const Surface& sf : src.surfaces) {
            Surface mine = range(sf.first_index, sf.index_count);
            mine.material = sf.material;
            out->surfaces.push_back(mine);
        }
    }
    out->touch();
    return out;
}

}  // namespace qm::mesh
