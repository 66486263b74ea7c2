// The mixer (voice limit, volume in dB, pitch, loops, fades, mute), WAV files, the devices and
// the synthesiser, checked by their numbers since a test cannot listen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/mixer.h"
#include "engine/audio/sound.h"
#include "engine/audio/synth.h"
#include "engine/core/random.h"
#include "support/temp_dir.h"

using namespace qm::audio;

namespace {

SoundRef constant(float value, double seconds, int rate = 44100) {
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->samples.assign(size_t(seconds * rate), value);
    return s;
}

float peak_of(Mixer& m, int frames) {
    std::vector<float> buf(size_t(frames) * 2);
    m.render(buf.data(), frames);
    float p = 0;
    for (float v : buf) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace

TEST(Mixer, TheThirteenthEffectIsDroppedNotQueued) {
    Mixer m(12);
    const SoundRef s = constant(0.1f, 0.5);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(m.play(s));
    for (VoiceId id : ids) EXPECT_NE(id, 0u);
    EXPECT_EQ(m.busy_voices(), 12);
    EXPECT_EQ(m.play(s), 0u);
    // Channels for music and the sea do not take pool voices.
    const VoiceId music = m.open_channel();
    m.play_on(music, s, {.volume_db = -16, .loop = true});
    EXPECT_TRUE(m.playing(music));
    EXPECT_EQ(m.play(s), 0u);
    // Once the effects end, voices are free again; the dropped play never shows up.
    m.advance(0.6);
    EXPECT_EQ(m.busy_voices(), 0);
    EXPECT_TRUE(m.playing(music));  // looping
    const VoiceId again = m.play(s);
    EXPECT_NE(again, 0u);
    // A stale handle (the voice ended and was reused) does not touch the new sound.
    m.stop(ids[0]);
    EXPECT_TRUE(m.playing(again));
    EXPECT_EQ(m.play(nullptr), 0u);
}

TEST(Mixer, VolumeInDecibelsMuteAndMaster) {
    Mixer m(4);
    m.play(constant(0.5f, 1.0), {.volume_db = -6.0206f});
    EXPECT_NEAR(peak_of(m, 256), 0.25f, 1e-3f);
    m.set_master_db(-6.0206f);
    EXPECT_NEAR(peak_of(m, 256), 0.125f, 1e-3f);
    m.set_muted(true);
    EXPECT_EQ(peak_of(m, 256), 0.0f);
    m.set_muted(false);
    m.set_master_db(0);
    EXPECT_NEAR(peak_of(m, 256), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(Mixer::db_to_gain(0), 1.0f);
    EXPECT_FLOAT_EQ(Mixer::db_to_gain(-100), 0.0f);
    // Mute keeps time moving: a muted effect still ends on time.
    Mixer q(2);
    const VoiceId v = q.play(constant(0.5f, 0.1));
    q.set_muted(true);
    peak_of(q, 44100 / 5);
    EXPECT_FALSE(q.playing(v));
}

TEST(Mixer, PitchShortensTheSoundAndLoopsWrap) {
    Mixer m(2);
    const VoiceId fast = m.play(constant(0.2f, 1.0), {.pitch = 2.0f});
    const VoiceId normal = m.play(constant(0.2f, 1.0));
    m.advance(0.55);
    EXPECT_FALSE(m.playing(fast));
    EXPECT_TRUE(m.playing(normal));
    m.set_paused(normal, true);
    m.advance(1.0);
    EXPECT_TRUE(m.playing(normal));  // paused: still there, not advanced
    m.set_paused(normal, false);
    m.advance(0.5);
    EXPECT_FALSE(m.playing(normal));

    // A 44.1 kHz sound on a 22.05 kHz mixer lasts as long in seconds.
    Mixer low(1, 22050);
    const VoiceId l = low.play(constant(0.2f, 1.0));
    low.advance(0.9);
    EXPECT_TRUE(low.playing(l));
    low.advance(0.2);
    EXPECT_FALSE(low.playing(l));

    const VoiceId loop = m.play(constant(0.3f, 0.1), {.loop = true});
    m.advance(3.0);
    EXPECT_TRUE(m.playing(loop));
    EXPECT_NEAR(peak_of(m, 512), 0.3f, 1e-3f);
}

TEST(Mixer, FadesMoveEvenlyInDecibels) {
    Mixer m(1);
    const VoiceId ch = m.open_channel();
    m.play_on(ch, constant(0.5f, 10), {.volume_db = -40, .loop = true});
    m.fade_to(ch, -16, 2.0f);
    m.advance(1.0);
    EXPECT_NEAR(m.volume_db(ch), -28, 0.2f);
    m.advance(1.5);
    EXPECT_NEAR(m.volume_db(ch), -16, 1e-3f);
    m.set_volume_db(ch, -6);
    EXPECT_FLOAT_EQ(m.volume_db(ch), -6);
}

TEST(Wav, RoundTripAndBadFiles) {
    TempDir tmp;
    Sound s;
    s.rate = 22050;
    s.channels = 2;
    for (int i = 0; i < 1000; ++i) {
        s.samples.push_back(std::sin(i * 0.05f) * 0.5f);
        s.samples.push_back(-0.25f);
    }
    ASSERT_TRUE(write_wav(tmp.file("a.wav"), s));
    const SoundRef back = load_wav(tmp.file("a.wav"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rate, 22050);
    EXPECT_EQ(back->channels, 2);
    ASSERT_EQ(back->frames(), 1000u);
    EXPECT_NEAR(back->samples[2 * 100], s.samples[2 * 100], 1e-4f);
    EXPECT_NEAR(back->samples[1], -0.25f, 1e-4f);

    EXPECT_FALSE(load_wav(tmp.file("missing.wav")));
    EXPECT_FALSE(parse_wav("RIFF....WAVEjunk"));
    EXPECT_FALSE(parse_wav(""));
    // A file cut off inside its data still gives what it has.
    std::string bytes;
    {
        FILE* f = std::fopen(tmp.file("a.wav").c_str(), "rb");
        ASSERT_TRUE(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    const SoundRef cut = parse_wav(bytes.substr(0, 44 + 400));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->frames(), 100u);

    // By extension; a WAV under an .ogg name, garbage and unknown kinds are refused.
    EXPECT_TRUE(load_sound(tmp.file("a.wav")));
    EXPECT_FALSE(parse_ogg(bytes));
    EXPECT_FALSE(parse_ogg("OggS and then nonsense"));
    EXPECT_FALSE(load_sound(tmp.file("a.mp3")));
    EXPECT_FALSE(load_ogg(tmp.file("missing.ogg")));
}

TEST(AudioDevice, NullDeviceNeedsNoSdlAndSdlDummyDevicePullsSound) {
    Mixer m(4);
    NullAudioDevice null;
    EXPECT_TRUE(null.start(m));
    EXPECT_TRUE(null.is_null());

    // SDL's dummy driver: a real SDL device that makes no sound (the test command sets it too).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto dev = make_sdl_audio_device();
    if (!dev->start(m)) GTEST_SKIP() << "no SDL audio driver here";
    const VoiceId v = m.play(constant(0.2f, 0.05));
    for (int i = 0; i < 200 && m.playing(v); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(m.playing(v));
    dev->stop();
}

TEST(Synth, NotesAndNoiseStartAndEndSilentAtTheirPitch) {
    SynthBuffer b(44100, 0.5, 1);
    tone(b, note(0.1, 0.3, 440, 0.5f, 0.2f, {}));
    const size_t on = 4410, off = 4410 + 13230;
    for (size_t i = 0; i < on; ++i) ASSERT_EQ(b.samples[i], 0.0f) << i;
    for (size_t i = off; i < b.frames(); ++i) ASSERT_EQ(b.samples[i], 0.0f) << i;
    EXPECT_LT(std::fabs(b.samples[on]), 1e-4f);
    EXPECT_LT(std::fabs(b.samples[off - 1]), 1e-3f);
    int rising = 0;  // over 0.2 s in the middle of the note
    for (size_t i = 6615; i < 6615 + 8820; ++i)
        if (b.samples[i - 1] < 0 && b.samples[i] >= 0) ++rising;
    EXPECT_NEAR(rising, 88, 1);

    // A steady note takes the fast path (phasors, running decays); a vanishing vibrato forces
    // the exact one. They must sound the same.
    const std::vector<Partial> timbre = {{1, 1, 1}, {2.76f, 0.45f, 0.5f}, {5.4f, 0.25f, 0.3f}};
    SynthBuffer fast(44100, 1.0, 1), exact(44100, 1.0, 1);
    Note n = note(0.05, 0.9, 523.25f, 0.5f, 0.3f, timbre);
    n.sustain = 0.2f;
    tone(fast, n);
    n.vibrato = 1e-9f;
    tone(exact, n);
    float worst = 0;
    for (size_t i = 0; i < fast.samples.size(); ++i)
        worst = std::max(worst, std::fabs(fast.samples[i] - exact.samples[i]));
    EXPECT_LT(worst, 1e-4f);

    // Noise is the seed's own, every time, with the same soft edges.
    auto noisy = [](uint64_t seed) {
        SynthBuffer nb(44100, 0.2, 1);
        qm::Rng rng(seed);
        noise(nb, 0, 0.2, 0.5f, 3000, 300, 0.005f, 0.1f, rng);
        return nb.samples;
    };
    const std::vector<float> a = noisy(7);
    EXPECT_EQ(a, noisy(7));
    EXPECT_NE(a, noisy(8));
    EXPECT_LT(std::fabs(a.front()), 1e-3f);
    EXPECT_LT(std::fabs(a.back()), 1e-3f);
    for (float v : a) ASSERT_TRUE(std::isfinite(v));
}

TEST(Synth, PanKeepsThePowerAndFinishScalesToThePeak) {
    SynthBuffer b(1000, 1.0, 2);
    b.add(10, 1.0f, -1);
    b.add(20, 1.0f, 0);
    b.add(30, 1.0f, 0.5f);
    b.add(5000, 1.0f);  // past the end: dropped
    for (size_t f : {10, 20, 30}) {
        const float l = b.samples[f * 2], r = b.samples[f * 2 + 1];
        EXPECT_NEAR(l * l + r * r, 2.0f, 1e-3f) << f;
    }
    EXPECT_EQ(b.samples[20 * 2 + 1], b.samples[20 * 2]);
    EXPECT_NEAR(b.samples[10 * 2 + 1], 0.0f, 1e-6f);
    EXPECT_GT(b.samples[30 * 2 + 1], b.samples[30 * 2]);

    for (bool fade : {true, false}) {
        SynthBuffer m(1000, 0.1, 1);
        for (size_t i = 0; i < m.frames(); ++i) m.samples[i] = 2.0f;
        const SoundRef s = finish(m, 0.8f, fade);
        ASSERT_EQ(s->frames(), 100u);
        EXPECT_EQ(s->rate, 1000);
        EXPECT_FLOAT_EQ(analyse(*s).peak, 0.8f);
        // Effects start and end silent; loops keep their edges for the join.
        EXPECT_FLOAT_EQ(s->samples.front(), fade ? 0.0f : 0.8f);
        EXPECT_FLOAT_EQ(s->samples.back(), fade ? 0.0f : 0.8f);
        EXPECT_FLOAT_EQ(s->samples[50], 0.8f);
    }
    SynthBuffer silent(1000, 0.1, 1);
    EXPECT_EQ(analyse(*finish(silent, 0.8f)).peak, 0.0f);
}

TEST(Synth, LoopJoinsCutToTheLoopAndCarryTheEndOverTheStart) {
    // A ringing tail past the loop sounds again at the start.
    SynthBuffer tail(1000, 1.5, 2);
    tail.samples[1200 * 2] = 0.5f;
    tail.samples[1200 * 2 + 1] = -0.5f;
    tail.samples[200 * 2] = 0.25f;
    fold_tail_to_start(tail, 1.0);
    ASSERT_EQ(tail.frames(), 1000u);
    EXPECT_FLOAT_EQ(tail.samples[200 * 2], 0.75f);
    EXPECT_FLOAT_EQ(tail.samples[200 * 2 + 1], -0.5f);

    // A cross-fade starts where the cut-off end went on and ends where the start was, with
    // equal power halfway.
    SynthBuffer sea(1000, 1.5, 1);
    for (size_t i = 0; i < sea.frames(); ++i) sea.samples[i] = i < 1000 ? 0.5f : -0.25f;
    crossfade_to_start(sea, 1.0, 0.5);
    ASSERT_EQ(sea.frames(), 1000u);
    EXPECT_FLOAT_EQ(sea.samples[0], -0.25f);
    EXPECT_NEAR(sea.samples[250], (0.5f - 0.25f) * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(sea.samples[499], 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(sea.samples[500], 0.5f);
    EXPECT_FLOAT_EQ(sea.samples[999], 0.5f);
}
