// The passive cards: goal card, event and storm pills, hint card, chest bar and action card.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/hud/hud_util.h"
#include "game/hud/hud_view.h"
#include "game/state/game_state.h"

namespace {
// The setters here store what the cards should show in goal_, hint_, slots_, card_ and the event
// and storm fields, and update_cards advances the parts that move. A hint lives by its age: it
// pops for 0.3 s, holds for 8 s, fades for 0.4 s and then hides itself at 8.7 s. update_chests
// keeps the last styled kind and state of a slot in its drawn record, and update_cards reads that
// record to decide which slots pulse.
constexpr double HINT_POP = 0.3, HINT_HOLD = 8.0, HINT_FADE = 0.4;
}

void Hud::set_goal(const std::string& kind, const std::string& text, double a, double b,
                   bool is_money) {
    // NaN must go before the clamp below, because std::clamp hands a NaN value straight back.
    if (!std::isfinite(a)) a = 0;
    if (!std::isfinite(b)) b = 0;
    auto f = [&](double v) { return is_money ? g_.money(v) : Game::fmt(v); };
    goal_.title = hud::upper(kind, g_.lang() == "tr");
    // A goal with a total of 1 or less keeps its bare title, since a counter would add nothing.
    if (b > 1) goal_.title += "   " + f(a) + " / " + f(b);
    goal_.text = text;
    // The maximum never drops below 1, so a goal with b = 0 gives a bar of 0 out of 1.
    goal_.bar_max = std::max(1.0, b);
    // A negative total would leave no range to hold a in; the bar then reads empty.
    goal_.bar_value = std::clamp(a, 0.0, std::max(0.0, b));
}

void Hud::set_event(const std::string& text) {
    event_text_ = text;
}
void Hud::set_event_visible(bool on) {
    event_visible_ = on;
}
void Hud::set_storm(const std::string& text) {
    storm_text_ = text;
}

void Hud::show_hint(const std::string& text) {
    hint_.heading = "💡 " + hud::upper(g_.t("hint"), g_.lang() == "tr");
    hint_.text = text;
    hint_.visible = true;
    // Restarting the age gives a hint shown over another one its own full pop and hold.
    hint_.age = 0;
    hint_.alpha = 1;
    hint_.scale = 0.7f;
    if (play_sound) play_sound("ting");
}

void Hud::hide_hint() {
    hint_.visible = false;
}

void Hud::update_chests(const std::vector<hud::ChestSlot>& info) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        // A short list leaves the missing slots empty rather than reading past its end.
        hud::ChestSlot rec = i < info.size() ? info[i] : hud::ChestSlot{"", "empty", ""};
        SlotView& s = slots_[i];
        // Colours and picture change only when kind or state differs from what was last styled;
        // the text is refreshed on each call.
        if (rec.kind != s.drawn.kind || rec.state != s.drawn.state) {
            bool empty = rec.kind.empty() || rec.state == "empty";
            if (empty) {
                s.fill = qm::ui::WHITE.with_alpha(0.08f);
                s.border = qm::ui::WHITE.with_alpha(0.25f);
                s.border_w = 3;
                s.pic = nullptr;
            } else {
                Color c = chest_col(rec.kind);
                s.fill = c;
                bool ready = rec.state == "ready";
                s.border = ready ? C_GREEN : c.darkened(0.55f);
                s.border_w = ready ? 5 : 3;
                s.pic = icons.chest(rec.kind);
            }
            s.drawn.kind = rec.kind;
            s.drawn.state = rec.state;
            ++s.restyles;
        }
        s.text = rec.text;
        s.drawn.text = rec.text;
    }
}

void Hud::show_card(const std::string& icon, const std::string& title, const std::string& sub,
                    const std::string& btn, bool ready_) {
    card_.visible = true;
    card_.icon = icon;
    card_.title = title;
    card_.sub = sub;
    card_.button = hud::price_text(btn);
    card_.bg = ready_ ? C_GREEN : C_SEA;
    card_.dk = ready_ ? C_GREEN_DK : C_SEA_DK;
}

void Hud::hide_card() {
    card_.visible = false;
}

void Hud::update_cards(double dt) {
    if (hint_.visible) {
        hint_.age += dt;
        hint_.scale = hud::back_out(hint_.age, HINT_POP, 0.7f, 1.0f);
        double fade_at = HINT_POP + HINT_HOLD;
        // With fade_at at 8.3 s, an age of 8.5 s is 0.2 s into the 0.4 s fade.
        hint_.alpha =
            hint_.age < fade_at ? 1.0f : hud::linear(hint_.age - fade_at, HINT_FADE, 1, 0);
        if (hint_.age >= fade_at + HINT_FADE) hint_.visible = false;
    }
    for (auto& s : slots_) {
        // Resetting first brings a slot that is no longer ready back to its plain size.
        s.pic_scale = 1.0f;
        if (s.drawn.state == "ready" && !s.drawn.kind.empty())
            s.pic_scale = 1.0f + 0.05f * float(std::sin(time_ * 1000.0 / 120.0));
    }
}
