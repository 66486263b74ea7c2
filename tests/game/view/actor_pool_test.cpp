// Kept passers-by: one taken back is what a fresh one is to its owner, kept ones cost the frame
// nothing, and a look that is not kept (or a kept one whose node a reload took) builds anew.
#include "game/view/actor_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "game/view/actor.h"
#include "game/view/style.h"

namespace {
struct ActorPoolFixture : ::testing::Test {
    qm::Scene scene;
    ~ActorPoolFixture() override { Style::get().detach(scene); }
};
}  // namespace

TEST_F(ActorPoolFixture, AnActorTakenBackIsShownIdleSilentAndEmptyHanded) {
    ActorPool pool(scene);
    std::unique_ptr<Actor> a = pool.take("a");
    Actor* const first = a.get();
    a->set_position({3, 0, 4});
    a->set_yaw(1.2f);
    a->moving = true;
    a->action_anim = "sit";
    a->say("Hamsi?");
    a->stack.sync(std::vector<std::string>{"pack|hamsi|normal", "pack|hamsi|normal"});
    ASSERT_FALSE(a->stack.slot_kind(1).empty());
    pool.give(std::move(a));
    EXPECT_EQ(pool.kept(), 1u);
    EXPECT_FALSE(first->node->visible);

    // Kept, it is hidden and its player is off its node: the frames leave it as it is.
    const float pos = first->anim->position();
    for (int i = 0; i < 30; ++i) scene.update(1.0 / 60.0);
    EXPECT_EQ(first->anim->position(), pos);

    std::unique_ptr<Actor> b = pool.take("a");
    ASSERT_EQ(b.get(), first);
    EXPECT_EQ(pool.kept(), 0u);
    EXPECT_TRUE(b->node->visible);
    EXPECT_FALSE(b->moving);
    EXPECT_TRUE(b->action_anim.empty());
    EXPECT_TRUE(b->bubble.text().empty());
    EXPECT_FALSE(b->bubble.visible());
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(!b->stack.slot_node(i) || !b->stack.slot_node(i)->visible) << i;
    EXPECT_EQ(b->yaw(), 0.0f);
    EXPECT_EQ(b->anim->current(), "idle");
    // Its player is back on its node and plays again.
    for (int i = 0; i < 30; ++i) scene.update(1.0 / 60.0);
    EXPECT_NE(b->anim->position(), pos);
    b->remove();
}

TEST_F(ActorPoolFixture, OtherLooksAndLostNodesBuildAnewAndTheKeptNumberIsBounded) {
    ActorPool pool(scene);
    std::unique_ptr<Actor> a = pool.take("a");
    Actor* const kept_a = a.get();
    pool.give(std::move(a));
    std::unique_ptr<Actor> e = pool.take("e");
    EXPECT_NE(e.get(), kept_a);
    EXPECT_EQ(e->letter, "e");
    EXPECT_EQ(pool.kept(), 1u);

    // A kept actor whose node went (a reload frees every node) is never handed out.
    const qm::NodeHandle gone = kept_a->node->handle();
    scene.queue_free(kept_a->node);
    scene.update(1.0 / 60.0);
    std::unique_ptr<Actor> a2 = pool.take("a");
    EXPECT_FALSE(scene.alive(gone));
    EXPECT_TRUE(scene.alive(a2->node->handle()));
    EXPECT_TRUE(a2->node->visible);
    EXPECT_EQ(pool.kept(), 0u);

    std::vector<std::unique_ptr<Actor>> many;
    for (size_t i = 0; i < ActorPool::KEEP + 5; ++i) many.push_back(pool.take("q"));
    for (auto& m : many) pool.give(std::move(m));
    EXPECT_EQ(pool.kept(), ActorPool::KEEP);
    e->remove();
    a2->remove();
}
