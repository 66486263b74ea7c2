#pragma once
// Storm: the harbour's sea event. Every harbour has its kind (storm, fog, whales, ice or
// monsoon), taken from the harbour table when the controller enters the scene. An event is due
// 15 minutes of play after the first start and 20 to 30 minutes of play after the one before,
// once the lighthouse stands at level 3; it warns first, then runs for 70 s. The player answers
// with taps on targets in the world: the moored boats to tie up (storm, monsoon) and the
// lighthouse to light (fog) during the warning, the ice floes to break and the whales to
// photograph during the event itself. Targets left undone hold the fishers for the event (all
// kinds but whales); a prepared harbour is rewarded at the end. While an event runs the
// player's own catches are luckier.
//
// Only "storm_at" is saved (by the rules on Game): an event cut short by closing the game leaves
// it in the past, so the next start warns afresh as soon as the lighthouse allows.
//
// The class spans storm.cpp (schedule, phases, taps, rewards), storm_weather.cpp (rain, snow,
// fog, floes, whales and the fades of the light) and storm_text.cpp (each kind's texts).
#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "game/host/controller.h"
#include "game/view/label3d.h"

class Harbour;
class Game;
class Hud;
class Workers;
class HandFishing;

class Storm final : public Controller {
public:
    // Warning when the targets are tapped during it (storm, monsoon, fog), and when they come
    // with the event (ice, whales); then the event itself.
    static constexpr double WARN = 150.0;
    static constexpr double WARN_SHORT = 25.0;
    static constexpr double LAST = 70.0;
    static constexpr int FOG_TAPS = 3;
    // Where the three whales circle, and where the four floes drift: beside the pier and off
    // its end, where the fishers cast (the pier's planks run from x -3.75 to 3.75 and out to
    // z -15; a floe lying on them would read as a white tile, not as ice in the water).
    static constexpr std::array<glm::vec2, 3> WHALES = {
        {{-11.0f, -12.5f}, {10.5f, -12.0f}, {-8.5f, -17.5f}}};
    static constexpr std::array<glm::vec2, 4> ICE = {
        {{-5.4f, -11.2f}, {-1.6f, -16.6f}, {2.6f, -16.0f}, {6.2f, -12.8f}}};
    // How near a tap must land to a target's point, in window pixels.
    static constexpr float TAP_PX = 130.0f;
    static constexpr float TAP_PX_WHALES = 170.0f;
    static constexpr int MOORED_TARGETS = 3;

    enum class Phase : unsigned char { Calm, Warn, Event };
    // A kind's texts: the warning banner, its sub line, the event banner, the HUD pill, the
    // target tag, the rewards' title, the toast of a failure and the toast at the end.
    enum class Slot : unsigned char { Warn, Sub, Now, Pill, Tag, Safe, Lost, Done };

    struct Target {
        qm::NodeHandle node;  // the boat, the lighthouse, a floe or a whale
        bool tied = false;    // done
        Label3D tag;
        int need = 1;
        int taps = 0;
        float y = 2.6f;     // the tag's height over the object
        qm::vec3 at{0.0f};  // where the object was last seen (a broken floe is gone)
    };

    explicit Storm(Harbour& h);
    ~Storm() override;
    Storm(const Storm&) = delete;
    Storm& operator=(const Storm&) = delete;

    // Schedules the first event, reads the scene's starting light and fog, and hands the
    // fishers and hand fishing their hooks.
    void start() override;
    void step(double dt) override;
    bool tap(glm::vec2 px) override { return try_tap(px); }

    bool active() const { return phase_ == Phase::Event; }
    // Every target done (also when there are none).
    bool all_tied() const;
    bool halts_fishers() const;
    // The factor on the rare-variant luck of the player's catches while active().
    double luck() const;
    // Starts the warning now (the schedule calls it; so may a run mode). Only from calm.
    void warn();
    // Game time that passed without frames (a modelled stretch of play): the warning, the event
    // and the wait for the washed-up gifts count it down; the next frame moves the phase on.
    void skip(double sec);
    // A tap in window pixels; true when it served a target (at most one).
    bool try_tap(glm::vec2 px);

    const std::string& kind() const { return kind_; }
    Phase phase() const { return phase_; }
    // "calm", "warn" or "storm".
    std::string_view phase_name() const;
    // Seconds left in the phase.
    double left() const { return t_; }
    const std::vector<Target>& targets() const { return boats_; }
    int gifts_due() const { return gifts_due_; }
    int photos() const { return photos_; }
    // Whether tapping is for the warning (storm, monsoon, fog) or for the event (ice, whales).
    bool taps_in_warning() const;
    std::string text(Slot slot) const;
    // Read-back of the weather for tests and pictures.
    bool raining() const;
    size_t floes() const;
    size_t whales() const;

private:
    // What the light and fog fade between: each a value of the scene's environment or the
    // darkening of the sea.
    enum class Channel : unsigned char { Brightness, Sun, FogBegin, FogEnd, FogDensity, Haze, Sea };
    struct Fade {
        Channel ch;
        float from = 0, to = 0;
        double t = 0, dur = 1;
    };

    void start_event();
    void end_event();
    void update_pill(bool force);
    void wash_up(double dt);
    void update_tags();
    void add_target(qm::Node* n, int need, float y);
    void hit(Target& tg, const qm::vec3& at);
    double sun_after() const;
    void sound(const char* name) const;

    // Weather (storm_weather.cpp).
    void weather_on();
    void weather_off();
    void step_weather(double dt);
    void fade(Channel ch, float to, double dur);
    void step_fades(double dt);
    float* channel(Channel ch);
    float current(Channel ch);
    void set_sea(float v);

    Harbour& h_;
    Game& g_;
    Hud& hud_;
    Workers* workers_ = nullptr;
    HandFishing* fishing_ = nullptr;
    std::string kind_ = "storm";
    Phase phase_ = Phase::Calm;
    double t_ = 0;
    double clock_ = 0;  // seconds since the controller started (bobbing, whales)
    double swim_ = 0;   // seconds since the whales came
    std::vector<Target> boats_;
    int photos_ = 0;
    // Gifts still to wash up after the last event, and the wait for the next one.
    int gifts_due_ = 0;
    double gift_t_ = 0;
    // The pill as last shown: whole seconds left and targets done.
    long long pill_sec_ = -1;
    int pill_done_ = -1;

    // The scene as it was when the controller entered it.
    float fog_begin0_ = 45.0f, fog_end0_ = 110.0f, fog_density0_ = 1.0f, sun0_ = 1.0f;
    float sea_dark_ = 0.0f;
    std::vector<Fade> fades_;
    qm::NodeHandle weather_;
    std::vector<qm::NodeHandle> floes_, whales_;
};
