/*
 * Checks, without a GPU, how a scene is turned into batches: what is merged, culled, ordered,
 * replaced by a lighter mesh or kept in the shadow map. Some tests draw whole frames through the
 * null renderer and read its stats; others build a RenderQueue straight from the scene and look at
 * its groups. Tests that use a queue directly call update_transforms before build, so that the
 * positions just set are the ones sorted. The tests about movement run several frames, because
 * whether a caster stands still is judged from one frame to the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/mesh/builders.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {
// A scene with its own null renderer, so what the renderer remembers between frames, such as which
// casters stood still, does not leak from one test or case into another. The camera looks down at
// the origin, where most tests put their objects.
struct World {
    Scene s;
    std::unique_ptr<Renderer> r = make_null_renderer();
    World() {
        s.camera.position = {0, 20, 20};
        s.camera.look_at({0, 0, 0});
    }
    // Draws one whole frame at 450 by 975. The result is a reference to the renderer's stats, so
    // take the numbers needed from it before drawing the next frame.
    const RenderStats& frame() {
        r->begin_frame(450, 975);
        r->draw_scene(s);
        r->end_frame();
        return r->stats();
    }
};
}  // namespace

TEST(Batching, RepeatedMeshesShareOneDrawPerMaterial) {
    World w;
    auto fish = mesh::box({0.3f, 0.2f, 0.6f});
    MaterialRef mats[3] = {make_material(hex("E5483D")), make_material(hex("3D8BFF")),
                           make_material(hex("4CC94F"))};
    for (int i = 0; i < 300; ++i) {
        Node* n = w.s.create("fish");
        // All 300 nodes share one mesh and take the three materials in turn, 100 each. The view
        // therefore needs three batches, while the shadow map needs one.
        n->set_mesh(fish, mats[i % 3]);
        n->set_position({float(i % 20) * 0.5f - 5, 0, float(i / 20) * 0.5f - 4});
    }
    const RenderStats& st = w.frame();
    EXPECT_EQ(st.mesh_instances, 300);
    EXPECT_EQ(st.scene_batches, 3);
    EXPECT_EQ(st.shadow_batches, 1) << "depth-only drawing ignores the material";
}

TEST(Batching, ASolidSurfaceAndItsHullAreOneDrawAndOverlaysGoLast) {
    World w;
    auto toon = make_toon(hex("FFB547"));
    toon->next_pass = make_outline_for(*toon);
    auto m = mesh::sphere(0.5f);
    auto golden = make_additive({1.0f, 0.7f, 0.1f, 1});
    for (int i = 0; i < 5; ++i) {
        Node* n = w.s.create();
        // set_mesh returns the node's mesh component, so the overlay belongs to this node and not
        // to the shared toon material. The fading node below uses the same material and has no
        // overlay.
        n->set_mesh(m, toon).overlay = golden;
        n->set_position({float(i), 0, 0});
    }
    // Fading, the same object is blended: its hull is a pass of its own there, drawn first.
    Node* fading = w.s.create();
    fading->set_mesh(m, toon);
    fading->set_position({0, 0, 2});
    fading->modulate.a = 0.5f;
    // A double-sided surface would show its hull's front: it keeps two passes as well.
    auto sheet = make_toon(hex("3D8BFF"));
    sheet->double_sided = true;
    sheet->next_pass = make_outline_for(*sheet);
    w.s.create()->set_mesh(mesh::box({1, 1, 1}), sheet).cast_shadow = false;
    RenderQueue q;
    w.s.update_transforms();
    q.build(w.s, 450.0f / 975.0f, true);
    const auto& opaque = q.group(DrawGroup::Opaque);
    // Three batches: the five spheres with their hull folded in, the double-sided sheet, and the
    // sheet's hull alone.
    ASSERT_EQ(opaque.size(), 3u);
    EXPECT_EQ(opaque[0].material, toon.get());
    EXPECT_EQ(opaque[0].hull, toon->next_pass.get());
    EXPECT_EQ(opaque[0].instance_count, 5u);
    EXPECT_EQ(opaque[1].material, sheet.get());
    EXPECT_EQ(opaque[1].hull, nullptr);
    EXPECT_EQ(opaque[2].material->shading, Shading::Outline) << "a lone hull after the surfaces";
    const auto& blended = q.group(DrawGroup::Transparent);
    ASSERT_EQ(blended.size(), 2u);
    EXPECT_EQ(blended[0].material->shading, Shading::Outline);
    EXPECT_EQ(blended[1].material, toon.get());
    EXPECT_EQ(blended[1].hull, nullptr);
    ASSERT_EQ(q.group(DrawGroup::Additive).size(), 1u);
    EXPECT_EQ(q.group(DrawGroup::Additive)[0].instance_count, 5u);
    // The 6 is 3 opaque, 2 blended and 1 additive; nothing drawn into the shadow map is part of
    // this count.
    EXPECT_EQ(q.draw_calls(), 6);
}

TEST(Batching, SmallDenseCastersDrawACoarseCopyIntoTheShadowMap) {
    World w;
    auto dense = mesh::sphere(0.3f, 48, 24);
    auto mat = make_material(hex("E5483D"));
    for (int i = 0; i < 4; ++i) {
        Node* n = w.s.create("pebble");
        n->set_mesh(dense, mat);
        n->set_position({float(i), 0.5f, 0});
    }
    RenderQueue q;
    w.s.update_transforms();
    q.build(w.s, 450.0f / 975.0f, true);
    ASSERT_EQ(q.group(DrawGroup::Opaque).size(), 1u);
    EXPECT_EQ(q.group(DrawGroup::Opaque)[0].mesh, dense.get()) << "the view draws the mesh itself";
    ASSERT_EQ(q.shadow.size(), 1u);
    EXPECT_NE(q.shadow[0].mesh, dense.get());
    EXPECT_EQ(q.shadow[0].instance_count, 4u) << "one coarse copy shared by every instance";
    // Fewer than half the indices is the least saving that makes the copy worth having here.
    EXPECT_LT(q.shadow[0].index_count * 2, uint32_t(dense->indices.size()));
    // The same copy next frame: made once, not per frame.
    const Mesh* first = q.shadow[0].mesh;
    q.build(w.s, 450.0f / 975.0f, true);
    // Comparing the pointers shows that the copy outlives a build and is found again, rather than
    // being made anew with the same contents.
    EXPECT_EQ(q.shadow[0].mesh, first);
}

TEST(Culling, HiddenFadedAndOffScreenObjects) {
    World w;
    auto box = mesh::box({1, 1, 1});
    auto mat = make_material(hex("FFFFFF"));
    Node* a = w.s.create("visible");
    a->set_mesh(box, mat);
    Node* parent = w.s.create("hidden parent");
    parent->hide();
    w.s.create("child", parent)->set_mesh(box, mat);
    Node* far = w.s.create("far");
    far->set_mesh(box, mat);
    far->set_position({0, 0, 500});  // beyond the far plane, and out of the sun's square
    Node* faded = w.s.create("faded");
    faded->set_mesh(box, mat);
    faded->modulate.a = 0.5f;
    faded->set_position({2, 0, 0});
    RenderQueue q;
    w.s.update_transforms();
    q.build(w.s, 0.46f, true);
    // The two instances are the visible box and the faded one. The far box is the one counted as
    // culled; the child of the hidden parent is counted in neither number.
    EXPECT_EQ(q.stats.mesh_instances, 2);
    EXPECT_EQ(q.stats.culled, 1);
    EXPECT_EQ(q.group(DrawGroup::Opaque).size(), 1u);
    EXPECT_EQ(q.group(DrawGroup::Transparent).size(), 1u) << "a fading object is blended";
    EXPECT_EQ(q.shadow.size(), 1u);
    EXPECT_EQ(q.shadow[0].instance_count, 1u) << "a half-faded object casts no shadow";
}

TEST(Billboards, OverEverythingDrawsLastAndMissingImagesAreSkipped) {
    World w;
    auto img = std::make_shared<Image>(64, 16);
    Node* label = w.s.create("label");
    label->set_billboard(img, 0.01f);
    label->set_position({0, 2, 0});
    Node* tag = w.s.create("tag");
    tag->set_billboard(img).over_everything = false;
    w.s.create("empty")->set_billboard(nullptr);
    RenderQueue q;
    w.s.update_transforms();
    q.build(w.s, 0.46f, false);
    // Three billboards were set, but the one with a null image is dropped. The tag comes first
    // although it was created after the label, because billboards that go over everything are
    // sorted to the end.
    ASSERT_EQ(q.billboards.size(), 2u);
    EXPECT_FALSE(q.billboards[0].over_everything);
    EXPECT_TRUE(q.billboards[1].over_everything);
    // The image is 64 pixels wide at 0.01 units a pixel, which gives 0.64 units.
    EXPECT_NEAR(q.billboards[1].size.x, 0.64f, 1e-5);
    EXPECT_EQ(q.draw_calls(), 2);
}

TEST(RenderTargets, OnceLiveForAndFreedWithTheOwner) {
    World w;
    auto once = std::make_unique<RenderTarget>(192, 192);
    auto live = std::make_unique<RenderTarget>(192, 192);
    live->render_for(0.35);
    int ticks = 0;
    live->world.add_frame_callback([&](double) { ++ticks; });
    EXPECT_NE(once->id(), live->id());
    EXPECT_EQ(once->image()->render_target, once->id());
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 0.1 s run far past the 0.35 s. The time left goes 0.25, 0.15, 0.05 and
        // then below zero, so the fourth step is the last one drawn.
        RenderTarget::update_all(0.1);
        w.frame();
    }
    EXPECT_EQ(once->times_rendered(), 1);
    EXPECT_FALSE(once->active());
    EXPECT_EQ(live->times_rendered(), 4) << "0.35 s at 0.1 s a frame, then frozen";
    EXPECT_EQ(ticks, 4) << "its world stops updating when it freezes";
    // Only the difference is compared, so targets that are alive elsewhere in the same process do
    // not disturb the result.
    size_t before = RenderTarget::all().size();
    once.reset();
    EXPECT_EQ(RenderTarget::all().size(), before - 1);
}

// The sun's map of the casters that stood still is kept until one of them moves, goes, or the
// sun's view changes; the casters that move are drawn every frame.
TEST(ShadowCache, StillCastersAreDrawnAgainOnlyWhenTheyChange) {
    // The three boxes share a mesh, so they make one shadow batch despite having a material each.
    // The walker has another mesh and so adds a batch of its own.
    World w;
    auto box = mesh::box({0.5f, 1.0f, 0.5f});
    auto ball = mesh::sphere(0.4f);
    Node* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = w.s.create();
        boxes[i]->set_mesh(box, make_toon(hex("FFB547")));
        boxes[i]->set_position({float(i) * 2 - 2, 0, 0});
    }
    Node* walker = w.s.create();
    walker->set_mesh(ball, make_toon(hex("3D8BFF")));
    // The walker moves on every step, so it is drawn each time and accounts for 1 in every
    // expected number below. Whatever exceeds 1 comes from the boxes.
    auto step = [&] {
        walker->translate({0.05f, 0, 0});
        return w.frame().shadow_drawn;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int drawn;
    };
    // The cases are one continuous story on the same world, so their order matters and none can be
    // removed or moved alone. When a box moves, the 3 are the walker, that box, and the map of the
    // two boxes left standing. In the next case the box has stopped and joins the map again, so
    // the 2 are the walker and the new map.
    const Case cases[] = {
        {"first frame: nothing is known to be still", [] {}, 2},
        {"the boxes stood still: their map is drawn once", [] {}, 2},
        {"nothing changed but the walker", [] {}, 1},
        {"a box moves: it is drawn with the walker, the others' map again",
         [&] {
             boxes[1]->translate({0, 0, 0.5f});
         },
         3},
        {"it stopped: the map of all three again", [] {}, 2},
        {"still again", [] {}, 1},
        {"a box goes", [&] { boxes[2]->visible = false; }, 2},
        {"the sun turns", [&] { w.s.sun.yaw_deg += 10; }, 2},
        {"and nothing else", [] {}, 1},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(step(), c.drawn) << c.what;
        // Batches are counted whether or not they are drawn: the kept map still counts as one in
        // frames where shadow_drawn is 1. Only the frame in which a box moves has a third, because
        // the boxes are then split between moving and still.
        EXPECT_EQ(w.r->stats().shadow_batches, c.drawn == 3 ? 3 : 2) << c.what;
    }
}

// A mesh of many triangles is drawn with its coarse copy only where it is a few dozen pixels
// long on the view; near, and for meshes already light, the mesh itself.
TEST(Batching, DistantDetailedMeshesAreDrawnWithACoarseCopy) {
    // The segments decide whether a mesh is heavy enough to get a copy and the distance how long
    // it is on the view; both conditions must hold for the coarse one to be used.
    struct Case {
        const char* what;
        int segments;
        float distance;
        bool coarse;
    };
    const Case cases[] = {
        {"detailed and near", 48, 6, false},
        {"detailed and far", 48, 60, true},
        {"light and far", 8, 60, false},
    };
    for (const Case& c : cases) {
        World w;
        w.s.camera.position = {0, 0, c.distance};
        w.s.camera.look_at({0, 0, 0});
        Node* n = w.s.create();
        n->set_mesh(mesh::sphere(0.5f, c.segments, c.segments / 2), make_toon(hex("FFB547")));
        w.frame();
        RenderQueue q;
        // Set before build, which needs the height in pixels to turn an object's size on the view
        // into a pixel count. It matches the 975 in the aspect ratio.
        q.view_height_px = 975;
        w.s.update_transforms();
        q.build(w.s, 450.0f / 975.0f, false);
        ASSERT_EQ(q.group(DrawGroup::Opaque).size(), 1u) << c.what;
        const Batch& b = q.group(DrawGroup::Opaque)[0];
        // Only a difference from the node's own mesh is tested, since the copy has no other name
        // here.
        EXPECT_EQ(b.mesh != n->mesh->mesh.get(), c.coarse) << c.what;
        if (c.coarse) {
            EXPECT_LT(b.index_count * 2, n->mesh->mesh->indices.size()) << c.what;
        }
    }
}

// A mesh with lighter builds is seen with the one for its size on the view (close up, itself),
// and its shadow, while it moves, with the lightest; standing still, its shadow is kept, so it
// is drawn whole.
TEST(Batching, LevelsAreChosenBySizeAndMovingShadowsUseTheLightest) {
    auto full = mesh::sphere(0.5f, 16, 8);
    auto mid = mesh::sphere(0.5f, 10, 5), low = mesh::sphere(0.5f, 6, 3);
    // The second argument is a size in pixels on the view: mid serves below 60 and low below 20,
    // while larger sizes keep the full mesh.
    ASSERT_TRUE(full->add_level(mid, 60));
    ASSERT_TRUE(full->add_level(low, 20));
    struct Case {
        const char* what;
        float distance;
        const Mesh* seen;
    };
    const Case cases[] = {
        {"close up", 4, full.get()},
        {"a few dozen pixels", 40, mid.get()},
        {"a speck", 160, low.get()},
    };
    for (const Case& c : cases) {
        World w;
        // The factors 0.6 and 0.8 give a vector of length 1, so the camera is exactly c.distance
        // from the origin while looking down at a slant.
        w.s.camera.position = {0, c.distance * 0.6f, c.distance * 0.8f};
        w.s.camera.look_at({0, 0, 0});
        Node* n = w.s.create();
        n->set_mesh(full, make_toon(hex("FFB547")));
        RenderQueue q;
        q.view_height_px = 975;
        for (int frame = 0; frame < 3; ++frame) {
            // Frames 0 and 1 move the node and frame 2 leaves it alone, so the last build is the
            // one that finds it still.
            const bool moving = frame < 2;
            if (moving) n->translate({0.01f, 0, 0});
            w.s.update_transforms();
            q.build(w.s, 450.0f / 975.0f, true);
            ASSERT_EQ(q.group(DrawGroup::Opaque).size(), 1u) << c.what;
            EXPECT_EQ(q.group(DrawGroup::Opaque)[0].mesh, c.seen) << c.what;
            ASSERT_EQ(q.shadow.size(), 1u) << c.what;
            EXPECT_EQ(q.shadow[0].mesh, moving ? low.get() : full.get()) << c.what << ", " << frame;
            // shadow_still tells how many of the shadow batches are of still casters: none while
            // the only caster moves, one when it has stopped.
            EXPECT_EQ(q.shadow_still, moving ? 0u : 1u) << c.what;
        }
    }
}

// A shadow stand-in replaces the lightest level for a moving copy's shadow only, and only while
// that shadow is small; the view and the kept shadow of a still copy show the mesh itself.
TEST(Batching, MovingSmallShadowsUseTheStandIn) {
    auto full = mesh::sphere(0.5f, 16, 8);
    auto low = mesh::sphere(0.5f, 6, 3), stand_in = mesh::sphere(0.5f, 4, 2);
    ASSERT_TRUE(full->add_level(low, 20));
    for (float below_px : {1e6f, 1e-3f}) {
        ASSERT_TRUE(full->set_caster(stand_in, below_px));
        World w;
        w.s.camera.position = {0, 2.4f, 3.2f};
        w.s.camera.look_at({0, 0, 0});
        Node* n = w.s.create();
        n->set_mesh(full, make_toon(hex("FFB547")));
        RenderQueue q;
        q.view_height_px = 975;
        for (int frame = 0; frame < 3; ++frame) {
            const bool moving = frame < 2;
            if (moving) n->translate({0.01f, 0, 0});
            w.s.update_transforms();
            q.build(w.s, 450.0f / 975.0f, true);
            ASSERT_EQ(q.group(DrawGroup::Opaque).size(), 1u);
            EXPECT_EQ(q.group(DrawGroup::Opaque)[0].mesh, full.get());
            ASSERT_EQ(q.shadow.size(), 1u);
            const Mesh* cast = !moving ? full.get() : below_px > 1 ? stand_in.get() : low.get();
            EXPECT_EQ(q.shadow[0].mesh, cast) << below_px << " px, frame " << frame;
        }
    }
}
