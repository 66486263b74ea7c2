#pragma once
// Triangle meshes in CPU memory. Like Images, a Mesh is uploaded by the renderer the first time
// it is drawn, re-uploaded when `version` changes and freed when the Mesh dies; nothing outside
// the renderer holds a vertex buffer. A per-frame (immediate) mesh is just a Mesh whose owner
// clears and refills it and calls touch() each frame.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/math.h"

namespace qm {

struct MeshVertex {
    vec3 pos{0.0f};
    vec3 normal{0.0f, 1.0f, 0.0f};
    vec2 uv{0.0f};
    uint32_t color = 0xFFFFFFFFu;  // bytes R, G, B, A (sRGB)
};

// A range of the index list drawn with its own material (a model part of another colour).
struct Surface {
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    MaterialRef material;  // nullptr: the mesh instance's material
};

enum class Primitive : uint8_t { Triangles, Lines };

// How a generated mesh was made, so it can be rebuilt with other segment counts (restyling caps
// them) without knowing who made it.
struct ShapeInfo {
    enum Kind : uint8_t {
        None,
        Box,
        RoundedBox,
        Cylinder,
        Sphere,
        Torus,
        Plane,
        Other
    } kind = None;
    float a = 0, b = 0, c = 0, d = 0;  // kind-specific sizes
    int segments = 0, rings = 0;
};

class Mesh;

// A lighter build of the same model by its maker (fewer segments), drawn in its place while the
// model looks shorter than `below_px` pixels on the view. Vertex clustering can only merge what
// is there; a sphere of six segments made as one is rounder than one of ten merged down to it.
struct MeshLevel {
    std::shared_ptr<Mesh> mesh;
    float below_px = 0;
};

class Mesh {
public:
    std::vector<MeshVertex> verts;
    std::vector<uint32_t> indices;
    std::vector<Surface> surfaces;  // empty: one surface over every index
    Primitive primitive = Primitive::Triangles;
    ShapeInfo shape;
    std::string name;
    // Rebuilt every frame: the renderer streams it instead of keeping a static buffer.
    bool dynamic = false;

    // Lighter builds, largest `below_px` first (see add_level). They stand for this mesh as it
    // was when they were added: once it is changed (touch), it is drawn itself at every size.
    std::vector<MeshLevel> levels;

    const uint64_t id = next_id();
    uint32_t version = 0;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    // Call after changing the vertices or indices.
    void touch() {
        ++version;
        bounds_valid_ = false;
    }
    void clear() {
        verts.clear();
        indices.clear();
        surfaces.clear();
        touch();
    }
    const Aabb& bounds() const;
    size_t triangle_count() const {
        return primitive == Primitive::Triangles ? indices.size() / 3 : 0;
    }

    // Appends a vertex; returns its index.
    uint32_t add_vertex(const vec3& p, const vec3& n, const vec2& uv = vec2(0),
                        uint32_t color = 0xFFFFFFFFu);
    void add_triangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends another mesh moved by `transform`, optionally tinting its vertices. Used to merge
    // static geometry that shares one material (planks, fence posts) into one draw.
    void append(const Mesh& other, const mat4& transform, uint32_t color = 0xFFFFFFFFu);
    // Adds a lighter build drawn under `below_px` pixels; refused (false) unless it is a
    // triangle mesh with as many surfaces as this one, not empty and lighter than the level
    // above it. Kept sorted, largest threshold first.
    bool add_level(std::shared_ptr<Mesh> lighter, float below_px);
    // The build to draw at `px` pixels long: the smallest level whose threshold is above it, or
    // this mesh.
    const Mesh& level_for(float px) const;
    // The lightest build.
    const Mesh& lightest() const { return level_for(0.0f); }
    // The shared handle of the level drawn at `px`, or nullptr when that is this mesh.
    const std::shared_ptr<Mesh>* level_ref(float px) const;
    // A stand-in for the shadow map, drawn for a moving copy whose shadow is shorter than
    // `below_px` pixels would be: only its outline counts there, so it may leave out what hides
    // inside it. Refused (false) unless it is a non-empty triangle mesh lighter than every
    // level; like the levels it stands for this mesh as it was when it was set.
    bool set_caster(std::shared_ptr<Mesh> stand_in, float below_px);
    // The stand-in for a shadow `px` pixels long, or nullptr.
    const std::shared_ptr<Mesh>* caster_ref(float px) const;

    // Recomputes smooth normals from the triangles.
    void compute_normals();

    static uint64_t next_id() {
        static std::atomic<uint64_t> n{0};
        return ++n;
    }

private:
    uint32_t levels_version_ = 0;  // `version` when the levels were added
    MeshLevel caster_;
    uint32_t caster_version_ = 0;
    mutable Aabb bounds_;
    mutable bool bounds_valid_ = false;
    mutable uint32_t bounds_version_ = ~0u;
};
using MeshRef = std::shared_ptr<Mesh>;

}  // namespace qm
