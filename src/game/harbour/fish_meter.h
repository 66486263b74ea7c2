#pragma once
// FishMeter: the timing meter of hand fishing, a 480 × 64 bar drawn on the HUD. A needle runs
// to and fro over a red bar; tapping while it is inside the green zone lands the catch with a
// bonus, inside the gold zone with a bigger one. The fishing step owns the values and sets them
// directly every frame; the meter only draws them. It never takes input.
#include <string>

#include "engine/ui/canvas.h"

class FishMeter : public qm::ui::Canvas {
public:
    static constexpr float BAR_W = 480, BAR_H = 64;
    static constexpr float POP_TIME = 0.18f;

    FishMeter();

    // Shows the meter with these values; a meter already showing only takes the new values.
    void open(double center_, double green_, double gold_, const std::string& hint_);
    void close();
    bool showing() const { return visible; }
    // "×N COMBO" / "×N KOMBO", in the game's language.
    std::string combo_word = "COMBO";

    double needle = 0;
    double center = 0.5;
    double green = 0.3;
    double gold = 0.07;
    int combo = 0;
    std::string hint;

    // Seconds since the meter last popped open (the pop and the hint's pulse run on it).
    double age = 0;

    void update(float dt) override;
    void draw(qm::ui::Painter& p) override;
    // Lays the meter out in its layer: centred, a little below the middle of the screen.
    void place(float layer_w, float layer_h);
};
