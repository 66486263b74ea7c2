#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/mixer.h"

namespace qm::audio {
namespace {

// Points stderr at /dev/null for its lifetime (a short probe on the game thread at start-up).
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { stop(); }

    bool start(Mixer& m) override {
        // With no sound card the system's sound library writes its own error lines to stderr
        // while SDL probes it; the game falls back to silence, so they say nothing useful.
        QuietStderr quiet;
        stop();
        if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            owns_subsystem_ = true;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = m.rate();
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;  // about 23 ms: low enough for taps, safe against underruns
        want.callback = &SdlAudioDevice::callback;
        want.userdata = &m;
        // The mixer resamples nothing at the output, so insist on its rate and format.
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (dev_ == 0) {
            release();
            return false;
        }
        SDL_PauseAudioDevice(dev_, 0);
        return true;
    }

    void stop() override {
        if (dev_ != 0) {
            SDL_CloseAudioDevice(dev_);
            dev_ = 0;
        }
        release();
    }

    bool is_null() const override { return false; }

private:
    static void callback(void* user, Uint8* stream, int len) {
        auto* m = static_cast<Mixer*>(user);
        m->render(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
    }
    void release() {
        if (owns_subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            owns_subsystem_ = false;
        }
    }
    SDL_AudioDeviceID dev_ = 0;
    bool owns_subsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> make_sdl_audio_device() {
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace qm::audio
