#pragma once
// CPU particles: a cone of initial velocities, gravity, a lifetime and a colour ramp over it.
// Particles live in world space, so a moving emitter leaves a trail. The renderer draws all
// particles of one emitter as one instanced batch of its mesh (a small sphere by default).
#include <vector>

#include "engine/core/random.h"
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/scene/math.h"

namespace qm {

struct Particle {
    vec3 pos{0.0f};
    vec3 vel{0.0f};
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.1f;
};

struct ParticleEmitter {
    // Emission.
    bool emitting = true;
    bool one_shot = false;  // emit `amount` once, then stop
    int amount = 16;        // particles per cycle of `lifetime` (or the burst size)
    float lifetime = 1.0f;
    float explosiveness = 0.0f;  // 1: the whole cycle leaves at once
    vec3 emit_offset{0.0f};      // from the node, in its local space
    float emit_radius = 0.0f;    // spawn points spread over a sphere of this radius
    vec3 emit_box{0.0f};         // or over a box of these half sizes (rain over a harbour)

    // Motion.
    vec3 direction{0.0f, 1.0f, 0.0f};
    float spread_deg = 35.0f;  // half-angle of the cone
    float speed_min = 2.0f, speed_max = 4.0f;
    vec3 gravity{0.0f, -9.8f, 0.0f};
    float damping = 0.0f;  // fraction of velocity lost per second

    // Look.
    float size_min = 0.08f, size_max = 0.16f;
    bool shrink = true;                        // size falls to 0 over the last third of the life
    float hide_within = 0.0f;  // not drawn nearer the camera than this (rain past the lens)
    std::vector<Color> ramp = {{1, 1, 1, 1}};  // colour over the life, evenly spaced
    MeshRef mesh;                              // nullptr: the shared small sphere
    MaterialRef material;                      // nullptr: unlit white, tinted by the ramp

    // State.
    std::vector<Particle> live;
    float emit_accum = 0.0f;
    bool burst_done = false;
    Rng rng{0x5eed};

    // Steps the particles; `origin` and `basis` place new ones (the node's world transform).
    void step(double dt, const mat4& node_world);
    void restart() {
        live.clear();
        emit_accum = 0.0f;
        burst_done = false;
        emitting = true;
    }
    // A one-shot emitter that has emitted and whose particles have all died.
    bool finished() const { return one_shot && burst_done && live.empty(); }
    Color color_at(float t) const;
};

}  // namespace qm
