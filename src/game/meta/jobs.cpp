// The jobs controller's frame and its three screens: the order board, the boat trips and the
// login calendar.
#include "game/meta/jobs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text_subst.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

Jobs::Jobs(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {}

Jobs::~Jobs() {
    // The callback captures this object, so the connection must not outlive it.
    h.events.sold.disconnect(sold_conn_);
}

void Jobs::start() {
    meta_ = h.find<Meta>();
    // Each sale is passed to Game by item alone; the price has no bearing on the orders.
    sold_conn_ = h.events.sold.connect(
        [this](const std::string& item, int64_t /*price*/) { g.on_sold(item); });
}

bool Jobs::opens(std::string_view screen) const {
    return screen == "orders" || screen == "boat" || screen == "calendar";
}

void Jobs::open(std::string_view screen) {
    if (screen == "orders") {
        // The last tick may be almost a PERIOD old, so the orders are brought up to date before
        // the board is drawn.
        g.refresh_orders();
        fill_orders();
    } else if (screen == "boat") {
        fill_boat();
    } else if (screen == "calendar") {
        fill_calendar();
    }
}

// ---- frame -------------------------------------------------------------------------------------

void Jobs::step(double dt) {
    if (tick_.step(dt, PERIOD)) _tick();
}

void Jobs::_tick() {
    // The refresh comes first so that the badges and an open board are drawn from the same orders.
    g.refresh_orders();
    hud.update_job_badges(g.orders_ready(), g.boat_home());
    // The two screens with running countdowns are filled again on every tick while they are open.
    // The calendar has none and is left alone.
    if (hud.panel_open == "orders")
        fill_orders();
    else if (hud.panel_open == "boat")
        fill_boat();
    // Nothing opens by itself over another screen, over a reveal, or for a player who is not
    // there (an automatic player, or a run, which is offered no login reward); and the harbour
    // greets its player first.
    if (!calendar_shown && !h.bot() && !h.run_mode() && g.login_ready() && g.has_feat("missions") &&
        hud.panel_open.empty() && !hud.rewards_open() && h.clock() > CALENDAR_AFTER) {
        // The flag is set as the calendar opens, so closing it unclaimed does not bring it back on
        // the next tick.
        calendar_shown = true;
        fill_calendar();
    }
}

// ---- the order board ---------------------------------------------------------------------------

void Jobs::fill_orders() {
    // The panel is opened only when it is not up yet; a tick or a claim on the open board replaces
    // just its rows.
    if (hud.panel_open != "orders")
        hud.open_panel("orders", "📋 " + g.L("Sipariş Panosu", "Order Board"));
    hud.clear_list();
    const double now = g.now();
    const Json& list = g.orders();
    const std::string cur = js::str(g.s, "cur", "r1");
    // Only orders whose "r" matches the current one count towards the slots. With three slots and
    // three orders in the list, one of them from elsewhere, shown is 2 and the head gives the wait
    // for the next order.
    int64_t shown = 0;
    if (list.is_array())
        for (const Json& o : list) shown += o.is_object() && js::str(o, "r", "") == cur;
    std::string head = g.L("Kasabadan siparişler: o balıktan paketleri sattıkça dolar.",
                           "Orders from town: they fill as you sell packs of that fish.");
    head += "\n";
    if (shown < g.order_slots()) {
        head += qm::subst(g.L("Yeni sipariş: %s", "Next order: %s"),
                          {g.fmt_dur(std::max(0.0, g.order_next() - now))});
    } else {
        head += g.L("Pano dolu", "Board full");
    }
    hud.add_text_row(head, 22);
    if (!list.is_array()) return;
    for (const Json& o : list) {
        if (!o.is_object() || js::str(o, "r", "") != cur) continue;
        const std::string sp = js::str(o, "sp", "");
        // The goal is at least 1 and the progress stays within it, whatever the record holds: 12
        // sold of 10 shows as 10 of 10.
        const int64_t n = std::max<int64_t>(1, js::i64(o, "n", 1));
        const int64_t got = std::clamp<int64_t>(js::i64(o, "got", 0), 0, n);
        const std::string fish = sp.empty() ? g.L("herhangi bir balık", "any fish") : g.fname(sp);
        std::string text = js::boolean(o, "big", false) ? "⭐ " : "";
        text += qm::subst(g.L("%d paket %s", "%d packs of %s"), {std::to_string(n), fish});
        std::string reward;
        // The countdown is shown only while packs are still missing. An order with no "end" reads
        // as having no time left.
        if (got < n)
            reward = "⏳ " + g.fmt_dur(std::max(0.0, js::num(o, "end", now) - now)) + "  ·  ";
        reward += g.reward_text(js::at(o, "rw"));
        // The button keeps a copy of the order, because the list may have changed by the time it
        // is pressed. A position in the list could then point at another order.
        const Json which = o;
        hud.add_mission_row("🐟", text, got, n, false, reward,
                            [this, which] { claim_order(which); });
    }
}

void Jobs::claim_order(const Json& order) {
    Json rewards = g.claim_order(order);
    // An empty result means nothing was claimed, so the board is drawn again from the record with
    // no points or reveal.
    if (rewards.empty()) {
        fill_orders();
        return;
    }
    h.events.festival.emit(ORDER_POINTS);
    hud.update_job_badges(g.orders_ready(), g.boat_home());
    _reveal(g.L("Sipariş teslim!", "Order delivered!"), rewards, [this] {
        _after_rewards();
        fill_orders();
    });
    // The save does not wait for the reveal to be closed, so the claimed reward is kept even if
    // the game ends while it shows.
    h.save();
}

// ---- the boat ----------------------------------------------------------------------------------

void Jobs::fill_boat() {
    if (hud.panel_open != "boat") hud.open_panel("boat", "⛵ " + g.L("Tekne Seferi", "Boat Trips"));
    hud.clear_list();
    hud.add_text_row(g.L("Tekneyi denize yolla; dönünce para, inci ve hızlandırma kartı getirir. "
                         "Oyun kapalıyken de yol alır.",
                         "Send the boat out; it comes back with coins, pearls and speed-up cards, "
                         "even while the game is closed."),
                     22);
    const int i = g.boat_trip();
    // A negative trip means the boat is free, and the screen then offers every trip. Otherwise it
    // shows either the collect row or the progress of the trip under way.
    if (i < 0) {
        const auto trips = Data::TRIPS();
        for (size_t k = 0; k < trips.size(); ++k) {
            const Data::Trip& t = trips[k];
            const int ki = static_cast<int>(k);
            hud.add_offer_row(nullptr, std::string(t.icon),
                              g.nm(t) + "  ·  " + g.fmt_dur(g.trip_hours(ki) * 3600.0),
                              g.reward_text(g.trip_rewards(ki)), g.L("GÖNDER", "SEND"), true,
                              [this, ki] { send_boat(ki); });
        }
        return;
    }
    const Data::Trip& t = Data::trip(i);
    if (g.boat_home()) {
        hud.add_offer_row(
            nullptr, std::string(t.icon), g.nm(t), g.reward_text(g.trip_rewards(i)),
            g.L("TOPLA", "COLLECT"), true, [this] { collect_boat(); }, true);
        return;
    }
    const double left = g.boat_left();
    // The floor of one second keeps the division below sound for a trip of no length.
    const double full = std::max(1.0, g.trip_hours(i) * 3600.0);
    const double gone = std::clamp(full - left, 0.0, full);
    // For a two-hour trip, full is 7200; with 1800 seconds left, gone is 5400 and the row reads
    // 75%. Rounding down keeps 100% from showing before the whole time is gone.
    const int pct = static_cast<int>(std::clamp(std::floor(100.0 * gone / full), 0.0, 100.0));
    hud.add_progress_row(std::string(t.icon), g.nm(t),
                         qm::subst(g.L("Dönüşe %s", "Back in %s"), {g.fmt_dur(left)}), gone, full,
                         std::to_string(pct) + "%");
    hud.add_button_row("⚡ " + g.L("Hemen döndür", "Bring back now") + "  🦪 " +
                           std::to_string(g.bring_back_cost()),
                       Hud::C_GOLD, Hud::C_GOLD_DK, [this] { bring_back(); });
}

void Jobs::send_boat(int i) {
    // A refused send makes no sound and no save; the screen is simply filled again to show how
    // things stand.
    if (g.send_boat(i)) {
        _sound("buy");
        h.save();
    }
    fill_boat();
}

void Jobs::collect_boat() {
    Json res = g.collect_boat();
    if (res.empty()) {
        fill_boat();
        return;
    }
    const int i = js::num_int(res, "i", 0);
    // The trip index is clamped to the three entries used here before it picks the festival
    // points.
    h.events.festival.emit(TRIP_POINTS[static_cast<size_t>(std::clamp(i, 0, 2))]);
    hud.update_job_badges(g.orders_ready(), g.boat_home());
    _reveal(g.L("Tekne döndü!", "The boat is back!"), res["rewards"], [this] {
        _after_rewards();
        fill_boat();
    });
    h.save();
}

void Jobs::bring_back() {
    // Priced at the press: the trip has sailed on while the screen stood open.
    if (g.boat_trip() < 0 || g.boat_home()) {
        // A boat that came home while the screen stood open is collected without spending pearls.
        collect_boat();
        return;
    }
    // The pearls must be paid before the boat is moved; when they fall short, the trip sails on
    // untouched. Once the boat is back, the usual collecting path gives the rewards, so points and
    // reveal are the same as for a full trip.
    if (!_spend(g.bring_back_cost())) return;
    g.boat_back_now();
    collect_boat();
}

// ---- the login calendar ------------------------------------------------------------------------

void Jobs::fill_calendar() {
    if (hud.panel_open != "calendar")
        hud.open_panel("calendar", "📅 " + g.L("Giriş Ödülleri", "Daily Login"));
    hud.clear_list();
    hud.add_text_row(g.L("Her gün gel, bir ödül al. 7. gün Sihirli Sandık!",
                         "Come back every day for a reward. Day 7: a Magic Chest!"),
                     22);
    const int next = g.login_day();
    const bool ready = g.login_ready();
    for (int d = 0; d < static_cast<int>(Data::LOGIN.size()); ++d) {
        // next counts from zero. With next at 2 and a reward ready, days 1 and 2 are ticked, day 3
        // is full and can be claimed, and the later days stand at 0 of 1.
        const bool due = d < next || (d == next && ready);
        hud.add_mission_row(std::string(Data::LOGIN[static_cast<size_t>(d)].icon),
                            qm::subst(g.L("%d. gün", "Day %d"), {std::to_string(d + 1)}),
                            due ? 1 : 0, 1, d < next, g.reward_text(g.login_rewards(d)),
                            [this, d, next] {
                                // The rows of other days do nothing when pressed. claim_login
                                // takes no day, so without this test any row would claim the
                                // current one.
                                if (d == next) claim_login();
                            });
    }
}

void Jobs::claim_login() {
    // A chest day opens its chest through the meta layer; without it the day waits.
    const bool chest_day = !Data::LOGIN[static_cast<size_t>(g.login_day())].chest.empty();
    if (chest_day && !meta_) return;
    Json res = g.claim_login();
    if (res.empty()) {
        fill_calendar();
        return;
    }
    const std::string chest = js::str(res, "chest", "");
    if (!chest.empty()) {
        // On a chest day the calendar closes before the chest opens; on the other days it stays up
        // behind the reveal and closes afterwards. The test at the top has already turned away a
        // chest day without meta_, so it is used here unchecked.
        hud.close_panel();
        meta_->_open_chest(chest);
        return;
    }
    // The stored day counts from zero, so day 0 is titled "Day 1 reward".
    const std::string title = qm::subst(g.L("%d. gün ödülü", "Day %d reward"),
                                        {std::to_string(js::num_int(res, "day", 0) + 1)});
    _reveal(title, res["rewards"], [this] {
        _after_rewards();
        hud.close_panel();
    });
    h.save();
}

// ---- helpers -----------------------------------------------------------------------------------

void Jobs::_reveal(const std::string& title, const Json& rewards, std::function<void()> done) {
    if (meta_)
        meta_->_reveal(title, nullptr, rewards, std::move(done));
    else
        hud.show_rewards(title, nullptr, rewards, std::move(done));
}

void Jobs::_after_rewards() {
    if (meta_)
        meta_->_after_rewards();
    else
        h.events.changed.emit();
}

bool Jobs::_spend(int64_t pearls) {
    if (meta_) return meta_->_spend(pearls);
    const int64_t have = js::i64(g.s, "pearls", 0);
    // The fallback takes the pearls only when there are enough: 30 with a price of 20 leave 10. On
    // false the record is untouched, and the caller must not hand over what was to be paid for.
    if (have < pearls) {
        hud.toast(g.t("notEnoughPearls"), "bad");
        _sound("deny");
        return false;
    }
    g.s["pearls"] = have - pearls;
    return true;
}

void Jobs::_sound(const std::string& name) const {
    // The hook is tested first because calling an empty one would fail.
    if (hud.play_sound) hud.play_sound(name);
}
