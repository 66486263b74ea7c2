/*
 * Greets the player after the harbour starts, in stages driven by step(). start() must run first:
 * it collects the offline earnings and the arrived region, which the first step shows as a panel
 * and a banner. Later steps run two countdowns, one to the store review that the banner may set
 * off and one to the daily streak, which waits while a panel or reward reveal is open. Offline
 * coins are granted only by _collect or _see_watchman, not by showing the panel.
 */
#include "game/guide/welcome.h"

#include <algorithm>
#include <cmath>

#include "engine/core/platform.h"
#include "engine/core/text_subst.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/hud/hud_util.h"
#include "game/state/data_chests.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

using qm::Json;
namespace js = qm::js;

Welcome::Welcome(Harbour& h) : h_(h) {}

void Welcome::start() {
    Game& g = h_.game();
    due_ = g.note_offline();
    // Copied out before the key is erased, so the banner's region is kept here for the first step
    // while the record no longer holds it.
    arrived_ = js::str(g.s, "arrived", "");
    g.s.erase("arrived");
    // Automated runs play a fresh record against the clock: a reward popping up would only
    // stand in their way.
    streak_done_ = h_.run_mode();
}

void Welcome::step(double dt) {
    if (first_frame_) {
        first_frame_ = false;
        if (!due_.empty()) _show_offline(due_);
        if (!arrived_.empty()) _arrival_banner(arrived_);
    }
    // Negative means no countdown. One started by the banner in this same step already loses this
    // dt.
    if (review_t_ >= 0) {
        review_t_ -= dt;
        if (review_t_ < 0) {
            // Back to exactly -1, the value review_in() gives for none waiting, instead of a small
            // negative remainder.
            review_t_ = -1;
            qm::platform::request_review();
        }
    }
    if (!streak_done_) {
        streak_t_ -= dt;
        if (streak_t_ <= 0) {
            const Hud& hud = h_.hud();
            if (!hud.panel_open.empty() || hud.rewards_open()) {
                // Looks again half a second later, as often as needed until the screen is free.
                streak_t_ = STREAK_WAIT;
            } else {
                // Set before the claim, so it is tried once per start even when it gives nothing.
                streak_done_ = true;
                _daily_streak();
            }
        }
    }
}

bool Welcome::back() {
    if (h_.hud().panel_open != "offline") return false;
    _collect();
    return true;
}

// Only displays the amounts in due; the payment comes from grant_offline when a button is pressed.
void Welcome::_show_offline(const Json& due) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    hud.open_panel("offline", g.t("welcome"));
    hud.clear_list();
    hud.add_text_row(g.t("offlineWorked", {g.fmt_dur(js::num(due, "el", 0.0))}), 28);
    hud.add_text_row("📦 " + Game::fmt(double(js::i64(due, "packs", 0))) + "   +" +
                         g.money(double(js::i64(due, "coins", 0))),
                     40);
    const double eff = js::num(due, "eff", 0.01);
    // eff is a fraction: 0.25 shows as 25, and an absent value as 1. A value that is not finite
    // also shows as 1, since llround has no defined result for it.
    const long long pct = std::llround(std::isfinite(eff) ? eff * 100.0 : 1.0);
    const int guard = g.guard_level();
    // The percent sign stands where each language puts it: before the number in Turkish.
    const std::string line =
        guard > 0 ? g.L("Gece bekçisi kazancın %%%d'ini korudu.",
                        "The night watchman kept %d%% of your income going.")
                  : g.L("Bekçi yokken liman normal gelirinin sadece %%%d'ini kazanır.",
                        "Without a watchman the harbour earns only %d%% of its normal income.");
    hud.add_text_row("🌙 " + qm::subst(line, {std::to_string(pct)}), 22);
    if (guard < GUARD_MAX && h_.has_screen("watchman"))
        hud.add_button_row("🏮 " + g.L("BEKÇİYE BAK", "SEE THE WATCHMAN"), Hud::C_BLUE,
                           Hud::C_BLUE_DK, [this] { _see_watchman(); });
    hud.add_button_row(g.t("collect"), Hud::C_GREEN, Hud::C_GREEN_DK, [this] { _collect(); });
}

void Welcome::_collect() {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    const int64_t coins = g.grant_offline();
    // With nothing granted the coins and sound are skipped, but the panel still closes and the
    // game is saved.
    if (coins > 0) {
        const Actor* p = h_.player();
        hud.fly_coins(p ? p->position() : qm::vec3(0.0f), COLLECT_COINS_FLOWN);
        _sound("coin");
        h_.events.changed.emit();
    }
    hud.close_panel();
    h_.save();
}

void Welcome::_see_watchman() {
    // Paid exactly as COLLECT pays; the guard's own screen takes the panel's place.
    if (h_.game().grant_offline() > 0) h_.events.changed.emit();
    // If the screen does not open, the welcome panel is closed, so its collect button does not
    // stay up after the payment.
    if (!h_.open_screen("watchman")) h_.hud().close_panel();
}

void Welcome::_arrival_banner(const std::string& rid) {
    Game& g = h_.game();
    const Data::Region& r = Data::region(rid);
    const std::string name = g.nm(r);
    // Upper case depends on the language: Turkish turns i into İ, hence the flag.
    h_.hud().show_banner(hud::upper(name, g.lang() == "tr"), g.t("welcomeRegion", {name}),
                         Hud::Color::hex(0xFFE27A));
    _sound("fanfare");
    // A region with an index below 2 leads to the question only after at least one rebirth.
    if (Data::region_index(r.id) >= 2 || js::i64(g.s, "rebirths", 0) > 0) _ask_review();
}

void Welcome::_ask_review() {
    Game& g = h_.game();
    // Automated runs leave before the flag is set, so they do not use up the save's one question.
    if (h_.run_mode() || js::boolean(g.s, "review_asked", false)) return;
    // Asked for at most once per save, whatever the store answers.
    g.s["review_asked"] = true;
    // Only starts the countdown; step() makes the request when it runs out.
    if (qm::platform::has_review_service()) review_t_ = REVIEW_DELAY;
}

void Welcome::_daily_streak() {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    const Json r = g.claim_streak();
    // An empty result means there is nothing to announce, so no banner, sound or change event
    // follows.
    if (r.empty()) return;
    const std::string title = g.t("streakTitle", {js::num_int(r, "day", 1)});
    const std::string chest = js::str(r, "chest", "");
    if (!chest.empty()) hud.toast("🎁 " + g.t("chestWon", {g.nm(Data::chest(chest))}), "gold");
    // A missing or empty reward list gets a plain banner. Otherwise the reveal is shown, and its
    // callback emits the change event once more.
    const Json& rewards = js::at(r, "rewards");
    if (!rewards.is_array() || rewards.empty())
        hud.show_banner(title, g.t("streakSub"), Hud::C_GOLD);
    else
        hud.show_rewards(title, nullptr, rewards, [this] { h_.events.changed.emit(); });
    _sound("fanfare");
    h_.events.changed.emit();
}

void Welcome::_sound(const char* name) const {
    // play_sound may be unset, so it is tested before the call.
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}
