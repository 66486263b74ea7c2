// Built-in item and chain-prop models: the generic fish, the fillet pack, the can, the box, and
// the stock crate, the processing machine, the stall counter and the till. Each is authored at
// the size the game fits it into, so fitting barely scales it.
#include <cmath>

#include "game/view/models.h"

namespace models {

namespace {
using qm::vec3;
const qm::Color ITEM_WOOD = col(0xB98A57), ITEM_WOOD_DK = col(0x8A5F36), ITEM_WOOD_LT = col(0xD4A56C);
const qm::Color STEEL = col(0xB8C2CC), STEEL_DK = col(0x7E8A96), ITEM_WHITE = col(0xF4F4EE);
}  // namespace

void register_items() {
    register_mesh("food/fish.glb", [](Kit& k) {
        // Along +z, 0.68 long; white so the species colour tints it.
        k.ball(1.0f, {0, 0.1f, 0.02f}, col(0xFFFFFF), {0.1f, 0.13f, 0.27f}, 10, 6);
        // The belly and the eyes barely leave the body's outline.
        if (!k.caster)
            k.ball(1.0f, {0, 0.06f, 0.04f}, col(0xF4F0E6), {0.085f, 0.08f, 0.22f}, 8, 5);
        k.box({0.02f, 0.16f, 0.16f}, {0, 0.11f, -0.3f}, col(0xC8C8C8), {0, 0.6f, 0});
        k.box({0.02f, 0.16f, 0.16f}, {0, 0.11f, -0.3f}, col(0xC8C8C8), {0, -0.6f, 0});
        k.box({0.02f, 0.08f, 0.16f}, {0, 0.24f, 0.0f}, col(0xC8C8C8), {-0.3f, 0, 0});  // dorsal fin
        if (k.caster) return;
        k.ball(0.028f, {0.075f, 0.14f, 0.19f}, col(0xFFFFFF), vec3(1), 6, 4);
        k.ball(0.028f, {-0.075f, 0.14f, 0.19f}, col(0xFFFFFF), vec3(1), 6, 4);
        k.ball(0.016f, {0.09f, 0.14f, 0.2f}, col(0x101018), vec3(1), 6, 4);
        k.ball(0.016f, {-0.09f, 0.14f, 0.2f}, col(0x101018), vec3(1), 6, 4);
    });
    register_mesh("meshy/props/fillet_pack.glb", [](Kit& k) {
        k.rbox({0.3f, 0.07f, 0.26f}, 0.02f, {0, 0.035f, 0}, col(0x6EC6FF));
        k.rbox({0.24f, 0.06f, 0.2f}, 0.025f, {0, 0.09f, 0}, col(0xFF9E80));
        k.box({0.2f, 0.015f, 0.03f}, {0, 0.125f, -0.03f}, col(0xFFD0C0), {0, 0.3f, 0});
        k.box({0.2f, 0.015f, 0.03f}, {0, 0.125f, 0.04f}, col(0xFFD0C0), {0, 0.3f, 0});
        k.box({0.1f, 0.06f, 0.012f}, {0.06f, 0.16f, 0.13f}, col(0xFFE27A));  // price sticker
        k.box({0.3f, 0.2f, 0.001f}, {0, 0.1f, -0.13f}, col(0x6EC6FF));  // the box's full height
    });
    register_mesh("meshy/props/can.glb", [](Kit& k) {
        k.cyl(0.15f, 0.15f, 0.3f, {0, 0.15f, 0}, col(0xE5483D), 12);
        k.cyl(0.155f, 0.155f, 0.12f, {0, 0.15f, 0}, ITEM_WHITE, 12);
        k.cyl(0.14f, 0.14f, 0.02f, {0, 0.31f, 0}, col(0xC9D1D9), 12);
    });
    register_mesh("survival/box.glb", [](Kit& k) {
        k.box({0.3f, 0.2f, 0.26f}, {0, 0.1f, 0}, col(0xC9955A));
        k.box({0.31f, 0.03f, 0.06f}, {0, 0.19f, 0}, col(0xE8D2A6));
    });

    register_mesh("meshy/props/stock_crate.glb", [](Kit& k) {
        // 1.9 x 1.25 x 2.2, open at the top with a bed of ice for the fish.
        k.box({1.9f, 0.12f, 2.2f}, {0, 0.06f, 0}, ITEM_WOOD_DK);
        for (int side = -1; side <= 1; side += 2) {
            k.box({0.12f, 1.1f, 2.2f}, {0.89f * float(side), 0.6f, 0}, ITEM_WOOD);
            k.box({1.9f, 1.1f, 0.12f}, {0, 0.6f, 1.04f * float(side)}, ITEM_WOOD);
            for (int r = 0; r < 3; ++r) {
                float y = 0.3f + 0.33f * float(r);
                k.box({0.14f, 0.04f, 2.22f}, {0.89f * float(side), y, 0}, ITEM_WOOD_DK);
                k.box({1.92f, 0.04f, 0.14f}, {0, y, 1.04f * float(side)}, ITEM_WOOD_DK);
            }
        }
        for (int cx = -1; cx <= 1; cx += 2)
            for (int cz = -1; cz <= 1; cz += 2)
                k.box({0.18f, 1.25f, 0.18f}, {0.88f * float(cx), 0.625f, 1.03f * float(cz)},
                      ITEM_WOOD_LT);
        k.box({1.66f, 0.06f, 1.96f}, {0, 1.12f, 0}, col(0xCFF3FF));  // ice
        for (int i = 0; i < 7; ++i)
            k.box({0.24f, 0.1f, 0.24f},
                  {-0.6f + 0.2f * float(i), 1.16f, 0.6f * std::sin(float(i) * 2.1f)}, col(0xE6FAFF),
                  {0, float(i), 0});
        k.box({0.7f, 0.26f, 0.03f}, {0, 0.8f, 1.115f}, col(0x3D8BFF));  // label board
    });

    register_mesh("meshy/props/processor.glb", [](Kit& k) {
        // 2.2 x 2.0 x 1.8: a friendly teal machine with a hopper, a chute and a control panel.
        k.rbox({2.0f, 1.2f, 1.6f}, 0.12f, {0, 0.7f, 0}, col(0x2EC4B6));
        k.box({2.1f, 0.12f, 1.7f}, {0, 0.06f, 0}, col(0x3A4A6B));
        k.box({2.04f, 0.14f, 1.64f}, {0, 1.0f, 0}, col(0xFFC83D));
        for (int i = 0; i < 6; ++i)
            k.box({0.16f, 0.15f, 0.02f}, {-0.85f + 0.34f * float(i), 1.0f, 0.83f}, col(0x2A2A2A),
                  {0, 0, 0.6f});
        k.cyl(0.62f, 0.32f, 0.5f, {0.25f, 1.55f, 0}, STEEL, 10);  // hopper
        k.cyl(0.64f, 0.64f, 0.06f, {0.25f, 1.8f, 0}, STEEL_DK, 10);
        k.cyl(0.14f, 0.14f, 0.5f, {-0.7f, 1.55f, -0.4f}, STEEL_DK, 8);  // chimney
        k.cyl(0.18f, 0.18f, 0.08f, {-0.7f, 1.84f, -0.4f}, col(0xE5483D), 8);
        k.box({0.6f, 0.5f, 0.08f}, {-0.5f, 0.75f, 0.82f}, col(0x3A4A6B));  // panel
        k.ball(0.07f, {-0.65f, 0.85f, 0.87f}, col(0xE5483D), vec3(1), 8, 5);
        k.ball(0.07f, {-0.4f, 0.85f, 0.87f}, col(0x4CC94F), vec3(1), 8, 5);
        k.box({0.4f, 0.12f, 0.04f}, {-0.52f, 0.6f, 0.87f}, col(0x9DF0FF));
        k.box({0.7f, 0.5f, 0.2f}, {0.55f, 0.5f, 0.85f}, STEEL_DK);  // output chute
        k.box({0.6f, 0.08f, 0.3f}, {0.55f, 0.28f, 0.95f}, STEEL, {0.3f, 0, 0});
        k.torus(0.08f, 0.2f, {1.01f, 0.8f, 0.3f}, col(0xFFC83D), {0, 0, qm::PI / 2}, 12,
                6);  // gear
    });

    register_mesh("meshy/props/counter.glb", [](Kit& k) {
        // 3.0 x 1.7 x 1.5: a market counter with its top at 1.06 and a little sign at one end.
        k.box({3.0f, 0.96f, 1.4f}, {0, 0.48f, 0}, col(0xE9C28A));
        for (int i = 0; i < 6; ++i)
            k.box({0.48f, 0.8f, 0.03f}, {-1.25f + 0.5f * float(i), 0.48f, 0.71f},
                  i % 2 ? col(0xFFFFFF) : col(0x3D8BFF));
        k.box({3.1f, 0.1f, 1.5f}, {0, 1.01f, 0}, ITEM_WOOD);
        k.box({3.1f, 0.06f, 1.5f}, {0, 0.05f, 0}, ITEM_WOOD_DK);
        k.box({0.08f, 0.64f, 0.08f}, {1.45f, 1.38f, -0.6f}, ITEM_WOOD_DK);
        k.rbox({0.6f, 0.34f, 0.06f}, 0.04f, {1.35f, 1.53f, -0.6f}, col(0xFFE27A));
        k.box({0.36f, 0.08f, 0.02f}, {1.35f, 1.55f, -0.565f}, col(0xE5483D));
    });

    register_mesh("meshy/props/register.glb", [](Kit& k) {
        // 1.3 x 1.6 x 1.2: a desk with a cash register on it.
        k.box({1.3f, 0.9f, 1.2f}, {0, 0.45f, 0}, col(0x3D8BFF));
        k.box({1.34f, 0.08f, 1.24f}, {0, 0.93f, 0}, ITEM_WOOD);
        k.box({1.2f, 0.06f, 1.1f}, {0, 0.04f, 0}, col(0x1B3F86));
        k.rbox({0.8f, 0.36f, 0.7f}, 0.06f, {0, 1.15f, 0}, col(0xE5E9EE));
        k.box({0.72f, 0.1f, 0.6f}, {0, 1.02f, 0.08f}, col(0xB8C2CC));                // drawer
        k.box({0.6f, 0.12f, 0.3f}, {0, 1.36f, 0.1f}, col(0x4A5568), {-0.5f, 0, 0});  // keys
        k.box({0.1f, 0.26f, 0.1f}, {0, 1.45f, -0.2f}, col(0x4A5568));
        k.box({0.46f, 0.2f, 0.06f}, {0, 1.5f, -0.2f}, col(0x23804A));  // display
        k.box({0.38f, 0.12f, 0.02f}, {0, 1.5f, -0.165f}, col(0x7CF07C));
    });
}

}  // namespace models
