// Upgrade costs, locks and build timers. Costs grow with the level, with the harbour and with
// the time played in the run; each upgrade opens behind one simple condition; past the run's
// instant-build period a purchase starts a real-time build that holds its station and a builder.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/state/data.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

// These upgrades build from a base of 60 seconds in build_secs, where the others, apart from the
// lighthouse, start from 15.
const std::array<std::string_view, 8> Game::BIG_UPGRADES = {
    "dock", "belt", "rawBelt", "packBelt", "procSlot", "autoProc", "canSlots", "tables"};

namespace {

// The answer to one lock question. `have` and `need` are filled for open locks too, so a progress
// display can read them either way; both are 0 where there is nothing to count.
struct Lock {
    bool locked = false;
    std::string reason;  // "" when open, or when the text was not asked for
    int64_t have = 0, need = 0;
};

template <size_t N>
int64_t stepped(const int (&steps)[N], int64_t level) {
    // Past the last step the last price stays: rawCarrier costs 120, 380, then 900 from level 2
    // on.
    return steps[std::clamp<int64_t>(level, 0, N - 1)];
}

// Level L → L + 1 before every factor. Carriers and processing slots climb by fixed steps and
// the lighthouse by its own table rather than by the growth rule; a cost that grows without
// bound may reach infinity here, which round_nice turns into its ceiling.
double base_cost(std::string_view id, const Data::Upgrade& row, int64_t level) {
    static constexpr int RAW_CARRIER[] = {120, 380, 900};
    static constexpr int PACK_CARRIER[] = {240, 520, 1100};
    static constexpr int PROC_SLOT[] = {650, 1800, 4500, 11000};
    level = std::max<int64_t>(0, level);
    if (id == "light") {
        std::span<const int> c = Data::LIGHT_COST();
        // The saved level starts at 0 for the lighthouse shown as level 1, so the next level to
        // buy is level + 2, which is also its place in the table. Beyond the end the last entry
        // holds.
        return c[static_cast<size_t>(
            std::min<int64_t>(level + 2, static_cast<int64_t>(c.size()) - 1))];
    }
    if (id == "rawCarrier") return static_cast<double>(stepped(RAW_CARRIER, level));
    if (id == "packCarrier") return static_cast<double>(stepped(PACK_CARRIER, level));
    if (id == "procSlot") return static_cast<double>(stepped(PROC_SLOT, level));
    // Levels past 10000 change nothing: the cost saturated long before.
    double l = static_cast<double>(std::min<int64_t>(level, 10000));
    // Rounded to whole tens: level 1 gives 70 × 1.7 = 119, so 120, and level 2 gives 202.3, so
    // 200.
    if (id == "fisher") return std::round(70.0 * std::pow(1.7, l) / 10.0) * 10.0;
    return row.base * std::pow(row.g, l);
}

bool is_town(std::string_view station) {
    return Data::station(station).plot;
}

std::string dur1(double sec) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fs", sec);
    return buf;
}

std::string arrow(const std::string& a, const std::string& b) {
    return a + " → " + b;
}
std::string arrow(int64_t a, int64_t b) {
    return arrow(std::to_string(a), std::to_string(b));
}

}  // namespace

// ---- run pace --------------------------------------------------------------------------------

double Game::run_play() const {
    // Play time in this run is the total play time less the total noted in "run_play". A
    // difference below zero or not finite counts as a run just begun.
    double v = js::num(js::at(s, "stats"), "play", 0.0) - js::num(s, "run_play", 0.0);
    return std::isfinite(v) ? std::max(0.0, v) : 0.0;
}

double Game::fast_play() const {
    // Each level of "head" lengthens the instant-build period by half an hour.
    return FAST_PLAY + 1800.0 * tree_lv("head");
}

double Game::pace_cost_mult() const {
    double h = run_play() / 3600.0;
    // The factor is 0.6 at the start, 0.8 after half an hour and 1.0 after one hour, then climbs
    // more slowly to 1.25 at four hours and stays there.
    return 0.6 + 0.4 * std::clamp(h, 0.0, 1.0) + 0.25 * std::clamp((h - 1.0) / 3.0, 0.0, 1.0);
}

double Game::build_ramp() const {
    // This is 0 until the instant period ends and reaches 1 when TIME_RAMP more has been played,
    // so build times grow in gradually.
    return std::clamp((run_play() - fast_play()) / TIME_RAMP, 0.0, 1.0);
}

// ---- costs -----------------------------------------------------------------------------------

int Game::upgrade_max(std::string_view id) const {
    if (id == "fisher") return fisher_slots();
    // Without the dock a carrier type is limited to 1, with it to 3. Both this and the fisher
    // limit depend on the state, so they cannot come from the table row.
    if (id == "rawCarrier" || id == "packCarrier") return 1 + 2 * std::clamp(lvl("dock"), 0, 1);
    return Data::upgrade_max(Data::upgrade(id));
}

int64_t Game::upgrade_cost(std::string_view id) const {
    const Data::Upgrade& row = Data::upgrade(id);
    // The pace factor moves with play time, so a price can rise while the level stays the same.
    double v = base_cost(id, row, lvl(id)) * region_cost_mult() * COST_SCALE * pace_cost_mult() *
               REGION_PRICE[static_cast<size_t>(region_index())];
    return Data::round_nice(v);
}

// ---- locks -----------------------------------------------------------------------------------

namespace {

// A state check asks only whether an upgrade is locked: the reason's translated text is made
// only for the screens that show it (`text`), since the bot and the stations ask every frame.
Lock lock_of(const Game& g, std::string_view id, bool text) {
    // `why` is a callable, not a finished text, so the translation runs only when the lock is shut
    // and the text was asked for.
    auto lock = [&](bool open, int64_t have, int64_t need, auto&& why) -> Lock {
        Lock l;
        l.locked = !open;
        l.have = have;
        l.need = need;
        if (!open && text) l.reason = why();
        return l;
    };
    const Data::Upgrade& row = Data::upgrade(id);
    // This comes before the rules by name: an upgrade sold at a town station depends on its
    // building alone.
    if (row.valid() && is_town(row.station))
        return lock(g.plot_built(row.station), 0, 0,
                    [&] { return g.t("lockPlot", {g.plot_name(row.station)}); });
    const int64_t sold = g.stat("sold");
    auto sell = [&](int64_t n) -> Lock {
        return lock(sold >= n, sold, n, [&] { return g.t("lockSell", {static_cast<long long>(n)}); });
    };
    auto level = [&](std::string_view up, int64_t n, std::string_view key) -> Lock {
        const int64_t have = g.lvl(up);
        return lock(have >= n, have, n, [&] { return g.t(key); });
    };
    if (id == "light") {
        std::span<const int> req = Data::LIGHT_REQ();
        // The index is the same level + 2 as in base_cost, so requirement and price belong to the
        // same lighthouse level.
        int64_t i =
            std::clamp<int64_t>(g.lvl("light") + 2, 0, static_cast<int64_t>(req.size()) - 1);
        return sell(req[static_cast<size_t>(i)]);
    }
    if (id == "fisher") {
        const int64_t have = g.stat("collects");
        return lock(have >= 1, have, 1, [&] { return g.t("lockCollect"); });
    }
    if (id == "basket") return sell(10);
    if (id == "fisherSkill") return level("fisher", 2, "lockFishers2");
    if (id == "net" || id == "procSlot") return level("dock", 1, "lockDock");
    if (id == "dock") return sell(100);
    if (id == "crateCap" || id == "procSpeed" || id == "procCap")
        return level("fisher", 1, "lockFisher");
    if (id == "autoProc") return sell(40);
    if (id == "rawCarrier" || id == "shelfCap") return sell(20);
    if (id == "carrierCap" || id == "packCarrier") return level("rawCarrier", 1, "lockRaw");
    if (id == "belt") {
        // One reason for both conditions; the bar follows whichever is still missing.
        const bool open = sold >= 50 && g.lvl("fisher") >= 1;
        auto why = [&] { return g.t("lockSell", {50}); };
        // With 30 sold the progress is 30 of 50; with 60 sold and no fisher it changes to 0 of 1,
        // while the reason text stays the same.
        if (sold < 50) return lock(open, sold, 50, why);
        return lock(open, g.lvl("fisher"), 1, why);
    }
    if (id == "rawBelt" || id == "packBelt") {
        std::string_view carrier = id == "rawBelt" ? "rawCarrier" : "packCarrier";
        const bool open = g.lvl("dock") >= 1 && g.lvl(carrier) >= 3;
        auto why = [&] { return g.t(id == "rawBelt" ? "lockRaw3" : "lockPack3"); };
        // The dock is reported first; the carrier count appears once the dock stands.
        if (g.lvl("dock") < 1) return lock(open, g.lvl("dock"), 1, why);
        return lock(open, g.lvl(carrier), 3, why);
    }
    if (id == "batch") return level("procSlot", 1, "lockSlot");
    if (id == "quality") return level("collector", 1, "lockCarriers");
    if (id == "counterSpeed") return sell(60);
    if (id == "bulk") return level("counterSpeed", 1, "lockCashier");
    if (id == "collector") {
        // Each carrier type adds one, whatever its level, so three raw carriers without a pack
        // carrier still give 1 of 2.
        const int64_t have =
            (g.lvl("rawCarrier") >= 1 ? 1 : 0) + (g.lvl("packCarrier") >= 1 ? 1 : 0);
        return lock(have >= 2, have, 2, [&] { return g.t("lockCarriers"); });
    }
    if (id == "brand") return level("quality", 5, "lockQuality");
    // An id without a rule is open, with 0 of 0 as its progress.
    return {};
}

}  // namespace

std::string Game::upgrade_lock(std::string_view id) const {
    return lock_of(*this, id, true).reason;
}

std::pair<int64_t, int64_t> Game::upgrade_lock_progress(std::string_view id) const {
    Lock l = lock_of(*this, id, false);
    return {l.have, l.need};
}

// ---- states and purchase ----------------------------------------------------------------------

std::string Game::upgrade_state(std::string_view id) const {
    // The first state that fits is returned, so the order is part of the meaning: a locked upgrade
    // is "locked" even when it could be paid for, and "afford" implies that none of the earlier
    // obstacles holds.
    if (lock_of(*this, id, false).locked) return "locked";
    const Data::Upgrade& row = Data::upgrade(id);
    const Json& b = js::at(js::at(s, "builds"), row.station);
    // An unknown id has an empty row, whose station must not be taken as busy.
    const bool station_busy = row.valid() && b.is_object();
    if (station_busy && js::str(b, "id", "") == id) return "building";
    if (lvl(id) >= upgrade_max(id)) return "max";
    if (station_busy) return "busy";
    // Upgrades that finish at once need no builder, so they can be bought while the builders are
    // all at work, provided their own station is free.
    if (builders_busy() >= builders() && build_time(id) > 0.0) return "nobuilder";
    return js::i64(s, "coins", 0) >= upgrade_cost(id) ? "afford" : "poor";
}

bool Game::try_buy(std::string_view id) {
    // This one test covers lock, maximum, station, builder and coins.
    if (upgrade_state(id) != "afford") return false;
    const int64_t cost = upgrade_cost(id);
    // Price and time are both taken before the payment, so one purchase uses one consistent pair.
    const double time = build_time(id);
    if (!spend(cost)) return false;
    std::string key(id);
    if (time > 0.0) {
        // The entry is stored under its station, which allows one build per station. The level
        // does not rise yet; finish_builds adds it when the time is up.
        js::obj(s, "builds")[std::string(Data::upgrade(id).station)] =
            Json{{"id", key}, {"end", now() + time}, {"dur", time}};
    } else {
        js::add_int(js::obj(s, "up"), key, 1);
    }
    // The purchase is counted when it is paid, not when a timed build ends.
    add_stat("buys", 1);
    return true;
}

// ---- build timers ------------------------------------------------------------------------------

double Game::build_secs(std::string_view id, int64_t to, int64_t region_index) const {
    const size_t ri = static_cast<size_t>(std::clamp<int64_t>(region_index, 0, 4));
    // Past a few hundred levels every time is capped anyway; the limit keeps pow finite.
    const double lv = static_cast<double>(std::clamp<int64_t>(to, 0, 1000));
    double t;
    if (id == "light") {
        // The lighthouse doubles with each level: 180 seconds for level 1 and 360 for level 2,
        // before the harbour and pace factors and the cap.
        t = 90.0 * std::pow(2.0, lv);
    } else {
        bool big = std::find(BIG_UPGRADES.begin(), BIG_UPGRADES.end(), id) != BIG_UPGRADES.end();
        t = (big ? 60.0 : 15.0) * std::pow(TIME_GROWTH, lv);
    }
    return std::min(t * REGION_TIME[ri] * PACE, BUILD_CAP[ri]);
}

double Game::build_time(std::string_view id) const {
    // "brand" has no build time at any point of the run; the rest have none during the instant
    // period.
    if (id == "brand" || run_play() < fast_play()) return 0.0;
    // The time belongs to the level being built, hence the current level plus one. Each level of
    // "build" takes off 8 percent.
    double t = build_secs(id, static_cast<int64_t>(lvl(id)) + 1, region_index()) * build_ramp() *
               (1.0 - 0.08 * tree_lv("build"));
    // Times below three seconds count as instant. At the start of the ramp, 60 seconds × 0.04 =
    // 2.4 still finishes at once.
    return t < 3.0 ? 0.0 : t;
}

double Game::build_left(std::string_view station) const {
    const Json& b = js::at(js::at(s, "builds"), station);
    if (!b.is_object()) return 0.0;
    double left = js::num(b, "end", 0.0) - now();
    return std::isfinite(left) ? std::max(0.0, left) : 0.0;
}

int64_t Game::build_skip_cost(std::string_view station) const {
    const double left = build_left(station);
    // ceil(left / 300 × (1 + left / 36000)) as one fraction, corrected by one step either way:
    // with whole seconds the products are exact, so exactly ten hours is 240 pearls, not 241.
    const double num = left * (36000.0 + left);
    const double den = 300.0 * 36000.0;
    double q = std::ceil(num / den);
    if (std::isfinite(q)) {
        if (q >= 1.0 && (q - 1.0) * den >= num) q -= 1.0;
        if (q * den < num) q += 1.0;
    }
    // The price is at least 1 pearl, even when no time is left.
    return std::max<int64_t>(1, qm::to_i64(q));
}

std::vector<std::string> Game::finish_builds(std::string_view station) {
    // Without a station this completes the builds whose time has come; with one it also completes
    // that station's build early. The ids of the raised upgrades are returned.
    std::vector<std::string> done;
    Json& builds = js::at(s, "builds").is_object() ? s["builds"] : js::obj(s, "builds");
    const double t = now();
    // Keys are collected and erased after the loop, because erasing inside it would upset the
    // iterator.
    std::vector<std::string> remove;
    for (auto it = builds.begin(); it != builds.end(); ++it) {
        const Json& b = it.value();
        std::string id = js::str(b, "id", "");
        // An entry that no longer names an upgrade would hold a builder for ever.
        if (!b.is_object() || !Data::upgrade(id).valid()) {
            remove.push_back(it.key());
            continue;
        }
        // An entry without an end time reads as 0 and therefore completes right away.
        if ((!station.empty() && it.key() == station) || t >= js::num(b, "end", 0.0)) {
            js::add_int(js::obj(s, "up"), id, 1);
            done.push_back(id);
            remove.push_back(it.key());
        }
    }
    for (const std::string& k : remove) builds.erase(k);
    return done;
}

int Game::builders() const {
    return BUILDERS + (js::boolean(s, "builder3", false) ? 1 : 0) + tree_lv("builder");
}

int Game::builders_busy() const {
    const Json& b = js::at(s, "builds");
    // Each entry holds a builder until finish_builds removes it, even if its time has already run
    // out.
    return b.is_object() ? static_cast<int>(b.size()) : 0;
}

// ---- texts -------------------------------------------------------------------------------------

std::string Game::upgrade_title(std::string_view id) const {
    return t("u_" + std::string(id));
}

std::string Game::upgrade_detail(std::string_view id) const {
    // A negative saved level is shown as 0.
    const int64_t lv = std::max(0, lvl(id));
    const Data::Upgrade& row = Data::upgrade(id);
    auto tab = [&](int64_t l) { return std::to_string(Data::tv(row.table, l)); };
    if (id == "autoProc") return t("manual") + " → " + t("auto");
    if (id == "light") {
        // Shown levels are one above the saved one: a saved 0 reads as 1 → 2.
        std::string out = L("Sv", "Lv") + " " + arrow(lv + 1, lv + 2);
        std::string feats;
        for (const Data::LightUnlock& u : Data::light_unlocks()) {
            // Features are listed for the level about to be bought, using the same + 2 as the cost
            // and the requirement.
            if (u.level != lv + 2) continue;
            if (!feats.empty()) feats += " ";
            feats +=
                std::string(Data::feature_icon(u.feature)) + " " + t("f_" + std::string(u.feature));
        }
        return feats.empty() ? out : out + "  🔓 " + feats;
    }
    if (id == "fisher" || id == "rawCarrier" || id == "packCarrier" || id == "collector")
        return arrow(lv, lv + 1);
    if (id == "basket" || id == "crateCap" || id == "carrierCap" || id == "procCap")
        return arrow(tab(lv), tab(lv + 1));
    if (id == "fisherSkill") return arrow(dur1(fisher_dur_at(lv)), dur1(fisher_dur_at(lv + 1)));
    if (id == "procSpeed") return arrow(dur1(proc_dur_at(lv)), dur1(proc_dur_at(lv + 1)));
    if (id == "counterSpeed") return arrow(dur1(serve_dur_at(lv)), dur1(serve_dur_at(lv + 1)));
    if (id == "net") return arrow(tab(lv), tab(lv + 1)) + " 🐟";
    if (id == "bulk") return arrow(tab(lv), tab(lv + 1)) + " 📦";
    if (id == "batch") return arrow("×" + tab(lv), "×" + tab(lv + 1));
    if (id == "dock") return "+5 🎣  +4 📦";
    if (id == "belt")
        return arrow(fmt(belt_rate_at(lv)), fmt(belt_rate_at(lv + 1))) + " " + t("perSec");
    if (id == "rawBelt" || id == "packBelt") {
        // At level 0 no line is running, so there is no old rate to compare with and the first
        // rate stands alone.
        if (lv == 0)
            return t(id == "rawBelt" ? "d_rawBelt2" : "d_packBelt2") + " · " +
                   fmt(line_rate_at(1)) + " " + t("perSec");
        return arrow(fmt(line_rate_at(lv)), fmt(line_rate_at(lv + 1))) + " " + t("perSec");
    }
    if (id == "procSlot") return arrow(lv + 1, lv + 2);
    // Quality adds 15 percent per level, so level 2 shows +30% → +45%.
    if (id == "quality")
        return arrow("+" + std::to_string(15 * lv) + "%",
                     "+" + std::to_string(15 * (lv + 1)) + "%");
    // The next value takes the following table entry and keeps the dock's share of 4 per level as
    // it is now, so the difference shown comes from the shelf upgrade.
    if (id == "shelfCap")
        return arrow(static_cast<int64_t>(shelf_cap()),
                     static_cast<int64_t>(Data::tv("shelf", lv + 1) + 4 * lvl_clamped("dock")));
    return "";
}
