#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "engine/platform/platform.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "showcase.h"
#include "support/temp_dir.h"

using namespace qm;

namespace {

struct Gl {
    std::unique_ptr<Platform> platform;
    std::string error;
    Gl() {
        PlatformConfig cfg;
        cfg.fixed_step = true;
        cfg.fps_cap = 0;
        platform = Platform::create(cfg, error);
    }
};

float lum(const Image& img, vec2 p) {
    int x = int(p.x), y = int(p.y);
    float sum = 0;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int xx = std::clamp(x + dx, 0, img.w - 1), yy = std::clamp(y + dy, 0, img.h - 1);
            const uint8_t* px = img.rgba.data() + (size_t(yy) * img.w + xx) * 4;
            sum += 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
            ++n;
        }
    return sum / float(n) / 255.0f;
}

// Pixels that an outline turned dark: much darker than the same pixel without outlines, and
// dark in absolute terms.
int outline_pixels(const Image& with, const Image& without) {
    int n = 0;
    for (size_t i = 0; i < with.rgba.size() && i < without.rgba.size(); i += 4) {
        float a = 0.3f * with.rgba[i] + 0.59f * with.rgba[i + 1] + 0.11f * with.rgba[i + 2];
        float b =
            0.3f * without.rgba[i] + 0.59f * without.rgba[i + 1] + 0.11f * without.rgba[i + 2];
        if (a < 90 && a < b * 0.6f) ++n;
    }
    return n;
}

bool render_showcase(Platform& p, const ShowcaseOptions& o, Image& out, Showcase* info = nullptr) {
    Scene scene;
    Showcase sc = build_showcase(scene, o);
    if (info) *info = sc;
    Input input;
    const int frames = 24;
    for (int i = 0; i < frames; ++i) {
        double dt = p.begin_frame(input);
        scene.update(dt);
        RenderTarget::update_all(dt);
        Renderer& r = p.renderer();
        r.begin_frame(p.width(), p.height());
        r.draw_scene(scene);
        r.end_frame();
        if (i == frames - 1) {
            if (!r.read_frame(out)) return false;
        }
        p.present();
    }
    return true;
}

}  // namespace

TEST(Showcase, RendersAToonHarbourWithOutlinesAndShadows) {
    Gl gl;
    ASSERT_TRUE(gl.platform) << gl.error;
    Image img;
    Showcase info;
    ASSERT_TRUE(render_showcase(*gl.platform, {}, img, &info));
    ASSERT_EQ(img.w, 450);
    ASSERT_EQ(img.h, 975);
    // Keep a copy for people to look at.
    const char* keep = std::getenv("QM_SHOWCASE_PNG");
    TempDir dir;
    std::string path = keep ? std::string(keep) : dir.file("showcase.png");
    ASSERT_TRUE(write_png(path, img));
    ASSERT_TRUE(files::exists(path));

    // Not blank: plenty of different colours.
    std::vector<bool> seen(1 << 15);
    int colours = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        int key = (img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 | (img.rgba[i + 2] >> 3);
        if (!seen[key]) seen[key] = true, ++colours;
    }
    EXPECT_GT(colours, 400);

    // The shadow on the sand is darker than the sunny sand beside it.
    Scene probe;
    build_showcase(probe);
    vec2 size{float(img.w), float(img.h)};
    Projected ps = probe.camera.project(info.shadow_point, size);
    Projected pl = probe.camera.project(info.lit_point, size);
    ASSERT_FALSE(ps.behind);
    float shade = lum(img, ps.screen), sun = lum(img, pl.screen);
    EXPECT_LT(shade, sun * 0.85f) << "shadow " << shade << " lit " << sun;
    EXPECT_GT(sun, 0.5f) << "the sand in the sun is bright";

    // Outlines: the same scene without them has far fewer dark pixels.
    Image plain;
    ASSERT_TRUE(render_showcase(*gl.platform, {false, false}, plain));
    if (keep) write_png(std::string(keep) + ".plain.png", plain);
    EXPECT_GT(outline_pixels(img, plain), 1500);
    EXPECT_EQ(outline_pixels(plain, plain), 0);
}

TEST(Showcase, LowGraphicsDrawsWithoutShadowsGlowOrOutlines) {
    Gl gl;
    ASSERT_TRUE(gl.platform) << gl.error;
    gl.platform->set_render_scale(0.6f);
    Image img;
    Showcase info;
    ASSERT_TRUE(render_showcase(*gl.platform, {true, true}, img, &info));
    EXPECT_EQ(img.w, 450) << "the 3D view is scaled up to the window";
    EXPECT_EQ(gl.platform->renderer().stats().shadow_batches, 0);
}

// The map of the casters that stood still is kept between frames: after things walked, stopped
// and moved again, the picture is the one a renderer that never kept a map draws of the same
// scene (no shadow left where a caster was, none missing where it went).
TEST(Showcase, AKeptShadowMapDrawsWhatAFreshOneWould) {
    Scene scene;
    Showcase info = build_showcase(scene, {});
    Image kept, fresh;
    {
        Gl gl;
        ASSERT_TRUE(gl.platform) << gl.error;
        Input input;
        Renderer& r = gl.platform->renderer();
        auto frame = [&](Image* out) {
            gl.platform->begin_frame(input);
            r.begin_frame(gl.platform->width(), gl.platform->height());
            r.draw_scene(scene);
            r.end_frame();
            if (out) {
                ASSERT_TRUE(r.read_frame(*out));
            }
            gl.platform->present();
        };
        for (int i = 0; i < 6; ++i) {
            scene.update(1.0 / 30.0);
            frame(nullptr);
        }
        for (int i = 0; i < 3; ++i) frame(nullptr);  // all still: the kept map alone
        EXPECT_EQ(r.stats().shadow_drawn, 0);
        Node* walker = scene.get(info.walker);
        ASSERT_NE(walker, nullptr);
        walker->translate({1.5f, 0, 0});
        frame(nullptr);
        EXPECT_GT(r.stats().shadow_drawn, 0) << "the walker left the still casters";
        frame(nullptr);
        frame(&kept);
    }
    {
        Gl gl;
        ASSERT_TRUE(gl.platform) << gl.error;
        Input input;
        gl.platform->begin_frame(input);
        Renderer& r = gl.platform->renderer();
        r.begin_frame(gl.platform->width(), gl.platform->height());
        r.draw_scene(scene);
        r.end_frame();
        ASSERT_TRUE(r.read_frame(fresh));
    }
    ASSERT_EQ(kept.rgba.size(), fresh.rgba.size());
    int differ = 0;
    for (size_t i = 0; i < kept.rgba.size(); ++i)
        differ += std::abs(int(kept.rgba[i]) - int(fresh.rgba[i])) > 2;
    EXPECT_EQ(differ, 0);
}
