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

// Whether `arg` is one of the run switches, the start-up screen's shot included: the one list
// that mutes the sound, keeps the update client off and skips the start-up screens. A switch
// is named exactly; an argument that merely ends like one (a data directory called "mytest")
// is none.
bool is_run_switch(std::string_view arg);
// The run this start-up carries out ("" for normal play).
std::string active(const Args& args, const Game& g);
// Whether the automatic player plays in that run.
bool uses_bot(std::string_view run);
// A result line in the runs' printf forms ("%5.0fs", "%.1f"), which the lines' readers match.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));

}  // namespace runs
