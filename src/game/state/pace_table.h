#pragma once
// The game's build pacing at a glance: for every harbour, how long building every level of every
// upgrade takes at full ramp, binned by length, and how long the builders need for all of it.
#include <string>
#include <vector>

class Game;

namespace PaceTable {

// The "PACE" lines printed by the --pacetable run mode: one per harbour, then the total.
// Reads only the catalogues and the builders and star tree of `g`; leaves `g` as it was.
std::vector<std::string> lines(Game& g);

}  // namespace PaceTable
