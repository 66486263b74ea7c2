#pragma once
// Sounds made at start-up, so the game is never silent when no sound file exists: short named
// effects, four looping music tracks and a looping sea. Everything is built from soft-edged
// notes (a few milliseconds of attack, a smooth decay, a faded tail), so nothing clicks, and
// pitches come from major and pentatonic scales, so everything sounds in tune together.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound.h"

namespace qm::audio {

// "plop", "pick", "drop", "coin", "buy", "ting", "fanfare", "deny", "click", "open", "close",
// "chest", "levelup", "tin". `variant` gives a slightly different take of the same effect
// (the game picks one at random per play); null for an unknown name.
SoundRef synth_effect(std::string_view name, int variant = 0, int rate = 44100);
const std::vector<std::string>& synth_effect_names();

// Looping music, tracks 0 to 3 (any index wraps), stereo; the end joins the start seamlessly.
SoundRef synth_music(int track, int rate = 44100);
// The sea: surf swelling and falling back, stereo, looping seamlessly.
SoundRef synth_sea(int rate = 44100);

}  // namespace qm::audio
