// Characters: models by letter, move_to, animation choice, turning, the rod's line, costumes.
#include "game/view/actor.h"

#include <gtest/gtest.h>

#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "game/view/style.h"

namespace {
struct ActorFixture : ::testing::Test {
    qm::Scene scene;
    // The destructor body runs before the scene member is destroyed, so the shared Style lets go
    // of the scene while it still exists.
    ~ActorFixture() override { Style::get().detach(scene); }
};
}  // namespace

TEST(ActorModels, LettersPickModelsAndOddLettersStayInTheList) {
    EXPECT_EQ(Actor::meshy_for("a"), "fisherman");
    EXPECT_EQ(Actor::meshy_for("e"), "worker_market");
    EXPECT_EQ(Actor::meshy_for("q"), "student");
    EXPECT_EQ(Actor::meshy_for("z"), "");
    EXPECT_EQ(Actor::generic_index("a"), 0);
    EXPECT_EQ(Actor::generic_index("m"), 0);
    // Letters count from a and wrap at twelve: m is 12 and gives 0, z is 25 and gives 1.
    EXPECT_EQ(Actor::generic_index("z"), 25 % 12);
    // A and 0 sort below a: 65 - 97 is -32, and -32 % 12 is -8 in C++, so a bare remainder would
    // leave the list.
    for (const char* odd : {"", "A", "0", "~", "\xC3\xA7"}) {
        int i = Actor::generic_index(odd);
        EXPECT_GE(i, 0) << odd;
        EXPECT_LT(i, 12) << odd;
    }
}

TEST_F(ActorFixture, SetupBuildsARigWithLoopingClips) {
    Actor a(scene);
    a.setup("a");
    EXPECT_EQ(a.model_path, "meshy/fisherman.glb");
    ASSERT_NE(a.anim, nullptr);
    for (auto name : Actor::LOOPING) {
        ASSERT_TRUE(a.anim->has(name)) << name;
        EXPECT_TRUE(a.anim->clip(name)->loop) << name;
    }
    EXPECT_EQ(a.anim->current(), "idle");
    Actor z(scene);
    z.setup("z");
    EXPECT_EQ(z.model_path, "mini/character-" + std::string(Actor::MODELS[1]) + ".glb");
    EXPECT_FLOAT_EQ(z.model->scale().x, Actor::CHAR_SCALE);
}

TEST_F(ActorFixture, MoveToArrivesAndSetsTheWalkSpeed) {
    Actor a(scene);
    a.setup("b");
    EXPECT_TRUE(a.move_to(0.05, 0, 4, 0.1));
    EXPECT_FALSE(a.moving);
    EXPECT_FLOAT_EQ(a.position().x, 0);
    // One step could cover 4 * 0.1 = 0.4, far more than 0.07, so the move must stop on the target
    // and not pass it.
    EXPECT_FALSE(a.move_to(0.07, 0, 4, 0.1));  // lands on it, reports next time
    EXPECT_NEAR(a.position().x, 0.07, 1e-6);
    EXPECT_TRUE(a.moving);
    EXPECT_TRUE(a.move_to(0.07, 0, 4, 0.1));
    EXPECT_FALSE(a.moving);
    // At speed 4 the clip plays at its own rate. In proportion 2 would give 0.5 and 10 would give
    // 2.5, but the rate is held to 0.8 and 1.8.
    struct Case {
        double spd;
        float anim;
    } cases[] = {{2, 0.8f}, {10, 1.8f}, {4, 1.0f}};
    for (auto c : cases) {
        a.set_position({0, 0, 0});
        a.move_to(0, 5, c.spd, 0.1);
        EXPECT_FLOAT_EQ(a.speed_anim, c.anim) << c.spd;
        EXPECT_NEAR(a.face, 0.0, 1e-6);
    }
}

TEST_F(ActorFixture, AnimationChoiceFollowsTheFlags) {
    Actor a(scene);
    a.setup("a");
    a.tick(0.016, true);
    EXPECT_EQ(a.anim->current(), "holding-both");
    a.moving = true;
    a.speed_anim = 1.3f;
    a.tick(0.016, true);
    EXPECT_EQ(a.anim->current(), "walk-carry");
    EXPECT_FLOAT_EQ(a.anim->speed(), 1.3f);
    a.tick(0.016, false);
    EXPECT_EQ(a.anim->current(), "walk");
    a.moving = false;
    // A named action wins over carrying while standing, although the second argument of tick is
    // still true.
    a.action_anim = "sit";
    a.tick(0.016, true);
    EXPECT_EQ(a.anim->current(), "sit");
    a.action_anim = "";
    a.tick(0.016, false);
    EXPECT_EQ(a.anim->current(), "idle");
}

TEST_F(ActorFixture, TurnsTheShortWayAcrossPi) {
    Actor a(scene);
    a.setup("a");
    a.set_yaw(qm::PI - 0.05f);
    a.face = -qm::PI + 0.05f;
    a.tick(0.01, false);  // 12 % of the 0.1 rad between them
    const float y = a.yaw();
    // Moving through ±π: either just above π - 0.05 or already wrapped below -π + 0.05.
    const bool short_way = (y > qm::PI - 0.05f) || (y < -qm::PI + 0.05f);
    EXPECT_TRUE(short_way) << y;
    for (int i = 0; i < 200; ++i) a.tick(0.05, false);
    EXPECT_NEAR(std::abs(a.yaw()), qm::PI - 0.05f, 1e-3);
    // Start and target have the same absolute yaw, so only the sign shows that the turn was made.
    EXPECT_LT(a.yaw(), 0);
}

TEST_F(ActorFixture, RodLineShowsOnlyWhileCasting) {
    Actor a(scene);
    a.setup("b");
    a.set_rod(true);
    ASSERT_NE(a.rod, nullptr);
    a.action_anim = "interact-right";
    a.tick(0.016, false);
    EXPECT_TRUE(a.line_visible());
    const qm::vec3 bob = a.bobber_position();
    EXPECT_NEAR(std::hypot(bob.x - a.position().x, bob.z - a.position().z), 2.6, 1e-4);
    EXPECT_LT(bob.y, -0.2f);
    // Walking takes precedence over the cast: action_anim is still set, yet the line goes while
    // the rod stays visible.
    a.moving = true;
    a.tick(0.016, false);
    EXPECT_FALSE(a.line_visible());
    EXPECT_TRUE(a.rod->visible);
    a.set_rod(false);
    EXPECT_FALSE(a.rod->visible);
}

TEST_F(ActorFixture, WearingRebuildsOnlyWhatChanged) {
    int built = 0;
    // The builder is static and its lambda refers to the local counter, so it is cleared before
    // the counter goes out of scope.
    Actor::costume_builder = [&](qm::Scene& s, qm::Node* head, std::string_view) {
        ++built;
        return s.create("piece", head);
    };
    Actor a(scene);
    a.setup("a");
    qm::Json both = {{"hat", "cap"}, {"face", "shades"}};
    a.wear(both);
    a.wear(both);
    EXPECT_EQ(built, 2);
    // An empty name takes the hat off without calling the builder, and the unchanged face piece is
    // kept.
    a.wear({{"hat", ""}, {"face", "shades"}});
    EXPECT_EQ(built, 2);
    EXPECT_EQ(a.worn("hat"), "");
    EXPECT_EQ(a.worn("face"), "shades");
    Actor::costume_builder = nullptr;
}
