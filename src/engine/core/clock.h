#pragma once
// One injectable source of time for the whole game. Everything that asks "what time is it"
// (saves, builds, chest timers, daily missions, night) asks a Clock, so a test can pin the date,
// the hour and the Unix time, and a headless run can step time as fast as it likes.
#include <cstdint>
#include <string>

namespace qm {

// Local calendar and wall-clock fields of one instant.
struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;
    int weekday = 4;  // 0 = Sunday .. 6 = Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch (UTC), with fractions.
    virtual double unix_time() const = 0;
    // The local calendar and clock fields of `unix` seconds.
    virtual LocalTime local_at(double unix) const = 0;

    LocalTime local_now() const { return local_at(unix_time()); }
    // Local calendar date as "YYYY-MM-DD".
    std::string local_date() const { return format_date(local_now()); }
    int local_hour() const { return local_now().hour; }
    int local_minute() const { return local_now().minute; }

    static std::string format_date(const LocalTime& t);
};

// The operating system's clock and time zone.
class SystemClock final : public Clock {
public:
    double unix_time() const override;
    LocalTime local_at(double unix) const override;
};

// A clock for tests and automated runs: time moves only when told, and the local time zone is a
// fixed offset (with an optional daylight-saving change at one instant, to test calendar rules).
class FakeClock final : public Clock {
public:
    explicit FakeClock(double unix = 1767225600.0 /* 2026-01-01 00:00 UTC */, int utc_offset_s = 0)
        : now_(unix), offset_(utc_offset_s) {}
    double unix_time() const override { return now_; }
    LocalTime local_at(double unix) const override;

    void set(double unix) { now_ = unix; }
    void advance(double seconds) { now_ += seconds; }
    void set_utc_offset(int seconds) { offset_ = seconds; }
    // From `at` on, the offset is `offset_after` (a daylight-saving change).
    void set_offset_change(double at, int offset_after) {
        change_at_ = at;
        offset_after_ = offset_after;
        has_change_ = true;
    }

private:
    double now_;
    int offset_;
    bool has_change_ = false;
    double change_at_ = 0.0;
    int offset_after_ = 0;
};

// Calendar arithmetic on "YYYY-MM-DD" texts, independent of time zones and daylight saving:
// "yesterday" is the calendar day before, never "now minus 24 hours".
namespace date {
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int y, int m, int d);
void civil_from_days(int64_t z, int& y, int& m, int& d);
// Parses "YYYY-MM-DD"; false (and nothing written) for anything else.
bool parse(const std::string& ymd, int& y, int& m, int& d);
// The date `n` calendar days after `ymd` (negative n goes back); "" for an unreadable date.
std::string add_days(const std::string& ymd, int n);
// Whole calendar days from `a` to `b` (b - a); 0 when either is unreadable.
int64_t days_between(const std::string& a, const std::string& b);
// 0 = Sunday .. 6 = Saturday of days-since-epoch `z`.
int weekday_from_days(int64_t z);
}  // namespace date

}  // namespace qm
