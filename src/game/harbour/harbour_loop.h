#pragma once
// The harbour's run loop: the window (or none), the sound, the scene, the harbour scene on it,
// and the frames until the player quits or the asked number of frames has run. The app calls
// this once the switches are parsed and Game exists.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Game;
namespace qm {
class FakeClock;
}

struct HarbourLoopOptions {
    bool headless = false;
    int64_t frames = -1;  // -1: until quit
    double dt = 1.0 / 60.0;
    std::string screenshot;  // written after the last frame ("" none)
    int width = 450, height = 975;
    std::vector<std::pair<std::string, std::string>> args;
    std::vector<std::string> argv;  // the whole command line as given (for the sound's mute)
    const volatile int* stop = nullptr;  // set from a signal handler: leave at the next frame
    qm::FakeClock* run_clock = nullptr;  // a run's own clock, moved by every frame's step
};

// Returns the process exit code: 0, or 1 when the screenshot could not be written or the window
// could not be opened.
int run_harbour(Game& game, const HarbourLoopOptions& o);
