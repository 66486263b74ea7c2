/*
 * Turns WAV and Ogg Vorbis bytes into float samples, and writes samples back out as 16-bit WAV.
 * The load functions read a whole file into a string and hand it to the parse functions, so disk
 * data and in-memory data meet the same checks. Both parsers return null for input they reject and
 * keep only the first two channels of wider files. No state is shared between calls, and a parsed
 * sound is complete when it is returned.
 */
#include "engine/audio/sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/files.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace qm::audio {
namespace {

// Little-endian whatever the host's byte order: starting from the last byte, 10 00 00 00 (hex)
// gives 16. There is no bounds check, so the caller must know that four bytes exist at `at`.
uint32_t u32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + size_t(i)]);
    return v;
}
uint16_t u16(const std::string& b, size_t at) {
    return uint16_t(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

SoundRef parse_wav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return nullptr;
    int fmt = 0, channels = 0, rate = 0, bits = 0;
    size_t data_at = 0, data_len = 0;
    size_t at = 12;
    // Each turn needs a full 8-byte chunk header, which also keeps `b.size() - body` below from
    // wrapping.
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const size_t len = u32(b, at + 4);
        const size_t body = at + 8;
        // Compared with the bytes left rather than as `body + len`, so a huge length cannot
        // overflow the sum.
        if (len > b.size() - body) {
            // A cut-off file: use what is there of its data chunk.
            if (id == "data") {
                data_at = body;
                data_len = b.size() - body;
            }
            break;
        }
        // The fields read here end at byte 16 of the chunk; the sub-format ends at byte 26, hence
        // its own length test.
        if (id == "fmt " && len >= 16) {
            fmt = u16(b, body);
            channels = u16(b, body + 2);
            rate = int(u32(b, body + 4));
            bits = u16(b, body + 14);
            if (fmt == 0xFFFE && len >= 26) fmt = u16(b, body + 24);  // extensible: sub-format
        } else if (id == "data") {
            data_at = body;
            data_len = len;
        }
        // Chunks are padded to an even length: a 5-byte chunk with its body at 20 puts the next
        // header at 26.
        at = body + len + (len & 1);
    }
    // `data_at` is still 0 when no data chunk turned up; a real one starts at 20 or later.
    if (channels <= 0 || rate <= 0 || rate > 384000 || data_at == 0) return nullptr;
    const bool is_float = fmt == 3 && bits == 32;
    if (!(fmt == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !is_float)
        return nullptr;
    const size_t bytes = size_t(bits / 8);
    // Integer division drops a partial last frame: 10 bytes of 16-bit stereo hold 2 frames.
    const size_t frames = data_len / (bytes * size_t(channels));
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->channels = channels >= 2 ? 2 : 1;
    s->samples.resize(frames * size_t(s->channels));
    auto read = [&](size_t off) -> float {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data() + off);
        switch (bits) {
            case 8:
                // 8-bit WAV is unsigned with silence at 128, so 0 becomes -1 and 128 becomes 0.
                return (float(p[0]) - 128.0f) / 128.0f;
            case 16:
                return float(int16_t(p[0] | p[1] << 8)) / 32768.0f;
            case 24: {
                // The three bytes go into the top of the word so that their sign bit lands in bit
                // 31; the shift back down then carries the sign, and FF FF FF reads as -1.
                int32_t v =
                    int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
                return float(v >> 8) / 8388608.0f;
            }
            default:
                if (is_float) {
                    float f;
                    std::memcpy(&f, p, 4);
                    // `clamp` alone would pass a NaN on, and one NaN would spoil everything it is
                    // summed with.
                    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
                }
                return float(int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)) /
                       2147483648.0f;
        }
    };
    for (size_t f = 0; f < frames; ++f) {
        // The stride covers all the channels in the file, so a 6-channel frame yields channels 0
        // and 1 and steps over the rest.
        const size_t base = data_at + f * bytes * size_t(channels);
        if (s->channels == 1) {
            s->samples[f] = read(base);
        } else {
            s->samples[f * 2] = read(base);
            s->samples[f * 2 + 1] = read(base + bytes);
        }
    }
    return s;
}

SoundRef load_wav(const std::string& path) {
    std::string bytes;
    if (!files::read(path, bytes)) return nullptr;
    return parse_wav(bytes);
}

SoundRef parse_ogg(const std::string& bytes) {
    // The size limit keeps the cast to the decoder's `int` length in range.
    if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0 || bytes.size() > (1u << 30))
        return nullptr;
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 int(bytes.size()), &channels, &rate, &pcm);
    if (frames <= 0 || channels <= 0 || rate <= 0 || !pcm) {
        // Zero frames can still come with an allocated buffer, and freeing a null pointer does
        // nothing.
        std::free(pcm);
        return nullptr;
    }
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->channels = channels >= 2 ? 2 : 1;
    s->samples.resize(size_t(frames) * size_t(s->channels));
    // Input and output strides differ: with 6 channels, frame 2 reads `pcm[12]` and `pcm[13]` into
    // samples 4 and 5.
    for (size_t f = 0; f < size_t(frames); ++f)
        for (size_t c = 0; c < size_t(s->channels); ++c)
            s->samples[f * size_t(s->channels) + c] = pcm[f * size_t(channels) + c] / 32768.0f;
    std::free(pcm);
    return s;
}

SoundRef load_ogg(const std::string& path) {
    std::string bytes;
    if (!files::read(path, bytes)) return nullptr;
    return parse_ogg(bytes);
}

namespace {
// Only the name is lowered, so `ext` must be given in lower case.
bool ends_with_ext(std::string_view name, std::string_view ext) {
    if (name.size() < ext.size()) return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) != ext[i])
            return false;
    return true;
}
}  // namespace

SoundRef load_sound(const std::string& path) {
    if (ends_with_ext(path, ".wav")) return load_wav(path);
    if (ends_with_ext(path, ".ogg")) return load_ogg(path);
    return nullptr;
}

SoundRef parse_sound(std::string_view name, const std::string& bytes) {
    if (ends_with_ext(name, ".wav")) return parse_wav(bytes);
    if (ends_with_ext(name, ".ogg")) return parse_ogg(bytes);
    return nullptr;
}

bool write_wav(const std::string& path, const Sound& s) {
    const uint32_t frames = uint32_t(s.frames());
    const uint16_t ch = uint16_t(s.channels);
    const uint32_t data = frames * ch * 2;
    std::string out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char(v >> 8));
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 100 mono frames are 200 data bytes and give 236.
    put32(36 + data);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(ch);
    put32(uint32_t(s.rate));
    put32(uint32_t(s.rate) * ch * 2);
    put16(uint16_t(ch * 2));
    put16(16);
    out += "data";
    put32(data);
    // Clamping first keeps the scaled value inside 16 bits. Full scale is written as 32767 but
    // read back over 32768, so 1.0 returns as about 0.99997.
    for (float v : s.samples)
        put16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return files::write(path, out);
}

SoundStats analyse(const Sound& s) {
    SoundStats st;
    // Guards the division and the `front` and `back` calls below; an empty sound reports all
    // zeros.
    if (s.samples.empty()) return st;
    double sum = 0;
    const size_t ch = size_t(std::max(1, s.channels));
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const float v = s.samples[i];
        st.peak = std::max(st.peak, std::fabs(v));
        sum += double(v) * v;
        // Looks back one whole frame so that a channel is compared with itself: in stereo, sample
        // 5 with sample 3.
        if (i >= ch) st.max_step = std::max(st.max_step, std::fabs(v - s.samples[i - ch]));
    }
    st.rms = float(std::sqrt(sum / double(s.samples.size())));
    st.first = s.samples.front();
    st.last = s.samples.back();
    return st;
}

}  // namespace qm::audio
