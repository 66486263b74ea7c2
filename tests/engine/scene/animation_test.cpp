/*
 * Steps a small scene by hand with fixed frame times and reads bone positions back to check clip
 * playback, fades, bone attachment and clock-only running. A test names a clip with play, and
 * Scene::update then moves the clock and poses the bones. Walk keys only the arm while idle and
 * sit key only the torso, so switching clips also shows what happens to a bone the new clip leaves
 * out.
 */
#include <gtest/gtest.h>

#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {
// A two-bone figure with an arm that swings in "walk" and rests in "idle".
struct Figure {
    // Declaration order matters: each initialiser uses members above it, starting with the scene
    // that creates the nodes.
    Scene s;
    Node* model = s.create("model");
    Node* torso = s.create("torso", model);
    Node* arm = s.create("arm_r", torso);
    AnimationPlayer* player = &model->add_animation_player();
    Figure() {
        arm->set_position({0.3f, 0.5f, 0});
        auto walk = std::make_shared<AnimationClip>();
        walk->name = "walk";
        walk->length = 1.0f;
        walk->loop = true;
        // Arm z rises from 0 to 1 at 0.5 s and returns to 0 at 1 s, so 0.25 s gives 0.5 and the
        // loop closes without a jump.
        walk->pos("arm_r", 0, {0.3f, 0.5f, 0})
            .pos("arm_r", 0.5f, {0.3f, 0.5f, 1})
            .pos("arm_r", 1, {0.3f, 0.5f, 0});
        player->add(walk);
        auto idle = std::make_shared<AnimationClip>();
        idle->name = "idle";
        idle->length = 2.0f;
        idle->loop = true;
        idle->pos("torso", 0, {0, 0, 0}).pos("torso", 2, {0, 0.1f, 0});
        player->add(idle);
        auto sit = std::make_shared<AnimationClip>();
        sit->name = "sit";
        sit->length = 0.5f;
        sit->pos("torso", 0, {0, 0, 0}).pos("torso", 0.5f, {0, -0.5f, 0});
        player->add(sit);
    }
};
}  // namespace

TEST(Animation, LoopsWrapAndOneShotsHoldTheirLastFrame) {
    Figure f;
    f.player->play("walk", 0);
    f.s.update(0.25);
    EXPECT_NEAR(f.arm->position().z, 0.5f, 1e-5);
    f.s.update(1.0);  // 1.25 wraps to 0.25
    EXPECT_NEAR(f.arm->position().z, 0.5f, 1e-5);
    f.player->play("sit", 0);
    f.s.update(2.0);
    EXPECT_NEAR(f.torso->position().y, -0.5f, 1e-5);
    EXPECT_TRUE(f.player->finished());
}

TEST(Animation, CrossFadeBlendsAndReturnsUnusedBonesToRest) {
    Figure f;
    f.player->play("walk", 0);
    f.s.update(0.5);  // arm fully forward: z = 1
    ASSERT_NEAR(f.arm->position().z, 1.0f, 1e-5);
    // The clip clock stops but the fade must still advance. Had walk run on to 0.6 s its z would
    // be 0.8 and the halfway blend 0.4, not 0.5.
    f.player->set_speed(0);
    f.player->play("idle", 0.2f);
    f.s.update(0.1);  // halfway through the fade
    EXPECT_NEAR(f.arm->position().z, 0.5f, 1e-4) << "between walk's pose and the rest pose";
    f.s.update(0.1);
    EXPECT_NEAR(f.arm->position().z, 0.0f, 1e-5);
    f.s.update(0.1);
    EXPECT_NEAR(f.arm->position().z, 0.0f, 1e-5);
}

TEST(Animation, PlayingTheSameClipAgainDoesNotRestartIt) {
    Figure f;
    f.player->play("walk", 0);
    f.s.update(0.3);
    f.player->play("walk");
    EXPECT_NEAR(f.player->position(), 0.3f, 1e-6);
    f.player->play("missing");
    EXPECT_EQ(f.player->current(), "walk");
    f.player->set_speed(1.3f);
    f.s.update(0.1);
    // 0.3 + 0.1 * 1.3 = 0.43, so speed scales only the time that follows.
    EXPECT_NEAR(f.player->position(), 0.43f, 1e-5);
    EXPECT_EQ(f.model->find_animation_player(), f.player);
}

TEST(Animation, AttachToNamedBoneFollowsTheBone) {
    Figure f;
    Node* rod = f.s.create("rod");
    EXPECT_TRUE(attach_to_bone(f.model, "arm_r", rod));
    EXPECT_EQ(rod->parent(), f.arm);
    EXPECT_FALSE(attach_to_bone(f.model, "tail", f.s.create("x")));
    f.player->play("walk", 0);
    f.s.update(0.5);
    EXPECT_NEAR(rod->world_position().z, 1.0f, 1e-5);
}

TEST(Animation, WithoutPosingTheClocksRunButTheBonesStayPut) {
    Figure f;
    // This switch is static and outlives the figure, so it must be turned on again before the test
    // ends or later tests would get unposed bones.
    AnimationPlayer::set_posing(false);
    f.player->play("walk", 0);
    f.s.update(0.5);
    f.player->play("sit", 0);
    f.s.update(2.0);
    const float arm_z = f.arm->position().z, torso_y = f.torso->position().y;
    EXPECT_TRUE(f.player->finished()) << "the one-shot's clock ran to its end";
    EXPECT_EQ(f.player->current(), "sit");
    AnimationPlayer::set_posing(true);
    EXPECT_FLOAT_EQ(arm_z, 0.0f);
    EXPECT_FLOAT_EQ(torso_y, 0.0f);
    // Posing again, the next frame shows the clip where its clock stands.
    f.s.update(0.1);
    EXPECT_NEAR(f.torso->position().y, -0.5f, 1e-5);
}
