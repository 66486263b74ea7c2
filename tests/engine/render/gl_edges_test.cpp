// The edges of the 3D view through the real renderer (offscreen): smooth whether the GPU
// multisamples the view or, on a CPU rasteriser that draws it without samples, the composite
// filters the edges; and outlines, drawn as hulls on a GPU and found in the depth on a CPU
// rasteriser, only where an outlined thing stands in front of something.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/builders.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {

// A white square turned on its corner over black, everything that would tint it switched off.
void build(Scene& s) {
    s.env.background = Background::Color;
    s.env.clear_color = {0, 0, 0, 1};
    s.env.glow.enabled = false;
    s.env.fog.enabled = false;
    s.env.adjust.enabled = false;
    s.env.tonemap = ToneMap::Linear;
    s.env.exposure = 1.0f;
    s.sun.shadows = false;
    Node* square = s.create("square");
    square->set_mesh(mesh::box({4, 4, 0.1f}), make_unlit({1, 1, 1, 1}));
    square->set_euler({0, 0, 0.45f});
    s.camera.position = {0, 0, 12};
    s.camera.look_at({0, 0, 0});
}

// A window stepped by fixed frames, as fast as it draws.
std::unique_ptr<Platform> open_window(std::string& error) {
    PlatformConfig cfg;
    cfg.fixed_step = true;
    cfg.fps_cap = 0;
    return Platform::create(cfg, error);
}

// One frame of `s`, read back.
void frame_of(Platform& p, Scene& s, Image& img) {
    Renderer& r = p.renderer();
    Input input;
    p.begin_frame(input);
    r.begin_frame(p.width(), p.height());
    r.draw_scene(s);
    r.end_frame();
    EXPECT_TRUE(r.read_frame(img));
    p.present();
}

// Pixels between black and white: the smoothed steps along the square's edges.
int greys(Platform& p, Scene& s) {
    Image img;
    frame_of(p, s, img);
    int n = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        if (img.rgba[i + 1] > 40 && img.rgba[i + 1] < 215) ++n;
    return n;
}

}  // namespace

TEST(ViewEdges, AreSmoothedWithOrWithoutSamples) {
    std::string error;
    auto platform = open_window(error);
    ASSERT_TRUE(platform) << error;
    if (!platform->renderer().draws()) GTEST_SKIP() << "no GPU renderer here";
    Scene s;
    build(s);
    const int smooth = greys(*platform, s);
    // The square's outline is about 1 300 pixels long: a smoothed edge has a grey step on most
    // of them, a hard one none.
    EXPECT_GT(smooth, 600);
    const RenderStats& st = platform->renderer().stats();
    if (st.view_samples == 0) {
        EXPECT_TRUE(st.edge_aa);
        platform->renderer().settings.edge_aa = false;
        EXPECT_LT(greys(*platform, s), smooth / 4) << "the filter is what smooths them";
    }
}

namespace {

// A floor seen at a slant filling the view, a red box on it in the right half and a grey one in
// the left; floor and red box have outlines unless `outlines` is false.
void build_outlined(Scene& s, bool outlines) {
    s.env.background = Background::Color;
    s.env.clear_color = {0, 0, 0, 1};
    s.env.glow.enabled = false;
    s.env.fog.enabled = false;
    s.env.adjust.enabled = false;
    s.sun.shadows = false;
    auto outlined = [outlines](const Color& c) {
        MaterialRef m = make_toon(c);
        if (outlines) m->next_pass = make_outline_for(*m);
        return m;
    };
    s.create("floor")->set_mesh(mesh::box({200, 0.2f, 200}), outlined({0.8f, 0.75f, 0.6f, 1}));
    Node* red = s.create("red");
    red->set_mesh(mesh::box({1.5f, 1.5f, 1.5f}), outlined({0.9f, 0.15f, 0.1f, 1}));
    red->set_position({2.2f, 0.85f, 0});
    Node* grey = s.create("grey");
    grey->set_mesh(mesh::box({1.5f, 1.5f, 1.5f}), make_toon({0.6f, 0.6f, 0.6f, 1}));
    grey->set_position({-2.2f, 0.85f, 0});
    s.camera.position = {0, 5, 9};
    s.camera.look_at({0, 0, -2});
}

}  // namespace

TEST(ViewOutlines, DrawnAroundOutlinedThingsOnlyInTheirColour) {
    std::string error;
    auto platform = open_window(error);
    ASSERT_TRUE(platform) << error;
    if (!platform->renderer().draws()) GTEST_SKIP() << "no GPU renderer here";
    Scene with, without;
    build_outlined(with, true);
    build_outlined(without, false);
    Image a, b;
    frame_of(*platform, with, a);
    frame_of(*platform, without, b);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    // Pixels the outlines darkened, in each half of the view; and the colour they took.
    int left = 0, right = 0;
    double r = 0, g = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const uint8_t* p = a.rgba.data() + (size_t(y) * a.w + x) * 4;
            const uint8_t* q = b.rgba.data() + (size_t(y) * a.w + x) * 4;
            const float la = 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
            const float lb = 0.3f * q[0] + 0.59f * q[1] + 0.11f * q[2];
            if (!(la < lb * 0.7f)) continue;
            (x < a.w / 2 ? left : right) += 1;
            r += p[0], g += p[1];
        }
    // The red box's silhouette is some 400 pixels around; the slanted floor (outlined too) and
    // the grey box (not) get no line anywhere.
    EXPECT_GT(right, 150);
    EXPECT_LT(left, 20) << "lines on a plane or around a thing without an outline";
    // A hull's colour is the surface's, darkened: these lines are red, not black or grey.
    EXPECT_GT(r, 1.5 * g) << "mean red " << r / std::max(right, 1) << " green "
                          << g / std::max(right, 1);
}
