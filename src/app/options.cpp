/*
 * Turns the command line into an Options, stopping at the first switch it refuses with one message
 * that names it. Each argument is split at its first '=' and its value checked in full; some
 * switches fill fields of their own, the others are kept as name and value pairs that has() and
 * value() search. The language is settled after the loop, since two switches can set it. On a
 * refusal the fields set by earlier switches stay set, so the result is usable only when
 * parse_options returns true.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/real_chars.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

namespace {

// Switches of the game that take no value: the scripted runs, the start-up screen's shot and the
// update client.
constexpr std::string_view FLAGS[] = {
    "--autotest",   "--playtest",  "--missiontest", "--rodshot",  "--regiontest",
    "--islandshot", "--ftue",      "--econ",        "--voytest",  "--buildtest",
    "--pacetable",  "--journey",   "--introshot",   "--updater",  "--bntest",
    "--jobshot",    "--towntest",  "--perf",        "--featuretest", "--aqtest",
    "--storeshots", "--pack2shot",
};
// Switches of the game that carry a value after "=".
constexpr std::string_view VALUED[] = {"--region", "--server"};

bool listed(std::string_view name, std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Empty text is refused explicitly, because all_of alone answers true for it.
bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Plain decimal digits (no sign, no spaces, no other base) for a whole number in [lo, hi].
bool parse_whole(std::string_view text, uint64_t lo, uint64_t hi, uint64_t& out) {
    if (!all_digits(text)) return false;
    uint64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large for 64 bits comes back as an error in `ec`, so 18446744073709551616 is
    // refused instead of wrapping to 0. `out` is written only on success, so a refused value
    // leaves the caller's default alone.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// An update server's address: http:// or https://, a host, and no spaces or control characters.
bool server_url(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/' || url.size() > 512) return false;
    // Compared as unsigned, since where char is signed a byte above 0x7F would be negative and
    // count as a control character.
    return std::all_of(url.begin(), url.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; });
}

// Plain decimal digits with at most one point ("0.05", "1", ".5"), in [lo, hi]: no sign,
// exponent, hex or spaces, which strtod would all take.
bool parse_decimal(std::string_view text, double lo, double hi, double& out) {
    const size_t point = text.find('.');
    // Without a point, substr takes the whole text. "0.05" splits into "0" and "05"; in "1.2.3"
    // the second point stays in `frac`, "2.3", and fails the digit check. One side may be empty,
    // so ".5" and "5." pass, but a lone "." does not.
    const std::string_view whole = text.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (text.size() > 32 || (whole.empty() && frac.empty())) return false;
    if ((!whole.empty() && !all_digits(whole)) || (!frac.empty() && !all_digits(frac)))
        return false;
    double v = 0;
    // The form is checked above, so the general reader reads it as fixed notation.
    auto r = qm::real_from_chars(text.data(), text.data() + text.size(), v);
    // Written as a negated range test, so a value that compares false with everything would be
    // refused too.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(v >= lo && v <= hi))
        return false;
    out = v;
    return true;
}

}  // namespace

bool Options::has(const std::string& name) const {
    for (const auto& [k, v] : game)
        if (k == name) return true;
    return false;
}

// The first match wins when a switch is repeated. A switch without a value and an absent one both
// give "", so has() is what tells them apart.
std::string Options::value(const std::string& name) const {
    for (const auto& [k, v] : game)
        if (k == name) return v;
    return "";
}

bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
    std::string lang_switch;  // --lang= applies after --en whatever the order
    bool en = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as empty text, which ends as an unknown switch.
        std::string_view arg = argv[i] ? argv[i] : "";
        // Every argument is kept as written and in order, without the program's name; the app
        // starts itself again with this list after an update.
        o.argv.emplace_back(arg);
        std::string_view name = arg, val;
        bool has_val = false;
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            val = arg.substr(eq + 1);
            has_val = true;
        }
        // Returns false every time, so `return bad(...)` both sets the message and ends the
        // parsing.
        auto bad = [&](std::string_view why) {
            error = "quaymora: " + std::string(arg) + ": " + std::string(why);
            return false;
        };
        if (name == "--headless" || name == "--en") {
            if (has_val) return bad("takes no value");
            if (name == "--headless")
                o.headless = true;
            else
                en = true;
        } else if (name == "--frames") {
            uint64_t n = 0;
            // A bare "--frames" leaves `val` empty, which parse_whole refuses, so a missing value
            // needs no check of its own.
            if (!parse_whole(val, 0, Options::MAX_FRAMES, n))
                return bad("expects a whole number of frames from 0 to 1000000000");
            o.frames = int64_t(n);
        } else if (name == "--dt") {
            if (!parse_decimal(val, Options::MIN_DT, Options::MAX_DT, o.dt))
                return bad("expects seconds from 0.001 to 1, written like 0.05");
        } else if (name == "--seed") {
            if (!parse_whole(val, 0, UINT64_MAX, o.seed))
                return bad("expects a whole number from 0 to 18446744073709551615");
            // Recorded apart from the number, because 0 is a valid seed and could not also mean
            // that none was given.
            o.has_seed = true;
        } else if (name == "--data-dir") {
            if (val.empty()) return bad("expects a directory");
            o.data_dir = std::string(val);
        } else if (name == "--screenshot") {
            // Five characters at least, so that a name stands before the ".png".
            if (val.size() < 5 || val.substr(val.size() - 4) != ".png")
                return bad("expects a file name ending in .png");
            o.screenshot = std::string(val);
        } else if (name == "--size") {
            // Split at the first 'x': "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3"
            // for the height and fails there.
            const size_t x = val.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string_view::npos ||
                !parse_whole(val.substr(0, x), Options::MIN_SIDE, Options::MAX_SIDE, w) ||
                !parse_whole(val.substr(x + 1), Options::MIN_SIDE, Options::MAX_SIDE, h))
                return bad("expects WIDTHxHEIGHT, each from 64 to 4096");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (name == "--night") {
            // `k` serves only the range check; the text itself is passed on as typed.
            double k = 0;
            if (!parse_decimal(val, 0.0, 1.0, k)) return bad("expects a darkness from 0 to 1");
            o.game.emplace_back(std::string(name), std::string(val));
        } else if (name == "--lang") {
            // The message lists the languages by hand, so it has to follow any change to
            // Game::LANGS.
            if (!listed(val, Game::LANGS))
                return bad("expects one of tr, en, de, es, pt, id, ru, ar");
            lang_switch = std::string(val);
        } else if (name == "--region") {
            // Only harbours of the catalogue: an unknown id would put a harbour into the record
            // that no table knows.
            bool known = false;
            for (const auto& r : Data::REGIONS()) known = known || r.id == val;
            if (!known) return bad("expects one of r1, r2, r3, r4, r5");
            o.game.emplace_back(std::string(name), std::string(val));
        } else if (name == "--server") {
            if (!server_url(val)) return bad("expects an http:// or https:// address");
            o.game.emplace_back(std::string(name), std::string(val));
        } else {
            const bool flag = listed(name, FLAGS), valued = listed(name, VALUED);
            // `has_val` and not `val` is tested, so "--perf=" with nothing after it is refused as
            // well.
            if (flag && has_val) return bad("takes no value");
            if (valued && (!has_val || val.empty())) return bad("expects a value after '='");
            if (!flag && !valued) return bad("unknown switch");
            o.game.emplace_back(std::string(name), std::string(val));
        }
    }
    if (en) o.lang = "en";
    if (!lang_switch.empty()) o.lang = lang_switch;
    return true;
}
