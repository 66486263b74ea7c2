#pragma once
// Command-line switches: the developer switches every build understands and the game's own.
#include <cstdint>
#include <string>
#include <vector>

struct Options {
    // The ranges of the values: a step too small freezes game time, a window too large asks for
    // gigabytes of frame buffer.
    static constexpr uint64_t MAX_FRAMES = 1000000000;
    static constexpr double MIN_DT = 0.001, MAX_DT = 1.0;
    static constexpr uint64_t MIN_SIDE = 64, MAX_SIDE = 4096;

    bool headless = false;
    int64_t frames = -1;  // -1: run until the player quits
    double dt = 1.0 / 60.0;
    std::string screenshot;
    int width = 450, height = 975;
    std::string data_dir;
    bool has_seed = false;
    uint64_t seed = 0;
    // Language from --en / --lang= ("" = keep the saved one). --lang= wins over --en.
    std::string lang;
    // The game's own switches, kept by name ("--region", "--night", run modes) with their value
    // ("" for plain flags), in the order given.
    std::vector<std::pair<std::string, std::string>> game;
    // Every argument as given (the sound is muted by the shape of any of them).
    std::vector<std::string> argv;

    bool has(const std::string& name) const;
    std::string value(const std::string& name) const;
};

// Parses argv[1..]. On a malformed value, an unknown switch or one this build does not act on,
// returns false and sets `error` to a one-line message. A value is plain decimal digits (with a
// point where a fraction makes sense) within its stated range.
bool parse_options(int argc, const char* const* argv, Options& out, std::string& error);
