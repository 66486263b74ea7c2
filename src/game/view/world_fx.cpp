// Small effects: dust puffs, splash rings and particle bursts, through the engine's shared
// effects (one sphere, one material per colour; they free themselves).
#include "engine/scene/effects.h"
#include "game/view/world.h"

void World::puff(const qm::vec3& pos, const qm::Color& c, float size) {
    qm::fx::puff(scene_, pos, c, size);
}

void World::splash_ring(const qm::vec3& pos) {
    constexpr size_t KEEP = 24;
    for (qm::NodeHandle& h : rings_) {
        qm::Node* r = scene_.get(h);
        if (!r) {
            // Gone with a reload: its place takes the next new ring.
            h = qm::fx::splash_ring(scene_, pos, true)->handle();
            return;
        }
        if (qm::fx::splash_ring_done(*r)) {
            qm::fx::replay_splash_ring(*r, pos);
            return;
        }
    }
    qm::Node* ring = qm::fx::splash_ring(scene_, pos, rings_.size() < KEEP);
    if (rings_.size() < KEEP) rings_.push_back(ring->handle());
}

void World::burst(const qm::vec3& pos, const std::vector<qm::Color>& colors, int count) {
    qm::fx::BurstParams p;
    p.count = count;
    p.spread_deg = 35;  // a 70° cone
    p.speed_min = 3;
    p.speed_max = 6;
    p.gravity = 9;
    p.lifetime = 0.9f;
    p.keep = 1.5f;
    qm::fx::burst(scene_, pos, colors, p);
}

void World::update(double) {}
