// The costume pieces: every hat and face item as a few boxes in head units, built once per item
// and shared by every character that wears it. Ordinary boxes are merged into one vertex-coloured
// mesh (so a worn item is one draw and takes the toon look); glowing and glass boxes share one
// material per colour, because a glow or a see-through glass is a property of the material.
#include "game/view/costume_models.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "game/state/costumes.h"
#include "game/view/actor.h"
#include "game/view/models.h"

namespace Costumes {

namespace {

constexpr uint32_t BLACK = 0x1D1F24, WHITE = 0xF4F4EE, GOLD = 0xFFC83D;
// The head space without a "head_end" bone to measure: a head 8 units tall on the characters'
// rigs, slightly wider than deep.
constexpr qm::vec3 HEAD_SCALE{0.0567f, 0.041f, 0.0425f};
// Size of the right-hand attachment; bone_node() multiplies its offset by it too, so both change
// together.
constexpr float ROD_SCALE = 2.65f;
// Also the mark by which head_space_on() recognises a space it made earlier, so no other child of
// a head bone should carry this name.
constexpr const char* HEAD_SPACE = "costume_head";

// Decides the route through built(): Plain boxes go into the one vertex-coloured mesh, Glow and
// Glass boxes are grouped by material.
enum Look : uint8_t { Plain, Glow, Glass };

// The tables below fill this by position, so the field order is part of their format; a short
// entry gets Plain, no turn and full opacity. Only Glass turns alpha into transparency.
struct B {
    qm::vec3 size, pos;
    uint32_t rgb;
    Look look = Plain;
    qm::vec3 rot{0.0f};  // yaw, pitch, roll
    float alpha = 1.0f;
};

B glow(qm::vec3 size, qm::vec3 pos, uint32_t rgb, qm::vec3 rot = qm::vec3(0)) {
    return {size, pos, rgb, Glow, rot};
}
B glass(qm::vec3 size, qm::vec3 pos, uint32_t rgb, float alpha) {
    return {size, pos, rgb, Glass, qm::vec3(0), alpha};
}

// Eight places around a band at height y: three across the front, three across the back and
// one on each side, each with the turn that faces it outward.
struct Around {
    qm::vec3 pos;
    // A turn about the vertical for around_band(); the octopus legs reuse the type and apply this
    // value as a roll instead.
    float yaw;
};
// The middle places stand 0.3 further out than the corners. For the crown, with front 4.4 and back
// -4.8, they land at z = 4.7 and -5.1, and the side places at x = -3.8 and 3.8 turned by about 90
// degrees. The order is front, back, sides, and the flower colours follow it.
std::vector<Around> around_band(float y, float half_w, float front, float back) {
    return {{{-2.4f, y, front}, 0},       {{0, y, front + 0.3f}, 0},  {{2.4f, y, front}, 0},
            {{-2.4f, y, back}, 0},        {{0, y, back - 0.3f}, 0},   {{2.4f, y, back}, 0},
            {{-half_w, y, -0.2f}, 1.57f}, {{half_w, y, -0.2f}, 1.57f}};
}

// The shape table. An id without a branch returns an empty list, which built() records as invalid
// and build() turns into nullptr, so a new item needs a branch here as well as an entry in the
// costume table.
std::vector<B> boxes_of(std::string_view id) {
    std::vector<B> b;
    if (id == "beanie") {
        const uint32_t red = 0xD6383A;
        // With pos as the centre of a box, stacked layers overlap a little and leave no gap: the
        // band spans 7.1 to 8.7 and the red part above it starts at 8.6.
        b = {{{7.9f, 1.6f, 9.7f}, {0, 7.9f, -0.2f}, WHITE},
             {{7.5f, 2.8f, 9.3f}, {0, 10.0f, -0.2f}, red},
             {{5.8f, 1.2f, 7.3f}, {0, 11.9f, -0.2f}, red},
             {{2.0f, 2.0f, 2.0f}, {0, 13.3f, -0.2f}, WHITE}};
    } else if (id == "cap") {
        const uint32_t blue = 0x3D7BE0, dark = 0x1B3F86;
        b = {{{7.9f, 2.8f, 9.5f}, {0, 9.1f, -0.3f}, blue},
             {{6.6f, 1.2f, 8.0f}, {0, 11.0f, -0.3f}, blue},
             {{6.6f, 0.5f, 3.4f}, {0, 7.9f, 5.9f}, dark},
             {{1.1f, 0.6f, 1.1f}, {0, 11.9f, -0.3f}, WHITE}};
    } else if (id == "straw") {
        const uint32_t straw = 0xE8C872, crown = 0xDDB95C;
        b = {{{14.0f, 0.5f, 14.6f}, {0, 8.0f, -0.2f}, straw},
             {{7.6f, 3.6f, 9.4f}, {0, 10.0f, -0.2f}, crown},
             {{7.8f, 0.9f, 9.6f}, {0, 8.8f, -0.2f}, 0xE5483D}};
    } else if (id == "sunglasses") {
        b = {{{7.4f, 0.6f, 0.6f}, {0, 5.5f, 4.5f}, BLACK},
             {{2.7f, 1.9f, 0.5f}, {-1.7f, 4.8f, 4.6f}, 0x1E3A6E},
             {{2.7f, 1.9f, 0.5f}, {1.7f, 4.8f, 4.6f}, 0x1E3A6E},
             {{0.4f, 0.4f, 4.6f}, {-3.6f, 5.4f, 2.3f}, BLACK},
             {{0.4f, 0.4f, 4.6f}, {3.6f, 5.4f, 2.3f}, BLACK}};
    } else if (id == "mustache") {
        const uint32_t brown = 0x6B4226;
        // The two end pieces share one shape, with x and roll negated to mirror them. Other paired
        // parts in this table work the same way.
        b = {{{3.8f, 0.9f, 0.8f}, {0, 3.0f, 4.6f}, brown},
             {{0.9f, 2.0f, 0.8f}, {-2.0f, 2.3f, 4.5f}, brown, Plain, {0, 0, -0.35f}},
             {{0.9f, 2.0f, 0.8f}, {2.0f, 2.3f, 4.5f}, brown, Plain, {0, 0, 0.35f}}};
    } else if (id == "bucket") {
        b = {{{10.6f, 0.6f, 12.0f}, {0, 8.0f, -0.2f}, 0x5E6B2E},
             {{7.8f, 3.6f, 9.4f}, {0, 10.0f, -0.2f}, 0x7D8C3C},
             {{0.8f, 1.4f, 0.8f}, {4.1f, 9.8f, 1.2f}, 0xE5483D},
             {{0.3f, 0.8f, 0.3f}, {4.1f, 8.7f, 1.2f}, WHITE}};
    } else if (id == "captain") {
        b = {{{7.9f, 1.8f, 9.6f}, {0, 8.2f, -0.2f}, BLACK},
             {{9.0f, 2.6f, 10.4f}, {0, 10.3f, -0.4f}, WHITE},
             {{6.6f, 0.5f, 3.2f}, {0, 7.6f, 5.6f}, BLACK, Plain, {0, 0.15f, 0}},
             glow({2.0f, 1.5f, 0.5f}, {0, 10.1f, 4.95f}, GOLD)};
    } else if (id == "chef") {
        b = {{{7.9f, 2.4f, 9.6f}, {0, 8.5f, -0.2f}, WHITE},
             {{9.2f, 4.0f, 10.4f}, {0, 11.6f, -0.2f}, WHITE},
             {{6.4f, 1.8f, 7.4f}, {0, 14.4f, -0.2f}, 0xECECE4}};
    } else if (id == "eyepatch") {
        b = {{{7.4f, 0.6f, 0.4f}, {0, 5.6f, 4.4f}, BLACK, Plain, {0, 0, 0.3f}},
             {{0.4f, 0.6f, 8.6f}, {-3.55f, 6.2f, 0}, BLACK},
             {{0.4f, 0.6f, 8.6f}, {3.55f, 5.2f, 0}, BLACK},
             {{7.4f, 0.6f, 0.4f}, {0, 5.7f, -4.3f}, BLACK},
             {{2.3f, 2.1f, 0.5f}, {1.7f, 4.8f, 4.6f}, BLACK}};
    } else if (id == "beard") {
        b = {{{6.6f, 2.4f, 1.8f}, {0, 1.6f, 3.9f}, WHITE},
             {{4.4f, 2.2f, 1.5f}, {0, -0.4f, 3.8f}, WHITE},
             {{4.2f, 0.9f, 0.9f}, {0, 3.0f, 4.7f}, 0xC8CCD2}};
    } else if (id == "pirate") {
        // Each gold trim repeats the x, z and yaw of a black brim panel, 1.3 units higher, so a
        // panel and its trim have to be moved together.
        b = {{{7.9f, 3.6f, 9.4f}, {0, 9.3f, -0.3f}, BLACK},
             {{10.4f, 2.4f, 0.7f}, {0, 9.5f, -4.3f}, BLACK},
             {{6.6f, 2.4f, 0.7f}, {-2.9f, 9.5f, 3.2f}, BLACK, Plain, {0.62f, 0, 0}},
             {{6.6f, 2.4f, 0.7f}, {2.9f, 9.5f, 3.2f}, BLACK, Plain, {-0.62f, 0, 0}},
             glow({10.6f, 0.45f, 0.8f}, {0, 10.8f, -4.3f}, GOLD),
             glow({6.8f, 0.45f, 0.8f}, {-2.9f, 10.8f, 3.2f}, GOLD, {0.62f, 0, 0}),
             glow({6.8f, 0.45f, 0.8f}, {2.9f, 10.8f, 3.2f}, GOLD, {-0.62f, 0, 0}),
             {{2.2f, 2.0f, 0.3f}, {0, 10.4f, 4.5f}, WHITE},
             {{0.55f, 0.55f, 0.2f}, {-0.5f, 10.7f, 4.7f}, BLACK},
             {{0.55f, 0.55f, 0.2f}, {0.5f, 10.7f, 4.7f}, BLACK}};
    } else if (id == "viking") {
        const uint32_t silver = 0xC9D1DA;
        // The metal parts use glow() because only that material is metallic. Each horn is two
        // boxes, the upper one further out and rolled less, which gives a bend.
        b = {{{8.2f, 1.2f, 10.0f}, {0, 7.9f, -0.2f}, 0x7A4A25},
             glow({7.8f, 3.6f, 9.6f}, {0, 10.1f, -0.2f}, silver),
             glow({5.8f, 1.4f, 7.2f}, {0, 12.5f, -0.2f}, silver),
             {{1.3f, 3.6f, 1.3f}, {-4.6f, 11.2f, 0}, WHITE, Plain, {0, 0, 0.6f}},
             {{1.3f, 3.6f, 1.3f}, {4.6f, 11.2f, 0}, WHITE, Plain, {0, 0, -0.6f}},
             {{0.8f, 1.6f, 0.8f}, {-5.8f, 13.6f, 0}, WHITE, Plain, {0, 0, 0.25f}},
             {{0.8f, 1.6f, 0.8f}, {5.8f, 13.6f, 0}, WHITE, Plain, {0, 0, -0.25f}},
             glow({0.8f, 3.0f, 0.5f}, {0, 6.7f, 4.9f}, silver)};
    } else if (id == "diving" || id == "snorkel") {
        const bool diving = id == "diving";
        const uint32_t frame = diving ? 0xFFD23F : 0x8FD8FF;
        const uint32_t tube = diving ? 0xFF8A3D : 0xFFD23F;
        // Puts the tube on opposite sides for the two masks; its lower piece sits at 0.8 of that,
        // x = 3.12 or -3.12, to reach in towards the mouth.
        const float side = diving ? 3.9f : -3.9f;
        b = {{{6.8f, 0.7f, 0.9f}, {0, 6.4f, 4.5f}, frame},
             {{6.8f, 0.7f, 0.9f}, {0, 3.3f, 4.5f}, frame},
             {{0.7f, 3.8f, 0.9f}, {-3.1f, 4.85f, 4.5f}, frame},
             {{0.7f, 3.8f, 0.9f}, {3.1f, 4.85f, 4.5f}, frame},
             glass({5.4f, 2.4f, 0.4f}, {0, 4.85f, 4.55f}, diving ? 0x5EC8FF : 0x9FE6FF, 0.5f),
             {{0.8f, 6.0f, 0.8f}, {side, 7.2f, 2.8f}, tube},
             {{0.8f, 0.8f, 2.2f}, {side * 0.8f, 3.4f, 3.8f}, tube}};
        if (diving) {
            b.push_back({{0.5f, 0.8f, 8.6f}, {-3.6f, 5.0f, 0}, BLACK});
            b.push_back({{0.5f, 0.8f, 8.6f}, {3.6f, 5.0f, 0}, BLACK});
            b.push_back({{7.6f, 0.8f, 0.5f}, {0, 5.0f, -4.3f}, BLACK});
        }
    } else if (id == "crown") {
        b = {glow({7.9f, 2.0f, 9.6f}, {0, 8.6f, -0.2f}, GOLD)};
        // Each of the eight places gets a spike and a small tip 1.1 units above it, both with the
        // same turn, so they stay in line.
        for (const Around& a : around_band(10.4f, 3.8f, 4.4f, -4.8f)) {
            b.push_back(glow({1.0f, 1.8f, 0.5f}, a.pos, GOLD, {a.yaw, 0, 0}));
            b.push_back(
                glow({0.5f, 0.6f, 0.4f}, a.pos + qm::vec3(0, 1.1f, 0), GOLD, {a.yaw, 0, 0}));
        }
        b.push_back(glow({1.1f, 1.0f, 0.4f}, {0, 8.6f, 4.7f}, 0xE5483D));
        b.push_back(glow({0.9f, 0.8f, 0.4f}, {-1.7f, 8.6f, 4.7f}, 0x3D7BE0));
        b.push_back(glow({0.9f, 0.8f, 0.4f}, {1.7f, 8.6f, 4.7f}, 0x4CC94F));
    } else if (id == "shark") {
        const uint32_t grey = 0x8A97A6;
        b = {{{8.4f, 4.8f, 9.8f}, {0, 9.7f, -0.4f}, grey},
             {{1.2f, 5.4f, 8.4f}, {-4.0f, 6.0f, -0.8f}, grey},
             {{1.2f, 5.4f, 8.4f}, {4.0f, 6.0f, -0.8f}, grey},
             {{8.2f, 7.0f, 1.2f}, {0, 6.8f, -4.6f}, grey},
             {{0.9f, 4.2f, 3.2f}, {0, 13.3f, -1.6f}, grey, Plain, {0, -0.5f, 0}},
             {{1.1f, 1.1f, 0.4f}, {-2.6f, 10.4f, 4.6f}, BLACK},
             {{1.1f, 1.1f, 0.4f}, {2.6f, 10.4f, 4.6f}, BLACK}};
        // Six teeth one unit apart, from x = -2.5 to 2.5. The roll of 0.785 is an eighth of a
        // turn, so each box stands on a corner and shows a point at the bottom.
        for (int k = 0; k < 6; ++k)
            b.push_back(
                {{0.7f, 0.9f, 0.4f}, {-2.5f + float(k), 7.6f, 4.6f}, WHITE, Plain, {0, 0, 0.785f}});
    } else if (id == "goldglasses") {
        // The frames are solid boxes, not rings, so the pink lenses must stand in front of them:
        // the frame's face ends at z = 4.75 and the lens's at 4.95.
        b = {glow({2.9f, 2.1f, 0.5f}, {-1.7f, 4.8f, 4.5f}, GOLD),
             glow({2.9f, 2.1f, 0.5f}, {1.7f, 4.8f, 4.5f}, GOLD),
             glow({1.0f, 0.5f, 0.5f}, {0, 5.3f, 4.5f}, GOLD),
             glow({2.0f, 1.3f, 0.3f}, {-1.7f, 4.8f, 4.8f}, 0xFF7AC8),
             glow({2.0f, 1.3f, 0.3f}, {1.7f, 4.8f, 4.8f}, 0xFF7AC8),
             glow({0.4f, 0.4f, 4.6f}, {-3.6f, 5.3f, 2.3f}, GOLD),
             glow({0.4f, 0.4f, 4.6f}, {3.6f, 5.3f, 2.3f}, GOLD)};
    } else if (id == "fez") {
        const uint32_t red = 0xC1272D;
        b = {{{7.6f, 4.0f, 9.2f}, {0, 9.7f, -0.3f}, red},
             {{6.4f, 0.8f, 7.8f}, {0, 12.0f, -0.3f}, red},
             {{1.0f, 0.6f, 1.0f}, {0, 12.7f, -0.3f}, BLACK},
             {{3.6f, 0.3f, 0.3f}, {1.8f, 12.9f, -0.3f}, BLACK},
             {{0.6f, 3.0f, 0.6f}, {3.9f, 11.4f, -0.3f}, BLACK},
             {{0.9f, 0.9f, 0.9f}, {3.9f, 9.7f, -0.3f}, BLACK}};
    } else if (id == "flowers") {
        b = {{{7.9f, 1.0f, 9.6f}, {0, 8.3f, -0.2f}, 0x4CAF50}};
        const uint32_t petals[4] = {0xFF7AB6, 0xFFE27A, WHITE, 0xB36BFF};
        int k = 0;
        for (const Around& a : around_band(8.6f, 4.0f, 4.7f, -5.1f)) {
            // The petal box is rolled 45 degrees into a diamond, and the gold centre is 0.2
            // deeper, so it shows through the petals. The colours cycle by place: 0, 1, 2 across
            // the front, 3, 0, 1 across the back, then 2 and 3 at the sides.
            b.push_back({{1.9f, 1.9f, 0.8f}, a.pos, petals[k % 4], Plain, {a.yaw, 0, 0.785f}});
            b.push_back({{0.8f, 0.8f, 1.0f}, a.pos, GOLD, Plain, {a.yaw, 0, 0}});
            ++k;
        }
    } else if (id == "octopus") {
        const uint32_t pink = 0xE5587A;
        b = {{{8.4f, 5.0f, 9.8f}, {0, 10.0f, -0.2f}, pink},
             {{6.4f, 1.6f, 7.6f}, {0, 13.4f, -0.2f}, pink},
             {{2.2f, 2.2f, 0.6f}, {-1.9f, 10.8f, 4.8f}, WHITE},
             {{2.2f, 2.2f, 0.6f}, {1.9f, 10.8f, 4.8f}, WHITE},
             {{1.0f, 1.0f, 0.3f}, {-1.9f, 10.5f, 5.2f}, BLACK},
             {{1.0f, 1.0f, 0.3f}, {1.9f, 10.5f, 5.2f}, BLACK}};
        // Hanging from the brim like a skirt: each tentacle's lower end leans away from the head.
        const Around legs[6] = {{{-4.4f, 7.0f, 0}, -0.35f},    {{4.4f, 7.0f, 0}, 0.35f},
                                {{-3.3f, 7.0f, -3.9f}, -0.3f}, {{3.3f, 7.0f, -3.9f}, 0.3f},
                                {{-3.6f, 7.0f, 3.4f}, -0.3f},  {{3.6f, 7.0f, 3.4f}, 0.3f}};
        for (const Around& l : legs)
            b.push_back({{1.5f, 3.4f, 1.5f}, l.pos, 0xE0607F, Plain, {0, 0, l.yaw}});
    } else if (id == "beacon") {
        const uint32_t red = 0xE5483D;
        b = {{{7.9f, 1.4f, 9.6f}, {0, 8.1f, -0.2f}, WHITE},
             {{5.4f, 4.0f, 5.4f}, {0, 10.6f, -0.2f}, WHITE},
             {{5.6f, 1.2f, 5.6f}, {0, 10.4f, -0.2f}, red},
             {{6.2f, 0.5f, 6.2f}, {0, 12.8f, -0.2f}, WHITE},
             glow({3.6f, 2.0f, 3.6f}, {0, 14.0f, -0.2f}, 0xFFE27A),
             {{4.4f, 0.9f, 4.4f}, {0, 15.4f, -0.2f}, red},
             {{2.2f, 0.7f, 2.2f}, {0, 16.2f, -0.2f}, red}};
    } else if (id == "pipe") {
        b = {{{0.6f, 0.6f, 3.2f}, {1.2f, 2.8f, 5.8f}, 0x6B4226},
             {{1.5f, 1.9f, 1.5f}, {1.2f, 3.4f, 7.6f}, 0x8A5A34},
             {{1.1f, 0.3f, 1.1f}, {1.2f, 4.4f, 7.6f}, 0x3A3A3A}};
    } else if (id == "monocle") {
        // Four bars make an open frame, so the glass pane inside it can be seen through.
        b = {glow({2.8f, 0.4f, 0.4f}, {1.7f, 6.1f, 4.6f}, GOLD),
             glow({2.8f, 0.4f, 0.4f}, {1.7f, 3.5f, 4.6f}, GOLD),
             glow({0.4f, 2.6f, 0.4f}, {0.5f, 4.8f, 4.6f}, GOLD),
             glow({0.4f, 2.6f, 0.4f}, {2.9f, 4.8f, 4.6f}, GOLD),
             glass({2.0f, 2.2f, 0.2f}, {1.7f, 4.8f, 4.6f}, 0xE8F6FF, 0.45f),
             glow({0.25f, 3.6f, 0.25f}, {3.1f, 1.7f, 4.5f}, GOLD, {0, 0, 0.15f})};
    } else if (id == "stars") {
        const uint32_t purple = 0xA35BE6, yellow = 0xFFE27A;
        b = {{{7.4f, 0.7f, 0.6f}, {0, 5.7f, 4.5f}, purple},
             {{0.4f, 0.4f, 4.6f}, {-3.6f, 5.5f, 2.3f}, purple},
             {{0.4f, 0.4f, 4.6f}, {3.6f, 5.5f, 2.3f}, purple}};
        // Two equal squares on one centre, the second rolled 45 degrees, together read as an
        // eight-pointed star.
        for (float x : {-1.8f, 1.8f}) {
            b.push_back(glow({2.0f, 2.0f, 0.5f}, {x, 4.8f, 4.7f}, yellow));
            b.push_back(glow({2.0f, 2.0f, 0.5f}, {x, 4.8f, 4.7f}, yellow, {0, 0, 0.785f}));
        }
    }
    return b;
}

// Shared per colour, glow and glass.
qm::MaterialRef special_material(uint32_t rgb, Look look, float alpha) {
    static std::unordered_map<uint64_t, qm::MaterialRef> cache;
    // Packs the colour above bit 16, the look in bits 8 to 15 and alpha as one byte below. An
    // alpha of 0.5 becomes 128 and 0.45 becomes 115; alphas that round to the same byte share the
    // material made first.
    const uint64_t key = (uint64_t(rgb) << 16) | (uint64_t(look) << 8) |
                         uint64_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    qm::Color c = models::col(rgb);
    qm::MaterialRef m;
    if (look == Glass) {
        // Alpha has to be in the colour before the material is made from it.
        c.a = alpha;
        m = qm::make_translucent(c, false);
        m->roughness = 0.2f;
    } else {
        m = qm::make_material(c, 0.55f);
        m->metallic = 0.6f;
        // Emits its own colour at low energy, so gold and silver stay bright in shade and still
        // take light as metal.
        m->emission = c;
        m->emission_energy = 0.35f;
    }
    cache.emplace(key, m);
    return m;
}

// The finished meshes of one item, held by the cache in built() and shared by its wearers. They
// must not be changed for a single character.
struct Built {
    qm::MeshRef plain;  // every ordinary box, vertex-coloured
    std::vector<std::pair<qm::MeshRef, qm::MaterialRef>> special;
    bool valid = false;
};

// Builds an item on first request and keeps it for the rest of the run, an empty result for an
// unknown id included. The returned reference stays good when more items are added, because
// unordered_map does not move its elements on insertion.
const Built& built(std::string_view id) {
    static std::unordered_map<std::string, Built> cache;
    auto it = cache.find(std::string(id));
    if (it != cache.end()) return it->second;
    Built out;
    const std::vector<B> boxes = boxes_of(id);
    out.valid = !boxes.empty();
    models::Kit plain;
    bool has_plain = false;
    // Maps a material id to an index in kits. An index still holds when the vector grows and moves
    // its elements, where a pointer would not. The gold glasses end up with two groups: five gold
    // boxes in one mesh and two pink ones in another.
    std::unordered_map<uint64_t, size_t> groups;
    std::vector<std::pair<models::Kit, qm::MaterialRef>> kits;
    for (const B& bx : boxes) {
        if (bx.look == Plain) {
            plain.box(bx.size, bx.pos, models::col(bx.rgb), bx.rot);
            has_plain = true;
            continue;
        }
        qm::MaterialRef m = special_material(bx.rgb, bx.look, bx.alpha);
        auto g = groups.find(m->id);
        if (g == groups.end()) {
            g = groups.emplace(m->id, kits.size()).first;
            kits.emplace_back(models::Kit(), m);
        }
        // The material already carries the colour, so the vertices are plain white.
        kits[g->second].first.box(bx.size, bx.pos, qm::Color{1, 1, 1, 1}, bx.rot);
    }
    // Stays null for an item with no ordinary box, such as the crown, and build() tests for that.
    if (has_plain) out.plain = plain.mesh;
    for (auto& [kit, m] : kits) out.special.emplace_back(kit.mesh, m);
    return cache.emplace(std::string(id), std::move(out)).first->second;
}

// Length of the world matrix's second column, which is the scaled y axis, so it stands for the
// whole scale only when that is uniform. A null node, a collapsed axis or a non-finite length
// counts as 1, which lets callers divide by the result.
float world_scale(const qm::Node* n) {
    if (!n) return 1.0f;
    const float s = glm::length(qm::vec3(n->world()[1]));
    return s > 1e-6f && std::isfinite(s) ? s : 1.0f;
}

// The node an attachment on `bone` is re-based against: the parent of the model that holds the
// bone (the character's own node), whose scale is what a costume's size should follow.
const qm::Node* model_holder(const qm::Node* bone) {
    // The model is the nearest node upwards, the bone included, that holds an animation player.
    // With no player on the way up, as while ActorPool keeps it, the result is nullptr and
    // world_scale() takes that as 1.
    const qm::Node* n = bone;
    while (n && !n->anim) n = n->parent();
    return n ? n->parent() : nullptr;
}

// Accepts either a head space, which it returns as it is, or a head bone, whose existing space is
// reused before a new one is made. Repeated calls therefore give the same node and pieces share
// one space.
qm::Node* head_space_on(qm::Node* bone) {
    if (!bone) return nullptr;
    if (bone->name == HEAD_SPACE) return bone;
    for (qm::Node* c : bone->children())
        if (c->name == HEAD_SPACE) return c;
    qm::Node* space = bone->scene().create(HEAD_SPACE, bone);
    if (qm::Node* end = bone->find("head_end")) {
        // Nine tenths of the distance to "head_end" is divided into 8 head units: a y of 0.4 gives
        // 0.045 per unit. The distance is already measured in the skeleton's units, so no
        // re-basing is needed, and fabs keeps the scale positive for a bone that points down.
        space->set_scale(std::fabs(end->position().y) * 0.9f / 8.0f);
        return space;
    }
    // The head units are metres-based: re-based against the character's node, a skeleton
    // imported at another scale (or a model scaled up as a whole) still wears the same size.
    const float k = world_scale(model_holder(bone)) / world_scale(bone);
    // A bone at world scale 0.01 under a character at 1 gives k = 100, which cancels the bone's
    // shrinking.
    space->set_scale(HEAD_SCALE * k);
    return space;
}

qm::Node* head_bone(qm::Node* model) {
    if (!model) return nullptr;
    if (qm::Node* b = qm::find_bone(model, "head")) return b;
    return qm::find_bone(model, "Head");
}

}  // namespace

qm::Node* find_head(qm::Node* model) {
    return head_space_on(head_bone(model));
}

// Tries three names for the right hand in turn and takes the first one found. Any request other
// than "head" or "arm-right" gives nullptr.
qm::Node* bone_node(qm::Node* model, std::string_view bone) {
    if (!model) return nullptr;
    if (bone == "head") return find_head(model);
    if (bone != "arm-right") return nullptr;
    qm::Node* b = qm::find_bone(model, "arm-right");
    if (!b) b = qm::find_bone(model, "RightHand");
    if (!b) b = qm::find_bone(model, "HandR");
    if (!b) return nullptr;
    // Named after the request and not after the bone that matched, so the lookup below finds it on
    // each kind of rig.
    const std::string name = "attach_arm-right";
    for (qm::Node* c : b->children())
        if (c->name == name) return c;
    qm::Node* a = b->scene().create(name, b);
    const float k = world_scale(model_holder(b)) / world_scale(b);
    a->set_rotation(qm::quat(qm::vec3(0, 0, 1.5707963f)));
    a->set_scale(ROD_SCALE * k);
    // The position is in the bone's space, outside the attachment's own scale, so the offset is
    // multiplied by that scale explicitly: 0.16 * 2.65 = 0.424 before k.
    a->set_position({0.16f * ROD_SCALE * k, 0, 0});
    return a;
}

// Meshes and materials come from the cache, but the nodes are new on each call. Building an item
// twice under one head leaves two copies there, so the caller has to remove the old root first.
qm::Node* build(std::string_view id, qm::Node* head) {
    if (!head || !item(id).valid()) return nullptr;
    const Built& parts = built(id);
    if (!parts.valid) return nullptr;
    qm::Node* space = head_space_on(head);
    qm::Scene& sc = space->scene();
    qm::Node* root = sc.create("costume_" + std::string(id), space);
    if (parts.plain) models::kit_node(sc, parts.plain, root, "parts");
    // One node per material; glass parts get the name "glow" too.
    for (const auto& [mesh, mat] : parts.special) {
        qm::Node* n = sc.create("glow", root);
        n->set_mesh(mesh, mat);
    }
    return root;
}

// The first builder installed stays, so a repeated call changes nothing. The scene argument goes
// unused because build() takes the scene from the head node.
bool install_builder() {
    if (Actor::costume_builder) return false;
    Actor::costume_builder = [](qm::Scene&, qm::Node* head, std::string_view id) {
        return build(id, head);
    };
    return true;
}

}  // namespace Costumes
