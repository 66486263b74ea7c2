/*
 * Runs the harbour's moving decoration from handles, looked up again in each update, so a node
 * that has gone is skipped or its entry dropped. The constructor builds gulls and cloud shadows
 * once; update() then moves them by dt and counts down to the next leap. A leap passes through
 * start_leap(), its arc in update() and a splash at both ends, after which its nodes are queued
 * for freeing. Placement, timing and species draw on one seeded generator, so an added or
 * reordered draw changes the ones after it.
 */
#include "game/view/ambience.h"

#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/view/models.h"
#include "game/view/stack_view.h"

using qm::vec3;

Ambience::Ambience(qm::Scene& scene, Game& game, uint64_t seed)
    : scene_(scene), g_(game), rng_(seed) {
    for (Gull& g : gulls) build_gull(g);
    static qm::MeshRef disc = qm::mesh::disc(1.0f, 24);
    auto shade = qm::make_translucent({0.05f, 0.15f, 0.25f, 0.055f}, true);
    for (auto& c : clouds) {
        qm::Node* n = scene_.create("CloudShadow");
        n->set_mesh(disc, shade);
        n->mesh->cast_shadow = false;
        n->mark("no_toon");
        const float r = float(rng_.range(3, 5));
        n->set_scale({r * 1.6f, 1, r});
        n->set_position({float(rng_.range(-30, 30)), 0.03f, float(rng_.range(-14, 14))});
        c = n->handle();
    }
}

// One material per colour, shared by the gulls' parts. Indexing inserts an empty reference for a
// new colour, which is then filled in.
qm::MaterialRef Ambience::box_mat(uint32_t rgb) {
    qm::MaterialRef& m = mats_[rgb];
    if (!m) m = qm::make_material(models::col(rgb));
    return m;
}

void Ambience::build_gull(Gull& g) {
    static qm::MeshRef cube = qm::mesh::box(vec3(1));
    qm::Node* root = scene_.create("Gull");
    auto part = [&](qm::Node* parent, vec3 size, vec3 pos, uint32_t c) {
        qm::Node* n = scene_.create("", parent);
        n->set_mesh(cube, box_mat(c));
        // Shadows of birds this close to the camera read as dark crosses on the pier.
        n->mesh->cast_shadow = false;
        n->set_scale(size);
        n->set_position(pos);
        return n;
    };
    part(root, {0.22f, 0.2f, 0.6f}, {0, 0, 0}, 0xF7F7F2);
    part(root, {0.18f, 0.18f, 0.2f}, {0, 0.08f, 0.36f}, 0xF7F7F2);
    part(root, {0.06f, 0.05f, 0.14f}, {0, 0.06f, 0.52f}, 0xF2A541);
    part(root, {0.18f, 0.06f, 0.2f}, {0, 0.02f, -0.38f}, 0x9BA4AD);
    qm::Node* wings[2];
    for (int s = 0; s < 2; ++s) {
        // Side 0 is the left wing at +x and side 1 its mirror at -x. The wing boxes hang off a
        // pivot at the shoulder, so rolling the pivot flaps the whole wing.
        const float side = s ? -1.f : 1.f;
        qm::Node* pivot = scene_.create(s ? "WingR" : "WingL", root);
        pivot->set_position({0.1f * side, 0.05f, 0});
        part(pivot, {0.5f, 0.04f, 0.26f}, {0.26f * side, 0, 0}, 0xE4E8EC);
        part(pivot, {0.2f, 0.04f, 0.2f}, {0.6f * side, 0, -0.02f}, 0x4A535C);
        wings[s] = pivot;
    }
    root->set_scale(0.5f);
    g.node = root->handle();
    g.wing_l = wings[0]->handle();
    g.wing_r = wings[1]->handle();
    g.centre = {float(rng_.range(-10, 10)), 0, float(rng_.range(-20, -10))};
    g.radius = float(rng_.range(4, 8));
    g.height = float(rng_.range(5.5, 8));
    // The sign of speed is the direction of circling; update() also reads it for heading and bank.
    g.speed = float(rng_.range(0.25, 0.45)) * (rng_.randf() < 0.5 ? -1.f : 1.f);
    g.angle = float(rng_.range(0, qm::TAU));
}

// Maps a draw inside the gap to 4.5..14 on the same side, using redraw as the fraction. For x = -2
// and redraw = 0.5, v = 4.5 + 0.5 * 9.5 = 9.25 and the result is -9.25. Zero goes to the positive
// side.
double Ambience::leap_x(double x, double redraw) {
    if (std::abs(x) >= 4.5) return x;
    const double v = 4.5 + redraw * (14 - 4.5);
    return x < 0 ? -v : v;
}

void Ambience::splash(const vec3& at) {
    qm::Node* n = scene_.create("LeapSplash");
    n->set_position({at.x, -0.2f, at.z});
    n->mark("no_toon");
    qm::ParticleEmitter& p = n->add_particles();
    p.one_shot = true;
    p.amount = 14;
    p.explosiveness = 1;
    p.lifetime = 0.7f;
    p.spread_deg = 35;
    p.speed_min = 2.5f;
    p.speed_max = 4.5f;
    p.gravity = {0, -12, 0};
    p.ramp = {{0.9f, 0.97f, 1.0f, 1.0f}};
    p.rng.seed(rng_.next_u32());
    // The float is the splash's age in seconds, which update() uses to free the node.
    splashes_.push_back({n->handle(), 0.0f});
}

void Ambience::start_leap() {
    const double x = leap_x(rng_.range(-14, 14), rng_.randf());
    const vec3 start{float(x), -0.4f, float(rng_.range(-22, -9))};
    const Data::Region& r = Data::region(qm::js::str(g_.s, "cur", "r1"));
    const auto tier = Data::pool_tier(r, int(rng_.index(3)));
    const std::string_view species = tier[size_t(rng_.index(int64_t(tier.size())))];
    qm::Node* fish = StackView::make_fish(scene_, species);
    StackView::style(fish, "raw|" + std::string(species) + "|normal");
    scene_.root()->add_child(fish);
    fish->set_scale(1.6f);
    fish->set_position(start);
    leaps.push_back({fish->handle(), start, float(rng_.range(-2, 2)), 0});
    splash(start);
}

void Ambience::update(double dt) {
    t_ += dt;
    const float t = float(scene_.time());
    for (Gull& g : gulls) {
        qm::Node* n = scene_.get(g.node);
        if (!n) continue;
        g.angle += g.speed * float(dt);
        vec3 p = g.centre + vec3(g.radius * std::cos(g.angle),
                                 g.height + 0.4f * std::sin(0.7f * t + g.angle),
                                 g.radius * std::sin(g.angle));
        n->set_position(p);
        // Tangent of the circle in the direction of travel.
        vec3 tan = vec3(-std::sin(g.angle), 0, std::cos(g.angle)) * (g.speed < 0 ? -1.f : 1.f);
        // The beak is built towards +z, so atan2(x, z) is the yaw that points it along the
        // tangent. At angle 0 with positive speed the tangent is (0, 0, 1) and the yaw is 0.
        const float yaw = std::atan2(tan.x, tan.z);
        n->set_euler({0, yaw, 0.25f * (g.speed < 0 ? 1.f : -1.f)});
        // The gull's own angle shifts the phase, so gulls at different angles do not beat in step.
        const float flap = 0.55f * std::sin(9 * t + 3 * g.angle);
        if (qm::Node* w = scene_.get(g.wing_l)) w->set_euler({0, 0, flap});
        if (qm::Node* w = scene_.get(g.wing_r)) w->set_euler({0, 0, -flap});
    }
    for (auto& h : clouds) {
        qm::Node* n = scene_.get(h);
        if (!n) continue;
        vec3 p = n->position();
        p.x += 0.8f * float(dt);
        // Wraps to the far side on a new z, so a shadow does not repeat the same track.
        if (p.x > 34) {
            p.x = -34;
            p.z = float(rng_.range(-14, 14));
        }
        n->set_position(p);
    }
    next_leap -= dt;
    // At most one leap starts per update, however large dt is.
    if (next_leap <= 0) {
        next_leap = rng_.range(2.5, 5.5);
        start_leap();
    }
    std::erase_if(leaps, [&](Leap& l) {
        qm::Node* f = scene_.get(l.fish);
        if (!f) return true;
        l.t += float(dt);
        // A leap lasts one second. The sine is 0 at both ends and 1 at k = 0.5, so the fish rises
        // from y = -0.4 to 1.8 and comes back to -0.4.
        const float k = std::min(1.0f, l.t / 1.0f);
        f->set_position(l.start + vec3(l.dx * k, 2.2f * std::sin(qm::PI * k), 0));
        const float side = l.dx < 0 ? -1.f : 1.f;
        // Nose up out of the water, nose down back into it, whichever way it drifts.
        f->set_euler({(k - 0.5f) * 2.4f, side * qm::PI / 2, 0});
        if (k >= 1.0f) {
            // splash() appends to splashes_, not to leaps, so it does not disturb the erase_if
            // running here.
            splash(f->position());
            scene_.queue_free(f);
            return true;
        }
        return false;
    });
    std::erase_if(splashes_, [&](auto& s) {
        s.second += float(dt);
        // Longer than the 0.7 second particle lifetime, so the burst has faded before its node
        // goes.
        if (s.second < 1.2f) return false;
        scene_.queue_free(s.first);
        return true;
    });
}
