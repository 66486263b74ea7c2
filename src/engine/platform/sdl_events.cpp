/*
 * Translates SDL events into the engine's own input events, appending the results to the caller's
 * list. It keeps two things between calls: the table that gives each SDL finger a small index, and
 * the window size that scales touches to pixels. Events must therefore arrive in SDL's order,
 * because a finger's motion and lift depend on its earlier press, and touch positions on the
 * latest resize.
 */
#include "engine/platform/sdl_events.h"

#include <SDL.h>

namespace qm {

namespace {
// Goes by keycode, so letters follow the keyboard layout and not the physical position of the key.
Key map_key(SDL_Keycode k) {
    switch (k) {
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}
}  // namespace

// Returns the finger's index, or -1 if it is unknown and `create` is false. Example: ids 70 and 90
// go down and the table is [71, 91], indexes 0 and 1. When 70 lifts it becomes [0, 91], and a new
// id 55 takes index 0 while 90 keeps index 1.
int SdlEventTranslator::finger_index(int64_t id, bool create) {
    // SDL ids start at 0 on some devices; store id + 1 so 0 can mean "free".
    int64_t stored = id + 1;
    // The whole table is searched before a free slot is taken; otherwise a finger already at index
    // 1 could get index 0 as well.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == stored) return int(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == 0) {
            fingers_[i] = stored;
            return int(i);
        }
    fingers_.push_back(stored);
    return int(fingers_.size() - 1);
}

// Zeroes the slot instead of erasing it, since erasing would shift the indexes of fingers still
// down. Only free slots at the end are dropped, so the table is empty once the last finger lifts.
void SdlEventTranslator::release_finger(int64_t id) {
    for (auto& f : fingers_)
        if (f == id + 1) f = 0;
    while (!fingers_.empty() && fingers_.back() == 0) fingers_.pop_back();
}

void SdlEventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:  // a phone ending the app: the last chance to save
            ev.type = InputType::Quit;
            out.push_back(ev);
            return;
        // Leaving the foreground and minimising a window both become Pause, so the game handles
        // phone and desktop alike.
        case SDL_APP_WILLENTERBACKGROUND:
            ev.type = InputType::Pause;
            out.push_back(ev);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.type = InputType::Resume;
            out.push_back(ev);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ev.type = InputType::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    ev.type = InputType::FocusGained;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    ev.type = InputType::Quit;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    ev.type = InputType::Pause;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    ev.type = InputType::Resume;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = InputType::Resize;
                    ev.w = e.window.data1;
                    ev.h = e.window.data2;
                    // Remembered here so that touches translated after this event scale to the new
                    // size.
                    w_ = ev.w, h_ = ev.h;
                    break;
                default:
                    // Other window events append nothing.
                    return;
            }
            out.push_back(ev);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = map_key(e.key.keysym.sym);
            bool down = e.type == SDL_KEYDOWN;
            // Keys without a mapping are dropped here, so no KeyDown or KeyUp carries
            // Key::Unknown.
            if (k != Key::Unknown) {
                ev.type = down ? InputType::KeyDown : InputType::KeyUp;
                ev.key = k;
                out.push_back(ev);
            }
            // Escape on a desktop and the phone's back key both ask to go back, once per press.
            if (down && !e.key.repeat && (k == Key::Escape || k == Key::Back)) {
                // Follows the KeyDown in the list, so one Escape press gives KeyDown and then
                // Back. Auto-repeat still sends further KeyDowns but no further Back.
                InputEvent back;
                back.type = InputType::Back;
                back.key = k;
                out.push_back(back);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the touch event says it already
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputType::MouseDown : InputType::MouseUp;
            // SDL counts buttons from 1, with 1 the left one, which is the numbering the input
            // events use.
            ev.finger = e.button.button;
            ev.x = float(e.button.x);
            ev.y = float(e.button.y);
            out.push_back(ev);
            return;
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse motion; without this test one drag would arrive
            // as both MouseMove and TouchMove.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputType::MouseMove;
            ev.x = float(e.motion.x);
            ev.y = float(e.motion.y);
            out.push_back(ev);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int64_t id = int64_t(e.tfinger.fingerId);
            // Only a press may claim an index; a stray motion or lift must not occupy a slot that
            // nothing would free.
            int idx = finger_index(id, e.type == SDL_FINGERDOWN);
            if (idx < 0) return;  // motion or lift of a finger we never saw go down
            ev.type = e.type == SDL_FINGERDOWN ? InputType::TouchDown
                      : e.type == SDL_FINGERUP ? InputType::TouchUp
                                               : InputType::TouchMove;
            ev.finger = idx;
            // SDL gives touches as fractions of the window: 0.5 across a width of 450 becomes
            // pixel 225.
            ev.x = e.tfinger.x * float(w_);
            ev.y = e.tfinger.y * float(h_);
            // Done after the index was looked up, so the TouchUp still carries it while the slot
            // is free for the next finger.
            if (e.type == SDL_FINGERUP) release_finger(id);
            out.push_back(ev);
            return;
        }
        default:
            return;
    }
}

}  // namespace qm
