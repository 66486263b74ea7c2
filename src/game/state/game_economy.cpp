// Prices, multipliers and the income yardstick. Every sale is one rule: base price × variant ×
// permanent multiplier × temporary multiplier; income_per_min() scales almost every coin reward,
// so rewards keep pace with the player's economy.
#include <algorithm>
#include <cmath>

#include "game/state/costumes.h"
#include "game/state/data_fish.h"
#include "game/state/decor.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Fields 1 and 2 of an item string "<kind>|<fish>|<variant>" ("" where missing).
void split_item(std::string_view item, std::string_view& fish, std::string_view& variant) {
    fish = variant = {};
    size_t a = item.find('|');
    if (a == std::string_view::npos) return;
    size_t b = item.find('|', a + 1);
    fish = item.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
    if (b != std::string_view::npos) variant = item.substr(b + 1);
}

// Sources that are not earnings of the economy: rewards, first-play goals and the aquarium.
bool counts_as_earned(std::string_view source) {
    return source != "grant" && source != "guide" && source != "aq";
}

// The recent income is the pace of play that most rewards are sized by. The earnings of the time
// away are real earnings, but they arrive in one lump at start-up: counted here they would make
// the next few minutes' chests pay as if the harbour earned hours in seconds.
bool counts_as_live(std::string_view source) {
    return counts_as_earned(source) && source != "offline";
}

constexpr double SAMPLE_EVERY = 10.0;  // play seconds between income samples
constexpr double WINDOW = 180.0;       // play seconds of samples kept

}  // namespace

int64_t Game::price_of(std::string_view item) const {
    std::string_view fish, variant;
    split_item(item, fish, variant);
    double p = Data::fish(fish).price * Data::variant_mult(variant) * perm_mult() * temp_mult();
    // to_i64 saturates, so a price pushed past the range by a damaged save stays finite.
    return std::max<int64_t>(1, qm::to_i64(std::round(p)));
}

int64_t Game::value_of(std::string_view item) const {
    return item.starts_with("can|") ? can_value(item) : price_of(item);
}

double Game::perm_mult() const {
    double m = quality_mult();
    m *= 1.0 + 0.05 * lvl_clamped("brand");
    m *= 1.0 + 0.08 * rlvl("fishsense");
    m *= 1.0 + album_bonus() + Costumes::bonus_of(js::at(s, "wear")) + Decor::bonus(*this);
    m *= 1.0 + capt_bonus("tuccar");
    return m * star_mult();
}

double Game::temp_mult() const {
    double m = boost_left() > 0.0 ? 2.0 : 1.0;
    if (rush_left() > 0.0) m *= 1.5;
    return m * event_factor("price");
}

double Game::star_mult() const {
    double stars = static_cast<double>(std::clamp<int64_t>(js::i64(s, "stars", 0), 0, STARS_MAX));
    return (1.0 + 0.05 * stars) * (1.0 + 0.1 * tree_lv("sales"));
}

double Game::boost_left() const {
    double left = js::num(s, "boost_until", 0.0) - now();
    return std::isfinite(left) ? std::max(0.0, left) : 0.0;
}

double Game::rush_left() const {
    double left = rush_until - now();
    return std::isfinite(left) ? std::max(0.0, left) : 0.0;
}

void Game::inc(std::string_view source, double n) {
    if (!std::isfinite(n)) return;
    income_by_source[std::string(source)] += n;
    if (counts_as_live(source)) _live_earned += n;
}

void Game::earn(int64_t n, std::string_view source) {
    if (n <= 0) return;
    js::add_int(s, "coins", n);
    inc(source, static_cast<double>(n));
    if (counts_as_earned(source)) add_stat("earned", n);
}

void Game::earn_register(int64_t n, std::string_view source) {
    if (n <= 0) return;
    js::add_int(s, "register", n);
    inc(source, static_cast<double>(n));
    if (counts_as_earned(source)) add_stat("earned", n);
}

int64_t Game::collect_register() {
    const int64_t r = js::i64(s, "register", 0);
    s["register"] = 0;
    if (r <= 0) return 0;
    js::add_int(s, "coins", r);
    return r;
}

bool Game::spend(int64_t n) {
    if (n < 0) return false;
    const int64_t coins = js::i64(s, "coins", 0);
    if (coins < n) return false;
    s["coins"] = coins - n;
    add_stat("spent", n);
    return true;
}

double Game::recent_income_per_min() {
    const double t = js::num(js::at(s, "stats"), "play", 0.0);
    // Play time only runs backwards when the record was replaced (a reset): old samples would
    // measure the previous game.
    if (!_income_samples.empty() && t < _income_samples.back().first) _income_samples.clear();
    if (_income_samples.empty() || t - _income_samples.back().first >= SAMPLE_EVERY)
        _income_samples.emplace_back(t, _live_earned);
    while (_income_samples.size() > 2 && t - _income_samples.front().first > WINDOW)
        _income_samples.erase(_income_samples.begin());
    const auto [t0, e0] = _income_samples.front();
    double minutes = (t - t0) / 60.0;
    if (!(minutes >= 0.5)) return -1.0;
    return (_live_earned - e0) / minutes;
}

double Game::income_per_min() {
    double play = js::num(js::at(s, "stats"), "play", 0.0);
    double avg = static_cast<double>(stat("earned")) / std::max(3.0, play / 60.0);
    double live = recent_income_per_min();
    double v = live >= 0.0 ? live : avg;
    return std::isfinite(v) ? std::max(25.0, v) : 25.0;
}

double Game::idle_eff() const {
    return (0.4 + 0.06 * rlvl("manager")) * (1.0 + capt_bonus("lale"));
}

double Game::other_regions_rate() {
    // Ids first: presenting a harbour rewrites "up", "plots" and "cur", which may move the
    // top-level members that an iterator over "regions" would point into.
    std::vector<std::string> ids;
    const Json& regions = js::at(s, "regions");
    if (regions.is_object())
        for (auto it = regions.begin(); it != regions.end(); ++it) ids.push_back(it.key());
    const std::string cur = js::str(s, "cur", "r1");
    // The album is the same for every harbour and nothing here changes it: read it once.
    const AlbumHold hold(*this);
    double sum = 0.0;
    for (const std::string& rid : ids) {
        if (rid == cur) continue;  // a damaged save: the live harbour is counted by its own sales
        sum += _with_region(rid, [this] {
            return is_automated() ? chain_rate() * avg_pack_value() + town_rate() : 0.0;
        });
    }
    return sum * idle_eff() * (1.0 + 0.1 * tree_lv("idle"));
}
