#pragma once
// The game's own sounds, made with the engine's synthesiser, so the game is never silent when no
// sound file exists: short named effects, one looping music track per harbour and a looping sea.
// Pitches come from major and pentatonic scales, so everything sounds in tune together.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound.h"

namespace sound_recipes {

// "plop", "pick", "drop", "coin", "buy", "ting", "fanfare", "deny", "click", "open", "close",
// "chest", "levelup", "tin". `variant` gives a slightly different take of the same effect
// (the game picks one at random per play); null for an unknown name.
qm::audio::SoundRef effect(std::string_view name, int variant = 0, int rate = 44100);
const std::vector<std::string>& effect_names();

// Looping music, tracks 0 to 3 (any index wraps), stereo; the end joins the start seamlessly.
qm::audio::SoundRef music(int track, int rate = 44100);
// The sea: surf swelling and falling back, stereo, looping seamlessly.
qm::audio::SoundRef sea(int rate = 44100);

}  // namespace sound_recipes
