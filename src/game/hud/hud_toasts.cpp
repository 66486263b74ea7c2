// Short-lived notices: the toast column, the banner, floating texts and flying coins. Each
// animates on its own age, so a frame's state depends only on the time since it appeared.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/hud/hud_util.h"
#include "game/hud/hud_view.h"
#include "game/state/game_state.h"

namespace {

constexpr float TOAST_HOME = 470.0f;        // column top above the root's bottom edge
constexpr float TOAST_OVER_PANEL = 200.0f;  // least gap from the column top to the panel top
constexpr float TOAST_GAP = 10.0f;
constexpr size_t TOAST_MAX = 3;
constexpr double TOAST_IN = 0.15, TOAST_POP = 0.3, TOAST_HOLD = 2.4, TOAST_OUT = 0.3;
constexpr double TOAST_LIFE = TOAST_POP + TOAST_HOLD + TOAST_OUT;

constexpr double BANNER_IN = 0.15, BANNER_POP = 0.35, BANNER_HOLD = 1.8, BANNER_OUT = 0.4;

// These overlap instead of following one another: the fade begins at 0.5 s while the text is still
// rising, the rise ends at 1.1 s, and the text is dropped at 0.5 + 1.1 = 1.6 s.
constexpr double FLOAT_POP = 0.3, FLOAT_RISE = 1.1, FLOAT_FADE_AT = 0.5, FLOAT_FADE = 1.1;
constexpr float FLOAT_RISE_PX = 90.0f;

constexpr double COIN_LEG1 = 0.25;

}  // namespace

void Hud::toast(const std::string& text, const std::string& kind) {
    ToastView t;
    t.id = ++toast_ids_;
    t.text = text;
    t.kind = kind;
    if (kind == "good")
        t.color = C_GREEN_DK;
    else if (kind == "gold")
        t.color = C_GOLD_DK;
    else if (kind == "bad")
        t.color = C_CORAL_DK;
    else
        t.color = C_BLUE_DK;
    // These are the starting values of the curves in update_toasts, so a toast drawn before its
    // first update is invisible instead of flashing at full size.
    t.age = 0;
    t.alpha = 0;
    t.scale = 0.7f;
    toasts_.push_back(std::move(t));
    while (toasts_.size() > TOAST_MAX) toasts_.erase(toasts_.begin());
    // Runs after the trim, because over an open panel the column's place depends on which toasts
    // remain.
    place_toasts();
}

void Hud::place_toasts() {
    float top = root_h() - TOAST_HOME;
    if (panel_.visible) {
        // The panel covers the bottom half; the whole column, not only its first line, has to
        // clear the panel's head.
        float h = 0;
        for (const auto& t : toasts_) h += view_->toast_height(t.text) + TOAST_GAP;
        // Three toasts of height 60 give h = 210, and 210 + 10 beats the least gap of 200, so the
        // column starts 220 above the panel; one toast gives h = 70 and the 200 applies. The min
        // keeps the usual place when that is higher still.
        top = std::min(top, panel_top() - std::max(TOAST_OVER_PANEL, h + TOAST_GAP));
    }
    toast_top_ = top;
}

void Hud::show_banner(const std::string& title, const std::string& sub, Color color) {
    bool showing = banner_.visible && banner_.age < BANNER_POP + BANNER_HOLD + BANNER_OUT;
    banner_.title = title;
    banner_.sub = sub;
    banner_.color = color;
    if (showing) {
        // A banner over a banner swaps its texts at once and holds them for a full spell,
        // without popping again.
        banner_.age = std::min(banner_.age, BANNER_POP);
    } else {
        banner_.age = 0;
    }
    banner_.visible = true;
}

// The world point is projected once, here, so the text then keeps its place on the screen even if
// the camera moves. A point that project rejects shows nothing.
void Hud::float_text(const glm::vec3& world, const std::string& text, Color color, int size) {
    glm::vec2 c;
    if (!project(world, c)) return;
    FloatView f;
    f.text = text;
    f.color = color;
    f.size = size;
    f.pos = canvas_to_root(c);
    floats_.push_back(std::move(f));
}

void Hud::fly_coins(const glm::vec3& world, int n, std::optional<glm::vec2> screen) {
    glm::vec2 start;
    if (screen) {
        // A given screen point wins, and world is then not used at all.
        start = canvas_to_root(window_to_canvas(*screen));
    } else {
        glm::vec2 c;
        if (!project(world, c)) return;
        start = canvas_to_root(c);
    }
    // A NaN or an infinity here would spread into every later position of the coins.
    if (!std::isfinite(start.x) || !std::isfinite(start.y)) return;
    glm::vec2 dest = wallet_coin_target();
    n = std::clamp(n, 0, 64);
    for (int i = 0; i < n; ++i) {
        CoinView c;
        c.start = start + glm::vec2(float(rng_.range(-30, 30)), float(rng_.range(-30, 30)));
        c.mid = c.start + glm::vec2(float(rng_.range(-70, 70)), -float(rng_.range(40, 130)));
        c.dest = dest;
        // The second leg grows by 0.04 s a coin, so coins launched together land one after
        // another: coin 0 lasts 0.25 + 0.45 = 0.70 s and coin 9 lasts 1.06 s.
        c.leg2 = 0.45 + 0.04 * i;
        c.pos = c.start;
        coins_.push_back(c);
    }
}

void Hud::update_toasts(double dt) {
    for (auto& t : toasts_) {
        t.age += dt;
        t.scale = hud::back_out(t.age, TOAST_POP, 0.7f, 1.0f);
        if (t.age < TOAST_IN)
            t.alpha = hud::linear(t.age, TOAST_IN, 0, 1);
        else if (t.age < TOAST_POP + TOAST_HOLD)
            t.alpha = 1;
        else
            t.alpha = hud::linear(t.age - TOAST_POP - TOAST_HOLD, TOAST_OUT, 1, 0);
    }
    std::erase_if(toasts_, [](const ToastView& t) { return t.age >= TOAST_LIFE; });

    if (banner_.visible) {
        banner_.age += dt;
        double b = banner_.age;
        banner_.scale = hud::back_out(b, BANNER_POP, 0.6f, 1.0f);
        if (b < BANNER_IN)
            banner_.alpha = hud::linear(b, BANNER_IN, 0, 1);
        else if (b < BANNER_POP + BANNER_HOLD)
            banner_.alpha = 1;
        else
            banner_.alpha = hud::linear(b - BANNER_POP - BANNER_HOLD, BANNER_OUT, 1, 0);
        if (b >= BANNER_POP + BANNER_HOLD + BANNER_OUT) banner_.visible = false;
    }

    for (auto& f : floats_) f.age += dt;
    std::erase_if(floats_, [](const FloatView& f) { return f.age >= FLOAT_FADE_AT + FLOAT_FADE; });
    for (auto& f : floats_) {
        f.scale = hud::back_out(f.age, FLOAT_POP, 0.4f, 1.0f);
        f.alpha =
            f.age < FLOAT_FADE_AT ? 1.0f : hud::linear(f.age - FLOAT_FADE_AT, FLOAT_FADE, 1, 0);
        f.rise = hud::quad_out(f.age, FLOAT_RISE, 0, FLOAT_RISE_PX);
    }

    for (auto& c : coins_) {
        c.age += dt;
        if (c.age < COIN_LEG1) {
            float k = hud::quad_out(c.age, COIN_LEG1, 0, 1);
            c.pos = c.start + (c.mid - c.start) * k;
        } else {
            // The first leg slows to a stop at mid and this one starts from rest there, so the two
            // join without a jolt.
            float k = hud::quad_in(c.age - COIN_LEG1, c.leg2, 0, 1);
            c.pos = c.mid + (c.dest - c.mid) * k;
        }
    }
    std::erase_if(coins_, [](const CoinView& c) { return c.age >= COIN_LEG1 + c.leg2; });
}
