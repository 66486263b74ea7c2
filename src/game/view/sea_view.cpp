#include "game/view/sea_view.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/mesh/builders.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene.h"
#include "game/view/models.h"

using qm::vec3;

namespace {

qm::Color sea_col(uint32_t rgb) {
    return models::col(rgb);
}

// One lit material per colour for the whole run: the toon restyling converts each once, and
// every box of one colour batches into one draw.
const qm::MaterialRef& sea_mat(uint32_t rgb) {
    static std::unordered_map<uint32_t, qm::MaterialRef> mats;
    qm::MaterialRef& m = mats[rgb];
    if (!m) m = qm::make_material(sea_col(rgb), 0.85f);
    return m;
}

// A box of `size` at `pos` under `parent`: one shared unit cube scaled, as the scenery does.
qm::Node* sea_box(qm::Scene& sc, qm::Node* parent, const vec3& size, const vec3& pos,
                  uint32_t rgb) {
    static const qm::MeshRef unit = qm::mesh::box(vec3(1));
    qm::Node* n = sc.create("sea_box", parent);
    n->set_mesh(unit, sea_mat(rgb));
    n->set_scale(size);
    n->set_position(pos);
    return n;
}

// A rain streak: a thin box leaning along the fall, so the drops read as lines in motion.
const qm::MeshRef& streak_mesh() {
    static const qm::MeshRef m = [] {
        qm::MeshRef s = qm::mesh::box({0.04f, 0.7f, 0.04f});
        const float lean = std::atan(0.15f);
        const float c = std::cos(lean), sn = std::sin(lean);
        // Turned about z so its long side follows (0.15, -1, 0).
        for (qm::MeshVertex& v : s->verts) {
            const vec3 p = v.pos, nrm = v.normal;
            v.pos = {p.x * c + p.y * sn, -p.x * sn + p.y * c, p.z};
            v.normal = {nrm.x * c + nrm.y * sn, -nrm.x * sn + nrm.y * c, nrm.z};
        }
        s->shape = {};
        return s;
    }();
    return m;
}

}  // namespace

namespace sea_view {

qm::Node* weather(qm::Scene& sc, const qm::Color& drop, float speed) {
    const bool rain = speed > 10.0f;
    qm::Node* n = sc.create(rain ? "rain" : "snow");
    n->mark("no_toon");
    qm::ParticleEmitter& e = n->add_particles();
    e.amount = 500;
    e.lifetime = rain ? 0.9f : 4.0f;
    e.emit_box = {18.0f, 0.5f, 18.0f};
    e.direction = glm::normalize(vec3{0.15f, -1.0f, 0.0f});
    e.spread_deg = rain ? 4.0f : 25.0f;
    e.speed_min = speed;
    e.speed_max = 1.2f * speed;
    e.gravity = vec3(0.0f);
    e.shrink = !rain;
    // The streak carries its own size; a flake is the shared ball at 0.14 across.
    e.size_min = e.size_max = rain ? 1.0f : 0.14f;
    if (rain) e.mesh = streak_mesh();
    e.ramp = {drop};
    e.material = qm::make_translucent({1, 1, 1, 1}, true);
    e.material->depth_write = false;
    e.live.reserve(size_t(e.amount) + 64);
    // The camera hangs inside the shower: a drop passing the lens would fill the picture.
    e.hide_within = 7.0f;
    return n;
}

qm::Node* whale(qm::Scene& sc) {
    constexpr uint32_t SLATE = 0x3A5577, BELLY = 0xC9D6E3, DARK = 0x1E2C40;
    qm::Node* root = sc.create("whale");
    constexpr uint32_t BACK = 0x2E4763;
    sea_box(sc, root, {1.8f, 1.4f, 5.0f}, {0, 0, 0}, SLATE);
    sea_box(sc, root, {1.6f, 1.2f, 1.6f}, {0, 0.05f, 3.0f}, SLATE);
    // A darker ridge along the back and the pectoral fins, so it reads as a whale from above.
    sea_box(sc, root, {1.1f, 0.25f, 3.8f}, {0, 0.78f, 0.3f}, BACK);
    sea_box(sc, root, {0.5f, 0.3f, 0.7f}, {0, 0.95f, -1.2f}, BACK);
    for (float side : {-1.0f, 1.0f}) {
        qm::Node* fin = sea_box(sc, root, {1.3f, 0.14f, 0.6f}, {side * 1.3f, -0.35f, 1.6f}, BACK);
        fin->set_euler({0, side * 0.5f, side * -0.35f});
    }
    sea_box(sc, root, {1.5f, 0.35f, 4.6f}, {0, -0.62f, 0.4f}, BELLY);
    sea_box(sc, root, {1.3f, 0.3f, 1.2f}, {0, -0.5f, 3.1f}, BELLY);
    // Eyes on both sides of the head, a little back from the snout.
    for (float side : {-1.0f, 1.0f})
        sea_box(sc, root, {0.08f, 0.18f, 0.18f}, {side * 0.81f, 0.12f, 3.3f}, DARK);
    // Tail stock, then flukes 2.6 wide tipped up by 0.5 rad.
    sea_box(sc, root, {0.9f, 0.7f, 1.4f}, {0, 0.15f, -3.1f}, SLATE);
    qm::Node* tail = sc.create("whale_tail", root);
    tail->set_position({0, 0.35f, -3.9f});
    tail->set_euler({-0.5f, 0, 0});
    sea_box(sc, tail, {2.6f, 0.16f, 0.9f}, {0, 0, -0.3f}, SLATE);
    // The spout: a pale column with a spray on top, breathing with the whale.
    static const qm::MaterialRef spray = [] {
        qm::MaterialRef m = qm::make_translucent(sea_col(0xE6F6FF), true);
        m->color.a = 0.8f;
        return m;
    }();
    static const qm::MeshRef column = qm::mesh::cylinder(0.16f, 0.08f, 1.6f, 8);
    static const qm::MeshRef drop = qm::mesh::sphere(0.2f, 8, 5);
    qm::Node* spout = sc.create("whale_spout", root);
    spout->mark("no_toon");
    spout->set_position({0, 1.3f, 2.7f});
    qm::Node* col = sc.create("", spout);
    col->set_mesh(column, spray).cast_shadow = false;
    col->set_position({0, 0.8f, 0});
    // The spray falling back around the jet's top.
    for (int i = 0; i < 5; ++i) {
        const float a = qm::TAU * float(i) / 5.0f;
        qm::Node* d = sc.create("", spout);
        d->set_mesh(drop, spray).cast_shadow = false;
        d->set_position({0.32f * std::sin(a), 1.45f + 0.08f * float(i % 2), 0.32f * std::cos(a)});
        d->set_scale(0.8f + 0.15f * float(i % 3));
    }
    spout->on_process = [](qm::Node& n, double) {
        const float t = float(n.scene().time());
        const float s = 0.75f + 0.25f * std::sin(2.3f * t + float(n.handle().index));
        n.set_scale({1.0f, s, 1.0f});
    };
    return root;
}

qm::Node* floe(qm::Scene& sc, const vec3& pos, float yaw) {
    qm::Node* root = sc.create("floe");
    root->set_position(pos);
    root->set_yaw(yaw);
    sea_box(sc, root, {2.0f, 0.5f, 1.6f}, {0, 0, 0}, 0xE8F6FF);
    sea_box(sc, root, {1.5f, 0.12f, 1.1f}, {-0.1f, 0.3f, 0.05f}, 0xFFFFFF);
    sea_box(sc, root, {0.5f, 0.3f, 0.45f}, {1.05f, -0.05f, 0.45f}, 0xCFEAFA);
    sea_box(sc, root, {0.4f, 0.25f, 0.4f}, {-1.0f, -0.08f, -0.5f}, 0xCFEAFA);
    return root;
}

qm::MaterialRef lamp_material() {
    qm::MaterialRef m = qm::make_material(sea_col(0xFFD27A), 0.6f);
    m->emission = sea_col(0xFFC75A);
    m->emission_energy = 0.0f;
    return m;
}

qm::Node* lantern(qm::Scene& sc, const vec3& pos, const qm::MaterialRef& lamp) {
    constexpr uint32_t WOOD = 0x4A3A2C, STONE = 0x8D8A84;
    qm::Node* root = sc.create("lantern");
    root->set_position(pos);
    sea_box(sc, root, {0.42f, 0.18f, 0.42f}, {0, 0.09f, 0}, STONE);
    sea_box(sc, root, {0.16f, 2.2f, 0.16f}, {0, 1.1f, 0}, WOOD);
    // The lamp: glass cube between a base plate and a little roof.
    sea_box(sc, root, {0.4f, 0.06f, 0.4f}, {0, 2.2f, 0}, WOOD);
    static const qm::MeshRef cube = qm::mesh::box(vec3(0.32f));
    qm::Node* glass = sc.create("lantern_lamp", root);
    glass->set_mesh(cube, lamp).cast_shadow = false;
    glass->set_position({0, 2.4f, 0});
    glass->mark("no_toon");
    sea_box(sc, root, {0.46f, 0.08f, 0.46f}, {0, 2.6f, 0}, WOOD);
    sea_box(sc, root, {0.24f, 0.1f, 0.24f}, {0, 2.68f, 0}, WOOD);
    return root;
}

qm::Node* hut(qm::Scene& sc, const vec3& pos, const qm::MaterialRef& lamp) {
    constexpr uint32_t WALL = 0x8A5A34, ROOF = 0x6B3A1E, DOOR = 0x3B2414, TRIM = 0x5A3820;
    qm::Node* root = sc.create("hut");
    root->set_position(pos);
    sea_box(sc, root, {1.5f, 1.7f, 1.3f}, {0, 0.85f, 0}, WALL);
    // Planks: darker trims at the corners and along the foot of the walls.
    for (float x : {-0.72f, 0.72f})
        for (float z : {-0.62f, 0.62f}) sea_box(sc, root, {0.1f, 1.7f, 0.1f}, {x, 0.85f, z}, TRIM);
    // A pitched roof of two slabs over the eaves, the ridge running front to back.
    sea_box(sc, root, {1.6f, 0.1f, 1.4f}, {0, 1.74f, 0}, TRIM);
    for (float side : {-1.0f, 1.0f}) {
        qm::Node* slab = sea_box(sc, root, {1.12f, 0.14f, 1.75f}, {side * 0.47f, 2.02f, 0}, ROOF);
        slab->set_euler({0, 0, -side * 0.55f});
    }
    sea_box(sc, root, {1.3f, 0.5f, 0.06f}, {0, 1.95f, 0.62f}, WALL);
    // The door, and a window lit from inside at night.
    sea_box(sc, root, {0.55f, 1.1f, 0.05f}, {-0.28f, 0.55f, 0.66f}, DOOR);
    sea_box(sc, root, {0.48f, 0.42f, 0.04f}, {0.42f, 1.05f, 0.655f}, TRIM);
    static const qm::MeshRef pane = qm::mesh::box({0.38f, 0.32f, 0.04f});
    qm::Node* win = sc.create("hut_window", root);
    win->set_mesh(pane, lamp).cast_shadow = false;
    win->set_position({0.42f, 1.05f, 0.67f});
    win->mark("no_toon");
    static const qm::MeshRef cube = qm::mesh::box(vec3(0.22f));
    qm::Node* l = sc.create("hut_lamp", root);
    l->set_mesh(cube, lamp).cast_shadow = false;
    l->set_position({-0.28f, 1.42f, 0.72f});
    l->mark("no_toon");
    return root;
}

qm::Node* hand_lamp(qm::Scene& sc, qm::Node* parent) {
    static const qm::MaterialRef glow = [] {
        qm::MaterialRef m = qm::make_material(sea_col(0xFFD27A), 0.6f);
        m->emission = sea_col(0xFFC75A);
        m->emission_energy = 2.0f;
        return m;
    }();
    static const qm::MeshRef cube = qm::mesh::box(vec3(0.18f));
    qm::Node* n = sc.create("hand_lamp", parent);
    n->set_mesh(cube, glow).cast_shadow = false;
    n->mark("no_toon");
    sea_box(sc, n, {0.03f, 0.16f, 0.03f}, {0, 0.17f, 0}, 0x2C2C2C);
    return n;
}

qm::Node* light_pool(qm::Scene& sc, qm::Node* parent, const vec3& pos, float radius) {
    static const qm::MeshRef disc = [] {
        // A fan of unit radius: warm in the middle, black (nothing added) at the rim.
        constexpr int SEG = 28;
        auto m = std::make_shared<qm::Mesh>();
        m->name = "light_pool";
        const uint32_t mid = qm::pack_color({1.0f, 0.78f, 0.42f, 1.0f});
        const uint32_t half = qm::pack_color({0.42f, 0.3f, 0.14f, 1.0f});
        const uint32_t rim = qm::pack_color({0.0f, 0.0f, 0.0f, 1.0f});
        m->verts.push_back({{0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}, mid});
        for (int ring = 0; ring < 2; ++ring) {
            const float r = ring == 0 ? 0.45f : 1.0f;
            for (int i = 0; i < SEG; ++i) {
                const float a = qm::TAU * float(i) / float(SEG);
                m->verts.push_back({{r * std::sin(a), 0, r * std::cos(a)},
                                    {0, 1, 0},
                                    {0.5f, 0.5f},
                                    ring == 0 ? half : rim});
            }
        }
        for (uint32_t i = 0; i < SEG; ++i) {
            const uint32_t a = 1 + i, b = 1 + (i + 1) % SEG;
            m->indices.insert(m->indices.end(), {0, b, a});
            const uint32_t c = a + SEG, d = b + SEG;
            m->indices.insert(m->indices.end(), {a, b, d, a, d, c});
        }
        return m;
    }();
    static const qm::MaterialRef glow = [] {
        qm::MaterialRef m = qm::make_additive({1, 1, 1, 1});
        m->vertex_colors = true;
        m->double_sided = true;
        return m;
    }();
    qm::Node* n = sc.create("light_pool", parent);
    n->set_mesh(disc, glow).cast_shadow = false;
    n->mark("no_toon");
    n->mark("no_outline");
    n->set_position(pos);
    n->set_scale({radius, 1.0f, radius});
    return n;
}

qm::Node* beams(qm::Scene& sc, const vec3& at) {
    constexpr float LEN = 12.0f;
    static const qm::MaterialRef light = [] {
        qm::MaterialRef m = qm::make_additive(sea_col(0xFFE9A8));
        m->vertex_colors = true;
        m->double_sided = true;
        return m;
    }();
    // Faint at the lamp and gone at the far end: a beam is seen in the air, it lights nothing.
    static const qm::MeshRef cone = [] {
        qm::MeshRef m = qm::mesh::cylinder(0.1f, 1.0f, LEN, 12, false);
        for (qm::MeshVertex& v : m->verts) {
            const float f = 0.5f * std::clamp(v.pos.y / LEN + 0.5f, 0.0f, 1.0f);
            v.color = qm::pack_color({f, f, f, 1.0f});
        }
        m->shape = {};
        return m;
    }();
    qm::Node* root = sc.create("beams");
    root->mark("no_toon");
    root->set_position(at);
    for (float yaw : {0.0f, qm::PI}) {
        qm::Node* arm = sc.create("", root);
        arm->set_yaw(yaw);
        qm::Node* b = sc.create("beam", arm);
        // Lying along +x with its tip at the lamp, leaning a little down toward the sea.
        b->set_euler({0, 0, qm::PI / 2 - 0.06f});
        b->set_position({LEN / 2, -0.4f, 0});
        b->set_mesh(cone, light).cast_shadow = false;
    }
    return root;
}

}  // namespace sea_view
