// The HUD's frame: creation, the canvas and the safe area, the per-frame update and the routing
// of input between the HUD's own controls, the reveal and the joystick.
#include "game/hud/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/input.h"
#include "engine/scene/camera.h"
#include "game/hud/hud_util.h"
#include "game/hud/hud_view.h"
#include "game/state/game_state.h"

const std::array<std::string_view, 7> Hud::SIDE_MAIN = {"free",   "missions", "story",   "shop",
                                                        "orders", "boat",     "aquarium"};
const std::array<std::string_view, 5> Hud::SIDE_MORE = {"wardrobe", "captains", "map", "lab",
                                                        "trophy"};

namespace {

struct SideDef {
    std::string_view name, icon;
};
// Display order: the main buttons, "more", then the drawer.
constexpr SideDef SIDE_DEFS[] = {
    {"free", "🎁"},   {"missions", "📜"}, {"story", "📬"},  {"shop", "🛒"},  {"orders", "📋"},
    {"boat", "⛵"},   {"aquarium", "🐠"}, {"more", "☰"},   {"wardrobe", "👕"}, {"captains", "⚓"},
    {"map", "🗺"}, {"lab", "🔬"},      {"trophy", "🏆"},
};

// The same pointer id the UI gives the left mouse button.
constexpr int MOUSE_FINGER = qm::ui::PointerEvent::MOUSE + 1;

}  // namespace

std::string_view Hud::side_feat(std::string_view name) {
    if (name == "trophy" || name == "orders" || name == "story") return "missions";
    if (name == "boat") return "shop";
    return name;
}

Hud::Color Hud::chest_col(std::string_view kind) {
    if (kind == "silver") return Color::hex(0x8FA6C4);
    if (kind == "gold") return Color::hex(0xE8AE22);
    if (kind == "magic") return Color::hex(0x9B4DDB);
    return Color::hex(0x9A6233);
}

Hud::Hud(Game& game, HudEnv env) : g_(game), env_(env) {
    big_text_ = qm::js::boolean(qm::js::at(g_.s, "big_text"), false);
    for (const SideDef& d : SIDE_DEFS) {
        SideEntry e;
        e.v.name = std::string(d.name);
        e.v.icon = std::string(d.icon);
        side_.push_back(std::move(e));
    }
    for (auto& s : slots_) s.drawn = {"?", "?", ""};
    goal_.title = "";
    pearl_tex = icons.pearl();
    coin_tex = Icons::coin_picture(96);
    view_ = std::make_unique<View>(*this);
    resize(env_.window_w, env_.window_h);
    // Captions that do not depend on later data.
    for (auto& e : side_) e.v.caption = side_caption(e.v.name);
    place_toasts();
}

Hud::~Hud() = default;

float Hud::canvas_w() const {
    return canvas_w_;
}
float Hud::canvas_h() const {
    return canvas_h_;
}
double Hud::time() const {
    return time_;
}

void Hud::resize(int window_w, int window_h) {
    if (window_w > 0 && window_h > 0) {
        env_.window_w = window_w;
        env_.window_h = window_h;
    }
    view_->ui.set_window(env_.window_w, env_.window_h);
    set_safe_area(env_.safe_x, env_.safe_y, env_.safe_w, env_.safe_h);
}

void Hud::set_safe_area(int x, int y, int w, int h) {
    env_.safe_x = x;
    env_.safe_y = y;
    env_.safe_w = w;
    env_.safe_h = h;
    // Desktops have no notch: the safe area only insets the root on phones.
    bool use = env_.phone && w > 0 && h > 0;
    view_->ui.set_safe_area(use ? qm::ui::Rect{float(x), float(y), float(w), float(h)}
                                : qm::ui::Rect{0, 0, 0, 0});
    auto cs = view_->ui.canvas_size();
    canvas_w_ = cs.x;
    canvas_h_ = cs.y;
    const auto& r = view_->ui.root();
    inset_l_ = r.pos.x;
    inset_t_ = r.pos.y;
    inset_r_ = canvas_w_ - r.pos.x - r.size.x;
    inset_b_ = canvas_h_ - r.pos.y - r.size.y;
    view_->on_resize();
}

int Hud::text_px(int size) const {
    if (big_text_ && size <= 24) return int(std::floor(size * 1.2));
    return size;
}

glm::vec2 Hud::window_to_canvas(glm::vec2 p) const {
    auto c = view_->ui.window_to_canvas({p.x, p.y});
    return {c.x, c.y};
}

glm::vec2 Hud::canvas_to_window(glm::vec2 p) const {
    auto c = view_->ui.canvas_to_window({p.x, p.y});
    return {c.x, c.y};
}

bool Hud::project(const glm::vec3& world, glm::vec2& canvas) const {
    if (!camera) return false;
    qm::Projected pr = camera->project(world, {canvas_w_, canvas_h_});
    if (pr.behind || !std::isfinite(pr.screen.x) || !std::isfinite(pr.screen.y)) return false;
    canvas = pr.screen;
    return true;
}

bool Hud::rewards_open() const {
    return rv_.v.visible;
}

void Hud::update(double dt) {
    if (!(dt > 0)) dt = 0;
    time_ += dt;
    // A screen opened without open_panel (the world map) must still stop the stick.
    if ((!panel_open.empty() || rewards_open()) && joy_.following()) reset_joystick();
    update_side_anim(dt);
    update_cards(dt);
    update_toasts(dt);
    update_reveal(dt);
    panel_anim_ += dt;
    wallet_.scale = 1.0f;
    if (wallet_bump_age_ >= 0) {
        wallet_bump_age_ += dt;
        if (wallet_bump_age_ < 0.08)
            wallet_.scale = hud::linear(wallet_bump_age_, 0.08, 1.0f, 1.12f);
        else if (wallet_bump_age_ < 0.30)
            wallet_.scale = hud::back_out(wallet_bump_age_ - 0.08, 0.22, 1.12f, 1.0f);
        else
            wallet_bump_age_ = -1;
    }
    icons.update(dt);
    view_->sync();
    view_->ui.update(float(dt));
}

void Hud::on_focus_lost() {
    reset_joystick();
    hold_ = {};
}

void Hud::reset_joystick() {
    joy_.reset();
    joy_vec = {0.0f, 0.0f};
}

bool Hud::input(const qm::InputEvent& in) {
    using T = qm::InputType;
    switch (in.type) {
        case T::Pause:
        case T::FocusLost:
            on_focus_lost();
            return false;
        case T::Resize:
            resize(in.w, in.h);
            return false;
        case T::TouchDown:
        case T::TouchUp:
        case T::TouchMove:
        case T::MouseDown:
        case T::MouseUp:
        case T::MouseMove:
            break;
        default:
            return false;
    }
    // The stick and the reveal read fingers; on desktop runs the left mouse button is one more.
    qm::InputEvent f = in;
    bool finger = true;
    if (in.type == T::MouseDown || in.type == T::MouseUp || in.type == T::MouseMove) {
        finger = env_.mouse_as_touch && (in.type == T::MouseMove || in.finger == 1);
        f.type = in.type == T::MouseDown ? T::TouchDown
                 : in.type == T::MouseUp ? T::TouchUp
                                         : T::TouchMove;
        f.finger = MOUSE_FINGER;
    }
    glm::vec2 c = window_to_canvas({in.x, in.y});
    if (rewards_open()) {
        // The reveal takes every touch; a finger going down anywhere on it is a tap.
        if (finger && f.type == T::TouchDown) reveal_tap();
        if (finger && f.type == T::TouchUp) joystick_event(f, c);
        return true;
    }
    view_->prepare();
    bool used = view_->ui.input(in);
    if (!finger) return used;
    if (f.type == T::TouchUp) {
        // A hold on an upgrade button ends with its finger, wherever the finger is now and
        // whatever became of the button; the stick always hears its own finger let go.
        // A hold started without a finger (press_row) ends with the first release of any.
        if (hold_.active && (hold_.finger == f.finger || hold_.finger < 0)) hold_ = {};
        joystick_event(f, c);
        return used;
    }
    if (!used) joystick_event(f, c);
    return used;
}

void Hud::draw(qm::DrawList2D& out) {
    view_->draw(out);
}

qm::ui::Control* Hud::layer(Layer which) {
    switch (which) {
        case Layer::Markers:
            return view_->markers;
        case Layer::Meter:
            return view_->meter;
        case Layer::UnderShade:
            return view_->under_shade;
        case Layer::Top:
            return view_->bannerl;
    }
    return nullptr;
}

void Hud::set_edge_markers(EdgeMarkers* markers) {
    view_->edge = markers;
}

float Hud::panel_top() const {
    return root_h() - View::PANEL_H;
}

std::string Hud::_clock(double sec) {
    if (!std::isfinite(sec) || sec < 0) sec = 0;
    // Beyond a few thousand years the number no longer matters; keep it printable.
    sec = std::min(sec, 9.0e15);
    long long t = (long long)std::ceil(sec);
    char buf[48];
    if (t >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", t / 3600, (t % 3600) / 60, t % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", t / 60, t % 60);
    return buf;
}
