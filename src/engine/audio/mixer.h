#pragma once
// A software mixer: a fixed pool of voices for effects plus dedicated channels for streams
// (music, ambience), each with a volume in decibels, a pitch factor (played faster and higher),
// looping, fades and pausing, under a master volume with a mute.
//
// The mixer does not own a sound card. An `AudioDevice` pulls mixed frames from it: the SDL
// device from its audio thread, the null device never (a headless run calls `advance` every
// frame so voices still end and fades still run on time, without mixing a single sample).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/sound.h"

namespace qm::audio {

struct PlayParams {
    float volume_db = 0;
    float pitch = 1;
    bool loop = false;
    float pan = 0;  // -1 left .. 1 right
};

// A voice handle; 0 is "none". Handles of a finished pool voice go stale: calls on them do
// nothing, even after the voice plays something else.
using VoiceId = uint64_t;

class Mixer {
public:
    explicit Mixer(int pool_voices = 12, int rate = 44100);

    int rate() const { return rate_; }
    int pool_size() const { return pool_; }

    // An effect on the first idle pool voice; 0 (nothing played) when every voice is busy:
    // a play that finds no voice is dropped, never queued.
    VoiceId play(SoundRef s, const PlayParams& p = {});
    // A dedicated channel outside the pool (music, ambience). Its id stays valid for ever;
    // `play_on` replaces whatever it was playing.
    VoiceId open_channel();
    void play_on(VoiceId channel, SoundRef s, const PlayParams& p = {});

    bool playing(VoiceId v) const;  // has a sound and is not finished (paused counts)
    bool paused(VoiceId v) const;
    void stop(VoiceId v);
    void set_paused(VoiceId v, bool on);
    void set_volume_db(VoiceId v, float db);
    float volume_db(VoiceId v) const;
    void set_pitch(VoiceId v, float pitch);
    float pitch(VoiceId v) const;  // 1 for a voice that is gone
    // From the current volume to `db` over `seconds` (even in decibels, so it sounds even).
    void fade_to(VoiceId v, float db, float seconds);
    int busy_voices() const;  // pool voices playing

    void set_master_db(float db);
    void set_muted(bool on);
    bool muted() const;

    // Mixes `frames` stereo frames (interleaved float) into `out`, overwriting it. Called by
    // the audio device, on its own thread.
    void render(float* out, int frames);
    // Moves time on without producing sound: the null device's stand-in for `render`.
    void advance(double seconds);

    static float db_to_gain(float db);

private:
    struct Voice {
        SoundRef sound;
        uint32_t gen = 1;
        bool active = false, paused = false, loop = false, channel = false;
        double pos = 0;  // frames into the sound
        float pitch = 1, pan = 0;
        float db = 0, fade_from = 0, fade_to = 0;
        double fade_len = 0, fade_t = 0;  // seconds
    };
    Voice* find(VoiceId v);
    const Voice* find(VoiceId v) const;
    static VoiceId id_of(size_t index, uint32_t gen) { return VoiceId(gen) << 16 | (index + 1); }
    void mix(float* out, int frames);
    void start(Voice& v, SoundRef s, const PlayParams& p);

    mutable std::mutex mu_;
    std::vector<Voice> voices_;
    int pool_;
    int rate_;
    float master_db_ = 0;
    bool muted_ = false;
};

// Where mixed sound goes.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts pulling from the mixer; false when no sound output could be opened.
    virtual bool start(Mixer& m) = 0;
    virtual void stop() = 0;
    virtual bool is_null() const = 0;
};

// No sound card at all (--headless, tests): the game calls Mixer::advance itself.
class NullAudioDevice final : public AudioDevice {
public:
    bool start(Mixer&) override { return true; }
    void stop() override {}
    bool is_null() const override { return true; }
};

// SDL's audio output at the mixer's rate, stereo float. Falls back to nothing (start returns
// false) when SDL has no audio driver; SDL_AUDIODRIVER=dummy gives a silent real device.
std::unique_ptr<AudioDevice> make_sdl_audio_device();

}  // namespace qm::audio
