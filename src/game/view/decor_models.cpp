// The decorations' built-in models. Sizes are metres on a harbour where a person is about 1.55
// tall; each model stands on its origin with its front toward +z (the side the camera sees).
#include "game/view/decor_models.h"

#include <cmath>
#include <unordered_map>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/state/decor.h"
#include "game/view/models.h"
#include "game/view/style.h"

namespace decor_models {

namespace {

using models::col;
using models::Kit;
using models::place;
using qm::vec3;

// The catalogue's shared colours: wood, stone and gold.
const qm::Color WOOD = col(0x8A5A34), STONE = col(0xB9B4A8), GOLD = col(0xFFC83D);
const qm::Color WOOD_LT = col(0xA8744A), STONE_DK = col(0x97928A), STONE_LT = col(0xD3CFC6);

// What a decoration is made of: the ordinary parts in one vertex-coloured mesh, the parts with
// a material of their own (glow, water), and one moving part on its own node (the fountain's
// fish, which bobs).
enum class Look : unsigned char { Glow, SoftGlow, Water };
struct Special {
    Look look;
    Kit kit;
};
struct Piece {
    Kit plain;
    bool has_plain = false;
    std::vector<Special> special;
    Kit& kit() {
        has_plain = true;
        return plain;
    }
    Kit& kit(Look look) {
        for (Special& s : special)
            if (s.look == look) return s.kit;
        special.push_back({look, Kit()});
        return special.back().kit;
    }
};
struct Model {
    Piece body;
    Piece mover;
    vec3 mover_at{0.0f};
    vec3 mover_rot{0.0f};
    bool has_mover = false;
};

const qm::MaterialRef& material(Look look) {
    static std::unordered_map<int, qm::MaterialRef> cache;
    auto it = cache.find(int(look));
    if (it != cache.end()) return it->second;
    qm::MaterialRef m;
    switch (look) {
        case Look::Glow: {
            // The lanterns: paper lit from inside, bright enough to feed the glow.
            const qm::Color c = col(0xFF8A2A);
            m = qm::make_material(c, 0.6f);
            m->emission = col(0xFFA040);
            m->emission_energy = 1.4f;
            break;
        }
        case Look::SoftGlow:
            // Polished gold that shines a little of its own.
            m = qm::make_material(GOLD, 0.35f);
            m->metallic = 0.7f;
            m->emission = GOLD;
            m->emission_energy = 0.35f;
            break;
        case Look::Water: {
            qm::Color c = col(0x5CCBF2);
            c.a = 0.82f;
            m = qm::make_translucent(c, false);
            m->roughness = 0.15f;
            break;
        }
    }
    return cache.emplace(int(look), m).first->second;
}

const qm::MeshRef& unit_box() {
    static qm::MeshRef m = qm::mesh::box(vec3(1));
    return m;
}
const qm::MeshRef& unit_ball() {
    static qm::MeshRef m = qm::mesh::sphere(1.0f, 12, 8);
    return m;
}
const qm::MeshRef& unit_cone() {
    static qm::MeshRef m = qm::mesh::cylinder(0.0f, 1.0f, 1.0f, 8);
    return m;
}

// A fish along +x (head at +x) in the frame `xf`: body, belly, tail, fins; `eyes` gets the eyes
// (they stay ordinary, black on white, even on a gold fish).
void fish(Kit& k, Kit& eyes, const qm::mat4& xf, float len, const qm::Color& body,
          const qm::Color& fin, const qm::Color& belly) {
    const float r = len * 0.5f;
    k.add(*unit_ball(), xf * place({0, 0, 0}, vec3(0), {r, r * 0.62f, r * 0.42f}), body);
    k.add(*unit_ball(),
          xf * place({r * 0.1f, -r * 0.2f, 0}, vec3(0), {r * 0.8f, r * 0.4f, r * 0.38f}), belly);
    // Tail: two flattened cones fanning out behind the body.
    for (float s : {1.0f, -1.0f})
        k.add(*unit_cone(),
              xf * place({-r * 1.15f, s * r * 0.22f, 0}, {0, 0, qm::PI / 2 + s * 0.55f},
                         {r * 0.36f, r * 0.6f, r * 0.1f}),
              fin);
    // Dorsal and side fins.
    k.add(*unit_cone(),
          xf * place({-r * 0.1f, r * 0.62f, 0}, {0, 0, 0.5f}, {r * 0.3f, r * 0.4f, r * 0.08f}),
          fin);
    for (float s : {1.0f, -1.0f})
        k.add(*unit_box(),
              xf * place({r * 0.15f, -r * 0.2f, s * r * 0.4f}, {s * 0.5f, 0, -0.4f},
                         {r * 0.36f, r * 0.06f, r * 0.2f}),
              fin);
    for (float s : {1.0f, -1.0f}) {
        eyes.add(*unit_ball(),
                 xf * place({r * 0.55f, r * 0.16f, s * r * 0.3f}, vec3(0), vec3(r * 0.15f)),
                 col(0xF4F4EE));
        eyes.add(*unit_ball(),
                 xf * place({r * 0.62f, r * 0.17f, s * r * 0.37f}, vec3(0), vec3(r * 0.08f)),
                 col(0x1D1F24));
    }
}

// Two 3 m wooden poles 6 m apart and nine small flags hanging from a sagging rope, each turned
// 45° so it hangs from a corner.
Model flags() {
    Model m;
    Kit& k = m.body.kit();
    const float top = 2.85f, sag = 0.55f;
    for (float x : {-3.0f, 3.0f}) {
        k.cyl(0.2f, 0.24f, 0.16f, {x, 0.08f, 0}, STONE, 10);
        k.cyl(0.06f, 0.075f, 3.0f, {x, 1.5f, 0}, WOOD, 8);
        k.ball(0.1f, {x, 3.05f, 0}, GOLD, vec3(1), 8, 6);
    }
    auto rope = [&](float t) {
        return vec3(-3.0f + 6.0f * t, top - sag * std::sin(qm::PI * t), 0);
    };
    std::vector<vec3> line;
    for (int i = 0; i <= 24; ++i) line.push_back(rope(float(i) / 24.0f));
    k.add(*qm::mesh::tube(line, 0.02f, 5), qm::mat4(1.0f), col(0xF4F4EE));
    const uint32_t cols[] = {0xE5483D, 0xFFC83D, 0x3D8BFF, 0x4CC94F, 0xA35BE6};
    for (int i = 0; i < 9; ++i) {
        const vec3 p = rope(float(i + 1) / 10.0f) - vec3(0, 0.2f, 0);
        k.box({0.28f, 0.28f, 0.025f}, p, col(cols[i % 5]), {0, 0, qm::PI / 4});
    }
    return m;
}

// Three terracotta pots in a row, green bushes in them and a pink, a yellow and a purple flower.
Model pots() {
    Model m;
    Kit& k = m.body.kit();
    const qm::Color clay = col(0xC8643C), rim = col(0xDB7B4E), soil = col(0x5A3E2B);
    const qm::Color leaf = col(0x4CAF50), leaf_dk = col(0x3B8E42);
    const uint32_t petal[] = {0xFF7AB6, 0xFFD23D, 0xA35BE6};
    const uint32_t heart[] = {0xFFE27A, 0xFF8A3D, 0xFFE27A};
    for (int i = 0; i < 3; ++i) {
        const float x = -0.85f + 0.85f * float(i);
        k.cyl(0.3f, 0.22f, 0.46f, {x, 0.23f, 0}, clay, 12);
        k.cyl(0.34f, 0.34f, 0.08f, {x, 0.48f, 0}, rim, 12);
        k.cyl(0.28f, 0.28f, 0.02f, {x, 0.52f, 0}, soil, 12);
        k.ball(0.22f, {x, 0.68f, 0}, leaf, vec3(1), 9, 6);
        k.ball(0.16f, {x + 0.15f, 0.62f, 0.06f}, leaf_dk, vec3(1), 8, 5);
        k.ball(0.15f, {x - 0.14f, 0.62f, -0.04f}, leaf_dk, vec3(1), 8, 5);
        k.ball(0.14f, {x, 0.64f, 0.15f}, leaf, vec3(1), 8, 5);
        const vec3 head{x + 0.04f, 1.1f, 0.06f};
        k.box({0.035f, 0.36f, 0.035f}, head - vec3(0, 0.2f, 0), leaf_dk);
        for (int p = 0; p < 6; ++p) {
            const float a = float(p) * qm::TAU / 6;
            k.ball(0.09f, head + vec3(0.12f * std::sin(a), 0, 0.12f * std::cos(a)), col(petal[i]),
                   {1, 0.45f, 1}, 8, 5);
        }
        k.ball(0.065f, head + vec3(0, 0.03f, 0), col(heart[i]), vec3(1), 8, 5);
    }
    return m;
}

// A wooden bench with a backrest on dark iron legs, a little larger than life so it reads from
// the harbour's camera.
Model bench() {
    Model m;
    Kit& k = m.body.kit();
    const qm::Color iron = col(0x34383F);
    const float S = 1.2f;
    auto v = [S](float x, float y, float z) { return vec3(x, y, z) * S; };
    for (float x : {-0.78f, 0.78f}) {
        k.box(v(0.07f, 0.46f, 0.07f), v(x, 0.23f, 0.18f), iron);
        k.box(v(0.07f, 0.98f, 0.07f), v(x, 0.49f, -0.2f), iron, {-0.1f, 0, 0});
        k.box(v(0.07f, 0.05f, 0.52f), v(x, 0.66f, -0.01f), iron);
        k.box(v(0.07f, 0.05f, 0.44f), v(x, 0.42f, -0.01f), iron);
    }
    for (int i = 0; i < 3; ++i)
        k.box(v(1.8f, 0.06f, 0.14f), v(0, 0.47f, -0.14f + 0.16f * float(i)),
              i % 2 ? WOOD_LT : WOOD);
    for (int i = 0; i < 2; ++i)
        k.box(v(1.8f, 0.13f, 0.05f), v(0, 0.68f + 0.2f * float(i), -0.23f - 0.02f * float(i)),
              i % 2 ? WOOD : WOOD_LT, {-0.1f, 0, 0});
    return m;
}

// A dark-grey upright anchor about 3.4 m tall on a low stone: ring, cross-bar, shank, the
// curved arms and a fluke at each end, a coil of rope round the shank.
Model anchor() {
    Model m;
    Kit& k = m.body.kit();
    const qm::Color iron = col(0x4A5058), iron_lt = col(0x5E6670);
    k.box({1.6f, 0.1f, 1.1f}, {0, 0.05f, 0}, STONE_DK);
    k.box({1.45f, 0.2f, 0.95f}, {0, 0.18f, 0}, STONE);
    const float cy = 1.35f, R = 0.95f;
    const int seg = 10;
    const float a0 = -1.31f, a1 = 1.31f;  // ±75° from straight down
    for (int i = 0; i < seg; ++i) {
        const float am = a0 + (a1 - a0) * (float(i) + 0.5f) / float(seg);
        const float len = 2.0f * R * std::sin((a1 - a0) / float(seg) / 2.0f) * 1.12f;
        k.box({len, 0.2f, 0.22f}, {R * std::sin(am), cy - R * std::cos(am), 0}, iron, {0, 0, am});
    }
    k.ball(0.2f, {0, cy - R, 0}, iron_lt, vec3(1), 10, 6);
    for (float s : {1.0f, -1.0f}) {
        const vec3 tip{s * R * std::sin(a1), cy - R * std::cos(a1), 0};
        // Outward along the arm's end: (cos a, sin a) on the right, mirrored on the left.
        const vec3 dir{s * std::cos(a1), std::sin(a1), 0};
        k.add(*unit_cone(),
              place(tip + dir * 0.18f, {0, 0, -s * (qm::PI / 2 - a1)}, {0.3f, 0.5f, 0.1f}),
              iron_lt);
    }
    k.box({0.24f, 2.35f, 0.24f}, {0, 1.6f, 0}, iron);
    k.box({1.5f, 0.18f, 0.2f}, {0, 2.58f, 0}, iron_lt);
    for (float s : {1.0f, -1.0f}) k.ball(0.13f, {s * 0.78f, 2.58f, 0}, iron_lt, vec3(1), 8, 6);
    k.torus(0.16f, 0.32f, {0, 3.06f, 0}, iron, {qm::PI / 2, 0, 0}, 20, 6);
    k.torus(0.1f, 0.26f, {0, 2.05f, 0}, col(0xD9B77A), vec3(0), 16, 6);
    k.torus(0.1f, 0.26f, {0, 1.93f, 0}, col(0xC9A366), vec3(0), 16, 6);
    return m;
}

// A stone basin of water round a stone column, a small bowl on top and an orange fish leaping
// out of it (its own node: it bobs).
Model fountain() {
    Model m;
    Kit& k = m.body.kit();
    k.cyl(1.42f, 1.46f, 0.12f, {0, 0.06f, 0}, STONE_DK, 24);
    k.cyl(1.25f, 1.3f, 0.5f, {0, 0.36f, 0}, STONE, 24);
    k.torus(1.04f, 1.34f, {0, 0.62f, 0}, STONE_LT, vec3(0), 28, 6);
    k.cyl(0.3f, 0.34f, 0.14f, {0, 0.62f, 0}, STONE_DK, 12);
    k.cyl(0.18f, 0.24f, 1.1f, {0, 1.15f, 0}, STONE, 12);
    k.cyl(0.28f, 0.28f, 0.08f, {0, 1.2f, 0}, STONE_LT, 12);
    k.cyl(0.52f, 0.2f, 0.24f, {0, 1.8f, 0}, STONE, 14);
    k.torus(0.44f, 0.56f, {0, 1.92f, 0}, STONE_LT, vec3(0), 18, 5);
    Kit& water = m.body.kit(Look::Water);
    water.cyl(1.08f, 1.08f, 0.06f, {0, 0.58f, 0}, qm::Color{1, 1, 1, 1}, 24);
    water.cyl(0.46f, 0.46f, 0.04f, {0, 1.9f, 0}, qm::Color{1, 1, 1, 1}, 14);
    // Drops falling from the bowl's rim into the basin.
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * qm::TAU / 6 + 0.3f;
        for (int j = 0; j < 3; ++j) {
            const float r = 0.6f + 0.12f * float(j), y = 1.7f - 0.38f * float(j);
            water.ball(0.05f, {r * std::sin(a), y, r * std::cos(a)}, qm::Color{1, 1, 1, 1},
                       {1, 1.6f, 1}, 6, 4);
        }
    }
    m.has_mover = true;
    m.mover_at = {0, 2.3f, 0};
    m.mover_rot = {0, -0.5f, 0.5f};
    Kit& f = m.mover.kit();
    fish(f, f, qm::mat4(1.0f), 0.75f, col(0xFF8A3D), col(0xFF6A2A), col(0xFFC07A));
    return m;
}

// A grey captain on a stone plinth: boots, coat and belt, a bearded head under a dark cap with
// a gold badge, one arm at the side and one raised.
Model statue() {
    Model m;
    Kit& k = m.body.kit();
    k.box({1.4f, 0.12f, 1.4f}, {0, 0.06f, 0}, STONE_DK);
    k.box({1.2f, 0.86f, 1.2f}, {0, 0.55f, 0}, STONE);
    k.box({1.34f, 0.14f, 1.34f}, {0, 1.02f, 0}, STONE_LT);
    k.box({0.5f, 0.2f, 0.03f}, {0, 0.6f, 0.61f}, GOLD);
    const qm::Color grey = col(0x9AA0A8), grey_dk = col(0x787E87), cap = col(0x3A3F4A);
    const float base = 1.09f;
    for (float x : {-0.12f, 0.12f}) {
        k.box({0.2f, 0.14f, 0.28f}, {x, base + 0.07f, 0.03f}, grey_dk);
        k.box({0.18f, 0.56f, 0.2f}, {x, base + 0.42f, 0}, grey);
    }
    k.box({0.52f, 0.3f, 0.32f}, {0, base + 0.62f, 0}, grey_dk);
    k.rbox({0.56f, 0.68f, 0.36f}, 0.1f, {0, base + 0.98f, 0}, grey);
    k.box({0.58f, 0.08f, 0.38f}, {0, base + 0.78f, 0}, grey_dk);
    for (int i = 0; i < 3; ++i)
        k.box({0.05f, 0.05f, 0.02f}, {0, base + 0.9f + 0.14f * float(i), 0.185f}, grey_dk);
    // The arm at the side and the raised one, both from the shoulders.
    k.box({0.14f, 0.6f, 0.16f}, {0.35f, base + 0.98f, 0}, grey, {0, 0, 0.12f});
    const vec3 shoulder{-0.33f, base + 1.25f, 0};
    const float lift = 0.55f;
    const vec3 up{-std::sin(lift), std::cos(lift), 0};
    k.box({0.14f, 0.62f, 0.16f}, shoulder + up * 0.31f, grey, {0, 0, lift});
    k.ball(0.09f, shoulder + up * 0.64f, grey, vec3(1), 8, 6);
    k.cyl(0.08f, 0.09f, 0.1f, {0, base + 1.36f, 0}, grey, 8);
    k.ball(0.2f, {0, base + 1.56f, 0}, grey, vec3(1), 12, 8);
    k.ball(0.16f, {0, base + 1.44f, 0.1f}, grey_dk, {1, 0.8f, 0.7f}, 10, 6);
    k.cyl(0.21f, 0.2f, 0.14f, {0, base + 1.72f, 0}, cap, 12);
    k.cyl(0.25f, 0.22f, 0.1f, {0, base + 1.83f, -0.01f}, cap, 14);
    k.box({0.32f, 0.04f, 0.16f}, {0, base + 1.67f, 0.22f}, cap, {0.2f, 0, 0});
    k.box({0.08f, 0.07f, 0.02f}, {0, base + 1.74f, 0.215f}, GOLD);
    return m;
}

// A red gate of two posts, a lintel and a wider top beam with lifted ends, a gold plaque, and
// three orange lanterns hanging from the lintel, lit.
Model arch() {
    Model m;
    Kit& k = m.body.kit();
    const qm::Color red = col(0xD63A2F), red_dk = col(0xA62A22), cap = col(0x3A2A20);
    for (float x : {-1.7f, 1.7f}) {
        k.box({0.56f, 0.3f, 0.56f}, {x, 0.15f, 0}, STONE);
        k.box({0.32f, 3.0f, 0.32f}, {x, 1.6f, 0}, red);
    }
    k.box({4.0f, 0.3f, 0.4f}, {0, 2.85f, 0}, red_dk);
    k.box({4.5f, 0.2f, 0.52f}, {0, 3.26f, 0}, red);
    for (float s : {1.0f, -1.0f})
        k.box({0.6f, 0.2f, 0.52f}, {s * 2.45f, 3.33f, 0}, red, {0, 0, s * 0.32f});
    k.box({0.16f, 0.3f, 0.3f}, {-0.9f, 3.06f, 0}, red_dk);
    k.box({0.16f, 0.3f, 0.3f}, {0.9f, 3.06f, 0}, red_dk);
    k.box({0.7f, 0.34f, 0.06f}, {0, 3.05f, 0.2f}, GOLD);
    Kit& glow = m.body.kit(Look::Glow);
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        k.box({0.03f, 0.34f, 0.03f}, {x, 2.53f, 0}, cap);
        k.cyl(0.13f, 0.13f, 0.07f, {x, 2.37f, 0}, cap, 10);
        k.cyl(0.13f, 0.13f, 0.07f, {x, 1.83f, 0}, cap, 10);
        k.box({0.03f, 0.16f, 0.03f}, {x, 1.72f, 0}, GOLD);
        glow.ball(0.24f, {x, 2.1f, 0}, qm::Color{1, 1, 1, 1}, {1, 1.2f, 1}, 12, 8);
    }
    return m;
}

// A gold fish leaping from a stone plinth: polished, shining softly.
Model goldfish() {
    Model m;
    Kit& k = m.body.kit();
    k.box({1.16f, 0.1f, 1.16f}, {0, 0.05f, 0}, STONE_DK);
    k.box({1.0f, 0.86f, 1.0f}, {0, 0.53f, 0}, STONE);
    k.box({1.12f, 0.12f, 1.12f}, {0, 1.0f, 0}, STONE_LT);
    k.cyl(0.1f, 0.16f, 0.36f, {0, 1.22f, 0}, STONE, 10);
    Kit& gold = m.body.kit(Look::SoftGlow);
    const qm::Color w{1, 1, 1, 1};
    fish(gold, k, place({0, 1.62f, 0}, {0, -0.35f, 0.42f}), 0.95f, w, w, w);
    return m;
}

struct Entry {
    std::string_view id;
    Model (*build)();
    float yaw;  // turn of the whole piece at its place
    // Ground it covers, in its own frame: capsules (x0, z0, x1, z1, radius).
    std::vector<harbour::Obstacle> covers;
};

const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = {
        {"flags", flags, 0.0f, {{-3, 0, -3, 0, 0.22}, {3, 0, 3, 0, 0.22}}},
        // The row turned to face the harbour's camera, so no pot hides behind another.
        {"pots", pots, -0.7f, {{-0.85, 0, 0.85, 0, 0.4}}},
        {"bench", bench, qm::PI / 2, {{-1.05, 0, 1.05, 0, 0.4}}},
        {"anchor", anchor, 0.0f, {{-0.5, 0, 0.5, 0, 0.55}}},
        {"fountain", fountain, 0.0f, {{0, 0, 0, 0, 1.4}}},
        {"statue", statue, 0.0f, {{0, 0, 0, 0, 0.78}}},
        {"arch", arch, 0.0f, {{-1.7, 0, -1.7, 0, 0.32}, {1.7, 0, 1.7, 0, 0.32}}},
        {"goldfish", goldfish, 0.0f, {{0, 0, 0, 0, 0.66}}},
    };
    return list;
}

const Entry* entry(std::string_view id) {
    for (const Entry& e : entries())
        if (e.id == id) return &e;
    return nullptr;
}

// The meshes of one model, made once per run and shared by every harbour that shows it.
struct Built {
    qm::MeshRef body;
    std::vector<std::pair<qm::MeshRef, qm::MaterialRef>> body_special;
    qm::MeshRef mover;
    std::vector<std::pair<qm::MeshRef, qm::MaterialRef>> mover_special;
    vec3 mover_at{0.0f}, mover_rot{0.0f};
    bool has_mover = false;
};

void attach(qm::Scene& scene, qm::Node* under, const qm::MeshRef& plain,
            const std::vector<std::pair<qm::MeshRef, qm::MaterialRef>>& special) {
    if (plain) models::kit_node(scene, plain, under, "body");
    for (const auto& [mesh, mat] : special) {
        qm::Node* n = scene.create("glow", under);
        n->set_mesh(mesh, mat);
    }
}

}  // namespace

std::string path(std::string_view id) {
    return "decor/" + std::string(id) + ".glb";
}

void register_models() {
    for (const Entry& e : entries()) {
        auto cache = std::make_shared<Built>();
        auto make = e.build;
        const std::string name = path(e.id);
        models::register_builder(name, [cache, make, name](qm::Scene& s, qm::Node* parent) {
            if (!cache->body && !cache->has_mover) {
                Model m = make();
                auto take = [&](Piece& p, qm::MeshRef& plain,
                                std::vector<std::pair<qm::MeshRef, qm::MaterialRef>>& special) {
                    if (p.has_plain) {
                        plain = p.plain.mesh;
                        plain->name = name;
                    }
                    for (Special& sp : p.special)
                        special.emplace_back(sp.kit.mesh, material(sp.look));
                };
                take(m.body, cache->body, cache->body_special);
                if (m.has_mover) {
                    take(m.mover, cache->mover, cache->mover_special);
                    cache->mover_at = m.mover_at;
                    cache->mover_rot = m.mover_rot;
                    cache->has_mover = true;
                }
            }
            qm::Node* root = models::make_node(s, parent, name);
            attach(s, root, cache->body, cache->body_special);
            if (cache->has_mover) {
                qm::Node* mv = s.create("mover", root);
                mv->set_position(cache->mover_at);
                mv->set_euler(cache->mover_rot);
                attach(s, mv, cache->mover, cache->mover_special);
            }
            return root;
        });
    }
}

qm::Node* place(qm::Scene& scene, std::string_view id, qm::Node* parent) {
    const Decor::Item& it = Decor::item(id);
    const Entry* e = entry(id);
    if (!it.valid() || !e) return nullptr;
    qm::Node* holder = models::make_node(scene, parent, "decor_" + std::string(id));
    holder->set_position({float(it.x), 0.0f, float(it.z)});
    holder->set_yaw(e->yaw);
    qm::Node* model = models::instance(scene, path(id), holder);
    if (model)
        if (qm::Node* mover = model->find("mover")) Style::get().bob(mover, 0.1f, 1.2f);
    return holder;
}

void footprint(std::string_view id, std::vector<harbour::Obstacle>& out) {
    const Decor::Item& it = Decor::item(id);
    const Entry* e = entry(id);
    if (!it.valid() || !e) return;
    const double c = std::cos(double(e->yaw)), s = std::sin(double(e->yaw));
    // A turn by yaw θ takes the local (x, z) to (x cos θ + z sin θ, −x sin θ + z cos θ).
    auto at = [&](double x, double z, double& ox, double& oz) {
        ox = it.x + x * c + z * s;
        oz = it.z - x * s + z * c;
    };
    for (const harbour::Obstacle& o : e->covers) {
        harbour::Obstacle w{0, 0, 0, 0, o.r};
        at(o.x0, o.z0, w.x0, w.z0);
        at(o.x1, o.z1, w.x1, w.z1);
        out.push_back(w);
    }
}

}  // namespace decor_models
