/*
 * Builds the harbour scene that the showcase tests draw: island, pier, props, a walking figure,
 * particle effects, sea and a text label. build_showcase sets the environment, sun and camera,
 * then passes one Builder through the build functions, which add their nodes to the caller's
 * scene. Movement comes from callbacks and an animation clip stored on the nodes, so it runs only
 * when the scene is updated. The result carries the walker's handle, the label image and two
 * points on the sand, one in the tower's shadow and one in the sun, for tests to look up.
 */
#include "showcase.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/mesh/builders.h"
#include "engine/mesh/rig.h"
#include "engine/render/material.h"
#include "engine/scene/particles.h"

using namespace qm;

namespace {

// The foot of the lighthouse. The label and the two sample points are derived from it as well, so
// they follow when the tower is moved.
const vec3 TOWER{2.6f, 0, -0.4f};

// Holds the scene by reference and is needed only while building. The callbacks left on the nodes
// do not capture it, so they stay valid after it is gone.
struct Builder {
    Scene& s;
    ShowcaseOptions opt;

    // Makes a new material on every call, even for the same colour. Code that places many parts
    // therefore calls it once and reuses the result, so that equal meshes can be drawn together.
    // Without outlines, or with low graphics, next_pass stays null.
    MaterialRef toon(const char* hexcol) {
        auto m = make_toon(hex(hexcol));
        if (opt.outlines && !opt.low_graphics) m->next_pass = make_outline_for(*m, 0.04f);
        return m;
    }
    // Position and angles are relative to the parent. Parts that stand in the world by themselves
    // pass a null parent.
    Node* part(Node* parent, MeshRef mesh, MaterialRef mat, vec3 pos, vec3 euler = vec3(0)) {
        Node* n = s.create("", parent);
        n->set_mesh(std::move(mesh), std::move(mat));
        n->set_position(pos);
        n->set_euler(euler);
        return n;
    }
};

// Returns 96 points of (x, z) around (0, 3). The shape is a rounded square: base is 1 along the
// axes and about 1.19 on the diagonals. The ripple multiplies the angle by the whole numbers 3 and
// 7, so it fits exactly at the seam between the last point and the first.
std::vector<vec2> island_outline() {
    std::vector<vec2> pts;
    const int n = 96;
    for (int k = 0; k < n; ++k) {
        float a = TAU * float(k) / float(n);
        float dx = std::sin(a), dz = -std::cos(a);
        // The island is shallower toward negative z, where the pier starts. The depth switches
        // where dz is zero, so the change makes no step in the outline.
        float hx = 9.0f, hz = dz < 0 ? 6.2f : 9.0f;
        float base =
            1.0f / std::pow(std::pow(std::fabs(dx), 4.0f) + std::pow(std::fabs(dz), 4.0f), 0.25f);
        // The two ripples add up to at most 0.1, so the radius stays between 0.9 and 1.1 of the
        // smooth shape.
        float wob = 1 + 0.06f * std::sin(3 * a + 1.3f) + 0.04f * std::sin(7 * a + 0.4f);
        pts.push_back({dx * hx * base * wob, 3.0f + dz * hz * base * wob});
    }
    return pts;
}

void build_island(Builder& b) {
    auto outline = island_outline();
    // A negative distance shrinks the outline and a positive one widens it, giving rings from the
    // flat top down to the sea floor.
    auto inner = mesh::offset_polygon(outline, -1.2f);
    auto slope = mesh::offset_polygon(outline, 2.0f);
    auto floor_ring = mesh::offset_polygon(outline, 6.0f);
    Color sand = hex("F0D08E"), wet = hex("D2AE6E");
    auto m = std::make_shared<Mesh>();
    // Each band begins with the ring, height and colour where the one before it ended, so there
    // are no gaps or colour jumps. The sea lies at -0.35, which falls on the band from -0.12 to
    // -1.1, so the waterline runs about 0.47 outside the outline.
    mesh::add_fan(*m, {0, 0, 3}, inner, 0.0f, sand);
    mesh::add_band(*m, inner, 0.0f, sand, outline, -0.12f, wet);
    mesh::add_band(*m, outline, -0.12f, wet, slope, -1.1f, darken(wet, 0.75f));
    mesh::add_band(*m, slope, -1.1f, darken(wet, 0.75f), floor_ring, -3.0f, darken(wet, 0.5f));
    // White, so that the vertex colours set the tint. It comes from make_toon directly and not
    // from the Builder, so the island gets no hull even when outlines are on.
    auto mat = make_toon({1, 1, 1, 1});
    mat->vertex_colors = true;
    mat->double_sided = true;
    Node* island = b.part(nullptr, m, mat, {0, 0, 0});
    island->name = "island";
    island->mark("no_outline");
}

void build_pier(Builder& b) {
    // Planks merged into one mesh: one material, one draw however many planks.
    auto plank = mesh::box({2.6f, 0.12f, 0.42f});
    auto merged = std::make_shared<Mesh>();
    for (int i = 0; i < 14; ++i) {
        mat4 m(1.0f);
        // The fourth column of the matrix is the translation. Planks 0.42 deep are set 0.48 apart,
        // leaving gaps of 0.06, and the last one is centred at z = -9.44.
        m[3] = vec4(0, 0, -3.2f - float(i) * 0.48f, 1);
        float shade = (i % 3 == 0) ? 0.92f : 1.0f;
        merged->append(*plank, m, pack_color({shade, shade, shade, 1}));
    }
    auto wood = b.toon("B98A57");
    wood->vertex_colors = true;
    // The hull is a material of its own, made before the flag was set on the wood, so it has to be
    // given the flag too. It is null when outlines are off.
    if (wood->next_pass) wood->next_pass->vertex_colors = true;
    Node* pier = b.part(nullptr, merged, wood, {0, 0.02f, 0});
    pier->name = "pier";
    auto post = mesh::cylinder(0.12f, 0.12f, 1.6f, 8);
    auto post_mat = b.toon("7A5533");
    // Four pairs of posts at z = -3.6, -5.5, -7.4 and -9.3. Each is 1.6 tall and centred at -0.5,
    // so it reaches from -1.3, under the water, to 0.3, just above the deck.
    for (int i = 0; i < 4; ++i)
        for (int side = -1; side <= 1; side += 2)
            b.part(nullptr, post, post_mat, {side * 1.2f, -0.5f, -3.6f - float(i) * 1.9f});
}

void build_props(Builder& b) {
    auto crate = mesh::rounded_box({0.8f, 0.8f, 0.8f}, 0.06f, 2);
    auto crate_mat = b.toon("C8894B");
    b.part(nullptr, crate, crate_mat, {-3.0f, 0.4f, 2.4f}, {0, 0.2f, 0});
    b.part(nullptr, crate, crate_mat, {-3.9f, 0.4f, 2.6f}, {0, -0.3f, 0});
    // The third crate rests on the other two: their tops are at 0.8, and half its own height puts
    // its centre at 1.2.
    b.part(nullptr, crate, crate_mat, {-3.4f, 1.2f, 2.5f}, {0, 0.6f, 0});

    auto barrel = mesh::cylinder(0.34f, 0.3f, 0.8f, 14);
    b.part(nullptr, barrel, b.toon("3D8BFF"), {-3.1f, 0.4f, 3.6f});
    b.part(nullptr, barrel, b.toon("4CC94F"), {-2.3f, 0.4f, 3.3f});

    // The lighthouse: red and white rings, a lamp that glows.
    Node* tower = b.s.create("tower");
    tower->set_position(TOWER);
    auto red = b.toon("E5483D"), white = b.toon("F4F4EE");
    for (int i = 0; i < 5; ++i) {
        float y0 = float(i) * 0.8f;
        // The top radius of one ring is the bottom radius of the next, from 0.9 at the ground to
        // 0.5 at the top, so the tower tapers without steps. The last ring ends at a height of
        // 4.0, which is where the platform below begins.
        float r0 = 0.9f - 0.08f * float(i), r1 = r0 - 0.08f;
        b.part(tower, mesh::cylinder(r1, r0, 0.8f, 18), i % 2 ? white : red, {0, y0 + 0.4f, 0});
    }
    b.part(tower, mesh::cylinder(0.6f, 0.6f, 0.15f, 18), b.toon("2F3B4C"), {0, 4.08f, 0});
    Node* lamp =
        b.part(tower, mesh::sphere(0.38f, 16, 8), make_emissive(hex("FFE27A"), 3.0f), {0, 4.5f, 0});
    lamp->mark("no_toon");
    b.part(tower, mesh::cylinder(0.0f, 0.62f, 0.5f, 18), red, {0, 4.95f, 0});

    // A palm: a bent trunk of short pieces, fronds of flattened cones.
    Node* palm = b.s.create("palm");
    palm->set_position({-5.2f, 0, 0.6f});
    auto trunk = b.toon("9C6B3F");
    vec3 p{0, 0, 0};
    // p is the foot of the next piece. Each piece leans 0.06 more than the last and moves p by
    // 0.55 along its own lean, so the pieces stay joined. After the loop p is the crown, at about
    // (0.81, 3.18, 0), and the fronds and the ball are placed there.
    for (int i = 0; i < 6; ++i) {
        float lean = 0.1f + 0.06f * float(i);
        b.part(palm, mesh::cylinder(0.16f - 0.012f * i, 0.19f - 0.012f * i, 0.55f, 10), trunk,
               p + vec3(0, 0.27f, 0), {0, 0, -lean});
        p += vec3(0.55f * std::sin(lean), 0.55f * std::cos(lean), 0);
    }
    auto leaf = b.toon("3FB34F");
    auto frond_mesh = mesh::rounded_box({0.42f, 0.05f, 1.3f}, 0.02f, 1);
    for (int i = 0; i < 7; ++i) {
        // Each frond leaves the crown sideways and droops toward its tip.
        Node* pivot = b.s.create("", palm);
        pivot->set_position(p);
        // The right-hand rotation is applied first: the frond is tipped down about its own x axis
        // and then turned around the trunk. In the other order all fronds would tip toward the
        // same side. The droop alternates between 0.35 and 0.45.
        pivot->set_rotation(glm::angleAxis(TAU * float(i) / 7.0f + 0.3f, vec3(0, 1, 0)) *
                            glm::angleAxis(0.35f + 0.1f * float(i % 2), vec3(1, 0, 0)));
        // The frond is 1.3 long, so moving it out by 0.62 puts its inner end almost exactly on the
        // pivot.
        b.part(pivot, frond_mesh, leaf, {0, 0, 0.62f});
    }
    b.part(palm, mesh::sphere(0.2f, 10, 6), b.toon("7A5533"), p);

    // A beach umbrella over a towel.
    Node* umb = b.s.create("umbrella");
    umb->set_position({-4.2f, 0, 5.6f});
    b.part(umb, mesh::cylinder(0.04f, 0.04f, 1.4f, 6), b.toon("F4F4EE"), {0, 0.7f, 0});
    b.part(umb, mesh::cylinder(0.0f, 0.8f, 0.35f, 12), b.toon("FF5A5F"), {0, 1.45f, 0});
    b.part(nullptr, mesh::box({0.9f, 0.03f, 1.6f}), b.toon("FFC83D"), {-3.2f, 0.015f, 5.6f},
           {0, 0.3f, 0});

    // A sandcastle: a round base, four turrets with cone roofs and a tower with a flag.
    Node* castle = b.s.create("sandcastle");
    castle->set_position({-6.4f, 0, 4.0f});
    auto sandy = b.toon("D9B56E");
    b.part(castle, mesh::cylinder(0.62f, 0.7f, 0.3f, 16), sandy, {0, 0.15f, 0});
    // Each turret spans heights 0.2 to 0.7, sunk a little into the base whose top is at 0.3, and
    // its roof starts at 0.7.
    for (int i = 0; i < 4; ++i) {
        float a = TAU * float(i) / 4.0f + 0.4f;
        vec3 at{std::sin(a) * 0.45f, 0, std::cos(a) * 0.45f};
        b.part(castle, mesh::cylinder(0.13f, 0.15f, 0.5f, 10), sandy, at + vec3(0, 0.45f, 0));
        b.part(castle, mesh::cylinder(0.0f, 0.17f, 0.22f, 10), sandy, at + vec3(0, 0.81f, 0));
    }
    b.part(castle, mesh::cylinder(0.2f, 0.24f, 0.8f, 12), sandy, {0, 0.7f, 0});
    b.part(castle, mesh::cylinder(0.0f, 0.26f, 0.3f, 12), sandy, {0, 1.25f, 0});
    b.part(castle, mesh::cylinder(0.015f, 0.015f, 0.4f, 4), b.toon("7A5533"), {0, 1.55f, 0});
    b.part(castle, mesh::box({0.02f, 0.12f, 0.2f}), b.toon("E5483D"), {0, 1.68f, 0.1f});

    // Rocks along the shore.
    auto rock = mesh::sphere(0.5f, 9, 6);
    auto grey = b.toon("8E99A4");
    vec3 rocks[] = {
        {-6.5f, -0.3f, -1.8f}, {-5.2f, -0.35f, -2.6f}, {6.6f, -0.3f, -1.9f}, {7.4f, -0.35f, 0.4f}};
    for (int i = 0; i < 4; ++i) {
        Node* r = b.part(nullptr, rock, grey, rocks[i], {0, float(i), 0});
        // One mesh and one material serve all four rocks; the different turn and width keep them
        // from looking alike.
        r->set_scale({1.1f + 0.2f * i, 0.7f, 0.9f});
    }

    // A conveyor belt with scrolling stripes and a few packs riding it.
    StripeParams sp;
    sp.a = hex("394150");
    sp.b = hex("55607A");
    sp.bands = 8.0f;  // across the belt's length of one U
    sp.speed = 0.2f;  // 0.2 U/s of a 3-unit belt: 0.6 units/s, the speed of the packs
    // The belt, its frame and the packs are children of this turned node, so the packs need only
    // move along their local x.
    Node* line = b.s.create("belt line");
    line->set_position({-3.4f, 0, -0.2f});
    line->set_yaw(-1.1f);
    Node* belt = b.part(line, mesh::box({3.0f, 0.12f, 0.7f}), make_stripes(sp), {0, 0.55f, 0});
    belt->name = "belt";
    auto frame_mat = b.toon("6B7785");
    b.part(line, mesh::box({3.1f, 0.5f, 0.8f}), frame_mat, {0, 0.24f, 0});
    auto pack = mesh::rounded_box({0.34f, 0.22f, 0.3f}, 0.04f, 1);
    auto pack_mat = b.toon("F2A541");
    for (int i = 0; i < 4; ++i) {
        // The belt's top is at 0.61 and a pack is 0.22 high, so 0.73 leaves its underside just
        // 0.01 above the belt.
        Node* item = b.part(line, pack, pack_mat, {-1.1f + 0.72f * float(i), 0.73f, 0});
        item->on_process = [](Node& n, double dt) {
            vec3 q = n.position();
            q.x += float(dt) * 0.6f;
            // Subtracting the length of the run, instead of setting the start position, keeps the
            // overshoot, so the packs hold their distance: 1.41 becomes -1.39. It wraps once per
            // call, which is enough for any step shorter than about 4.6 s.
            if (q.x > 1.4f) q.x -= 2.8f;
            n.set_position(q);
        };
    }

    // Fish on the pier: plain, golden and rainbow.
    auto fish = mesh::sphere(0.3f, 12, 6);
    auto fish_mat = b.toon("4F86B8");
    MaterialRef overlays[] = {nullptr, make_additive({1.0f, 0.7f, 0.1f, 1}),
                              make_rainbow_overlay()};
    for (int i = 0; i < 3; ++i) {
        Node* f = b.part(nullptr, fish, fish_mat, {-0.7f + 0.7f * float(i), 0.22f, -4.6f});
        f->set_scale({0.6f, 0.45f, 1.2f});
        // The overlay is set on the node's mesh component, so the three fish can share a mesh and
        // a base material and still look different. The first entry is null, which leaves that
        // fish plain.
        f->mesh->overlay = overlays[i];
    }

    // A little boat bobbing off the pier.
    Node* boat = b.s.create("boat");
    boat->set_position({-3.6f, -0.3f, -8.0f});
    std::vector<vec2> hull{
        {-0.6f, -1.3f}, {0.6f, -1.3f}, {0.75f, 0.2f}, {0.0f, 1.5f}, {-0.75f, 0.2f}};
    b.part(boat, mesh::extrude(hull, 0.5f), b.toon("FF8A3D"), {0, 0, 0});
    b.part(boat, mesh::box({1.2f, 0.05f, 2.0f}), b.toon("F4F4EE"), {0, 0.5f, -0.1f});
    b.part(boat, mesh::cylinder(0.05f, 0.05f, 1.8f, 6), b.toon("7A5533"), {0, 1.4f, 0});
    Node* sail = b.part(boat, mesh::box({0.04f, 1.3f, 0.9f}), b.toon("F4F4EE"), {0, 1.55f, -0.5f});
    // The toon call above made this material for the sail alone, so changing it affects no other
    // part.
    sail->mesh->material->double_sided = true;
    // The pose is computed from the scene's time and not added up step by step, so it cannot drift
    // and does not depend on the frame rate. The position repeats the one set above; change both
    // together.
    boat->on_process = [](Node& n, double) {
        float t = float(n.scene().time());
        n.set_position({-3.6f, -0.3f + 0.08f * std::sin(1.4f * t), -8.0f});
        n.set_euler({0.05f * std::sin(1.1f * t), 0.6f, 0.06f * std::cos(1.3f * t)});
    };
}

// The clips address their nodes by name, so a renamed limb has to be renamed in the tracks too.
// Arms hang from the torso, and legs and torso from the hips, so the bob of the hips lifts the
// whole body.
Node* build_walker(Builder& b) {
    Node* fig = b.s.create("figure");
    Node* hips = b.s.create("hips", fig);
    hips->set_position({0, 0.78f, 0});
    auto skin = b.toon("F5C9A0"), shirt = b.toon("3D8BFF"), pants = b.toon("2F3B4C"),
         hat = b.toon("FFC83D");
    Node* torso = b.s.create("torso", hips);
    torso->set_position({0, 0.05f, 0});
    b.part(torso, mesh::rounded_box({0.56f, 0.62f, 0.34f}, 0.1f, 2), shirt, {0, 0.33f, 0});
    Node* head = b.s.create("head", torso);
    head->set_position({0, 0.78f, 0});
    b.part(head, mesh::sphere(0.24f, 16, 8), skin, {0, 0.1f, 0});
    b.part(head, mesh::cylinder(0.26f, 0.3f, 0.1f, 14), hat, {0, 0.3f, 0});
    // Each limb is an empty node at the joint with its mesh hanging below it. Rotating the node
    // therefore swings the limb from the shoulder or hip and not around its middle.
    for (int side = -1; side <= 1; side += 2) {
        Node* arm = b.s.create(side < 0 ? "arm_l" : "arm_r", torso);
        arm->set_position({0.36f * side, 0.58f, 0});
        b.part(arm, mesh::rounded_box({0.16f, 0.55f, 0.16f}, 0.06f, 1), shirt, {0, -0.25f, 0});
        b.part(arm, mesh::sphere(0.09f, 8, 5), skin, {0, -0.55f, 0});
        Node* leg = b.s.create(side < 0 ? "leg_l" : "leg_r", hips);
        leg->set_position({0.14f * side, 0.0f, 0});
        b.part(leg, mesh::rounded_box({0.2f, 0.72f, 0.22f}, 0.06f, 1), pants, {0, -0.38f, 0});
    }
    auto& player = fig->add_animation_player();
    auto walk = std::make_shared<AnimationClip>();
    walk->name = "walk";
    walk->length = 0.7f;
    walk->loop = true;
    // Five keys over 0.7 s, where s runs 0, 1, 0, -1, 0. The first and last keys are equal, so the
    // loop closes without a jump. Each arm swings against the leg on its own side.
    for (int k = 0; k <= 4; ++k) {
        float t = walk->length * float(k) / 4.0f;
        float s = std::sin(TAU * float(k) / 4.0f);
        walk->rot("leg_l", t, {0.6f * s, 0, 0}).rot("leg_r", t, {-0.6f * s, 0, 0});
        walk->rot("arm_l", t, {-0.55f * s, 0, 0}).rot("arm_r", t, {0.55f * s, 0, 0});
        // The hips are highest, at 0.82, when the legs pass each other and lowest, at 0.78, when
        // they are furthest apart. The 0.78 is the rest height set on the node above.
        walk->pos("hips", t, {0, 0.78f + 0.04f * std::fabs(std::cos(TAU * float(k) / 4.0f)), 0});
    }
    player.add(walk);
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "idle";
    idle->length = 2.0f;
    idle->loop = true;
    idle->pos("torso", 0, {0, 0.05f, 0})
        .pos("torso", 1, {0, 0.07f, 0})
        .pos("torso", 2, {0, 0.05f, 0});
    // Idle is only made available on the player; walk is the clip that gets started.
    player.add(idle);
    player.play("walk", 0.0f, 1.3f);
    // Round and round a little loop on the sand.
    fig->on_process = [](Node& n, double) {
        float t = float(n.scene().time()) * 0.8f + 0.6f;
        vec3 c{-0.6f, 0, 1.4f};
        n.set_position(c + vec3(std::cos(t) * 1.4f, 0, std::sin(t) * 1.4f));
        // This gives a yaw of -t, which turns the figure's +z axis to (-sin t, cos t), the
        // direction in which it is moving at that moment.
        n.set_yaw(std::atan2(-std::sin(t), std::cos(t)));
    };
    return fig;
}

void build_effects(Builder& b) {
    // A splash that keeps going at the end of the pier, and a burst of confetti.
    Node* splash = b.s.create("splash");
    // Just above the sea's level of -0.35, beside the far end of the pier.
    splash->set_position({1.8f, -0.25f, -8.2f});
    ParticleEmitter& e = splash->add_particles();
    e.amount = 40;
    e.lifetime = 0.9f;
    e.spread_deg = 25;
    e.speed_min = 2.5f, e.speed_max = 4.5f;
    e.gravity = {0, -9, 0};
    e.size_min = 0.08f, e.size_max = 0.16f;
    e.ramp = {{0.9f, 0.97f, 1.0f, 1}, {0.7f, 0.9f, 1.0f, 1}};
    Node* confetti = b.s.create("confetti");
    confetti->set_position({1.2f, 0.8f, 2.4f});
    ParticleEmitter& c = confetti->add_particles();
    c.amount = 24;
    c.lifetime = 1.0f;
    // Releases all the particles of a cycle together; the splash leaves this setting alone and so
    // keeps flowing.
    c.explosiveness = 1.0f;
    c.spread_deg = 70;
    c.speed_min = 2, c.speed_max = 4;
    c.gravity = {0, -5, 0};
    c.size_min = 0.1f, c.size_max = 0.18f;
    c.ramp = {hex("FFE27A"), hex("FFC83D"), hex("FF8A3D")};
}

}  // namespace

// Draws white text with a dark round outline on a transparent picture. The letters are first
// marked in a mask, because a pixel can be given the outline only when all the letters around it
// are known. The scale is the number of pixels per font unit and must be at least 1.
ImageRef make_label_image(const char* text, int scale) {
    std::string t(text);
    int tw = stb_easy_font_width(t.data()), th = stb_easy_font_height(t.data());
    // Three font units on every side, which is 3 * scale pixels. That leaves room for the outline,
    // whose radius is smaller: 3 pixels at scale 3, against a margin of 9.
    int pad = 3;
    int w = (tw + 2 * pad) * scale, h = (th + 2 * pad) * scale;
    // 400 floats are 1600 bytes per character, and a quad takes 64 bytes, so there is room for 25
    // quads a character. The print call is given the size in bytes, hence the factor 4.
    std::vector<float> buf(size_t(t.size()) * 400);
    int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buf.data(), int(buf.size() * 4));
    std::vector<uint8_t> mask(size_t(w) * h, 0);
    for (int q = 0; q < quads; ++q) {
        const float* v = buf.data() + q * 16;  // 4 vertices of x, y, z, colour
        // Every vertex takes four floats' worth of space, the colour being packed into the last.
        // Offsets 0 and 8 are therefore the first and third vertices, two opposite corners of the
        // quad.
        int x0 = int((v[0] + pad) * scale), y0 = int((v[1] + pad) * scale);
        int x1 = int((v[8] + pad) * scale), y1 = int((v[9] + pad) * scale);
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) mask[size_t(y) * w + x] = 1;
    }
    auto img = std::make_shared<Image>(w, h);
    Color outline = hex("10304A");
    int r = std::max(1, scale * 2 / 3 + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = img->rgba.data() + (size_t(y) * w + x) * 4;
            if (mask[size_t(y) * w + x]) {
                px[0] = px[1] = px[2] = px[3] = 255;
                continue;
            }
            bool near = false;
            for (int dy = -r; dy <= r && !near; ++dy)
                for (int dx = -r; dx <= r && !near; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    // The bounds are tested before the mask is read, so a search around a border
                    // pixel never indexes outside it. The distance test makes the search area a
                    // disc, which rounds the outline's corners.
                    near = xx >= 0 && yy >= 0 && xx < w && yy < h && dx * dx + dy * dy <= r * r &&
                           mask[size_t(yy) * w + xx];
                }
            if (near) {
                px[0] = uint8_t(outline.r * 255), px[1] = uint8_t(outline.g * 255);
                px[2] = uint8_t(outline.b * 255), px[3] = 255;
            }
        }
    return img;
}

// Adds everything to the scene it is given and overwrites its environment, sun and camera. With
// low_graphics, glow, sun shadows and outlines are all off, whatever the outlines option says.
Showcase build_showcase(Scene& s, const ShowcaseOptions& opts) {
    Builder b{s, opts};
    Showcase out;

    Environment& env = s.env;
    env.sky.top = hex("4FA8EE");
    env.sky.horizon = hex("BFE6FF");
    env.sky.bottom = hex("1F7FAF");
    env.ambient_energy = 0.6f;
    env.fog.enabled = true;
    // The fog has the horizon's colour, so the far sea fades into the sky without a visible edge.
    env.fog.color = env.sky.horizon;
    env.fog.begin = 45, env.fog.end = 110;
    env.tonemap = ToneMap::Filmic;
    env.exposure = 0.92f;
    env.glow.enabled = !opts.low_graphics;
    env.glow.intensity = 0.4f;
    env.glow.bloom = 0.05f;
    env.adjust.enabled = true;
    env.adjust.saturation = 1.18f;

    // The game's sun stands almost behind its camera, which hides most shadows behind their
    // casters; this one comes from the left so the picture shows them.
    s.sun.pitch_deg = -50;
    s.sun.yaw_deg = -125;
    s.sun.color = hex("FFF1D6");
    s.sun.energy = 1.05f;
    s.sun.shadows = !opts.low_graphics;
    s.sun.follow = {0, 0, 0};

    // The game's portrait camera: yawed 40° left, high above, looking a little toward the sea.
    s.camera.fov_deg = 35;
    s.camera.keep = KeepAspect::Width;
    vec3 aim{0, 0, -0.8f};
    float yaw = deg(-40);
    vec3 off{0, 12, 9.2f};
    // Turns the offset about the vertical axis by hand. With (0, 12, 9.2) and -40° it gives about
    // (-5.91, 12, 7.05), which puts the camera at about (-5.91, 12, 6.25).
    vec3 turned{off.x * std::cos(yaw) + off.z * std::sin(yaw), off.y,
                -off.x * std::sin(yaw) + off.z * std::cos(yaw)};
    s.camera.position = aim + turned;
    s.camera.look_at(aim);

    WaterParams wp;
    wp.shallow = hex("5FD8DC");
    wp.deep = hex("1A86C8");
    wp.wave_height = 0.05f;
    wp.foam_width = 0.22f;
    Node* sea = s.create("sea");
    sea->set_mesh(mesh::plane(160, 160, 80, 80), make_water(wp));
    // The plane is 160 long and shifted by -30, so it runs from z = -110 to 50 and reaches much
    // further out to sea than behind the island.
    sea->set_position({0, -0.35f, -30});
    sea->mesh->cast_shadow = false;

    build_island(b);
    build_pier(b);
    build_props(b);
    // A handle is returned and not the node pointer; the tests look it up in the scene with get.
    out.walker = build_walker(b)->handle();
    build_effects(b);

    out.label = make_label_image("QUAYMORA");
    Node* label = s.create("label");
    label->set_billboard(out.label, 0.012f);
    // The lighthouse's roof ends at 5.2, so the label floats 0.8 above its tip.
    label->set_position(TOWER + vec3(0, 6.0f, 0));

    // The tower's shadow falls along the sun's direction; sample half-way along it, and the
    // same distance on the sunny side.
    vec3 d = s.sun.direction();
    // Only the horizontal part of the direction is used, so both points lie on the ground. The sun
    // must not point straight down, as there would be no length to normalise.
    vec3 along = glm::normalize(vec3(d.x, 0, d.z));
    // A tower 5.2 high under a sun pitched 50° casts a shadow of about 4.4, so 2.0 is near its
    // middle and clear of the 0.9 wide foot.
    out.shadow_point = TOWER + along * 2.0f;
    out.lit_point = TOWER - along * 2.0f;
    return out;
}
