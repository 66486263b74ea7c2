/*
 * Builds and edits triangle geometry in CPU memory, merges meshes, and picks lighter builds of a
 * mesh by its size on screen. Everything derived from the geometry (cached bounds, levels, shadow
 * caster) remembers the `version` it was made for and stops counting once touch() has moved that
 * on. Code that changes vertices or indices must therefore end with touch(), and levels and
 * casters are added after the last edit.
 */
#include "engine/mesh/mesh.h"

#include <glm/geometric.hpp>
#include <iterator>

#include "engine/render/gpu_release.h"

namespace qm {

Mesh::~Mesh() {
    gpu_release::note(gpu_release::Kind::Mesh, id);
}

const Aabb& Mesh::bounds() const {
    // Computed on demand and kept until the next touch(), so repeated calls cost nothing. A mesh
    // without vertices gives a default Aabb.
    if (!bounds_valid_ || bounds_version_ != version) {
        bounds_ = Aabb{};
        for (const auto& v : verts) bounds_.add(v.pos);
        bounds_valid_ = true;
        bounds_version_ = version;
    }
    return bounds_;
}

bool Mesh::add_level(std::shared_ptr<Mesh> lighter, float below_px) {
    // `!(below_px > 0)` rather than `below_px <= 0` refuses NaN as well. Equal surface counts let
    // a level be drawn with this mesh's list of materials.
    if (!lighter || lighter.get() == this || lighter->primitive != Primitive::Triangles ||
        primitive != Primitive::Triangles || lighter->indices.empty() ||
        lighter->surfaces.size() != surfaces.size() || !(below_px > 0))
        return false;
    if (levels_version_ != version) levels.clear();  // builds of what it was
    levels_version_ = version;
    // Each level sits between the ones above and below it in both threshold and weight.
    auto at = levels.begin();
    while (at != levels.end() && at->below_px > below_px) ++at;
    // With 1000 triangles here and levels of 400 under 200 px and 100 under 50 px, a new one for
    // 100 px lands between them: 250 triangles are accepted, 400 or 100 are refused.
    const size_t above =
        at == levels.begin() ? triangle_count() : std::prev(at)->mesh->triangle_count();
    if (lighter->triangle_count() >= above) return false;
    if (at != levels.end() &&
        (at->below_px == below_px || at->mesh->triangle_count() >= lighter->triangle_count()))
        return false;
    levels.insert(at, MeshLevel{std::move(lighter), below_px});
    return true;
}

const std::shared_ptr<Mesh>* Mesh::level_ref(float px) const {
    const std::shared_ptr<Mesh>* out = nullptr;
    if (levels_version_ != version) return out;
    // Thresholds fall along the list, so the last match is the lightest level allowed. With 200
    // and 50, px 80 gives the first, 30 the second, and 200 itself neither.
    for (const MeshLevel& l : levels) {
        if (!(px < l.below_px)) break;
        out = &l.mesh;
    }
    return out;
}

bool Mesh::set_caster(std::shared_ptr<Mesh> stand_in, float below_px) {
    if (!stand_in || stand_in.get() == this || stand_in->primitive != Primitive::Triangles ||
        primitive != Primitive::Triangles || stand_in->indices.empty() || !(below_px > 0) ||
        stand_in->triangle_count() >= lightest().triangle_count())
        return false;
    caster_ = MeshLevel{std::move(stand_in), below_px};
    caster_version_ = version;
    return true;
}

const std::shared_ptr<Mesh>* Mesh::caster_ref(float px) const {
    if (!caster_.mesh || caster_version_ != version || !(px < caster_.below_px)) return nullptr;
    return &caster_.mesh;
}

const Mesh& Mesh::level_for(float px) const {
    const std::shared_ptr<Mesh>* l = level_ref(px);
    return l ? **l : *this;
}

// Leaves `version` alone, as add_triangle does, so a long build needs just one touch() at its end.
uint32_t Mesh::add_vertex(const vec3& p, const vec3& n, const vec2& uv, uint32_t color) {
    verts.push_back({p, n, uv, color});
    return uint32_t(verts.size() - 1);
}

void Mesh::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

static uint32_t mul_color(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t ca = (a >> s) & 255, cb = (b >> s) & 255;
        // Adding 127 rounds to nearest: 128 times 128 gives 16511 / 255 = 64. A factor of 255
        // leaves the other channel exactly as it was.
        out |= ((ca * cb + 127) / 255) << s;
    }
    return out;
}

void Mesh::append(const Mesh& o, const mat4& m, uint32_t color) {
    uint32_t base = uint32_t(verts.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale, where
    // the plain matrix would tilt them.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    verts.reserve(verts.size() + o.verts.size());
    for (const auto& v : o.verts) {
        MeshVertex w = v;
        w.pos = vec3(m * vec4(v.pos, 1.0f));
        vec3 n = nm * v.normal;
        float len = glm::length(n);
        w.normal = len > 0 ? n / len : vec3(0, 1, 0);
        w.color = mul_color(v.color, color);
        verts.push_back(w);
    }
    // A flipped transform (negative scale) turns the triangles inside out; swap their winding.
    bool flip = glm::determinant(glm::mat3(m)) < 0;
    // Indices are shifted past the vertices already here. A trailing incomplete triangle is
    // dropped, and the other mesh's surfaces are not carried over.
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        uint32_t a = o.indices[i] + base, b = o.indices[i + 1] + base, c = o.indices[i + 2] + base;
        if (flip) std::swap(b, c);
        add_triangle(a, b, c);
    }
    touch();
}

void Mesh::compute_normals() {
    for (auto& v : verts) v.normal = vec3(0);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto& a = verts[indices[i]];
        auto& b = verts[indices[i + 1]];
        auto& c = verts[indices[i + 2]];
        // Left unnormalized, the cross product is twice the triangle's area long, so large faces
        // weigh more in the average. Only vertices shared by index are smoothed; split ones keep a
        // hard edge.
        vec3 n = glm::cross(b.pos - a.pos, c.pos - a.pos);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : verts) {
        float len = glm::length(v.normal);
        // Vertices in no triangle, or only in degenerate ones, have nothing to normalize and point
        // up instead of becoming NaN.
        v.normal = len > 1e-12f ? v.normal / len : vec3(0, 1, 0);
    }
    touch();
}

}  // namespace qm
