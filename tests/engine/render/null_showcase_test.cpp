/*
 * Runs the showcase scene for 40 steps of 1/30 s through the null renderer, then checks the last
 * frame's counts and that the figure moved and was animated.
 */
#include <gtest/gtest.h>

#include "engine/mesh/rig.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "showcase.h"

using namespace qm;

TEST(NullRenderer, RunsTheShowcaseWithNoGpu) {
    Scene scene;
    Showcase sc = build_showcase(scene);
    auto r = make_null_renderer();
    Node* walker = scene.get(sc.walker);
    ASSERT_NE(walker, nullptr);
    Node* leg = walker->find("leg_l");
    ASSERT_NE(leg, nullptr);
    vec3 start = walker->world_position();
    // The largest angle over all frames is kept, since the leg passes through zero twice in each
    // stride and the last frame could catch it there.
    float swing = 0;
    for (int i = 0; i < 40; ++i) {
        scene.update(1.0 / 30.0);
        r->begin_frame(450, 975);
        r->draw_scene(scene);
        r->end_frame();
        swing = std::max(swing, std::fabs(leg->euler().x));
    }
    const RenderStats& st = r->stats();
    EXPECT_GT(st.mesh_instances, 60);
    EXPECT_GT(st.particles, 0);
    EXPECT_EQ(st.billboards, 1);
    EXPECT_GT(st.shadow_batches, 0);
    EXPECT_LT(st.draw_calls, 300);
    EXPECT_GT(glm::distance(walker->world_position(), start), 0.5f) << "the figure walks";
    EXPECT_GT(swing, 0.4f) << "and swings its legs";
    EXPECT_EQ(walker->find_animation_player()->current(), "walk");
    // The null renderer has no picture to give, so reading the frame must report failure.
    Image none;
    EXPECT_FALSE(r->read_frame(none));
}
