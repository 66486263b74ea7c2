#pragma once
// Small helpers the town's businesses share: reading an item string, and lending what a
// character holds in the scene back to a store of the record for the length of a save.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

namespace town_parts {

// Field 1 of "<kind>|<fish>|<variant>" ("" when there is none).
std::string_view fish_of(std::string_view item);
// A raw fish of a canning species (an id the fish table does not know is none).
bool canning(std::string_view item);

// Copies of `items` at the front of `store`, where the harbour's fillers, which take from the
// end, do not reach before the lender takes them back.
void lend(qm::Json& store, const std::vector<std::string>& items);
// Takes each of `items` back out of `store`, the first equal item from the front. An item no
// longer there was taken meanwhile by someone who now holds it, so it leaves `items` too: the
// item exists once, never twice and never not at all.
void reclaim(qm::Json& store, std::vector<std::string>& items);

}  // namespace town_parts
