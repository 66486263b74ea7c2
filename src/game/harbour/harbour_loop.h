#pragma once
// The harbour's run loop: the window (or none), the sound, the scene, the harbour scene on it,
// and the frames until the player quits or the asked number of frames has run. The app calls
// this once the switches are parsed and Game exists.
#include <cstdint>
#include <memory>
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

// The same loop a frame at a time, for a host that owns the frame clock (a browser calls back once
// per display frame and must get control back in between):
//     HarbourLoop loop(game, opts);
//     if (loop.start()) while (loop.frame()) {}
//     return loop.finish();
class HarbourLoop {
public:
    HarbourLoop(Game& game, const HarbourLoopOptions& o);
    ~HarbourLoop();
    HarbourLoop(const HarbourLoop&) = delete;
    HarbourLoop& operator=(const HarbourLoop&) = delete;
    // Opens the window and the sound and puts up the start-up screen; false when the window
    // cannot be had (finish() then returns 1).
    bool start();
    // One frame; false once the run is over (quit, the frame count, a stop signal).
    bool frame();
    // Saves a live harbour, writes the --screenshot picture and returns the exit code. Runs once.
    int finish();

    // The harbour runs (the start-up screen has handed over to it).
    bool live() const;
    // The harbour alone is on screen: the start-up screen has faded out and is gone.
    bool harbour_shown() const;
    // Where the player's character stands on the ground plane; false before the harbour is live.
    bool player_position(float& x, float& z) const;
    // Saves written by the harbour on screen so far.
    int saves() const;
    // Saves now, as the autosave would (the page is being hidden or closed).
    void save_now();

private:
    struct State;
    std::unique_ptr<State> st_;
};

// Returns the process exit code: 0, or 1 when the screenshot could not be written or the window
// could not be opened.
int run_harbour(Game& game, const HarbourLoopOptions& o);
