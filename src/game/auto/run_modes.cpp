#include "game/auto/run_modes.h"

#include <algorithm>

#include "game/state/game_state.h"

namespace runs {

std::string active(const Args& args, const Game& g) {
    for (std::string_view run : DISPATCH) {
        const bool given = std::any_of(args.begin(), args.end(),
                                       [&](const auto& a) { return a.first == run; });
        if (given || (run == "--journey" && g.has_mark("journey"))) return std::string(run);
    }
    return "";
}

bool uses_bot(std::string_view run) {
    return run == "--playtest" || run == "--missiontest" || run == "--ftue" || run == "--journey";
}

}  // namespace runs
