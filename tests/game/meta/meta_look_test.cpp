// What the world map draws, read back from pixels: the CPU rasteriser turns the HUD's draw list
// into a picture with no GPU. QM_SHOT_DIR keeps the pictures for a look.
#include <cstdlib>

#include "engine/render/draw2d.h"
#include "engine/ui/raster.h"
#include "game/state/data_regions.h"
#include "meta_fixture.h"
#include "support/temp_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgb(uint32_t c) {
    return {int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255};
}
Rgb rgb(qm::ui::Color c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}
int dist(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

struct MapLook : MetaFixture {
    qm::test::Canvas shoot(const std::string& name) {
        qm::DrawList2D list;
        hud->draw(list);
        // Pictures that live only on a GPU (rendered icons) have no pixels to sample here.
        for (qm::DrawCmd2D& cmd : list.cmds)
            if (cmd.image && cmd.image->rgba.size() < size_t(cmd.image->w) * cmd.image->h * 4)
                cmd.index_count = 0;
        qm::test::Canvas c(int(hud->canvas_w()), int(hud->canvas_h()), 0x3A8FB7);
        qm::test::rasterize(list, c);
        if (const char* keep = std::getenv("QM_SHOT_DIR"))
            qm::test::write_png(std::string(keep) + "/" + name + ".png", c);
        return c;
    }
};

TEST_F(MapLook, SeaRoutesAndIslandsAreDrawn) {
    meta->on_action("map");
    step(0.5);
    const qm::test::Canvas c = shoot("map_look");
    WorldMap* m = meta->map();
    ASSERT_NE(m, nullptr);

    // The sea: light at the top, deep toward the bottom.
    EXPECT_LT(dist(rgb(c.pixel(540, 3)), rgb(0x6FD3F2)), 40);
    const Rgb low = rgb(c.pixel(8, int(c.h * 0.9)));
    EXPECT_LT(low.r, 70) << "deep blue near the bottom";

    // The current island's land in its own colour; a harbour not owned is greyed.
    auto land_at = [&](int i) {
        const auto s = m->spot(i);
        const float R = m->radius(i);
        return rgb(c.pixel(int(s.x + 0.2f * R), int(s.y + 0.12f * R)));
    };
    EXPECT_LT(dist(land_at(0), rgb(0x7BCB52)), 30);
    const qm::ui::Color grey =
        qm::ui::Color::hex(0xE39B4F).lerp(qm::ui::Color::hex(0x6E7C8C), 0.6f);
    EXPECT_LT(dist(land_at(1), rgb(grey)), 30);

    // The sheet at the bottom is paper.
    EXPECT_LT(dist(rgb(c.pixel(540, c.h - 60)), rgb(Hud::C_PAPER)), 30);
}

TEST_F(MapLook, OwnedRoutesTurnGold) {
    g.s["unlocked"] = qm::Json::array({"r1", "r2"});
    meta->on_action("map");
    step(0.5);
    const qm::test::Canvas c = shoot("map_look_owned");
    WorldMap* m = meta->map();
    // Some pixel along the first route is pale gold; none along the second.
    auto gold_near = [&](int i) {
        const auto a = m->spot(i - 1), b = m->spot(i);
        int hits = 0;
        for (int k = 0; k <= 200; ++k) {
            const float u = float(k) / 200;
            const float v = 1 - u;
            const float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f + (i % 2 ? -60.0f : 60.0f);
            const float x = v * v * a.x + 2 * v * u * cx + u * u * b.x;
            const float y = v * v * a.y + 2 * v * u * cy + u * u * b.y;
            if (dist(rgb(c.pixel(int(x), int(y))), rgb(0xFFE08A)) < 30) ++hits;
        }
        return hits;
    };
    EXPECT_GT(gold_near(1), 10);
    EXPECT_EQ(gold_near(2), 0);
}
