#pragma once
// Hints: short tips on the HUD's hint card during the early game, until the lighthouse reaches
// level 5. A tip's condition must hold for five seconds on end, no tip follows another within
// thirty seconds, and each tip is shown at most three times in the life of the save (its count
// is kept in "hints"). The tips wait while a screen or the reward reveal is open, and while a
// run mode holds the camera, with their cooldown frozen.
#include <array>
#include <string>
#include <string_view>

#include "game/host/harbour.h"
#include "game/meta/period.h"

class Game;
class Hud;
class HandFishing;
class Stations;

class Hints final : public Controller {
public:
    static constexpr int UNTIL_LIGHT = 5;
    static constexpr double COOLDOWN = 30.0;
    static constexpr double HOLD = 5.0;
    static constexpr int MAX_SHOWN = 3;
    static constexpr double CHECK_EVERY = 0.5;
    // The first tip comes this long after the harbour starts at the earliest.
    static constexpr double FIRST_COOLDOWN = 8.0;
    // The tips in the order they are tried.
    static constexpr std::array<std::string_view, 12> TIPS = {
        "school",     "full_hands", "out_full", "manual_proc", "register", "chest_ready",
        "free_chest", "mission",    "light",    "captain",     "afford",   "meter"};

    explicit Hints(Harbour& harbour);
    Hints(const Hints&) = delete;
    Hints& operator=(const Hints&) = delete;

    // Finds hand fishing and the stations, whose state some tips read.
    void start() override;
    void step(double dt) override;

    // Whether tip `id`'s condition holds now, and its text as it would show now.
    bool holds(std::string_view id) const;
    std::string text(std::string_view id) const;
    // Times tip `id` has been shown in the life of the save.
    int shown(std::string_view id) const;

    double cooldown = FIRST_COOLDOWN;
    std::array<double, TIPS.size()> held{};  // seconds each condition has held, by TIPS order

private:
    void _check();
    // The first station other than the one the player stands at with an affordable upgrade,
    // "" for none.
    std::string _affordable_station() const;
    bool _far_from_machine() const;

    Harbour& h;
    Game& g;
    Hud& hud;
    const HandFishing* fishing_ = nullptr;
    const Stations* stations_ = nullptr;
    Period check_{CHECK_EVERY};
};
