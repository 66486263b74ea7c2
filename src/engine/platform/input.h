#pragma once
// Input and lifecycle notices as the platform layer delivers them, in window pixels. The SDL back
// end and the headless back end produce the same events, so a test can feed synthetic ones.
#include <cstdint>

namespace qm {

enum class Key : uint8_t { Unknown, W, A, S, D, Up, Down, Left, Right, Space, Escape, Enter, Back };

enum class InputType : uint8_t {
    TouchDown,
    TouchUp,
    TouchMove,  // `finger` is the finger index
    MouseDown,
    MouseUp,
    MouseMove,  // `finger` is the mouse button (1 left)
    KeyDown,
    KeyUp,
    Back,  // Escape on desktop, the phone's back key
    Pause,
    Resume,
    FocusLost,
    FocusGained,
    Quit,    // the window is asked to close
    Resize,  // `w`, `h` hold the new window size
};

struct InputEvent {
    InputType type = InputType::MouseMove;
    int finger = 0;
    float x = 0, y = 0;  // window pixels
    Key key = Key::Unknown;
    int w = 0, h = 0;
};

}  // namespace qm
