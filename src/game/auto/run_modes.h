#pragma once
// The automated runs of the command line: which one a start-up runs. The switches are tested in
// a fixed dispatch order and the first match wins, so two run switches start only one run; the
// long play-through also continues from the "journey" mark that outlives scene reloads.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Game;

namespace runs {

using Args = std::vector<std::pair<std::string, std::string>>;

// The run switches in dispatch order.
inline constexpr std::array<std::string_view, 20> DISPATCH = {
    "--autotest", "--islandshot", "--aqtest",   "--storeshots",  "--ftue",
    "--bntest",   "--econ",       "--voytest",  "--buildtest",   "--pacetable",
    "--pack2shot", "--jobshot",   "--journey",  "--featuretest", "--perf",
    "--towntest", "--regiontest", "--rodshot",  "--missiontest", "--playtest"};

// The run this start-up carries out ("" for normal play).
std::string active(const Args& args, const Game& g);
// Whether the automatic player plays in that run.
bool uses_bot(std::string_view run);
// A result line in the runs' printf forms ("%5.0fs", "%.1f"), which the lines' readers match.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));

}  // namespace runs
