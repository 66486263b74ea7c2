// The wallet column: the rolling coin number with its bump, the pearl count, the idle-income
// pill and the boost pill.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/hud/hud_view.h"
#include "game/state/game_state.h"

void Hud::update_wallet(double dt) {
    // Written this way round so that NaN becomes 0 too.
    if (!(dt > 0)) dt = 0;
    double target = qm::js::num(qm::js::at(g_.s, "coins"), 0.0);
    if (!std::isfinite(target)) target = 0;
    wallet_.bump -= dt;
    // Only a rise triggers a bump, at most once per 0.35 s however often coins arrive.
    if (target - wallet_.shown > 0.5 && wallet_.bump <= 0) {
        wallet_.bump = 0.35;
        wallet_bump_age_ = 0;
        ++wallet_.bumps;
    }
    // Covers a share of the gap: 16 % at dt = 0.016. The cap prevents overshoot on frames longer
    // than 0.1 s, and the snap below ends the endless approach.
    wallet_.shown += (target - wallet_.shown) * std::min(1.0, 10.0 * dt);
    if (std::fabs(target - wallet_.shown) < 1.0) wallet_.shown = target;
    wallet_.coins = g_.money(wallet_.shown);
    wallet_.pearls = Game::fmt(qm::js::num(qm::js::at(g_.s, "pearls"), 0.0));
}

void Hud::set_idle_income(double rate) {
    wallet_.idle_visible = std::isfinite(rate) && rate > 0;
    wallet_.idle_text = "🌍 +" + g_.money(wallet_.idle_visible ? rate : 0) + g_.t("perSecShort");
}

glm::vec2 Hud::wallet_coin_target() const {
    glm::vec2 num = view_->coin_number_pos();
    return num + glm::vec2(-40.0f, 10.0f);
}
