#pragma once
// The meta controller's owner over the harbour scene: the handful of things Meta reaches back
// for (the HUD, saving, the reload, the character, the camera's projection). Kept apart from
// Main so that Main's own names (`scene`, `_save`) stay as they are, and so the meta layer's
// interface does not spread into every file that includes the harbour.
#include "game/meta/meta_owner.h"

class Main;

class HarbourOwner final : public MetaOwner {
public:
    explicit HarbourOwner(Main& main) : m(main) {}

    Game& game() override;
    Hud& hud() override;
    void save() override;
    void reload_scene() override;
    void refresh_stations() override;
    void dress_player() override;
    glm::vec2 player_ground() const override;
    bool to_screen(const qm::vec3& world, glm::vec2& out) const override;
    qm::Scene& scene() override;
    qm::Node* world_root() override;
    void burst(const qm::vec3& at, const std::vector<qm::Color>& colors, int count) override;
    void collect_register(const qm::vec3& at) override;
    bool camera_steered() const override;

    Main& m;
};
