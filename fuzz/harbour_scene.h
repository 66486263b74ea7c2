#pragma once
// The one place the fuzz programs name the harbour scene's class: the real scene, headless (no
// renderer, no window, no sound), stepped as the app steps it.
#include <string_view>

class Game;

namespace fuzz {

// Builds the harbour scene from `g`'s record, runs it for `frames` frames of `dt` while the
// player walks as `walk` says (one direction key held for each stretch of frames), travels to
// another opened harbour halfway through when `travel` is set (a scene reload, as the map does),
// and ends with the scene's own save.
void run_harbour(Game& g, int frames, double dt, std::string_view walk, bool travel);

}  // namespace fuzz
