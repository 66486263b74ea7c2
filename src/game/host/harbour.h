#pragma once
// Harbour: everything a controller may reach of the scene it lives in. The harbour scene is the
// one real implementation; tests implement it with a small fake over a bare scene and HUD.
//
// It is deliberately narrow. A controller reads and writes the state record through game(),
// shows things through the HUD and the scene, tells others through `events`, and looks a sibling
// up with find<T>() only for the few real needs (a fisher's catch is hand fishing's catch; the
// belts count toward the transfer step's spaces). Nothing here hands out another controller's
// fields.
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/math.h"
#include "game/host/controller.h"
#include "game/host/events.h"
#include "game/state/layout.h"

class Game;
class Hud;
class World;
class Actor;
class EdgeMarkers;
namespace qm {
class Scene;
class Renderer;
}

class Harbour {
public:
    virtual ~Harbour() = default;

    virtual Game& game() = 0;
    virtual qm::Scene& scene() = 0;
    virtual Hud& hud() = 0;
    // The scenery and the player's character; null where a test builds neither.
    virtual World* world() = 0;
    virtual Actor* player() = 0;
    // The off-screen markers the HUD draws; the scene refills them every frame.
    virtual EdgeMarkers& edges() = 0;
    // Dresses the player's character in the record's "wear" (after a costume change or a reward).
    virtual void dress_player() = 0;

    // Writes every controller's record, then saves the game.
    virtual void save() = 0;
    // Rebuilds the whole harbour from the record at the end of this frame. Until then the scene
    // stands still: the record may already belong to another harbour.
    virtual void reload() = 0;
    virtual bool reloading() const = 0;
    // A world point in window pixels (the space of taps); false when it lies behind the camera.
    virtual bool to_screen(const qm::vec3& world, glm::vec2& out) const = 0;
    // The scene's own clock: capped frame times since the scene started.
    virtual double clock() const = 0;
    // The game's own switches from the command line, in the order given.
    virtual const std::vector<std::pair<std::string, std::string>>& args() const = 0;
    // A run mode steers the camera itself.
    virtual bool camera_steered() const = 0;
    // The runs of the command line: a picture of this frame once it is drawn at an absolute
    // path (false where nothing draws), quitting the app with an exit code, the game's speed
    // over real time and a camera the run places itself.
    virtual bool shot(const std::string& path) = 0;
    // The renderer that draws this harbour, for the performance run's figures and switches;
    // null where nothing draws (tests, no window).
    virtual qm::Renderer* renderer() { return nullptr; }
    // The window's size in pixels (0 × 0 where there is none).
    virtual glm::ivec2 window_size() const { return {0, 0}; }
    // Milliseconds of real time the last frame's update of the harbour took (0 where unknown).
    virtual double update_ms() const { return 0.0; }
    // The system's back request, as the player's back button gives it.
    virtual void press_back() {}
    virtual void quit(int code) = 0;
    virtual void set_speed(double s) = 0;
    virtual void steer_camera(bool on) = 0;
    // An automatic player drives the character: its walk ignores walkable ground and
    // obstacles, and nothing opens by itself for a player who is not there (the login calendar).
    virtual bool bot() const = 0;
    virtual void set_bot(bool on) = 0;
    // An automated or diagnostic run drives this harbour (no daily reward, no store review).
    virtual bool run_mode() const { return false; }
    // Ground the player cannot walk into, beyond the harbour's fixed plan (the town's houses).
    // The list must outlive the scene's use of it; remove it before it goes.
    virtual void add_obstacles(const std::vector<harbour::Obstacle>* list) = 0;
    virtual void remove_obstacles(const std::vector<harbour::Obstacle>* list) = 0;

    HarbourEvents events;

    // The controllers in table order.
    virtual std::span<Controller* const> controllers() const = 0;

    template <class T>
    T* find() const {
        for (Controller* c : controllers())
            if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Whether some controller offers screen `id`, and opening it (false when none does).
    bool has_screen(std::string_view id) const {
        for (Controller* c : controllers())
            if (c->opens(id)) return true;
        return false;
    }
    bool open_screen(std::string_view id) {
        for (Controller* c : controllers())
            if (c->opens(id)) {
                c->open(id);
                return true;
            }
        return false;
    }
};
