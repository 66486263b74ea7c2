#pragma once
// The floating stick: it centres where a thumb comes down on open ground, shows its ring once
// the thumb has moved, and tells short taps from drags. Plain logic in canvas pixels; the HUD
// feeds it the touches that reach open ground and draws the ring from its state.
#include <glm/vec2.hpp>

namespace hud {

class Joystick {
public:
    static constexpr float MOVE_THRESHOLD = 14.0f;  // a drag farther than this is a move
    static constexpr float RADIUS = 90.0f;          // full deflection
    static constexpr double TAP_TIME = 0.4;         // released sooner, unmoved: a tap
    static constexpr float RING = 220.0f;           // ring diameter
    static constexpr float KNOB = 96.0f;            // knob diameter

    // What one touch event asks the HUD to report.
    struct Out {
        bool touched = false;  // a followed touch began at `pos`
        bool tapped = false;   // a tap ended at `pos`
        glm::vec2 pos{0.0f};
    };

    Out down(int finger, glm::vec2 p, double now);
    void move(int finger, glm::vec2 p);
    Out up(int finger, glm::vec2 p, double now);
    // Drops the followed finger without a tap (a panel or the reveal opened, focus was lost).
    void reset();

    int finger() const { return finger_; }
    bool following() const { return finger_ >= 0; }
    bool moved() const { return moved_; }
    bool ring_visible() const { return following() && moved_; }
    glm::vec2 origin() const { return origin_; }
    glm::vec2 knob() const { return origin_ + d_; }  // knob centre
    glm::vec2 output() const { return out_; }

private:
    int finger_ = -1;
    glm::vec2 origin_{0.0f};
    glm::vec2 d_{0.0f};
    glm::vec2 out_{0.0f};
    double down_at_ = 0;
    bool moved_ = false;
};

}  // namespace hud
