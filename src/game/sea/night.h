#pragma once
// Night: the harbour follows the device's local clock. Evenings darken it, nights are dark and
// lit by lanterns and the lighthouse's beams, mornings brighten it again; the light steps every
// 15 seconds, so dusk and dawn come on slowly. Night makes rare fish more likely (a rule on
// Game, read by every catch). The night watchman, hired and promoted with coins and pearls,
// walks a patrol at night and stands at his hut by day; his level is the share of normal
// income the harbour earns while the game is closed.
//
// The rules (darkness, luck, the watchman's prices) are Game's; this controller lights the
// scene by them, walks the watchman and shows his screen.
#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/host/controller.h"
#include "game/state/data_sea.h"
#include "game/state/game_state.h"
#include "game/state/layout.h"
#include "game/view/label3d.h"

class Harbour;
class Hud;
class Actor;
class Storm;

class Night final : public Controller {
public:
    static constexpr int GUARD_MAX = Data::GUARD_MAX;
    static constexpr double NIGHT_LUCK = Data::NIGHT_LUCK;
    static constexpr glm::vec2 HUT = {4.8f, 10.8f};
    // Where the watchman stands by day: before the hut's door.
    static constexpr glm::vec2 HUT_DOOR = {4.8f, 12.0f};
    static constexpr std::array<glm::vec2, 5> PATROL = {
        {{4.8f, 9.6f}, {0.4f, 5.6f}, {-5.6f, 2.4f}, {1.6f, -2.6f}, {7.6f, 1.0f}}};
    static constexpr std::array<glm::vec2, 6> LANTERNS = {
        {{5.4f, -6.6f}, {3.0f, -4.0f}, {-6.4f, 3.6f}, {1.0f, 7.4f}, {6.8f, 6.6f}, {11.6f, -0.2f}}};
    static constexpr double REFRESH = 15.0;
    static constexpr float HUT_TAP_PX = 110.0f;
    static constexpr float HUT_TAP_Y = 1.2f;
    static constexpr float TAG_Y = 2.6f;
    static constexpr double WALK_DAY = 1.6, WALK_NIGHT = 1.4;
    // The screen's id for the side bar, the shop and the welcome-back panel, and the panel's.
    static constexpr std::string_view SCREEN = "watchman";
    static constexpr std::string_view PANEL = "guard";

    explicit Night(Harbour& h);
    ~Night() override;
    Night(const Night&) = delete;
    Night& operator=(const Night&) = delete;

    // Reads the scene's starting light, lights it for the hour, builds the watchman if hired.
    void start() override;
    void step(double dt) override;
    bool tap(glm::vec2 px) override { return try_tap(px); }
    bool opens(std::string_view screen) const override { return screen == SCREEN; }
    void open(std::string_view) override { fill(); }

    double darkness() const { return g_.darkness(); }
    bool is_night() const { return g_.is_night(); }
    double luck() const { return g_.night_luck(); }
    int level() const { return g_.guard_level(); }
    double offline_eff() const { return g_.offline_eff(); }
    Game::GuardCost guard_cost(int level) const { return g_.guard_cost(level); }
    // The sun's strength for the applied darkness: all of it by day, 32 % at full night.
    double sun_energy() const;
    // A tap near the hut opens the watchman's screen.
    bool try_tap(glm::vec2 px);
    // Opens or refreshes the watchman's screen.
    void fill();
    // Creates the watchman (once).
    void _spawn_guard();
    // Applies the light of the darkness now when it moved by 0.01 or more (always with `force`).
    void apply_lighting(bool force = false);

    // Read-back for tests and pictures.
    double applied() const { return k_; }
    const Actor* guard() const { return guard_.get(); }
    size_t patrol_index() const { return patrol_i_; }
    size_t lamps() const { return lamps_.size(); }
    float lamp_glow() const;

private:
    void pay();
    void walk(double dt);

    Harbour& h_;
    Game& g_;
    Hud& hud_;
    const Storm* storm_ = nullptr;
    double k_ = -1.0;
    double refresh_t_ = REFRESH;
    double clock_ = 0;
    // The scene as it was when the controller entered it.
    qm::Color sky_top0_{0.0f}, sky_horizon0_{0.0f}, sun_color0_{1.0f};
    float ambient0_ = 0.6f, exposure0_ = 0.92f, sun0_ = 1.05f;
    bool sky_ = false;
    std::vector<qm::MaterialRef> lamps_;
    qm::MaterialRef beacon_;  // the lighthouse's lamp
    std::vector<qm::NodeHandle> nodes_;
    std::vector<qm::NodeHandle> pools_;  // light on the ground under the lamps
    qm::NodeHandle beams_;
    std::unique_ptr<Actor> guard_;
    Label3D tag_;
    size_t patrol_i_ = 0;
    std::vector<harbour::Obstacle> obstacles_;
};
