// Built-in characters: rigid-part rigs (every body part a bone node) in a chunky low-poly style,
// one look per character model name, with the named clips written in code. Every look shares
// the skeleton and the clips, so a customer queue of twenty shares eight meshes per look.
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/mesh/rig.h"
#include "game/view/models.h"

namespace models {

namespace {

// One character's colours (0xRRGGBB, read by col()) and the choices build_parts() switches on.
// `hat_col` and `extra_col` may be 0 where the choice adds no part. `girth` widens the hips and
// torso in x and z and moves the extras out with them; head, arms and legs keep their size.
struct Look {
    const char* name;
    uint32_t skin, shirt, pants, shoes, hair;
    enum Hat { None, Beanie, Cap, SunHat, Bun, Hood, Bald } hat;
    uint32_t hat_col;
    enum Extra { Plain, Vest, Apron, Tie, Backpack, Straps, Flowers, Scarf } extra;
    uint32_t extra_col;
    float girth;  // 1 normal, >1 rounder
};

// The names become part of the asset paths in register_characters(), so renaming an entry changes
// the path it answers to.
constexpr Look LOOKS[] = {
    {"fisherman", 0xF2C29B, 0xFFC83D, 0x2F5D8C, 0x3B2A1E, 0x6B4226, Look::Beanie, 0xE5483D,
     Look::Straps, 0x2F5D8C, 1.05f},
    {"worker_fisher", 0xD9A27A, 0x3D8BFF, 0x3A3F4A, 0x2A2A2A, 0x2B1B12, Look::Cap, 0xFF8A3D,
     Look::Vest, 0xFF8A3D, 1.0f},
    {"worker_market", 0xE8B48C, 0xF4F4EE, 0x4A5568, 0x2A2A2A, 0x4A2E1A, Look::Cap, 0x4CC94F,
     Look::Apron, 0x4CC94F, 1.0f},
    {"porter", 0xB97D55, 0x8C5A3C, 0x3F4C5A, 0x2A2A2A, 0x1E1510, Look::Beanie, 0x5B7C99,
     Look::Straps, 0xC9A46A, 1.1f},
    {"tourist", 0xF5CDA8, 0xFF7A8A, 0xF2E2B8, 0xE5483D, 0xD9A35F, Look::SunHat, 0xF6E3A1,
     Look::Flowers, 0xFFE27A, 1.05f},
    {"grandma", 0xF1C6A5, 0xA35BE6, 0x6E4AA0, 0x5A3E2B, 0xE6E6E6, Look::Bun, 0xE6E6E6, Look::Scarf,
     0xFFB547, 1.1f},
    {"student", 0xC88E64, 0x2EC4B6, 0x3A4A6B, 0xF4F4EE, 0x1E1510, Look::Hood, 0x2EC4B6,
     Look::Backpack, 0xFF7A3D, 0.95f},
    {"business", 0xEDC09A, 0x2C3E66, 0x2C3E66, 0x1A1A1A, 0x3B2A1E, Look::None, 0, Look::Tie,
     0xE5483D, 1.0f},
};

// The generic models: six men, six women, each in their own colours.
constexpr Look GENERIC[] = {
    {"male-a", 0xF2C29B, 0x4CC94F, 0x2F5D8C, 0x3B2A1E, 0x6B4226, Look::None, 0, Look::Plain, 0, 1},
    {"female-a", 0xF5CDA8, 0xFF7A8A, 0x3A4A6B, 0xF4F4EE, 0x8B4A22, Look::Bun, 0x8B4A22, Look::Plain,
     0, 0.95f},
    {"male-b", 0xC88E64, 0x3D8BFF, 0x4A5568, 0x2A2A2A, 0x1E1510, Look::Cap, 0xFFC83D, Look::Plain,
     0, 1},
    {"female-b", 0xE8B48C, 0xFFB547, 0x6E4AA0, 0x5A3E2B, 0x2B1B12, Look::Bun, 0x2B1B12, Look::Scarf,
     0x2EC4B6, 0.95f},
    {"male-c", 0xB97D55, 0xE5483D, 0x3F4C5A, 0x2A2A2A, 0x1E1510, Look::None, 0, Look::Plain, 0,
     1.05f},
    {"female-c", 0xF1C6A5, 0x2EC4B6, 0xF2E2B8, 0xE5483D, 0xD9A35F, Look::SunHat, 0xF6E3A1,
     Look::Plain, 0, 0.95f},
    {"male-d", 0xEDC09A, 0x8C5A3C, 0x2C3E66, 0x1A1A1A, 0x3B2A1E, Look::Beanie, 0x3D8BFF,
     Look::Plain, 0, 1.1f},
    {"female-d", 0xD9A27A, 0xB36BFF, 0x3A3F4A, 0xF4F4EE, 0x1E1510, Look::Bun, 0x1E1510, Look::Plain,
     0, 0.95f},
    {"male-e", 0xF5CDA8, 0xFFE27A, 0x3A4A6B, 0x3B2A1E, 0xC98E4E, Look::Cap, 0xE5483D, Look::Plain,
     0, 1},
    {"female-e", 0xC88E64, 0x4FE0C0, 0x4A5568, 0x5A3E2B, 0x2B1B12, Look::Bun, 0x2B1B12,
     Look::Flowers, 0xFF7A8A, 0.95f},
    {"male-f", 0xE8B48C, 0xF4F4EE, 0x2F5D8C, 0x2A2A2A, 0x4A2E1A, Look::None, 0, Look::Tie, 0x3D8BFF,
     1},
    {"female-f", 0xF2C29B, 0xFF8A3D, 0x2C3E66, 0xE5483D, 0x6B4226, Look::SunHat, 0xFFFFFF,
     Look::Plain, 0, 0.95f},
};

// Skeleton, in metres, for a character about 1.55 tall facing +z.
constexpr qm::vec3 HIPS{0, 0.74f, 0};
// Each offset is relative to the parent bone: the torso joint stands at 0.74 + 0.06 = 0.80 and the
// head joint at 0.80 + 0.58 = 1.38.
constexpr qm::vec3 TORSO{0, 0.06f, 0};
constexpr qm::vec3 HEAD{0, 0.58f, 0};
// Facing +z with y up puts the character's left at +x.
constexpr qm::vec3 ARM_L{0.27f, 0.47f, 0}, ARM_R{-0.27f, 0.47f, 0};
// The hand's ball of radius 0.065 reaches up to -0.375, inside the arm that ends at -0.41, so no
// gap shows at the wrist.
constexpr qm::vec3 HAND{0, -0.44f, 0.02f};
// The leg joint is at 0.74 - 0.02 = 0.72 and the shoe's sole 0.71 below it, which leaves the sole
// 0.01 above the ground. Changing the leg's length means moving HIPS too.
constexpr qm::vec3 LEG_L{0.11f, -0.02f, 0}, LEG_R{-0.11f, -0.02f, 0};

// One mesh per bone of a look, shared by its characters; both hands use the same one.
struct Parts {
    qm::MeshRef hips, torso, head, arm_l, arm_r, hand, leg_l, leg_r;
};

// Each mesh is modelled around its own joint at the origin, so turning the bone swings the part
// about that joint. The lambdas capture locals by reference, which holds because build_levels()
// runs them before it returns.
Parts build_parts(const Look& L) {
    Parts p;
    const float g = L.girth;
    const qm::Color skin = col(L.skin), shirt = col(L.shirt), pants = col(L.pants),
                    shoes = col(L.shoes), hair = col(L.hair), hat = col(L.hat_col),
                    extra = col(L.extra_col);
    p.hips = build_levels([&](Kit& k) {
        // The top is at 0.08 while the shirt starts at 0.06 - 0.01 = 0.05 in the same space; the
        // overlap hides the seam when the torso leans.
        k.rbox({0.38f * g, 0.2f, 0.26f * g}, 0.06f, {0, -0.02f, 0}, pants);
    });
    p.torso = build_levels([&](Kit& k) {
        k.rbox({0.46f * g, 0.5f, 0.3f * g}, 0.1f, {0, 0.24f, 0}, shirt);
        k.cyl(0.07f, 0.08f, 0.08f, {0, 0.52f, 0}, skin, 8);  // neck
        switch (L.extra) {
            case Look::Vest:
                // Slightly larger than the shirt, with its front at 0.16 against 0.15 for girth 1,
                // so the two surfaces do not flicker through each other. The strip after it
                // reaches 0.175 and shows as the open front.
                k.rbox({0.48f * g, 0.36f, 0.32f * g}, 0.08f, {0, 0.28f, 0}, extra);
                k.box({0.1f, 0.3f, 0.02f}, {0, 0.28f, 0.165f * g}, shirt);
                break;
            case Look::Apron:
                k.box({0.36f * g, 0.46f, 0.03f}, {0, 0.12f, 0.16f * g}, extra);
                // The straps start at 0.32, below the panel's upper edge at 0.35, so they join it.
                k.box({0.05f, 0.2f, 0.02f}, {0.12f, 0.42f, 0.155f * g}, extra);
                k.box({0.05f, 0.2f, 0.02f}, {-0.12f, 0.42f, 0.155f * g}, extra);
                break;
            case Look::Tie:
                // The white collar ends at 0.17 for girth 1 and the tie at 0.18, so the tie stays
                // in front where they cross.
                k.box({0.16f, 0.12f, 0.03f}, {0, 0.44f, 0.155f * g}, col(0xF4F4EE));
                k.box({0.07f, 0.3f, 0.03f}, {0, 0.28f, 0.165f * g}, extra);
                break;
            case Look::Backpack:
                k.rbox({0.36f, 0.4f, 0.18f}, 0.06f, {0, 0.26f, -0.22f * g}, extra);
                // Deeper than the body (0.34 against 0.30), one box passes right through it and
                // shows as a strap on both front and back.
                k.box({0.05f, 0.42f, 0.34f * g}, {0.13f, 0.3f, 0}, extra);
                k.box({0.05f, 0.42f, 0.34f * g}, {-0.13f, 0.3f, 0}, extra);
                break;
            case Look::Straps:
                k.box({0.07f, 0.46f, 0.32f * g}, {0.13f, 0.26f, 0}, extra);
                k.box({0.07f, 0.46f, 0.32f * g}, {-0.13f, 0.26f, 0}, extra);
                k.box({0.2f, 0.1f, 0.03f}, {0, 0.22f, 0.16f * g}, col(0xF4F4EE));
                break;
            case Look::Flowers:
                for (int i = 0; i < 5; ++i) {
                    // Steps of 1.3 radians scatter the flowers sideways while they climb: x is 0,
                    // 0.154, 0.082, -0.110, -0.141 and y goes from 0.10 to 0.38.
                    float a = float(i) * 1.3f;
                    k.ball(0.045f, {0.16f * std::sin(a), 0.1f + 0.07f * float(i), 0.155f * g},
                           extra, {1, 1, 0.4f}, 6, 4);
                }
                break;
            case Look::Scarf:
                // The inner radius of 0.06 is less than the neck's 0.07 to 0.08, so the scarf sits
                // tight without a gap.
                k.torus(0.06f, 0.16f, {0, 0.5f, 0}, extra, {0, 0, 0}, 12, 5);
                k.box({0.08f, 0.2f, 0.04f}, {0.07f, 0.38f, 0.16f * g}, extra);
                break;
            default:
                break;
        }
    });
    p.head = build_levels([&](Kit& k) {
        k.rbox({0.36f, 0.36f, 0.34f}, 0.12f, {0, 0.17f, 0}, skin);
        // Eyes, cheeks and a nose: small, but they make the face read from the camera.
        k.box({0.05f, 0.07f, 0.02f}, {0.08f, 0.2f, 0.172f}, col(0x1E1E28));
        // The face's front is at z 0.17. The eyes reach 0.182, the cheeks 0.178 and the nose
        // 0.205, so none shares a plane with the skin.
        k.box({0.05f, 0.07f, 0.02f}, {-0.08f, 0.2f, 0.172f}, col(0x1E1E28));
        k.box({0.06f, 0.05f, 0.05f}, {0, 0.14f, 0.18f}, qm::darken(skin, 0.9f));
        k.box({0.05f, 0.03f, 0.02f}, {0.12f, 0.12f, 0.168f}, col(0xFF9A8A));
        k.box({0.05f, 0.03f, 0.02f}, {-0.12f, 0.12f, 0.168f}, col(0xFF9A8A));
        // Hair: a cap over the back and the top.
        k.rbox({0.38f, 0.14f, 0.36f}, 0.06f, {0, 0.33f, -0.01f}, hair);
        k.rbox({0.38f, 0.26f, 0.12f}, 0.05f, {0, 0.22f, -0.13f}, hair);
        // The hair is built under every hat, so a hat that covers it has to be larger: the beanie
        // is 0.40 wide over hair of 0.38, and its band 0.41.
        switch (L.hat) {
            case Look::Beanie:
                k.rbox({0.4f, 0.16f, 0.38f}, 0.07f, {0, 0.37f, -0.01f}, hat);
                k.box({0.41f, 0.06f, 0.39f}, {0, 0.3f, -0.01f}, qm::darken(hat, 0.8f));
                k.ball(0.06f, {0, 0.47f, 0}, col(0xF4F4EE), qm::vec3(1), 6, 4);
                break;
            case Look::Cap:
                k.rbox({0.4f, 0.12f, 0.38f}, 0.06f, {0, 0.38f, -0.01f}, hat);
                k.box({0.3f, 0.03f, 0.16f}, {0, 0.33f, 0.24f}, hat);
                break;
            case Look::SunHat:
                k.cyl(0.32f, 0.32f, 0.03f, {0, 0.35f, 0}, hat, 14);
                k.cyl(0.16f, 0.19f, 0.14f, {0, 0.43f, 0}, hat, 12);
                // The ribbon's 0.195 lies just outside the crown's widest radius of 0.19.
                k.cyl(0.195f, 0.195f, 0.04f, {0, 0.38f, 0}, col(0xE5483D), 12);
                break;
            case Look::Bun:
                // The bun is coloured by `hat_col`, so the tables repeat the hair colour there.
                k.ball(0.11f, {0, 0.38f, -0.16f}, hat, qm::vec3(1), 8, 5);
                break;
            case Look::Hood:
                // Reaches forward only to z 0.05, which leaves the face free.
                k.rbox({0.42f, 0.3f, 0.3f}, 0.1f, {0, 0.22f, -0.1f}, hat);
                break;
            default:
                break;
        }
    });
    auto arm = [&](float side) {
        (void)side;
        // The sleeve ends at -0.28 and the forearm starts at -0.25, so they overlap. The sleeve
        // also rises 0.02 above the joint, keeping the shoulder closed as the arm swings.
        return build_levels([&](Kit& k) {
            k.rbox({0.13f, 0.3f, 0.14f}, 0.05f, {0, -0.13f, 0}, shirt);
            k.rbox({0.11f, 0.16f, 0.12f}, 0.04f, {0, -0.33f, 0}, skin);
        });
    };
    p.arm_l = arm(1);
    p.arm_r = arm(-1);
    p.hand = build_levels([&](Kit& k) { k.ball(0.065f, {0, 0, 0}, skin, qm::vec3(1), 6, 4); });
    auto leg = [&]() {
        return build_levels([&](Kit& k) {
            k.rbox({0.15f, 0.56f, 0.16f}, 0.05f, {0, -0.28f, 0}, pants);
            k.rbox({0.16f, 0.1f, 0.26f}, 0.04f, {0, -0.66f, 0.04f}, shoes);
        });
    };
    p.leg_l = leg();
    p.leg_r = leg();
    return p;
}

// The shared clips. Rotations are absolute; positions repeat the bone's rest position.
std::vector<qm::ClipRef> make_clips() {
    // Tracks find their bones by name, so these names must match the ones build_character() gives.
    // Each track's last key sits at the clip's length and equals its first, or the loop would
    // jump.
    std::vector<qm::ClipRef> out;
    // The returned pointer stays valid as `out` grows: the vector moves its references, not the
    // clips they own.
    auto clip = [&](const char* name, float len) {
        auto c = std::make_shared<qm::AnimationClip>();
        c->name = name;
        c->length = len;
        c->loop = true;
        out.push_back(c);
        return c.get();
    };
    auto walk = [&](const char* name, float len, float swing, float arms, bool carry) {
        // Angles are in radians, and a negative x turn brings a hanging limb forward. `arms` is
        // read only when `carry` is false.
        qm::AnimationClip* c = clip(name, len);
        const float h = len / 2, q = len / 4;
        // The left leg starts back and the right one forward, changing over at half the length.
        // The free arms start the other way round, so each arm swings against the leg on its side.
        c->rot("LegL", 0, {swing, 0, 0})
            .rot("LegL", h, {-swing, 0, 0})
            .rot("LegL", len, {swing, 0, 0});
        c->rot("LegR", 0, {-swing, 0, 0})
            .rot("LegR", h, {swing, 0, 0})
            .rot("LegR", len, {-swing, 0, 0});
        if (carry) {
            // Both arms stay about 70 degrees forward with a slight bob, under the load.
            for (const char* b : {"ArmL", "ArmR"})
                c->rot(b, 0, {-1.25f, 0, 0}).rot(b, h, {-1.2f, 0, 0}).rot(b, len, {-1.25f, 0, 0});
        } else {
            c->rot("ArmL", 0, {-arms, 0, 0.08f})
                .rot("ArmL", h, {arms, 0, 0.08f})
                .rot("ArmL", len, {-arms, 0, 0.08f});
            c->rot("ArmR", 0, {arms, 0, -0.08f})
                .rot("ArmR", h, {-arms, 0, -0.08f})
                .rot("ArmR", len, {arms, 0, -0.08f});
        }
        const qm::vec3 up = HIPS + qm::vec3(0, 0.05f, 0), down = HIPS;
        // The hips rise twice per cycle: lowest at 0 and `h`, when the legs are spread, and
        // highest at `q` and `h + q`, when they pass each other. For the 0.62 s walk the peaks
        // come at 0.155 and 0.465 s.
        c->pos("Hips", 0, down)
            .pos("Hips", q, up)
            .pos("Hips", h, down)
            .pos("Hips", h + q, up)
            .pos("Hips", len, down);
        c->rot("Torso", 0, {0.08f, 0.08f, 0})
            .rot("Torso", h, {0.08f, -0.08f, 0})
            .rot("Torso", len, {0.08f, 0.08f, 0});
    };
    walk("walk", 0.62f, 0.55f, 0.5f, false);
    walk("walk-carry", 0.62f, 0.5f, 0.0f, true);
    walk("sprint", 0.44f, 0.85f, 0.8f, false);
    {
        qm::AnimationClip* c = clip("idle", 2.4f);
        c->pos("Hips", 0, HIPS)
            .pos("Hips", 1.2f, HIPS + qm::vec3(0, -0.012f, 0))
            .pos("Hips", 2.4f, HIPS);
        c->rot("Torso", 0, {0, 0, 0})
            .rot("Torso", 1.2f, {0.03f, 0, 0})
            .rot("Torso", 2.4f, {0, 0, 0});
        // The z turn holds the arm away from the body: positive for the left, negative for the
        // right.
        c->rot("ArmL", 0, {0, 0, 0.1f})
            .rot("ArmL", 1.2f, {0.04f, 0, 0.13f})
            .rot("ArmL", 2.4f, {0, 0, 0.1f});
        c->rot("ArmR", 0, {0, 0, -0.1f})
            .rot("ArmR", 1.2f, {0.04f, 0, -0.13f})
            .rot("ArmR", 2.4f, {0, 0, -0.1f});
        // The glances peak at 0.8 and 1.8 s, off the 1.2 s beat of the breathing, so the two do
        // not move in step.
        c->rot("Head", 0, {0, 0, 0})
            .rot("Head", 0.8f, {0, 0.12f, 0})
            .rot("Head", 1.8f, {0, -0.1f, 0})
            .rot("Head", 2.4f, {0, 0, 0});
    }
    {
        // The arms use the same angles as in "walk-carry", so a load stays at the same height when
        // the character stops.
        qm::AnimationClip* c = clip("holding-both", 2.0f);
        for (const char* b : {"ArmL", "ArmR"})
            c->rot(b, 0, {-1.25f, 0, 0}).rot(b, 1.0f, {-1.2f, 0, 0}).rot(b, 2.0f, {-1.25f, 0, 0});
        c->pos("Hips", 0, HIPS)
            .pos("Hips", 1.0f, HIPS + qm::vec3(0, -0.01f, 0))
            .pos("Hips", 2.0f, HIPS);
    }
    {
        qm::AnimationClip* c = clip("sit", 2.0f);
        // Lowers the hips to 0.74 - 0.28 = 0.46, while the legs turn 1.45 radians, about 83
        // degrees, to lie almost level. Two equal keys hold the pose.
        c->pos("Hips", 0, HIPS + qm::vec3(0, -0.28f, 0))
            .pos("Hips", 2.0f, HIPS + qm::vec3(0, -0.28f, 0));
        c->rot("LegL", 0, {-1.45f, 0, 0}).rot("LegL", 2.0f, {-1.45f, 0, 0});
        c->rot("LegR", 0, {-1.45f, 0, 0}).rot("LegR", 2.0f, {-1.45f, 0, 0});
        c->rot("ArmL", 0, {-0.5f, 0, 0}).rot("ArmL", 2.0f, {-0.5f, 0, 0});
        c->rot("ArmR", 0, {-0.5f, 0, 0})
            .rot("ArmR", 1.0f, {-0.7f, 0, 0})
            .rot("ArmR", 2.0f, {-0.5f, 0, 0});
    }
    {
        // Holding a rod out over the water, with a little tug now and then.
        qm::AnimationClip* c = clip("interact-right", 1.6f);
        // The tug lifts the arm by 0.15 radians, about 9 degrees.
        c->rot("ArmR", 0, {-1.15f, 0, -0.1f})
            .rot("ArmR", 0.8f, {-1.3f, 0, -0.1f})
            .rot("ArmR", 1.6f, {-1.15f, 0, -0.1f});
        c->rot("ArmL", 0, {-0.6f, 0, 0.25f})
            .rot("ArmL", 0.8f, {-0.7f, 0, 0.25f})
            .rot("ArmL", 1.6f, {-0.6f, 0, 0.25f});
        c->rot("Torso", 0, {0.05f, 0, 0}).rot("Torso", 1.6f, {0.05f, 0, 0});
    }
    {
        qm::AnimationClip* c = clip("holding-right", 1.0f);
        c->rot("ArmR", 0, {-1.3f, 0, 0}).rot("ArmR", 1.0f, {-1.3f, 0, 0});
        c->rot("ArmL", 0, {0, 0, 0.1f}).rot("ArmL", 1.0f, {0, 0, 0.1f});
    }
    return out;
}

// One set of clips, made on first use and given to every character's player, so changing a clip
// here would change it for all of them.
const std::vector<qm::ClipRef>& clips() {
    static std::vector<qm::ClipRef> c = make_clips();
    return c;
}

// Builds the node tree of one character: the root, a "Skeleton" node and the bones under it.
// `inner_scale` goes on the skeleton, which leaves the root's own scale to the caller. `parts`
// must be filled already, as register_look() sees to.
qm::Node* build_character(qm::Scene& s, qm::Node* parent, const Look& look, float inner_scale,
                          std::shared_ptr<Parts> parts, const std::string& name) {
    qm::Node* root = make_node(s, parent, name);
    root->mark("style_group");
    qm::Node* skel = s.create("Skeleton", root);
    skel->set_scale(inner_scale);
    // `pos` is relative to `under`, so a parent bone has to be made before its children. Without a
    // mesh the bone is a bare joint.
    auto bone = [&](const char* bname, qm::Node* under, const qm::vec3& pos, const qm::MeshRef& m) {
        qm::Node* b = s.create(bname, under);
        b->set_position(pos);
        if (m) {
            b->set_mesh(m, kit_material());
        }
        return b;
    };
    (void)look;
    qm::Node* hips = bone("Hips", skel, HIPS, parts->hips);
    qm::Node* torso = bone("Torso", hips, TORSO, parts->torso);
    bone("Head", torso, HEAD, parts->head);
    qm::Node* al = bone("ArmL", torso, ARM_L, parts->arm_l);
    qm::Node* ar = bone("ArmR", torso, ARM_R, parts->arm_r);
    // No clip has a track for the hands; they follow the arms as their children.
    bone("HandL", al, HAND, parts->hand);
    bone("HandR", ar, HAND, parts->hand);
    bone("LegL", hips, LEG_L, parts->leg_l);
    bone("LegR", hips, LEG_R, parts->leg_r);
    qm::AnimationPlayer& player = root->add_animation_player();
    for (const auto& c : clips()) player.add(c);
    return root;
}

void register_look(const Look& look, const std::string& path, float inner_scale) {
    // A shared slot holding a shared pointer: the builder may be copied, yet all copies see the
    // parts once one of them has made them.
    auto parts = std::make_shared<std::shared_ptr<Parts>>();
    register_builder(path, [look, parts, inner_scale, path](qm::Scene& s, qm::Node* parent) {
        // Left until the first character of this look is wanted, because it costs 40 mesh builds:
        // eight parts, each built five times by build_levels().
        if (!*parts) *parts = std::make_shared<Parts>(build_parts(look));
        return build_character(s, parent, look, inner_scale, *parts, path);
    });
}

}  // namespace

// "fisherman" becomes meshy/fisherman.glb at full size, and "male-a" becomes
// mini/character-male-a.glb at 1 / 2.65 = 0.377, where the hips stand at 0.28 instead of 0.74.
void register_characters() {
    for (const Look& l : LOOKS) register_look(l, std::string("meshy/") + l.name + ".glb", 1.0f);
    // The generic models are made at their file's small size; the character scales them up.
    for (const Look& l : GENERIC)
        register_look(l, std::string("mini/character-") + l.name + ".glb", 1.0f / 2.65f);
}

}  // namespace models
