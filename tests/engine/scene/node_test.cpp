/*
 * Exercises the scene tree through handles, frame order, transforms, marks, bounds and reloads.
 * Most changes to the tree's lifetime are only requested during a frame and take effect inside
 * Scene::update: frame callbacks run, then node processing, then deferred calls, with a requested
 * reload last. That is why the tests queue something, call update once, and only then look at the
 * result.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {
// Compares per axis, so the failing line tells which one is off; the tolerance absorbs rounding
// from chained rotations and scales.
void expect_near(const vec3& a, const vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Handles, FreedNodeResolvesToNullEvenAfterItsSlotIsReused) {
    Scene s;
    Node* a = s.create("a");
    NodeHandle ha = a->handle();
    s.queue_free(a);
    EXPECT_EQ(s.get(ha), a) << "still there until the frame ends";
    s.update(0.016);
    EXPECT_EQ(s.get(ha), nullptr);
    Node* b = s.create("b");  // takes the freed slot
    // Both handles share an index, so the index alone cannot tell old from new; the stale handle
    // must differ in something else to resolve to null.
    EXPECT_EQ(b->handle().index, ha.index);
    EXPECT_EQ(s.get(ha), nullptr);
    EXPECT_EQ(s.get(b->handle()), b);
    EXPECT_EQ(s.get(NodeHandle{}), nullptr);
}

TEST(Handles, FreeingAParentFreesItsSubtreeOnce) {
    Scene s;
    Node* p = s.create("p");
    Node* c = s.create("c", p);
    Node* g = s.create("g", c);
    NodeHandle hc = c->handle(), hg = g->handle();
    size_t before = s.node_count();
    s.queue_free(g);  // queued twice through the parent: must not double-free
    s.queue_free(p);
    s.queue_free(p);
    s.update(0.016);
    EXPECT_EQ(s.get(hc), nullptr);
    EXPECT_EQ(s.get(hg), nullptr);
    // Exactly p, c and g go, though g was queued by itself as well as under p, and p twice.
    EXPECT_EQ(s.node_count(), before - 3);
    EXPECT_TRUE(s.root()->children().empty());
}

TEST(Frame, DeferredCallsRunAfterEveryUpdateOfTheFrame) {
    Scene s;
    std::vector<std::string> log;
    s.add_frame_callback([&](double) {
        log.push_back("frame");
        // Queued from inside a frame callback, yet it waits until node processing is over. The
        // call it queues in turn still runs in the same update.
        s.call_deferred([&] {
            log.push_back("deferred");
            s.call_deferred([&] { log.push_back("nested"); });
        });
    });
    Node* n = s.create("n");
    n->on_process = [&](Node&, double) { log.push_back("process"); };
    s.update(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "process", "deferred", "nested"}));
}

TEST(Frame, ProcessSeesFrameTimeAndMayFreeItselfOrAddNodes) {
    Scene s;
    double got = 0;
    int spawned = 0;
    Node* n = s.create("n");
    n->on_process = [&](Node& self, double dt) {
        got = dt;
        Node* extra = s.create("extra");
        extra->on_process = [&](Node&, double) { ++spawned; };
        // The node must survive until the frame ends, since the function now running is stored in
        // it.
        s.queue_free(&self);
    };
    NodeHandle h = n->handle();
    s.update(0.25);
    EXPECT_DOUBLE_EQ(got, 0.25);
    EXPECT_EQ(s.get(h), nullptr);
    EXPECT_EQ(spawned, 0) << "a node made during the frame first runs next frame";
    s.update(0.25);
    // Only the first extra exists: n was freed after one run and could not make a second.
    EXPECT_EQ(spawned, 1);
    EXPECT_DOUBLE_EQ(s.time(), 0.5);
}

TEST(Transform, ChildFollowsParentAndCachesUntilSomethingMoves) {
    Scene s;
    Node* p = s.create("p");
    Node* c = s.create("c", p);
    c->set_position({1, 0, 0});
    p->set_position({0, 2, 0});
    p->set_yaw(PI / 2);  // +x turns to -z
    // The yaw turns the child's (1, 0, 0) into (0, 0, -1), and the parent's (0, 2, 0) is added.
    expect_near(c->world_position(), {0, 2, -1});
    p->set_scale(2.0f);
    // Scale stretches the child's offset but not the parent's own position.
    expect_near(c->world_position(), {0, 2, -2});
    // A grandchild computed once, then the top moves again.
    Node* g = s.create("g", c);
    g->set_position({0, 1, 0});
    expect_near(g->world_position(), {0, 4, -2});
    // The grandchild's world position was already computed, so this move has to invalidate it
    // through c, two levels down.
    p->set_position({10, 0, 0});
    expect_near(g->world_position(), {10, 2, -2});
    // Moving a node to another parent keeps its local transform.
    Node* q = s.create("q");
    q->add_child(g);
    expect_near(g->world_position(), {0, 1, 0});
    g->set_world_position({5, 5, 5});
    expect_near(g->world_position(), {5, 5, 5});
}

TEST(Transform, LookAtAndFaceToward) {
    Scene s;
    Node* n = s.create("n");
    n->set_position({1, 0, 1});
    n->face_toward({1, 0, 5});
    EXPECT_NEAR(n->euler().y, 0.0f, 1e-5f);
    // The target lies along -x. Yaw 0 faces +z here, so the turn is a negative quarter.
    n->face_toward({-3, 0, 1});
    EXPECT_NEAR(n->euler().y, -PI / 2, 1e-5f);
    // Unlike face_toward, this aims the node's local -z at the target.
    n->look_at({1, 0, -9});
    vec3 fwd = glm::mat3(n->world()) * vec3(0, 0, -1);
    expect_near(fwd, {0, 0, -1});
}

TEST(Tree, VisibilityMarksAndFind) {
    Scene s;
    Node* p = s.create("props");
    Node* c = s.create("lamp", p);
    Node* g = s.create("bulb", c);
    p->mark("no_toon");
    EXPECT_TRUE(g->has_mark_in_tree("no_toon"));
    // The mark is found by walking up to the ancestor and is not copied to descendants.
    EXPECT_FALSE(g->has_mark("no_toon"));
    EXPECT_FALSE(g->has_mark_in_tree("no_outline"));
    EXPECT_TRUE(g->visible_in_tree());
    p->hide();
    EXPECT_TRUE(g->visible);
    EXPECT_FALSE(g->visible_in_tree());
    EXPECT_EQ(s.root()->find("bulb"), g);
    EXPECT_EQ(p->find("nothing"), nullptr);
    // A node cannot become its own ancestor.
    g->add_child(p);
    EXPECT_EQ(p->parent(), s.root());
}

TEST(Tree, EnterHookFiresForEachNodeWhenASubtreeJoins) {
    Scene s;
    std::vector<std::string> seen;
    s.node_entered.connect([&](Node& n) { seen.push_back(n.name); });
    Node* a = s.create_detached("a");
    Node* b = s.create_detached("b");
    a->add_child(b);
    EXPECT_TRUE(seen.empty()) << "building outside the tree announces nothing";
    s.root()->add_child(a);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    Node* other = s.create("other");  // moving inside the tree is not a new entry
    // Creating other was itself an entry, so the log is emptied before the move.
    seen.clear();
    other->add_child(a);
    EXPECT_TRUE(seen.empty());
    s.create("c", a);
    EXPECT_EQ(seen, (std::vector<std::string>{"c"}));
}

TEST(Tree, SubtreeBoundsInWorldAndLocalSpace) {
    Scene s;
    Node* model = s.create("model");
    Node* body = s.create("body", model);
    body->set_mesh(mesh::box({1, 2, 1}));
    body->set_position({0, 1, 0});
    Node* hat = s.create("hat", body);
    hat->set_mesh(mesh::box({0.5f, 0.5f, 0.5f}));
    hat->set_position({0, 1.25f, 0});
    hat->hide();  // hidden parts still count
    model->set_position({10, 0, 0});
    model->set_scale(2.0f);
    Aabb local = model->subtree_bounds(model);
    // Measured in the model's own space, leaving out its position and scale. The body spans y 0 to
    // 2; the hat's centre is at 1 + 1.25 = 2.25, so its top is at 2.5.
    expect_near(local.min, {-0.5f, 0, -0.5f});
    expect_near(local.max, {0.5f, 2.5f, 0.5f});
    Aabb world = model->world_bounds();
    // The same box doubled and shifted by 10 in x: 10 - 0.5 * 2 = 9, and the top is 2.5 * 2 = 5.
    expect_near(world.min, {9, 0, -1});
    expect_near(world.max, {11, 5, 1});
}

TEST(Reload, KeepsGlobalHooksAndRebuilds) {
    Scene s;
    int entered = 0, persistent_ticks = 0, scene_ticks = 0, builds = 0;
    s.node_entered.connect([&](Node&) { ++entered; });
    // The true argument keeps this callback across reloads; the one added by the builder lacks it
    // and is dropped with its scene.
    s.add_frame_callback([&](double) { ++persistent_ticks; }, true);
    s.set_builder([&](Scene& sc) {
        ++builds;
        sc.create("harbour");
        sc.add_frame_callback([&](double) { ++scene_ticks; });
        sc.env.fog.enabled = true;
    });
    // Even the first build waits for the end of the next update, so that frame has no scene
    // callback to run.
    s.reload();
    s.update(0.016);
    EXPECT_EQ(builds, 1);
    ASSERT_NE(s.root()->find("harbour"), nullptr);
    NodeHandle old = s.root()->find("harbour")->handle();
    s.update(0.016);
    EXPECT_EQ(scene_ticks, 1);
    bool ran = false;
    s.call_deferred([&] { ran = true; });
    s.reload();
    s.update(0.016);  // the reload comes at the very end of the frame
    EXPECT_TRUE(ran);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(s.get(old), nullptr);
    EXPECT_NE(s.root()->find("harbour"), nullptr);
    EXPECT_EQ(entered, 2);
    s.update(0.016);
    EXPECT_EQ(persistent_ticks, 4);
    // It ran in updates two, three and four. A leftover callback from the first build would have
    // made the last update count twice, giving 4.
    EXPECT_EQ(scene_ticks, 3) << "the old scene's callback went, the new one runs";
    EXPECT_TRUE(s.env.fog.enabled);
}
