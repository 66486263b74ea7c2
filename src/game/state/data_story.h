#pragma once
// Story letters: the people who write to the player and the chain of five letters of each
// harbour. Each letter asks for one goal; the rules that count it are in game_story.cpp.
#include <array>
#include <span>
#include <string_view>

namespace Data {

struct Person {
    std::string_view id;
    std::string_view icon;
    std::string_view tr, en;  // name
    bool valid() const { return !id.empty(); }
};
extern const std::array<Person, 10> PEOPLE;
// The row of `id`, or an empty row (valid() false).
const Person& person(std::string_view id);

// One letter: its sender, the goal kind `k` with its amount `n` (and for "fish" the fish `id`),
// the chest that replaces the ordinary reward ("" for none) and its text.
struct Letter {
    std::string_view who;
    std::string_view k;
    int n = 0;
    std::string_view id;
    std::string_view chest;
    std::string_view tr, en;
    bool valid() const { return !k.empty(); }
};
// The five letters of harbour `rid` in order; empty for a harbour without letters.
std::span<const Letter> LETTERS(std::string_view rid);

// Goal kinds counted from the moment their letter starts (the others are absolute).
inline constexpr std::array<std::string_view, 8> DELTA = {"sold",   "catch",  "orders", "trips",
                                                          "whales", "giants", "seaev",  "gifts"};
bool is_delta(std::string_view kind);

}  // namespace Data
