#include "engine/core/clock.h"

#include <gtest/gtest.h>

using namespace qm;

TEST(Date, AddDaysCrossesMonthsYearsAndLeapDays) {
    struct Case {
        const char* from;
        int n;
        const char* to;
    } cases[] = {
        {"2026-03-01", -1, "2026-02-28"}, {"2024-03-01", -1, "2024-02-29"},
        {"2026-01-01", -1, "2025-12-31"}, {"2026-12-31", 1, "2027-01-01"},
        {"2000-02-28", 1, "2000-02-29"},  {"1900-02-28", 1, "1900-03-01"},
        {"2026-06-15", 0, "2026-06-15"},  {"2026-06-15", 400, "2027-07-20"},
    };
    for (const Case& c : cases) EXPECT_EQ(date::add_days(c.from, c.n), c.to) << c.from << " " << c.n;
}

TEST(Date, RejectsMalformedDates) {
    for (const char* bad : {"", "2026-1-01", "2026-02-30", "2026-13-01", "abcd-ef-gh", "2026/01/01"}) {
        EXPECT_EQ(date::add_days(bad, 1), "") << bad;
        EXPECT_EQ(date::days_between(bad, "2026-01-01"), 0) << bad;
    }
    EXPECT_EQ(date::days_between("2025-12-31", "2026-03-01"), 60);
}

TEST(FakeClock, LocalFieldsFollowTheOffset) {
    FakeClock c(1767225600.0, 3 * 3600);  // 2026-01-01 00:00 UTC, UTC+3
    LocalTime t = c.local_now();
    EXPECT_EQ(c.local_date(), "2026-01-01");
    EXPECT_EQ(t.hour, 3);
    EXPECT_EQ(t.weekday, 4);  // a Thursday
    c.set_utc_offset(-3600);
    EXPECT_EQ(c.local_date(), "2025-12-31");
    EXPECT_EQ(c.local_hour(), 23);
}

TEST(FakeClock, YesterdayIsTheCalendarDayBeforeAcrossDaylightSaving) {
    // Clocks go back at 2026-10-25 01:00 UTC from UTC+2 to UTC+1: that local day lasts 25 hours.
    double change = date::days_from_civil(2026, 10, 25) * 86400.0 + 3600.0;
    FakeClock c(change + 21.5 * 3600, 7200);  // 22:30 UTC = 23:30 local on the 25th
    c.set_offset_change(change, 3600);
    ASSERT_EQ(c.local_date(), "2026-10-25");
    // "Now minus 24 hours" is still the 25th locally; the calendar day before is the 24th.
    EXPECT_EQ(Clock::format_date(c.local_at(c.unix_time() - 86400.0)), "2026-10-25");
    EXPECT_EQ(date::add_days(c.local_date(), -1), "2026-10-24");
}
