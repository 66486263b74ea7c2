#pragma once
// Fast JSON text for the save path. The save writes the whole record and reads the written file
// back before trusting it, every 15 seconds and after most purchases, on the main thread; building
// a full document from the text just to look at one key costs several milliseconds on a late-game
// record. These two functions do the same job in a fraction of that: a serialiser that writes
// what the reader reads back (reals keep a fraction or exponent so they stay reals), and a strict
// validating scanner that answers "is this a JSON object whose "v" is a number".
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace qm::js {

// The most members one object of a record may hold. Members keep their order and are found by
// walking them, so building an object costs the square of its size: a hand-made save holding one
// huge map would take minutes to load. The largest maps the game writes are keyed by fish or
// upgrade, under a hundred members.
constexpr size_t MAX_MEMBERS = 512;

// Compact JSON text of `v`. Non-finite reals are written as null (JSON cannot carry them) and
// invalid UTF-8 in texts is replaced by U+FFFD, so the result always parses.
std::string write_text(const Json& v);
// The same into `out` (its old contents go), for a caller that saves again and again and keeps
// one buffer. Returns what scan_object answers for the text of `v` and, when that is true, sets
// `top_v` as it would: the text is valid JSON by construction, so what is left to know (an
// object, nested at most MAX_DEPTH deep, no object above MAX_MEMBERS, the number at "v") is
// worked out while writing, and a file that holds exactly this text needs no second pass over it.
// When it is false the text is no record (and is cut short past MAX_DEPTH, as writing recurses).
bool write_text(const Json& v, std::string& out, double& top_v);

// True when `text` is exactly one valid JSON value (RFC 8259 grammar, valid UTF-8 and escapes,
// nesting at most MAX_DEPTH deep, no object above MAX_MEMBERS members) and that value is an
// object. A byte-order mark before it is allowed, as editors write one; nothing may follow it,
// not even a NUL. `top_v` receives the number at the top-level key "v", or NaN when it is absent
// or not a number; of repeated keys the last one counts, as in the parsed document.
//
// This is the one judge of a save text: the loader builds a document only from a text it
// accepts, and the save trusts what write_text answers, which is this function's answer.
bool scan_object(std::string_view text, double& top_v);

}  // namespace qm::js
