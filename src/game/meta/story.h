#pragma once
// Story: the letters of the harbour's people inside the harbour scene. A controller of the
// harbour, it looks once a second whether the current letter's goal is met (the side bar's "!"
// and a toast when it has just been), and owns the letters screen where a met letter is
// claimed for its reward.
//
// Where each harbour stands in its chain and how far a goal has come are Game's rules
// (game_story.cpp); the letters themselves are in game/state/data_story.h.
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "game/host/harbour.h"

class Game;
class Hud;

class Story final : public Controller {
public:
    static constexpr double CHECK_EVERY = 1.0;
    static constexpr int FEST_POINTS = 15;

    explicit Story(Harbour& harbour);
    ~Story() override = default;
    Story(const Story&) = delete;
    Story& operator=(const Story&) = delete;

    // The letters badge and the letter-done toast, once a second.
    void step(double dt) override;
    bool opens(std::string_view screen) const override { return screen == "story"; }
    void open(std::string_view screen) override;

    // The letters screen.
    void fill();
    // A press on the letter's claim button: nothing unless its goal is met.
    void claim();

private:
    void _check();

    Harbour& h;
    Game& g;
    Hud& hud;
    double check_t_ = 0.0;
    // The letter was done at the last check in this scene (false at every scene start, so a
    // done letter is announced again after a reload).
    bool was_done_ = false;
};
