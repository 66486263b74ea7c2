// The play-through's report and its pacing chart, drawn by a small rasteriser of our own: lines,
// boxes and a 5×7 bitmap font are all a chart of a few hundred points needs.
#include "game/auto/journey_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace js = qm::js;
using qm::Json;

namespace journey_report {

// Appends one row in the fixed order hours, income, harbour, coins. report() and chart() read the
// columns back by index, 0 to 3, so a new column belongs at the end; putting one in the middle
// would shift what both of them read.
void sample(Json& rec, double hours, double ipm, int harbour, int64_t coins) {
    js::arr(rec, "samples").push_back(Json::array({hours, ipm, harbour, coins}));
}

// The first call for a harbour wins: a later call with the same `rid` leaves the stored hour
// alone, so coming back to a harbour does not move its unlock mark.
void unlocked(Json& rec, const std::string& rid, double hours) {
    Json& u = js::obj(rec, "unlocked");
    if (!u.contains(rid)) u[rid] = hours;
}

double line_hours(const std::string& line, std::string* text) {
    const char* b = line.c_str();
    char* e = nullptr;
    // strtod skips leading blanks, which the padded "%5.2fh" needs, and leaves `e` at the first
    // character after the number. " 1.50h sold out" gives 1.5 and "sold out".
    const double h = std::strtod(b, &e);
    // Three ways to fail: no number at the start, a number not followed directly by 'h' ("3
    // boats"), or an infinite or NaN value. The caller then gets the whole line and -1, which no
    // real play hour can be.
    if (e == b || *e != 'h' || !std::isfinite(h)) {
        if (text) *text = line;
        return -1.0;
    }
    ++e;
    while (*e == ' ') ++e;
    if (text) *text = e;
    return h;
}

namespace {

// Reads a column of a sample row, with 0 for a row that is too short, a non-number or something
// that is no array. A damaged row therefore reads as harbour 0, which report() skips and chart()
// gives no lane.
double num_at(const Json& a, size_t i) {
    return a.is_array() && i < a.size() && a[i].is_number() ? a[i].get<double>() : 0.0;
}

}  // namespace

Json report(const Json& rec, const std::string& end, double hours) {
    Json out{{"end", end}, {"hours", hours}};
    // The rebirth is stored in play seconds, unlike the hours in "unlocked" and "maxed", hence the
    // division: 5400 becomes 1.5. A record without one reports null instead of a made-up hour.
    const double reborn = js::num(rec, "rebirth_at", -1.0);
    out["rebirth_h"] = reborn >= 0 ? Json(reborn / 3600.0) : Json(nullptr);
    Json lines = Json::array();
    for (const Json& e : js::at(rec, "events")) {
        if (!e.is_string()) continue;
        std::string text;
        // A line without a leading hour is kept too, with h = -1 and its full text.
        const double h = line_hours(e.get<std::string>(), &text);
        lines.push_back(Json{{"h", h}, {"line", text}});
    }
    out["lines"] = std::move(lines);
    // Per harbour: when it was entered and maxed, and the samples taken while it was current.
    Json harbours = Json::object();
    const Json& unl = js::at(rec, "unlocked");
    const Json& maxed = js::at(rec, "maxed");
    // Finds or creates the entry of one harbour. A key just added holds no object yet, and that is
    // the sign to fill in its hours and an empty sample list; a later call returns the same entry
    // with the samples gathered so far.
    auto entry = [&](const std::string& rid) -> Json& {
        Json& h = harbours[rid];
        if (!h.is_object()) {
            const Json& u = js::at(unl, rid);
            const Json& m = js::at(maxed, rid);
            h = Json{{"unlock_h", u.is_number() ? u : Json(nullptr)},
                     {"max_h", m.is_number() ? m : Json(nullptr)},
                     {"samples", Json::array()}};
        }
        return h;
    };
    // Unlocked harbours are entered first, so one that was reached but not sampled still appears
    // in the report, with an empty list.
    if (unl.is_object())
        for (auto it = unl.begin(); it != unl.end(); ++it) entry(it.key());
    for (const Json& s : js::at(rec, "samples")) {
        const int n = int(num_at(s, 2));
        // Harbour numbers start at 1, so a row reading 0 has no "r" key to go under.
        if (n < 1) continue;
        // Coins bypass num_at() because a double holds whole numbers exactly only up to 2^53, and
        // a late balance may be larger. A value not stored as an integer is reported as 0.
        const int64_t coins = s.is_array() && s.size() > 3 && s[3].is_number_integer() ? s[3].get<int64_t>() : 0;
        js::arr(entry("r" + std::to_string(n)), "samples")
            .push_back(Json{{"h", num_at(s, 0)}, {"coins", coins}, {"ipm", num_at(s, 1)}});
    }
    out["harbours"] = std::move(harbours);
    return out;
}

// ---- the chart --------------------------------------------------------------------------------

namespace {

// 5×7 glyphs, one string of five '#' or '.' per row, for the few characters the chart writes.
struct Glyph {
    char c;
    // Top row first, each string exactly five characters: text() indexes all 7 by 5 cells without
    // checking lengths.
    std::array<std::string_view, 7> rows;
};
// A character with no entry here, the space among them, comes out as a gap, so a new label may
// need new glyphs before it reads properly.
constexpr Glyph FONT[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
};

struct Rgb {
    uint8_t r, g, b;
};
// The series and mark colours are used by both the plot and the legend, so changing one here keeps
// the two in step.
constexpr Rgb PAPER{250, 248, 240}, INK{40, 44, 52}, GRID{222, 222, 214}, INCOME{214, 96, 40},
    HARBOUR{40, 110, 190}, UNLOCK{80, 140, 210}, REBIRTH{200, 40, 60}, MAXED{60, 150, 80};

// Draws into a borrowed image, which must outlive the canvas and already have its size and its
// w*h*4 pixel bytes set before the first call.
class Canvas {
public:
    explicit Canvas(qm::Image& img) : img_(img) {}
    void dot(int x, int y, Rgb c) {
        // Clipping happens here, pixel by pixel, so lines, dashes and labels may run over the edge
        // without writing outside the buffer.
        if (x < 0 || y < 0 || x >= img_.w || y >= img_.h) return;
        uint8_t* p = &img_.rgba[(size_t(y) * size_t(img_.w) + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    // x1 and y1 are exclusive, so neighbouring boxes can share an edge value without overlapping.
    // The loops are cut to the image first, and a box with its ends swapped draws nothing.
    void box(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(img_.h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img_.w, x1); ++x) dot(x, y, c);
    }
    // A line of `thick` pixels, stepped along its longer axis.
    void line(double x0, double y0, double x1, double y1, Rgb c, int thick = 1) {
        // The floor of 1 avoids dividing by zero when both ends are the same point; that point is
        // then simply drawn twice.
        const double n = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0});
        // A thickness of 3 covers offsets -1 to 1, while 2 covers -1 and 0, so even widths lean
        // one pixel up and left.
        const int half = thick / 2;
        for (int i = 0; i <= int(n); ++i) {
            const double t = i / n;
            const int x = int(std::lround(x0 + (x1 - x0) * t)), y = int(std::lround(y0 + (y1 - y0) * t));
            for (int dy = -half; dy < thick - half; ++dy)
                for (int dx = -half; dx < thick - half; ++dx) dot(x + dx, y + dy, c);
        }
    }
    void dashed_v(int x, int y0, int y1, Rgb c) {
        // Four pixels on, four off, counted from the top of the image and not from y0, so dashes
        // of different marks line up.
        for (int y = y0; y < y1; ++y)
            if ((y / 4) % 2 == 0) dot(x, y, c);
    }
    // Text at `scale` pixels per font dot; returns the width drawn. Unknown characters are gaps.
    int text(int x, int y, std::string_view s, Rgb c, int scale = 1) {
        int cx = x;
        for (char ch : s) {
            for (const Glyph& g : FONT) {
                if (g.c != ch) continue;
                for (int r = 0; r < 7; ++r)
                    for (int k = 0; k < 5; ++k)
                        if (g.rows[size_t(r)][size_t(k)] == '#')
                            box(cx + k * scale, y + r * scale, cx + (k + 1) * scale, y + (r + 1) * scale, c);
                break;
            }
            // Five dots of glyph and one of spacing, for unknown characters as well: 6 pixels a
            // character at scale 1. The callers that align labels compute widths with the same 6.
            cx += 6 * scale;
        }
        return cx - x;
    }

private:
    qm::Image& img_;
};

// "1K", "10M": a power of ten in the game's short units.
std::string decade(int e) {
    static constexpr const char* UNITS[] = {"", "K", "M", "B", "T", "Q"};
    if (e < 0) return "0";
    // Three powers of ten to a unit, with the rest written as zeros: 7 gives unit 2 and one zero,
    // "10M". Past the last unit the zeros pile up, so 18 is "1000Q".
    const int u = std::min(5, e / 3);
    std::string n = "1";
    for (int i = 0; i < e - 3 * u; ++i) n += '0';
    return n + UNITS[u];
}

}  // namespace

// Replaces the size and pixels of `out` completely. The scales are worked out from a first pass
// over the samples, then grid, frames, marks and series are painted in that order, since later
// strokes overwrite earlier ones.
void chart(const Json& rec, double hours, qm::Image& out) {
    constexpr int W = 960, H = 600;
    constexpr int L = 64, R = W - 24;          // plot left and right
    constexpr int T1 = 40, B1 = 380;           // income panel
    constexpr int T2 = 430, B2 = H - 50;       // harbour panel
    out.w = W, out.h = H;
    out.rgba.assign(size_t(W) * H * 4, 255);
    ++out.version;
    Canvas cv(out);
    cv.box(0, 0, W, H, PAPER);

    const Json& samples = js::at(rec, "samples");
    // A zero, negative or NaN length becomes one hour, which keeps xof() from dividing by zero.
    const double span = std::max(hours > 0 && std::isfinite(hours) ? hours : 0.0, 1.0);
    // The income axis covers the decades the run went through.
    double lo = 1e300, hi = 0;
    int last_harbour = 1;
    for (const Json& s : samples) {
        const double v = num_at(s, 1);
        // Zero income has no logarithm, so it takes no part in choosing the range.
        if (v > 0 && std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
        last_harbour = std::max(last_harbour, int(num_at(s, 2)));
    }
    // Rounds outwards to whole decades: incomes from 250 to 40000 give 2 and 5, an axis from 100
    // to 100K. With no positive income the axis runs from 1 to 1K.
    int e0 = hi > 0 ? int(std::floor(std::log10(lo))) : 0, e1 = hi > 0 ? int(std::ceil(std::log10(hi))) : 3;
    e0 = std::max(0, e0);
    // An income that stayed at exactly 1000 gives 3 for both ends; widening to 4 keeps the
    // division in yof() from being by zero.
    if (e1 <= e0) e1 = e0 + 1;
    const int lanes = std::max(5, last_harbour);
    auto xof = [&](double h) { return L + (R - L) * std::clamp(h / span, 0.0, 1.0); };
    auto yof = [&](double v) {
        // Raising v to the bottom of the axis first keeps log10 away from zero. On an axis from 2
        // to 5, an income of 1000 lies a third of the way up, at y of about 267; y grows
        // downwards, hence the subtraction from B1.
        const double e = std::log10(std::max(v, std::pow(10.0, e0)));
        return B1 - (B1 - T1) * std::clamp((e - e0) / double(e1 - e0), 0.0, 1.0);
    };
    // The middle of the harbour's band, counted from the bottom. With five lanes in the 120
    // pixels, harbour 1 sits at y 538 and harbour 5 at 442.
    auto lane = [&](int n) { return B2 - (B2 - T2) * (double(n) - 0.5) / lanes; };

    // Frames, grid and axes.
    cv.text(L, 14, "income per min (log)", INK, 2);
    cv.text(L, T2 - 22, "harbour", INK, 2);
    for (int e = e0; e <= e1; ++e) {
        const int y = int(yof(std::pow(10.0, e)));
        cv.line(L, y, R, y, GRID);
        const std::string lbl = decade(e);
        // Right-aligned: the label's width is taken off, so its end stays 8 pixels left of the
        // plot whatever its length. The 3 centres the 7-pixel glyphs on the grid line.
        cv.text(L - 8 - 6 * int(lbl.size()), y - 3, lbl, INK);
    }
    for (int n = 1; n <= lanes; ++n) {
        const int y = int(lane(n));
        cv.line(L, y, R, y, GRID);
        cv.text(L - 22, y - 3, "r" + std::to_string(n), INK);
    }
    const double steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    double step = steps[0];
    for (double s : steps)
        if (span / s <= 10) {
            step = s;
            break;
        }
    // The small slack keeps the line at the right edge when the span falls a hair short of a whole
    // step.
    for (double h = 0; h <= span + 1e-9; h += step) {
        const int x = int(xof(h));
        cv.line(x, T1, x, B1, GRID);
        cv.line(x, T2, x, B2, GRID);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%gh", h);
        cv.text(x - 3 * int(std::string_view(buf).size()), B2 + 10, buf, INK);
    }
    for (int y : {T1, B1, T2, B2}) cv.line(L, y, R, y, INK);
    cv.line(L, T1, L, B1, INK), cv.line(R, T1, R, B1, INK);
    cv.line(L, T2, L, B2, INK), cv.line(R, T2, R, B2, INK);

    // The marks: each unlock, each harbour maxed, the rebirth.
    auto mark = [&](double h, Rgb c, const std::string& label, int row) {
        // Written as a negated test so that NaN is turned away along with negative hours.
        if (!(h >= 0)) return;
        const int x = int(xof(h));
        cv.dashed_v(x, T1, B2, c);
        // Beside the line, on its left near the right edge so the label stays whole.
        const int w = 6 * int(label.size());
        // Rows are 10 pixels apart, so an unlock, a maxed harbour and the rebirth at the same hour
        // do not write over each other. "r5 max" is 36 pixels wide and moves to the left once x
        // passes 897.
        cv.text(x + 3 + w > R ? x - 3 - w : x + 3, T1 + 4 + 10 * row, label, c);
    };
    const Json& unl = js::at(rec, "unlocked");
    if (unl.is_object())
        for (auto it = unl.begin(); it != unl.end(); ++it)
            if (it.key() != "r1" && it->is_number()) mark(it->get<double>(), UNLOCK, it.key(), 0);
    const Json& maxed = js::at(rec, "maxed");
    if (maxed.is_object())
        for (auto it = maxed.begin(); it != maxed.end(); ++it)
            if (it->is_number()) mark(it->get<double>(), MAXED, it.key() + " max", 1);
    const double reborn = js::num(rec, "rebirth_at", -1.0);
    if (reborn >= 0) mark(reborn / 3600.0, REBIRTH, "rebirth", 2);

    // The two series.
    bool first = true;
    double px = 0, py = 0, hx = 0, hy = 0;
    for (const Json& s : samples) {
        const double h = num_at(s, 0), v = num_at(s, 1);
        const int n = int(num_at(s, 2));
        const double x = xof(h);
        if (v > 0 && std::isfinite(v)) {
            const double y = yof(v);
            if (!first) cv.line(px, py, x, y, INCOME, 2);
            px = x, py = y;
        }
        if (n >= 1) {
            const double y = lane(n);
            if (!first) {
                // Drawn as a staircase: along the old lane up to this sample, then straight to the
                // new lane. A slanted line would pass through lanes between the two as if those
                // harbours had been visited.
                cv.line(hx, hy, x, hy, HARBOUR, 3);
                cv.line(x, hy, x, y, HARBOUR, 3);
            }
            hx = x, hy = y;
        }
        first = false;
    }
    // The legend.
    int lx = L;
    const int ly = H - 22;
    for (auto [c, name] : {std::pair{INCOME, "income/min"}, {HARBOUR, "harbour"}, {UNLOCK, "unlock"},
                           {MAXED, "maxed"}, {REBIRTH, "rebirth"}}) {
        cv.box(lx, ly, lx + 14, ly + 8, c);
        // text() returns the width it drew, so each entry starts where the last one ended:
        // "harbour" takes 42 pixels and moves on by 82, with swatch and spacing.
        lx += 20 + cv.text(lx + 20, ly, name, INK) + 20;
    }
}

}  // namespace journey_report
