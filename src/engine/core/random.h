#pragma once
// The game's random source: PCG32 (O'Neill) with our own conversions to reals, ranges and the
// normal distribution. std:: distributions are not used on purpose: their output differs between
// standard libraries, and a seed must replay the same harbour, catch and mission list everywhere.
#include <cstdint>
#include <string_view>

namespace qm {

// FNV-1a, 64 bit: the stable hash used to seed a source from a text (a date, a harbour id).
uint64_t hash_text(std::string_view text);

class Rng {
public:
    explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { this->seed(seed); }

    void seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    void seed_text(std::string_view text) { seed(hash_text(text)); }

    uint32_t next_u32();
    // Uniform in [0, 1), 53 random bits.
    double randf();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * randf(); }
    // Uniform integer in [lo, hi], both ends included; lo when hi < lo. Unbiased (rejection).
    int64_t randi_range(int64_t lo, int64_t hi);
    // Uniform index in [0, n); 0 when n <= 0.
    int64_t index(int64_t n) { return n <= 0 ? 0 : randi_range(0, n - 1); }
    // Normal with the given mean and standard deviation (Box-Muller, one value per call so the
    // sequence does not depend on a cached second value).
    double randfn(double mean = 0.0, double deviation = 1.0);

    uint64_t state() const { return state_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace qm
