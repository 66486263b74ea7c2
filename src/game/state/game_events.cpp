// Weekly events and the festival's points. The event is chosen anew every time it is asked
// for: a downloaded event while it runs, the weekend festival on the local Saturday and Sunday,
// otherwise the week's event by the UTC week. The festival keeps one period's points and steps
// under that period's key and starts again at zero when the key changes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/text_subst.h"
#include "game/state/data_events.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

constexpr double DAY = 86400.0;
constexpr double WEEK = 604800.0;
// Unix time 0 was a Thursday: weeks that begin on Monday 00:00 UTC are offset by three days.
constexpr double WEEK_SHIFT = 3.0 * DAY;

// Longest texts taken from a downloaded event, in bytes (the update client's limits): the pill
// and the panel's title have room for a name, not for a page.
constexpr size_t EV_ID_MAX = 32, EV_ICON_MAX = 16, EV_NAME_MAX = 64, EV_DESC_MAX = 200;

// The local calendar day of `lt`, as days since 1970-01-01.
int64_t local_day(const qm::LocalTime& lt) {
    return qm::date::days_from_civil(lt.year, lt.month, lt.day);
}

// The local wall clock of `u` as seconds counted like Unix time.
double local_seconds(const qm::Clock& c, double u) {
    const qm::LocalTime lt = c.local_at(u);
    return double(local_day(lt)) * DAY + lt.hour * 3600.0 + lt.minute * 60.0 + lt.second;
}

// The instant the local calendar day `day` begins. Worked out from the calendar fields rather
// than by adding 24-hour days, so a day of 23 or 25 hours (a daylight-saving change) still
// ends at its own midnight. The zone's offset is read where the midnight lies, which takes a
// step or two when the offset changes between `near` and that midnight.
double local_midnight(const qm::Clock& c, int64_t day, double near) {
    const double want = double(day) * DAY;
    double u = std::floor(near);
    for (int i = 0; i < 4; ++i) {
        const double next = want - (local_seconds(c, u) - u);
        if (next == u) return u;
        u = next;
    }
    // No instant reads 00:00 that day (a clock change at midnight skips it): the day begins at
    // the first second whose local date is that day. Offsets lie within -12 h and +14 h.
    double lo = want - 15 * 3600.0, hi = want + 13 * 3600.0;
    while (hi - lo > 1.0) {
        const double mid = std::floor((lo + hi) / 2);
        if (local_day(c.local_at(mid)) >= day)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// "YYYY-MM-DDTHH:MM:SS" with an optional "Z", read as UTC. False for anything else.
bool parse_utc(const std::string& t, double& out) {
    if (t.size() != 19 && !(t.size() == 20 && t[19] == 'Z')) return false;
    if (t[10] != 'T' && t[10] != ' ') return false;
    int y, m, d;
    if (!qm::date::parse(t.substr(0, 10), y, m, d)) return false;
    auto two = [&](size_t at, int hi, int& v) {
        if (t[at] < '0' || t[at] > '9' || t[at + 1] < '0' || t[at + 1] > '9') return false;
        v = (t[at] - '0') * 10 + (t[at + 1] - '0');
        return v <= hi;
    };
    int hh, mm, ss;
    if (!two(11, 23, hh) || t[13] != ':' || !two(14, 59, mm) || t[16] != ':' || !two(17, 59, ss))
        return false;
    out = double(qm::date::days_from_civil(y, m, d)) * DAY + hh * 3600.0 + mm * 60.0 + ss;
    return true;
}

// A downloaded time: Unix seconds, or a date-time text read as UTC. Anything else, and any
// number that is not finite, is no time.
bool read_time(const Json& v, double& out) {
    if (js::is_num(v)) {
        // The reader's default stands in for a value that is not finite: make it one that fails.
        out = js::num(v, std::numeric_limits<double>::quiet_NaN());
        return std::isfinite(out);
    }
    if (v.is_string()) return parse_utc(v.get_ref<const std::string&>(), out);
    return false;
}

// A downloaded factor: missing or unreadable counts as 1, anything else is held to the range.
double read_factor(const Json& e, const char* key) {
    const double v = js::num(e, key, 1.0);
    if (!std::isfinite(v)) return 1.0;
    return std::clamp(v, Game::EVENT_FACTOR_MIN, Game::EVENT_FACTOR_MAX);
}

// A downloaded text, cut to `max` bytes without splitting a character.
std::string read_text(const Json& e, const char* key, size_t max) {
    const Json& v = js::at(e, key);
    if (!v.is_string()) return {};
    std::string t = v.get<std::string>();
    if (t.size() > max) {
        size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        t.resize(cut);
    }
    return t;
}

// The start and end of a downloaded record, when it has a usable period.
bool downloaded_period(const Json& e, double& start, double& end) {
    if (!e.is_object()) return false;
    return read_time(js::at(e, "start"), start) && read_time(js::at(e, "end"), end) && end > start;
}

// The whole event of a downloaded record whose period was already found usable. The server is
// expected to send complete records; what it leaves out gets a neutral stand-in.
// A downloaded event's id, "event" when it gives none.
std::string downloaded_id(const Json& e) {
    std::string id = read_text(e, "id", EV_ID_MAX);
    return id.empty() ? "event" : id;
}

Game::Event downloaded_event(const Json& e, double start, double end) {
    Game::Event ev;
    ev.downloaded = true;
    ev.start = start;
    ev.end = end;
    ev.id = downloaded_id(e);
    ev.icon = read_text(e, "icon", EV_ICON_MAX);
    if (ev.icon.empty()) ev.icon = "🎉";
    ev.tr = read_text(e, "tr", EV_NAME_MAX);
    ev.en = read_text(e, "en", EV_NAME_MAX);
    if (ev.tr.empty() && ev.en.empty()) {
        ev.tr = "Özel Etkinlik";
        ev.en = "Special Event";
    }
    // One name serves both languages rather than leaving one of them blank.
    if (ev.tr.empty()) ev.tr = ev.en;
    if (ev.en.empty()) ev.en = ev.tr;
    ev.d = read_text(e, "d", EV_DESC_MAX);
    ev.d_en = read_text(e, "d_en", EV_DESC_MAX);
    if (ev.d.empty() && ev.d_en.empty()) {
        ev.d = "Süreli etkinlik";
        ev.d_en = "Limited-time event";
    }
    if (ev.d.empty()) ev.d = ev.d_en;
    if (ev.d_en.empty()) ev.d_en = ev.d;
    ev.luck = read_factor(e, "luck");
    ev.price = read_factor(e, "price");
    ev.town = read_factor(e, "town");
    ev.cards = read_factor(e, "cards");
    return ev;
}

Game::Event from_row(const Data::EventRow& r, double start, double end) {
    Game::Event ev;
    ev.id = r.id;
    ev.icon = r.icon;
    ev.tr = r.tr;
    ev.en = r.en;
    ev.d = r.d;
    ev.d_en = r.d_en;
    ev.luck = r.luck;
    ev.price = r.price;
    ev.town = r.town;
    ev.cards = r.cards;
    ev.start = start;
    ev.end = end;
    return ev;
}

int64_t whole_hours(double t) {
    return qm::to_i64(std::floor(t / 3600.0));
}

// Which event runs at the game's now and for which period, without building its texts: the
// factors are read on every sale and catch.
struct EventPick {
    const Json* downloaded = nullptr;  // the record in "events", or null for a table row
    const Data::EventRow* row = nullptr;
    double start = 0.0, end = 0.0;
};

EventPick pick_event(const Game& g) {
    EventPick p;
    const double t = g.now();
    const Json& list = js::at(g.s, Game::K_EVENTS);
    if (list.is_array())
        for (const Json& e : list) {
            double start = 0.0, end = 0.0;
            if (downloaded_period(e, start, end) && start <= t && t < end) {
                p.downloaded = &e;
                p.start = start;
                p.end = end;
                return p;
            }
        }

    const qm::Clock& c = g.clock();
    const qm::LocalTime lt = c.local_at(t);
    const int64_t today = local_day(lt);
    if (lt.weekday == 6 || lt.weekday == 0) {
        // Saturday and Sunday share one period: both ends come from the calendar, so the key
        // holds across a Sunday of 23 or 25 hours.
        const int64_t saturday = today - (lt.weekday == 0 ? 1 : 0);
        p.row = &Data::WEEKEND;
        p.start = local_midnight(c, saturday, t);
        p.end = local_midnight(c, saturday + 2, t);
        return p;
    }

    const double w = std::floor((t + WEEK_SHIFT) / WEEK);
    const int64_t row = ((qm::to_i64(w) % 4) + 4) % 4;
    const double week_start = w * WEEK - WEEK_SHIFT;
    // The stretch began at the later of the UTC week's start and the local Monday: east of UTC
    // the first hours of a local Monday still belong to the previous UTC week, and must not be
    // taken for the previous Monday-to-Friday stretch of the same event.
    const int64_t monday = today - (lt.weekday + 6) % 7;
    p.row = &Data::WEEKLY[static_cast<size_t>(row)];
    p.start = std::max(week_start, local_midnight(c, monday, t));
    p.end = week_start + WEEK;
    return p;
}

}  // namespace

Game::Event Game::event() const {
    const EventPick p = pick_event(*this);
    return p.downloaded ? downloaded_event(*p.downloaded, p.start, p.end)
                        : from_row(*p.row, p.start, p.end);
}

double Game::event_factor(std::string_view kind) const {
    const EventPick p = pick_event(*this);
    for (const char* k : {"luck", "price", "town", "cards"}) {
        if (kind != k) continue;
        if (p.downloaded) return read_factor(*p.downloaded, k);
        if (kind == "luck") return p.row->luck;
        if (kind == "price") return p.row->price;
        if (kind == "town") return p.row->town;
        return p.row->cards;
    }
    return 1.0;
}

Game::EventPeriod Game::event_period() const {
    const EventPick p = pick_event(*this);
    return {p.downloaded ? static_cast<const void*>(p.downloaded) : p.row, p.start, p.end};
}

std::string Game::fest_key() const {
    // Only the id: the points are counted many times a second, and the texts are not needed.
    const EventPick p = pick_event(*this);
    const std::string id = p.downloaded ? downloaded_id(*p.downloaded) : std::string(p.row->id);
    return id + ":" + std::to_string(whole_hours(p.start)) + ":" +
           std::to_string(whole_hours(p.end));
}

Json& Game::fest_state() {
    const std::string key = fest_key();
    Json& f = js::obj(s, K_FEST);
    // Compared where it stands: a copy of it would be made many times a second.
    const Json& had = js::at(f, "key");
    if (!had.is_string() || had.get_ref<const std::string&>() != key)
        f = Json{{"key", key}, {"pts", 0}, {"got", 0}};
    // A damaged record must not claim steps that do not exist or earn from negative points.
    const int64_t steps = static_cast<int64_t>(Data::FEST_STEPS.size());
    f["got"] = std::clamp<int64_t>(js::i64(f, "got", 0), 0, steps);
    f["pts"] = std::max<int64_t>(0, js::i64(f, "pts", 0));
    return f;
}

int64_t Game::fest_points() {
    return js::i64(fest_state(), "pts", 0);
}

int Game::fest_claimable() {
    const Json& f = fest_state();
    const int64_t pts = js::i64(f, "pts", 0);
    int n = 0;
    for (size_t i = static_cast<size_t>(js::i64(f, "got", 0)); i < Data::FEST_STEPS.size(); ++i) {
        if (pts < Data::FEST_STEPS[i].pts) break;
        ++n;
    }
    return n;
}

std::string Game::fest_featured() const {
    const Data::Region& r = Data::region(js::str(s, "cur", "r1"));
    const int64_t n = static_cast<int64_t>(r.pool.size());
    const int64_t day = qm::to_i64(std::floor(pick_event(*this).end / DAY));
    return std::string(r.pool[static_cast<size_t>(((day % n) + n) % n)]);
}

void Game::fest_add(int64_t n) {
    if (n <= 0) return;
    if (!has_feat("missions") && js::i64(s, "rebirths", 0) <= 0) return;
    const int before = fest_claimable();
    js::add_int(fest_state(), "pts", n);
    if (fest_claimable() > before)
        toast.emit("🎪 " + L("Festival ödülü hazır!", "Festival reward ready!"), "gold");
}
