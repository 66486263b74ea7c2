/*
 * Turns an untrusted JSON list of timed events into a new list that holds a fixed set of fields
 * with bounded values. For each object, clean first reads both times through time_of, which takes
 * a number or hands text to parse_utc, and drops the entry unless the end is later than the start.
 * The remaining fields never cause a drop: each is checked and replaced by a default when
 * unusable. Nothing is kept between calls.
 */
#include "game/startup/update_events.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace update_events {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), without the C library's time
// zone: the events' clock is UTC whatever the device says.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so a leap day falls at the end of its year and needs no
    // special case. 2000-02-29 belongs to year 1999 as day 365, and 2000-03-01 is day 0 of year
    // 2000. The final subtraction makes 1970-01-01 come out as 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

bool time_of(const qm::Json& v, double& out) {
    if (v.is_number() && !v.is_boolean()) {
        const double t = v.get<double>();
        if (!std::isfinite(t)) return false;
        out = t;
        return true;
    }
    return v.is_string() && parse_utc(v.get_ref<const std::string&>(), out);
}

// A short text field: kept when it is a non-empty string of at most `max` bytes.
std::string text_or(const qm::Json& e, const char* key, size_t max, std::string_view def) {
    const qm::Json& v = qm::js::at(e, key);
    if (v.is_string() && !v.get_ref<const std::string&>().empty() &&
        v.get_ref<const std::string&>().size() <= max)
        return v.get<std::string>();
    // Text that is too long is replaced whole, not cut, so a multi-byte character is never split.
    return std::string(def);
}

bool id_ok(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace

bool parse_utc(std::string_view s, double& out) {
    if (!s.empty() && s.back() == 'Z') s.remove_suffix(1);
    int y, mo, d, h, mi, se;
    // The length test must come first, as it keeps the fixed indexes after it in bounds.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':')
        return false;
    if (!digits(s, 0, 4, y) || !digits(s, 5, 2, mo) || !digits(s, 8, 2, d) ||
        !digits(s, 11, 2, h) || !digits(s, 14, 2, mi) || !digits(s, 17, 2, se))
        return false;
    static constexpr int MDAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo < 1 || mo > 12 || d < 1 || d > MDAYS[mo - 1] + (mo == 2 && leap ? 1 : 0) || h > 23 ||
        mi > 59 || se > 59)
        return false;
    out = double(days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se);
    return true;
}

bool clean(const qm::Json& list, qm::Json& out) {
    if (!list.is_array()) return false;
    qm::Json kept = qm::Json::array();
    for (const qm::Json& e : list) {
        // The cap counts kept entries, so rejected ones use up no places.
        if (kept.size() >= MAX_EVENTS) break;
        if (!e.is_object()) continue;
        double start = 0, end = 0;
        if (!time_of(qm::js::at(e, "start"), start) || !time_of(qm::js::at(e, "end"), end) ||
            !(end > start))
            continue;
        qm::Json ev = qm::Json::object();
        std::string id = text_or(e, "id", 32, "");
        // The fallback number is the place in the output: after two kept entries the next becomes
        // "event3".
        ev["id"] = id_ok(id) ? id : "event" + std::to_string(kept.size() + 1);
        ev["icon"] = text_or(e, "icon", 16, "\xF0\x9F\x8E\x89");  // 🎉
        const std::string en = text_or(e, "en", 64, "");
        const std::string tr = text_or(e, "tr", 64, "");
        ev["tr"] = !tr.empty() ? tr : (!en.empty() ? en : "Etkinlik");
        ev["en"] = !en.empty() ? en : (!tr.empty() ? tr : "Event");
        ev["d"] = text_or(e, "d", 200, "");
        ev["d_en"] = text_or(e, "d_en", 200, text_or(e, "d", 200, ""));
        for (const char* f : {"luck", "price", "town", "cards"}) {
            const qm::Json& v = qm::js::at(e, f);
            double k = v.is_number() && !v.is_boolean() ? v.get<double>() : 1.0;
            // This must precede the clamp, which would let NaN through.
            if (!std::isfinite(k)) k = 1.0;
            ev[f] = std::clamp(k, EVENT_FACTOR_MIN, EVENT_FACTOR_MAX);
        }
        auto seconds = [](double t) -> qm::Json {
            // Whole seconds are stored as integers. The bound keeps the cast in range, and 10.5
            // stays a double.
            if (std::floor(t) == t && std::fabs(t) < 9e15) return int64_t(t);
            return t;
        };
        ev["start"] = seconds(start);
        ev["end"] = seconds(end);
        kept.push_back(std::move(ev));
    }
    // Assigned only once the loop is over, so the input may be the same object as the output.
    out = std::move(kept);
    return true;
}

}  // namespace update_events
