/*
 * Resolves the start-up's arguments to at most one run name by walking the dispatch list, so the
 * order of the list, not of the command line, decides between two switches. The name returned is
 * what callers compare against, and format builds the text of their result lines.
 */
#include "game/auto/run_modes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "game/state/game_state.h"

namespace runs {

std::string active(const Args& args, const Game& g) {
    for (std::string_view run : DISPATCH) {
        const bool given = std::any_of(args.begin(), args.end(),
                                       [&](const auto& a) { return a.first == run; });
        // The mark matters when no switch earlier in the list was given.
        if (given || (run == "--journey" && g.has_mark("journey"))) return std::string(run);
    }
    return "";
}

bool is_run_switch(std::string_view arg) {
    return arg == "--introshot" ||
           std::find(DISPATCH.begin(), DISPATCH.end(), arg) != DISPATCH.end();
}

bool uses_bot(std::string_view run) {
    return run == "--playtest" || run == "--missiontest" || run == "--ftue" || run == "--journey";
}

std::string format(const char* f, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, f);
    const int n = std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    if (n < int(sizeof buf)) return buf;
    // A long line (a summary of every upgrade left) is made again at its full length.
    std::string out(size_t(n) + 1, '\0');
    // The first vsnprintf used up the argument list, so it is started anew.
    va_start(ap, f);
    std::vsnprintf(out.data(), out.size(), f, ap);
    va_end(ap);
    out.resize(size_t(n));
    return out;
}

}  // namespace runs
