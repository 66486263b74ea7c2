// The mixer (voice limit, volume in dB, pitch, loops, fades, mute), WAV files and the devices,
// checked by their numbers since a test cannot listen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/mixer.h"
#include "engine/audio/sound.h"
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
