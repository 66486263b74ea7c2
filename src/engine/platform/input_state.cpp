/*
 * Folds a stream of input events into state that can be polled, and passes each event on as
 * signals. Each frame starts by clearing the one-frame flags, then takes its events one by one.
 * Held keys, touches, mouse buttons and the pause, focus and quit flags carry over between frames
 * until an event changes them.
 */
#include "engine/platform/input_state.h"

#include <algorithm>

namespace qm {

// Must run before the frame's first feed; calling it later would wipe presses that nobody has read
// yet.
void Input::begin_frame() {
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);
    events_.clear();
    back_ = false;
}

// Works in two passes: the state is updated first, then on_event fires, then the specific signal.
// A listener that polls this object therefore sees the state with the event already applied.
void Input::feed(const InputEvent& e) {
    events_.push_back(e);
    int k = int(e.key);
    switch (e.type) {
        case InputType::KeyDown:
            // Index 0 is Key::Unknown, which is never recorded.
            if (k > 0 && k < KEYS) {
                if (!held_[k]) pressed_[k] = true;  // key repeat is not a new press
                held_[k] = true;
            }
            break;
        case InputType::KeyUp:
            if (k > 0 && k < KEYS) {
                // Counts only if the key was held, so a release that arrives after focus loss is
                // ignored. A tap within one frame leaves both pressed_ and released_ set, with
                // held_ false.
                if (held_[k]) released_[k] = true;
                held_[k] = false;
            }
            break;
        case InputType::TouchDown: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger == e.finger; });
            if (it == touches_.end()) {
                touches_.push_back({e.finger, e.x, e.y, e.x, e.y});
            } else {
                *it = {e.finger, e.x, e.y, e.x, e.y};
            }
            break;
        }
        case InputType::TouchMove:
            for (auto& t : touches_)
                if (t.finger == e.finger) t.x = e.x, t.y = e.y;
            break;
        case InputType::TouchUp:
            touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                          [&](const Touch& t) { return t.finger == e.finger; }),
                           touches_.end());
            break;
        case InputType::MouseDown:
            // The range check keeps the shift below the width of the mask. Button 1 uses bit 1, so
            // it adds 2.
            if (e.finger >= 0 && e.finger < 32) mouse_buttons_ |= 1u << e.finger;
            mouse_x_ = e.x, mouse_y_ = e.y;
            break;
        case InputType::MouseUp:
            if (e.finger >= 0 && e.finger < 32) mouse_buttons_ &= ~(1u << e.finger);
            mouse_x_ = e.x, mouse_y_ = e.y;
            break;
        case InputType::MouseMove:
            mouse_x_ = e.x, mouse_y_ = e.y;
            break;
        case InputType::Back:
            back_ = true;
            break;
        case InputType::Pause:
            paused_ = true;
            break;
        case InputType::Resume:
            paused_ = false;
            break;
        case InputType::FocusLost:
            focused_ = false;
            // Keys let go while another window had focus never report their release.
            std::fill(std::begin(held_), std::end(held_), false);
            mouse_buttons_ = 0;
            // These touches end without a TouchUp; later moves of such a finger change nothing
            // until it goes down again.
            touches_.clear();
            break;
        case InputType::FocusGained:
            focused_ = true;
            break;
        case InputType::Quit:
            quit_ = true;
            break;
        case InputType::Resize:
            win_w_ = e.w, win_h_ = e.h;
            break;
    }
    on_event.emit(e);
    switch (e.type) {
        case InputType::Back:
            on_back.emit();
            break;
        case InputType::Pause:
            on_pause.emit();
            break;
        case InputType::Resume:
            on_resume.emit();
            break;
        case InputType::FocusLost:
            on_focus_lost.emit();
            break;
        case InputType::FocusGained:
            on_focus_gained.emit();
            break;
        case InputType::Quit:
            on_quit.emit();
            break;
        case InputType::Resize:
            on_resize.emit(e.w, e.h);
            break;
        default:
            break;
    }
}

bool Input::key_held(Key k) const {
    return int(k) < KEYS && held_[int(k)];
}
bool Input::key_pressed(Key k) const {
    return int(k) < KEYS && pressed_[int(k)];
}
bool Input::key_released(Key k) const {
    return int(k) < KEYS && released_[int(k)];
}

// Two keys for the same direction count once, so W with Up gives -1. Diagonals are not normalised:
// W with D gives (1, -1), about 1.41 long.
void Input::key_vector(float& x, float& y) const {
    x = 0, y = 0;
    if (key_held(Key::W) || key_held(Key::Up)) y -= 1;
    if (key_held(Key::S) || key_held(Key::Down)) y += 1;
    if (key_held(Key::A) || key_held(Key::Left)) x -= 1;
    if (key_held(Key::D) || key_held(Key::Right)) x += 1;
}

// The pointer goes into touches_, so use it at once: a finger going down or up, or a focus loss,
// can invalidate it.
const Touch* Input::touch(int finger) const {
    for (const auto& t : touches_)
        if (t.finger == finger) return &t;
    return nullptr;
}

bool Input::mouse_down(int b) const {
    return b >= 0 && b < 32 && (mouse_buttons_ >> b) & 1u;
}

}  // namespace qm
