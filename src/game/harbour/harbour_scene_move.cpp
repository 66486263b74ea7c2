// The player's movement and the following camera.
#include <cmath>

#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

using qm::vec3;

void HarbourScene::_move_player(double dt) {
    const harbour::Point in = harbour::ground_input(hud_->joy_vec.x, hud_->joy_vec.y, keys);
    // Kept from frame to frame so its list of obstacle lists keeps its room.
    harbour::StepIn& s = step_in_;
    // Clearing drops last frame's lists, so each frame starts with OBST and then adds the current
    // lists.
    s.obstacles.clear();
    const vec3 p = player_->position();
    s.x = p.x;
    s.z = p.z;
    s.input = in;
    s.dt = dt;
    // An open panel or the rewards view asks for a frozen step; the call is still made, so
    // player_->moving is refreshed from its answer.
    s.frozen = !hud_->panel_open.empty() || hud_->rewards_open();
    s.dock = g.lvl("dock") > 0;
    s.bot = bot_;
    s.obstacles.push_back(harbour::OBST);
    for (const std::vector<harbour::Obstacle>* list : obstacles_) s.obstacles.push_back(*list);
    const harbour::StepOut o = harbour::move_step(s);
    player_->moving = o.moving;
    if (o.moving) {
        player_->set_position({float(o.x), 0, float(o.z)});
        player_->face = float(o.face);
        player_->speed_anim = 1.3f;
        // The timer runs down only while the character moves, so standing still pauses the puffs.
        dust_t_ -= dt;
        if (dust_t_ <= 0) {
            dust_t_ = harbour::DUST_EVERY;
            const float j1 = float(g.rng.range(-0.2, 0.2)), j2 = float(g.rng.range(-0.2, 0.2));
            // The puff starts 0.35 behind the heading: with face 0 the sine is 0 and the cosine 1,
            // so it lies at z - 0.35 before the jitter.
            const vec3 at{float(o.x - 0.35 * std::sin(o.face)) + j1, 0.05f,
                          float(o.z - 0.35 * std::cos(o.face)) + j2};
            world_->puff(at, qm::hex("FFF3D6"), 0.22f);
        }
    }
    player_->tick(dt, !qm::js::at(g.s, "cargo").empty());
}

bool HarbourScene::_portrait() const {
    return harbour::is_portrait(cfg.view_w, cfg.view_h);
}

void HarbourScene::_camera(double dt, bool snap) {
    const bool portrait = _portrait();
    qm::Camera& cam = sc.camera;
    cam.fov_deg = portrait ? 35.0f : 46.0f;
    cam.keep = portrait ? qm::KeepAspect::Width : qm::KeepAspect::Height;
    const vec3 p = player_->position();
    if (!cam_override) {
        const harbour::Vec3d off = harbour::cam_offset(portrait);
        const harbour::Vec3d aim = harbour::cam_aim(p.x, p.z, portrait);
        const vec3 want{float(aim.x + off.x), float(aim.y + off.y), float(aim.z + off.z)};
        // At dt 1/60 the camera covers about 0.067 of the remaining gap. The cap at 1 takes hold
        // from dt 0.25 and keeps a long frame from overshooting.
        const float k = snap ? 1.0f : std::min(1.0f, 4.0f * float(dt));
        cam.position += (want - cam.position) * k;
        // Looks along the fixed offset, not at the player, so the view does not swing while the
        // position lags behind.
        cam.look_along(-vec3(float(off.x), float(off.y), float(off.z)));
    }
    // The shadow map's square follows the player.
    sc.sun.follow = {p.x, 0, p.z};
}
