#include "game/view/style.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace {

float ease_back_out(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

Style& Style::get() {
    static Style s;
    return s;
}

void Style::attach(qm::Scene& scene) {
    if (std::find(scenes_.begin(), scenes_.end(), &scene) != scenes_.end()) return;
    scenes_.push_back(&scene);
    qm::Scene* sp = &scene;
    // Every entering node is queued: builders usually give a node its mesh right after
    // creating it, so whether it has one is only known at the end of the frame.
    scene.node_entered.connect([this, sp](qm::Node& n) {
        pending_.push_back(n.handle());
        pending_scene_.push_back(sp);
    });
    // Persistent: the style outlives every reload of the harbour.
    scene.add_frame_callback(
        [this, sp](double dt) {
            flush();
            animate(sp->time(), dt);
        },
        true);
}

void Style::detach(qm::Scene& scene) {
    std::erase(scenes_, &scene);
    for (size_t i = pending_.size(); i-- > 0;)
        if (pending_scene_[i] == &scene) {
            pending_.erase(pending_.begin() + long(i));
            pending_scene_.erase(pending_scene_.begin() + long(i));
        }
    std::erase_if(sway_, [&](const Sway& e) { return e.scene == &scene; });
    std::erase_if(bob_, [&](const Bob& e) { return e.scene == &scene; });
    std::erase_if(pop_, [&](const Pop& e) { return e.scene == &scene; });
}

void Style::set_gfx_low(bool low) {
    if (low == gfx_low_) return;
    gfx_low_ = low;
    clear_cache();
}

void Style::apply_graphics(qm::RenderSettings& s, bool low) {
    // Low graphics: the 3D view at 0.6 of the window's resolution, no sun shadows (the map and
    // the lookups in every lit pixel), and no edge filter (the dearest step of the composite,
    // and a view scaled up to the window is soft already). Outlines go with the toon cache.
    s.render_scale = low ? 0.6f : 1.0f;
    s.shadows = !low;
    s.edge_aa = !low;
    s.coarse_cell_px = low ? 3.0f : 2.0f;
}

void Style::flush() {
    // Styling may add nodes (never today, but a builder could); walk by index.
    for (size_t i = 0; i < pending_.size(); ++i) {
        qm::Node* n = pending_scene_[i]->get(pending_[i]);
        if (n) style_node(*n);
    }
    pending_.clear();
    pending_scene_.clear();
}

void Style::style_node(qm::Node& n) {
    if (!n.mesh || !n.mesh->mesh) return;
    qm::Mesh& m = *n.mesh->mesh;
    // Generated shapes come with more segments than a toon look needs; caps apply to every
    // shape, styled or not (a glowing lamp bulb is just as round with 16 segments).
    switch (m.shape.kind) {
        case qm::ShapeInfo::Torus:
            qm::mesh::cap_segments(m, 8, 36);
            break;
        case qm::ShapeInfo::Sphere:
            qm::mesh::cap_segments(m, 16, 8);
            break;
        case qm::ShapeInfo::Cylinder:
            qm::mesh::cap_segments(m, 16, 1 << 20);
            break;
        default:
            break;
    }
    if (n.has_mark_in_tree("no_toon")) return;
    bool outline = !n.has_mark_in_tree("no_outline");
    if (n.in_tree()) {
        // Parts of a rigid-part character are each small, but the character is not: a node
        // inside a "style_group" is measured as the whole group.
        const qm::Node* group = nullptr;
        for (const qm::Node* p = n.parent(); p && !group; p = p->parent())
            if (p->has_mark("style_group")) group = p;
        qm::Aabb b =
            group ? group->subtree_bounds(nullptr) : n.local_bounds().transformed(n.world());
        if (b.valid() && b.largest_extent() < OUTLINE_MIN_SIZE) {
            outline = false;
            n.mesh->cast_shadow = false;
        }
    }
    qm::MeshPart& part = *n.mesh;
    const size_t count = std::max<size_t>(1, m.surfaces.size());
    bool whole_done = false;
    for (size_t i = 0; i < count; ++i) {
        const bool has_override = i < part.surface_materials.size() && part.surface_materials[i];
        const bool has_own = i < m.surfaces.size() && m.surfaces[i].material;
        if (!has_override && !has_own) {
            // The surface draws with the object's material: convert that one, once.
            if (whole_done || !part.material) continue;
            if (auto t = toon_version(part.material, outline)) part.material = t;
            whole_done = true;
            continue;
        }
        const qm::MaterialRef& src =
            has_override ? part.surface_materials[i] : m.surfaces[i].material;
        if (auto t = toon_version(src, outline)) {
            if (part.surface_materials.size() < count) part.surface_materials.resize(count);
            part.surface_materials[i] = t;
        }
    }
}

qm::MaterialRef Style::toon_version(const qm::MaterialRef& src, bool outline) {
    if (!src || !src->is_plain_lit()) return nullptr;
    const uint64_t k = key(src->id, outline);
    if (auto it = cache_.find(k); it != cache_.end()) return it->second.toon;
    auto t = std::make_shared<qm::Material>();
    t->shading = qm::Shading::Toon;
    t->color = src->color;
    t->texture = src->texture;
    t->uv_scale = src->uv_scale;
    t->uv_offset = src->uv_offset;
    t->vertex_colors = src->vertex_colors;
    t->vertex_colors_srgb = src->vertex_colors_srgb;
    t->shade_tint = src->shade_tint;
    t->roughness = 1.0f;
    t->double_sided = src->double_sided;
    t->casts_shadow = src->casts_shadow;
    t->receives_shadow = src->receives_shadow;
    if (outline && !gfx_low_) t->next_pass = qm::make_outline_for(*t, OUTLINE_WIDTH);
    if (cache_.size() >= prune_at_) prune();
    cache_[k] = {src, t};
    return t;
}

void Style::prune() {
    // Sources made by a scene die with it; their entries can never be asked for again (ids are
    // never reused), so a long run of reloads does not pile them up.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.src.expired() ? cache_.erase(it) : std::next(it);
    prune_at_ = std::max<size_t>(256, cache_.size() * 2);
}

void Style::remove_outlines() {
    for (auto& [k, e] : cache_)
        if (e.toon) e.toon->next_pass = nullptr;
}

qm::Color Style::outline_color(const qm::Color& c) {
    qm::vec3 d = qm::vec3(c) * 0.3f;
    float l = 0.3f * d.r + 0.59f * d.g + 0.11f * d.b;
    qm::vec3 o = qm::vec3(l) + 1.5f * (d - qm::vec3(l));
    o = glm::max(o, qm::vec3(0.012f));
    return {o.r, o.g, o.b, c.a};
}

void Style::pop(qm::Node* n, float start, float time) {
    if (!n) return;
    qm::vec3 full = n->scale();
    for (auto it = pop_.begin(); it != pop_.end(); ++it)
        if (it->node == n->handle()) {
            full = it->full;
            pop_.erase(it);
            break;
        }
    n->set_scale(full * start);
    pop_.push_back({&n->scene(), n->handle(), full, start, std::max(time, 0.001f), 0.0f});
}

static float next_phase(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s % 100000u) / 100000.0f * qm::TAU;
}

void Style::sway(qm::Node* n, float amp, float speed) {
    if (!n) return;
    sway_.push_back({&n->scene(), n->handle(), n->euler(), amp, speed, next_phase(rng_)});
}

void Style::bob(qm::Node* n, float amp, float speed) {
    if (!n) return;
    bob_.push_back(
        {&n->scene(), n->handle(), n->position().y, n->euler(), amp, speed, next_phase(rng_)});
}

void Style::animate(double t, double dt) {
    // Entries of a scene that was never attached (a test's scratch scene) resolve directly.
    auto resolve = [](qm::Scene* s, qm::NodeHandle h) -> qm::Node* { return s->get(h); };
    const float tf = float(t);
    std::erase_if(sway_, [&](Sway& e) {
        qm::Node* n = resolve(e.scene, e.node);
        if (!n) return true;
        qm::vec3 r = e.start;
        r.z += e.amp * std::sin(e.speed * tf + e.phase);
        r.x += 0.5f * e.amp * std::sin(0.7f * e.speed * tf + e.phase);
        n->set_euler(r);
        return false;
    });
    std::erase_if(bob_, [&](Bob& e) {
        qm::Node* n = resolve(e.scene, e.node);
        if (!n) return true;
        float p = e.speed * tf + e.phase;
        qm::vec3 pos = n->position();
        pos.y = e.start_y + e.amp * std::sin(p);
        n->set_position(pos);
        qm::vec3 r = e.start_rot;
        r.x += 0.05f * std::sin(0.8f * p);
        r.z += 0.06f * std::cos(0.9f * p);
        n->set_euler(r);
        return false;
    });
    std::erase_if(pop_, [&](Pop& e) {
        qm::Node* n = resolve(e.scene, e.node);
        if (!n) return true;
        e.t += float(dt);
        float k = std::min(1.0f, e.t / e.time);
        n->set_scale(e.full * (e.start + (1.0f - e.start) * ease_back_out(k)));
        return k >= 1.0f;
    });
}
