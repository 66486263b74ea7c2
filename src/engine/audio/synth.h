#pragma once
// The synthesiser: notes made of sine partials, filtered noise, and the steps that turn a buffer
// of them into a sound (scaling to a peak, soft edges, seamless loop points). Every note has a
// few milliseconds of attack, a smooth decay and a faded tail, so nothing starts or stops on a
// non-zero sample and nothing clicks. What to play with them is up to the caller.
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/sound.h"

namespace qm {
class Rng;
}

namespace qm::audio {

// Equal temperament, A4 (midi 69) at 440 Hz.
float midi_hz(float midi);

// One sine of a timbre, as a multiple of the note's pitch.
struct Partial {
    float ratio = 1, amp = 1, decay_mul = 1;  // decay_mul < 1: this partial dies sooner
};

// A mono or stereo buffer that notes are added into; `finish` hands it over as a sound.
struct SynthBuffer {
    int rate;
    int channels;
    std::vector<float> samples;  // interleaved when stereo
    SynthBuffer(int rate, double seconds, int channels);
    size_t frames() const { return samples.size() / size_t(channels); }
    // Equal-power pan, -1 left .. 1 right; frames past the end are dropped.
    void add(size_t frame, float v, float pan = 0) {
        if (frame >= frames()) return;
        if (channels == 1) {
            samples[frame] += v;
        } else {
            samples[frame * 2] += v * std::sqrt(0.5f * (1 - pan)) * 1.4142f;
            samples[frame * 2 + 1] += v * std::sqrt(0.5f * (1 + pan)) * 1.4142f;
        }
    }
};

struct Note {
    double start = 0, dur = 0.3;  // seconds; the note fades out to silence by start + dur
    float f0 = 440, f1 = 0;       // pitch, and where it glides to over `glide` s (0: none)
    float glide = 0.05f;
    float amp = 0.5f;
    float attack = 0.004f;
    float decay = 0.2f;  // exponential decay time constant
    float sustain = 0;   // level held under the decay (pads)
    float vibrato = 0;   // depth as a pitch fraction, at 5.5 Hz
    float pan = 0;
    std::vector<Partial> partials;  // empty: a pure sine
};

Note note(double start, double dur, float hz, float amp, float decay,
          const std::vector<Partial>& partials, float attack = 0.004f);

// Adds one note into the buffer.
void tone(SynthBuffer& b, const Note& n);
// Adds noise through a one-pole low-pass (and a high-pass when `highpass_hz` > 0), with the
// same soft edges as a note.
void noise(SynthBuffer& b, double start, double dur, float amp, float lowpass_hz, float highpass_hz,
           float attack, float decay, Rng& rng, float pan = 0);

// Loop points. Both cut the buffer to `loop_seconds`; the part past it either rings on over
// the start (a tail of notes), or is cross-faded into the start with equal power over
// `fade_seconds` (a texture with no natural end).
void fold_tail_to_start(SynthBuffer& b, double loop_seconds);
void crossfade_to_start(SynthBuffer& b, double loop_seconds, double fade_seconds);

// Scales the buffer to `peak` and hands it over as a sound. Effects fade their very first and
// last samples to zero so they start and end silent; loops keep their edges, which already meet.
SoundRef finish(SynthBuffer& b, float peak, bool fade_edges = true);

}  // namespace qm::audio
