// Rewards and chests: applying reward lists, what a chest holds, the four unlock slots, the free
// chest and the seven-day login streak.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/state/costumes.h"
#include "game/state/data_chests.h"
#include "game/state/data_meta.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Pearls paid instead of a streak chest when every slot is taken.
constexpr int64_t STREAK_FULL_PEARLS = 5;

Json entry(std::string_view type, Json n) {
    return Json{{"type", type}, {"n", std::move(n)}};
}

// Whole coins worth `minutes` of income, never below `floor`.
int64_t coins_worth(double per_min, double minutes, int64_t floor) {
    double v = per_min * minutes;
    return std::max(floor, std::isfinite(v) ? qm::to_i64(std::floor(v)) : floor);
}

// The chest kind stored in slot `slot`, or "" for an empty, damaged or unknown slot.
std::string_view slot_kind(const Json& slot) {
    const Json& k = js::at(slot, "k");
    if (!k.is_string()) return "";
    return Data::chest(k.get_ref<const std::string&>()).k;
}

}  // namespace

void Game::grant(Json& rewards) {
    if (!rewards.is_array()) return;
    for (Json& e : rewards) {
        if (!e.is_object()) continue;
        const std::string type = js::str(e, "type", "");
        // Amounts never go negative: a reward list can come back from the save (orders).
        const int64_t n = std::max<int64_t>(0, js::i64(e, "n", 0));
        if (type == "coins") {
            earn(n, "grant");
        } else if (type == "pearls" || type == "tokens") {
            js::add_int(s, type, n);
        } else if (type == "speed") {
            const int m = js::num_int(e, "m", 0);
            if (m <= 0) continue;
            js::add_int(js::obj(s, "speed"), std::to_string(m), n);
        } else if (type == "card") {
            const std::string id = js::str(e, "id", "");
            if (!Data::captain(id).valid()) continue;
            Json& rec = js::obj(js::obj(s, "capt"), id);
            const int64_t lv = js::i64(rec, "lv", 0);
            const int64_t cards = js::i64(rec, "cards", 0);
            e["new"] = lv == 0 && cards == 0;
            rec["lv"] = lv;
            rec["cards"] = cards;
            js::add_int(rec, "cards", n);
        } else if (type == "boost") {
            double secs = std::max(0.0, js::num(e, "n", 0.0));
            if (!std::isfinite(secs)) continue;
            double until = js::num(s, "boost_until", 0.0);
            if (!std::isfinite(until)) until = 0.0;
            s["boost_until"] = std::max(until, now()) + secs;
        } else if (type == "costume") {
            const std::string id = js::str(e, "id", "");
            const Costumes::Item& it = Costumes::item(id);
            if (!it.valid()) continue;
            Json& owned = js::obj(s, "costumes");
            const int64_t have = std::max<int64_t>(0, js::i64(owned, id, 0));
            e["new"] = have == 0;
            owned[id] = have;
            js::add_int(owned, id, 1);
            if (have > 0) {
                const int dup = Costumes::rarity(it.rarity).dup;
                e["dup"] = dup;
                js::add_int(s, "pearls", dup);
            }
        }
        // "chest" entries are opened by whoever made them; anything else is not a reward.
    }
}

int Game::roll_rarity(const std::vector<double>& w) {
    double sum = 0.0;
    for (double x : w)
        if (x > 0.0) sum += x;
    if (sum <= 0.0) return 0;
    double r = rng.randf() * sum;
    for (size_t i = 0; i < w.size(); ++i) {
        // Zero weights are skipped, so a draw of exactly 0 cannot pick an impossible rarity.
        if (!(w[i] > 0.0)) continue;
        r -= w[i];
        if (r <= 0.0) return static_cast<int>(i);
    }
    return 0;
}

int Game::roll_rarity(const std::array<double, 4>& w) {
    return roll_rarity(std::vector<double>(w.begin(), w.end()));
}

std::string Game::roll_costume(const std::array<double, 4>& rarity_w) {
    std::vector<std::string_view> pool = Costumes::by_rarity(roll_rarity(rarity_w));
    if (pool.empty()) return "";
    return std::string(pool[static_cast<size_t>(rng.index(static_cast<int64_t>(pool.size())))]);
}

std::string Game::roll_chest_kind() {
    return std::string(Data::chests()[static_cast<size_t>(roll_rarity(Data::SALES_CHEST_W))].k);
}

Json Game::chest_rewards(std::string_view kind) {
    const Data::ChestKind& c = Data::chest(kind);
    Json out = Json::array();
    if (!c.valid()) return out;
    out.push_back(entry("coins", coins_worth(income_per_min(), c.coin_min, c.coin_floor)));
    const int64_t pearls = rng.randi_range(c.pearls_lo, c.pearls_hi);
    if (pearls > 0) out.push_back(entry("pearls", pearls));
    for (const Data::CostumeRoll& roll : c.costumes) {
        if (rng.randf() >= roll.chance) continue;
        std::string id = roll_costume(roll.w);
        if (!id.empty()) out.push_back(Json{{"type", "costume"}, {"id", id}});
    }
    for (const Data::SpeedCards& sc : c.speed)
        out.push_back(Json{{"type", "speed"}, {"m", sc.m}, {"n", sc.n}});
    if (has_feat("captains")) {
        const int64_t n = qm::to_i64(std::round(c.cards * event_factor("cards")));
        const int r = roll_rarity(c.card_w);
        std::vector<std::string_view> pool, all;
        for (const Data::Captain& cap : Data::CAPTAINS()) {
            all.push_back(cap.id);
            if (cap.rarity == r) pool.push_back(cap.id);
        }
        if (pool.empty()) pool = all;
        if (!pool.empty() && n > 0) {
            std::string_view id =
                pool[static_cast<size_t>(rng.index(static_cast<int64_t>(pool.size())))];
            out.push_back(Json{{"type", "card"}, {"id", id}, {"n", n}});
        }
    }
    return out;
}

int Game::free_slot() const {
    const Json& slots = js::at(s, "chests");
    for (int i = 0; i < CHEST_SLOTS; ++i)
        if (slot_kind(js::at(slots, static_cast<size_t>(i))).empty()) return i;
    return -1;
}

bool Game::add_chest(std::string_view kind) {
    if (!Data::chest(kind).valid()) return false;
    const int i = free_slot();
    if (i < 0) return false;
    // Repair the slot list to exactly four records before writing into it.
    Json& slots = js::arr(s, "chests");
    while (slots.size() < static_cast<size_t>(CHEST_SLOTS)) slots.push_back(Json::object());
    while (slots.size() > static_cast<size_t>(CHEST_SLOTS)) slots.erase(slots.size() - 1);
    slots[static_cast<size_t>(i)] = Json{{"k", kind}, {"at", 0}};
    return true;
}

double Game::chest_unlock(std::string_view kind) const {
    const Data::ChestKind& c = Data::chest(kind);
    const int key = std::clamp(rlvl("chestkey"), 0, std::max(0, Data::research("chestkey").max));
    return c.unlock * (1.0 - 0.08 * key);
}

double Game::chest_left(int i) const {
    if (i < 0 || i >= CHEST_SLOTS) return -1.0;
    const Json& slot = js::at(js::at(s, "chests"), static_cast<size_t>(i));
    if (slot_kind(slot).empty()) return -1.0;
    const double at = js::num(slot, "at", 0.0);
    if (!std::isfinite(at) || at <= 0.0) return -1.0;
    return std::max(0.0, at - now());
}

bool Game::any_unlocking() const {
    for (int i = 0; i < CHEST_SLOTS; ++i)
        if (chest_left(i) > 0.0) return true;
    return false;
}

int Game::skip_cost(double sec) {
    if (!(sec > 0.0)) return 1;
    const double c = std::ceil(sec / 240.0);
    if (c >= static_cast<double>(std::numeric_limits<int>::max() - 1))
        return std::numeric_limits<int>::max();
    return 1 + static_cast<int>(c);
}

void Game::tick_free() {
    const double t_now = now();
    double t = js::num(s, "free_t", 0.0);
    int64_t n = std::clamp<int64_t>(js::i64(s, "free_n", 0), 0, FREE_MAX);
    // A time beyond one period ahead can only come from a clock set back or a damaged save;
    // left alone it would stop the free chest for as long.
    if (!std::isfinite(t) || t <= 0.0 || t > t_now + FREE_CHEST_EVERY) t = t_now + FREE_CHEST_EVERY;
    while (n < FREE_MAX && t_now >= t) {
        ++n;
        t += FREE_CHEST_EVERY;
    }
    if (n >= FREE_MAX) t = t_now + FREE_CHEST_EVERY;
    s["free_n"] = n;
    s["free_t"] = t;
}

Json Game::claim_streak() {
    Json& st = js::obj(s, "streak");
    if (!st.contains("day")) st["day"] = "";
    if (!st.contains("n")) st["n"] = 0;
    std::string day = js::str(st, "day", "");
    int y, m, d;
    // Only a real date counts: any other text would compare after every date and lock the
    // streak for good.
    if (!qm::date::parse(day, y, m, d)) day.clear();
    const std::string today_s = today();
    if (!day.empty() && day >= today_s) return Json::object();

    // The calendar day before, not now minus 24 hours: across a daylight-saving change that
    // would land two days back (or on today) and break a streak kept every day.
    const int64_t prev = js::i64(st, "n", 0);
    const int n = day == yesterday() ? static_cast<int>(((prev % 7) + 7) % 7) + 1 : 1;
    st["day"] = today_s;
    st["n"] = n;
    st["best"] = std::max<int64_t>(js::i64(st, "best", 0), n);

    const Data::StreakDay& row = Data::streak_day(n);
    Json rewards = Json::array();
    if (row.coin_min > 0)
        rewards.push_back(entry("coins", coins_worth(income_per_min(), row.coin_min, 100)));
    if (row.pearls > 0) rewards.push_back(entry("pearls", row.pearls));
    std::string placed;
    if (!row.chest.empty()) {
        if (add_chest(row.chest))
            placed = row.chest;
        else
            rewards.push_back(entry("pearls", STREAK_FULL_PEARLS));
    }
    grant(rewards);
    return Json{{"day", n}, {"rewards", rewards}, {"chest", placed}};
}
