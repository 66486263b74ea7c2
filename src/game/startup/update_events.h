#pragma once
// The timed events an update server hands out, made safe before they reach the state record.
// They are outside input: what the weekly-event rules later read must already be sane.
//
// An entry is kept when it is an object whose `start` and `end` are finite Unix seconds (or
// date-time texts "YYYY-MM-DDTHH:MM:SS", read as UTC, optionally ending in "Z") with `end` after
// `start`. Its factors `luck`, `price`, `town` and `cards` are 1 when missing or not finite and
// are held to EVENT_FACTOR_MIN..EVENT_FACTOR_MAX; a missing or malformed id, icon or name gets a
// fallback; fields the rules do not know are dropped. At most MAX_EVENTS entries are kept.
#include <string_view>

#include "engine/core/json.h"

namespace update_events {

constexpr double EVENT_FACTOR_MIN = 0.5;
constexpr double EVENT_FACTOR_MAX = 5.0;
constexpr size_t MAX_EVENTS = 32;

// "2025-03-01T18:00:00" (or with a trailing "Z") as Unix seconds in UTC; false for anything
// else, including impossible dates.
bool parse_utc(std::string_view text, double& out);

// The cleaned list; false (and `out` untouched) when `list` is not an array.
bool clean(const qm::Json& list, qm::Json& out);

}  // namespace update_events
