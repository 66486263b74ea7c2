#pragma once
// The meta controller's owner over the real harbour scene: what the harbour scene itself has to
// provide, in as many lines (the harbour can take this over as it stands).
#include "engine/scene/scene.h"
#include "game/harbour/main.h"
#include "game/hud/hud.h"
#include "game/meta/meta_owner.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

struct HarbourOwner : MetaOwner {
    Main& m;
    explicit HarbourOwner(Main& main) : m(main) {}
    Game& game() override { return m.g; }
    Hud& hud() override { return *m.hud; }
    void save() override { m._save(); }
    void reload_scene() override { m.scene.reload(); }
    void refresh_stations() override { m._refresh_stations(); }
    void dress_player() override {
        if (m.player) m.player->wear(qm::js::at(m.g.s, "wear"));
    }
    glm::vec2 player_ground() const override {
        const qm::vec3 p = m.player ? m.player->position() : qm::vec3(0);
        return {p.x, p.z};
    }
    bool to_screen(const qm::vec3& w, glm::vec2& out) const override {
        const qm::Projected p =
            m.scene.camera.project(w, {float(m.cfg.view_w), float(m.cfg.view_h)});
        out = p.screen;
        return !p.behind;
    }
    qm::Scene& scene() override { return m.scene; }
    qm::Node* world_root() override { return m.scene.root(); }
    void burst(const qm::vec3& at, const std::vector<qm::Color>& colors, int count) override {
        m.world->burst(at, colors, count);
    }
    void collect_register(const qm::vec3& at) override { m._collect_register(at); }
    bool camera_steered() const override { return m.cam_override; }
};
