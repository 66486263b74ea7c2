/*
 * Builds short-lived effect nodes and gives each an on_process callback that moves it along its
 * own clock. Puffs and bursts queue their node for freeing when their time is up; rings do so too
 * unless kept, in which case they hide and drop the callback until replay_splash_ring starts them
 * again. Puffs and rings draw one static ball mesh with materials cached by colour, so a change to
 * a returned material shows in every user of it.
 */
#include "engine/scene/effects.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/mesh/builders.h"
#include "engine/scene/particles.h"

namespace qm::fx {

const MeshRef& ball_mesh() {
    static MeshRef m = mesh::sphere(0.5f, 10, 6);
    return m;
}

const MaterialRef& unlit_color(const Color& c) {
    static std::unordered_map<uint32_t, MaterialRef> cache;
    // An unseen colour inserts an empty entry, filled just below. The key has 8 bits per channel,
    // so 0.5 and 0.501 both become 128 and share a material.
    MaterialRef& m = cache[pack_color(c)];
    if (!m) {
        m = make_unlit(c);
        m->casts_shadow = false;
    }
    return m;
}

// Runs from 0 at t = 0 (1 - 2.70158 + 1.70158) to 1 at t = 1, peaking near 1.10 at about t = 0.58.
float ease_out_back(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

Node* puff(Scene& s, const vec3& pos, const Color& color, float size) {
    Node* n = s.create("puff");
    n->mark("no_toon");
    n->set_mesh(ball_mesh(), unlit_color(color)).cast_shadow = false;
    n->set_position(pos);
    n->set_scale(size * 0.3f);
    auto t = std::make_shared<float>(0.0f);
    n->on_process = [t, pos, size](Node& self, double dt) {
        *t += float(dt);
        float k = *t;
        // The pop starts at 0.3 of size, matching the scale set at creation, so the first frame
        // does not jump. The shrink then falls linearly: at k = 0.26 it gives 1 - 0.14 / 0.28,
        // half of size.
        float scale = k < 0.12f ? size * (0.3f + 0.7f * ease_out_back(k / 0.12f))
                                : size * std::max(0.0f, 1.0f - (k - 0.12f) / 0.28f);
        self.set_scale(std::max(scale, 0.0f));
        self.set_position(pos + vec3(0, 0.25f * std::min(1.0f, k / 0.4f), 0));
        if (k >= 0.4f) self.scene().queue_free(&self);
    };
    return n;
}

Node* burst(Scene& s, const vec3& pos, const std::vector<Color>& colors, const BurstParams& p) {
    Node* n = s.create("burst");
    n->mark("no_toon");
    n->set_position(pos);
    ParticleEmitter& e = n->add_particles();
    e.one_shot = true;
    e.amount = p.count;
    e.spread_deg = p.spread_deg;
    e.speed_min = p.speed_min, e.speed_max = p.speed_max;
    e.gravity = {0, -p.gravity, 0};
    e.lifetime = p.lifetime;
    e.size_min = p.size_min, e.size_max = p.size_max;
    e.ramp = colors.empty() ? std::vector<Color>{{1, 1, 1, 1}} : colors;
    // Varies the spray with the frame and the node count; the same pair gives the same seed.
    e.rng.seed(uint64_t(s.frame()) * 7919u + uint64_t(s.node_count()));
    // Counts down apart from the particles' lifetime. The emitter belongs to the node, so a keep
    // shorter than the lifetime cuts particles off.
    auto left = std::make_shared<float>(p.keep);
    n->on_process = [left](Node& self, double dt) {
        *left -= float(dt);
        if (*left <= 0) self.scene().queue_free(&self);
    };
    return n;
}

namespace {
// The ring's clock lives in the callback itself: a float and a flag stay within the function's
// own room, so starting a ring makes no callback state.
void run_ring(Node& root, bool keep) {
    root.on_process = [t = 0.0f, keep](Node& self, double dt) mutable {
        t += float(dt);
        float k = t;
        float out = 0.9f * std::min(1.0f, k / 0.35f);
        // Both branches meet at 0.3 when k = 0.35, and the second reaches 0 at 0.6, just when the
        // ring ends.
        float size = k < 0.35f ? 0.12f + 0.18f * (k / 0.35f)
                               : 0.3f * std::max(0.0f, 1.0f - (k - 0.35f) / 0.25f);
        const auto& kids = self.children();
        for (size_t i = 0; i < kids.size(); ++i) {
            // Spaces the children by index: with eight they stand 45 degrees apart, and child 2
            // lies on +x.
            float a = TAU * float(i) / float(kids.size());
            kids[i]->set_position({std::sin(a) * out, 0, std::cos(a) * out});
            kids[i]->set_scale(size);
        }
        if (k < 0.6f) return;
        if (!keep) {
            self.scene().queue_free(&self);
            return;
        }
        // splash_ring_done tests for exactly this pair, hidden and without a callback.
        self.visible = false;
        self.on_process = nullptr;
    };
}
}  // namespace

Node* splash_ring(Scene& s, const vec3& pos, bool keep) {
    Node* root = s.create("splash_ring");
    root->mark("no_toon");
    root->set_position(pos);
    for (int i = 0; i < 8; ++i) {
        Node* b = s.create("", root);
        b->set_mesh(ball_mesh(), unlit_color({1, 1, 1, 1})).cast_shadow = false;
        b->set_scale(0.12f);
    }
    run_ring(*root, keep);
    return root;
}

void replay_splash_ring(Node& ring, const vec3& pos) {
    ring.set_position(pos);
    // Puts the balls back as splash_ring made them, since the last run left them spread out at
    // scale 0.
    for (Node* b : ring.children()) {
        b->set_position({0, 0, 0});
        b->set_scale(0.12f);
    }
    ring.visible = true;
    run_ring(ring, true);
}

bool splash_ring_done(const Node& ring) {
    return !ring.visible && !ring.on_process;
}

}  // namespace qm::fx
