// The real harbour on mutated saves: a save from the game, changed in its structure by the
// mutator (save_mutator.cpp), loaded through the real start, then the harbour scene built from
// it and run headless for a few hundred frames with the player walking (and, for some inputs,
// travelling to another harbour), then saved. Nothing may throw or crash, and what the scene
// saved must load again.
#include <cstdint>
#include <string_view>

#include "engine/core/json_text.h"
#include "fuzz_env.h"
#include "harbour_scene.h"

namespace {

constexpr int FRAMES = 200;
constexpr double DT = 1.0 / 20.0;

uint64_t fnv(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Env env;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    env.clear();
    FUZZ_CHECK(qm::files::write(env.save(), text));
    auto g = env.game();

    // The walk and the travel follow from the input, so a saved input replays the same run.
    const uint64_t h = fnv(text);
    char walk[8];
    for (int i = 0; i < 8; ++i) walk[i] = char(h >> (8 * i));
    fuzz::run_harbour(*g, FRAMES, DT, std::string_view(walk, sizeof walk), (h & 3) == 0);

    FUZZ_CHECK(g->save_game());
    std::string saved;
    double v;
    FUZZ_CHECK(qm::files::read(env.save(), saved, Game::MAX_SAVE_BYTES));
    FUZZ_CHECK(qm::js::scan_object(saved, v) && v >= 1.0);
    FUZZ_CHECK(env.game(false)->load_game());
    return 0;
}
