/*
 * Draws one frame of 2D quads over a plain black 3D scene on a real platform renderer and checks
 * single pixels of the picture read back. The quads cover a flat colour, an image, a render
 * target's picture and a clip rectangle, each in its own part of the window. A helper appends
 * quads to the draw list, which is built once and drawn in two frames, and the second frame is the
 * one read. The target's own picture is read at the end to check its alpha.
 */
#include <gtest/gtest.h>

#include "engine/mesh/builders.h"
#include "engine/platform/platform.h"
#include "engine/render/draw2d.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {

// Appends four corners, six indices and one command. The indices are absolute in the shared vertex
// list, hence the base: a second quad has base 4 and gets 4, 5, 6, 4, 6, 7, with first_index 6.
void quad(DrawList2D& l, float x, float y, float w, float h, uint32_t rgba, const Image* img,
          bool clip = false, ClipRect r = {}) {
    uint32_t base = uint32_t(l.verts.size());
    l.verts.push_back({x, y, 0, 0, rgba});
    l.verts.push_back({x + w, y, 1, 0, rgba});
    l.verts.push_back({x + w, y + h, 1, 1, rgba});
    l.verts.push_back({x, y + h, 0, 1, rgba});
    DrawCmd2D c;
    c.image = img;
    c.first_index = uint32_t(l.indices.size());
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) l.indices.push_back(base + i);
    c.index_count = 6;
    c.clip = clip;
    c.clip_rect = r;
    l.cmds.push_back(c);
}

// Rows are stored one after another with 4 bytes per pixel and no padding. The position is not
// range-checked, so it must lie inside the image.
const uint8_t* px(const Image& img, int x, int y) {
    return img.rgba.data() + (size_t(y) * img.w + x) * 4;
}

}  // namespace

TEST(Draw2D, ColoursPicturesClipsAndRenderTargetsOverThe3DFrame) {
    PlatformConfig cfg;
    cfg.fixed_step = true;
    cfg.fps_cap = 0;
    std::string err;
    auto p = Platform::create(cfg, err);
    ASSERT_TRUE(p) << err;

    // A small world: a red box in the middle of a transparent picture.
    RenderTarget target(64, 64);
    target.world.camera.position = {0, 0, 5};
    target.world.camera.look_at({0, 0, 0});
    target.world.create("box")->set_mesh(mesh::box({1, 1, 1}), make_unlit({1, 0, 0, 1}));
    target.world.env.tonemap = ToneMap::Linear;  // colours exactly as given
    target.world.env.exposure = 1.0f;
    target.render_once();

    Scene scene;
    scene.env.background = Background::Color;
    scene.env.clear_color = {0, 0, 0, 1};
    auto blue = std::make_shared<Image>(2, 2);
    // Sets only the blue and alpha bytes of the four pixels; red and green keep what the
    // constructor put there.
    for (size_t i = 0; i < 4; ++i) blue->rgba[i * 4 + 2] = blue->rgba[i * 4 + 3] = 255;

    DrawList2D list;
    list.view_w = float(p->width());
    list.view_h = float(p->height());
    quad(list, 0, 0, 100, 100, pack_rgba(0, 1, 0, 1), nullptr);
    quad(list, 100, 0, 100, 100, 0xFFFFFFFFu, blue.get());
    quad(list, 0, 100, 100, 100, 0xFFFFFFFFu, target.image().get());
    quad(list, 200, 0, 100, 100, pack_rgba(1, 1, 0, 1), nullptr, true, {200, 0, 50, 50});

    Input in;
    Image frame;
    for (int i = 0; i < 2; ++i) {  // the target is drawn once, then shown frozen
        p->begin_frame(in);
        Renderer& r = p->renderer();
        r.begin_frame(p->width(), p->height());
        r.draw_scene(scene);
        r.draw_2d(list);
        r.end_frame();
        // The second frame is read, before present, so the target's quad is checked when its
        // single drawing is already one frame old.
        if (i == 1) {
            ASSERT_TRUE(r.read_frame(frame));
        }
        p->present();
    }
    EXPECT_EQ(target.times_rendered(), 1);
    auto near = [](const uint8_t* c, int r, int g, int b) {
        return std::abs(c[0] - r) < 24 && std::abs(c[1] - g) < 24 && std::abs(c[2] - b) < 24;
    };
    EXPECT_TRUE(near(px(frame, 50, 50), 0, 255, 0));
    EXPECT_TRUE(near(px(frame, 150, 50), 0, 0, 255));
    EXPECT_TRUE(near(px(frame, 50, 150), 255, 0, 0))
        << "the target's box: " << int(px(frame, 50, 150)[0]) << " " << int(px(frame, 50, 150)[1])
        << " " << int(px(frame, 50, 150)[2]);
    // The 64-pixel picture is stretched over 100 pixels, so 3 pixels in from the quad's corner is
    // about texel 2, well outside the box.
    EXPECT_TRUE(near(px(frame, 3, 103), 0, 0, 0)) << "its transparent corner shows through";
    EXPECT_TRUE(near(px(frame, 225, 25), 255, 255, 0));
    EXPECT_TRUE(near(px(frame, 275, 25), 0, 0, 0)) << "clipped away";
    EXPECT_TRUE(near(px(frame, 225, 75), 0, 0, 0)) << "clipped away";

    Image pic;
    ASSERT_TRUE(p->renderer().read_target(target, pic));
    EXPECT_EQ(pic.w, 64);
    EXPECT_EQ(px(pic, 32, 32)[3], 255);
    EXPECT_GT(px(pic, 32, 32)[0], 200);
    EXPECT_EQ(px(pic, 1, 1)[3], 0) << "a transparent background";
}
