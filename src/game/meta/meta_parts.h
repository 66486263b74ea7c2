#pragma once
// Pieces shared by the meta controller's files.
#include <string>

class Game;
namespace Data {
struct ChestKind;
}

namespace meta_parts {

// What a chest holds, as its offer line: "~" expected coins, "  ·  🦪 " the pearl range and
// "  ·  👕 " the number of outfit rolls ("👕 ×" with `times_sign`, as the shop writes it).
std::string chest_contents_line(Game& g, const Data::ChestKind& c, bool times_sign);

}  // namespace meta_parts
