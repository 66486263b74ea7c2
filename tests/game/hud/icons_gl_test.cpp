// An icon picture drawn on the 2D layer by the GPU renderer shows its world upright.
#include <gtest/gtest.h>

#include "engine/mesh/builders.h"
#include "engine/platform/platform.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

TEST(IconsGl, RenderTargetPicturesAreUpright) {
    qm::PlatformConfig cfg;
    cfg.width = 64;
    cfg.height = 64;
    cfg.fixed_step = true;
    cfg.fps_cap = 0;
    std::string error;
    auto pf = qm::Platform::create(cfg, error);
    ASSERT_TRUE(pf) << error;
    // A world with a white box in the upper half of the view only.
    qm::RenderTarget t(32, 32);
    t.world.env.ambient_from_sky = false;
    t.world.env.ambient_energy = 1.0f;
    t.world.camera.position = {0, 0, 5};
    t.world.camera.look_at({0, 0, 0});
    auto mat = qm::make_unlit({1, 1, 1, 1});
    qm::Node* n = t.world.create("box");
    n->set_mesh(qm::mesh::box({6, 1.2f, 0.1f}), mat);
    n->set_position({0, 0.9f, 0});
    t.render_once();
    qm::Scene main;
    main.env.background = qm::Background::Color;
    main.env.clear_color = {0, 0, 0, 1};
    qm::Image shot;
    for (int i = 0; i < 2; ++i) {
        qm::Renderer& r = pf->renderer();
        r.begin_frame(64, 64);
        r.draw_scene(main);
        qm::DrawList2D dl;
        dl.canvas_w = dl.view_w = 64;
        dl.canvas_h = dl.view_h = 64;
        // One quad of the target's picture over the whole canvas, top-down texture coordinates.
        uint32_t w = 0xFFFFFFFFu;
        dl.verts = {{0, 0, 0, 0, w}, {64, 0, 1, 0, w}, {64, 64, 1, 1, w}, {0, 64, 0, 1, w}};
        dl.indices = {0, 1, 2, 0, 2, 3};
        dl.cmds.push_back({t.image().get(), 0, 6, false, {}});
        r.draw_2d(dl);
        r.end_frame();
        ASSERT_TRUE(r.read_frame(shot));
    }
    auto lum = [&](int x, int y) {
        const uint8_t* p = &shot.rgba[(size_t(y) * shot.w + x) * 4];
        return int(p[0]) + p[1] + p[2];
    };
    EXPECT_GT(lum(32, 18), 300);  // the box: upper half
    EXPECT_LT(lum(32, 50), 100);  // nothing below
}
