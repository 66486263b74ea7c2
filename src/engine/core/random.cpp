/*
 * Hashes text into seeds and steps one 64-bit state that feeds the real, range and normal draws.
 * Adding, dropping or reordering a draw changes what later draws return for the same seed.
 */
#include "engine/core/random.h"

#include <cmath>

namespace qm {

uint64_t hash_text(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

void Rng::seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    // The increment must be odd for the state to run through its full 2^64 period; the shift drops
    // the stream's top bit.
    inc_ = (stream << 1u) | 1u;
    next_u32();
    state_ += seed;
    next_u32();
}

uint32_t Rng::next_u32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

double Rng::randf() {
    uint64_t hi = next_u32() >> 5;  // 27 bits
    uint64_t lo = next_u32() >> 6;  // 26 bits
    // Dividing by 2^53 makes the largest result 1 - 2^-53, so 1 is never reached.
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

int64_t Rng::randi_range(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    if (span == 0) {  // the whole 64-bit range
        return static_cast<int64_t>((static_cast<uint64_t>(next_u32()) << 32) | next_u32());
    }
    auto draw = [this]() {
        return (static_cast<uint64_t>(next_u32()) << 32) | next_u32();
    };
    if (span <= 0xffffffffULL) {
        uint32_t s = static_cast<uint32_t>(span);
        // Draws below this limit are thrown away, so the rest divide evenly among the s results;
        // for s = 6 the limit is 4.
        uint32_t limit = static_cast<uint32_t>(-s) % s;  // 2^32 mod s
        uint32_t r;
        do r = next_u32();
        while (r < limit);
        return lo + static_cast<int64_t>(r % s);
    }
    uint64_t limit = (0 - span) % span;
    uint64_t r;
    do r = draw();
    while (r < limit);
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + r % span);
}

double Rng::randfn(double mean, double deviation) {
    double u1 = randf();
    double u2 = randf();
    // randf can return 0, whose logarithm is infinite.
    if (u1 < 1e-300) u1 = 1e-300;
    double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    return mean + deviation * z;
}

}  // namespace qm
