#pragma once
// The windowed run: a window (or SDL's offscreen driver), the event pump, the frame loop, the
// renderer, lifecycle saves and --screenshot.
#include <csignal>

#include "app/options.h"

class Game;

// Runs until the window closes, a signal sets `*quit`, or --frames have been drawn. Returns the
// process exit code: 1 when the window cannot be opened or a requested screenshot could not be
// written (said on stderr; nothing is claimed that did not happen).
int run_window_loop(const Options& opts, Game& game, volatile std::sig_atomic_t* quit);
