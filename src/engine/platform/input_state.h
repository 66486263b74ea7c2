#pragma once
// What the player is doing right now, built from the platform's InputEvents: keys held and
// pressed this frame, fingers down by index, the mouse, and the lifecycle notices (back request,
// pause, focus loss, window close) both as flags for this frame and as signals for whoever
// wants to react at once (the harbour saves on pause).
//
// Tests feed synthetic events with feed(); the SDL and headless back ends do the same.
#include <vector>

#include "engine/core/signal.h"
#include "engine/platform/input.h"

namespace qm {

struct Touch {
    int finger = 0;
    float x = 0, y = 0;  // where it is now, window pixels
    float start_x = 0, start_y = 0;
};

class Input {
public:
    // Clears what only lasts one frame (presses, releases, the back request, the event list).
    void begin_frame();
    void feed(const InputEvent& e);

    const std::vector<InputEvent>& events() const { return events_; }

    bool key_held(Key k) const;
    bool key_pressed(Key k) const;   // went down this frame
    bool key_released(Key k) const;  // went up this frame
    // The direction keys as a vector in screen terms: W or Up is -y, S or Down +y, A or Left
    // -x, D or Right +x; each pair adds, so W and S together cancel.
    void key_vector(float& x, float& y) const;

    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int finger) const;
    bool mouse_down(int button = 1) const;
    float mouse_x() const { return mouse_x_; }
    float mouse_y() const { return mouse_y_; }

    bool back_requested() const { return back_; }
    bool quit_requested() const { return quit_; }
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    int window_w() const { return win_w_; }
    int window_h() const { return win_h_; }
    void set_window_size(int w, int h) {
        win_w_ = w;
        win_h_ = h;
    }

    Signal<> on_back;
    Signal<> on_pause;
    Signal<> on_resume;
    Signal<> on_focus_lost;
    Signal<> on_focus_gained;
    Signal<> on_quit;
    Signal<int, int> on_resize;
    // Every event, as it arrives (the UI routes taps from here).
    Signal<const InputEvent&> on_event;

private:
    static constexpr int KEYS = int(Key::Back) + 1;
    bool held_[KEYS] = {};
    bool pressed_[KEYS] = {};
    bool released_[KEYS] = {};
    std::vector<InputEvent> events_;
    std::vector<Touch> touches_;
    unsigned mouse_buttons_ = 0;
    float mouse_x_ = 0, mouse_y_ = 0;
    bool back_ = false, quit_ = false, paused_ = false, focused_ = true;
    int win_w_ = 0, win_h_ = 0;
};

}  // namespace qm
