// The side bar: which buttons the lighthouse has opened, their stacking and pop-in, the drawer
// behind "more", the free-chest button and the badges.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/hud/hud_util.h"
#include "game/hud/hud_view.h"
#include "game/state/game_state.h"

namespace {

// Each entry of side_ pairs what is drawn with a badge_set flag that remembers whether the badge
// is wanted, even while its button is hidden. layout_side decides which buttons show, stacks them
// and works out badge visibility again from those flags. The badge updates change flag and text
// between layouts, and press_side either toggles the drawer or emits the button's name through
// meta_action. The badge on "more" is derived from the lab and trophy flags, so refresh_more_badge
// has to run after either of them, or the drawer, changes.
constexpr float SIDE_TOP = 150.0f;   // first button, from the root's top
constexpr float SIDE_STEP = 112.0f;  // from one button to the next
constexpr float CAPTION_DY = 76.0f;  // caption below its button's top
constexpr double POP_TIME = 0.5;

bool in_list(std::string_view name, const auto& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Returns null for an unknown name, which callers test before use. The pointer leads into side_
// itself, so changes through it are kept.
Hud::SideEntry* Hud::side_entry(std::string_view name) {
    for (auto& e : side_)
        if (e.v.name == name) return &e;
    return nullptr;
}

const Hud::SideButtonView* Hud::side(std::string_view name) const {
    for (auto& e : side_)
        if (e.v.name == name) return &e.v;
    return nullptr;
}

std::string Hud::side_caption(std::string_view name) const {
    if (name == "story") return g_.L("MEKTUP", "LETTERS");
    if (name == "orders") return g_.L("SİPARİŞ", "ORDERS");
    if (name == "boat") return g_.L("SEFER", "TRIPS");
    if (name == "aquarium") return g_.L("AKVARYUM", "AQUARIUM");
    if (name == "trophy") return g_.L("ŞEREF", "FAME");
    return g_.t(name);
}

void Hud::layout_side(const std::vector<std::string>& fresh_in) {
    std::vector<std::string> fresh = fresh_in;
    // The feature must be open and, when a screen_offered filter is set, the filter must agree.
    const auto offered = [this](std::string_view n) {
        return g_.has_feat(side_feat(n)) && (!screen_offered || screen_offered(n));
    };
    bool drawer_has = false;
    for (auto n : SIDE_MORE)
        if (offered(n)) drawer_has = true;
    // With the drawer closed, a fresh button inside it cannot be seen popping, so "more" pops in
    // its place. One match is enough.
    if (!side_open)
        for (const auto& f : fresh_in)
            if (in_list(f, SIDE_MORE)) {
                fresh.push_back("more");
                break;
            }
    float y = SIDE_TOP;
    for (auto& e : side_) {
        const std::string& n = e.v.name;
        bool vis;
        if (n == "more")
            vis = drawer_has;
        else
            vis = offered(n);
        if (in_list(n, SIDE_MORE)) vis = vis && side_open;
        if (n == "aquarium") vis = vis && g_.aq_enabled();
        e.v.visible = vis;
        // A hidden button takes no room: the visible ones sit at 150, 262, 374 and so on without
        // gaps.
        if (!vis) continue;
        e.v.pos = {view_->side_x(), y};
        e.v.caption_pos = {view_->side_x(), y + CAPTION_DY};
        y += SIDE_STEP;
        if (in_list(n, fresh)) e.v.pop_start = time_;
    }
    // This has to follow the loop above, since a badge shows only on a button that is visible now.
    for (auto& e : side_) e.v.badge_visible = e.badge_set && e.v.visible;
    refresh_more_badge();
    chest_bar_visible_ = g_.has_feat("chests");
}

void Hud::refresh_more_badge() {
    SideEntry* more = side_entry("more");
    if (!more) return;
    // The drawer's badges are hidden with their buttons while it is closed, so "more" reads
    // their own flags: it exists to announce exactly what the closed drawer hides. A button
    // whose feature is not open yet is not in the drawer at all (the lab's flag is set as soon
    // as a research is affordable, long before the lab opens): its flag would lead nowhere.
    auto announces = [this](const char* name) {
        const SideEntry* e = side_entry(name);
        return e && e->badge_set && g_.has_feat(side_feat(name)) &&
               (!screen_offered || screen_offered(name));
    };
    // An open drawer shows the badges themselves, so "more" drops its own.
    more->badge_set = !side_open && (announces("lab") || announces("trophy"));
    more->v.badge = "!";
    more->v.badge_visible = more->badge_set && more->v.visible;
}

void Hud::press_side(const std::string& name) {
    SideEntry* e = side_entry(name);
    if (!e) return;
    if (play_sound) play_sound("click");
    if (name == "more") {
        side_open = !side_open;
        e->v.icon = side_open ? "✕" : "☰";
        layout_side();
        return;
    }
    // Pressing a button outside SIDE_MAIN also shuts the drawer, and the bar is laid out again
    // before listeners hear of the press.
    if (side_open && !in_list(name, SIDE_MAIN)) {
        side_open = false;
        if (SideEntry* more = side_entry("more")) more->v.icon = "☰";
        layout_side();
    }
    meta_action.emit(name, qm::Json());
}

void Hud::update_side(int free_n, double free_left, double boost_left) {
    if (SideEntry* f = side_entry("free")) {
        f->badge_set = free_n > 0;
        f->v.badge = std::to_string(std::max(0, free_n));
        f->v.badge_visible = f->badge_set && f->v.visible;
        f->v.caption = free_n > 0 ? g_.t("free") : _clock(free_left);
        f->v.grey = free_n > 0 ? 1.0f : 0.85f;
        f->v.angle = 0.0f;
        if (free_n > 0) {
            double ms = time_ * 1000.0;
            // The button swings in every second window of 1.5 s: at 2.0 s the window number is 1
            // and it moves, at 3.2 s it is 2 and it rests.
            if (int64_t(ms / 1500.0) % 2 == 1) f->v.angle = float(0.06 * std::sin(ms / 160.0));
        }
    }
    // NaN, infinity and a spent boost all hide the label, and the clock is then given 0.
    wallet_.boost_visible = std::isfinite(boost_left) && boost_left > 0;
    wallet_.boost_text = "⚡ ×2  " + _clock(wallet_.boost_visible ? boost_left : 0);
}

void Hud::update_side_anim(double) {
    for (auto& e : side_) {
        e.v.scale = 1.0f;
        // A negative pop_start means there is no pop to play. Once 0.5 s have passed, the scale
        // stays at the 1 set above.
        if (e.v.pop_start >= 0 && time_ - e.v.pop_start < POP_TIME)
            e.v.scale = hud::back_out(time_ - e.v.pop_start, POP_TIME, 0.2f, 1.0f);
    }
}

namespace {
// The flag is stored apart from the visibility, so a badge set while its button is hidden appears
// when layout_side next shows that button.
void set_badge(Hud::SideButtonView& v, bool& flag, bool on, std::string text) {
    flag = on;
    v.badge = std::move(text);
    v.badge_visible = on && v.visible;
}
}  // namespace

void Hud::update_missions_badge(int n) {
    if (SideEntry* e = side_entry("missions"))
        set_badge(e->v, e->badge_set, n > 0, std::to_string(n));
}

void Hud::update_job_badges(int orders_ready, bool boat_home) {
    if (SideEntry* e = side_entry("orders"))
        set_badge(e->v, e->badge_set, orders_ready > 0, std::to_string(orders_ready));
    if (SideEntry* e = side_entry("boat")) set_badge(e->v, e->badge_set, boat_home, "!");
}

void Hud::update_lab_badge(const std::string& text) {
    if (SideEntry* e = side_entry("lab")) set_badge(e->v, e->badge_set, !text.empty(), text);
    // The lab button may be hidden in the closed drawer, in which case "more" has to carry the
    // news; the trophy badge does the same.
    refresh_more_badge();
}

void Hud::update_trophy_badge(int n) {
    if (SideEntry* e = side_entry("trophy"))
        set_badge(e->v, e->badge_set, n > 0, std::to_string(n));
    refresh_more_badge();
}

void Hud::update_aq_badge(const std::string& text) {
    // No refresh of "more" is needed, as its badge looks at the lab and the trophy only.
    if (SideEntry* e = side_entry("aquarium")) set_badge(e->v, e->badge_set, !text.empty(), text);
}

void Hud::update_story_badge(bool on) {
    if (SideEntry* e = side_entry("story")) set_badge(e->v, e->badge_set, on, "!");
}
