// The edges of the 3D view through the real renderer (offscreen): smooth whether the GPU
// multisamples the view or, on a CPU rasteriser that draws it without samples, the composite
// filters the edges.
#include <gtest/gtest.h>

#include <string>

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

// Pixels between black and white: the smoothed steps along the square's edges.
int greys(Platform& p, Scene& s) {
    Renderer& r = p.renderer();
    Image img;
    Input input;
    p.begin_frame(input);
    r.begin_frame(p.width(), p.height());
    r.draw_scene(s);
    r.end_frame();
    EXPECT_TRUE(r.read_frame(img));
    p.present();
    int n = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        if (img.rgba[i + 1] > 40 && img.rgba[i + 1] < 215) ++n;
    return n;
}

}  // namespace

TEST(ViewEdges, AreSmoothedWithOrWithoutSamples) {
    PlatformConfig cfg;
    cfg.fixed_step = true;
    cfg.fps_cap = 0;
    std::string error;
    auto platform = Platform::create(cfg, error);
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
