/*
 * Advances one emitter: step() moves the living particles, removes the expired, then decides how
 * many to emit and places them in world space. New particles are added after the movement, so they
 * first move on the following step. The emission flags and emit_accum carry over between calls
 * until restart() resets them.
 */
#include "engine/scene/particles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace qm {

Color ParticleEmitter::color_at(float t) const {
    if (ramp.empty()) return {1, 1, 1, 1};
    if (ramp.size() == 1) return ramp[0];
    float x = std::clamp(t, 0.0f, 1.0f) * float(ramp.size() - 1);
    // The cap keeps i + 1 inside the ramp at t = 1. With three colours, t = 0.75 gives x = 1.5:
    // halfway between the second and third.
    size_t i = std::min(size_t(x), ramp.size() - 2);
    float f = x - float(i);
    return ramp[i] * (1 - f) + ramp[i + 1] * f;
}

void ParticleEmitter::step(double dtd, const mat4& world) {
    float dt = float(dtd);
    for (auto& p : live) {
        p.age += dt;
        p.vel += gravity * dt;
        // The floor at 0 stops a long frame from reversing the motion: damping 4 over 0.5 s would
        // otherwise give a factor of -1.
        if (damping > 0) p.vel *= std::max(0.0f, 1.0f - damping * dt);
        p.pos += p.vel * dt;
    }
    live.erase(
        std::remove_if(live.begin(), live.end(), [](const Particle& p) { return p.age >= p.life; }),
        live.end());

    int to_emit = 0;
    if (one_shot) {
        if (emitting && !burst_done) {
            to_emit = amount;
            burst_done = true;
            emitting = false;
        }
    } else if (emitting && lifetime > 0) {
        // Anything below 1 emits a steady stream. At 1, a batch also leaves as soon as no particle
        // is alive, so the first one does not wait a lifetime.
        if (explosiveness >= 1.0f) {
            emit_accum += dt;
            if (emit_accum >= lifetime || live.empty()) {
                emit_accum = 0;
                to_emit = amount;
            }
        } else {
            // Carries the fraction between steps: 16 per second at 60 steps adds about 0.267 each,
            // so the fourth step emits one and keeps 0.067.
            emit_accum += dt * float(amount) / lifetime;
            to_emit = int(emit_accum);
            emit_accum -= float(to_emit);
        }
    }
    if (to_emit <= 0) return;

    vec3 origin = vec3(world * vec4(emit_offset, 1.0f));
    vec3 dir = glm::mat3(world) * direction;
    float dl = glm::length(dir);
    dir = dl > 1e-9f ? dir / dl : vec3(0, 1, 0);
    // The helper axis must not be parallel to dir, or the cross product below would vanish.
    vec3 ref = std::fabs(dir.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
    vec3 s = glm::normalize(glm::cross(dir, ref));
    vec3 t = glm::cross(s, dir);
    // 90 degrees gives a hemisphere, 180 the full sphere.
    float cos_max = std::cos(deg(std::clamp(spread_deg, 0.0f, 180.0f)));
    for (int i = 0; i < to_emit; ++i) {
        // Uniform over the spherical cap of the cone.
        float z = float(rng.range(cos_max, 1.0));
        float a = float(rng.range(0.0, TAU));
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        vec3 d = dir * z + s * (r * std::cos(a)) + t * (r * std::sin(a));
        Particle p;
        p.pos = origin;
        if (emit_radius > 0) {
            vec3 j{float(rng.range(-1, 1)), float(rng.range(-1, 1)), float(rng.range(-1, 1))};
            p.pos += j * emit_radius;
        }
        if (emit_box != vec3(0.0f))
            p.pos +=
                vec3{float(rng.range(-1, 1)) * emit_box.x, float(rng.range(-1, 1)) * emit_box.y,
                     float(rng.range(-1, 1)) * emit_box.z};
        p.vel = d * float(rng.range(speed_min, speed_max));
        p.life = lifetime;
        p.size = float(rng.range(size_min, size_max));
        live.push_back(p);
    }
}

}  // namespace qm
