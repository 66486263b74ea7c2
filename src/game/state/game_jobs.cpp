// The jobs' rules: speed-up cards on running builds, delivery orders that fill as packs are sold,
// the boat that keeps sailing while the game is closed, and the seven-day login calendar. All of
// it lives in the record and runs on the injected clock, so a test pins every moment.
#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/saturate.h"
#include "engine/core/text_subst.h"
#include "game/state/data_chests.h"
#include "game/state/data_jobs.h"
#include "game/state/data_legacy.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace jobs_rules {

// The record keys the jobs own.
constexpr const char* ORDERS = "orders";
// Holds the trip under way in "trip", as its index i and end time, and the number of trips
// collected in "trips".
constexpr const char* BOAT = "boat";
constexpr const char* LOGIN = "login";
// Maps a card's length in minutes, written as text, to how many the player holds: "15" is the
// entry for 15-minute cards.
constexpr const char* SPEED = "speed";

// Whole coins worth `minutes` of income, never below `floor`.
int64_t coins_for(double per_min, double minutes, int64_t floor) {
    // At 40 coins a minute, 8 minutes give 320, which beats a floor of 200; at 12.7 a minute they
    // give 101 and the floor is paid. An infinite or NaN product also falls back to the floor.
    const double v = std::floor(per_min * minutes);
    return std::max(floor, std::isfinite(v) ? qm::to_i64(v) : floor);
}

bool order_complete(const Json& o) {
    // Missing fields read as 0, so a record without an n passes as complete. That is why
    // refresh_orders and claim_order first pass over orders whose n is below 1.
    return js::i64(o, "got", 0) >= js::i64(o, "n", 0);
}

// The fields that tell one order from another on the board.
bool same_order(const Json& a, const Json& b) {
    // The got count is left out on purpose: a caller's copy taken before more packs were sold
    // still finds its order.
    return js::str(a, "sp", "") == js::str(b, "sp", "") &&
           js::i64(a, "n", 0) == js::i64(b, "n", 0) &&
           js::num(a, "end", 0.0) == js::num(b, "end", 0.0) &&
           js::str(a, "r", "") == js::str(b, "r", "");
}

// A readable date text, or "" for anything else: any other text would compare after every date
// and lock the calendar for good.
std::string date_or_empty(const std::string& d) {
    int y, m, dd;
    return qm::date::parse(d, y, m, dd) ? d : std::string();
}

}  // namespace jobs_rules

// ---- speed-up cards ----------------------------------------------------------------------------

int64_t Game::card_n(int64_t mins) const {
    // A length that is not a known card counts as none held, so use_card refuses it as well.
    if (!Data::is_card(mins)) return 0;
    return std::max<int64_t>(0, js::i64(js::at(s, jobs_rules::SPEED), std::to_string(mins), 0));
}

std::string Game::card_short(int64_t mins) const {
    if (mins >= 60) return qm::subst(L("%d sa", "%d h"), {std::to_string(mins / 60)});
    return qm::subst(L("%d dk", "%d min"), {std::to_string(std::max<int64_t>(0, mins))});
}

std::string Game::card_text(int64_t mins) const {
    return qm::subst(L("%s hızlandırma", "%s speed-up"), {card_short(mins)});
}

Json Game::card_rewards(std::span<const Data::SpeedCards> cards) {
    Json out = Json::array();
    for (const Data::SpeedCards& c : cards)
        if (c.n > 0) out.push_back(Json{{"type", "speed"}, {"m", c.m}, {"n", c.n}});
    return out;
}

bool Game::use_card(std::string_view station, int64_t mins) {
    // Every check comes before the first write, so a refused card is not spent.
    if (card_n(mins) <= 0) return false;
    Json& builds = js::obj(s, "builds");
    const std::string key(station);
    if (!js::at(builds, key).is_object() || build_left(station) <= 0.0) return false;
    Json& speed = js::obj(s, jobs_rules::SPEED);
    const std::string size = std::to_string(mins);
    speed[size] = card_n(mins) - 1;
    Json& b = builds[key];
    // A 15-minute card moves the end 900 seconds earlier. The end may land before now, and the
    // minutes left over are not handed back. A build without an end is taken to end now.
    b["end"] = js::num(b, "end", now()) - static_cast<double>(mins) * 60.0;
    return true;
}

std::string Game::reward_text(const Json& rewards) const {
    std::string out;
    if (!rewards.is_array()) return out;
    for (const Json& e : rewards) {
        const std::string type = js::str(e, "type", "");
        // For a boost this number is a length of time and goes through fmt_dur; a chest ignores it
        // and shows its name instead.
        const int64_t n = std::max<int64_t>(0, js::i64(e, "n", 0));
        std::string part;
        if (type == "coins") {
            part = "🪙 " + money(static_cast<double>(n));
        } else if (type == "pearls") {
            part = "🦪 " + std::to_string(n);
        } else if (type == "speed") {
            part = "⏩ " + card_short(js::i64(e, "m", 0)) + " ×" + std::to_string(n);
        } else if (type == "card") {
            part = "⚓ ×" + std::to_string(n);
        } else if (type == "chest") {
            part = "🧰 " + nm(Data::chest(js::str(e, "k", "")));
        } else if (type == "tokens") {
            part = "🎟 " + std::to_string(n);
        } else if (type == "boost") {
            part = "⚡ " + fmt_dur(static_cast<double>(n));
        } else {
            // An unknown type is skipped before the separator is added, so it leaves no gap in the
            // text.
            continue;
        }
        if (!out.empty()) out += "  ·  ";
        out += part;
    }
    return out;
}

// ---- delivery orders ---------------------------------------------------------------------------

int Game::order_slots() const {
    // The clamp keeps a level outside the node's range from shrinking the board below ORDER_SLOTS
    // or growing it past the node's maximum.
    return ORDER_SLOTS + std::clamp(tree_lv("orders"), 0, Data::tree_node("orders").max);
}

const Json& Game::orders() const {
    return js::at(js::at(s, jobs_rules::ORDERS), "list");
}

double Game::order_next() const {
    // Without a stored time the next order counts as due now.
    return js::num(js::at(s, jobs_rules::ORDERS), "next", now());
}

void Game::on_sold(std::string_view item) {
    const size_t bar = item.find('|');
    if (bar == std::string_view::npos) return;
    const size_t bar2 = item.find('|', bar + 1);
    // The fish is the second field of the item: both "a|tuna" and "a|tuna|b" give "tuna". An item
    // without a bar counts toward no order.
    const std::string fish(item.substr(
        bar + 1, bar2 == std::string_view::npos ? std::string_view::npos : bar2 - bar - 1));
    // A sale never creates the board; that is left to refresh_orders.
    if (!s.contains(jobs_rules::ORDERS) || !s[jobs_rules::ORDERS].is_object()) return;
    Json& list = s[jobs_rules::ORDERS]["list"];
    if (!list.is_array()) return;
    const double t = now();
    const std::string cur = js::str(s, "cur", "r1");
    for (Json& o : list) {
        if (!o.is_object() || js::str(o, "r", "") != cur) continue;
        const std::string sp = js::str(o, "sp", "");
        // An order with an empty sp takes packs of any fish.
        if (!sp.empty() && sp != fish) continue;
        // Written as !(end > t) so that a NaN deadline counts as past. Complete orders stop
        // counting here.
        if (jobs_rules::order_complete(o) || !(js::num(o, "end", 0.0) > t)) continue;
        // The loop goes on after a match, so one sold pack counts toward every open order it fits.
        o["got"] = qm::sat_inc(js::i64(o, "got", 0));
    }
}

int Game::orders_ready() const {
    if (!has_feat("missions")) return 0;
    const std::string cur = js::str(s, "cur", "r1");
    int n = 0;
    for (const Json& o : orders())
        if (o.is_object() && js::str(o, "r", "") == cur && jobs_rules::order_complete(o)) ++n;
    return n;
}

Json Game::new_order(const Json& list) {
    const std::vector<std::string> fish = unlocked_fish();
    std::vector<std::string> free;
    for (const std::string& f : fish) {
        bool taken = false;
        if (list.is_array())
            for (const Json& o : list) taken = taken || js::str(o, "sp", "") == f;
        // Only fish that no listed order asks for stay in the draw. When all are taken, sp stays
        // empty and the order accepts any fish.
        if (!taken) free.push_back(f);
    }
    std::string sp;
    if (!free.empty()) sp = free[static_cast<size_t>(rng.index(static_cast<int64_t>(free.size())))];
    const bool big = rng.randf() < 0.3;
    const double time = big ? ORDER_TIME_BIG : ORDER_TIME;
    double rate = chain_rate();
    // A stalled or non-finite chain still gives a small positive rate to size the order by.
    rate = std::isfinite(rate) ? std::max(0.05, rate) : 0.05;
    // An order for one fish can count on only its share of the chain, taken as an equal split
    // among the unlocked fish.
    if (!sp.empty()) rate /= static_cast<double>(std::max<size_t>(1, fish.size()));
    // Rounded to the nearest five. If rate times time is 90, a small order works out at 31.5 and
    // asks for 30, a big one at 54 and asks for 55.
    const double packs = std::round(rate * time * (big ? 0.6 : 0.35) / 5.0) * 5.0;
    // Without this minimum a slow chain could round to 0 packs, and refresh_orders would drop such
    // an order at its next run.
    const int64_t n = std::max<int64_t>(5, std::isfinite(packs) ? qm::to_i64(packs) : 5);
    const double ipm = income_per_min();
    // The reward is fixed when the order is made; claim_order pays this stored list, whatever the
    // income has become by then.
    Json rw =
        Json::array({Json{{"type", "coins"}, {"n", jobs_rules::coins_for(ipm, big ? 18 : 8, 200)}},
                     Json{{"type", "pearls"}, {"n", big ? 2 : 1}},
                     Json{{"type", "speed"}, {"m", big ? 60 : 15}, {"n", 1}}});
    return Json{{"sp", sp},
                {"n", n},
                {"got", 0},
                {"end", now() + time},
                {"r", js::str(s, "cur", "r1")},
                {"big", big},
                {"rw", std::move(rw)}};
}

void Game::refresh_orders() {
    if (!has_feat("missions")) return;
    Json& board = js::obj(s, jobs_rules::ORDERS);
    Json& list = js::arr(board, "list");
    const double t = now();
    const std::string cur = js::str(s, "cur", "r1");
    // 1. Orders of another harbour go, and so do those past their deadline unless complete: a
    // complete order waits for its delivery.
    Json kept = Json::array();
    for (Json& o : list) {
        if (!o.is_object() || js::str(o, "r", "") != cur || js::i64(o, "n", 0) < 1) continue;
        if (!jobs_rules::order_complete(o) && !(js::num(o, "end", 0.0) > t)) continue;
        // Moving empties the old entry, which is fine because the whole list is replaced right
        // after the loop.
        kept.push_back(std::move(o));
    }
    list = std::move(kept);
    const size_t slots = static_cast<size_t>(order_slots());
    double next = js::num(board, "next", 0.0);
    // A next order further away than one period comes from a clock set back or a damaged save;
    // left alone it would keep the board empty for as long.
    if (!std::isfinite(next) || next > t + ORDER_EVERY) next = t;
    // 2. One new order when it is due, or at once on an empty board.
    if (list.size() < slots && (t >= next || list.empty())) {
        list.push_back(new_order(list));
        // Counted from now and not from the old due time, so periods missed while away do not pile
        // up into several orders.
        next = t + ORDER_EVERY;
    }
    board["next"] = next;
    // 3. The first refresh fills the whole board.
    if (!js::boolean(board, "filled", false)) {
        while (list.size() < slots) list.push_back(new_order(list));
        // Never cleared here, so the full fill happens once per record. After a change of harbour
        // the emptied board gets one order at once and then one per period.
        board["filled"] = true;
    }
}

Json Game::claim_order(const Json& order) {
    Json& list = js::arr(js::obj(s, jobs_rules::ORDERS), "list");
    const std::string cur = js::str(s, "cur", "r1");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        if (!o.is_object() || js::str(o, "r", "") != cur || js::i64(o, "n", 0) < 1) continue;
        if (!jobs_rules::same_order(o, order) || !jobs_rules::order_complete(o)) continue;
        // Copied before the erase, because o refers to the entry that is about to go.
        Json rewards = js::at(o, "rw").is_array() ? o["rw"] : Json::array();
        // The order leaves the list before its reward is granted, so the same order cannot be
        // claimed again.
        list.erase(i);
        add_stat("orders", 1);
        grant(rewards);
        return rewards;
    }
    return Json::array();
}

// ---- boat trips --------------------------------------------------------------------------------

double Game::trip_hours(int64_t i) const {
    const Data::Trip& trip = Data::trip(i);
    // The navigator shortens the trip, never to nothing.
    const double cut = std::clamp(capt_bonus("rotaci"), 0.0, 0.9);
    // A cut of 0.25 turns 8 hours into 6; the largest cut, 0.9, still leaves a tenth of the trip.
    return static_cast<double>(trip.hours) * (1.0 - cut);
}

Json Game::trip_rewards(int64_t i) {
    const Data::Trip& trip = Data::trip(i);
    Json out = Json::array();
    if (!trip.valid()) return out;
    // Each level adds a quarter: level 2 gives 1.5 times the coin minutes. Pearls, cards and the
    // floor of 300 coins do not grow.
    const double bigger = 1.0 + 0.25 * tree_lv("boat");
    out.push_back(
        Json{{"type", "coins"},
             {"n", jobs_rules::coins_for(income_per_min(), trip.coin_min * bigger, 300)}});
    if (trip.pearls > 0) out.push_back(Json{{"type", "pearls"}, {"n", trip.pearls}});
    for (Json& e : card_rewards(trip.cards)) out.push_back(std::move(e));
    if (trip.captain && has_feat("captains")) {
        // A gold chest's rewards are produced and only the "card" entries kept; the rest of them
        // are dropped.
        for (Json& e : chest_rewards("gold"))
            if (js::str(e, "type", "") == "card") out.push_back(std::move(e));
    }
    return out;
}

int Game::boat_trip() const {
    const Json& trip = js::at(js::at(s, jobs_rules::BOAT), "trip");
    // The empty object that collect_boat leaves behind fails this test, which is how "no trip" is
    // stored.
    if (!trip.is_object() || !js::is_num(js::at(trip, "i")) || !js::is_num(js::at(trip, "end")))
        return -1;
    const int64_t i = js::i64(trip, "i", -1);
    return Data::trip(i).valid() ? static_cast<int>(i) : -1;
}

double Game::boat_left() const {
    const int i = boat_trip();
    if (i < 0) return 0.0;
    const double end = js::num(js::at(js::at(s, jobs_rules::BOAT), "trip"), "end", 0.0);
    double left = end - now();
    if (!std::isfinite(left)) return 0.0;
    // No trip is longer than its table hours: a return further away comes from a clock set back
    // (or a damaged save) and would keep the boat out, or price bringing it back, without end.
    return std::clamp(left, 0.0, Data::trip(i).hours * 3600.0);
}

bool Game::boat_home() const {
    // The trip test is needed because boat_left also returns 0 when no boat is out.
    return boat_trip() >= 0 && boat_left() <= 0.0;
}

int64_t Game::bring_back_cost() const {
    const double left = boat_left();
    // One unit for each ten minutes begun: 25 minutes left is 2.5, so 3. The minimum of 1 holds
    // even when nothing is left.
    return std::max<int64_t>(1, qm::to_i64(std::ceil(left / 600.0)));
}

bool Game::send_boat(int64_t i) {
    // A boat that has returned but was not collected still holds its trip, so it must go through
    // collect_boat before it can sail again.
    if (!Data::trip(i).valid() || boat_trip() >= 0) return false;
    // The end is fixed on departure; a later change in the navigator's bonus does not move it.
    js::obj(s, jobs_rules::BOAT)["trip"] = Json{{"i", i}, {"end", now() + trip_hours(i) * 3600.0}};
    return true;
}

void Game::boat_back_now() {
    if (boat_trip() < 0) return;
    // Only the end moves. The boat then counts as home, and collect_boat still has to pay the trip
    // out.
    js::obj(js::obj(s, jobs_rules::BOAT), "trip")["end"] = now();
}

Json Game::collect_boat() {
    if (!boat_home()) return Json::object();
    const int i = boat_trip();
    // Worked out on collection, so the coins follow the income and tree level of that moment, not
    // those at departure.
    Json rewards = trip_rewards(i);
    Json& boat = js::obj(s, jobs_rules::BOAT);
    // Cleared before the grant, so a second call finds no boat at home and returns the empty
    // object.
    boat["trip"] = Json::object();
    js::add_int(boat, "trips", 1);
    grant(rewards);
    return Json{{"i", i}, {"rewards", std::move(rewards)}};
}

// ---- login calendar ----------------------------------------------------------------------------

bool Game::login_ready() const {
    // Only a date later than the last claim pays: setting the device's date back and forth again
    // finds the same or an earlier date and gives nothing.
    const std::string last =
        jobs_rules::date_or_empty(js::str(js::at(s, jobs_rules::LOGIN), "last", ""));
    // An empty date means no valid claim is on record, so the first day can be taken at once.
    return last.empty() || qm::date::days_between(last, today()) > 0;
}

int Game::login_day() const {
    const int64_t d = js::i64(js::at(s, jobs_rules::LOGIN), "day", 0);
    // A stored day outside the table starts the calendar again at its first entry.
    return d >= 0 && d < static_cast<int64_t>(Data::LOGIN.size()) ? static_cast<int>(d) : 0;
}

Json Game::login_rewards(int day) {
    Json out = Json::array();
    if (day < 0 || day >= static_cast<int>(Data::LOGIN.size())) return out;
    const Data::LoginDay& d = Data::LOGIN[static_cast<size_t>(day)];
    if (!d.chest.empty()) {
        out.push_back(Json{{"type", "chest"}, {"k", std::string(d.chest)}});
        // A chest day gives the chest alone; coins, pearls and cards set for the same day are not
        // added.
        return out;
    }
    if (d.coin_floor > 0 || d.coin_min > 0.0)
        out.push_back(
            Json{{"type", "coins"},
                 {"n", jobs_rules::coins_for(income_per_min(), d.coin_min, d.coin_floor)}});
    if (d.pearls > 0) out.push_back(Json{{"type", "pearls"}, {"n", d.pearls}});
    for (Json& e : card_rewards(d.cards)) out.push_back(std::move(e));
    return out;
}

Json Game::claim_login() {
    if (!login_ready()) return Json::object();
    const int day = login_day();
    Json rewards = login_rewards(day);
    Json& login = js::obj(s, jobs_rules::LOGIN);
    login["last"] = today();
    // Moves on by one per claim and wraps after the last entry. Skipped dates do not set the day
    // back, since only a claim changes it.
    login["day"] = (day + 1) % static_cast<int>(Data::LOGIN.size());
    const std::string chest(Data::LOGIN[static_cast<size_t>(day)].chest);
    // A chest is not granted here: its key goes back to the caller in "chest", while the calendar
    // has already moved on.
    if (chest.empty()) grant(rewards);
    return Json{{"day", day}, {"rewards", std::move(rewards)}, {"chest", chest}};
}
