// The shop: the daily gift, chests and coins for pearls, the screens of decorations and the
// login calendar, the third builder, the night watchman and the 2× boost.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/meta_parts.h"
#include "game/meta/meta_text.h"
#include "game/state/data_chests.h"
#include "game/state/data_sea.h"
#include "game/state/decor.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Fills the shop panel with one offer row after another, using income, pearls and time as they
// stand at the moment of filling. Free and informational rows need no payment, while a press on a
// pearl offer must get past _spend before anything is handed over. Coins, the boost and the daily
// gift are granted first and then revealed, chests go to _open_chest, and the third builder is a
// flag in the save. The decorations, calendar and watchman rows just open their own screens, and
// appear when the harbour has such a screen.
struct ChestOffer {
    std::string_view kind;
    int price;
};
constexpr ChestOffer CHEST_OFFERS[] = {{"silver", 15}, {"gold", 45}, {"magic", 120}};

// key is looked up in the translations, minutes is how much of the current income the pack is
// worth, and price is in pearls.
struct CoinOffer {
    std::string_view icon, key;
    int minutes, price;
};
constexpr CoinOffer COIN_OFFERS[] = {{"💰", "coinPack", 10, 5}, {"🏦", "coinChest", 60, 25}};

// Used for both the row's text and the grant, so the two cannot drift apart.
constexpr int DAILY_PEARLS = 2;
constexpr int BOOST_PRICE = 8;
constexpr int BOOST_SECS = 300;

// Coins for some minutes of income, never less than floor. At 12.5 a minute, 3 minutes give 37.5,
// cut to 37 and raised to a floor of 100. A result that is not finite yields the floor and is
// never converted to an integer.
int64_t coins_worth(double ipm, double minutes, int64_t floor) {
    const double v = std::floor(ipm * minutes);
    return std::max<int64_t>(floor, std::isfinite(v) ? qm::to_i64(v) : floor);
}

std::string pearl_price(int n) {
    return "🦪 " + std::to_string(n);
}

}  // namespace

void Meta::fill_shop() {
    const double ipm = g.income_per_min();
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    const double now = g.now();
    hud.open_panel("shop", "🛒 " + g.t("shop"));
    hud.clear_list();

    // 1. The daily gift.
    {
        const double due = js::num(g.s, "daily_t", 0.0);
        // A save without daily_t reads as 0, which makes the gift ready. Written as a negation,
        // the test also counts a NaN due time as ready.
        const bool ready = !(due > now);
        const int64_t coins = coins_worth(ipm, 3.0, 100);
        hud.add_offer_row(
            nullptr, "🎀", g.t("daily"),
            g.money(double(coins)) + " + 🦪 " + std::to_string(DAILY_PEARLS) + "  ·  " +
                g.t("dailySub"),
            ready ? g.t("free") : Hud::_clock(due - now), ready,
            [this, ipm] {
                // Ready is asked again at the press: a second press in the same
                // moment must find the gift already taken.
                const double t = g.now();
                if (js::num(g.s, "daily_t", 0.0) > t) return;
                // The next gift is timed from this press, not from when the last one fell due, and
                // the time is stored before the grant.
                g.s["daily_t"] = t + Game::DAILY_EVERY;
                // Uses the income captured when the shop was filled, so the gift matches the
                // amount on the row.
                Json rewards =
                    Json::array({Json{{"type", "coins"}, {"n", coins_worth(ipm, 3.0, 100)}},
                                 Json{{"type", "pearls"}, {"n", DAILY_PEARLS}}});
                g.grant(rewards);
                _reveal(g.t("daily"), nullptr, rewards, [this] { _after_rewards(); });
            },
            ready);
    }

    // 2-4. Chests for pearls.
    for (const ChestOffer& o : CHEST_OFFERS) {
        const Data::ChestKind& c = Data::chest(o.kind);
        const std::string kind(o.kind);
        const int price = o.price;
        hud.add_offer_row(hud.icons.chest(kind), "", g.nm(c),
                          meta_parts::chest_contents_line(g, c, true), pearl_price(price),
                          pearls >= price, [this, kind, price] {
                              // The enabled state reflects the pearls at filling time; _spend has
                              // the final say at the press.
                              if (!_spend(price)) return;
                              _open_chest(kind);
                          });
    }

    // 5-6. Coins for pearls.
    for (const CoinOffer& o : COIN_OFFERS) {
        // The floor here is 200: the 10 minute pack at 15 coins a minute is worth 150 and gives
        // 200, while at 60 a minute it gives 600.
        const int64_t coins = coins_worth(ipm, o.minutes, 200);
        const std::string name = g.t(o.key);
        const int price = o.price;
        hud.add_offer_row(nullptr, std::string(o.icon), name,
                          g.money(double(coins)) + "  ·  " + g.fmt_dur(o.minutes * 60.0),
                          pearl_price(price), pearls >= price, [this, coins, name, price] {
                              if (!_spend(price)) return;
                              Json rewards = Json::array({Json{{"type", "coins"}, {"n", coins}}});
                              g.grant(rewards);
                              _reveal(name, nullptr, rewards, [this] { _after_rewards(); });
                          });
    }

    // 7. Harbour decorations (their own screen).
    if (h.has_screen("decor")) {
        char pct[32];
        // Formatted beforehand because percent_fill knows no precision and inserts text as it is.
        // A bonus of 0.025 becomes "2.5".
        std::snprintf(pct, sizeof pct, "%.1f", Decor::bonus(g) * 100.0);
        hud.add_offer_row(nullptr, "🏮", g.L("Liman Süsleri", "Harbour Decorations"),
                          meta_text::percent_fill(
                              g.L("İncilerle kalıcı süs: bütün satışlar artar · şu an +%%%s",
                                  "Lasting decorations for pearls: all sales go up · now +%s%%"),
                              {pct}),
                          g.L("AÇ", "OPEN"), true, [this] { h.open_screen("decor"); });
    }

    // 8. The login calendar.
    if (h.has_screen("calendar")) {
        // A waiting reward sets just the row's last flag; the calendar can be opened either way.
        const bool due = g.login_ready();
        hud.add_offer_row(
            nullptr, "📅", g.L("Giriş Ödülleri", "Daily Login"),
            g.L("Her gün bir ödül, 7. gün Sihirli Sandık",
                "A reward a day, a Magic Chest on day 7"),
            g.L("AÇ", "OPEN"), true, [this] { h.open_screen("calendar"); }, due);
    }

    // 9. The third builder, for good.
    if (!js::boolean(g.s, "builder3", false)) {
        hud.add_offer_row(
            nullptr, "👷", g.L("3. Usta", "3rd Builder"),
            g.L("Aynı anda 3 geliştirme · kalıcı, Yeni Sefer'de de kalır",
                "3 upgrades at once · for good, even after a New Voyage"),
            pearl_price(Game::BUILDER3_PRICE), pearls >= Game::BUILDER3_PRICE, [this] {
                // The row may still be on screen for a moment after the purchase.
                if (js::boolean(g.s, "builder3", false)) return;
                // The flag is tested before paying, so a late second press costs nothing. Once it
                // is set, the refill below leaves this row out.
                if (!_spend(Game::BUILDER3_PRICE)) return;
                g.s["builder3"] = true;
                _sound("fanfare");
                hud.toast(g.L("👷 3. usta işe başladı!", "👷 Your 3rd builder is on the job!"),
                          "gold");
                h.events.changed.emit();
                fill_shop();
            });
    }

    // 10. The night watchman, once the harbour runs by itself.
    if (g.is_automated() && h.has_screen("watchman")) {
        // The button shows the level reached, such as 2/5 if GUARD_MAX were 5, and no price, since
        // the press leads to the watchman's own screen.
        const int lv = g.guard_level();
        hud.add_offer_row(
            nullptr, "🏮", g.L("Gece Bekçisi", "Night Watchman"),
            meta_text::percent_fill(
                g.L("Telefon kapalıyken kazanç: %%%d", "Earnings while your phone is off: %d%%"),
                {std::to_string(meta_text::whole_pct(g.offline_eff()))}),
            lv < Data::GUARD_MAX ? std::to_string(lv) + "/" + std::to_string(Data::GUARD_MAX)
                                 : g.t("max"),
            true, [this] { h.open_screen("watchman"); });
    }

    // 11. The 2× boost.
    hud.add_offer_row(nullptr, "⚡", g.t("boostShop"), g.t("boostSub", {g.fmt_dur(BOOST_SECS)}),
                      pearl_price(BOOST_PRICE), pearls >= BOOST_PRICE, [this] {
                          // The boost is a reward entry counted in seconds, granted through the
                          // same call as coins and pearls.
                          if (!_spend(BOOST_PRICE)) return;
                          Json rewards = Json::array({Json{{"type", "boost"}, {"n", BOOST_SECS}}});
                          g.grant(rewards);
                          _reveal(g.t("boost"), nullptr, rewards, [this] { _after_rewards(); });
                      });
}
