#pragma once
// The browser build's run: the page calls back once per display frame (requestAnimationFrame)
// and each call is one frame of the harbour loop. The page reads a few things back through the
// exported qm_web_* functions (web/shell.html, web/pre.js).
#include <memory>

#include "game/harbour/harbour_loop.h"

class Game;
class Updater;
namespace qm {
class FakeClock;
}

// Keeps the game for the life of the page and hands the loop to the browser's frame callback;
// returns at once, and the frames run after main() has returned.
// `run_clock` is a run's own clock (or null), which the game and the loop read.
void run_in_browser(std::unique_ptr<qm::FakeClock> run_clock, std::unique_ptr<Updater> updater,
                    std::unique_ptr<Game> game, const HarbourLoopOptions& o);
