// Built-in town models: the cannery hall, the fish restaurant's kitchen kiosk, the truck depot's
// shed and the delivery truck, each authored facing +z at about the size the town fits it into,
// and the restaurant's table set (table, chair and parasol pole; the parasol's cloth and the
// plate are the town's own nodes, since they change per table and per meal).
#include <cmath>

#include "game/view/models.h"

namespace models {

// Named rather than anonymous: the unity build puts this file beside the other model files.
namespace town_kit {
using qm::vec3;
const qm::Color BRICK = col(0xC8553D), BRICK_DK = col(0x8E3B2A), CONCRETE = col(0x9AA3AD);
const qm::Color STEEL = col(0xB8C2CC), STEEL_DK = col(0x6B7680), GLASS = col(0x9FE3FF);
const qm::Color WHITE = col(0xF4F4EE), CREAM = col(0xF6E7C8), RED = col(0xE5483D);
const qm::Color NAVY = col(0x2C3E66), GOLD = col(0xFFC83D), WOOD = col(0xB98A57);
const qm::Color WOOD_DK = col(0x7A5230), TIRE = col(0x24272C), SEA = col(0x37C3FF);

// A window: a frame, the glass and a cross bar, on a wall facing +z at `pos`.
void window(Kit& k, const vec3& pos, float w, float h, const vec3& rot = vec3(0)) {
    k.box({w + 0.1f, h + 0.1f, 0.05f}, pos, WHITE, rot);
    k.box({w, h, 0.07f}, pos, GLASS, rot);
    k.box({w, 0.05f, 0.09f}, pos, WHITE, rot);
}

// A big can standing on its base at `pos`: red body, white label band, silver lid and rims.
void can(Kit& k, const vec3& pos, float r, float h) {
    k.cyl(r, r, h, pos + vec3(0, h * 0.5f, 0), RED, 16);
    k.cyl(r * 1.02f, r * 1.02f, h * 0.42f, pos + vec3(0, h * 0.5f, 0), WHITE, 16);
    k.cyl(r * 0.5f, r * 0.5f, h * 0.2f, pos + vec3(0, h * 0.5f, r * 0.55f), col(0x4FA3E0), 12,
          {qm::PI / 2, 0, 0});
    k.cyl(r * 1.04f, r * 1.04f, h * 0.06f, pos + vec3(0, h * 0.03f, 0), STEEL, 16);
    k.cyl(r * 1.04f, r * 1.04f, h * 0.06f, pos + vec3(0, h * 0.97f, 0), STEEL, 16);
    k.cyl(r * 0.9f, r * 0.9f, h * 0.03f, pos + vec3(0, h * 1.0f, 0), col(0xDDE3E8), 16);
}

void wheel(Kit& k, const vec3& pos) {
    k.cyl(0.29f, 0.29f, 0.22f, pos, TIRE, 14, {0, 0, qm::PI / 2});
    k.cyl(0.15f, 0.15f, 0.24f, pos, STEEL, 10, {0, 0, qm::PI / 2});
}

// The cannery: a brick hall with a gabled steel roof, a roll-up door under a yellow sign, a row
// of windows, two steel tanks with a pipe into the hall, a striped chimney and a giant can on
// the roof's front. 4 wide, 4.6 high, 4 deep.
void cannery(Kit& k) {
    k.box({3.9f, 0.2f, 3.7f}, {0, 0.1f, 0}, CONCRETE);
    k.box({3.2f, 2.6f, 3.0f}, {-0.2f, 1.5f, -0.1f}, BRICK);
    k.box({3.26f, 0.35f, 3.06f}, {-0.2f, 0.37f, -0.1f}, BRICK_DK);
    for (int i = 0; i < 4; ++i)  // brick courses
        k.box({3.24f, 0.04f, 3.04f}, {-0.2f, 0.9f + 0.5f * float(i), -0.1f}, BRICK_DK);
    // Gabled roof, ridge along z, and the gable filled with stepped brick.
    for (int side = -1; side <= 1; side += 2)
        k.box({1.95f, 0.14f, 3.4f}, {-0.2f + 0.82f * float(side), 3.22f, -0.1f}, col(0x4A6FA5),
              {0, 0, -0.5f * float(side)});
    for (int i = 0; i < 3; ++i)
        k.box({2.8f - 0.9f * float(i), 0.28f, 2.96f}, {-0.2f, 2.93f + 0.27f * float(i), -0.1f},
              BRICK);
    k.box({0.2f, 0.16f, 3.44f}, {-0.2f, 3.66f, -0.1f}, col(0x3A5A8C));
    // Front: the door, its frame, hazard sill and sign.
    k.box({1.5f, 1.7f, 0.08f}, {-0.2f, 1.05f, 1.42f}, STEEL_DK);
    for (int i = 0; i < 6; ++i)
        k.box({1.46f, 0.04f, 0.1f}, {-0.2f, 0.35f + 0.27f * float(i), 1.43f}, STEEL);
    k.box({1.7f, 0.12f, 0.14f}, {-0.2f, 1.95f, 1.44f}, WHITE);
    k.box({1.5f, 0.06f, 0.16f}, {-0.2f, 0.22f, 1.45f}, GOLD);
    k.rbox({1.9f, 0.5f, 0.12f}, 0.08f, {-0.2f, 2.35f, 1.46f}, GOLD);
    k.box({1.6f, 0.1f, 0.14f}, {-0.2f, 2.35f, 1.47f}, RED);
    window(k, {-1.35f, 1.45f, 1.42f}, 0.5f, 0.55f);
    window(k, {0.95f, 1.45f, 1.42f}, 0.5f, 0.55f);
    for (int i = 0; i < 3; ++i)
        window(k, {1.42f, 1.6f, -1.0f + 0.9f * float(i)}, 0.5f, 0.5f, {qm::PI / 2, 0, 0});
    // Steel tanks on the right with a pipe into the wall.
    for (int i = 0; i < 2; ++i) {
        const vec3 at{1.75f, 0.2f, -0.9f + 1.0f * float(i)};
        k.cyl(0.36f, 0.36f, 1.7f, at + vec3(0, 0.85f, 0), STEEL, 14);
        k.ball(0.36f, at + vec3(0, 1.7f, 0), STEEL, {1, 0.45f, 1}, 14, 6);
        k.cyl(0.38f, 0.38f, 0.08f, at + vec3(0, 1.2f, 0), STEEL_DK, 14);
        k.cyl(0.38f, 0.38f, 0.08f, at + vec3(0, 0.5f, 0), STEEL_DK, 14);
    }
    k.cyl(0.08f, 0.08f, 0.7f, {1.5f, 1.9f, -0.4f}, STEEL_DK, 8, {0, 0, qm::PI / 2});
    // A striped chimney at the back.
    for (int i = 0; i < 4; ++i)
        k.cyl(0.26f, 0.28f, 0.45f, {-1.2f, 3.0f + 0.45f * float(i), -1.1f}, i % 2 ? WHITE : RED,
              12);
    k.cyl(0.31f, 0.31f, 0.1f, {-1.2f, 4.82f, -1.1f}, STEEL_DK, 12);
    // The giant can on the roof.
    can(k, {-0.2f, 3.5f, 0.9f}, 0.42f, 0.85f);
}

// The restaurant's kitchen: a cream kiosk with a blue base, a serving window and counter under
// a red-and-white awning, a blue roof with a gold fish sign. 3 wide, 3 high, 1.8 deep.
void restaurant(Kit& k) {
    k.box({2.8f, 1.9f, 1.4f}, {0, 0.95f, -0.1f}, CREAM);
    k.box({2.84f, 0.45f, 1.44f}, {0, 0.22f, -0.1f}, col(0x3E8EC9));
    k.box({2.86f, 0.06f, 1.46f}, {0, 0.46f, -0.1f}, WHITE);
    // Serving window with its counter.
    k.box({1.9f, 0.8f, 0.06f}, {0, 1.3f, 0.61f}, col(0x4A2F1F));
    k.box({2.1f, 0.1f, 0.4f}, {0, 0.88f, 0.72f}, WOOD);
    k.box({0.08f, 0.9f, 0.1f}, {-1.0f, 1.3f, 0.64f}, WHITE);
    k.box({0.08f, 0.9f, 0.1f}, {1.0f, 1.3f, 0.64f}, WHITE);
    // Pots and a lamp in the window.
    k.cyl(0.14f, 0.12f, 0.18f, {-0.5f, 1.02f, 0.7f}, STEEL, 10);
    k.cyl(0.12f, 0.1f, 0.14f, {0.45f, 1.0f, 0.72f}, RED, 10);
    k.ball(0.09f, {0, 1.62f, 0.55f}, GOLD, vec3(1), 8, 5);
    // Awning: stripes tilted toward the deck, and a scalloped edge.
    for (int i = 0; i < 8; ++i) {
        const float x = -1.31f + 0.375f * float(i);
        k.box({0.375f, 0.05f, 0.75f}, {x, 1.98f, 0.86f}, i % 2 ? WHITE : RED, {0.45f, 0, 0});
        k.ball(0.17f, {x, 1.78f, 1.2f}, i % 2 ? WHITE : RED, {1.1f, 0.5f, 0.35f}, 8, 4);
    }
    // Roof and the fish sign.
    k.box({3.0f, 0.16f, 1.6f}, {0, 1.98f, -0.12f}, col(0x2C7BE5));
    k.rbox({2.0f, 0.62f, 0.12f}, 0.1f, {0, 2.45f, 0.3f}, NAVY);
    k.ball(0.3f, {-0.1f, 2.45f, 0.38f}, col(0xFF8A3D), {1.3f, 0.62f, 0.3f}, 12, 6);
    k.box({0.26f, 0.3f, 0.05f}, {0.36f, 2.45f, 0.38f}, col(0xFF8A3D), {0, 0, qm::PI / 4});
    k.ball(0.05f, {-0.38f, 2.5f, 0.46f}, WHITE, vec3(1), 6, 4);
    k.box({0.9f, 0.05f, 0.05f}, {-0.55f, 2.82f, 0.3f}, GOLD);
    k.box({0.9f, 0.05f, 0.05f}, {0.55f, 2.82f, 0.3f}, GOLD);
    // Stove pipe.
    k.cyl(0.12f, 0.12f, 0.7f, {1.05f, 2.4f, -0.5f}, STEEL_DK, 10);
    k.cyl(0.18f, 0.12f, 0.12f, {1.05f, 2.8f, -0.5f}, STEEL_DK, 10);
}

// The truck depot: an orange shed with a barrel roof, a roll-up door with hazard stripes, a
// loading platform with pallets and a blue sign. 3 wide, 3.2 high, 2.8 deep.
void depot(Kit& k) {
    const qm::Color ORANGE = col(0xF08A3C), ORANGE_DK = col(0xB9622A);
    k.box({3.0f, 0.16f, 2.8f}, {0, 0.08f, 0}, CONCRETE);
    k.box({2.8f, 2.1f, 2.3f}, {0, 1.15f, -0.15f}, ORANGE);
    for (int i = 0; i < 8; ++i)  // wall ribs
        k.box({0.06f, 2.1f, 2.34f}, {-1.3f + 0.37f * float(i), 1.15f, -0.15f}, ORANGE_DK);
    k.cyl(1.25f, 1.25f, 2.36f, {0, 2.2f, -0.15f}, STEEL, 16, {qm::PI / 2, 0, 0});
    for (int i = 0; i < 5; ++i)
        k.cyl(1.27f, 1.27f, 0.05f, {0, 2.2f, -1.2f + 0.52f * float(i)}, STEEL_DK, 16,
              {qm::PI / 2, 0, 0});
    // Front: the door with its slats, hazard stripes over it, the sign above.
    k.box({1.7f, 1.55f, 0.06f}, {0, 0.95f, 1.02f}, STEEL_DK);
    for (int i = 0; i < 7; ++i)
        k.box({1.66f, 0.035f, 0.08f}, {0, 0.3f + 0.21f * float(i), 1.04f}, STEEL);
    for (int i = 0; i < 7; ++i)
        k.box({0.26f, 0.14f, 0.08f}, {-0.78f + 0.26f * float(i), 1.82f, 1.04f},
              i % 2 ? TIRE : GOLD);
    k.rbox({1.8f, 0.5f, 0.1f}, 0.08f, {0, 2.55f, 1.0f}, col(0x3D7BE0));
    k.box({0.5f, 0.22f, 0.12f}, {-0.15f, 2.55f, 1.04f}, WHITE);
    k.box({0.22f, 0.16f, 0.12f}, {0.24f, 2.52f, 1.04f}, WHITE);
    // Loading platform and pallets with boxes.
    k.box({2.9f, 0.34f, 0.45f}, {0, 0.17f, 1.25f}, CONCRETE);
    k.box({2.9f, 0.05f, 0.46f}, {0, 0.35f, 1.25f}, GOLD);
    for (int i = 0; i < 2; ++i) {
        const float x = i ? 1.05f : -1.05f;
        k.box({0.6f, 0.1f, 0.5f}, {x, 0.42f, 1.25f}, WOOD);
        k.box({0.42f, 0.36f, 0.36f}, {x, 0.65f, 1.25f}, col(0xC9955A), {0, 0.2f * float(i), 0});
        k.box({0.44f, 0.05f, 0.1f}, {x, 0.84f, 1.25f}, col(0xE8D2A6), {0, 0.2f * float(i), 0});
    }
    // Roof light.
    k.ball(0.12f, {0, 3.43f, 0}, GOLD, vec3(1), 8, 5);
}

// The delivery truck, front at +z: a red cab with a windscreen, lights and a bumper, a white
// box body with a blue stripe and a can on each side, on six wheels. About 1.4 wide, 1.6 high
// and 3.2 long before the town scales it by 1.6.
void truck(Kit& k) {
    k.box({1.2f, 0.22f, 3.0f}, {0, 0.42f, 0}, col(0x2B2F36));
    for (float z : {1.05f, -0.55f, -1.1f})
        for (int side = -1; side <= 1; side += 2) wheel(k, {0.6f * float(side), 0.29f, z});
    // Cab.
    k.rbox({1.32f, 0.95f, 0.95f}, 0.12f, {0, 1.0f, 1.05f}, RED);
    k.rbox({1.3f, 0.12f, 0.9f}, 0.05f, {0, 1.5f, 1.02f}, col(0xC7362D));
    k.box({1.12f, 0.42f, 0.05f}, {0, 1.22f, 1.53f}, GLASS);
    for (int side = -1; side <= 1; side += 2)
        k.box({0.05f, 0.36f, 0.5f}, {0.66f * float(side), 1.22f, 1.12f}, GLASS);
    k.box({1.0f, 0.22f, 0.06f}, {0, 0.7f, 1.53f}, col(0x3A3F46));  // grille
    k.box({1.36f, 0.12f, 0.14f}, {0, 0.5f, 1.56f}, STEEL);         // bumper
    for (int side = -1; side <= 1; side += 2) {
        k.ball(0.08f, {0.5f * float(side), 0.72f, 1.55f}, col(0xFFF3B0), vec3(1), 8, 5);
        k.box({0.05f, 0.14f, 0.1f}, {0.7f * float(side), 1.32f, 1.36f}, TIRE);  // mirror
    }
    k.box({0.7f, 0.08f, 0.12f}, {0, 1.6f, 1.2f}, GOLD);  // roof lights
    // Box body.
    k.rbox({1.38f, 1.2f, 2.0f}, 0.06f, {0, 1.2f, -0.45f}, WHITE);
    for (int side = -1; side <= 1; side += 2) {
        k.box({0.02f, 0.16f, 1.96f}, {0.7f * float(side), 0.82f, -0.45f}, SEA);
        k.box({0.02f, 0.06f, 1.96f}, {0.7f * float(side), 1.7f, -0.45f}, SEA);
        k.cyl(0.26f, 0.26f, 0.03f, {0.7f * float(side), 1.22f, -0.45f}, RED, 14,
              {0, 0, qm::PI / 2});
        k.cyl(0.27f, 0.27f, 0.025f, {0.7f * float(side), 1.22f, -0.45f}, WHITE, 14,
              {0, 0, qm::PI / 2});
        k.cyl(0.2f, 0.2f, 0.035f, {0.7f * float(side), 1.22f, -0.45f}, RED, 14, {0, 0, qm::PI / 2});
    }
    k.box({1.3f, 1.08f, 0.04f}, {0, 1.2f, -1.46f}, STEEL);  // rear door
    for (int i = 0; i < 5; ++i)
        k.box({1.26f, 0.03f, 0.06f}, {0, 0.76f + 0.21f * float(i), -1.47f}, STEEL_DK);
    for (int side = -1; side <= 1; side += 2)
        k.box({0.14f, 0.08f, 0.04f}, {0.52f * float(side), 0.48f, -1.5f}, RED);  // tail lights
}

// A café table on the deck at the origin: round white top at 0.72 on a post, a blue chair 0.75
// toward the camera, and the parasol's pole.
void table(Kit& k) {
    k.cyl(0.28f, 0.3f, 0.05f, {0, 0.03f, 0}, STEEL_DK, 12);
    k.cyl(0.05f, 0.05f, 0.7f, {0, 0.37f, 0}, STEEL_DK, 8);
    k.cyl(0.5f, 0.5f, 0.06f, {0, 0.72f, 0}, WHITE, 18);
    k.cyl(0.51f, 0.51f, 0.03f, {0, 0.69f, 0}, col(0xD9D9D0), 18);
    const qm::Color BLUE = col(0x3E8EC9);
    const float cz = 0.75f;
    for (int cx = -1; cx <= 1; cx += 2)
        for (int s = -1; s <= 1; s += 2)
            k.box({0.05f, 0.45f, 0.05f}, {0.17f * float(cx), 0.22f, cz + 0.17f * float(s)}, BLUE);
    k.box({0.44f, 0.06f, 0.42f}, {0, 0.46f, cz}, BLUE);
    k.box({0.44f, 0.46f, 0.06f}, {0, 0.72f, cz + 0.2f}, BLUE);
    k.cyl(0.035f, 0.035f, 2.3f, {0, 1.15f, 0}, WHITE, 8);
    k.ball(0.06f, {0, 2.33f, 0}, GOLD, vec3(1), 6, 4);
}

}  // namespace town_kit

void register_town() {
    register_mesh("buildings/cannery.glb", town_kit::cannery);
    register_mesh("buildings/restaurant.glb", town_kit::restaurant);
    register_mesh("buildings/truck_depot.glb", town_kit::depot);
    register_mesh("cars/truck.glb", town_kit::truck);
    register_mesh("props/cafe_table.glb", town_kit::table);
}

}  // namespace models
