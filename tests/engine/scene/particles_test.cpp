/*
 * Steps particle emitters directly, then runs the ready-made effects inside a scene to check when
 * they grow, hide or disappear. An emitter is moved on by its own step call, while effects advance
 * with Scene::update. An effect frees its node when its time is up unless it was made to be kept,
 * in which case it hides and waits for a replay.
 */
#include "engine/scene/particles.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/effects.h"

using namespace qm;

TEST(Particles, OneShotBurstFliesInTheConeFallsAndDies) {
    ParticleEmitter e;
    e.one_shot = true;
    e.amount = 40;
    e.lifetime = 0.9f;
    e.spread_deg = 35;
    e.speed_min = 3, e.speed_max = 6;
    e.gravity = {0, -9, 0};
    // A step of zero time releases the whole burst before gravity has acted, so the launch speeds
    // and angles can be checked as they were drawn.
    e.step(0.0, mat4(1.0f));
    ASSERT_EQ(e.live.size(), 40u);
    for (const auto& p : e.live) {
        float speed = glm::length(p.vel);
        EXPECT_GE(speed, 3 - 1e-4);
        EXPECT_LE(speed, 6 + 1e-4);
        // With y as the cone's axis, this ratio is the cosine of the angle from it, at least 0.819
        // for 35 degrees.
        EXPECT_GE(p.vel.y / speed, std::cos(deg(35)) - 1e-4) << "inside the cone";
    }
    float vy0 = e.live[0].vel.y;
    e.step(0.5, mat4(1.0f));
    EXPECT_NEAR(e.live[0].vel.y, vy0 - 4.5f, 1e-4);
    EXPECT_EQ(e.live.size(), 40u) << "no second burst";
    EXPECT_FALSE(e.finished());
    // The burst is now 1.0 s old, past its 0.9 s lifetime.
    e.step(0.5, mat4(1.0f));
    EXPECT_TRUE(e.live.empty());
    EXPECT_TRUE(e.finished());
}

TEST(Particles, ContinuousRateAndColourRamp) {
    ParticleEmitter e;
    e.amount = 10;
    e.lifetime = 1.0f;
    // Each step is worth a tenth of a particle, so the fraction has to carry over between steps or
    // nothing would ever appear.
    for (int i = 0; i < 50; ++i) e.step(0.01, mat4(1.0f));
    EXPECT_EQ(e.live.size(), 5u) << "10 per second over half a second";
    e.ramp = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    EXPECT_FLOAT_EQ(e.color_at(0.5f).r, 0.5f);
    // Past the end of the ramp the last colour holds.
    EXPECT_FLOAT_EQ(e.color_at(1.5f).b, 1.0f);
}

// A kept ring hides at its end instead of going, and plays again from its start where it is put.
TEST(Effects, AKeptSplashRingHidesAtItsEndAndPlaysAgain) {
    Scene s;
    Node* r = fx::splash_ring(s, {0, -0.2f, -9}, true);
    const NodeHandle h = r->handle();
    EXPECT_FALSE(fx::splash_ring_done(*r));
    s.update(0.3);
    const float spread = s.get(h)->children()[0]->position().z;
    EXPECT_GT(spread, 0.3f);
    // 0.3 + 8 * 0.05 = 0.7 s, beyond the ring's 0.6 s.
    for (int i = 0; i < 8; ++i) s.update(0.05);
    ASSERT_NE(s.get(h), nullptr) << "kept, not freed";
    EXPECT_TRUE(fx::splash_ring_done(*r));
    EXPECT_FALSE(r->visible);
    fx::replay_splash_ring(*r, {4, -0.3f, 2});
    EXPECT_TRUE(r->visible);
    EXPECT_FALSE(fx::splash_ring_done(*r));
    EXPECT_EQ(r->position(), vec3(4, -0.3f, 2));
    s.update(0.3);
    EXPECT_FLOAT_EQ(r->children()[0]->position().z, spread) << "from its start again";
    for (int i = 0; i < 8; ++i) s.update(0.05);
    EXPECT_TRUE(fx::splash_ring_done(*r));
    EXPECT_EQ(s.get(h), r);
}

TEST(Effects, PuffBurstAndSplashRingFreeThemselves) {
    Scene s;
    Node* p = fx::puff(s, {1, 0, 2}, hex("FFF3D6"), 0.22f);
    Node* b = fx::burst(s, {0, 1, 0}, {hex("FFC83D"), hex("FF5A5F")}, {});
    Node* r = fx::splash_ring(s, {0, -0.2f, -9});
    // Handles are taken while the nodes live; once an effect frees itself its raw pointer dangles,
    // so later checks go through the scene.
    NodeHandle hp = p->handle(), hb = b->handle(), hr = r->handle();
    EXPECT_TRUE(p->has_mark("no_toon"));
    EXPECT_EQ(p->mesh->material, fx::unlit_color(hex("FFF3D6"))) << "one material per colour";
    s.update(0.06);
    float mid = s.get(hp)->scale().x;
    EXPECT_GT(mid, 0.22f * 0.3f);
    s.update(0.06);
    EXPECT_NEAR(s.get(hp)->scale().x, 0.22f, 1e-3) << "full size after 0.12 s";
    ASSERT_NE(s.get(hb), nullptr);
    EXPECT_EQ(s.get(hb)->particles->live.size(), 14u);
    // Brings the clock to 0.12 + 0.3 = 0.42 s, which ends the puff but not the ring. The loops
    // below reach 0.62 s and 1.62 s.
    for (int i = 0; i < 6; ++i) s.update(0.05);
    EXPECT_EQ(s.get(hp), nullptr) << "gone after 0.4 s";
    EXPECT_NE(s.get(hr), nullptr);
    for (int i = 0; i < 4; ++i) s.update(0.05);
    EXPECT_EQ(s.get(hr), nullptr) << "gone after 0.6 s";
    EXPECT_NE(s.get(hb), nullptr);
    for (int i = 0; i < 20; ++i) s.update(0.05);
    EXPECT_EQ(s.get(hb), nullptr) << "gone after 1.5 s";
}
