#pragma once
// Decoded audio in memory: float samples in -1..1, mono or interleaved stereo; the mixer
// resamples whatever rate a sound has.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::audio {

struct Sound {
    int rate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};
using SoundRef = std::shared_ptr<const Sound>;

// RIFF WAVE files: PCM 8, 16, 24 or 32 bit and 32-bit float, mono or stereo (more channels
// are folded to stereo). Null for a missing or unreadable file; never throws.
SoundRef load_wav(const std::string& path);
SoundRef parse_wav(const std::string& bytes);
// Ogg Vorbis files (the decoder of Debian's stb package). Null when unreadable.
SoundRef load_ogg(const std::string& path);
SoundRef parse_ogg(const std::string& bytes);
// By the file's extension: ".wav" or ".ogg"; null for anything else.
SoundRef load_sound(const std::string& path);
// The same for bytes already read, by the extension of the name they were read under.
SoundRef parse_sound(std::string_view name, const std::string& bytes);
// 16-bit PCM, for looking at generated sounds.
bool write_wav(const std::string& path, const Sound& s);

// Peak and RMS of a sound, and the largest step between neighbouring samples (a click shows
// as a step far above the sound's usual slope).
struct SoundStats {
    float peak = 0, rms = 0, max_step = 0, first = 0, last = 0;
};
SoundStats analyse(const Sound& s);

}  // namespace qm::audio
