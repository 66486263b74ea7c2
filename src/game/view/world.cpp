#include "game/view/world.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/state/data.h"
#include "game/state/game_state.h"
#include "game/view/models.h"
#include "game/view/stack_view.h"
#include "game/view/style.h"

using qm::vec3;

namespace {
qm::Color rgb_hex(uint32_t v) {
    return models::col(v);
}
}  // namespace

World::World(qm::Scene& scene, Game& game) : scene_(scene), g_(game) {
    index = game.region_index();
    rng_.seed(game.rng.next_u32() ^ 0x51ed27u);
}

void World::build() {
    build_environment();
    build_sea();
    build_island();
    build_pier();
    build_props();
    build_decor();
    build_lighthouse();
    fixed_obst_ = decor_obst.size();
}

void World::build_environment() {
    const Data::Region& r = Data::region_at(index);
    qm::Environment& env = scene_.env;
    env.background = qm::Background::Sky;
    env.sky.top = rgb_hex(r.sky);
    env.sky.horizon = rgb_hex(r.horizon);
    env.sky.bottom = rgb_hex(0x1F7FAF);
    env.sky.sun_fade_deg = 20.0f;
    env.ambient_from_sky = true;
    env.ambient_energy = 0.6f;
    env.tonemap = qm::ToneMap::Filmic;
    env.exposure = 0.92f;
    env.glow.enabled = !qm::platform::has_feature("mobile");
    env.glow.intensity = 0.4f;
    env.glow.bloom = 0.05f;
    env.fog.enabled = true;
    env.fog.color = rgb_hex(r.horizon);
    env.fog.begin = 45.0f;
    env.fog.end = 110.0f;
    env.adjust.enabled = true;
    env.adjust.saturation = 1.18f;
    env.adjust.contrast = 1.0f;

    qm::DirectionalLight& sun = scene_.sun;
    sun.pitch_deg = -52.0f;
    sun.yaw_deg = -35.0f;
    sun.color = rgb_hex(0xFFF1D6);
    sun.energy = 1.05f;
    sun.shadows = !qm::js::boolean(g_.s, "gfx_low", false);
    sun.shadow_distance = 34.0f;
    sun.shadow_blur = 1.5f;

    scene_.camera.fov_deg = 46.0f;
    scene_.camera.far_plane = 220.0f;
}

void World::build_sea() {
    const Data::Region& r = Data::region_at(index);
    qm::WaterParams w;
    w.shallow = {r.shallow[0], r.shallow[1], r.shallow[2], 1.0f};
    // The harbour's deep colour is the open ocean's; the water around the island is lit and
    // nearer the shallows, so it starts part of the way toward them.
    w.deep = {r.deep[0] + 0.4f * (r.shallow[0] - r.deep[0]),
              r.deep[1] + 0.4f * (r.shallow[1] - r.deep[1]),
              r.deep[2] + 0.4f * (r.shallow[2] - r.deep[2]), 1.0f};
    // A thin line of foam: the island slopes gently, so a wide band would whiten the shallows.
    // Without depth the water blends by viewing angle only: a clean, bright sea. (With depth the
    // whole gently sloping shallows read as foam from the camera's height.)
    w.no_depth = true;
    sea = scene_.create("Sea");
    sea->set_position({0, -0.35f, -30});
    sea->mark("no_toon");
    // 240 m square in cells of 2.67 m (the waves are worked out per vertex), laid as 6 × 6 tiles
    // of one shared mesh: they draw as one instanced batch, and the tiles out of view, most of
    // the sea from the harbour's camera, are culled instead of sent through the vertex shader.
    // Tiles of a whole 40 m put the edges of neighbours at exactly the same place: no cracks.
    static constexpr float SIZE = 240.0f;
    static constexpr int TILES = 6, CELLS = 90 / TILES;
    const qm::MeshRef tile = qm::mesh::plane(SIZE / TILES, SIZE / TILES, CELLS, CELLS);
    const qm::MaterialRef water = qm::make_water(w);
    for (int j = 0; j < TILES; ++j)
        for (int i = 0; i < TILES; ++i) {
            qm::Node* t = scene_.create("SeaTile", sea);
            t->set_mesh(tile, water);
            t->mesh->cast_shadow = false;
            t->set_position({(float(i) + 0.5f) * SIZE / TILES - SIZE * 0.5f, 0,
                             (float(j) + 0.5f) * SIZE / TILES - SIZE * 0.5f});
        }
}

void World::build_island() {
    const Data::Region& r = Data::region_at(index);
    outline = island::outline(island::outline_seed(index));
    const auto inner = island::offset(outline, -1.4);
    const auto slope = island::offset(outline, 2.2);
    const auto floor = island::offset(outline, 6.0);
    auto v2 = [](const std::vector<island::Point>& p) {
        std::vector<qm::vec2> o;
        o.reserve(p.size());
        for (const auto& q : p) o.push_back({float(q.x), float(q.z)});
        return o;
    };
    const qm::Color sand = rgb_hex(r.sand), wet = rgb_hex(r.wet);
    auto mesh = std::make_shared<qm::Mesh>();
    mesh->name = "island";
    qm::mesh::add_fan(*mesh, {0, 0, 6}, v2(inner), 0.0f, sand);
    qm::mesh::add_band(*mesh, v2(inner), 0.0f, sand, v2(outline), -0.12f, wet);
    qm::mesh::add_band(*mesh, v2(outline), -0.12f, wet, v2(slope), -1.1f, qm::darken(wet, 0.75f));
    qm::mesh::add_band(*mesh, v2(slope), -1.1f, qm::darken(wet, 0.75f), v2(floor), -3.0f,
                       qm::darken(wet, 0.5f));
    auto m = qm::make_material({1, 1, 1, 1}, 0.95f);
    m->vertex_colors = true;
    m->double_sided = true;
    qm::Node* n = scene_.create("Island");
    n->set_mesh(mesh, m);
    n->mark("no_outline");

    // A lawn over the back of the island, where nothing of the chain stands.
    if (index != 3) {
        std::vector<qm::vec2> lawn;
        for (const auto& p : island::offset(outline, -3.0)) {
            float z = std::max(float(p.z), 5.5f);
            float x = std::clamp(float(p.x), -16.5f, 16.5f);
            lawn.push_back({x, z});
        }
        auto lm = std::make_shared<qm::Mesh>();
        lm->name = "lawn";
        const qm::Color grass = index == 2 ? rgb_hex(0x8FBF6A) : rgb_hex(0x8ED26B);
        std::vector<qm::vec2> rim = qm::mesh::offset_polygon(lawn, 0.6f);
        qm::mesh::add_fan(*lm, {0, 0.02f, 12}, lawn, 0.02f, grass);
        qm::mesh::add_band(*lm, lawn, 0.02f, grass, rim, 0.005f, qm::darken(grass, 0.92f));
        qm::Node* l = scene_.create("Lawn");
        l->set_mesh(lm, m);
        l->mark("no_outline");
    } else {
        // Snow drifts instead of grass in the Arctic.
        for (int i = 0; i < 7; ++i) {
            qm::Node* d = cyl(nullptr, 1.6f, 2.2f, 0.12f,
                              {-12.0f + 4.0f * float(i), 0.03f, 17.0f + 1.5f * std::sin(float(i))},
                              rgb_hex(0xF7FBFF), 10);
            d->set_scale({1.4f, 1, 0.8f});
        }
    }
    // The darker strip along the back of the island.
    qm::Node* strip = box({30, 0.04f, 3.6f}, {0, 0.03f, 14.4f}, qm::darken(sand, 0.86f));
    strip->mark("no_outline");

    // Foam where the sea meets the beach: two soft white bands just above the water line that
    // breathe in and out (the water itself draws without depth, so it has no foam of its own).
    {
        static qm::MaterialRef foam_mat = [] {
            auto f = qm::make_translucent({1, 1, 1, 0.55f}, true);
            f->casts_shadow = false;
            return f;
        }();
        auto ring = [&](double from, double to, float y) {
            auto a = v2(island::offset(outline, from)), b = v2(island::offset(outline, to));
            auto fm = std::make_shared<qm::Mesh>();
            qm::mesh::add_band(*fm, a, y, {1, 1, 1, 0}, b, y, {1, 1, 1, 1});
            qm::mesh::add_band(*fm, b, y, {1, 1, 1, 1}, v2(island::offset(outline, to + 0.25)), y,
                               {1, 1, 1, 0});
            for (auto& vtx : fm->verts) vtx.normal = {0, 1, 0};
            auto m = foam_mat->clone();
            m->vertex_colors = true;
            qm::Node* f = scene_.create("Foam");
            f->set_mesh(fm, m);
            f->mesh->cast_shadow = false;
            f->mark("no_toon");
            return f;
        };
        qm::Node* f1 = ring(0.25, 0.55, -0.33f);
        qm::Node* f2 = ring(0.7, 0.95, -0.34f);
        f1->on_process = [](qm::Node& n, double) {
            n.modulate.a = 0.75f + 0.25f * std::sin(float(n.scene().time()) * 1.3f);
        };
        f2->on_process = [](qm::Node& n, double) {
            n.modulate.a = 0.45f + 0.35f * std::sin(float(n.scene().time()) * 1.3f + 2.0f);
        };
    }

    for (const island::Rock& rk : island::shore_rocks(index, outline, slope))
        model(rk.model, {float(rk.x), float(rk.y), float(rk.z)}, vec3(float(rk.scale)),
              float(rk.yaw));
}

void World::build_pier() {
    for (float x : {-2.5f, 0.0f, 2.5f})
        for (float z : {-13.75f, -11.25f, -8.75f, -6.25f}) {
            model("pirate/platform.glb", {x, -0.09f, z});
            if (z != -6.25f) model("pirate/structure-platform-dock.glb", {x, -1.2f, z});
        }
    box({7.6f, 0.12f, 0.7f}, {0, -0.02f, -4.7f}, rgb_hex(0xB98A57));
    // Rope posts along the pier's sides.
    for (float z : {-14.9f, -12.5f, -10.0f, -7.5f})
        for (float x : {-3.65f, 3.65f})
            cyl(nullptr, 0.1f, 0.12f, 0.7f, {x, 0.3f, z}, rgb_hex(0x7A5230), 8);

    dock_ext = scene_.create("DockExt");
    for (float x : {5.0f, 7.5f, 10.0f})
        for (float z : {-13.75f, -11.25f, -8.75f}) {
            model("pirate/platform.glb", {x, -0.09f, z}, vec3(1), 0, dock_ext);
            model("pirate/structure-platform-dock.glb", {x, -1.2f, z}, vec3(1), 0, dock_ext);
        }
    dock_ext->hide();

    qm::Node* b = model("watercraft/buoy-flag.glb", {0, -0.2f, -17.5f});
    (void)b;
    model("watercraft/buoy.glb", {-6, -0.2f, -19});
    model("watercraft/buoy.glb", {7, -0.2f, -20.5f});
}

void World::tray_table(const vec3& pos, float w, float d, const qm::Color& apron) {
    qm::Node* t = scene_.create("TrayTable");
    t->set_position(pos);
    const qm::Color wood = rgb_hex(0xB98A57), steel = rgb_hex(0xC9D1D9);
    for (int cx = -1; cx <= 1; cx += 2)
        for (int cz = -1; cz <= 1; cz += 2)
            box({0.1f, 0.8f, 0.1f},
                {(w / 2 - 0.08f) * float(cx), 0.4f, (d / 2 - 0.08f) * float(cz)}, wood, t);
    box({w, 0.06f, d}, {0, 0.8f, 0}, wood, t);
    box({w + 0.02f, 0.16f, 0.04f}, {0, 0.7f, d / 2}, apron, t);
    box({w + 0.02f, 0.16f, 0.04f}, {0, 0.7f, -d / 2}, apron, t);
    box({0.04f, 0.16f, d + 0.02f}, {w / 2, 0.7f, 0}, apron, t);
    box({0.04f, 0.16f, d + 0.02f}, {-w / 2, 0.7f, 0}, apron, t);
    // The tray: a steel sheet whose top is at the table height the stores stand on.
    box({w - 0.1f, 0.06f, d - 0.1f}, {0, float(harbour::TRAY_TOP) - 0.03f, 0}, steel, t);
    box({w - 0.1f, 0.08f, 0.03f}, {0, float(harbour::TRAY_TOP), d / 2 - 0.05f}, steel, t);
    box({w - 0.1f, 0.08f, 0.03f}, {0, float(harbour::TRAY_TOP), -d / 2 + 0.05f}, steel, t);
    box({0.03f, 0.08f, d - 0.1f}, {w / 2 - 0.05f, float(harbour::TRAY_TOP), 0}, steel, t);
    box({0.03f, 0.08f, d - 0.1f}, {-w / 2 + 0.05f, float(harbour::TRAY_TOP), 0}, steel, t);
    box({w - 0.16f, 0.05f, d - 0.16f}, {0, 0.25f, 0}, wood, t);
}

void World::build_props() {
    meshy("props/stock_crate.glb", {0, 0, -3.8f}, {1.9f, 1.25f, 2.2f}, 0, nullptr, true);
    machine = meshy("props/processor.glb", {-5.85f, 0, -0.6f}, {2.2f, 2.0f, 1.8f});
    meshy("props/counter.glb", {3.5f, 0, 0.6f}, {3.0f, 1.7f, 1.5f}, 0, nullptr, true);
    meshy("props/register.glb", {6.6f, 0, 0.6f}, {1.3f, 1.6f, 1.2f});
    tray_table({-3.95f, 0, -0.5f}, 1.1f, 1.6f, rgb_hex(0x3D8BFF));
    tray_table({-5.5f, 0, 2.0f}, 1.7f, 1.15f, rgb_hex(0x4CC94F));
}

// ---- helpers ------------------------------------------------------------------------------

qm::Node* World::model(std::string_view path, const vec3& pos, const vec3& scale, float yaw,
                       qm::Node* parent) {
    qm::Node* p = parent ? parent : scene_.root();
    qm::Node* n = models::instance(scene_, path, p);
    if (!n) {
        // A missing model: an empty placeholder keeps the scene's shape.
        n = scene_.create(std::string(path), p);
        ++missing_models;
    }
    n->set_position(pos);
    n->set_scale(scale);
    n->set_yaw(yaw);
    if (path.rfind("watercraft/boat", 0) == 0 || path.rfind("watercraft/buoy", 0) == 0)
        Style::get().bob(n, 0.1f, float(rng_.range(1.1, 1.6)));
    else if (path.rfind("watercraft/ship", 0) == 0)
        Style::get().bob(n, 0.06f, float(rng_.range(0.6, 0.9)));
    return n;
}

qm::Node* World::boat(std::string_view path, const vec3& pos, float yaw) {
    qm::Node* n = model(path, pos, vec3(1), yaw);
    boats.push_back(n->handle());
    return n;
}

qm::Node* World::meshy(std::string_view path, const vec3& pos, const vec3& size, float yaw,
                       qm::Node* parent, bool stretch) {
    return fit_model("meshy/" + std::string(path), pos, size, yaw, parent, stretch);
}

qm::Node* World::fit_model(std::string_view full_path, const vec3& pos, const vec3& size, float yaw,
                           qm::Node* parent, bool stretch) {
    qm::Node* p = parent ? parent : scene_.root();
    qm::Node* n = StackView::fitted_model(scene_, full_path, size, stretch);
    if (n) {
        p->add_child(n);
    } else {
        qm::err_line("quaymora: model " + std::string(full_path) + " is missing");
        n = scene_.create(std::string(full_path), p);
        ++missing_models;
    }
    n->set_position(pos);
    n->set_yaw(yaw);
    return n;
}

qm::MaterialRef World::mat(const qm::Color& c, float roughness) {
    const uint64_t k =
        uint64_t(qm::pack_color(c)) << 16 | uint64_t(std::clamp(roughness, 0.0f, 1.0f) * 1000);
    qm::MaterialRef& m = mats_[k];
    if (!m) m = qm::make_material(c, roughness);
    return m;
}

qm::Node* World::box(const vec3& size, const vec3& pos, const qm::Color& c, qm::Node* parent) {
    static qm::MeshRef unit = qm::mesh::box(vec3(1));
    qm::Node* n = scene_.create("box", parent);
    // One shared unit cube scaled per box: boxes of one colour batch into one draw.
    qm::Node* m = scene_.create("", n);
    m->set_mesh(unit, mat(c));
    m->set_scale(size);
    n->set_position(pos);
    return n;
}

qm::Node* World::cyl(qm::Node* parent, float top_r, float bottom_r, float h, const vec3& pos,
                     const qm::Color& c, int seg) {
    // Shapes are shared by size, so the many shells, turrets and flags batch into few draws.
    static std::map<std::tuple<float, float, float, int>, qm::MeshRef> shapes;
    qm::MeshRef& m = shapes[{top_r, bottom_r, h, seg}];
    if (!m) m = qm::mesh::cylinder(top_r, bottom_r, h, seg);
    qm::Node* n = scene_.create("cyl", parent);
    n->set_mesh(m, mat(c));
    n->set_position(pos);
    return n;
}

Label3D World::label3d(std::string_view text, const vec3& pos, int size, qm::Node* parent) {
    Label3D l(scene_, parent ? parent : scene_.root(), pos, size);
    l.set_text(text);
    return l;
}
