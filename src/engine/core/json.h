#pragma once
// The JSON value type of the game and tolerant readers for it.
//
// Records keep their keys in insertion order (ordered_json), so a fresh save lists its keys in
// the order the defaults give them and a loaded file writes unknown keys back where they were.
// Readers never throw: a missing key, a key of the wrong type or a number out of range reads as
// the caller's default (or a clamped value), because a save edited by hand or cut off by a
// crash must never take the game down with it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qm {

using Json = nlohmann::ordered_json;

namespace js {
// How deep lists and objects may nest in any JSON text the game reads or writes. The save's writer
// refuses a record past it and every reader rejects such a text, so a file that loads can always
// be saved again. It bounds every recursion over loaded data (copying, comparing, writing) and is
// far above what the game writes: a record nests a handful of levels.
constexpr int MAX_DEPTH = 512;
}  // namespace js

// A real to a 64-bit integer, truncating toward zero; NaN gives 0, values beyond the range clamp.
int64_t to_i64(double v);
// A real to int, same rules.
int to_int(double v);

namespace js {

// The shared null value returned for anything missing.
const Json& null_value();

// Member `key` of `obj`, or null when `obj` is not an object or lacks it.
const Json& at(const Json& obj, std::string_view key);
// Element `i` of `arr`, or null.
const Json& at(const Json& arr, size_t i);

// Value conversions: numbers read as numbers (bools are not numbers), anything else is `def`.
int64_t i64(const Json& v, int64_t def = 0);
int num_int(const Json& v, int def = 0);
double num(const Json& v, double def = 0.0);
bool boolean(const Json& v, bool def = false);
std::string str(const Json& v, std::string_view def = "");
bool is_num(const Json& v);
// Number of elements of a list; 0 for anything else.
inline int64_t len(const Json& v) { return v.is_array() ? static_cast<int64_t>(v.size()) : 0; }

// The same, looking up `key` in `obj` first.
inline int64_t i64(const Json& obj, std::string_view key, int64_t def) {
    return i64(at(obj, key), def);
}
inline int num_int(const Json& obj, std::string_view key, int def) {
    return num_int(at(obj, key), def);
}
inline double num(const Json& obj, std::string_view key, double def) {
    return num(at(obj, key), def);
}
inline bool boolean(const Json& obj, std::string_view key, bool def) {
    return boolean(at(obj, key), def);
}
inline std::string str(const Json& obj, std::string_view key, std::string_view def) {
    return str(at(obj, key), def);
}

// Writable access that repairs the shape: `obj` becomes an object if it is not one, and member
// `key` becomes an empty object / array if it is not one already.
Json& obj(Json& parent, std::string_view key);
Json& arr(Json& parent, std::string_view key);
// Member `key`, created as null if missing (`parent` becomes an object if needed).
Json& member(Json& parent, std::string_view key);

// Adds `delta` to the integer at `key` (absent or wrong type counts as 0), saturating.
int64_t add_int(Json& parent, std::string_view key, int64_t delta);

// Parses text without exceptions; a discarded value (is_discarded()) on any error, and for a text
// that nests deeper than MAX_DEPTH (checked before anything is built).
Json parse(std::string_view text);
// The deepest nesting of lists and objects in a JSON text, counted without parsing it; stops
// counting once past `limit`.
int nesting(std::string_view text, int limit = MAX_DEPTH);
// Deep copy through text, so the copy shares nothing with the original.
Json deep_copy(const Json& v);

}  // namespace js
}  // namespace qm
