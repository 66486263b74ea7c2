#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/state/game_state.h"

namespace {

// Switches that take no value.
constexpr std::string_view FLAGS[] = {
    "--autotest", "--playtest", "--missiontest", "--rodshot",    "--regiontest", "--towntest",
    "--islandshot", "--perf",   "--featuretest", "--aqtest",     "--storeshots", "--ftue",
    "--bntest",   "--econ",     "--voytest",     "--buildtest",  "--pacetable",  "--jobshot",
    "--pack2shot", "--journey", "--introshot",   "--updater",
};
// Switches of the game that carry a value after "=".
constexpr std::string_view VALUED[] = {"--region", "--server"};

bool parse_int(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parse_u64(std::string_view text, uint64_t& out) {
    if (text.empty() || text.size() > 20 || text[0] == '-') return false;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != 0) return false;
    out = v;
    return true;
}

bool parse_real(std::string_view text, double& out) {
    if (text.empty() || text.size() > 32) return false;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

bool Options::has(const std::string& name) const {
    for (const auto& [k, v] : game)
        if (k == name) return true;
    return false;
}

std::string Options::value(const std::string& name) const {
    for (const auto& [k, v] : game)
        if (k == name) return v;
    return "";
}

bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
    std::string lang_switch;  // --lang= applies after --en whatever the order
    bool en = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        o.argv.emplace_back(arg);
        std::string_view name = arg, val;
        bool has_val = false;
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            val = arg.substr(eq + 1);
            has_val = true;
        }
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
            if (!parse_int(val, 0, 1000000000000LL, o.frames)) return bad("expects a whole number >= 0");
        } else if (name == "--dt") {
            if (!parse_real(val, o.dt) || o.dt <= 0.0 || o.dt > 10.0)
                return bad("expects seconds between 0 and 10");
        } else if (name == "--seed") {
            if (!parse_u64(val, o.seed)) return bad("expects a whole number >= 0");
            o.has_seed = true;
        } else if (name == "--data-dir") {
            if (val.empty()) return bad("expects a directory");
            o.data_dir = std::string(val);
        } else if (name == "--screenshot") {
            if (val.size() < 5 || val.substr(val.size() - 4) != ".png")
                return bad("expects a file name ending in .png");
            o.screenshot = std::string(val);
        } else if (name == "--size") {
            size_t x = val.find('x');
            int64_t w = 0, h = 0;
            if (x == std::string_view::npos || !parse_int(val.substr(0, x), 64, 8192, w) ||
                !parse_int(val.substr(x + 1), 64, 8192, h))
                return bad("expects WIDTHxHEIGHT, each 64 to 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (name == "--night") {
            double k = 0;
            if (!parse_real(val, k) || k < 0.0 || k > 1.0)
                return bad("expects a darkness from 0 to 1");
            o.game.emplace_back(std::string(name), std::string(val));
        } else if (name == "--lang") {
            bool known = false;
            for (std::string_view l : Game::LANGS) known = known || l == val;
            if (!known) return bad("expects one of tr, en, de, es, pt, id, ru, ar");
            lang_switch = std::string(val);
        } else {
            bool flag = false, valued = false;
            for (std::string_view f : FLAGS) flag = flag || f == name;
            for (std::string_view f : VALUED) valued = valued || f == name;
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
