// The icon cache and the edge markers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "game/view/edge_markers.h"
#include "game/view/icons.h"

TEST(Icons, EachPictureIsBuiltOnceAndSharesItsTarget) {
    Icons icons;
    auto a = icons.chest("gold");
    auto b = icons.chest("gold");
    EXPECT_EQ(a, b);
    EXPECT_EQ(icons.scenes_built(), 1);
    icons.chest("wood");
    icons.pearl();
    icons.pearl();
    icons.costume("cap");
    icons.costume("cap");
    EXPECT_EQ(icons.scenes_built(), 4);
    EXPECT_EQ(a->w, Icons::SIZE);
    EXPECT_EQ(a->h, Icons::SIZE);
    // The picture is the target's own image: the 2D layer shows what it last rendered.
    const qm::RenderTarget* t = icons.target("chest_gold");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(a.get(), t->image().get());
    EXPECT_NE(a->render_target, 0u);
    EXPECT_TRUE(t->transparent);
    EXPECT_EQ(icons.target("nothing"), nullptr);
}

TEST(Icons, WorldsHoldTheirModels) {
    Icons icons;
    icons.chest("magic");
    icons.chest("plastic");  // no model of its own: the generic chest
    icons.pearl();
    for (const char* key : {"chest_magic", "chest_plastic", "pearl"}) {
        const qm::RenderTarget* t = icons.target(key);
        ASSERT_NE(t, nullptr) << key;
        // The icon's pivot plus at least one model node.
        EXPECT_GE(t->world.node_count(), 3u) << key;
        qm::Aabb box = t->world.root()->subtree_bounds(nullptr);
        ASSERT_TRUE(box.valid()) << key;
        // Fitted inside 1.3 × 1.1 × 1.1 (the pearl 1.1 × 1.0 × 1.0), resting on the ground.
        EXPECT_LE(box.size().x, 1.35f) << key;
        EXPECT_LE(box.size().y, 1.15f) << key;
        EXPECT_NEAR(box.min.y, 0.0f, 0.05f) << key;
    }
    // Chests and the pearl render once; a costume keeps rendering for a moment, then freezes.
    EXPECT_EQ(icons.target("pearl")->mode(), qm::RenderTarget::Mode::Once);
    icons.costume("bucket");
    EXPECT_EQ(icons.target("cos_bucket")->mode(), qm::RenderTarget::Mode::LiveFor);
}

TEST(Icons, CostumeFreezesAfterItsLiveTime) {
    Icons icons;
    icons.costume("captain");
    auto r = qm::make_null_renderer();
    qm::Scene main;
    for (int i = 0; i < 30; ++i) {  // 0.5 s of frames
        r->begin_frame(450, 975);
        r->draw_scene(main);
        r->end_frame();
        qm::RenderTarget::update_all(1.0 / 60);
        icons.update(1.0 / 60);
    }
    EXPECT_FALSE(icons.target("cos_captain")->active());
    EXPECT_EQ(icons.live_count(), 0);
    EXPECT_GE(icons.target("cos_captain")->times_rendered(), 15);
    EXPECT_LE(icons.target("cos_captain")->times_rendered(), 25);
}

TEST(Icons, TargetsGoWithTheCache) {
    size_t before = qm::RenderTarget::all().size();
    {
        Icons icons;
        icons.chest("wood");
        icons.pearl();
        EXPECT_EQ(qm::RenderTarget::all().size(), before + 2);
    }
    EXPECT_EQ(qm::RenderTarget::all().size(), before);
}

TEST(Icons, CoinPicture) {
    auto c = Icons::coin_picture(64);
    ASSERT_EQ(c->w, 64);
    // Opaque in the middle, clear in the corners.
    EXPECT_EQ(c->rgba[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(c->rgba[3], 0);
}

// ---- edge markers ----------------------------------------------------------------------------

namespace {
const glm::vec2 SCREEN{1080, 2340};
}

TEST(EdgeMarkers, PlacementOnTheFrame) {
    // Off the right edge at the centre height: on the frame's right side.
    auto m = EdgeMarkers::place({2000, 1170}, false, SCREEN, 0);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->at.x, 1080 - 64, 1e-3);
    EXPECT_NEAR(m->at.y, 1170, 1e-3);
    EXPECT_NEAR(m->dir.x, 1, 1e-5);
    EXPECT_NEAR(m->tri[0].x, 1080 - 64 + 46, 1e-3);
    EXPECT_NEAR(m->tri[1].x, 1080 - 64 + 26, 1e-3);
    EXPECT_NEAR(std::fabs(m->tri[1].y - m->tri[2].y), 32, 1e-3);
    // Above the top: on the frame's top side, 140.8 px down.
    m = EdgeMarkers::place({540, -500}, false, SCREEN, 0);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->at.y, 140.8f, 1e-3);
    // A corner: the ray leaves the frame where it first meets it.
    m = EdgeMarkers::place({5000, 5000}, false, SCREEN, 0);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->at.x, 1080 - 64, 1e-2);
    EXPECT_LT(m->at.y, 2340 - 140.8f + 1e-2);
    // The bob moves it along its direction.
    auto bobbed = EdgeMarkers::place({2000, 1170}, false, SCREEN, 5);
    EXPECT_NEAR(bobbed->at.x, 1080 - 64 + 5, 1e-3);
}

TEST(EdgeMarkers, VisibleOrCentredPlacesHaveNone) {
    EXPECT_FALSE(EdgeMarkers::place({500, 900}, false, SCREEN, 0));
    EXPECT_FALSE(EdgeMarkers::place({540.0f, 1170.05f}, true, SCREEN, 0));  // d shorter than 1 px
    EXPECT_FALSE(EdgeMarkers::place({NAN, 10}, false, SCREEN, 0));
    EXPECT_FALSE(EdgeMarkers::place({INFINITY, 10}, false, SCREEN, 0));
    // A window too small for the frame of margins.
    EXPECT_FALSE(EdgeMarkers::place({500, 500}, false, {100, 200}, 0));
    EXPECT_FALSE(EdgeMarkers::place({-50, 50}, false, {120, 400}, 0));
}

TEST(EdgeMarkers, BehindTheCameraIsMirrored) {
    // Projected inside the screen but behind: still a marker, on the mirrored side.
    auto m = EdgeMarkers::place({700, 1170}, true, SCREEN, 0);
    ASSERT_TRUE(m);
    EXPECT_LT(m->dir.x, -0.99f);
    EXPECT_NEAR(m->at.x, 64, 1e-3);
}

TEST(EdgeMarkers, FromACamera) {
    qm::Camera cam;
    cam.position = {0, 10, 10};
    cam.look_at({0, 0, 0});
    EdgeMarkers em;
    EXPECT_TRUE(em.markers(SCREEN, 0).empty());  // no camera
    em.cam = &cam;
    EXPECT_TRUE(em.markers(SCREEN, 0).empty());  // no targets
    em.targets = {{{0, 0, 0}, "🏪"},              // on screen: none
                  {{-60, 0, 0}, "⛵"},            // far left
                  {{-60, 0, 2}, "🐟"},            // far left too
                  {{0, 10, 30}, "🏠"},            // straight behind the camera
                  {{0, 10, 10}, "📷"}};           // in the camera's own plane
    auto ms = em.markers(SCREEN, 0.3);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(ms[0].icon, "⛵");
    EXPECT_LT(ms[0].dir.x, -0.9f);
    // Both left-hand badges bob in step: the same offset along their direction.
    float bob = 5 * std::sin(5 * 0.3f);
    EXPECT_NEAR(ms[0].at.x, 64 + ms[0].dir.x * bob, 0.5f);
    EXPECT_NEAR(ms[1].at.x, 64 + ms[1].dir.x * bob, 0.5f);
    // Straight behind: drawn on the bottom edge (the side the place really is), not the centre.
    EXPECT_EQ(ms[2].icon, "🏠");
    EXPECT_GT(ms[2].at.y, 2340 - 140.8f - 6);
    EXPECT_EQ(ms[0].color, qm::ui::Color::hex(0xFFC83D));
    for (const auto& m : ms) {
        EXPECT_TRUE(std::isfinite(m.at.x));
        EXPECT_TRUE(std::isfinite(m.at.y));
    }
}
