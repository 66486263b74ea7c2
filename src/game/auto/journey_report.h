#pragma once
// What a long play-through leaves behind for whoever judges a balance change: the report (every
// logged line with its play hour, and per harbour when it was unlocked and maxed, with its coins
// and income over time) and the pacing chart (income per minute on a log scale and the current
// harbour against play hours, the unlocks and the rebirth marked). Both are made from the
// journey's record alone, so they need no scene and are written in headless runs too.
#include <string>

#include "engine/core/json.h"
#include "engine/render/image.h"

namespace journey_report {

// A point of the record's "samples": play hours, income per minute, harbour number (1 for
// "r1"), coins.
void sample(qm::Json& rec, double hours, double ipm, int harbour, int64_t coins);
// Notes the first play hour at which harbour `rid` was entered.
void unlocked(qm::Json& rec, const std::string& rid, double hours);

// The report of a finished run (`end` is "after New Voyage" or "time limit").
qm::Json report(const qm::Json& rec, const std::string& end, double hours);
// The chart of a run up to `hours`; never empty, also for a record with no samples.
void chart(const qm::Json& rec, double hours, qm::Image& out);

// The play hour a log line ("%5.2fh text") starts with, and its text; -1 and the whole line
// when it has no such start.
double line_hours(const std::string& line, std::string* text = nullptr);

}  // namespace journey_report
