/*
 * Mixes playing sounds into interleaved stereo floats. The first pool_ voices are shared by
 * play(), which takes an idle one, while open_channel() appends voices that keep their id and are
 * restarted through play_on(). The public calls that touch voices lock mu_, and find() and mix()
 * rely on that lock being held. render() and advance() both move the voices through mix(), so
 * positions, fades and endings progress with or without an output buffer.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace qm::audio {

// 0 dB gives 1 and -20 dB gives 0.1; -80 dB and below is cut to exact silence.
float Mixer::db_to_gain(float db) {
    return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

Mixer::Mixer(int pool_voices, int rate)
    : voices_(size_t(std::max(0, pool_voices))),
      pool_(std::max(0, pool_voices)),
      rate_(rate > 0 ? rate : 44100) {}

// The low 16 bits hold the slot number plus one, so id 0 matches nothing and low bits of 3 mean
// voices_[2]. The bits above hold the generation, which play() raises on reuse, so an old id
// cannot reach the slot's new sound.
Mixer::Voice* Mixer::find(VoiceId v) {
    const size_t idx = size_t(v & 0xFFFF);
    if (idx == 0 || idx > voices_.size()) return nullptr;
    Voice& vc = voices_[idx - 1];
    return vc.gen == uint32_t(v >> 16) ? &vc : nullptr;
}
const Mixer::Voice* Mixer::find(VoiceId v) const {
    return const_cast<Mixer*>(this)->find(v);
}

void Mixer::start(Voice& v, SoundRef s, const PlayParams& p) {
    v.sound = std::move(s);
    // A null or empty sound leaves the voice idle, so play_on() with one silences the channel. It
    // also keeps the length above 0 for the fmod calls in mix().
    v.active = v.sound && v.sound->frames() > 0;
    v.paused = false;
    v.loop = p.loop;
    v.pos = 0;
    v.pitch = std::clamp(p.pitch, 0.05f, 8.0f);
    v.pan = std::clamp(p.pan, -1.0f, 1.0f);
    v.db = p.volume_db;
    // A new sound drops the pause and any fade left by the previous one.
    v.fade_len = v.fade_t = 0;
}

VoiceId Mixer::play(SoundRef s, const PlayParams& p) {
    if (!s || s->frames() == 0) return 0;
    std::lock_guard lock(mu_);
    // A playing voice is never taken over: with the whole pool busy the sound is not played and
    // the result is 0. Paused voices still hold their slot.
    for (size_t i = 0; i < size_t(pool_); ++i) {
        Voice& v = voices_[i];
        if (v.active) continue;
        ++v.gen;
        start(v, std::move(s), p);
        return id_of(i, v.gen);
    }
    return 0;
}

VoiceId Mixer::open_channel() {
    std::lock_guard lock(mu_);
    voices_.emplace_back();
    voices_.back().channel = true;
    return id_of(voices_.size() - 1, voices_.back().gen);
}

void Mixer::play_on(VoiceId channel, SoundRef s, const PlayParams& p) {
    std::lock_guard lock(mu_);
    if (Voice* v = find(channel); v && v->channel) start(*v, std::move(s), p);
}

bool Mixer::playing(VoiceId v) const {
    std::lock_guard lock(mu_);
    const Voice* vc = find(v);
    return vc && vc->active;
}
bool Mixer::paused(VoiceId v) const {
    std::lock_guard lock(mu_);
    const Voice* vc = find(v);
    return vc && vc->active && vc->paused;
}
// The generation stays, so the id still resolves until play() reuses the slot.
void Mixer::stop(VoiceId v) {
    std::lock_guard lock(mu_);
    if (Voice* vc = find(v)) {
        vc->active = false;
        vc->sound.reset();
    }
}
void Mixer::set_paused(VoiceId v, bool on) {
    std::lock_guard lock(mu_);
    if (Voice* vc = find(v)) vc->paused = on;
}
void Mixer::set_volume_db(VoiceId v, float db) {
    std::lock_guard lock(mu_);
    if (Voice* vc = find(v)) {
        vc->db = db;
        // Ends a running fade, which would otherwise overwrite this level at the next block.
        vc->fade_len = vc->fade_t = 0;
    }
}
float Mixer::volume_db(VoiceId v) const {
    std::lock_guard lock(mu_);
    const Voice* vc = find(v);
    return vc ? vc->db : -80.0f;
}
void Mixer::set_pitch(VoiceId v, float pitch) {
    std::lock_guard lock(mu_);
    if (Voice* vc = find(v)) vc->pitch = std::clamp(pitch, 0.05f, 8.0f);
}
float Mixer::pitch(VoiceId v) const {
    std::lock_guard lock(mu_);
    const Voice* vc = find(v);
    return vc ? vc->pitch : 1.0f;
}
void Mixer::fade_to(VoiceId v, float db, float seconds) {
    std::lock_guard lock(mu_);
    Voice* vc = find(v);
    if (!vc) return;
    if (seconds <= 0) {
        vc->db = db;
        vc->fade_len = 0;
        return;
    }
    // Starts from the present level, so a fade begun in the middle of another does not jump.
    // Reaching the target level does not stop the voice, however quiet it is.
    vc->fade_from = vc->db;
    vc->fade_to = db;
    vc->fade_len = seconds;
    vc->fade_t = 0;
}
int Mixer::busy_voices() const {
    std::lock_guard lock(mu_);
    int n = 0;
    for (size_t i = 0; i < size_t(pool_); ++i) n += voices_[i].active ? 1 : 0;
    return n;
}
void Mixer::set_master_db(float db) {
    std::lock_guard lock(mu_);
    master_db_ = db;
}
void Mixer::set_muted(bool on) {
    std::lock_guard lock(mu_);
    muted_ = on;
}
bool Mixer::muted() const {
    std::lock_guard lock(mu_);
    return muted_;
}

void Mixer::render(float* out, int frames) {
    std::lock_guard lock(mu_);
    // `out` must hold two floats per frame, and it is cleared because mix() adds to it.
    if (out) std::fill(out, out + size_t(frames) * 2, 0.0f);
    mix(out, frames);
    if (!out) return;
    // Muting only zeroes the output. The voices have already moved on, so after unmuting they are
    // heard where they would have been.
    const float master = muted_ ? 0.0f : db_to_gain(master_db_);
    for (size_t i = 0; i < size_t(frames) * 2; ++i) {
        // A soft knee instead of a hard clip when many loud effects pile up.
        float x = out[i] * master;
        out[i] = x > 0.8f || x < -0.8f ? std::tanh(x) : x;
    }
}

void Mixer::advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(mu_);
    double frames = seconds * rate_;
    while (frames >= 1) {
        // 1/60 s at a rate of 44100 is 735 frames. Long spans are cut into pieces of at most a
        // million so that the count fits an int.
        const int n = int(std::min(frames, 1.0e6));
        mix(nullptr, n);
        frames -= n;
    }
}

void Mixer::mix(float* out, int frames) {
    const double dt = 1.0 / rate_;
    // Gains change in small blocks: smooth enough for fades, cheap enough for 14 voices.
    constexpr int BLOCK = 64;
    for (Voice& v : voices_) {
        if (!v.active || v.paused || !v.sound) continue;
        const Sound& s = *v.sound;
        // Source frames per output frame: a 22050 Hz sound at pitch 1 and an output rate of 44100
        // advances by 0.5.
        const double step = double(s.rate) / rate_ * v.pitch;
        const double len = double(s.frames());
        for (int f0 = 0; f0 < frames && v.active; f0 += BLOCK) {
            const int n = std::min(BLOCK, frames - f0);
            if (v.fade_len > 0) {
                // Fades move in decibels, not in gain: halfway from 0 to -20 dB is -10 dB, a gain
                // of about 0.32. Capping the time makes the last block land on the target. A
                // paused voice is skipped above, so its fade waits too.
                v.fade_t = std::min(v.fade_len, v.fade_t + n * dt);
                v.db = v.fade_from + (v.fade_to - v.fade_from) * float(v.fade_t / v.fade_len);
                if (v.fade_t >= v.fade_len) v.fade_len = 0;
            }
            if (!out) {
                v.pos += step * n;
                if (v.pos >= len) {
                    if (v.loop)
                        v.pos = std::fmod(v.pos, len);
                    else
                        v.active = false;
                }
                continue;
            }
            const float g = db_to_gain(v.db);
            // Constant-power pan, scaled so that the centre keeps the full gain on both sides;
            // hard left gives about 1.41 on the left and 0 on the right.
            const float gl = g * std::sqrt(0.5f * (1.0f - v.pan)) * 1.41421356f;
            const float gr = g * std::sqrt(0.5f * (1.0f + v.pan)) * 1.41421356f;
            for (int i = 0; i < n; ++i) {
                if (v.pos >= len) {
                    if (!v.loop) {
                        v.active = false;
                        break;
                    }
                    // fmod rather than one subtraction, since a high pitch on a very short sound
                    // can pass the end more than once in a step.
                    v.pos = std::fmod(v.pos, len);
                }
                const size_t i0 = size_t(v.pos);
                // The neighbour for linear interpolation. Past the last frame a loop blends into
                // frame 0 and a one-shot repeats its last frame, so nothing is read beyond the
                // samples.
                const size_t i1 = i0 + 1 < s.frames() ? i0 + 1 : (v.loop ? 0 : i0);
                const float t = float(v.pos - double(i0));
                float l, r;
                if (s.channels == 2) {
                    l = s.samples[i0 * 2] + (s.samples[i1 * 2] - s.samples[i0 * 2]) * t;
                    r = s.samples[i0 * 2 + 1] + (s.samples[i1 * 2 + 1] - s.samples[i0 * 2 + 1]) * t;
                } else {
                    l = r = s.samples[i0] + (s.samples[i1] - s.samples[i0]) * t;
                }
                out[size_t(f0 + i) * 2] += l * gl;
                out[size_t(f0 + i) * 2 + 1] += r * gr;
                v.pos += step;
            }
        }
        // Lets go of the sound data once a voice has ended, so an idle slot does not keep it in
        // memory.
        if (!v.active) v.sound.reset();
    }
}

}  // namespace qm::audio
