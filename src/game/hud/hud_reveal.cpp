// The reward reveal: a chest that wobbles until tapped, shakes open, and then shows what was
// granted one entry per tap. It only shows; the caller has granted the list already.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/hud/hud_util.h"
#include "game/hud/hud_view.h"
#include "game/state/costumes.h"
#include "game/state/data_meta.h"
#include "game/state/game_state.h"

namespace {

// All state lives in rv_, where index -1 stands for the closed chest and open_t below 0 means no
// opening is running. show_rewards loads the list and starts at the chest, or at entry 0 when
// there is no chest picture. The first tap on a chest starts the opening clock, update_reveal
// carries it forward, and when it runs out step_reveal shows entry 0. Each later tap moves on by
// one entry, and the tap after the last one goes to end_reveal, which runs the caller's done
// action.
constexpr double FADE_IN = 0.18;
constexpr double CHEST_GROW = 0.45;
// The wobble of a closed chest: tilt, tilt back, upright, rest.
constexpr double WOB_A = 0.08, WOB_B = 0.12, WOB_C = 0.08, WOB_REST = 0.6;
constexpr float WOB_ANGLE = 0.08f;
// The opening: four shakes, upright, grow, flash.
constexpr double SHAKE = 0.05, UPRIGHT = 0.04, GROW = 0.12, FLASH = 0.08;
constexpr float SHAKE_ANGLE = 0.18f;
constexpr double OPEN_TIME = 8 * SHAKE + UPRIGHT + GROW + FLASH;  // 0.64 s
constexpr double STAGE_POP = 0.35, AMOUNT_POP = 0.3;

// One cycle lasts 0.88 s, and t is cut down phase by phase until it is local to the current one.
// For t = 1.02 the remainder is 0.14, which is 0.06 s into the 0.12 s tilt back, so the chest is
// just passing upright.
float wobble_angle(double t) {
    const double cycle = WOB_A + WOB_B + WOB_C + WOB_REST;
    t = std::fmod(t, cycle);
    if (t < WOB_A) return hud::linear(t, WOB_A, 0, WOB_ANGLE);
    t -= WOB_A;
    if (t < WOB_B) return hud::linear(t, WOB_B, WOB_ANGLE, -WOB_ANGLE);
    t -= WOB_B;
    if (t < WOB_C) return hud::linear(t, WOB_C, -WOB_ANGLE, 0);
    return 0;
}

// Capitalises the first character, not the first byte. In UTF-8 the bytes that continue a
// character have the form 10xxxxxx, so the loop takes them along: a two-byte letter gives n = 2.
// The Turkish flag matters because its small i has a dotted capital.
std::string first_capital(const std::string& s, bool turkish) {
    if (s.empty()) return s;
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return hud::upper(s.substr(0, n), turkish) + s.substr(n);
}

}  // namespace

void Hud::show_rewards(const std::string& title, qm::ImageRef chest, const qm::Json& rewards,
                       std::function<void()> done) {
    close_panel();
    reset_joystick();
    // A reveal over a reveal (even mid-opening) starts from scratch; the earlier done action
    // belongs to a list nobody will finish seeing, so it is dropped.
    uint64_t gen = rv_.generation + 1;
    // The generation is read before this reset wipes it and put back raised by one, so two reveals
    // in a row never share a number.
    rv_ = Reveal{};
    rv_.generation = gen;
    // Anything but an array counts as an empty list, which ends the reveal right away below.
    rv_.list = rewards.is_array() ? rewards : qm::Json::array();
    rv_.done = std::move(done);
    rv_.v.count = rv_.list.size();
    if (rv_.list.empty()) {
        // Nothing to show: finish at once so the caller's follow-up still runs.
        end_reveal();
        return;
    }
    rv_.v.visible = true;
    rv_.v.title = title;
    rv_.v.chest = chest;
    rv_.v.has_chest = chest != nullptr;
    rv_.fade = 0;
    rv_.v.amount.clear();
    rv_.v.sub.clear();
    rv_.v.sub_color = qm::ui::WHITE;
    if (chest) {
        // The closed chest comes before entry 0, so it is not part of the count.
        rv_.v.index = -1;
        rv_.v.stage_pic = chest;
        rv_.v.stage_emoji.clear();
        rv_.v.hint = g_.t("tapToOpen");
        rv_.anim = 0;
        rv_.chest_scale = 0.3f;
    } else {
        rv_.v.index = 0;
        show_entry();
    }
}

void Hud::reveal_tap() {
    // Taps during the opening are dropped; otherwise they would restart the shake or skip an
    // entry.
    if (!rv_.v.visible || rv_.v.busy) return;
    if (rv_.v.index < 0) {
        rv_.v.busy = true;
        // Zero starts the opening clock; step_reveal does the rest and clears busy at the end.
        rv_.open_t = 0;
        if (play_sound) play_sound("fanfare");
        g_.buzz(70);
        return;
    }
    ++rv_.v.index;
    if (size_t(rv_.v.index) >= rv_.list.size()) {
        end_reveal();
        return;
    }
    show_entry();
}

void Hud::end_reveal() {
    rv_.v.visible = false;
    rv_.v.busy = false;
    rv_.open_t = -1;
    rv_.chest_scale = 1;
    rv_.chest_angle = 0;
    rv_.chest_bright = 1;
    // The action is taken out and the reveal is fully closed before it runs, because it may call
    // show_rewards again. Any reset after the call would then damage the new reveal.
    auto done = std::move(rv_.done);
    rv_.done = nullptr;
    if (done) done();
}

// The index must already point inside the list. Each branch sets picture or emoji, amount and sub
// line, and the shared lines at the end restart the pop.
void Hud::show_entry() {
    using qm::js::at;
    using qm::js::i64;
    using qm::js::str;
    const qm::Json& e = rv_.list[size_t(rv_.v.index)];
    std::string type = str(at(e, "type"));
    int64_t n = i64(at(e, "n"), 0);
    bool is_new = qm::js::boolean(at(e, "new"), false);
    bool tr = g_.lang() == "tr";
    RevealView& v = rv_.v;
    v.stage_pic = nullptr;
    v.stage_emoji.clear();
    v.sub_color = qm::ui::WHITE;
    std::string sound = "ting";
    if (type == "coins") {
        v.stage_pic = coin_tex;
        v.amount = "+" + g_.money(double(n));
        v.sub = g_.L("Para", "Money");
        sound = "coin";
        fly_coins({0, 0, 0}, 10, canvas_to_window({CANVAS_W * 0.5f, canvas_h_ * 0.5f}));
    } else if (type == "speed") {
        v.stage_emoji = "⏩";
        v.amount = "+" + Game::fmt(double(n));
        v.sub = g_.card_text(i64(at(e, "m"), 0));
    } else if (type == "tokens") {
        v.stage_emoji = "🎟";
        v.amount = "+" + Game::fmt(double(n));
        v.sub = g_.L("Festival Jetonu", "Festival Tokens");
    } else if (type == "pearls") {
        v.stage_pic = pearl_tex;
        v.amount = "+" + Game::fmt(double(n));
        v.sub = first_capital(g_.t("pearls"), tr);
    } else if (type == "boost") {
        v.stage_emoji = "⚡";
        v.amount = g_.t("boost");
        v.sub = g_.t("boostSub", {g_.fmt_dur(double(n))});
        sound = "fanfare";
    } else if (type == "card") {
        const auto& c = Data::captain(str(at(e, "id")));
        const auto& rar = Data::capt_rarity(c.rarity);
        v.stage_emoji = c.valid() ? std::string(c.icon) : "🧑‍✈️";
        v.amount = "+" + Game::fmt(double(n)) + " " + g_.t("card");
        v.sub = (c.valid() ? g_.nm(c) : str(at(e, "id"))) + "  ·  " + g_.name_text(rar.tr, rar.en);
        if (is_new) v.sub += "  ·  " + g_.t("new");
        v.sub_color = Color::hex(rar.colour);
        sound = "fanfare";
    } else if (type == "costume") {
        std::string id = str(at(e, "id"));
        const auto& it = Costumes::item(id);
        const auto& rar = Costumes::rarity(it.rarity);
        v.stage_pic = icons.costume(id);
        v.amount = it.valid() ? g_.nm(it) : id;
        v.sub = g_.name_text(rar.tr, rar.en) + "  ·  " +
                (is_new ? g_.t("new") : g_.t("dupe", {i64(at(e, "dup"), 0)}));
        v.sub_color = Color::hex(rar.colour);
        sound = "fanfare";
    } else {
        // A reward kind this build does not know still gets its moment.
        v.stage_emoji = "🎁";
        // A count of zero leaves the amount blank instead of showing "+0".
        v.amount = n ? "+" + Game::fmt(double(n)) : "";
        v.sub.clear();
    }
    // The index starts at 0, so index 1 in a list of three reads (2/3).
    v.hint = g_.t("tapContinue") + "  (" + std::to_string(v.index + 1) + "/" +
             std::to_string(rv_.list.size()) + ")";
    rv_.anim = 0;
    // These match the starting scales step_reveal uses, so the new entry does not appear at its
    // old size before the pop begins.
    rv_.stage_scale = 0.2f;
    rv_.amount_scale = 0.5f;
    rv_.chest_angle = 0;
    if (play_sound) play_sound(sound);
}

void Hud::update_reveal(double dt) {
    if (!rv_.v.visible) return;
    // The step comes first so that the view fields copied below carry this update's values,
    // including those of an entry shown by the step itself.
    step_reveal(dt);
    rv_.v.chest_scale = rv_.chest_scale;
    rv_.v.chest_angle = rv_.chest_angle;
    rv_.v.chest_bright = rv_.chest_bright;
    rv_.v.stage_scale = rv_.stage_scale;
    rv_.v.amount_scale = rv_.amount_scale;
}

void Hud::step_reveal(double dt) {
    rv_.fade = std::min(1.0, rv_.fade + dt / FADE_IN);
    rv_.anim += dt;
    if (rv_.v.index < 0 && rv_.open_t < 0) {
        // Closed chest: grow in, then wobble.
        rv_.chest_scale = hud::back_out(rv_.anim, CHEST_GROW, 0.3f, 1.0f);
        rv_.chest_angle = rv_.anim < CHEST_GROW ? 0.0f : wobble_angle(rv_.anim - CHEST_GROW);
        return;
    }
    if (rv_.open_t >= 0) {
        rv_.open_t += dt;
        double t = rv_.open_t;
        if (t < 8 * SHAKE) {
            // Even steps swing to the positive angle and odd ones to the negative. At t = 0.12 the
            // step is 2, with 0.02 s of it gone, going from -0.18 to 0.18. Step 7 ends at -0.18,
            // just where the upright phase takes over.
            int step = int(t / SHAKE);
            double in = t - step * SHAKE;
            float from = step == 0 ? rv_.chest_angle : (step % 2 == 1 ? SHAKE_ANGLE : -SHAKE_ANGLE);
            if (step == 0) from = 0;
            float to = step % 2 == 0 ? SHAKE_ANGLE : -SHAKE_ANGLE;
            rv_.chest_angle = hud::linear(in, SHAKE, from, to);
        } else if ((t -= 8 * SHAKE) < UPRIGHT) {
            // Each failed test has already taken its phase off t. An open_t of 0.5 leaves 0.1
            // after the shakes and 0.06 after the upright phase, so it lands in the grow phase.
            rv_.chest_angle = hud::linear(t, UPRIGHT, -SHAKE_ANGLE, 0);
        } else if ((t -= UPRIGHT) < GROW) {
            rv_.chest_angle = 0;
            rv_.chest_scale = hud::linear(t, GROW, 1.0f, 1.35f);
        } else if ((t -= GROW) < FLASH) {
            rv_.chest_scale = 1.35f;
            rv_.chest_bright = hud::linear(t, FLASH, 1.0f, 3.0f);
        }
        // Tested on the full clock and outside the chain above, so one long dt that jumps past
        // several phases still finishes the opening.
        if (rv_.open_t >= OPEN_TIME) {
            rv_.open_t = -1;
            rv_.chest_bright = 1;
            rv_.chest_scale = 1;
            rv_.v.index = 0;
            rv_.v.busy = false;
            show_entry();
        }
        return;
    }
    rv_.stage_scale = hud::back_out(rv_.anim, STAGE_POP, 0.2f, 1.0f);
    rv_.amount_scale = hud::back_out(rv_.anim, AMOUNT_POP, 0.5f, 1.0f);
}
