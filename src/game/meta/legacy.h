#pragma once
// Legacy: the long-term layer. Achievements are announced as they are reached and claimed in the
// Hall of Fame for pearls; a New Voyage (the rebirth) trades every harbour and coin of the run
// for permanent stars, which buy levels of the star tree. The Hall of Fame opens from the side
// bar's trophy button.
//
// The rules (counters, costs, locks, the stars a run is worth, what a rebirth resets) are Game's
// (game_legacy.cpp). What is announced is scene state: on creation every achievement already
// done counts as seen, so after a restart only newly reached ones are toasted.
#include <string>
#include <string_view>
#include <vector>

#include "game/host/harbour.h"
#include "game/meta/period.h"

class Game;
class Hud;

class Legacy final : public Controller {
public:
    static constexpr double CHECK_EVERY = 2.0;
    static constexpr double FIRST_CHECK = 1.0;
    // Harbours a run must open before a rebirth is allowed (the fourth one, "r4").
    static constexpr int REBIRTH_HARBOURS = 4;

    explicit Legacy(Harbour& harbour);
    Legacy(const Legacy&) = delete;
    Legacy& operator=(const Legacy&) = delete;

    void step(double dt) override;
    bool opens(std::string_view screen) const override;
    void open(std::string_view screen) override;

    // The Hall of Fame ("trophy"), the star tree ("tree") and the rebirth question ("rebirth").
    void fill();
    void fill_tree();
    void confirm();
    // The screens' buttons, checked again at the press.
    void claim(std::string_view id);
    void buy(std::string_view id);
    void rebirth();

    // One announcement check (the frame runs it every CHECK_EVERY seconds).
    void check();
    // Announced or already done when the scene started, by the order of Data::ACH(aquarium on or off).
    std::vector<bool> seen;

private:
    void _sound(const std::string& name) const;

    Harbour& h;
    Game& g;
    Hud& hud;
    Period check_{FIRST_CHECK};
};
