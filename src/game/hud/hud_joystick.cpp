// The floating stick and its place in the HUD's input: touches on open ground, taps versus
// drags, and the rule that a screen or the reveal silences it.
#include <cmath>

#include "engine/platform/input.h"
#include "game/hud/hud.h"
#include "game/hud/joystick.h"

namespace hud {

Joystick::Out Joystick::down(int finger, glm::vec2 p, double now) {
    Out o;
    if (finger_ >= 0) return o;  // a second finger neither steers nor touches
    finger_ = finger;
    origin_ = p;
    d_ = {0, 0};
    out_ = {0, 0};
    down_at_ = now;
    moved_ = false;
    o.touched = true;
    o.pos = p;
    return o;
}

void Joystick::move(int finger, glm::vec2 p) {
    if (finger_ < 0 || finger != finger_) return;
    glm::vec2 d = p - origin_;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (!std::isfinite(len)) return;
    if (len > MOVE_THRESHOLD) moved_ = true;
    if (len > RADIUS) d *= RADIUS / len;
    d_ = d;
    out_ = d / RADIUS;
}

Joystick::Out Joystick::up(int finger, glm::vec2 p, double now) {
    Out o;
    if (finger_ < 0 || finger != finger_) return o;
    bool tap = !moved_ && now - down_at_ < TAP_TIME;
    reset();
    if (tap) {
        o.tapped = true;
        o.pos = p;
    }
    return o;
}

void Joystick::reset() {
    finger_ = -1;
    moved_ = false;
    d_ = {0, 0};
    out_ = {0, 0};
}

}  // namespace hud

void Hud::joystick_event(const qm::InputEvent& e, glm::vec2 canvas) {
    using T = qm::InputType;
    glm::vec2 p = canvas_to_root(canvas);
    if (!panel_open.empty() || rewards_open()) {
        // Silenced, but a followed finger still lets go: the stick must never stay deflected.
        if (joy_.following()) reset_joystick();
        return;
    }
    if (e.type == T::TouchDown) {
        hud::Joystick::Out o = joy_.down(e.finger, p, time_);
        joy_vec = joy_.output();
        if (o.touched) touched.emit(glm::vec2(e.x, e.y));
    } else if (e.type == T::TouchMove) {
        joy_.move(e.finger, p);
        if (joy_.following()) joy_vec = joy_.output();
    } else if (e.type == T::TouchUp) {
        bool mine = joy_.following() && joy_.finger() == e.finger;
        hud::Joystick::Out o = joy_.up(e.finger, p, time_);
        if (mine) joy_vec = {0, 0};
        if (o.tapped) tapped.emit(glm::vec2(e.x, e.y));
    }
}
