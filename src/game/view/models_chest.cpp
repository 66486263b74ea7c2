// The built-in chests of the four kinds and the pearl, under the names the fitted loader looks
// for (meshy/props/chest_<kind>.glb, meshy/props/pearl.glb): the chest pictures, the pearl and
// the chest floating as a gift all use them, and a model file at that path replaces them all at
// once. Low-poly, vertex-coloured, like every
// built-in prop: a domed lid over a planked body, metal bands with rivets, a lock plate, and
// for the richer kinds gems and a glow of trim.
#include <array>
#include <string>

#include "game/view/models.h"

namespace models {

namespace {

using qm::vec3;

struct ChestColours {
    uint32_t wood, wood_dk, band, band_dk, lock, gem;
};

ChestColours chest_colours(std::string_view kind) {
    if (kind == "silver") return {0x5D7BA6, 0x3C5378, 0xDCE6F2, 0x9AAAC0, 0xFFD54A, 0x7FD8FF};
    if (kind == "gold") return {0xB8741E, 0x7E4A12, 0xFFD84A, 0xC99A1A, 0xFFF1A8, 0xFF4F6D};
    if (kind == "magic") return {0x5A2EA6, 0x3A1A72, 0x7CF3FF, 0x3FB7D0, 0xF5E6FF, 0xFF7CF0};
    return {0x9A6233, 0x6E4222, 0xB9BEC6, 0x7E868F, 0xE8B23A, 0};
}

// A chest about 1.0 wide, 0.9 high and 0.7 deep, standing on y = 0, its lock facing +z.
void build_chest(Kit& k, std::string_view kind) {
    const ChestColours c = chest_colours(kind);
    const float W = 1.0f, D = 0.7f, H = 0.5f, R = 0.35f;
    // Body: a dark base, planks, and a lip under the lid.
    k.rbox({W, H, D}, 0.04f, {0, H * 0.5f, 0}, col(c.wood));
    for (int i = 0; i < 3; ++i)
        k.box({W + 0.01f, 0.018f, D + 0.01f}, {0, 0.12f + 0.14f * float(i), 0}, col(c.wood_dk));
    k.box({W + 0.04f, 0.06f, D + 0.04f}, {0, 0.03f, 0}, col(c.band_dk));
    // Lid: a half cylinder along x.
    k.cyl(R, R, W, {0, H, 0}, col(c.wood), 14, {0, 0, qm::PI / 2});
    k.box({W + 0.05f, 0.07f, D + 0.05f}, {0, H, 0}, col(c.band));
    // Bands over lid and body, with rivets.
    for (float x : {-0.32f, 0.32f}) {
        k.box({0.1f, H + 0.02f, D + 0.03f}, {x, H * 0.5f, 0}, col(c.band));
        k.torus(R - 0.01f, R + 0.035f, {x, H, 0}, col(c.band), {0, 0, qm::PI / 2}, 16, 4);
        for (float y : {0.12f, 0.38f})
            k.ball(0.022f, {x, y, D * 0.5f + 0.02f}, col(c.band_dk), vec3(1), 6, 4);
    }
    // Lock plate and keyhole on the front.
    k.rbox({0.2f, 0.24f, 0.05f}, 0.03f, {0, H - 0.02f, D * 0.5f + 0.02f}, col(c.lock));
    k.cyl(0.03f, 0.03f, 0.02f, {0, H + 0.01f, D * 0.5f + 0.05f}, col(0x1A1A24), 8,
          {qm::PI / 2, 0, 0});
    k.box({0.02f, 0.06f, 0.02f}, {0, H - 0.05f, D * 0.5f + 0.05f}, col(0x1A1A24));
    if (c.gem) {
        // Gems set into the lid, and for the magic chest a crown of crystals.
        k.ball(0.06f, {0, H + R * 0.72f, R * 0.72f}, col(c.gem), vec3(1, 1, 0.6f), 8, 5);
        for (float x : {-0.16f, 0.16f})
            k.ball(0.04f, {x, H + R * 0.62f, R * 0.8f}, col(c.gem), vec3(1, 1, 0.6f), 6, 4);
    }
    if (kind == "magic")
        for (int i = 0; i < 3; ++i)
            k.cyl(0.0f, 0.06f, 0.22f, {-0.2f + 0.2f * float(i), H + R + 0.05f, 0}, col(0xB8FBFF), 5,
                  {0, 0, 0.25f * float(i - 1)});
}

// A big lustrous pearl resting in a small open scallop shell.
void build_pearl(Kit& k) {
    const qm::Color shell = col(0xFFB3CC), shell_dk = col(0xE27FA6);
    // Lower shell: a flattened bowl with ribs fanning out to the front.
    k.ball(0.46f, {0, 0.08f, 0.02f}, shell, vec3(1.0f, 0.2f, 0.85f), 14, 6);
    for (int i = 0; i < 7; ++i) {
        float a = -0.9f + 0.3f * float(i);
        k.box({0.045f, 0.04f, 0.42f}, {std::sin(a) * 0.2f, 0.13f, std::cos(a) * 0.2f}, shell_dk,
              {0, a, 0});
    }
    // Upper shell, opened back behind the pearl.
    k.ball(0.44f, {0, 0.42f, -0.34f}, shell, vec3(0.95f, 0.8f, 0.18f), 14, 6);
    // The pearl: faintly lavender so the light shapes it.
    k.ball(0.34f, {0, 0.42f, 0.06f}, col(0xE6DEF2), vec3(1), 20, 14);
}

}  // namespace

void register_chest_models() {
    for (std::string kind : {"wood", "silver", "gold", "magic"})
        register_mesh("meshy/props/chest_" + kind + ".glb",
                      [kind](Kit& k) { build_chest(k, kind); });
    register_mesh("meshy/props/pearl.glb", [](Kit& k) { build_pearl(k); });
}

}  // namespace models
