// The panel and its seven row kinds. Rows are recorded as plain models (texts, states, colours,
// actions); the view draws them and routes presses back through press_row, so a screen's test
// can fill and press a panel with no window at all.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/hud/hud_view.h"
#include "game/state/costumes.h"
#include "game/state/game_state.h"

namespace hud {

// The add_ methods each fill one PanelRow and pass it to add_row, which appends it and bumps the
// version; press_row later finds the row by index and runs its stored callback. open_panel leaves
// the rows alone, so a screen calls clear_list before it adds its own, as open_leave_panel does.
// The state strings given to a row decide its text, bar, colours and button. Price markers are cut
// from the front of a button's text so that a picture can stand in for them, while the raw text is
// kept beside the result.
PriceText price_text(const std::string& text) {
    auto starts = [&](std::string_view p) { return text.rfind(p, 0) == 0; };
    for (std::string_view coin : {"● ", "🪙 "})
        if (starts(coin)) return {PricePic::Coin, text.substr(coin.size())};
    if (starts("🦪 ")) return {PricePic::Pearl, text.substr(std::string_view("🦪 ").size())};
    return {PricePic::None, text};
}

}  // namespace hud

namespace {

const hud::Color PAPER_GREEN = hud::Color::hex(0xE9FFE6);
const hud::Color PAPER_GOLD = hud::Color::hex(0xFFE9A8);
const hud::Color GREY_SILHOUETTE = hud::Color::hex(0x56606B);

// Shared by the upgrade, progress and mission rows. The value is capped at the total in both the
// bar and the generated text, so 7 of 5 fills the bar and reads as 5 of 5. Keeping the maximum at
// 1 or more also gives the clamp a valid range when b is zero or negative.
hud::BarModel bar_of(double a, double b, const std::string& text_override, hud::Color fill) {
    hud::BarModel bar;
    if (!std::isfinite(a)) a = 0;
    if (!std::isfinite(b)) b = 0;
    bar.max = std::max(1.0, b);
    bar.value = std::clamp(std::min(a, b), 0.0, bar.max);
    bar.text =
        text_override.empty() ? Game::fmt(std::min(a, b)) + " / " + Game::fmt(b) : text_override;
    bar.fill = fill;
    return bar;
}

// The separator appears only between two non-empty parts, so a missing one leaves no stray dot.
std::string join_sub(const std::string& detail, const std::string& desc) {
    if (detail.empty()) return desc;
    if (desc.empty()) return detail;
    return detail + "  ·  " + desc;
}

}  // namespace

// The text is shown exactly as given, with no price picture. Rows that want the marker rule call
// set_price_text on the result.
hud::ButtonModel Hud::make_button(const std::string& text, Color bg, Color dk, Color fg,
                                  int size) const {
    hud::ButtonModel b;
    b.bg = bg;
    b.dk = dk;
    b.fg = fg;
    b.size = size;
    b.text = text;
    b.shown = {hud::PricePic::None, text};
    return b;
}

// Replaces text, size and shown form but leaves the colours, which is why callers first build the
// button with an empty text.
void Hud::set_price_text(hud::ButtonModel& b, const std::string& text, int size) {
    b.text = text;
    b.size = size;
    b.shown = hud::price_text(text);
}

// Also used to switch from one open screen to another. The scroll test has to come before
// panel_.id is overwritten, or each screen would look like the same one. Setting panel_open is
// what makes joystick_event ignore touches until close_panel clears it.
void Hud::open_panel(const std::string& id, const std::string& title) {
    // Another screen starts at the top of its list; the same screen keeps its place.
    if (id != panel_.id || !panel_.visible) list_scroll_ = 0;
    panel_open = id;
    panel_.id = id;
    panel_.title = title;
    if (!panel_.visible) {
        panel_.visible = true;
        // The opening animation restarts only from a closed panel, so changing screens does not
        // replay it.
        panel_anim_ = 0;
    }
    hide_card();
    // Toasts already up move out of the sheet's way.
    place_toasts();
    // A finger that was steering when the screen opened must not keep the stick deflected.
    reset_joystick();
}

// The rows stay in the model, but press_row refuses them while the panel is not visible. Dropping
// hold_ ends an upgrade press that was still being held.
void Hud::close_panel() {
    panel_open.clear();
    panel_.id.clear();
    panel_.visible = false;
    hold_ = {};
}

void Hud::clear_list() {
    panel_.rows.clear();
    ++panel_.version;
}

void Hud::add_row(hud::PanelRow row) {
    panel_.rows.push_back(std::move(row));
    ++panel_.version;
}

float Hud::list_scroll() const {
    return list_scroll_;
}
void Hud::set_list_scroll(float y) {
    // NaN and infinity go to the top of the list. Only the lower end is limited here, as the
    // list's height is not known to this method.
    list_scroll_ = std::isfinite(y) ? std::max(0.0f, y) : 0.0f;
}
bool Hud::upgrade_held() const {
    return hold_.active;
}

// The state picks the layout, and the other arguments matter only for some states: cost for
// "afford" and "poor", lock_text for "locked". lock_prog has two meanings, time done and total
// time while "building", and progress towards the unlock while "locked".
void Hud::add_upgrade_row(const std::string& id, const std::string& icon, const std::string& title,
                          const std::string& lvl_txt, const std::string& detail,
                          const std::string& desc, const std::string& state, int64_t cost,
                          const std::string& lock_text, std::pair<double, double> lock_prog) {
    hud::PanelRow r;
    r.kind = hud::RowKind::Upgrade;
    r.id = id;
    r.state = state;
    r.title = title;
    r.lvl_txt = lvl_txt;
    r.icon = state == "locked" ? "🔒" : icon;
    r.dimmed = state == "locked" || state == "max";
    r.box_fill = C_PAPER;
    r.box_border = C_OUT;
    // Used for both "afford" and "poor". The poor button is only coloured grey: its enabled flag
    // stays true, so press_row still lets the press through to upgrade_pressed.
    auto price_button = [&](Color bg, Color dk) {
        r.has_button = true;
        r.button = make_button(g_.money(double(cost)), bg, dk, qm::ui::WHITE, 28);
        r.button.on_press_down = true;
        r.button.w = 190;
        r.button.h = 86;
    };
    if (state == "afford" || state == "poor") {
        r.sub = join_sub(detail, desc);
        if (state == "afford")
            price_button(C_GREEN, C_GREEN_DK);
        else
            price_button(C_GREY, C_GREY_DK);
    } else if (state == "building") {
        r.sub = join_sub(detail, desc);
        double done = std::isfinite(lock_prog.first) ? lock_prog.first : 0;
        double total = std::isfinite(lock_prog.second) ? lock_prog.second : 0;
        // Held to 0..100: a clock that ran past the build's end (or a damaged record) must not
        // read 130 % or -5 %.
        int pct = int(std::clamp(std::floor(100.0 * done / std::max(1.0, total)), 0.0, 100.0));
        r.has_bar = true;
        r.bar =
            bar_of(std::max(0.0, done), std::max(0.0, total), std::to_string(pct) + "%", C_GOLD);
        r.has_button = true;
        r.button =
            make_button("⏩ " + g_.L("HIZLANDIR", "SPEED UP"), C_GOLD, C_GOLD_DK, qm::ui::WHITE, 22);
        r.button.on_press_down = true;
        r.button.w = 190;
        r.button.h = 86;
    } else if (state == "busy") {
        r.sub = desc + "\n🔨 " +
                g_.L("Bu istasyonda başka bir geliştirme sürüyor",
                     "Another upgrade is being built here");
    } else if (state == "nobuilder") {
        r.sub = desc + "\n👷 " +
                g_.L("Bütün ustalar çalışıyor · biri bitince başlayabilirsin",
                     "All builders are busy · start this when one is free");
    } else if (state == "locked") {
        r.sub = desc + "\n🔒 " + lock_text;
        // A total of zero, a negative one or NaN fails this test, and the row then shows its lock
        // text without a bar.
        if (lock_prog.second > 0) {
            r.has_bar = true;
            r.bar = bar_of(lock_prog.first, lock_prog.second, "", C_GOLD);
        }
    } else if (state == "max") {
        r.sub = desc;
        r.right_title = "✓ " + g_.t("max");
    } else {
        // An unrecognised state still gets its texts, with neither bar nor button.
        r.sub = join_sub(detail, desc);
    }
    // The callback outlives this call, so it holds its own copy of the id. The price button and
    // the speed-up button emit the same signal with nothing but that id, so a listener has to look
    // up the upgrade's state itself.
    std::string rid = id;
    r.cb = [this, rid] { upgrade_pressed.emit(rid); };
    add_row(std::move(r));
}

void Hud::add_progress_row(const std::string& icon, const std::string& title,
                           const std::string& sub, double a, double b, const std::string& bar_text,
                           const std::string& btn_text, bool btn_on, std::function<void()> cb,
                           bool highlight) {
    hud::PanelRow r;
    r.kind = hud::RowKind::Progress;
    r.icon = icon;
    r.title = title;
    r.sub = sub;
    r.highlight = highlight;
    r.box_fill = highlight ? PAPER_GREEN : C_PAPER;
    r.box_border = highlight ? C_GREEN : C_OUT;
    // A row without a usable total simply has no bar; likewise an empty btn_text below means no
    // button.
    if (std::isfinite(b) && b > 0) {
        r.has_bar = true;
        r.bar = bar_of(a, b, bar_text, C_GOLD);
    }
    if (!btn_text.empty()) {
        r.has_button = true;
        // btn_on chooses the colours only. The button stays enabled, so a press on the grey one
        // still runs cb.
        r.button =
            btn_on ? make_button("", C_GREEN, C_GREEN_DK) : make_button("", C_GREY, C_GREY_DK);
        // This must follow make_button, which replaces the whole button and would wipe the parsed
        // price text and its size.
        set_price_text(r.button, btn_text, 26);
        r.button.w = 150;
        r.button.h = 84;
    }
    r.cb = std::move(cb);
    add_row(std::move(r));
}

void Hud::add_text_row(const std::string& text, int size) {
    hud::PanelRow r;
    r.kind = hud::RowKind::Text;
    r.title = text;
    r.size = size;
    r.has_box = false;
    add_row(std::move(r));
}

void Hud::add_button_row(const std::string& text, Color bg, Color dk, std::function<void()> cb) {
    hud::PanelRow r;
    r.kind = hud::RowKind::Button;
    r.title = text;
    r.has_box = false;
    r.has_button = true;
    r.button = make_button(text, bg, dk, qm::ui::WHITE, 30);
    r.button.h = 92;
    r.cb = std::move(cb);
    add_row(std::move(r));
}

void Hud::add_offer_row(qm::ImageRef tex, const std::string& emoji, const std::string& title,
                        const std::string& sub, const std::string& price, bool enabled,
                        std::function<void()> cb, bool highlight) {
    hud::PanelRow r;
    r.kind = hud::RowKind::Offer;
    r.tex = std::move(tex);
    r.icon = emoji;
    r.title = title;
    r.sub = sub;
    r.highlight = highlight;
    r.box_fill = highlight ? PAPER_GOLD : C_PAPER;
    r.box_border = C_OUT;
    // An offer without a price has no button, and press_row then returns false even though cb is
    // stored.
    if (!price.empty()) {
        r.has_button = true;
        r.button =
            enabled ? make_button("", C_GREEN, C_GREEN_DK) : make_button("", C_GREY, C_GREY_DK);
        set_price_text(r.button, price, 28);
        r.button.w = 170;
        r.button.h = 86;
    }
    r.cb = std::move(cb);
    add_row(std::move(r));
}

void Hud::add_costume_grid(const std::vector<hud::CostumeCard>& items) {
    hud::PanelRow r;
    r.kind = hud::RowKind::CostumeGrid;
    r.has_box = false;
    for (const auto& it : items) {
        hud::CostumeCardView c;
        c.rec = it;
        // Costumes::rarity clamps the index, so a damaged record still gets a real colour.
        const auto& rar = Costumes::rarity(it.r);
        bool owned = it.owned > 0;
        c.fill = owned ? Color::hex(rar.colour) : GREY_SILHOUETTE;
        c.border = it.worn ? C_GOLD : C_OUT;
        c.border_w = it.worn ? 7 : 4;
        c.silhouette = !owned;
        c.name = owned ? it.name : "???";
        c.foot_color = it.worn ? C_GOLD : qm::ui::WHITE;
        r.cards.push_back(std::move(c));
    }
    // The item list is captured by value because the press comes after the caller's vector may be
    // gone. The index is checked against that copy.
    r.card_cb = [this, items](int i) {
        if (i < 0 || size_t(i) >= items.size()) return;
        meta_action.emit("wear", qm::Json(items[size_t(i)].id));
    };
    add_row(std::move(r));
}

void Hud::add_mission_row(const std::string& icon, const std::string& text, int64_t a, int64_t b,
                          bool done, const std::string& reward, std::function<void()> cb) {
    hud::PanelRow r;
    r.kind = hud::RowKind::Mission;
    // Claimed wins over complete: 10 of 10 is "ready" until done is set, and "done" from then on,
    // whatever the counts say.
    bool ready = a >= b && !done;
    r.state = done ? "done" : ready ? "ready" : "open";
    r.icon = icon;
    r.title = text;
    r.sub = reward;
    r.box_fill = ready ? PAPER_GREEN : C_PAPER;
    r.box_border = ready ? C_GREEN : C_OUT;
    r.has_bar = true;
    r.bar = bar_of(double(a), double(b), "", ready ? C_GREEN : C_GOLD);
    if (done) {
        r.right_title = g_.t("claimed");
    } else {
        r.has_button = true;
        r.button = ready ? make_button(g_.t("claim"), C_GREEN, C_GREEN_DK, qm::ui::WHITE, 28)
                         : make_button(g_.t("claim"), C_GREY, C_GREY_DK, qm::ui::WHITE, 28);
        // Unlike the grey buttons of the other rows, this one is really disabled, so press_row
        // rejects an unfinished mission.
        r.button.enabled = ready;
        r.button.w = 130;
        r.button.h = 86;
    }
    r.cb = std::move(cb);
    add_row(std::move(r));
}

void Hud::open_leave_panel(std::function<void()> on_quit) {
    open_panel("quit", g_.L("Çıkmak mı?", "Leave?"));
    // Whatever the previous screen left in the list has to go before the three rows of this one
    // are added.
    clear_list();
    add_text_row(g_.L("İşletmen sen yokken de çalışmaya devam eder.",
                      "Your business keeps working while you are away."),
                 26);
    add_button_row(g_.L("KAL", "STAY"), C_GREEN, C_GREEN_DK, [this] { close_panel(); });
    add_button_row(g_.L("ÇIK", "QUIT"), C_CORAL, C_CORAL_DK, std::move(on_quit));
}

// Returns true when the press was accepted, which for an ordinary button includes one with no
// callback. A closed panel, a bad row or card index, and a missing or disabled button all give
// false. The card argument counts only for the costume grid.
bool Hud::press_row(size_t i, int card) {
    if (!panel_.visible || i >= panel_.rows.size()) return false;
    const hud::PanelRow& r = panel_.rows[i];
    if (r.kind == hud::RowKind::CostumeGrid) {
        if (card < 0 || size_t(card) >= r.cards.size() || !r.card_cb) return false;
        // The action may refill the list; it runs on its own copy.
        auto fn = r.card_cb;
        fn(card);
        return true;
    }
    if (!r.has_button || !r.button.enabled) return false;
    // The callback is copied because it may call clear_list, which would destroy the row, and the
    // function with it, while it runs. For the same reason r must not be used after the call.
    auto fn = r.cb;
    // The hold is recorded before the callback runs. If the callback closes the panel, close_panel
    // clears the hold; setting it afterwards would leave a hold on a closed panel.
    if (r.kind == hud::RowKind::Upgrade) hold_ = {true, -1, r.id};
    if (fn) fn();
    return true;
}

bool Hud::row_button_center(size_t i, glm::vec2& out, int card) {
    return view_->row_button_center(i, card, out);
}
