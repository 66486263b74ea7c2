// One picture per harbour through the real renderer (offscreen, software GL): it must show a
// scene, not a blank or single-coloured frame. QM_SHOT_DIR keeps the pictures for a look.
#include <gtest/gtest.h>

#include "game/harbour/harbour_fixture.h"
#include "game/harbour/harbour_shot.h"
#include "support/temp_dir.h"

namespace shot = harbour_shot;

class HarbourRender : public ::testing::TestWithParam<const char*> {};

namespace {
// Renders 20 frames of the harbour of `rid`; `overview` lifts the camera over the island.
bool shoot(const char* rid, bool overview, qm::Image& img, std::string& error, bool busy = false) {
    auto platform = shot::open(error);
    if (!platform) return false;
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
        h.main->player()->set_position({1.0f, 0, -2.2f});
    }
    if (overview) {
        h.main->cam_override = true;
        h.scene->camera.position = {-22, 46, 34};
        h.scene->camera.look_at({0, 0, 2});
    }
    shot::Run run;
    run.hud = !overview;
    return shot::shoot(*platform, h, run, img);
}
}  // namespace

TEST_P(HarbourRender, OverviewOfTheWholeIsland) {
    qm::Image img;
    std::string error;
    if (!shoot(GetParam(), true, img, error)) GTEST_SKIP() << "no GL here: " << error;
    shot::keep(img, std::string("overview_") + GetParam());
    // The whole island in view: sand, sea, props and haze make for many colours (a frame of
    // sky alone, or one that failed to draw the world, has a handful).
    EXPECT_GT(shot::colours(img), 150u);
}

TEST(HarbourRenderBusy, StoresLabelsAndTillShow) {
    qm::Image img;
    std::string error;
    if (!shoot("r1", false, img, error, true)) GTEST_SKIP() << "no GL here: " << error;
    shot::keep(img, "busy_r1");
    EXPECT_GT(shot::colours(img), 300u);
}

TEST_P(HarbourRender, WritesAPictureThatIsNotBlank) {
    std::string error;
    auto platform = shot::open(error);
    if (!platform) GTEST_SKIP() << "no GL here: " << error;

    HarbourFixture h(std::vector<std::pair<std::string, std::string>>{{"--region", GetParam()}});
    ASSERT_EQ(h.game->s["cur"], GetParam());
    qm::Image img;
    ASSERT_TRUE(shot::shoot(*platform, h, {}, img));
    ASSERT_EQ(img.w, shot::W);
    ASSERT_EQ(img.h, shot::H);
    const char* keep = std::getenv("QM_SHOT_DIR");
    TempDir tmp;
    const std::string path =
        (keep ? std::string(keep) : tmp.path()) + "/harbour_" + GetParam() + ".png";
    ASSERT_TRUE(qm::write_png(path, img));
    // A scene: many colours, a bright sea, sand and dark outlines.
    int dark = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7) {
        const uint8_t* p = &img.rgba[i];
        if (p[0] + p[1] + p[2] < 150) ++dark;
    }
    EXPECT_GT(shot::colours(img, 7), 200u);
    EXPECT_GT(dark, 50);
}

INSTANTIATE_TEST_SUITE_P(EveryHarbour, HarbourRender,
                         ::testing::Values("r1", "r2", "r3", "r4", "r5"));
