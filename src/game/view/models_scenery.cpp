// Built-in scenery: the pier's tiles and supports, rocks, palms and plants, the lighthouse and
// the watch tower, market roofs, barrels, crates, flags, a treasure chest, and the boats, ships
// and buoys of the harbours. Low-poly shapes in bright, slightly warm colours.
#include <cmath>

#include "engine/core/random.h"
#include "engine/mesh/builders.h"
#include "game/view/models.h"

namespace models {

namespace {
using qm::vec3;
// These names share one scope with the other model files' anonymous namespaces in a unity build,
// so a new constant here must not reuse one of theirs, such as STEEL. Most of the models below
// draw on this palette, and changing one entry recolours many of them at once.
const qm::Color WOOD = col(0xB98A57), WOOD_DK = col(0x7A5230), WOOD_LT = col(0xD6A86E);
const qm::Color WHITE = col(0xF7F7F2), RED = col(0xE5483D), NAVY = col(0x2C3E66);

// Piles up n rounded blocks from a seeded generator, so the same seed, colour and count give the
// same rock. Each block takes seven draws in a fixed order. Adding, removing or reordering a draw
// reshapes the rocks, while raising n only appends blocks and leaves the earlier ones as they
// were.
void rocks(Kit& k, uint64_t seed, qm::Color base, int n) {
    qm::Rng r(seed);
    for (int i = 0; i < n; ++i) {
        // The first block is the core of the pile and is 1.35 times larger, so its size runs from
        // about 0.47 to 1.01 where the others stay between 0.35 and 0.75.
        float s = float(r.range(0.35, 0.75)) * (i == 0 ? 1.35f : 1.0f);
        // The first block is held at the centre by multiplying its offsets by zero, which still
        // uses up the draws. The braces also fix their order, x before z. The centre height of
        // 0.35 s sinks the block a little: with s = 0.6 and no tilt it spans -0.09 to 0.51, so no
        // gap shows beneath it.
        vec3 p{float(r.range(-0.6, 0.6)) * (i ? 1.f : 0.f), s * 0.35f,
               float(r.range(-0.5, 0.5)) * (i ? 1.f : 0.f)};
        qm::Color c = qm::darken(base, float(r.range(0.85, 1.08)));
        k.rbox({s * 1.3f, s, s * 1.1f}, s * 0.25f, p, c,
               {float(r.range(0, 6.28)), float(r.range(-0.3, 0.3)), float(r.range(-0.3, 0.3))});
    }
}

// Stacks seven trunk segments, with p as the running base of the next one. After the loop p is the
// crown, and the leaves and the brown balls hang from it. The bent palm ends about 0.65 to the
// side and 4.27 up, the straight one about 0.2 to the side and 4.33 up.
void palm(Kit& k, bool bend) {
    const int seg = 7;
    vec3 p{0, 0, 0};
    float lean = 0;
    for (int i = 0; i < seg; ++i) {
        float h = 0.62f;
        // Each segment's top radius equals the next one's bottom radius, so the trunk narrows
        // without steps from 0.2 at the ground to 0.116 at the crown.
        float r0 = 0.2f - 0.012f * float(i), r1 = r0 - 0.012f;
        lean = bend ? 0.05f * float(i) : 0.015f * float(i);
        vec3 c = p + vec3(std::sin(lean) * h * 0.5f, h * 0.5f, 0);
        // The roll is negative because a positive turn about z would tip the segment toward -x,
        // while p advances toward +x. The extra 2% of length overlaps the neighbours and closes
        // the cracks that open where the lean changes.
        k.cyl(r1, r0, h * 1.02f, c, i % 2 ? col(0xA87548) : col(0x8E6038), 7, {0, 0, -lean});
        k.cyl(r0 + 0.03f, r0 + 0.03f, 0.06f, p + vec3(0, 0.02f, 0), col(0x6E4A2A), 7,
              {0, 0, -lean});
        // The base moves along the leaning axis only after both cylinders are placed, since they
        // need the old p. Moving this line up would shift the whole trunk by one segment.
        p += vec3(std::sin(lean) * h, std::cos(lean) * h, 0);
    }
    const qm::Color leaf = col(0x4CB944), leaf_dk = col(0x2E8B3A);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * qm::TAU / 8 + 0.2f;
        for (int s = 0; s < 3; ++s) {
            float out = 0.45f + 0.55f * float(s);
            // The drop grows with the square of s, so a frond curves down instead of falling in a
            // straight line: its three pieces sit 0.45, 1.0 and 1.55 out, at 0.05, 0.19 and 0.61
            // below the crown.
            float droop = 0.15f + 0.28f * float(s * s) * 0.5f;
            vec3 c = p + vec3(std::sin(a) * out, 0.1f - droop, std::cos(a) * out);
            k.box({0.5f - 0.1f * float(s), 0.05f, 0.62f}, c, s == 2 ? leaf_dk : leaf,
                  {a, 0.35f + 0.35f * float(s), 0});
        }
    }
    // A step of 2.1 radians is close to a third of a turn, which spaces the three balls evenly
    // around the trunk just under the crown.
    for (int i = 0; i < 3; ++i) {
        float a = float(i) * 2.1f;
        k.ball(0.12f, p + vec3(std::sin(a) * 0.16f, -0.12f, std::cos(a) * 0.16f), col(0x6B4226),
               vec3(1), 7, 5);
    }
}

// The hull's bottom is at y = 0 and its top at h, so callers stack cabins from h upward. The body
// runs from -0.47 to 0.31 of len and the bow from 0.26 to 0.58, which overlaps the joint and makes
// the boat about 5% longer than len. With len 3.6 that is -1.69 to 2.09.
void hull(Kit& k, float len, float w, float h, qm::Color side, qm::Color deck, qm::Color stripe) {
    // A boat hull along z: a body, a pointed bow and a rim.
    k.rbox({w, h, len * 0.78f}, std::min(w, h) * 0.3f, {0, h * 0.5f, -len * 0.08f}, side);
    // The bow: a cone laid along +z and squashed to the hull's height.
    static qm::MeshRef cone = qm::mesh::cylinder(0.0f, 0.5f, 1.0f, 8);
    // The scale applies in the cone's own axes before the quarter turn, so its second value
    // becomes the bow's length and its third the height. For len 3.6, w 1.4 and h 0.6 it is {1.4,
    // 1.152, 0.6}. The unit cone is static, so the hulls share one mesh.
    k.add(*cone, place({0, h * 0.5f, len * 0.42f}, {qm::PI / 2, 0, 0}, {w, len * 0.32f, h}), side);
    k.box({w * 0.86f, 0.05f, len * 0.72f}, {0, h * 0.96f, -len * 0.08f}, deck);
    // The stripe is a solid band through the whole body, 2% wider so that it stands out from both
    // sides instead of sharing their planes.
    k.box({w * 1.02f, h * 0.16f, len * 0.78f}, {0, h * 0.7f, -len * 0.08f}, stripe);
}

}  // namespace

// Every builder works around its own origin with y up. Bands, ribs and trim are mostly slightly
// larger solids drawn through the body they decorate, because faces in the same plane would
// flicker. Keep that small margin when resizing a part.
void register_scenery() {
    // ---- the pier -------------------------------------------------------------------------
    register_mesh("pirate/platform.glb", [](Kit& k) {
        // A 2.5 x 2.5 tile of planks running along x, top at +0.09 (it sits at -0.09).
        for (int i = 0; i < 5; ++i) {
            // Plank centres run from -1 to 1 in steps of 0.5 and each plank is 0.46 wide, which
            // leaves gaps of 0.04. The outer edges stop at 1.23 in a tile that reaches 1.25, so
            // the seam between two tiles is also 0.04 and does not show.
            float z = -1.0f + 0.5f * float(i);
            qm::Color c = i % 2 ? WOOD : WOOD_LT;
            k.box({2.5f, 0.16f, 0.46f}, {0, 0.01f, z}, c);
            k.box({0.05f, 0.02f, 0.05f}, {-1.1f, 0.095f, z}, WOOD_DK);
            k.box({0.05f, 0.02f, 0.05f}, {1.1f, 0.095f, z}, WOOD_DK);
        }
        // The two beams overlap the planks' undersides by 0.03, and their outer faces lie on the
        // tile's edge at 1.25.
        k.box({0.16f, 0.12f, 2.5f}, {-1.17f, -0.1f, 0}, WOOD_DK);
        k.box({0.16f, 0.12f, 2.5f}, {1.17f, -0.1f, 0}, WOOD_DK);
    });
    register_mesh("pirate/structure-platform-dock.glb", [](Kit& k) {
        // Posts under a tile, from just under the planks (+1.0 at -1.2) down into the water.
        for (int cx = -1; cx <= 1; cx += 2)
            for (int cz = -1; cz <= 1; cz += 2)
                k.cyl(0.13f, 0.15f, 2.4f, {1.05f * float(cx), -0.1f, 1.05f * float(cz)}, WOOD_DK,
                      7);
        // The braces on the two sides lean opposite ways, so they cross when seen through the
        // dock. At this tilt 2.3 of length covers about 2.16 sideways, just enough to reach both
        // posts, which stand 2.1 apart.
        k.box({2.3f, 0.14f, 0.14f}, {0, 0.6f, 1.05f}, WOOD, {0, 0, 0.35f});
        k.box({2.3f, 0.14f, 0.14f}, {0, 0.6f, -1.05f}, WOOD, {0, 0, -0.35f});
    });

    // ---- rocks -------------------------------------------------------------------------------
    register_mesh("pirate/rocks-sand-a.glb", [](Kit& k) { rocks(k, 11, col(0xD9B27A), 4); });
    register_mesh("pirate/rocks-sand-b.glb", [](Kit& k) { rocks(k, 12, col(0xCFA46C), 3); });
    register_mesh("pirate/rocks-sand-c.glb", [](Kit& k) { rocks(k, 13, col(0xC99A62), 5); });
    // The grey rocks repeat the sand rocks' counts of 4, 3 and 5 but use their own seeds, so the
    // outlines differ as well as the colours.
    register_mesh("pirate/rocks-a.glb", [](Kit& k) { rocks(k, 21, col(0x9BA4AD), 4); });
    register_mesh("pirate/rocks-b.glb", [](Kit& k) { rocks(k, 22, col(0x8A939C), 3); });
    register_mesh("pirate/rocks-c.glb", [](Kit& k) { rocks(k, 23, col(0xA7B0B8), 5); });

    // ---- plants ------------------------------------------------------------------------------
    register_mesh("pirate/palm-detailed-bend.glb", [](Kit& k) { palm(k, true); });
    register_mesh("pirate/palm-detailed-straight.glb", [](Kit& k) { palm(k, false); });
    register_mesh("pirate/grass-plant.glb", [](Kit& k) {
        // Seven blades at 0.9 radians apart almost close the circle: the last is at 5.4, leaving
        // 0.88 back to the first. Changing the count needs a matching step, or the tuft gets a
        // bare side.
        for (int i = 0; i < 7; ++i) {
            float a = float(i) * 0.9f;
            k.box({0.07f, 0.6f, 0.03f}, {std::sin(a) * 0.1f, 0.26f, std::cos(a) * 0.1f},
                  i % 2 ? col(0x5FCB4A) : col(0x3FA34A), {a, 0.35f, 0});
        }
    });
    register_mesh("pirate/grass.glb", [](Kit& k) {
        for (int i = 0; i < 9; ++i) {
            float a = float(i) * 0.7f;
            k.box({0.06f, 0.4f, 0.03f}, {std::sin(a) * 0.18f, 0.17f, std::cos(a) * 0.18f},
                  i % 3 ? col(0x66CC4E) : col(0x3FA34A), {a, 0.4f, 0});
        }
    });
    register_mesh("pirate/patch-sand-foliage.glb", [](Kit& k) {
        k.cyl(1.1f, 1.2f, 0.06f, {0, 0.03f, 0}, col(0xE2C48A), 10);
        for (int i = 0; i < 6; ++i) {
            float a = float(i) * 1.05f;
            k.ball(0.35f, {std::sin(a) * 0.6f, 0.2f, std::cos(a) * 0.6f}, col(0x4CB944),
                   {1, 0.7f, 1}, 7, 4);
        }
        // The middle bush tops out at 0.66 against about 0.45 for the ring, which gives the patch
        // a domed outline.
        k.ball(0.45f, {0, 0.3f, 0}, col(0x3FA34A), {1, 0.8f, 1}, 8, 5);
    });

    // ---- buildings -----------------------------------------------------------------------------
    register_mesh("pirate/tower-complete-large.glb", [](Kit& k) {
        // A striped lighthouse, about 6.4 high, on a stone base.
        k.cyl(1.3f, 1.45f, 0.6f, {0, 0.3f, 0}, col(0xA7B0B8), 10);
        const int bands = 5;
        for (int i = 0; i < bands; ++i) {
            float y0 = 0.6f + 0.9f * float(i);
            // As in the palm, each band starts at the radius where the last one ended, so the
            // tower is one smooth cone from 1.05 down to 0.6.
            float r0 = 1.05f - 0.09f * float(i), r1 = r0 - 0.09f;
            k.cyl(r1, r0, 0.9f, {0, y0 + 0.45f, 0}, i % 2 ? WHITE : RED, 14);
        }
        // The tower ends at 5.1, and the gallery, rail, lantern and roof are all placed from here.
        // Changing the number of bands moves them along, but their radii are fixed and would no
        // longer match the tower's top.
        const float top = 0.6f + 0.9f * bands;
        k.cyl(0.95f, 0.95f, 0.12f, {0, top + 0.06f, 0}, NAVY, 14);  // gallery
        // The posts stand on the gallery floor at top + 0.12 and end at top + 0.42, exactly the
        // height of the rail's centre.
        for (int i = 0; i < 12; ++i) {
            float a = float(i) * qm::TAU / 12;
            k.box({0.05f, 0.3f, 0.05f}, {std::sin(a) * 0.88f, top + 0.27f, std::cos(a) * 0.88f},
                  WHITE);
        }
        k.torus(0.04f, 0.9f, {0, top + 0.42f, 0}, WHITE, vec3(0), 20, 4);
        k.cyl(0.5f, 0.5f, 0.7f, {0, top + 0.47f, 0}, col(0xCFF3FF), 10);  // lantern glass
        k.cyl(0.0f, 0.68f, 0.55f, {0, top + 1.1f, 0}, RED, 10);
        k.ball(0.1f, {0, top + 1.42f, 0}, col(0xFFC83D), vec3(1), 6, 4);
        k.box({0.5f, 0.8f, 0.06f}, {0, 1.0f, 1.02f}, col(0x5A3E2B));  // door
        for (int i = 0; i < 3; ++i)
            k.box({0.28f, 0.36f, 0.06f}, {0, 2.2f + 1.1f * float(i), 0.95f - 0.1f * float(i)},
                  col(0x3A5A8C));
    });
    register_mesh("pirate/structure-watchtower.glb", [](Kit& k) {
        for (int cx = -1; cx <= 1; cx += 2)
            for (int cz = -1; cz <= 1; cz += 2)
                k.cyl(0.1f, 0.12f, 3.4f, {0.7f * float(cx), 1.0f, 0.7f * float(cz)}, WOOD_DK, 6);
        k.box({1.8f, 0.14f, 1.8f}, {0, 2.7f, 0}, WOOD);
        for (int s = 0; s < 4; ++s) {
            float a = float(s) * qm::PI / 2;
            k.box({1.8f, 0.5f, 0.08f}, {std::sin(a) * 0.86f, 3.0f, std::cos(a) * 0.86f}, WOOD_LT,
                  {a, 0, 0});
        }
        // A cone with four sides is a pyramid, and the eighth turn lines its edges up with the
        // square platform. Its half width is then 1.4 x 0.707, about 0.99, which overhangs the
        // platform's 0.9.
        k.cyl(0.0f, 1.4f, 0.8f, {0, 3.9f, 0}, RED, 4, {0, qm::PI / 4, 0});
        k.box({1.4f, 0.1f, 0.1f}, {0, 1.4f, 0.7f}, WOOD, {0, 0, 0.6f});
    });
    register_mesh("pirate/structure-roof.glb", [](Kit& k) {
        // A market stall: four posts, a striped roof and crates below.
        for (int cx = -1; cx <= 1; cx += 2)
            for (int cz = -1; cz <= 1; cz += 2)
                k.box({0.12f, 2.2f, 0.12f}, {1.2f * float(cx), 1.1f, 0.8f * float(cz)}, WOOD_DK);
        // Each board tilts about its own centre, so the roof steps like shingles instead of
        // sloping as one sheet. The six boards together span 2.64, enough to cover the posts.
        for (int i = 0; i < 6; ++i)
            k.box({0.44f, 0.1f, 2.0f}, {-1.1f + 0.44f * float(i), 2.3f, 0},
                  i % 2 ? WHITE : col(0xFF7A3D), {0, 0, 0.12f});
        k.box({2.6f, 0.8f, 1.6f}, {0, 0.4f, 0}, WOOD);
        k.box({2.64f, 0.06f, 1.64f}, {0, 0.82f, 0}, WOOD_LT);
        for (int i = 0; i < 4; ++i)
            k.ball(0.16f, {-0.9f + 0.6f * float(i), 0.98f, 0.2f},
                   i % 2 ? col(0xFFB547) : col(0x7BD44A), vec3(1), 7, 5);
    });
    register_mesh("pirate/barrel.glb", [](Kit& k) {
        k.cyl(0.32f, 0.32f, 0.9f, {0, 0.45f, 0}, col(0xA0693E), 10);
        // The shorter, wider cylinder around the middle gives the barrel its bulge. The hoops at
        // 0.37 must stay wider than its 0.36, or the middle one disappears inside.
        k.cyl(0.36f, 0.36f, 0.5f, {0, 0.45f, 0}, col(0xB27A48), 10);
        for (float y : {0.12f, 0.45f, 0.78f})
            k.cyl(0.37f, 0.37f, 0.05f, {0, y, 0}, col(0x5A5F66), 10);
        k.cyl(0.3f, 0.3f, 0.02f, {0, 0.91f, 0}, col(0x7A5230), 10);
    });
    register_mesh("pirate/crate-bottles.glb", [](Kit& k) {
        k.box({0.9f, 0.5f, 0.7f}, {0, 0.25f, 0}, WOOD);
        k.box({0.94f, 0.06f, 0.74f}, {0, 0.48f, 0}, WOOD_DK);
        // The remainder picks one of three columns and the integer division one of two rows, so
        // bottle 4 stands at x = 0, z = 0.15. As a row holds an odd number, alternating by index
        // gives a checkerboard.
        for (int i = 0; i < 6; ++i)
            k.cyl(0.06f, 0.07f, 0.36f,
                  {-0.28f + 0.28f * float(i % 3), 0.66f, -0.15f + 0.3f * float(i / 3)},
                  i % 2 ? col(0x4CC94F) : col(0x8A5A3C), 6);
    });
    register_mesh("pirate/cargo-pile.glb", [](Kit& k) {
        k.box({0.9f, 0.7f, 0.9f}, {-0.5f, 0.35f, 0}, WOOD);
        k.box({0.7f, 0.6f, 0.7f}, {0.45f, 0.3f, 0.2f}, WOOD_LT, {0, 0.3f, 0});
        // This box rests on the first one, whose top is at 0.7. Pieces on the ground have a centre
        // height of half their own height, or their radius for the barrel lying down.
        k.box({0.6f, 0.5f, 0.6f}, {-0.4f, 0.95f, 0.05f}, col(0xC9955A), {0, 0.5f, 0});
        k.rbox({0.7f, 0.36f, 0.5f}, 0.12f, {0.5f, 0.18f, -0.55f}, col(0xE8D2A6));  // sack
        k.cyl(0.28f, 0.28f, 0.7f, {0.3f, 0.28f, 0.9f}, col(0xA0693E), 8, {0, 0, qm::PI / 2});
    });
    register_mesh("pirate/flag-pennant.glb", [](Kit& k) {
        k.cyl(0.05f, 0.06f, 3.2f, {0, 1.6f, 0}, WHITE, 6);
        k.ball(0.08f, {0, 3.24f, 0}, col(0xFFC83D), vec3(1), 6, 4);
        k.box({0.9f, 0.45f, 0.03f}, {0.47f, 2.85f, 0}, RED, {0, 0, -0.08f});
        // The stripe is only 0.002 thicker than the flag, enough to show on both faces, and it
        // must keep the flag's tilt to stay level with it.
        k.box({0.5f, 0.2f, 0.032f}, {0.5f, 2.85f, 0}, WHITE, {0, 0, -0.08f});
    });
    register_mesh("pirate/chest.glb", [](Kit& k) {
        k.box({0.9f, 0.5f, 0.6f}, {0, 0.25f, 0}, col(0x9A5E34));
        // The lid is a cylinder lying along x with its axis at the box's top edge. Its radius
        // equals half the box's depth, so the lower half is hidden and the upper half forms the
        // arch.
        k.cyl(0.3f, 0.3f, 0.9f, {0, 0.5f, 0}, col(0xB0703E), 8, {0, 0, qm::PI / 2});
        k.box({0.94f, 0.08f, 0.64f}, {0, 0.5f, 0}, col(0xFFC83D));
        k.box({0.1f, 0.56f, 0.64f}, {-0.3f, 0.35f, 0}, col(0xFFC83D));
        k.box({0.1f, 0.56f, 0.64f}, {0.3f, 0.35f, 0}, col(0xFFC83D));
        k.box({0.14f, 0.16f, 0.04f}, {0, 0.42f, 0.32f}, col(0x3B2A1E));
        for (int i = 0; i < 4; ++i)
            k.cyl(0.07f, 0.07f, 0.02f, {-0.2f + 0.13f * float(i), 0.83f, 0.05f}, col(0xFFE27A), 8);
    });
    register_mesh("watercraft/cargo-container-a.glb", [](Kit& k) {
        k.box({2.6f, 1.1f, 1.1f}, {0, 0.55f, 0}, col(0xE5483D));
        // The ribs stand out 0.02 on both long sides but are shorter than the body, so the roof
        // and floor stay flat for stacking.
        for (int i = 0; i < 9; ++i)
            k.box({0.06f, 1.0f, 1.14f}, {-1.2f + 0.3f * float(i), 0.55f, 0}, col(0xB8352C));
    });
    register_mesh("watercraft/cargo-container-b.glb", [](Kit& k) {
        k.box({2.6f, 1.1f, 1.1f}, {0, 0.55f, 0}, col(0x3D8BFF));
        for (int i = 0; i < 9; ++i)
            k.box({0.06f, 1.0f, 1.14f}, {-1.2f + 0.3f * float(i), 0.55f, 0}, col(0x2A62C0));
    });

    // ---- boats and buoys (along z, bow at +z, waterline at 0) -------------------------------
    register_mesh("watercraft/boat-row-small.glb", [](Kit& k) {
        hull(k, 2.4f, 0.9f, 0.45f, col(0xF7F7F2), WOOD_LT, col(0x3D8BFF));
        k.box({0.8f, 0.06f, 0.2f}, {0, 0.42f, 0.1f}, WOOD);
        k.box({0.06f, 0.05f, 1.6f}, {0.5f, 0.45f, 0}, WOOD_DK, {0.15f, 0.3f, 0});
    });
    register_mesh("watercraft/boat-fishing-small.glb", [](Kit& k) {
        hull(k, 3.6f, 1.4f, 0.6f, col(0xE5483D), WOOD_LT, WHITE);
        k.box({0.9f, 0.8f, 0.9f}, {0, 1.0f, -0.5f}, WHITE);
        k.box({1.0f, 0.1f, 1.0f}, {0, 1.45f, -0.5f}, col(0x2C3E66));
        k.box({0.7f, 0.3f, 0.02f}, {0, 1.1f, -0.04f}, col(0x9DF0FF));
        k.cyl(0.04f, 0.04f, 1.6f, {0, 1.6f, 0.7f}, WOOD_DK, 5);
        k.box({0.04f, 0.04f, 1.4f}, {0, 2.2f, 0.2f}, WOOD_DK, {-0.5f, 0, 0});
    });
    // Both sailing boats share this builder and differ only in colours. The mast's foot at 0.5 is
    // just below the deck, and the mainsail's front edge at z = 0.15 meets the mast.
    auto sail = [](Kit& k, qm::Color hullc, qm::Color sailc) {
        hull(k, 3.4f, 1.2f, 0.55f, hullc, WOOD_LT, col(0xFFC83D));
        k.cyl(0.05f, 0.06f, 3.6f, {0, 2.3f, 0.2f}, WOOD_DK, 6);
        k.box({0.04f, 2.6f, 1.3f}, {0, 2.2f, -0.5f}, sailc, {0, 0, 0});
        k.box({0.035f, 1.8f, 0.8f}, {0, 1.9f, 0.75f}, sailc, {0.35f, 0, 0});
        k.box({0.3f, 0.2f, 0.02f}, {0.15f, 4.0f, 0.2f}, RED);
    };
    // The helper is captured by value because it is a local variable, so these builders do not
    // depend on it after this function returns.
    register_mesh("watercraft/boat-sail-a.glb", [sail](Kit& k) { sail(k, col(0x2C7BE5), WHITE); });
    register_mesh("watercraft/boat-sail-b.glb",
                  [sail](Kit& k) { sail(k, col(0xF7F7F2), col(0xFFD8A8)); });
    register_mesh("watercraft/boat-tug-a.glb", [](Kit& k) {
        hull(k, 4.2f, 1.8f, 0.8f, col(0x2C3E66), col(0x8A939C), RED);
        k.box({1.3f, 1.0f, 1.4f}, {0, 1.3f, -0.2f}, col(0xFFC83D));
        k.box({1.4f, 0.12f, 1.5f}, {0, 1.86f, -0.2f}, WHITE);
        k.cyl(0.2f, 0.22f, 0.8f, {0, 2.2f, -0.7f}, RED, 8);
        k.box({1.0f, 0.3f, 0.02f}, {0, 1.5f, 0.51f}, col(0x9DF0FF));
        // The quarter turn about z points each ring's axis along x, so the tyres lie flat against
        // the +x side of the hull.
        for (int i = 0; i < 4; ++i)
            k.torus(0.07f, 0.2f, {0.92f, 0.6f, -1.2f + 0.8f * float(i)}, col(0x222222),
                    {0, 0, qm::PI / 2}, 10, 4);
    });
    register_mesh("watercraft/boat-house-a.glb", [](Kit& k) {
        k.box({2.2f, 0.5f, 4.2f}, {0, 0.25f, 0}, col(0x7A5230));
        k.box({1.8f, 1.2f, 2.6f}, {0, 1.1f, -0.3f}, col(0xCFE8F5));
        k.cyl(0.0f, 1.6f, 0.8f, {0, 2.1f, -0.3f}, col(0x3D8BFF), 4, {0, qm::PI / 4, 0});
        k.box({0.4f, 0.5f, 0.02f}, {0.5f, 1.2f, 1.01f}, col(0xFFE27A));
        k.box({0.4f, 0.8f, 0.02f}, {-0.4f, 0.95f, 1.01f}, col(0x5A3E2B));
        k.cyl(0.1f, 0.1f, 0.4f, {0.5f, 2.4f, -1.0f}, col(0x8A939C), 6);
    });
    register_mesh("watercraft/ship-cargo-a.glb", [](Kit& k) {
        hull(k, 16.0f, 4.0f, 2.2f, col(0x2C3E66), col(0x8A939C), RED);
        const uint32_t cs[] = {0xE5483D, 0x3D8BFF, 0xFFC83D, 0x4CC94F, 0xFF8A3D, 0xF7F7F2};
        // The index fills two columns, then two layers, then three rows along z. Container 7 is at
        // x = 0.85, y = 3.7, z = -2.4 and takes colour 1. The lower layer starts at 2.2, the
        // hull's height.
        for (int i = 0; i < 12; ++i)
            k.box({1.6f, 1.0f, 2.4f},
                  {-0.85f + 1.7f * float(i % 2), 2.7f + 1.0f * float((i / 2) % 2),
                   -5.0f + 2.6f * float(i / 4)},
                  col(cs[i % 6]));
        k.box({3.4f, 3.0f, 2.0f}, {0, 3.6f, -6.0f}, WHITE);
        k.box({3.6f, 0.3f, 2.2f}, {0, 5.2f, -6.0f}, col(0x2C3E66));
        k.cyl(0.4f, 0.45f, 1.4f, {0, 5.8f, -6.6f}, col(0xFFC83D), 8);
    });
    register_mesh("watercraft/ship-ocean-liner.glb", [](Kit& k) {
        hull(k, 22.0f, 5.0f, 2.6f, col(0xF7F7F2), col(0xD6A86E), col(0x2C3E66));
        // Each deck is 1.0 high, 0.8 narrower and 3.0 shorter than the one below. The first starts
        // at the hull's top of 2.6, and the last ends at 5.6.
        for (int d = 0; d < 3; ++d)
            k.box({4.2f - 0.8f * float(d), 1.0f, 14.0f - 3.0f * float(d)},
                  {0, 3.1f + 1.0f * float(d), -1.5f}, WHITE);
        // Each box passes right through the lowest deck and stands out 0.025 on both sides, so one
        // shape makes a pair of windows.
        for (int i = 0; i < 14; ++i)
            k.box({4.25f, 0.25f, 0.4f}, {0, 3.2f, -7.6f + 1.0f * float(i)}, col(0x3A5A8C));
        for (int i = 0; i < 2; ++i) {
            // The funnel's foot at 5.5 is sunk 0.1 into the top deck, so a change to the deck
            // heights must move both funnels too.
            k.cyl(0.7f, 0.8f, 2.2f, {0, 6.6f, -3.0f + 3.5f * float(i)}, RED, 10);
            k.cyl(0.72f, 0.72f, 0.4f, {0, 7.6f, -3.0f + 3.5f * float(i)}, col(0x222222), 10);
        }
    });
    register_mesh("watercraft/buoy.glb", [](Kit& k) {
        k.cyl(0.4f, 0.5f, 0.7f, {0, 0.2f, 0}, RED, 10);
        k.cyl(0.42f, 0.42f, 0.18f, {0, 0.3f, 0}, WHITE, 10);
        k.cyl(0.08f, 0.1f, 0.9f, {0, 0.9f, 0}, col(0x5A5F66), 6);
        k.ball(0.14f, {0, 1.4f, 0}, col(0xFFE27A), vec3(1), 6, 4);
    });
    register_mesh("watercraft/buoy-flag.glb", [](Kit& k) {
        k.cyl(0.45f, 0.55f, 0.7f, {0, 0.2f, 0}, col(0xFFC83D), 10);
        k.cyl(0.47f, 0.47f, 0.16f, {0, 0.32f, 0}, RED, 10);
        k.cyl(0.05f, 0.05f, 1.8f, {0, 1.4f, 0}, col(0x5A5F66), 6);
        // The flag's inner edge at x = 0.01 lies inside the pole, so no gap shows between them.
        k.box({0.7f, 0.42f, 0.03f}, {0.36f, 2.05f, 0}, RED);
        k.box({0.7f, 0.14f, 0.032f}, {0.36f, 2.05f, 0}, WHITE);
    });
}

}  // namespace models
