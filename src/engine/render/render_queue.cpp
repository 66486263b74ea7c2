#include "engine/render/render_queue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "engine/mesh/builders.h"
#include "engine/mesh/simplify.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene.h"

namespace qm {

const Material& RenderQueue::default_material() {
    static Material m = [] {
        Material x;
        x.color = {0.85f, 0.85f, 0.85f, 1.0f};
        return x;
    }();
    return m;
}

const Material& RenderQueue::particle_material() {
    static Material m = [] {
        Material x;
        x.shading = Shading::Unlit;
        x.casts_shadow = false;
        return x;
    }();
    return m;
}

const Mesh& RenderQueue::particle_mesh() {
    static MeshRef m = mesh::sphere(0.5f, 8, 5);
    return *m;
}

namespace {

struct Frustum {
    vec4 planes[6];
    explicit Frustum(const mat4& vp) {
        mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(vec3(p));
    }
    bool visible(const Aabb& b) const {
        if (!b.valid()) return false;
        vec3 c = b.center(), e = b.size() * 0.5f;
        for (const auto& p : planes) {
            float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
            if (glm::dot(vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

}  // namespace

ShadowView shadow_view(const Scene& s, float aspect) {
    const DirectionalLight& sun = s.sun;
    const vec3 dir = sun.direction();
    const float d = sun.shadow_distance;
    const vec3 up = std::fabs(dir.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    const mat4 view = glm::lookAt(vec3(0), dir, up);
    const float texel = 2 * d / float(std::max(64, sun.shadow_map_size));
    const vec3 f = vec3(view * vec4(sun.follow, 1.0f));

    // What the camera sees between the floor and the ceiling: the corners of its frustum that lie
    // in that slab and the points where the frustum's edges cross its two planes.
    const Camera& cam = s.camera;
    const float ty = std::tan(cam.vertical_fov(aspect) * 0.5f), tx = ty * aspect;
    const vec3 fwd = cam.orientation * vec3(0, 0, -1), right = cam.orientation * vec3(1, 0, 0),
               cup = cam.orientation * vec3(0, 1, 0);
    const float near_d = cam.near_plane, far_d = std::min(cam.far_plane, 4.0f * d);
    vec3 corners[8];
    for (int i = 0; i < 4; ++i) {
        const vec3 ray = fwd + right * (i & 1 ? tx : -tx) + cup * (i & 2 ? ty : -ty);
        corners[i] = cam.position + ray * near_d;
        corners[i + 4] = cam.position + ray * far_d;
    }
    static constexpr int EDGES[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                         {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const float lo = sun.shadow_floor, hi = std::max(sun.shadow_floor, sun.shadow_ceiling);
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    auto take = [&](const vec3& w) {
        const vec3 l = vec3(view * vec4(w, 1.0f));
        x0 = std::min(x0, l.x), x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y), y1 = std::max(y1, l.y);
    };
    for (const vec3& c : corners)
        if (c.y >= lo && c.y <= hi) take(c);
    for (const auto& e : EDGES) {
        const vec3 &a = corners[e[0]], &b = corners[e[1]];
        for (float h : {lo, hi})
            if ((a.y - h) * (b.y - h) < 0) take(a + (b - a) * ((h - a.y) / (b.y - a.y)));
    }
    // Never beyond the square around the follow point.
    x0 = std::max(x0, f.x - d), x1 = std::min(x1, f.x + d);
    y0 = std::max(y0, f.y - d), y1 = std::min(y1, f.y + d);
    ShadowView out;
    if (!(x0 < x1 && y0 < y1)) return out;  // the camera sees none of the ground
    // Corners on whole texels and sizes in steps of 64 texels: as the camera moves the map moves
    // by whole texels and keeps its size, so the shadows' edges do not crawl.
    auto fit = [&](float& a, float& b, int& texels) {
        a = std::floor(a / texel) * texel;
        texels = std::min(std::max(64, sun.shadow_map_size),
                          int(std::ceil((b - a) / texel / 64.0f)) * 64);
        b = a + float(texels) * texel;
    };
    fit(x0, x1, out.width);
    fit(y0, y1, out.height);
    out.texel = texel;
    const float depth = d * 3.0f;
    out.view_proj = glm::ortho(x0, x1, y0, y1, -f.z - depth, -f.z + depth) * view;
    return out;
}

void RenderQueue::add(std::unordered_map<Key, uint32_t, KeyHash>& map, std::vector<Pending>& list,
                      size_t& used, const Mesh* mesh, uint32_t first, uint32_t count,
                      const Material* mat, const InstanceData& inst, float depth, bool nearest,
                      const Material* hull) {
    Key k{mesh->id, mat ? mat->id : 0, first};
    auto [it, fresh] = map.try_emplace(k, uint32_t(used));
    if (fresh) {
        if (used >= list.size()) list.emplace_back();
        ++used;
        Pending& p = list[it->second];
        p.batch = Batch{mesh, first, count, mat, 0, 0, depth, hull};
        p.inst.clear();
    }
    Pending& p = list[it->second];
    p.batch.depth = nearest ? std::min(p.batch.depth, depth) : std::max(p.batch.depth, depth);
    p.inst.push_back(inst);
}

void RenderQueue::flatten(std::vector<Pending>& list, size_t used, std::vector<Batch>& out) {
    for (size_t i = 0; i < used && i < list.size(); ++i) {
        Pending& p = list[i];
        if (p.inst.empty()) continue;
        p.batch.first_instance = uint32_t(instances.size());
        p.batch.instance_count = uint32_t(p.inst.size());
        instances.insert(instances.end(), p.inst.begin(), p.inst.end());
        out.push_back(p.batch);
        stats.triangles +=
            int64_t(p.batch.index_count / 3) * p.batch.instance_count * (p.batch.hull ? 2 : 1);
    }
}

void RenderQueue::build(const Scene& scene, float aspect, bool shadows) {
    instances.clear();
    for (auto& g : groups) g.clear();
    shadow.clear();
    billboards.clear();
    stats = {};
    for (int g = 0; g < int(DrawGroup::Count); ++g) {
        maps_[g].clear();
        used_[g] = 0;
    }
    shadow_map_.clear();
    shadow_used_ = 0;
    still_map_.clear();
    still_used_ = 0;
    shadow_still = 0;
    if (shadows) ++cast_frame_;

    const Camera& cam = scene.camera;
    mat4 view = cam.view();
    mat4 vp = cam.projection(aspect) * view;
    Frustum frustum(vp);
    shadow_view = shadows ? qm::shadow_view(scene, aspect) : ShadowView{};
    shadows = shadows && shadow_view.width > 0;
    Frustum shadow_frustum(shadow_view.view_proj);
    vec3 cam_pos = cam.position;
    vec3 cam_fwd = cam.forward();
    // The longer side in pixels of the view of a box under a model-view-projection: its own
    // box turned as it is, not its box in the world (a fish lying at a slant is shorter than
    // that, and shorter still seen from above). Infinite when part of it is behind the eye.
    const float half_w = 0.5f * view_height_px * aspect, half_h = 0.5f * view_height_px;
    auto pixels_long = [&](const Aabb& box, const mat4& mvp) {
        float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
        for (int i = 0; i < 8; ++i) {
            const vec4 c = mvp * vec4(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                                      i & 4 ? box.max.z : box.min.z, 1.0f);
            if (c.w <= 1e-4f) return FLT_MAX;
            x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
            y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
        }
        return std::max((x1 - x0) * half_w, (y1 - y0) * half_h);
    };

    struct Item {
        Node* node;
        Color mod;
    };
    std::vector<Item> stack{{scene.root(), Color(1.0f)}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        Node* n = it.node;
        if (!n->visible) continue;
        Color mod = it.mod * n->modulate;
        for (auto c = n->children().rbegin(); c != n->children().rend(); ++c)
            stack.push_back({*c, mod});

        if (n->mesh && n->mesh->mesh && !n->mesh->mesh->indices.empty()) {
            const MeshPart& part = *n->mesh;
            const Mesh* mesh = part.mesh.get();
            const mat4& w = n->world();
            Aabb wb = mesh->bounds().transformed(w);
            bool in_view = frustum.visible(wb);
            bool in_shadow = shadows && part.cast_shadow && shadow_frustum.visible(wb);
            if (!in_view && !in_shadow) {
                ++stats.culled;
                continue;
            }
            float depth = glm::dot(wb.center() - cam_pos, cam_fwd);
            InstanceData inst{w, mod};
            // A caster in the same place with the same mesh as last frame goes with the still.
            bool still = false;
            if (in_shadow) {
                Placed& was = placed_[n];
                still = was.seen + 1 == cast_frame_ && was.mesh == mesh->id &&
                        was.version == mesh->version && !mesh->dynamic &&
                        std::memcmp(&was.world, &w, sizeof w) == 0;
                was = Placed{w, mesh->id, mesh->version, cast_frame_};
            }
            auto& cast_map = still ? still_map_ : shadow_map_;
            auto& cast_pending = still ? still_pending_ : shadow_pending_;
            size_t& cast_used = still ? still_used_ : shadow_used_;
            size_t nsurf = std::max<size_t>(1, mesh->surfaces.size());
            // A caster whose every surface casts is drawn whole into the map, with the coarse
            // copy of its mesh when that is much lighter.
            if (in_shadow && mod.a >= 0.999f) {
                bool whole = true;
                for (size_t s = 0; s < nsurf && whole; ++s) {
                    const MaterialRef& m = part.material_for(s);
                    whole = !m || (m->casts_shadow && !m->is_transparent());
                }
                if (whole) {
                    // One that moves is drawn again every frame, so with the lightest build
                    // that holds its outline there: the filter spreads every shadow edge over
                    // two texels, so N texels show what N / 2 pixels would.
                    const float texels = wb.largest_extent() / shadow_view.texel;
                    const MeshRef* build = nullptr;
                    if (!still) {
                        build = mesh->caster_ref(0.5f * texels);
                        if (!build) build = mesh->level_ref(0.5f * texels);
                    }
                    const Mesh* caster = coarse_caster(build ? *build : part.mesh, texels);
                    add(cast_map, cast_pending, cast_used, caster, 0,
                        uint32_t(caster->indices.size()), nullptr, inst, 0, true);
                    in_shadow = false;
                }
            }
            // How long it looks on the view, for the build and the copy it is seen with: its
            // maker's lighter level for that size, then a merged copy of that when it is
            // still detailed.
            const MeshRef* seen_ref = &part.mesh;
            float px = FLT_MAX;
            if (in_view && view_height_px > 0 && !mesh->dynamic) {
                if (!mesh->levels.empty() ||
                    (coarse_cell_px > 0 && mesh->triangle_count() >= COARSE_MIN_TRIANGLES))
                    px = pixels_long(mesh->bounds(), vp * w);
                // Levels hold their shape to under a pixel at the high setting's 2 px cells; a
                // coarser setting takes coarser levels in proportion.
                const float level_px = coarse_cell_px > 2.0f ? px * 2.0f / coarse_cell_px : px;
                if (const MeshRef* l = mesh->level_ref(level_px)) seen_ref = l;
            }
            const Mesh* seen = seen_ref->get();
            if (in_view && view_height_px > 0 && coarse_cell_px > 0 && !mesh->dynamic &&
                seen->triangle_count() >= COARSE_MIN_TRIANGLES) {
                // Its surfaces' textures tell its colours apart; one texture for all of them,
                // or none, or it is drawn as it is.
                const Material* look = nullptr;
                bool one_look = true;
                for (size_t s = 0; s < nsurf && one_look; ++s) {
                    const MaterialRef& m = part.material_for(s);
                    if (m && m->texture) {
                        one_look = !look || look->texture == m->texture;
                        look = m.get();
                    }
                }
                if (one_look) seen = distant_copy(*seen_ref, px, look);
            }
            for (size_t s = 0; s < nsurf; ++s) {
                uint32_t first = 0, count = uint32_t(mesh->indices.size());
                if (!mesh->surfaces.empty()) {
                    first = mesh->surfaces[s].first_index;
                    count = mesh->surfaces[s].index_count;
                }
                if (count == 0) continue;
                const MaterialRef& mref = part.material_for(s);
                const Material* mat = mref ? mref.get() : &default_material();
                uint32_t seen_first = first, seen_count = count;
                if (seen != mesh) {
                    seen_first = seen->surfaces.empty() ? 0 : seen->surfaces[s].first_index;
                    seen_count = seen->surfaces.empty() ? uint32_t(seen->indices.size())
                                                        : seen->surfaces[s].index_count;
                }
                if (in_view && seen_count > 0) {
                    ++stats.mesh_instances;
                    // Every pass of the material; the groups' sorting puts them in order. A solid,
                    // one-sided surface and its outline hull are one draw (see Batch::hull).
                    for (const Material* m = mat; m; m = m->next_pass.get()) {
                        DrawGroup g = m->shading == Shading::Water  ? DrawGroup::Water
                                      : m->blend == Blend::Additive ? DrawGroup::Additive
                                      : m->blend == Blend::Alpha || mod.a < 0.999f
                                          ? DrawGroup::Transparent
                                          : DrawGroup::Opaque;
                        const Material* hull = m->next_pass.get();
                        const bool with_hull =
                            g == DrawGroup::Opaque && hull && hull->shading == Shading::Outline &&
                            m->shading != Shading::Outline && !m->double_sided && !hull->next_pass;
                        int gi = int(g);
                        add(maps_[gi], pending_[gi], used_[gi], seen, seen_first, seen_count, m,
                            inst, depth, g == DrawGroup::Opaque, with_hull ? hull : nullptr);
                        if (with_hull) break;
                    }
                    if (part.overlay)
                        add(maps_[int(DrawGroup::Additive)], pending_[int(DrawGroup::Additive)],
                            used_[int(DrawGroup::Additive)], seen, seen_first, seen_count,
                            part.overlay.get(), inst, depth, false);
                }
                if (in_shadow && mat->casts_shadow && !mat->is_transparent() && mod.a >= 0.999f)
                    add(cast_map, cast_pending, cast_used, mesh, first, count, nullptr, inst, 0,
                        true);
            }
        }

        if (n->particles && !n->particles->live.empty()) {
            const ParticleEmitter& e = *n->particles;
            const Mesh* mesh = e.mesh ? e.mesh.get() : &particle_mesh();
            const Material* mat = e.material ? e.material.get() : &particle_material();
            DrawGroup g = mat->blend == Blend::Additive ? DrawGroup::Additive
                          : mat->blend == Blend::Alpha  ? DrawGroup::Transparent
                                                        : DrawGroup::Opaque;
            for (const Particle& p : e.live) {
                float t = p.life > 0 ? p.age / p.life : 1.0f;
                float size = p.size;
                if (e.shrink && t > 0.66f) size *= std::max(0.0f, (1.0f - t) / 0.34f);
                if (size <= 0) continue;
                if (e.hide_within > 0 && glm::length(p.pos - cam_pos) < e.hide_within) continue;
                mat4 m = glm::translate(mat4(1.0f), p.pos);
                m = glm::scale(m, vec3(size));
                float depth = glm::dot(p.pos - cam_pos, cam_fwd);
                add(maps_[int(g)], pending_[int(g)], used_[int(g)], mesh, 0,
                    uint32_t(mesh->indices.size()), mat, {m, mod * e.color_at(t)}, depth,
                    g == DrawGroup::Opaque);
                ++stats.particles;
            }
        }

        if (n->billboard && n->billboard->image) {
            const BillboardPart& b = *n->billboard;
            BillboardItem bi;
            bi.image = b.image.get();
            bi.pos = n->world_position();
            vec3 ws{glm::length(vec3(n->world()[0])), glm::length(vec3(n->world()[1])), 1.0f};
            bi.size = vec2(float(b.image->w), float(b.image->h)) * b.pixel_size * vec2(ws);
            bi.offset = b.offset_px * b.pixel_size;
            bi.color = mod * b.modulate;
            bi.over_everything = b.over_everything;
            bi.priority = b.priority;
            bi.depth = glm::dot(bi.pos - cam_pos, cam_fwd);
            if (bi.depth > 0 && bi.color.a > 0.001f) billboards.push_back(bi);
        }
    }

    for (int g = 0; g < int(DrawGroup::Count); ++g) {
        flatten(pending_[g], used_[g], groups[g]);
        // Let a one-off crowd's leftover entries go rather than keep them forever.
        if (pending_[g].size() > used_[g] * 2 + 64) pending_[g].resize(used_[g]);
    }
    flatten(still_pending_, still_used_, shadow);
    if (still_pending_.size() > still_used_ * 2 + 64) still_pending_.resize(still_used_);
    shadow_still = shadow.size();
    flatten(shadow_pending_, shadow_used_, shadow);
    if (shadow_pending_.size() > shadow_used_ * 2 + 64) shadow_pending_.resize(shadow_used_);
    // What the still casters' map shows: their batches in order, every instance's place, and
    // the map's view and size.
    uint64_t key = 0xcbf29ce484222325ull;
    auto mix = [&key](const void* p, size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < bytes; ++i) key = (key ^ b[i]) * 0x100000001b3ull;
    };
    mix(&shadow_view.view_proj, sizeof shadow_view.view_proj);
    mix(&shadow_view.width, sizeof shadow_view.width);
    mix(&shadow_view.height, sizeof shadow_view.height);
    for (size_t i = 0; i < shadow_still; ++i) {
        const Batch& b = shadow[i];
        const uint64_t ids[] = {b.mesh->id, b.mesh->version, b.first_index, b.index_count,
                                b.instance_count};
        mix(ids, sizeof ids);
        for (uint32_t j = 0; j < b.instance_count; ++j)
            mix(&instances[b.first_instance + j].model, sizeof(mat4));
    }
    shadow_still_key = key;
    // Casters gone for a while are forgotten.
    if (shadows && cast_frame_ % 256 == 0)
        std::erase_if(placed_, [this](const auto& e) { return e.second.seen + 2 < cast_frame_; });

    // Solid hulls go after every solid surface whatever their priority: the depth test gives the
    // same picture either way, and drawn last a hull's inside is hidden before it is shaded, so
    // only the rim that shows costs pixels.
    auto& opaque = groups[int(DrawGroup::Opaque)];
    std::stable_sort(opaque.begin(), opaque.end(), [](const Batch& a, const Batch& b) {
        const bool ha = a.material->shading == Shading::Outline;
        const bool hb = b.material->shading == Shading::Outline;
        if (ha != hb) return hb;
        if (a.material->priority != b.material->priority)
            return a.material->priority < b.material->priority;
        if (a.material->shading != b.material->shading)
            return a.material->shading < b.material->shading;
        return a.depth < b.depth;
    });
    for (auto* gp : {&groups[int(DrawGroup::Transparent)], &groups[int(DrawGroup::Additive)],
                     &groups[int(DrawGroup::Water)]}) {
        std::stable_sort(gp->begin(), gp->end(), [](const Batch& a, const Batch& b) {
            if (a.material->priority != b.material->priority)
                return a.material->priority < b.material->priority;
            return a.depth > b.depth;
        });
        // Within a batch, far instances first, so overlapping translucent copies blend right.
        for (const Batch& b : *gp)
            std::sort(instances.begin() + b.first_instance,
                      instances.begin() + b.first_instance + b.instance_count,
                      [&](const InstanceData& x, const InstanceData& y) {
                          return glm::dot(vec3(x.model[3]) - cam_pos, cam_fwd) >
                                 glm::dot(vec3(y.model[3]) - cam_pos, cam_fwd);
                      });
    }
    if (++frame_ % 256 == 0) {
        std::erase_if(coarse_, [](const auto& e) { return e.second.src.expired(); });
        std::erase_if(distant_, [](const auto& e) { return e.second.src.expired(); });
    }
    std::stable_sort(billboards.begin(), billboards.end(),
                     [](const BillboardItem& a, const BillboardItem& b) {
                         if (a.over_everything != b.over_everything) return !a.over_everything;
                         if (a.priority != b.priority) return a.priority < b.priority;
                         return a.depth > b.depth;
                     });
    stats.billboards = int(billboards.size());
    stats.batches = 0;
    for (const auto& g : groups) stats.batches += int(g.size());
    stats.shadow_batches = int(shadow.size());
}

const Mesh* RenderQueue::coarse_caster(const MeshRef& src, float texels) {
    // Meshes this light draw whole anyway, and meshes rebuilt every frame, keep their own.
    // Big casters (the island, a palm) keep theirs: a grid of two texels would be too fine
    // to gain anything, and a coarser one would move their surfaces enough to shadow
    // themselves.
    if (src->dynamic || src->triangle_count() < COARSE_MIN_TRIANGLES || texels > 40.0f)
        return src.get();
    // A cell of about two texels, in a few steps so each mesh has at most a few copies.
    static constexpr int STEPS[] = {4, 6, 8, 12, 16};
    int level = 0;
    while (level + 1 < int(std::size(STEPS)) && float(STEPS[level]) * 2.0f < texels) ++level;
    Coarse& c = coarse_[src->id * 8 + uint64_t(level)];
    if (!c.made || c.version != src->version) {
        c.made = true;
        c.src = src;
        c.version = src->version;
        c.mesh = mesh::clustered(*src, STEPS[level]);
        // Not worth a second buffer unless it is a good deal lighter.
        if (c.mesh->indices.empty() || c.mesh->triangle_count() * 10 > src->triangle_count() * 7)
            c.mesh.reset();
    }
    return c.mesh ? c.mesh.get() : src.get();
}

const Mesh* RenderQueue::distant_copy(const MeshRef& src, float px, const Material* look) {
    // Up to the finest grid of 16 cells.
    if (src->dynamic || src->triangle_count() < COARSE_MIN_TRIANGLES || !(coarse_cell_px > 0) ||
        !(px < 16.0f * coarse_cell_px))
        return src.get();
    static constexpr int STEPS[] = {4, 6, 8, 12, 16};
    int level = 0;
    while (level + 1 < int(std::size(STEPS)) && float(STEPS[level]) * coarse_cell_px < px) ++level;
    const Image* tex = look ? look->texture.get() : nullptr;
    Coarse& c =
        distant_[(src->id * 8 + uint64_t(level)) ^ (tex ? tex->id * 0x9E3779B97F4A7C15ull : 0)];
    if (!c.made || c.version != src->version || c.texture != (tex ? tex->id : 0) ||
        c.texture_version != (tex ? tex->version : 0)) {
        c.made = true;
        c.src = src;
        c.version = src->version;
        c.texture = tex ? tex->id : 0;
        c.texture_version = tex ? tex->version : 0;
        c.mesh = mesh::clustered_shaded(*src, STEPS[level], look);
        if (c.mesh->indices.empty() || c.mesh->triangle_count() * 10 > src->triangle_count() * 7)
            c.mesh.reset();
    }
    return c.mesh ? c.mesh.get() : src.get();
}

int RenderQueue::draw_calls() const {
    int n = stats.batches;
    // Consecutive billboards of one picture go in one instanced draw.
    const Image* last = nullptr;
    bool last_over = false;
    for (const auto& b : billboards) {
        if (b.image != last || b.over_everything != last_over) ++n;
        last = b.image;
        last_over = b.over_everything;
    }
    return n;
}

}  // namespace qm
