// Weekly events and the festival's points: which event runs when, in which time zone, what a
// downloaded list may and may not do, and how a festival period keeps and loses its points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "game/state/data_events.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "support/temp_dir.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Instants and lengths in these tests are Unix seconds held in doubles. Whole seconds of this size
// are exact in a double, so starts and ends can be compared with EXPECT_EQ.
constexpr double H = 3600.0, DAY = 86400.0, WEEK = 7 * DAY;
// 1970-01-05, a Monday, 00:00 UTC: week 1 of the rotation.
constexpr double MONDAY_1 = 345600.0;
// 2026-01-05, a Monday, 00:00 UTC; the Friday and the weekend before it.
constexpr double MON = 1767571200.0;
constexpr double FRI = MON - 3 * DAY, SAT = MON - 2 * DAY, SUN = MON - DAY;

// Builds an expected instant straight from the calendar date, without asking a clock for zone
// rules, so a local-time mistake cannot cancel itself out. utc(2024, 3, 31, 22) is midnight on
// Monday 1 April at UTC+2.
double utc(int y, int m, int d, int hh = 0, int mm = 0) {
    return double(qm::date::days_from_civil(y, m, d)) * DAY + hh * H + mm * 60.0;
}

// A Game on any clock, nothing loaded.
struct Rig {
    // Declared before the game because members are destroyed in reverse order: the game goes
    // first, while its data directory still exists.
    TempDir dir;
    std::unique_ptr<Game> g;
    std::vector<std::pair<std::string, std::string>> toasts;
    // The game keeps the clock's address, and tests move the clock after building the Rig, so the
    // clock must be declared first and outlive it. The toast handler captures this, so a Rig must
    // also stay where it was built.
    explicit Rig(const qm::Clock& c) {
        GameEnv env;
        env.clock = &c;
        env.data_dir = dir.path();
        env.resource_dir = QM_TEST_RESOURCE_DIR;
        env.device_lang = "en";
        env.has_seed = true;
        env.seed = 1;
        env.load = false;
        g = std::make_unique<Game>(env);
        g->s["lang"] = "en";
        g->toast.connect(
            [this](const std::string& t, const std::string& k) { toasts.emplace_back(t, k); });
    }
    // Replaces the whole feature list. Without "missions", and with no rebirth, fest_add drops its
    // points, so tests that count points call this first.
    void missions_open() { g->s["feat"] = Json::array({"missions"}); }
};

// A pinned instant read through the C library's zone rules, with TZ set for the test's length.
class ZoneClock final : public qm::Clock {
public:
    // The old TZ is copied into a string before setenv, which may invalidate the pointer getenv
    // returned. tzset makes the C library take up the new value. The setting belongs to the whole
    // process, so two of these clocks must not overlap in different threads.
    explicit ZoneClock(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A TZ that was absent is removed again rather than set to an empty string, because the C
    // library treats those two differently. The second tzset keeps the test's zone from leaking
    // into later tests.
    ~ZoneClock() override {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    double unix_time() const override { return t; }
    // Only the current instant is pinned. The conversion goes through the system clock's own code,
    // so the zone named in TZ decides the offset, including daylight saving.
    qm::LocalTime local_at(double u) const override { return qm::SystemClock().local_at(u); }
    double t = 0.0;

private:
    std::optional<std::string> old_;
};

// The C library may quietly fall back to UTC for a zone it cannot find, which would make a zone
// test fail for the wrong reason. Callers check here and skip instead.
bool has_zone(const char* name) {
    return std::filesystem::exists(std::string("/usr/share/zoneinfo/") + name);
}

}  // namespace

// ---- choosing the event ----------------------------------------------------------------------

TEST(WeeklyEvent, RotatesByTheUtcWeekAndWrapsAfterCrew) {
    ZoneClock clock("UTC");
    Rig r(clock);
    struct Case {
        double t;
        const char* id;
    };
    // The instants are all weekdays, since on a local Saturday or Sunday the weekend event would
    // hide the rotation. The four rows follow the week number modulo 4: week 0 is golden, 1
    // market, 2 feast, 3 crew, and week 4 is golden again.
    const Case cases[] = {
        {MONDAY_1, "market"},
        {MONDAY_1 + 4 * DAY + 23 * H, "market"},  // Friday night: still the same week
        {MONDAY_1 + WEEK, "feast"},
        {MONDAY_1 + 2 * WEEK + DAY, "crew"},
        {MONDAY_1 + 3 * WEEK, "golden"},  // after "crew" the first row comes again
        {MONDAY_1 + 4 * WEEK, "market"},
        {MONDAY_1 - 3 * DAY - 1, "golden"},  // Thursday 1970-01-01, week 0
    };
    for (const Case& c : cases) {
        clock.t = c.t;
        const Game::Event ev = r.g->event();
        EXPECT_EQ(ev.id, c.id) << c.t;
        EXPECT_FALSE(ev.downloaded);
        // It runs until the next Monday 00:00 UTC.
        const double week_start = std::floor((c.t + 3 * DAY) / WEEK) * WEEK - 3 * DAY;
        // The epoch was a Thursday, so adding three days puts Mondays on whole multiples of a
        // week: 345600 + 259200 = 604800. The week 0 case gives a start of -259200 and an end of
        // 345600, which is MONDAY_1.
        EXPECT_EQ(ev.end, week_start + WEEK) << c.t;
    }
    clock.t = MONDAY_1;
    EXPECT_EQ(r.g->event().icon, "💰");
    EXPECT_EQ(r.g->nm(r.g->event()), "Market Boom");
    EXPECT_EQ(r.g->nd(r.g->event()), "All sales +25%");
}

TEST(WeeklyEvent, EastOfUtcTheLocalMondayStartsItsOwnPeriod) {
    qm::FakeClock clock(FRI + 9 * H, 3 * 3600);  // Friday 12:00 at UTC+3
    Rig r(clock);
    r.missions_open();
    const Game::Event friday = r.g->event();
    EXPECT_EQ(friday.end, MON);
    r.g->fest_add(50);
    r.g->fest_state()["got"] = 1;

    // Local Monday 01:00: still the previous UTC week's event, until local 03:00 ...
    clock.set(MON - 2 * H);
    // At UTC+3 this is Sunday 22:00 UTC. The local weekend is over but the UTC week is not, so the
    // id and end match Friday's and only the start, local midnight, can make the festival key
    // differ.
    const Game::Event early = r.g->event();
    EXPECT_EQ(early.id, friday.id);
    EXPECT_EQ(early.end, MON);
    EXPECT_EQ(early.start, MON - 3 * H);
    // ... as a period of its own: Friday's points and steps do not come back.
    EXPECT_NE(r.g->fest_key(), friday.id + ":" + std::to_string(int64_t(friday.start / H)) + ":" +
                                   std::to_string(int64_t(friday.end / H)));
    // No reset is called here: reading the points under a new key is enough to start afresh. The
    // fallback of -1 below tells a stored 0 from a missing "got".
    EXPECT_EQ(r.g->fest_points(), 0);
    EXPECT_EQ(js::i64(r.g->fest_state(), "got", -1), 0);

    // 03:00 local: the new week's event.
    clock.set(MON);
    const Game::Event next = r.g->event();
    EXPECT_NE(next.id, friday.id);
    EXPECT_EQ(next.start, MON);
    EXPECT_EQ(next.end, MON + WEEK);
}

TEST(WeekendEvent, SaturdayAndSundayShareOnePeriodEndingLocalMonday) {
    struct Case {
        int offset;  // seconds east of UTC
    };
    // The offsets put local Monday on both sides of the UTC one: at UTC+3 the weekend ends Sunday
    // 21:00 UTC, at UTC-5 it runs until Monday 05:00 UTC, five hours into the next rotation week.
    // The half-hour zone checks that the key holds although its period does not start on a whole
    // UTC hour.
    for (const Case c : {Case{0}, Case{3 * 3600}, Case{-5 * 3600}, Case{5 * 3600 + 1800}}) {
        const double local_monday = MON - c.offset;
        qm::FakeClock clock(SAT - c.offset + 10 * H, c.offset);  // local Saturday 10:00
        Rig r(clock);
        const Game::Event sat = r.g->event();
        EXPECT_EQ(sat.id, "weekend") << c.offset;
        EXPECT_EQ(sat.end, local_monday) << c.offset;
        EXPECT_EQ(sat.start, local_monday - 2 * DAY) << c.offset;
        EXPECT_DOUBLE_EQ(sat.luck, 2.0);
        EXPECT_DOUBLE_EQ(sat.price, 1.25);
        const std::string key = r.g->fest_key();
        clock.set(SUN - c.offset + 23 * H + 59 * 60);  // local Sunday 23:59
        EXPECT_EQ(r.g->event().id, "weekend") << c.offset;
        EXPECT_EQ(r.g->event().end, local_monday) << c.offset;
        EXPECT_EQ(r.g->fest_key(), key) << c.offset;
        clock.set(local_monday);  // local Monday 00:00: the weekday event again
        EXPECT_NE(r.g->event().id, "weekend") << c.offset;
    }
}

// A Sunday of 23 or 25 hours ends at its own midnight, and the key stays from Saturday on.
TEST(WeekendEvent, DaylightSavingSundayKeepsTheKeyTableClock) {
    struct Case {
        double sat, sun;  // noon local on each day
        double change;    // the instant the offset changes
        int before, after;
        double monday;  // local Monday 00:00
    };
    // In March, Sunday runs from Saturday 23:00 UTC to Sunday 22:00 UTC, 23 hours. In October it
    // runs from 22:00 to 23:00 UTC the next day, 25 hours. Counting 24 hours per day from Saturday
    // would miss midnight by an hour.
    const Case cases[] = {
        {utc(2024, 3, 30, 11), utc(2024, 3, 31, 10), utc(2024, 3, 31, 1), 3600, 7200,
         utc(2024, 3, 31, 22)},
        {utc(2024, 10, 26, 10), utc(2024, 10, 27, 11), utc(2024, 10, 27, 1), 7200, 3600,
         utc(2024, 10, 27, 23)},
    };
    for (const Case& c : cases) {
        qm::FakeClock clock(c.sat, c.before);
        clock.set_offset_change(c.change, c.after);
        Rig r(clock);
        r.missions_open();
        // Asked on Saturday, before the offset changes, the end must already use Monday's offset.
        // Otherwise it would move on Sunday, the key would change with it and the points would be
        // lost.
        EXPECT_EQ(r.g->event().end, c.monday);
        r.g->fest_add(90);
        r.g->fest_state()["got"] = 2;
        const std::string key = r.g->fest_key();
        clock.set(c.sun);
        EXPECT_EQ(r.g->event().end, c.monday);
        EXPECT_EQ(r.g->fest_key(), key);
        EXPECT_EQ(r.g->fest_points(), 90);
        EXPECT_EQ(js::i64(r.g->fest_state(), "got", 0), 2);
    }
}

TEST(WeekendEvent, DaylightSavingSundayKeepsTheKeyInBerlin) {
    if (!has_zone("Europe/Berlin")) GTEST_SKIP() << "no zone data for Europe/Berlin";
    ZoneClock clock("Europe/Berlin");
    clock.t = utc(2024, 3, 30, 11);  // Saturday 12:00 CET
    Rig r(clock);
    r.missions_open();
    EXPECT_EQ(r.g->event().id, "weekend");
    // Monday 2024-04-01 00:00 CEST.
    EXPECT_EQ(r.g->event().end, utc(2024, 3, 31, 22));
    // Saturday 00:00 CET. From here to the end is 47 hours, not 48.
    EXPECT_EQ(r.g->event().start, utc(2024, 3, 29, 23));
    r.g->fest_add(40);
    const std::string key = r.g->fest_key();
    // In local time these are 01:30 before the clocks go forward, 03:30 just after, and 23:59 in
    // the weekend's last minute.
    for (double t : {utc(2024, 3, 31, 0, 30), utc(2024, 3, 31, 1, 30), utc(2024, 3, 31, 21, 59)}) {
        clock.t = t;
        EXPECT_EQ(r.g->event().id, "weekend") << t;
        EXPECT_EQ(r.g->fest_key(), key) << t;
        EXPECT_EQ(r.g->fest_points(), 40) << t;
    }
    clock.t = utc(2024, 3, 31, 22);
    EXPECT_NE(r.g->event().id, "weekend");
}

TEST(WeekendEvent, FridayToSaturdayStartsAfreshButKeepsTokens) {
    qm::FakeClock clock(FRI + 20 * H);
    Rig r(clock);
    r.missions_open();
    r.g->s["tokens"] = 25;
    r.g->fest_add(120);
    r.g->fest_state()["got"] = 2;
    EXPECT_EQ(r.g->fest_points(), 120);
    clock.set(SAT + 1);
    EXPECT_EQ(r.g->event().id, "weekend");
    EXPECT_EQ(r.g->fest_points(), 0);
    EXPECT_EQ(js::i64(r.g->fest_state(), "got", -1), 0);
    // Tokens are stored beside the festival record, not inside it, so replacing that record for a
    // new period leaves them alone.
    EXPECT_EQ(js::i64(r.g->s, "tokens", 0), 25);
}

// ---- downloaded events -------------------------------------------------------------------------

TEST(DownloadedEvent, RunningOneBeatsTheWeekAndTheWeekendAndTheFirstWins) {
    for (double now : {MON + DAY + 10 * H, SAT + 10 * H}) {
        qm::FakeClock clock(now);
        Rig r(clock);
        // The order matters: the first record has not started, while the second and third both
        // run. The third began earlier, so its losing shows that list position decides, not start
        // time.
        r.g->s["events"] = Json::array(
            {Json{{"id", "later"}, {"start", now + 100}, {"end", now + 900}, {"price", 3.0}},
             Json{{"id", "storm_sale"},
                  {"icon", "⛈"},
                  {"en", "Storm Sale"},
                  {"tr", "Fırtına"},
                  {"d_en", "Prices ×1.5"},
                  {"d", "Fiyatlar ×1,5"},
                  {"start", now - 10},
                  {"end", now + 500},
                  {"price", 1.5}},
             Json{{"id", "overlap"}, {"start", now - 50}, {"end", now + 50}, {"luck", 3.0}}});
        const Game::Event ev = r.g->event();
        EXPECT_EQ(ev.id, "storm_sale");
        EXPECT_TRUE(ev.downloaded);
        EXPECT_EQ(ev.icon, "⛈");
        EXPECT_EQ(r.g->nm(ev), "Storm Sale");
        EXPECT_DOUBLE_EQ(r.g->event_factor("price"), 1.5);
        // The overlapping record asks for luck 3, so a factor of 1 shows that running events are
        // not combined.
        EXPECT_DOUBLE_EQ(r.g->event_factor("luck"), 1.0);
        EXPECT_EQ(ev.end, now + 500);
        // Start and end enter the key as whole hours, cut down. For the Tuesday case, ten seconds
        // before 10:00 falls in hour 491025 and the end in hour 491026.
        EXPECT_EQ(r.g->fest_key(), "storm_sale:" + std::to_string(int64_t((now - 10) / H)) + ":" +
                                       std::to_string(int64_t((now + 500) / H)));
        // It ends at its end: the instant itself belongs to what comes after, here the event
        // that was waiting to start.
        clock.set(now + 500);
        EXPECT_EQ(r.g->event().id, "later");
        clock.set(now + 900);
        EXPECT_FALSE(r.g->event().downloaded);
    }
}

// A downloaded record is outside input: one that cannot say when it runs is never the event,
// whatever else it holds, and the list around it still works.
TEST(DownloadedEvent, RecordsWithoutAUsablePeriodAreSkipped) {
    const double now = MON + DAY + 10 * H;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Most of these would be running if the bad value were read leniently: a missing or text start
    // taken as 0, or true taken as 1, lies long before now. They pass only if such values are
    // refused, not converted.
    const Json bad[] = {
        Json{{"id", "no_end"}, {"start", now - 10}},
        Json{{"id", "no_start"}, {"end", now + 10}},
        Json{{"id", "inf_end"}, {"start", now - 10}, {"end", inf}},
        Json{{"id", "nan_start"}, {"start", nan}, {"end", now + 10}},
        Json{{"id", "backwards"}, {"start", now + 10}, {"end", now - 10}},
        Json{{"id", "empty"}, {"start", now - 10}, {"end", now - 10}},
        Json{{"id", "bool"}, {"start", true}, {"end", now + 10}},
        Json{{"id", "text"}, {"start", "yesterday"}, {"end", now + 10}},
        Json{{"id", "bad_date"}, {"start", "2026-02-30T00:00:00"}, {"end", now + 10}},
        Json{{"id", "list"}, {"start", Json::array({now})}, {"end", now + 10}},
        Json("not a record"),
        Json(42),
        Json(),
    };
    qm::FakeClock clock(now);
    Rig r(clock);
    // Each record is tried alone, where the rotation's "crew" must show through, then ahead of a
    // good one, where it must not stop the search.
    for (const Json& e : bad) {
        r.g->s["events"] = Json::array({e});
        EXPECT_FALSE(r.g->event().downloaded) << e.dump();
        EXPECT_EQ(r.g->event().id, "crew") << e.dump();
        r.g->s["events"] =
            Json::array({e, Json{{"id", "good"}, {"start", now - 1}, {"end", now + 1}}});
        EXPECT_EQ(r.g->event().id, "good") << e.dump();
    }
    for (const Json& list : {Json("events"), Json::object(), Json(7)}) {
        r.g->s["events"] = list;
        EXPECT_EQ(r.g->event().id, "crew") << list.dump();
    }
}

TEST(DownloadedEvent, FactorsAreOneWhenMissingAndHeldToTheirRange) {
    const double now = MON + DAY;
    qm::FakeClock clock(now);
    Rig r(clock);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Json v;
        double want;
    };
    // Values that are not usable numbers count as missing and give 1, even the text "2". Real
    // numbers are held to 0.5 through 5, so 0 becomes 0.5 rather than 1.
    const Case cases[] = {
        {Json(), 1.0},    {Json(nan), 1.0},   {Json("2"), 1.0},  {Json(true), 1.0},
        {Json(1.5), 1.5}, {Json(100.0), 5.0}, {Json(-2.0), 0.5}, {Json(0), 0.5},
        {Json(0.3), 0.5}, {Json(0.5), 0.5},   {Json(5), 5.0},    {Json(4.2), 4.2},
    };
    for (const Case& c : cases) {
        Json e{{"id", "x"}, {"start", now - 1}, {"end", now + 1}};
        for (const char* k : {"luck", "price", "town", "cards"})
            if (!c.v.is_null()) e[k] = c.v;
        r.g->s["events"] = Json::array({e});
        for (const char* k : {"luck", "price", "town", "cards"})
            EXPECT_DOUBLE_EQ(r.g->event_factor(k), c.want) << k << " " << c.v.dump();
    }
    // An unknown name gives the neutral factor, so multiplying by it changes nothing.
    EXPECT_DOUBLE_EQ(r.g->event_factor("no such factor"), 1.0);
}

TEST(DownloadedEvent, MissingTextsGetStandInsAndDateTextsReadAsUtc) {
    qm::FakeClock clock(utc(2026, 1, 6, 12), 3 * 3600);
    Rig r(clock);
    // The clock shows 12:00 UTC, 15:00 local. Read as local time, the end without a zone mark
    // would be 10:30 UTC, before the start, and the record would be skipped.
    r.g->s["events"] = Json::array(
        {Json{{"start", "2026-01-06T11:00:00Z"}, {"end", "2026-01-06T13:30:00"}, {"icon", 5}}});
    const Game::Event ev = r.g->event();
    ASSERT_TRUE(ev.downloaded);
    EXPECT_EQ(ev.start, utc(2026, 1, 6, 11));
    EXPECT_EQ(ev.end, utc(2026, 1, 6, 13, 30));
    EXPECT_EQ(ev.id, "event");
    EXPECT_EQ(ev.icon, "🎉");
    EXPECT_EQ(r.g->nm(ev), "Special Event");
    EXPECT_EQ(r.g->nd(ev), "Limited-time event");
    // One name serves both languages; a very long one is cut without splitting a letter.
    const std::string long_name = std::string(62, 'a') + "ğğğ";
    r.g->s["events"][0]["en"] = long_name;
    const Game::Event named = r.g->event();
    // 62 one-byte letters and one two-byte letter make 64 bytes, out of the 68 given.
    EXPECT_EQ(named.en, std::string(62, 'a') + "ğ");
    r.g->s["lang"] = "tr";
    EXPECT_EQ(r.g->nm(named), named.en);
}

TEST(EventFactors, ReachTheRulesHooks) {
    qm::FakeClock clock(MONDAY_1 + 3 * WEEK + DAY);  // golden week, a Tuesday
    Rig r(clock);
    // Read before the clock moves, because the luck follows the event running at the time of the
    // call. The ratio below cancels whatever else goes into it, leaving golden's 2 over market's
    // 1.
    const double luck_golden = r.g->variant_luck();
    EXPECT_DOUBLE_EQ(r.g->temp_mult(), 1.0);
    clock.set(MONDAY_1 + DAY);  // market week
    EXPECT_DOUBLE_EQ(r.g->temp_mult(), 1.25);
    EXPECT_DOUBLE_EQ(luck_golden / r.g->variant_luck(), 2.0);
}

// ---- the festival ------------------------------------------------------------------------------

TEST(Festival, ClaimableStepsCountFromTheFirstUnclaimedOne) {
    qm::FakeClock clock(MON + DAY);
    Rig r(clock);
    struct Case {
        int pts, got, want;
    };
    // The result is steps reached minus steps taken: 85 points reach two, so with one taken one is
    // left. 700 points reach six, so with four taken two are left. 1000 reaches all seven.
    const Case cases[] = {{0, 0, 0},  {29, 0, 0},   {30, 0, 1},   {85, 0, 2},  {85, 1, 1},
                          {85, 2, 0}, {1000, 0, 7}, {5000, 7, 0}, {159, 0, 2}, {700, 4, 2}};
    for (const Case& c : cases) {
        // The current key has to be stored too, or the record would count as another period's and
        // be replaced by an empty one.
        r.g->fest_state() = Json{{"key", r.g->fest_key()}, {"pts", c.pts}, {"got", c.got}};
        EXPECT_EQ(r.g->fest_claimable(), c.want) << c.pts << " " << c.got;
    }
    EXPECT_EQ(Data::FEST_STEPS[1].chest, "silver");
    EXPECT_EQ(Data::TOKEN_PRICE[3], 200);
}

TEST(Festival, DamagedStateIsHeldToItsRange) {
    qm::FakeClock clock(MON + DAY);
    Rig r(clock);
    const std::string key = r.g->fest_key();
    struct Case {
        Json got, pts;
        int64_t want_got, want_pts;
    };
    // "got" is held between 0 and the seven steps there are, points do not go below 0, and text in
    // either field reads as 0. One bad field leaves the other as it was.
    const Case cases[] = {{Json(12), Json(50), 7, 50},
                          {Json(-3), Json(50), 0, 50},
                          {Json("x"), Json(-9), 0, 0},
                          {Json(2), Json("lots"), 2, 0}};
    for (const Case& c : cases) {
        r.g->s["fest"] = Json{{"key", key}, {"pts", c.pts}, {"got", c.got}};
        EXPECT_EQ(js::i64(r.g->fest_state(), "got", -1), c.want_got) << c.got.dump();
        EXPECT_EQ(r.g->fest_points(), c.want_pts) << c.pts.dump();
    }
    // A value that is not a record at all is replaced by a fresh one carrying the current key.
    r.g->s["fest"] = "broken";
    EXPECT_EQ(r.g->fest_points(), 0);
    EXPECT_EQ(js::str(r.g->fest_state(), "key", ""), key);
}

TEST(Festival, PointsWaitForMissionsUnlessReborn) {
    qm::FakeClock clock(MON + DAY);
    Rig r(clock);
    r.g->fest_add(40);
    EXPECT_EQ(r.g->fest_points(), 0);
    r.g->s["rebirths"] = 1;
    r.g->fest_add(40);
    // The first 40 points were dropped, not saved up for later, or this would read 80.
    EXPECT_EQ(r.g->fest_points(), 40);
    r.g->s["rebirths"] = 0;
    r.missions_open();
    r.g->fest_add(5);
    r.g->fest_add(0);
    r.g->fest_add(-20);
    EXPECT_EQ(r.g->fest_points(), 45);
}

TEST(Festival, ReadyToastOncePerStepReached) {
    qm::FakeClock clock(MON + DAY);
    Rig r(clock);
    r.missions_open();
    r.g->fest_add(29);
    EXPECT_TRUE(r.toasts.empty());
    // The first step needs 30 points, so this one point makes the claimable count go from 0 to 1.
    // Nothing is claimed in this test, so the later jump to 250 raises it from 1 to 3.
    r.g->fest_add(1);
    ASSERT_EQ(r.toasts.size(), 1u);
    EXPECT_EQ(r.toasts[0].first, "🎪 Festival reward ready!");
    EXPECT_EQ(r.toasts[0].second, "gold");
    r.g->fest_add(20);  // 50: more toward step 2, nothing new to take
    EXPECT_EQ(r.toasts.size(), 1u);
    r.g->fest_add(200);  // 250: steps 2 and 3 at once, one toast
    EXPECT_EQ(r.toasts.size(), 2u);
}

TEST(Festival, FishOfTheWeekHoldsForThePeriodAndComesFromTheHarbour) {
    qm::FakeClock clock(MON + 10 * H);
    Rig r(clock);
    const Data::Region& r1 = Data::region("r1");
    const Game::Event ev = r.g->event();
    // The end stays the same throughout the period, so the fish does too. Here the end is day
    // 20465 since the epoch, and 20465 % 8 = 1 picks the second fish in the pool.
    const int64_t day = int64_t(ev.end / DAY);
    const std::string want(r1.pool[size_t(day % 8)]);
    EXPECT_EQ(r.g->fest_featured(), want);
    clock.set(MON + 4 * DAY + 20 * H);  // Friday night
    EXPECT_EQ(r.g->fest_featured(), want);
    // Changing harbour keeps the index and swaps the pool, so both pools need at least eight fish.
    r.g->s["cur"] = "r5";
    EXPECT_EQ(r.g->fest_featured(), std::string(Data::region("r5").pool[size_t(day % 8)]));
}
