/*
 * Passes the meta layer's requests on to the harbour scene held by reference in m, keeping no
 * state of its own. Saving, reloading and collecting the till go through Main's methods, so their
 * guards hold here too: after a reload is asked for, a save does nothing.
 */
#include "game/harbour/main_meta.h"

#include "engine/scene/scene.h"
#include "game/harbour/main.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

Game& HarbourOwner::game() {
    return m.g;
}

Hud& HarbourOwner::hud() {
    return *m.hud;
}

void HarbourOwner::save() {
    m._save();
}

void HarbourOwner::reload_scene() {
    m._reload();
}

void HarbourOwner::refresh_stations() {
    m._refresh_stations();
}

void HarbourOwner::dress_player() {
    if (m.player) m.player->wear(qm::js::at(m.g.s, "wear"));
}

glm::vec2 HarbourOwner::player_ground() const {
    // Before the character exists the answer is the origin.
    const qm::vec3 p = m.player ? m.player->position() : qm::vec3(0);
    return {p.x, p.z};
}

bool HarbourOwner::to_screen(const qm::vec3& w, glm::vec2& out) const {
    // Window pixels, the space the HUD reports taps in.
    const qm::Projected p = m.scene.camera.project(w, {float(m.cfg.view_w), float(m.cfg.view_h)});
    out = p.screen;
    // The result must be checked first: out is written even for a point behind the camera.
    return !p.behind;
}

qm::Scene& HarbourOwner::scene() {
    return m.scene;
}

qm::Node* HarbourOwner::world_root() {
    return m.scene.root();
}

void HarbourOwner::burst(const qm::vec3& at, const std::vector<qm::Color>& colors, int count) {
    if (m.world) m.world->burst(at, colors, count);
}

void HarbourOwner::collect_register(const qm::vec3& at) {
    m._collect_register(at);
}

bool HarbourOwner::camera_steered() const {
    return m.cam_override;
}
