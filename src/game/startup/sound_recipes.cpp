#include "game/startup/sound_recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/audio/synth.h"
#include "engine/core/random.h"

using qm::audio::crossfade_to_start;
using qm::audio::finish;
using qm::audio::fold_tail_to_start;
using qm::audio::midi_hz;
using qm::audio::noise;
using qm::audio::note;
using qm::audio::Note;
using qm::audio::Partial;
using qm::audio::SoundRef;
using qm::audio::SynthBuffer;
using qm::audio::tone;

namespace {

constexpr double TAU = 6.283185307179586;

const std::vector<Partial> BELL = {
    {1, 1, 1}, {2.76f, 0.45f, 0.5f}, {5.4f, 0.25f, 0.3f}, {8.93f, 0.1f, 0.2f}};
const std::vector<Partial> MARIMBA = {{1, 1, 1}, {4.0f, 0.35f, 0.25f}, {9.2f, 0.08f, 0.12f}};
const std::vector<Partial> WARM = {{1, 1, 1}, {2, 0.3f, 0.7f}, {3, 0.12f, 0.5f}};
const std::vector<Partial> BRASS = {{1, 1, 1},       {2, 0.55f, 0.9f}, {3, 0.35f, 0.8f},
                                    {4, 0.2f, 0.7f}, {5, 0.12f, 0.6f}, {6, 0.06f, 0.5f}};
const std::vector<Partial> SOFT_SQUARE = {{1, 1, 1}, {3, 0.3f, 0.7f}, {5, 0.12f, 0.5f}};

// What every take of an effect starts from. Each take is a little higher or lower (`vk`), so
// repeated plays do not sound mechanical, and its noise is its own.
struct Take {
    int variant;
    int rate;
    float vk;
    qm::Rng& rng;
};

SoundRef plop(const Take& t) {
    SynthBuffer b(t.rate, 0.32, 1);
    Note n = note(0, 0.22, 260 * t.vk, 0.8f, 0.06f, {{1, 1, 1}, {2, 0.15f, 0.5f}}, 0.002f);
    n.f1 = 980 * t.vk;
    n.glide = 0.07f;
    tone(b, n);
    Note n2 = n;
    n2.start = 0.045;
    n2.f0 = 420 * t.vk;
    n2.f1 = 1400 * t.vk;
    n2.amp = 0.35f;
    n2.decay = 0.04f;
    tone(b, n2);
    noise(b, 0.0, 0.3, 0.18f, 2500, 300, 0.004f, 0.07f, t.rng);
    return finish(b, 0.8f);
}

SoundRef pick(const Take& t) {
    SynthBuffer b(t.rate, 0.25, 1);
    Note n = note(0, 0.24, 660 * t.vk, 0.7f, 0.07f, {{1, 1, 1}, {2, 0.3f, 0.5f}, {3, 0.1f, 0.3f}});
    n.f1 = 720 * t.vk;
    n.glide = 0.04f;
    tone(b, n);
    noise(b, 0, 0.03, 0.1f, 6000, 1500, 0.001f, 0.008f, t.rng);
    return finish(b, 0.75f);
}

SoundRef drop(const Take& t) {
    SynthBuffer b(t.rate, 0.3, 1);
    Note n = note(0, 0.28, 170 * t.vk, 0.9f, 0.08f, {{1, 1, 1}, {2.7f, 0.18f, 0.4f}}, 0.003f);
    n.f1 = 105 * t.vk;
    n.glide = 0.09f;
    tone(b, n);
    noise(b, 0, 0.12, 0.35f, 900, 120, 0.002f, 0.03f, t.rng);
    return finish(b, 0.8f);
}

SoundRef coin(const Take& t) {
    SynthBuffer b(t.rate, 0.5, 1);
    const std::vector<Partial> p = {{1, 1, 1}, {2, 0.22f, 0.6f}, {3, 0.08f, 0.4f}};
    tone(b, note(0, 0.09, midi_hz(83) * t.vk, 0.55f, 0.08f, p, 0.002f));
    tone(b, note(0.075, 0.42, midi_hz(88) * t.vk, 0.6f, 0.14f, p, 0.002f));
    return finish(b, 0.75f);
}

SoundRef buy(const Take& t) {
    SynthBuffer b(t.rate, 0.7, 1);
    const float ns[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i)
        tone(b, note(i * 0.06, 0.4, midi_hz(ns[i]) * t.vk, 0.5f, 0.12f, MARIMBA, 0.003f));
    tone(b, note(0.2, 0.48, midi_hz(96) * t.vk, 0.25f, 0.15f, BELL, 0.003f));
    return finish(b, 0.75f);
}

SoundRef ting(const Take& t) {
    SynthBuffer b(t.rate, 1.1, 1);
    tone(b, note(0, 1.08, midi_hz(93) * t.vk, 0.6f, 0.35f, BELL, 0.002f));
    tone(b, note(0.0, 1.0, midi_hz(100) * t.vk, 0.18f, 0.25f, BELL, 0.002f));
    return finish(b, 0.7f);
}

SoundRef fanfare(const Take& t) {
    SynthBuffer b(t.rate, 1.5, 1);
    const float root = 72 + float(t.variant % 3) * 2;  // C, D or E major
    const float ns[] = {root, root + 4, root + 7};
    for (int i = 0; i < 3; ++i) {
        Note n = note(i * 0.11, 0.22, midi_hz(ns[i]), 0.35f, 0.3f, BRASS, 0.012f);
        n.sustain = 0.4f;
        tone(b, n);
    }
    for (float m : {root, root + 4, root + 7, root + 12}) {
        Note n = note(0.34, 1.1, midi_hz(m), 0.28f, 0.45f, BRASS, 0.02f);
        n.vibrato = 0.004f;
        n.sustain = 0.25f;
        tone(b, n);
    }
    tone(b, note(0.34, 1.1, midi_hz(root + 24), 0.12f, 0.4f, BELL, 0.003f));
    return finish(b, 0.8f);
}

SoundRef deny(const Take& t) {
    SynthBuffer b(t.rate, 0.42, 1);
    tone(b, note(0, 0.14, midi_hz(64), 0.5f, 0.12f, SOFT_SQUARE, 0.006f));
    tone(b, note(0.13, 0.28, midi_hz(60), 0.5f, 0.12f, SOFT_SQUARE, 0.006f));
    return finish(b, 0.65f);
}

SoundRef click(const Take& t) {
    SynthBuffer b(t.rate, 0.05, 1);
    tone(b, note(0, 0.045, 1750 * t.vk, 0.6f, 0.01f, {{1, 1, 1}, {2.1f, 0.3f, 0.6f}}, 0.0015f));
    return finish(b, 0.6f);
}

// A lid: up when it opens, down when it closes.
SoundRef lid(const Take& t, bool up) {
    SynthBuffer b(t.rate, 0.3, 1);
    Note n = note(0, 0.28, midi_hz(up ? 79 : 84), 0.55f, 0.1f, WARM, 0.005f);
    n.f1 = midi_hz(up ? 84 : 79);
    n.glide = 0.12f;
    tone(b, n);
    noise(b, 0, 0.2, 0.08f, 3000, 600, 0.04f, 0.06f, t.rng);
    return finish(b, 0.65f);
}

SoundRef opening(const Take& t) {
    return lid(t, true);
}

SoundRef closing(const Take& t) {
    return lid(t, false);
}

SoundRef chest(const Take& t) {
    SynthBuffer b(t.rate, 1.0, 1);
    Note th = note(0, 0.3, 130, 0.8f, 0.08f, {{1, 1, 1}, {2.3f, 0.2f, 0.4f}}, 0.003f);
    th.f1 = 80;
    th.glide = 0.1f;
    tone(b, th);
    noise(b, 0, 0.25, 0.3f, 1800, 200, 0.003f, 0.05f, t.rng);
    const float ns[] = {91, 95, 98, 103};
    for (int i = 0; i < 4; ++i)
        tone(b, note(0.12 + i * 0.05, 0.7, midi_hz(ns[i]), 0.25f, 0.18f, BELL, 0.002f));
    return finish(b, 0.8f);
}

SoundRef levelup(const Take& t) {
    SynthBuffer b(t.rate, 1.4, 1);
    const float ns[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        tone(b, note(i * 0.09, 0.35, midi_hz(ns[i]), 0.45f, 0.09f, WARM, 0.003f));
    for (float m : {84.0f, 88.0f, 91.0f})
        tone(b, note(0.47, 0.9, midi_hz(m), 0.3f, 0.28f, MARIMBA, 0.003f));
    return finish(b, 0.8f);
}

SoundRef tin(const Take& t) {
    SynthBuffer b(t.rate, 0.5, 1);
    const std::vector<Partial> p = {
        {1, 1, 1}, {2.2f, 0.7f, 0.6f}, {3.62f, 0.45f, 0.4f}, {4.82f, 0.3f, 0.28f}};
    tone(b, note(0, 0.48, 1100 * t.vk, 0.5f, 0.18f, p, 0.0015f));
    noise(b, 0, 0.05, 0.15f, 8000, 2000, 0.001f, 0.01f, t.rng);
    return finish(b, 0.7f);
}

struct Recipe {
    std::string_view name;
    SoundRef (*make)(const Take&);
};

// One row per effect; effect_names() lists them in this order.
constexpr Recipe RECIPES[] = {
    {"plop", plop},       {"pick", pick},    {"drop", drop},       {"coin", coin},
    {"buy", buy},         {"ting", ting},    {"fanfare", fanfare}, {"deny", deny},
    {"click", click},     {"open", opening}, {"close", closing},   {"chest", chest},
    {"levelup", levelup}, {"tin", tin},
};

struct TrackDef {
    float bpm;
    int root;  // midi note of the key's tonic (octave 4)
    bool minor;
    int chords[4];  // scale degrees (0-based) of the four bars' chords
    const std::vector<Partial>* lead;
    float lead_decay;
    uint64_t seed;
};

const TrackDef TRACKS[] = {
    {104, 60, false, {0, 4, 5, 3}, &MARIMBA, 0.22f, 11},  // C: I V vi IV, bright and bouncy
    {92, 65, false, {0, 3, 1, 4}, &WARM, 0.3f, 23},       // F: I IV ii V, a village stroll
    {110, 62, true, {0, 6, 5, 6}, &WARM, 0.18f, 37},      // D minor: i VII VI VII, a jig
    {80, 57, true, {0, 5, 2, 6}, &BELL, 0.6f, 41},        // A minor: i VI III VII, snowfall
};

int scale_note(const TrackDef& t, int degree) {
    static const int MAJOR[] = {0, 2, 4, 5, 7, 9, 11};
    static const int MINOR[] = {0, 2, 3, 5, 7, 8, 10};
    const int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int d = ((degree % 7) + 7) % 7;
    return t.root + 12 * oct + (t.minor ? MINOR[d] : MAJOR[d]);
}

}  // namespace

namespace sound_recipes {

const std::vector<std::string>& effect_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : RECIPES) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

SoundRef effect(std::string_view name, int variant, int rate) {
    variant = std::max(0, variant);
    if (rate <= 0) rate = 44100;
    for (const Recipe& r : RECIPES) {
        if (r.name != name) continue;
        qm::Rng rng(qm::hash_text(name) + uint64_t(variant) * 7919);
        return r.make(Take{variant, rate, 1.0f + 0.03f * float((variant % 3) - 1), rng});
    }
    return nullptr;
}

SoundRef music(int track, int rate) {
    if (rate <= 0) rate = 44100;
    const TrackDef& t = TRACKS[((track % 4) + 4) % 4];
    qm::Rng rng(t.seed);
    const double beat = 60.0 / t.bpm;
    const int bars = 8;
    const double len = bars * 4 * beat;
    const double tail = 2.5;
    SynthBuffer b(rate, len + tail, 2);

    int lead_deg = 7;  // the melody wanders around the tonic an octave up
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = t.chords[bar % 4];
        const double t0 = bar * 4 * beat;
        // Pad: the chord's three notes, slowly swelling, slightly detuned for warmth.
        for (int k = 0; k < 3; ++k) {
            const float hz = midi_hz(float(scale_note(t, chord + 2 * k)));
            for (float det : {0.998f, 1.002f}) {
                Note n = note(t0, 4 * beat + 0.6, hz * det, 0.045f, 2.0f, WARM, 0.35f);
                n.sustain = 0.6f;
                n.pan = det < 1 ? -0.35f : 0.35f;
                tone(b, n);
            }
        }
        // Bass on beats one and three, with a passing fifth on the last eighth of the bar.
        const float bass = midi_hz(float(scale_note(t, chord) - 24));
        tone(b, note(t0, 1.8 * beat, bass, 0.32f, 0.5f, WARM, 0.006f));
        tone(b, note(t0 + 2 * beat, 1.4 * beat, bass, 0.26f, 0.45f, WARM, 0.006f));
        tone(b, note(t0 + 3.5 * beat, 0.5 * beat, midi_hz(float(scale_note(t, chord + 4) - 24)),
                     0.2f, 0.3f, WARM, 0.006f));
        // Soft shaker on the off-beats and a gentle kick on one.
        for (int e = 0; e < 8; ++e)
            if (e % 2 == 1)
                noise(b, t0 + e * 0.5 * beat, 0.09, 0.05f, 9000, 4000, 0.003f, 0.025f, rng, 0.25f);
        Note kick = note(t0, 0.25, 90, 0.35f, 0.09f, {}, 0.003f);
        kick.f1 = 50;
        kick.glide = 0.08f;
        tone(b, kick);
        // Lead: eighth notes on a pentatonic walk, landing on chord tones on strong beats;
        // the last bar of each half resolves to the tonic and rests.
        static const bool RHYTHM[4][8] = {{1, 0, 1, 1, 1, 0, 1, 0},
                                          {1, 1, 0, 1, 1, 0, 0, 1},
                                          {1, 0, 1, 0, 1, 1, 1, 0},
                                          {1, 0, 0, 1, 1, 0, 1, 1}};
        const bool* rhythm = RHYTHM[size_t(rng.index(4))];
        for (int e = 0; e < 8; ++e) {
            if (!rhythm[e]) continue;
            if (bar % 4 == 3 && e >= 4) break;
            if (e % 4 == 0) {
                // A chord tone near the current note.
                const int base = chord + 7;
                int best = base;
                for (int k = -2; k <= 4; k += 2)
                    if (std::abs(base + k - lead_deg) < std::abs(best - lead_deg)) best = base + k;
                lead_deg = best;
            } else {
                lead_deg += int(rng.randi_range(-2, 2));
                const int d = ((lead_deg % 7) + 7) % 7;
                // Skip the fourth and seventh degrees: pentatonic, never a clash.
                if (d == 3 || d == 6) lead_deg += (rng.randf() < 0.5 ? -1 : 1);
                lead_deg = std::clamp(lead_deg, 4, 13);
            }
            if (bar % 4 == 3 && e == 0) lead_deg = 7;
            const float hz = midi_hz(float(scale_note(t, lead_deg)));
            Note n = note(t0 + e * 0.5 * beat, 0.9 * beat + t.lead_decay, hz, 0.16f, t.lead_decay,
                          *t.lead, 0.004f);
            n.pan = 0.15f;
            tone(b, n);
            // A quiet echo a dotted eighth later, to the other side.
            Note echo = n;
            echo.start += 0.75 * beat;
            echo.amp *= 0.3f;
            echo.pan = -0.4f;
            tone(b, echo);
        }
    }
    // The ringing tail carries on over the start, so the loop point is seamless.
    fold_tail_to_start(b, len);
    return finish(b, 0.8f, false);
}

SoundRef sea(int rate) {
    if (rate <= 0) rate = 44100;
    qm::Rng rng(0x5EA);
    const double len = 16.0, xf = 2.0;
    SynthBuffer b(rate, len + xf, 2);
    // Waves: each a swell of filtered noise rising over a second or two and falling back
    // slowly, left and right a little apart, over a constant low wash.
    for (int c = 0; c < 2; ++c) {
        float y1 = 0, y2 = 0;
        const float lp1 = 1.0f - std::exp(-float(TAU) * 420.0f / rate);
        const float lp2 = 1.0f - std::exp(-float(TAU) * 1400.0f / rate);
        std::vector<double> wave_t, wave_amp;
        for (double wt = c * 0.7; wt < len + xf; wt += 4.2 + rng.randf() * 2.2) {
            wave_t.push_back(wt);
            wave_amp.push_back(0.6 + rng.randf() * 0.4);
        }
        for (size_t i = 0; i < b.frames(); ++i) {
            const double t = double(i) / rate;
            const float x = float(rng.randf() * 2 - 1);
            y1 += (x - y1) * lp1;
            y2 += (x - y2) * lp2;
            double env = 0.25;
            for (size_t w = 0; w < wave_t.size(); ++w) {
                const double d = t - wave_t[w];
                if (d < 0 || d > 6) continue;
                const double rise = 1.0 - std::exp(-d / 0.6);
                env += wave_amp[w] * rise * std::exp(-d / 1.6);
            }
            b.samples[i * 2 + size_t(c)] = float((y1 * 2.2 + y2 * 0.6 * env) * env);
        }
    }
    // The extra end fades into the start: no seam when it loops.
    crossfade_to_start(b, len, xf);
    return finish(b, 0.8f, false);
}

}  // namespace sound_recipes
