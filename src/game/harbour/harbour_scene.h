#pragma once
// HarbourScene: the harbour as a host of controllers. At its start it builds the scenery, the HUD
// and the player's character, places the character where the save left it, makes the
// controllers of its table and starts them; then one update per frame moves the character,
// steps the controllers in the table's order, lets the camera follow and saves every 15 seconds.
// It routes taps, touches and the back request through the table's orders and saves whenever the
// app is paused, loses focus or is asked to close.
//
// Everything here mirrors the state record of Game and is rebuilt at every start of the scene;
// the record alone survives. The subsystems are controllers (game/host/controller.h) that see
// the scene only as the narrow context Harbour; the table in harbour_scene.cpp says which exist
// and in what order they run.
//
// The class spans files by topic: harbour_scene.cpp (the table, start-up), harbour_scene_frame.cpp
// (the frame, saving, input, the back request), harbour_scene_move.cpp (movement, camera).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "game/host/harbour.h"
#include "game/state/layout.h"
#include "game/view/edge_markers.h"

class Hud;
class Ambience;
namespace qm {
class Scene;
class Renderer;
struct InputEvent;
struct DrawList2D;
}  // namespace qm

struct HarbourConfig {
    // The game's own switches, by name with their value, in the order given ("--region",
    // "--night", run modes).
    std::vector<std::pair<std::string, std::string>> args;
    int view_w = 450, view_h = 975;
    // Asked to quit the app with an exit code (the leave panel's QUIT after saving, or the end
    // of a run).
    std::function<void(int code)> quit;
    // Asks for a picture of the frame being made, once it is drawn, at an absolute path; unset
    // where nothing draws.
    std::function<bool(const std::string& path)> shot;
    // The renderer of the window (its figures and switches for the performance run); null
    // without one.
    qm::Renderer* renderer = nullptr;
    bool phone = false;
    // The window's safe area (x, y, w, h in window pixels) for the HUD; only phones use it.
    int safe_x = 0, safe_y = 0, safe_w = 0, safe_h = 0;
};

class HarbourScene final : public Harbour {
public:
    // The switches that start an automated run.
    static bool is_run_mode(const std::string& name);

    HarbourScene(Game& game, qm::Scene& scene, HarbourConfig cfg);
    ~HarbourScene() override;
    HarbourScene(const HarbourScene&) = delete;
    HarbourScene& operator=(const HarbourScene&) = delete;

    // ---- frame ---------------------------------------------------------------------------------
    void update(double dt);
    // Offers an input event to the HUD, then to the harbour (keys, back, lifecycle notices).
    void input(const qm::InputEvent& e);
    void draw_hud(qm::DrawList2D& out);
    // False while a full-screen view of the HUD hides the harbour (the aquarium): the loop then
    // skips drawing the 3D scene.
    bool draws_world() const;
    void resize(int w, int h);
    void on_back();
    // A tap on open ground and the start of a touch (window pixels), down the table's orders, as
    // the HUD reports them.
    void tap(glm::vec2 p);
    void touch(glm::vec2 p);

    // ---- the context -----------------------------------------------------------------------------
    Game& game() override { return g; }
    qm::Scene& scene() override { return sc; }
    Hud& hud() override { return *hud_; }
    World* world() override { return world_.get(); }
    Actor* player() override { return player_.get(); }
    EdgeMarkers& edges() override { return edges_; }
    void dress_player() override;
    void save() override;
    // A save that reaches the file whatever the run: the autosave floor, quitting, pausing.
    void save_to_disk() { _save(true); }
    void reload() override;
    bool reloading() const override { return reloading_; }
    bool to_screen(const qm::vec3& world, glm::vec2& out) const override;
    double clock() const override { return gt; }
    const std::vector<std::pair<std::string, std::string>>& args() const override {
        return cfg.args;
    }
    bool camera_steered() const override { return cam_override; }
    bool shot(const std::string& path) override { return cfg.shot && cfg.shot(path); }
    qm::Renderer* renderer() override { return cfg.renderer; }
    double update_ms() const override { return update_ms_; }
    glm::ivec2 window_size() const override { return {cfg.view_w, cfg.view_h}; }
    void press_back() override { on_back(); }
    void quit(int code) override {
        if (cfg.quit) cfg.quit(code);
    }
    void set_speed(double s) override { speed = s > 0 ? s : 1.0; }
    void steer_camera(bool on) override { cam_override = on; }
    bool bot() const override { return bot_; }
    void set_bot(bool on) override { bot_ = on; }
    bool run_mode() const override { return automated; }
    void add_obstacles(const std::vector<harbour::Obstacle>* list) override;
    void remove_obstacles(const std::vector<harbour::Obstacle>* list) override;
    std::span<Controller* const> controllers() const override { return order_; }

    // ---- fields --------------------------------------------------------------------------------
    Game& g;
    qm::Scene& sc;
    HarbourConfig cfg;

    double gt = 0;  // the scene's own clock: capped frame times since start
    double save_t = harbour::AUTOSAVE_EVERY;
    double dt_cap = harbour::DT_CAP;
    double speed = 1.0;  // the game's speed over real time (runs play faster)
    bool cam_override = false;
    bool automated = false;
    harbour::Keys keys;
    int saves = 0;  // saves written by this scene (autosave, notices, quit)
    double update_ms_ = 0;  // real time of the last update

    // One row of the table: a controller and where it stands in the tap and touch orders (0: it
    // takes no taps or touches). The frame and start orders are the rows' order; teardown is the
    // reverse. A row may make nothing (a controller that exists only in some runs), and the row
    // without a maker is where the character walks in the frame.
    struct Row {
        const char* name;
        std::unique_ptr<Controller> (*make)(Harbour&);
        int tap;
        int touch;
    };
    static const std::vector<Row>& table();

private:
    void _save(bool to_disk);
    void _startup();
    void _apply_switches();
    void _move_player(double dt);
    void _camera(double dt, bool snap);
    bool _portrait() const;

    // The off-screen markers: declared before the HUD that draws them, so they outlive it.
    EdgeMarkers edges_;
    std::unique_ptr<Hud> hud_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Actor> player_;
    std::unique_ptr<Ambience> ambience_;
    // The controllers in table order (owned), the same as plain pointers for the context, and
    // the tap and touch orders the table gives.
    std::vector<std::unique_ptr<Controller>> owned_;
    std::vector<Controller*> order_, taps_, touches_;
    std::vector<const std::vector<harbour::Obstacle>*> obstacles_;
    harbour::StepIn step_in_;

    size_t walk_at_ = 0;      // the controllers before the character's walk in the frame
    bool bot_ = false;        // the automatic player drives (skips walk tests and push-out)
    bool reloading_ = false;  // a reload is asked for; see reload()
    double dust_t_ = 0;
    bool space_held_ = false;
    int toast_conn_ = 0, tap_conn_ = 0, touch_conn_ = 0;
    std::vector<std::function<void()>> end_of_frame_;
};
