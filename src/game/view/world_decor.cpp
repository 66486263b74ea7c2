// Each harbour's own decorations, the palms, the beach toys, the lighthouse and the decorations
// that grow with the lighthouse level.
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/state/data.h"
#include "game/state/game_state.h"
#include "game/view/models.h"
#include "game/view/style.h"
#include "game/view/world.h"

using qm::vec3;

namespace {
qm::Color hexc(uint32_t v) {
    return models::col(v);
}
}  // namespace

// The harbour's own set goes first, then palms everywhere but in harbour 3, then toys in harbours
// 0, 1 and 4, so harbour 2 gets palms but no toys. These steps share rng_, so an added draw in one
// shifts the random values of whatever is built after it.
void World::build_decor() {
    per_harbour();
    if (index != 3) palms();
    if (index == 0 || index == 1 || index == 4) beach_toys();
}

// Plants six palms at fixed places, with three grass tufts around each. Only the last sway value
// and the tuft sizes are random, so the palms stand in the same spots in each harbour that has
// them, and new scenery must keep clear of those.
void World::palms() {
    struct P {
        float x, z, s, yaw;
    };
    constexpr P PALMS[] = {{-14.2f, 8.6f, 1.1f, 0.3f},  {-9, 15.4f, 0.9f, 1.4f},
                           {14.6f, 13.0f, 1.15f, 2.2f}, {-14.4f, -1.0f, 0.95f, 4.0f},
                           {12.8f, -4.5f, 1.0f, 0.9f},  {4.6f, 15.2f, 0.8f, 2.6f}};
    for (const P& p : PALMS) {
        // The whole part of x picks the model, so a palm keeps its shape at every start: -14.2
        // becomes -14, which is even and bent, while -9 is odd and gives the one straight palm.
        // The test is against 0 because -9 % 2 is -1 in C++, not 1.
        const bool even = (int(std::trunc(p.x)) % 2) == 0;
        qm::Node* palm =
            model(even ? "pirate/palm-detailed-bend.glb" : "pirate/palm-detailed-straight.glb",
                  {p.x, 0, p.z}, vec3(p.s), p.yaw);
        Style::get().sway(palm, 0.045f, float(rng_.range(0.9, 1.4)));
        // Steps of 2.1 radians are about a third of a turn, so the tufts ring the trunk at 1.3
        // units. For the first palm, yaw 0.3 puts a tuft near (-13.8, 9.8). The angle also serves
        // as the tuft's own yaw.
        for (float a : {p.yaw, p.yaw + 2.1f, p.yaw + 4.2f}) {
            qm::Node* g = model("pirate/grass-plant.glb",
                                {p.x + 1.3f * std::sin(a), 0, p.z + 1.3f * std::cos(a)},
                                vec3(float(rng_.range(0.55, 0.85))), a);
            Style::get().sway(g, 0.06f, float(rng_.range(1.2, 1.8)));
        }
    }
}

// Places the set for one harbour by `index`; an index outside 0 to 4 adds nothing. What must count
// as a moored boat goes through boat(), because model() alone does not put it in `boats`, and the
// order of the boat() calls is the order of that list.
void World::per_harbour() {
    switch (index) {
        case 0:
            model("pirate/structure-watchtower.glb", {-14.8f, -0.6f, -9.6f}, vec3(1), 0.4f);
            model("pirate/rocks-sand-a.glb", {-12.6f, -0.2f, 16.8f}, vec3(1.1f), 0.5f);
            model("pirate/rocks-sand-b.glb", {15.6f, -0.3f, -6.6f}, vec3(0.9f), 1.5f);
            model("pirate/rocks-sand-c.glb", {-16.2f, -0.3f, 3.5f}, vec3(1.0f), 2.5f);
            model("pirate/barrel.glb", {-1.6f, 0, 16.6f}, vec3(1), 0.2f);
            model("pirate/barrel.glb", {-0.8f, 0, 17.2f}, vec3(0.9f), 1.2f);
            model("pirate/crate-bottles.glb", {0.6f, 0, 16.8f}, vec3(1), -0.2f);
            model("pirate/cargo-pile.glb", {2.6f, 0, 17.0f}, vec3(1), 0.3f);
            boat("watercraft/boat-row-small.glb", {-7.5f, -0.35f, -11.5f}, 0.6f);
            boat("watercraft/boat-fishing-small.glb", {9.5f, -0.35f, -17.5f}, -0.9f);
            model("pirate/grass.glb", {-11.5f, 0, 5.5f}, vec3(1.2f));
            model("pirate/grass.glb", {11.0f, 0, 9.0f}, vec3(1.0f), 1.0f);
            break;
        case 1:
            for (float x : {-6.0f, 7.0f, 14.6f}) {
                model("pirate/structure-roof.glb", {x, 0, 17.4f}, vec3(1), 0);
                model("pirate/crate-bottles.glb", {x + 1.8f, 0, 16.8f}, vec3(1), 0.4f);
            }
            for (float x : {-13.4f, 13.4f}) {
                qm::Node* f = model("pirate/flag-pennant.glb", {x, 0, -6.8f}, vec3(1), 0);
                Style::get().sway(f, 0.05f, 1.2f);
            }
            boat("watercraft/boat-sail-a.glb", {-10.5f, -0.35f, -15.0f}, 0.4f);
            boat("watercraft/boat-sail-b.glb", {12.0f, -0.35f, -17.0f}, -0.7f);
            boat("watercraft/boat-row-small.glb", {-6.5f, -0.35f, -11.0f}, 1.1f);
            model("pirate/barrel.glb", {-3.0f, 0, 16.8f}, vec3(1), 0.7f);
            model("pirate/rocks-sand-a.glb", {16.2f, -0.3f, 1.5f}, vec3(1.1f), 0.7f);
            break;
        case 2:
            // The two big ships stand far out and are placed with model(), so they stay out of
            // `boats`; the tug is this harbour's one moored boat.
            model("watercraft/ship-cargo-a.glb", {-26, -0.4f, -44}, vec3(1), 1.2f);
            model("watercraft/ship-ocean-liner.glb", {30, -0.4f, -58}, vec3(1), -1.0f);
            boat("watercraft/boat-tug-a.glb", {-9.0f, -0.35f, -13.5f}, 0.7f);
            // Two stacks of two containers, the upper pair 1.1 higher with the models swapped, so
            // each stack shows one of either kind. A change to the lower height or to an x has to
            // be made in both layers.
            model("watercraft/cargo-container-a.glb", {16.4f, 0, 3.0f}, vec3(1), qm::PI / 2);
            model("watercraft/cargo-container-b.glb", {17.6f, 0, 3.0f}, vec3(1), qm::PI / 2);
            model("watercraft/cargo-container-b.glb", {16.4f, 1.1f, 3.0f}, vec3(1), qm::PI / 2);
            model("watercraft/cargo-container-a.glb", {17.6f, 1.1f, 3.0f}, vec3(1), qm::PI / 2);
            model("pirate/cargo-pile.glb", {15.8f, 0, 7.0f}, vec3(1), 0.8f);
            model("pirate/structure-watchtower.glb", {-15.2f, -0.6f, -9.2f}, vec3(1), 0.3f);
            model("pirate/barrel.glb", {-1.0f, 0, 16.8f}, vec3(1), 0.4f);
            break;
        case 3: {
            // Each row is x, z, scale and yaw.
            const float R[][4] = {{-15.5f, -7.0f, 1.8f, 0.3f}, {15.8f, -6.5f, 1.6f, 1.1f},
                                  {-17.0f, 6.0f, 2.0f, 2.0f},  {17.2f, 8.0f, 1.9f, 2.8f},
                                  {-10.0f, 18.5f, 1.7f, 3.5f}, {11.0f, 19.0f, 2.1f, 4.4f}};
            for (const auto& r : R)
                model("pirate/rocks-a.glb", {r[0], -0.3f, r[1]}, vec3(r[2]), r[3]);
            // Each row is x, z and yaw; the size is the same for all floes.
            const float F[][3] = {
                {-9, -16, 0.4f}, {8, -19, 1.3f}, {-15, -22, 2.1f}, {14, -13, 0.9f}};
            for (const auto& f : F) {
                qm::Node* floe = box({2.2f, 0.3f, 1.6f}, {f[0], -0.3f, f[1]}, hexc(0xE8F6FF));
                floe->set_yaw(f[2]);
                Style::get().bob(floe, 0.06f, float(rng_.range(0.9, 1.3)));
            }
            boat("watercraft/boat-house-a.glb", {-10.0f, -0.35f, -12.0f}, 0.5f);
            boat("watercraft/boat-fishing-small.glb", {10.0f, -0.35f, -16.5f}, -0.8f);
            break;
        }
        case 4: {
            model("pirate/structure-roof.glb", {-7.0f, 0, 17.4f}, vec3(1), 0);
            model("pirate/structure-roof.glb", {8.0f, 0, 17.4f}, vec3(1), 0);
            model("pirate/patch-sand-foliage.glb", {-15.6f, 0, 10.5f}, vec3(1.2f), 0.3f);
            model("pirate/patch-sand-foliage.glb", {15.6f, 0, 6.0f}, vec3(1.0f), 1.3f);
            boat("watercraft/boat-sail-a.glb", {-11.0f, -0.35f, -16.0f}, 0.5f);
            boat("watercraft/boat-sail-b.glb", {12.5f, -0.35f, -14.5f}, -0.6f);
            boat("watercraft/boat-row-small.glb", {-6.0f, -0.35f, -10.8f}, 1.2f);
            model("pirate/chest.glb", {-2.0f, 0, 17.0f}, vec3(1), 0.3f);
            // A local generator with a fixed seed gives the same coral at each start and takes no
            // draws from rng_.
            qm::Rng reef(404);
            const uint32_t cols[] = {0xFF7A8A, 0xFFB547, 0xB36BFF, 0x4FE0C0};
            for (int i = 0; i < 22; ++i) {
                // All three values are drawn before the skip below, so changing the width of the
                // clear strip leaves the other pieces where they were.
                float x = float(reef.range(-16, 16)), z = float(reef.range(-15, -10));
                float h = float(reef.range(0.4, 1.0));
                // Keeps a strip ten units wide free in the middle, so fewer than 22 pieces may
                // stand. A skipped piece still uses up its turn in the colour cycle.
                if (std::abs(x) < 5) continue;
                // Half the height is added to -0.75 so that the foot stays at that depth whatever
                // h is: h = 0.4 reaches up to -0.35, h = 1.0 up to 0.25.
                box({0.35f, h, 0.35f}, {x, -0.75f + h / 2, z}, hexc(cols[i % 4]));
            }
            break;
        }
        default:
            break;
    }
}

// Stacks the castle from cylinders and cones under one root, so the parts use positions relative
// to (x, z). The colour is a darkened form of this harbour's sand, so `index` has to be set before
// the call.
void World::sandcastle(float x, float z) {
    const qm::Color c = qm::darken(hexc(Data::region_at(index).sand), 0.88f);
    qm::Node* root = scene_.create("Sandcastle");
    root->set_position({x, 0, z});
    cyl(root, 0.62f, 0.7f, 0.25f, {0, 0.12f, 0}, c, 12);
    for (int i = 0; i < 4; ++i) {
        // The corner towers stand at 45, 135, 225 and 315 degrees, about 0.3 from the middle on
        // both axes. Each reaches from the slab's top at 0.25 to 0.65, where its cone starts; a
        // change in one height means moving the parts above it.
        float a = qm::PI / 4 + float(i) * qm::PI / 2;
        vec3 p{0.42f * std::sin(a), 0, 0.42f * std::cos(a)};
        cyl(root, 0.12f, 0.14f, 0.4f, p + vec3(0, 0.45f, 0), c, 8);
        cyl(root, 0.0f, 0.16f, 0.2f, p + vec3(0, 0.75f, 0), qm::darken(c, 0.9f), 8);
    }
    cyl(root, 0.2f, 0.24f, 0.6f, {0, 0.55f, 0}, c, 10);
    cyl(root, 0.0f, 0.26f, 0.3f, {0, 1.0f, 0}, qm::darken(c, 0.9f), 10);
    box({0.02f, 0.3f, 0.02f}, {0, 1.25f, 0}, hexc(0x7A5230), root);
    // Centred 0.1 to the side, so the 0.2 wide flag begins at the pole instead of being cut
    // through by it.
    qm::Node* flag = box({0.2f, 0.12f, 0.02f}, {0.1f, 1.33f, 0}, hexc(0xE5483D), root);
    Style::get().sway(flag, 0.25f, 3.0f);
    decor_obst.push_back({x, z, x, z, 0.62});
}

// Builds a parasol and two loungers under one root and adds an obstacle for either lounger, none
// for the pole.
void World::umbrella(float x, float z, const qm::Color& c) {
    qm::Node* root = scene_.create("Umbrella");
    root->set_position({x, 0, z});
    cyl(root, 0.04f, 0.04f, 2.2f, {0, 1.1f, 0}, hexc(0xF4F4EE), 6);
    cyl(root, 0.0f, 1.3f, 0.45f, {0, 2.25f, 0}, c, 10);
    // A thin disc closes the open underside of the canopy cone, whose rim lies at about the same
    // height.
    cyl(root, 1.3f, 1.3f, 0.05f, {0, 2.02f, 0}, hexc(0xF4F4EE), 10);
    for (int side = -1; side <= 1; side += 2) {
        const float lx = 0.75f * float(side);
        qm::Node* l = scene_.create("Lounger", root);
        l->set_position({lx, 0, 0});
        box({0.5f, 0.08f, 1.0f}, {0, 0.3f, 0}, hexc(0xF4F4EE), l);
        box({0.5f, 0.08f, 0.4f}, {0, 0.45f, -0.45f}, hexc(0xF4F4EE), l)->set_euler({0.6f, 0, 0});
        // Bit 0 of i picks the side and bit 1 the end, which gives the four leg corners: i = 0 is
        // (-0.2, -0.4), i = 3 is (0.2, 0.4).
        for (int i = 0; i < 4; ++i)
            box({0.05f, 0.3f, 0.05f},
                {0.2f * ((i & 1) ? 1.f : -1.f), 0.15f, 0.4f * ((i & 2) ? 1.f : -1.f)},
                hexc(0xB98A57), l);
        box({0.45f, 0.02f, 0.8f}, {0, 0.35f, 0.05f}, side < 0 ? c : hexc(0xFFE27A), l);  // towel
        // Obstacles are in harbour coordinates, so the lounger's offset is added by hand; this
        // holds only while the root is not turned or scaled. The umbrella at (9.0, -4.2) gives its
        // left lounger x 8.25 and z from -4.7 to -3.7.
        decor_obst.push_back({x + lx, z - 0.5, x + lx, z + 0.5, 0.4});
    }
}

void World::beach_toys() {
    // The castles keep clear of the captain statue's and the fish fountain's places
    // (Decor::ITEMS), which are the same in every harbour.
    for (auto [x, z] : {std::pair{-11.4f, 10.2f}, {6.8f, 14.4f}, {0.9f, 6.9f}, {-3.6f, 13.8f}})
        sandcastle(x, z);
    const qm::Color bucket[] = {hexc(0xFF7A3D), hexc(0x3D8BFF), hexc(0xFFC83D), hexc(0x4CC94F)};
    // Row i stands about a unit to the side of castle i in the list above, so a castle that moves
    // needs its bucket moved too. Buckets add no obstacle.
    const float B[][2] = {{-10.4f, 10.9f}, {7.9f, 13.8f}, {2.0f, 7.5f}, {-2.6f, 14.4f}};
    for (int i = 0; i < 4; ++i) {
        qm::Node* b = scene_.create("Bucket");
        b->set_position({B[i][0], 0, B[i][1]});
        cyl(b, 0.16f, 0.12f, 0.24f, {0, 0.12f, 0}, bucket[i], 10);
        box({0.04f, 0.32f, 0.02f}, {0.22f, 0.16f, 0}, hexc(0xE5483D), b)->set_euler({0, 0, -0.5f});
        box({0.1f, 0.08f, 0.02f}, {0.3f, 0.02f, 0}, hexc(0xE5483D), b);
    }
    umbrella(-10.6f, -3.0f, hexc(0xE5483D));
    umbrella(9.0f, -4.2f, hexc(0x3D8BFF));
    umbrella(12.4f, 1.6f, hexc(0xFFC83D));
    // Shells and starfish land somewhere new on every start.
    for (int i = 0; i < 9; ++i) {
        float cx = float(rng_.range(-12.5, 12.5)), cz = float(rng_.range(-6.2, 15));
        // Clears the middle of the island by moving a spot eight units outward on its own side: x
        // = -3 becomes -11 and x = 5 becomes 13. This can go past the 12.5 of the draw, up to just
        // under 16.
        if (std::abs(cx) < 8 && cz < 4) cx += cx < 0 ? -8 : 8;
        for (int j = 0; j < 3; ++j) {
            // The braces make C++ evaluate the draws from left to right, x before z; in a plain
            // function call that order would be open.
            vec3 p{cx + float(rng_.range(-0.6, 0.6)), 0.03f, cz + float(rng_.range(-0.6, 0.6))};
            if (j == 2) {
                qm::Node* star = scene_.create("Starfish");
                star->set_position(p);
                // Five arms, 1.2566 radians or a fifth of a turn apart. Each is 0.2 long but
                // centred 0.08 out, so they overlap in the middle and leave no hole.
                for (int a = 0; a < 5; ++a)
                    box({0.06f, 0.03f, 0.2f},
                        {0.08f * std::sin(float(a) * 1.2566f), 0,
                         0.08f * std::cos(float(a) * 1.2566f)},
                        hexc(0xFF8A5C), star)
                        ->set_yaw(float(a) * 1.2566f);
            } else {
                cyl(nullptr, 0.0f, 0.09f, 0.06f, p, j ? hexc(0xFFE7D6) : hexc(0xF7C6D9), 6);
            }
        }
    }
}

// Sets `lighthouse` and `lamp` and stands the tower beside the "light" station, not on it. The
// lamp's height is measured from the loaded model, so another tower model needs no new number
// here.
void World::build_lighthouse() {
    const Data::Station& st = Data::station("light");
    const float x = float(st.x) - 1.9f, z = float(st.z) - 1.3f;
    qm::Node* tower = model("pirate/tower-complete-large.glb", {x, 0, z});
    lighthouse = tower;
    qm::Aabb b = tower->subtree_bounds(nullptr);
    // Without valid bounds there is no height to read, so 6.0 stands in and the lamp hangs at 6.3.
    const float top = b.valid() ? b.max.y : 6.0f;
    // Static, so the sphere is made at the first call and shared by later builds of the scenery.
    static qm::MeshRef ball = qm::mesh::sphere(0.45f, 16, 8);
    lamp = scene_.create("Lamp");
    lamp->set_mesh(ball, qm::make_emissive(hexc(0xFFE27A), 2.0f));
    // Has to follow set_mesh, as it reaches through lamp->mesh.
    lamp->mesh->cast_shadow = false;
    lamp->mark("no_toon");
    lamp->set_position({x, top + 0.3f, z});
    Style::get().bob(lamp, 0.08f, 2.0f);
    decor_obst.push_back({x, z, x, z, 1.3});
}

// Rebuilds the decorations from nothing for the given level. The steps add up: level 6 has the
// bunting and the lamp posts but not yet the pennants of level 7. Everything is parented under
// `growth`, so freeing that one node clears it; a part created without that parent would be left
// behind at the next rebuild.
void World::build_growth(int level) {
    if (growth) scene_.queue_free(growth);
    // Obstacles of an earlier growth are replaced: keep only what the fixed decor added.
    if (decor_obst.size() > fixed_obst_) decor_obst.resize(fixed_obst_);
    growth = scene_.create("Growth");
    growth_level = level;
    if (level >= 3) {
        const vec3 a{-10, 0, 12.8f}, b{10.5f, 0, 12.8f};
        cyl(growth, 0.07f, 0.09f, 3.4f, a + vec3(0, 1.7f, 0), hexc(0xF4F4EE), 8);
        cyl(growth, 0.07f, 0.09f, 3.4f, b + vec3(0, 1.7f, 0), hexc(0xF4F4EE), 8);
        const uint32_t cols[] = {0xE5483D, 0xFFC83D, 0x3D8BFF, 0x4CC94F, 0xB36BFF};
        std::vector<vec3> line;
        // 27 points make 26 pieces of rope. The half sine is 0 at both ends, so the rope meets the
        // post tops at 3.4 and sags to 2.7 in the middle.
        for (int k = 0; k <= 26; ++k) {
            float f = float(k) / 26.0f;
            line.push_back(glm::mix(a, b, f) + vec3(0, 3.4f - 0.7f * std::sin(qm::PI * f), 0));
        }
        qm::Node* rope = scene_.create("Bunting", growth);
        rope->set_mesh(qm::mesh::tube(line, 0.02f, 4), mat(hexc(0xF4F4EE)));
        for (int k = 0; k < 26; ++k) {
            // The half step hangs each flag midway between two rope points, and 3.3 instead of 3.4
            // keeps it 0.1 below the same curve. The sag here and above must change together.
            float f = (float(k) + 0.5f) / 26.0f;
            vec3 p = glm::mix(a, b, f) + vec3(0, 3.3f - 0.7f * std::sin(qm::PI * f), 0);
            qm::Node* flag = cyl(growth, 0.0f, 0.16f, 0.32f, p, hexc(cols[k % 5]), 3);
            // A three-sided cone turned upside down and flattened to a fifth of its depth makes
            // the pennant, point downwards.
            flag->set_euler({qm::PI, 0, 0});
            flag->set_scale({1, 1, 0.2f});
            Style::get().sway(flag, 0.12f, float(rng_.range(2.0, 3.0)));
        }
    }
    if (level >= 5) {
        static qm::MeshRef bulb = qm::mesh::sphere(0.2f, 12, 8);
        for (auto [x, z] : {std::pair{4.6f, -3.2f}, {-7.2f, 3.4f}, {12.2f, 6.6f}}) {
            cyl(growth, 0.07f, 0.1f, 2.8f, {x, 1.4f, z}, hexc(0x2C3E66), 8);
            cyl(growth, 0.16f, 0.2f, 0.12f, {x, 0.06f, z}, hexc(0x2C3E66), 8);
            qm::Node* g = scene_.create("Bulb", growth);
            g->set_mesh(bulb, qm::make_emissive(hexc(0xFFE9A8), 1.8f));
            g->set_position({x, 2.95f, z});
            g->mark("no_toon");
            cyl(growth, 0.0f, 0.26f, 0.16f, {x, 3.22f, z}, hexc(0x2C3E66), 8);
            // Lands behind the first fixed_obst_ entries, so the next rebuild drops it together
            // with its post.
            decor_obst.push_back({x, z, x, z, 0.15});
        }
    }
    if (level >= 7) {
        for (float x : {-3.5f, 3.5f}) {
            qm::Node* f = model("pirate/flag-pennant.glb", {x, 0, -14.8f}, vec3(1.2f), 0, growth);
            Style::get().sway(f, 0.05f, 1.2f);
        }
    }
}
