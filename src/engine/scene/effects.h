#pragma once
// Small shared effects every builder wants: a dust puff, a particle burst, a splash ring. They
// animate and free themselves; one sphere mesh and one material per colour serve them all.
// Each is marked "no_toon" and casts no shadow.
#include <vector>

#include "engine/scene/scene.h"

namespace qm::fx {

// A ball that pops from 0.3 × size to size (with an overshoot) in 0.12 s, shrinks away in the
// next 0.28 s while rising 0.25 in all, and is freed.
Node* puff(Scene& scene, const vec3& pos, const Color& color, float size);

struct BurstParams {
    int count = 14;
    float spread_deg = 35;
    float speed_min = 3, speed_max = 6;
    float gravity = 9;
    float lifetime = 0.9f;
    float size_min = 0.08f, size_max = 0.16f;
    float keep = 1.5f;  // seconds before the node is freed
};
// One burst of small unlit balls thrown upward in a cone, coloured along `colors` over their life.
Node* burst(Scene& scene, const vec3& pos, const std::vector<Color>& colors,
            const BurstParams& p = {});
// Eight white balls spreading 0.9 on the water while growing to 0.3, then shrinking away. A
// ring made with `keep` does not free itself at the end: it hides, ready to be played again.
Node* splash_ring(Scene& scene, const vec3& pos, bool keep = false);
// A kept ring that has finished (splash_ring_done) played again at `pos`.
void replay_splash_ring(Node& ring, const vec3& pos);
bool splash_ring_done(const Node& ring);

// The shared unit sphere (radius 0.5) and unlit colour materials behind these effects.
const MeshRef& ball_mesh();
const MaterialRef& unlit_color(const Color& c);

// Easing used for pops: overshoots a little past 1 before settling.
float ease_out_back(float t);

}  // namespace qm::fx
