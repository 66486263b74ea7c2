/*
 * Converts instants to local calendar fields and does arithmetic on date texts. The system clock
 * leaves time zones to the operating system, while the fake one adds its offset and splits the
 * result itself. Date texts are checked by `parse`, turned into day numbers, and turned back after
 * the arithmetic, so month lengths and leap years are handled in the two civil conversions alone.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qm {

std::string Clock::format_date(const LocalTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

double SystemClock::unix_time() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalTime SystemClock::local_at(double unix) const {
    // `floor` rather than a bare cast, which would round towards zero: -0.5 must become -1, the
    // last second of 1969.
    std::time_t tt = static_cast<std::time_t>(std::floor(unix));
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    return t;
}

LocalTime FakeClock::local_at(double unix) const {
    // The change is compared in Unix time, before any offset is added.
    int off = (has_change_ && unix >= change_at_) ? offset_after_ : offset_;
    double local = std::floor(unix) + off;
    int64_t secs = static_cast<int64_t>(local);
    // Rounds down for times before 1970: -1 second is day -1 with 86399 seconds left, or 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rem = secs - days * 86400;
    LocalTime t;
    date::civil_from_days(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    t.weekday = date::weekday_from_days(days);
    return t;
}

namespace date {

// Howard Hinnant's civil-date algorithms: exact for every Gregorian date.
int64_t days_from_civil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, counted from March: March gives 0, April 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant puts day 0 at 1970-01-01: that date has era 4 and `doe` 135080, and 584388 +
    // 135080 is 719468.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing: `doe` 1460 gives 1459 / 365 = 3, still the fourth
    // year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Adding 7 lifts negative remainders: day -1 gives 10 % 7 = 3, a Wednesday.
int weekday_from_days(int64_t z) { return static_cast<int>(((z % 7) + 7 + 4) % 7); }  // 1970-01-01: Thu

// Does no bounds check; `parse` has already established the length of 10.
static bool digits(const std::string& s, size_t from, size_t n, int& out) {
    int v = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

bool parse(const std::string& ymd, int& y, int& m, int& d) {
    if (ymd.size() != 10 || ymd[4] != '-' || ymd[7] != '-') return false;
    int yy, mm, dd;
    if (!digits(ymd, 0, 4, yy) || !digits(ymd, 5, 2, mm) || !digits(ymd, 8, 2, dd)) return false;
    if (mm < 1 || mm > 12 || dd < 1 || dd > 31) return false;
    int cy, cm, cd;
    // An impossible day comes back as another date: 2026-02-30 returns as 2026-03-02.
    civil_from_days(days_from_civil(yy, mm, dd), cy, cm, cd);
    if (cy != yy || cm != mm || cd != dd) return false;  // 2026-02-30 and friends
    y = yy;
    m = mm;
    d = dd;
    return true;
}

std::string add_days(const std::string& ymd, int n) {
    int y, m, d;
    if (!parse(ymd, y, m, d)) return "";
    LocalTime t;
    // Working on the day number crosses month ends by itself: 2024-02-28 plus 2 is 2024-03-01.
    civil_from_days(days_from_civil(y, m, d) + n, t.year, t.month, t.day);
    return Clock::format_date(t);
}

int64_t days_between(const std::string& a, const std::string& b) {
    int ya, ma, da, yb, mb, db;
    if (!parse(a, ya, ma, da) || !parse(b, yb, mb, db)) return 0;
    return days_from_civil(yb, mb, db) - days_from_civil(ya, ma, da);
}

}  // namespace date
}  // namespace qm
