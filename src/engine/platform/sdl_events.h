#pragma once
// SDL events to InputEvents. Kept apart from the window so a test can hand it SDL events it
// made itself, with no video driver at all.
#include <cstdint>
#include <vector>

#include "engine/platform/input.h"

union SDL_Event;

namespace qm {

class SdlEventTranslator {
public:
    // The window size turns SDL's 0..1 touch coordinates into pixels.
    void set_window_size(int w, int h) {
        w_ = w;
        h_ = h;
    }
    // Appends 0, 1 or 2 events (Escape gives a key press and a back request).
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);

private:
    // SDL finger ids are arbitrary 64-bit numbers; the game wants 0 for the first finger down,
    // 1 for the second, and the lowest free index for the next one.
    int finger_index(int64_t id, bool create);
    void release_finger(int64_t id);

    std::vector<int64_t> fingers_;  // index -> SDL id (0 = free)
    int w_ = 450, h_ = 975;
};

}  // namespace qm
