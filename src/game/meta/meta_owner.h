#pragma once
// What the meta controller needs of the scene that owns it. The harbour scene implements it in
// a few lines (its HUD, its save, its reload, its camera and its character); tests implement it
// with a small fake owner, so the whole meta layer runs headless without a harbour.
//
// The second half lists the controllers that arrive later (sea events, the watchman, the town,
// the festival, the jobs board, ...). Each has a neutral default, so an owner that does not have
// that controller yet simply does not override it: taps fall through, screens are not offered,
// points go nowhere.
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

class Game;
class Hud;
namespace qm {
class Scene;
class Node;
}  // namespace qm

class MetaOwner {
public:
    virtual ~MetaOwner() = default;

    virtual Game& game() = 0;
    virtual Hud& hud() = 0;
    // Writes the character's place and the live workers into the record, then saves the game.
    virtual void save() = 0;
    // Rebuilds the whole harbour scene from the record at the end of this frame.
    virtual void reload_scene() = 0;
    // Re-evaluates the station markers and refills an open station panel.
    virtual void refresh_stations() = 0;
    // Dresses the player's character in the record's "wear".
    virtual void dress_player() = 0;
    // The player's character on the ground: x and z.
    virtual glm::vec2 player_ground() const = 0;
    // A world point in window pixels (the space of the HUD's `tapped`); false when it lies
    // behind the camera.
    virtual bool to_screen(const qm::vec3& world, glm::vec2& out) const = 0;
    // The 3D scene, and the node floating gifts are hung under.
    virtual qm::Scene& scene() = 0;
    virtual qm::Node* world_root() = 0;
    // The harbour's particle burst.
    virtual void burst(const qm::vec3& at, const std::vector<qm::Color>& colors, int count) = 0;
    // Empties the till into the wallet, the coins flying from `at`.
    virtual void collect_register(const qm::vec3& at) = 0;
    // A run mode steers the camera itself (voyage milestones wait meanwhile).
    virtual bool camera_steered() const = 0;

    // ---- controllers that come later --------------------------------------------------------
    // Taps on their 3D targets, offered in this order before and after the gifts: the sea
    // events first, then (after the gifts) the watchman's hut, then the town's build pads.
    virtual bool tap_sea_event(glm::vec2 /*p*/) { return false; }
    virtual bool tap_guard(glm::vec2 /*p*/) { return false; }
    virtual bool tap_town(glm::vec2 /*p*/) { return false; }
    // Screens owned by other controllers: "event" (festival), "decor", "calendar", "orders",
    // "boat", "story", "trophy", "aquarium", "watchman". A shop row or side action that leads
    // to a screen the owner does not have is left out or ignored.
    virtual bool has_screen(std::string_view /*id*/) const { return false; }
    virtual void open_screen(std::string_view /*id*/) {}
    // Festival points for opened chests and claimed missions.
    virtual void festival_add(int /*points*/) {}
    // The event pill's text after its "🎁 " (the week's event icon, name and time left); ""
    // while there is no event, which keeps the pill hidden.
    virtual std::string event_line() const { return ""; }
    virtual bool festival_claimable() const { return false; }
    // Today's login reward is still unclaimed (highlights the shop's calendar row).
    virtual bool login_ready() const { return false; }
};
