/*
 * Sums enveloped sine partials and filtered noise into a buffer, then shapes that buffer into a
 * sound. Callers create the buffer, layer `tone` and `noise` into it, apply one of the loop
 * functions if it must repeat, and call `finish` last, since that moves the samples out. A loop
 * function works on material past the loop's end, so the buffer has to be longer than the loop for
 * it to do more than cut.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace qm::audio {
namespace {

constexpr double TAU = 6.283185307179586;

}  // namespace

float midi_hz(float m) {
    // Twelve steps double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, (m - 69.0f) / 12.0f);
}

SynthBuffer::SynthBuffer(int r, double seconds, int ch) : rate(r), channels(ch) {
    // Even a zero length gets one silent frame.
    samples.assign(size_t(std::max(1.0, seconds * r)) * size_t(ch), 0.0f);
}

Note note(double start, double dur, float hz, float amp, float decay,
          const std::vector<Partial>& partials, float attack) {
    Note n;
    n.start = start;
    n.dur = dur;
    n.f0 = hz;
    n.amp = amp;
    n.decay = decay;
    n.partials = partials;
    n.attack = attack;
    return n;
}

// A smooth attack, an exponential decay and a short fade at the note's end.
void tone(SynthBuffer& b, const Note& n) {
    const size_t start = size_t(n.start * b.rate);
    const size_t len = size_t(n.dur * b.rate);
    const double dt = 1.0 / b.rate;
    // Short notes spend at most 30% of their length fading: 0.3 s gets the full 12 ms, 0.02 s gets
    // 6 ms.
    const double tail = std::min(0.012, n.dur * 0.3);
    static const std::vector<Partial> SINE = {Partial{}};
    const std::vector<Partial>& parts = n.partials.empty() ? SINE : n.partials;
    const size_t np = parts.size();
    double glide_k = 0;
    // An exponential rate makes the glide even in pitch: 440 to 880 Hz over 0.05 s passes 622 Hz
    // at the halfway point.
    if (n.f1 > 0 && n.glide > 0) glide_k = std::log(double(n.f1) / n.f0) / n.glide;
    const bool steady = glide_k == 0 && n.vibrato <= 0;
    // Steady notes (nearly all of a piece of music) run each partial as a rotating phasor and
    // each decay as a running product: no sin() or exp() per sample. Gliding notes take the
    // exact path.
    std::vector<double> ph(np, 0.0), re(np, 0.0), im(np, 1.0), cr(np), ci(np), dec(np, 1.0), dk(np);
    for (size_t k = 0; k < np; ++k) {
        const double w = TAU * n.f0 * parts[k].ratio * dt;
        cr[k] = std::cos(w);
        ci[k] = std::sin(w);
        re[k] = 0;  // sin(0)
        im[k] = 1;  // cos(0)
        // The factor for one sample; their product falls to 1/e after `decay * decay_mul` seconds.
        dk[k] = std::exp(-dt / (n.decay * parts[k].decay_mul));
    }
    const size_t attack_n = size_t(n.attack * b.rate);
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) * dt;
        // With no attack `attack_n` is 0, so the division by `n.attack` is not reached.
        double a = i < attack_n ? 0.5 - 0.5 * std::cos(3.14159265 * t / n.attack) : 1.0;
        const double left = n.dur - t;
        if (left < tail) a *= 0.5 - 0.5 * std::cos(3.14159265 * left / tail);
        double v = 0;
        if (steady) {
            for (size_t k = 0; k < np; ++k) {
                // Angle addition turns the pair by one sample's phase, with the sine in `re` and
                // the cosine in `im`. Both results need the old pair, hence the temporaries.
                const double nr = re[k] * cr[k] + im[k] * ci[k];
                const double ni = im[k] * cr[k] - re[k] * ci[k];
                re[k] = nr;
                im[k] = ni;
                v += nr * parts[k].amp * (n.sustain + (1.0 - n.sustain) * dec[k]);
                if (i >= attack_n) dec[k] *= dk[k];
            }
        } else {
            double f = n.f0;
            // The `min` holds the pitch at `f1` once the glide is over.
            if (glide_k != 0) f = n.f0 * std::exp(glide_k * std::min(t, double(n.glide)));
            // Vibrato depth grows over the first quarter second, so the note starts on its true
            // pitch.
            if (n.vibrato > 0)
                f *= 1.0 + n.vibrato * std::sin(TAU * 5.5 * t) * std::min(1.0, t * 4);
            for (size_t k = 0; k < np; ++k) {
                // Phase is accumulated because `f` changes; multiplying the current `f` by the
                // elapsed time would bend the pitch wrongly.
                ph[k] += TAU * f * parts[k].ratio * dt;
                v += std::sin(ph[k]) * parts[k].amp * (n.sustain + (1.0 - n.sustain) * dec[k]);
                if (i >= attack_n) dec[k] *= dk[k];
            }
        }
        b.add(start + i, float(v * a * n.amp), n.pan);
    }
}

void noise(SynthBuffer& b, double start, double dur, float amp, float lowpass_hz, float highpass_hz,
           float attack, float decay, Rng& rng, float pan) {
    const size_t s0 = size_t(start * b.rate), len = size_t(dur * b.rate);
    const double dt = 1.0 / b.rate;
    // The share of the gap to the input closed per sample: 1000 Hz at 44100 gives about 0.13.
    const float lp = 1.0f - std::exp(-float(TAU) * lowpass_hz / b.rate);
    const float hp = highpass_hz > 0 ? std::exp(-float(TAU) * highpass_hz / b.rate) : 0.0f;
    float y = 0, low = 0;
    const double tail = std::min(0.01, dur * 0.3);
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) * dt;
        // One draw per sample, so changing a noise's length shifts what later users of the same
        // `rng` get.
        const float x = float(rng.randf() * 2 - 1);
        y += (x - y) * lp;
        float v = y;
        if (hp > 0) {
            // The high-pass is the signal minus its own slow average.
            low = low * hp + y * (1 - hp);
            v = y - low;
        }
        double a = t < attack ? 0.5 - 0.5 * std::cos(3.14159265 * t / attack) : 1.0;
        // The `max` holds the decay at 1 until the attack ends.
        a *= std::exp(-std::max(0.0, t - attack) / decay);
        const double left = dur - t;
        if (left < tail) a *= 0.5 - 0.5 * std::cos(3.14159265 * left / tail);
        b.add(s0 + i, float(v * a * amp), pan);
    }
}

void fold_tail_to_start(SynthBuffer& b, double loop_seconds) {
    const size_t ch = size_t(b.channels);
    const size_t L = std::min(size_t(loop_seconds * b.rate), b.frames());
    // With a 10 s loop in a 12 s buffer, the last 2 s are added onto the first 2 s.
    for (size_t i = L; i < b.frames(); ++i)
        for (size_t c = 0; c < ch; ++c) b.samples[(i - L) * ch + c] += b.samples[i * ch + c];
    b.samples.resize(L * ch);
}

void crossfade_to_start(SynthBuffer& b, double loop_seconds, double fade_seconds) {
    const size_t ch = size_t(b.channels);
    const size_t L = std::min(size_t(loop_seconds * b.rate), b.frames());
    const size_t X = std::min(size_t(fade_seconds * b.rate), b.frames() - L);
    for (size_t i = 0; i < X; ++i) {
        const double k = double(i) / double(X);
        // The squares of the two gains sum to 1, which keeps unrelated textures equally loud. At
        // `i` = 0 the start is wholly frame `L`, the natural successor of the last frame kept, so
        // the seam is continuous.
        const float a = float(std::sin(k * TAU / 4)), e = float(std::cos(k * TAU / 4));
        for (size_t c = 0; c < ch; ++c)
            b.samples[i * ch + c] = b.samples[i * ch + c] * a + b.samples[(L + i) * ch + c] * e;
    }
    b.samples.resize(L * ch);
}

SoundRef finish(SynthBuffer& b, float peak, bool fade_edges) {
    float m = 0;
    for (float v : b.samples) m = std::max(m, std::fabs(v));
    // A silent buffer is left alone, as scaling it would divide by zero.
    if (m > 0)
        for (float& v : b.samples) v *= peak / m;
    // About 2 ms, 88 frames at 44100, and at most a quarter of the sound so the two ramps cannot
    // overlap.
    const size_t fade =
        fade_edges ? std::min<size_t>(size_t(b.rate / 500), b.frames() / 4) : size_t(0);
    for (size_t i = 0; i < fade; ++i) {
        const float k = float(i) / float(fade);
        for (int c = 0; c < b.channels; ++c) {
            b.samples[i * size_t(b.channels) + size_t(c)] *= k;
            b.samples[(b.frames() - 1 - i) * size_t(b.channels) + size_t(c)] *= k;
        }
    }
    auto out = std::make_shared<Sound>();
    out->rate = b.rate;
    out->channels = b.channels;
    out->samples = std::move(b.samples);
    return out;
}

}  // namespace qm::audio
