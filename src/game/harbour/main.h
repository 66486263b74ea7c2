#pragma once
// Main: the harbour scene, the spine of the program. At its start it builds the scenery, the HUD
// and the player's character, places the character where the save left it and settles what
// happened while the game was closed; then one update per frame advances the harbour in a fixed
// order, moves the character under stick or keys, lets the camera follow, refreshes the labels
// of the stores and saves every 15 seconds. It answers the back request and saves whenever the
// app is paused, loses focus or is asked to close.
//
// Everything here mirrors the state record of Game and is rebuilt at every start of the scene;
// the record alone survives. Parts of the harbour that come later (fishing, the machine,
// customers, workers, belts, stations, the controllers) plug into the seams marked below.
//
// The class spans files by topic: main_startup.cpp (start-up), main_frame.cpp (the frame loop,
// saving, back request), main_move.cpp (movement, camera), main_visuals.cpp (labels, tags, till).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/scene/node.h"
#include "game/harbour/layout.h"
#include "game/view/edge_markers.h"
#include "game/view/label3d.h"
#include "game/view/stack_view.h"

class Game;
class Hud;
class World;
class Actor;
class Ambience;
class HandFishing;
class Transfer;
class Machine;
class Customers;
class Workers;
class Belts;
class Stations;
class Meta;
class HarbourOwner;
struct HudEnv;
namespace qm {
class Scene;
struct InputEvent;
struct DrawList2D;
}  // namespace qm

struct MainConfig {
    // The game's own switches, by name with their value, in the order given ("--region",
    // "--night", run modes).
    std::vector<std::pair<std::string, std::string>> args;
    int view_w = 450, view_h = 975;
    // Asked to quit the app (the leave panel's QUIT, after saving).
    std::function<void()> quit;
    bool phone = false;
    // The window's safe area (x, y, w, h in window pixels) for the HUD; only phones use it.
    int safe_x = 0, safe_y = 0, safe_w = 0, safe_h = 0;
};

class Main {
public:
    // The switches that start an automated run.
    static bool is_run_mode(const std::string& name);

    Main(Game& game, qm::Scene& scene, MainConfig cfg);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // ---- frame ---------------------------------------------------------------------------------
    void update(double dt);
    // Offers an input event to the HUD, then to the harbour (keys, back, lifecycle notices).
    void input(const qm::InputEvent& e);
    void draw_hud(qm::DrawList2D& out);
    void resize(int w, int h);
    void on_back();

    // ---- what the harbour offers the other parts ---------------------------------------------
    void _save();
    // Rebuilds the scene from the record at the end of this frame (a voyage, a rebirth, a
    // language change). Until then this scene stands still: the record may already belong to
    // another harbour, and one more step or save here would write this harbour into it.
    void _reload();
    void _refresh_stations();
    void _collect_register(const qm::vec3& at);
    static int _move(qm::Json& from, qm::Json& to, int n);

    // ---- fields --------------------------------------------------------------------------------
    Game& g;
    qm::Scene& scene;
    MainConfig cfg;
    // The off-screen markers: declared before the HUD that draws them, so they outlive it.
    EdgeMarkers edges;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<World> world;
    std::unique_ptr<Actor> player;
    std::unique_ptr<Ambience> ambience;
    // The chain by hand: fishing, the zone transfers, the machine, the customers.
    std::unique_ptr<HandFishing> hand_fishing;
    std::unique_ptr<Transfer> transfer;
    std::unique_ptr<Machine> machine;
    std::unique_ptr<Customers> stall;
    // Automation: the hired workers, the belts, the stations with their panels and builds.
    std::unique_ptr<Workers> crew;
    std::unique_ptr<Belts> belts;
    std::unique_ptr<Stations> stations;
    // The controllers. Meta takes the HUD's `meta_action` and `tapped`; it goes before the
    // HUD it is subscribed to.
    std::unique_ptr<HarbourOwner> meta_owner;
    std::unique_ptr<Meta> meta;

    // Live worker entries: each carries its record `d` (what _save writes back). The workers
    // part fills this when it recreates the saved workers.
    struct WorkerEntry {
        qm::Json d;
        std::unique_ptr<Actor> actor;
        // Scene-only values of the worker's state machine (workers.h); they restart at every
        // start of the scene.
        std::string state;
        double t = 0;       // countdown between drop portions or collections
        int64_t res = 0;    // items this carrier has reserved at its destination
        double ft = 0;      // a fisher's fishing progress, seconds
        Label3D tag;        // the name tag
        double hand_t = 0;  // seconds of the collector's hand-over pose left
        double hand_face = 0;
    };
    std::vector<WorkerEntry> workers;
    // True once the saved workers have been recreated; until then _save leaves "workers" as it
    // was, so a save during start-up can never wipe the hired staff.
    bool workers_restored = false;

    StackView crate_view, in_view, out_view, shelf_view;
    Label3D lbl_crate, lbl_in, lbl_out, lbl_proc, lbl_shelf, lbl_reg;
    qm::Node* spot_ring = nullptr;
    qm::Node* reg_zone = nullptr;
    Label3D reg_zone_label;
    qm::Node* cash_pile = nullptr;
    std::vector<qm::Node*> bills;
    struct NameTag {
        Label3D label;
        double x, z;
    };
    std::vector<NameTag> name_tags;
    qm::Node* dock_ext = nullptr;
    std::vector<harbour::Obstacle>* decor_obst = nullptr;

    bool no_stock = false;  // the head customer waits for stock
    double gt = 0;          // the scene's own clock: capped frame times since start
    double save_t = harbour::AUTOSAVE_EVERY;
    double dt_cap = harbour::DT_CAP;
    bool cam_override = false;
    bool bot = false;  // the automatic player drives (skips walk tests and push-out)
    bool automated = false;
    harbour::Keys keys;
    int saves = 0;  // saves written by this scene (autosave, notices, quit)
    bool reloading = false;  // a reload is asked for; see _reload

private:
    void _startup();
    void _edge_targets();
    void _apply_switches();
    void _build_objects();
    void _arrival_banner(const std::string& rid);
    void _move_player(double dt);
    void _visuals(double dt);
    void _camera(double dt, bool snap);
    bool _portrait() const;

    double dust_t_ = 0;
    int toast_conn_ = 0;
    std::vector<std::function<void()>> end_of_frame_;
};
