// One picture per harbour through the real renderer (offscreen, software GL): it must show a
// scene, not a blank or single-coloured frame. QM_SHOT_DIR keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/platform/platform.h"
#include "engine/render/draw2d.h"
#include "engine/render/renderer.h"
#include "game/harbour/harbour_fixture.h"
#include "support/temp_dir.h"

class HarbourRender : public ::testing::TestWithParam<const char*> {};

namespace {
// Renders `frames` frames of the harbour of `rid`; `overview` lifts the camera over the island.
bool shoot(const char* rid, bool overview, qm::Image& img, std::string& error, bool busy = false) {
    qm::PlatformConfig pc;
    pc.width = 450;
    pc.height = 975;
    pc.fixed_step = true;
    pc.fps_cap = 0;
    auto platform = qm::Platform::create(pc, error);
    if (!platform || !platform->renderer().draws()) return false;
    HarbourFixture h(std::vector<std::pair<std::string, std::string>>{{"--region", rid}});
    if (busy) {
        // Full stores, a carried pile and money in the till, seen from beside the stall.
        const char* fish[] = {"raw|hamsi|normal", "raw|istavrit|shiny", "raw|sardalya|golden",
                              "raw|mezgit|rainbow"};
        for (const char* k : {"crate", "proc_in", "cargo"}) {
            h.game->s[k] = qm::Json::array();
            for (int i = 0; i < 12; ++i) h.game->s[k].push_back(fish[i % 4]);
        }
        for (const char* k : {"proc_out", "shelf"}) {
            h.game->s[k] = qm::Json::array();
            for (int i = 0; i < 10; ++i)
                h.game->s[k].push_back(i % 3 ? "pack|hamsi|normal" : "pack|hamsi|golden");
        }
        h.game->s["register"] = 120;
        h.main->player->set_position({1.0f, 0, -2.2f});
    }
    if (overview) {
        h.main->cam_override = true;
        h.scene->camera.position = {-22, 46, 34};
        h.scene->camera.look_at({0, 0, 2});
    }
    qm::Input input;
    qm::DrawList2D list;
    for (int i = 0; i < 20; ++i) {
        platform->begin_frame(input);
        h.frame();
        qm::Renderer& r = platform->renderer();
        r.begin_frame(450, 975);
        r.draw_scene(*h.scene);
        list.clear();
        if (!overview) h.main->draw_hud(list);
        r.draw_2d(list);
        r.end_frame();
        if (i == 19 && !r.read_frame(img)) return false;
        platform->present();
    }
    return true;
}
}  // namespace

TEST_P(HarbourRender, OverviewOfTheWholeIsland) {
    qm::Image img;
    std::string error;
    if (!shoot(GetParam(), true, img, error)) GTEST_SKIP() << "no GL here: " << error;
    if (const char* keep = std::getenv("QM_SHOT_DIR"))
        qm::write_png(std::string(keep) + "/overview_" + GetParam() + ".png", img);
    // The whole island in view: sand, sea, props and haze make for many colours (a frame of
    // sky alone, or one that failed to draw the world, has a handful).
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 5) {
        const uint8_t* p = &img.rgba[i];
        colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
    }
    EXPECT_GT(colours.size(), 150u);
}

TEST(HarbourRenderBusy, StoresLabelsAndTillShow) {
    qm::Image img;
    std::string error;
    if (!shoot("r1", false, img, error, true)) GTEST_SKIP() << "no GL here: " << error;
    if (const char* keep = std::getenv("QM_SHOT_DIR"))
        qm::write_png(std::string(keep) + "/busy_r1.png", img);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 5) {
        const uint8_t* p = &img.rgba[i];
        colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
    }
    EXPECT_GT(colours.size(), 300u);
}

TEST_P(HarbourRender, WritesAPictureThatIsNotBlank) {
    qm::PlatformConfig pc;
    pc.width = 450;
    pc.height = 975;
    pc.fixed_step = true;
    pc.fps_cap = 0;
    std::string error;
    auto platform = qm::Platform::create(pc, error);
    if (!platform || !platform->renderer().draws()) GTEST_SKIP() << "no GL here: " << error;

    HarbourFixture h(std::vector<std::pair<std::string, std::string>>{{"--region", GetParam()}});
    ASSERT_EQ(h.game->s["cur"], GetParam());
    qm::Input input;
    qm::DrawList2D list;
    qm::Image img;
    for (int i = 0; i < 20; ++i) {
        platform->begin_frame(input);
        h.frame();
        qm::Renderer& r = platform->renderer();
        r.begin_frame(450, 975);
        r.draw_scene(*h.scene);
        list.clear();
        h.main->draw_hud(list);
        r.draw_2d(list);
        r.end_frame();
        if (i == 19) {
            ASSERT_TRUE(r.read_frame(img));
        }
        platform->present();
    }
    ASSERT_EQ(img.w, 450);
    ASSERT_EQ(img.h, 975);
    const char* keep = std::getenv("QM_SHOT_DIR");
    TempDir tmp;
    const std::string path =
        (keep ? std::string(keep) : tmp.path()) + "/harbour_" + GetParam() + ".png";
    ASSERT_TRUE(qm::write_png(path, img));
    // A scene: many colours, a bright sea, sand and dark outlines.
    std::set<uint32_t> colours;
    int dark = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7) {
        const uint8_t* p = &img.rgba[i];
        colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        if (p[0] + p[1] + p[2] < 150) ++dark;
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(dark, 50);
}

INSTANTIATE_TEST_SUITE_P(EveryHarbour, HarbourRender,
                         ::testing::Values("r1", "r2", "r3", "r4", "r5"));
