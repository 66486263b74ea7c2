// The HUD's control tree: building the frame, the wallet, the side bar, the cards, the notices
// and the reveal, and copying the models into them every frame.
#include "game/hud/hud_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw2d.h"
#include "game/hud/hud_util.h"
#include "game/state/game_state.h"

namespace hudv {

using qm::text::FontRole;

// The size goes through text_px here, so callers pass the plain design size; converting it
// beforehand would apply the conversion twice.
ui::Label* Style::label(ui::Control* parent, const std::string& text, int size, Color color,
                        FontRole font) const {
    auto* l = parent->add<ui::Label>(text, h.text_px(size), font);
    l->set_color(color);
    return l;
}

ui::Label* Style::title(ui::Control* parent, const std::string& text, int size, Color color,
                        int outline) const {
    auto* l = parent->add<ui::Label>(text, h.text_px(size), FontRole::Display);
    l->set_color(color);
    l->set_outline(outline, Hud::C_OUT);
    l->set_shadow(Color{0, 0, 0, 0.45f}, {0, 3});
    return l;
}

// The margins set here are a default. Callers that need others set them on the returned box,
// before it is handed to a control.
ui::StyleBox box(Color fill, float radius, float border, Color border_col, bool shadow) {
    ui::StyleBox s = ui::StyleBox::flat(fill, radius);
    if (border > 0) s.set_border(border, border_col);
    if (shadow) s.set_shadow(Color{0, 0, 0, 0.30f}, 6, {0, 5});
    s.set_margins(16, 10, 16, 10);
    return s;
}

// Writes the whole look of a button from its model, so it can be run again on a live button, as
// sync_cards does each frame for the card's button. It replaces all four style boxes, and any
// change a caller makes to radius or margins has to come after it.
void style_button(ui::Button& b, const hud::ButtonModel& m, const Hud& h) {
    auto face = [&](Color bg, Color dk, float bottom) {
        ui::StyleBox s = ui::StyleBox::flat(bg, 20);
        s.set_border(4, 4, 4, bottom, dk);
        s.set_gloss(0.22f, 0.42f, 6);
        s.set_shadow(Color{0, 0, 0, 0.28f}, 5, {0, 4});
        s.set_margins(14, 8, 14, 12);
        return s;
    };
    b.style[ui::Button::Normal] = face(m.bg, m.dk, 10);
    b.style[ui::Button::Hover] = face(m.bg.lightened(0.06f), m.dk, 10);
    // The bottom border shrinks from 10 to 4 while pressed_offset moves the content down by 6, the
    // same amount, so the face seems to sink onto its own edge.
    b.style[ui::Button::Pressed] = face(m.bg.darkened(0.08f), m.dk, 4);
    // A disabled button drops the model's colours and takes the common grey pair, whatever bg and
    // dk say.
    b.style[ui::Button::Disabled] = face(Hud::C_OFF, Hud::C_OFF_DK, 10);
    b.pressed_offset = {0, 6};
    b.set_font(FontRole::Display);
    b.set_font_size(m.size);
    b.look.color = m.fg;
    // Only white text gets the dark outline and the shadow; on coloured or dark text both are
    // switched off. The test is against 0.99 because the channels are floats.
    bool white = m.fg.r > 0.99f && m.fg.g > 0.99f && m.fg.b > 0.99f;
    b.set_outline(white ? 9 : 0, Hud::C_OUT);
    b.look.shadow_color = white ? Color{0, 0, 0, 0.30f} : qm::ui::TRANSPARENT;
    b.look.shadow_offset = {0, 3};
    b.disabled = !m.enabled;
    b.disabled_text_alpha = 0.6f;
    b.hold_scale = 0.94f;
    b.hold_time = 0.08f;
    b.set_text(m.shown.text);
    // The icon follows the text size, 1.35 times as tall: a size of 32 gives 43.2. The last branch
    // has to clear it, or a button restyled from a coin price to plain text would keep the coin.
    if (m.shown.pic == hud::PricePic::Coin)
        b.set_icon(h.coin_tex, 1.35f * m.size, 6);
    else if (m.shown.pic == hud::PricePic::Pearl)
        b.set_icon(h.pearl_tex, 1.35f * m.size, 6);
    else
        b.set_icon(nullptr, 0, 6);
    // With neither size given, the minimum set earlier on the control stays. When only one is
    // given, the other is written as well, as the value it has in the model.
    if (m.w > 0 || m.h > 0) b.custom_min = {m.w, m.h};
}

}  // namespace hudv

namespace {

namespace ui = qm::ui;
using hudv::box;
using qm::text::FontRole;
using ui::Color;

const Color NAVY_PILL = Color::hex(0x0F2347, 0.78f);
const Color GREY_BLUE = Color::hex(0x4A6378);

// Layers span the whole root and ignore input themselves, so an empty stretch of an upper layer
// doesn't swallow touches meant for a control below.
ui::Control* add_layer(ui::Control& root) {
    auto* l = root.add<ui::Control>();
    l->set_full_rect();
    l->filter = ui::InputFilter::Ignore;
    return l;
}

// Picks the face colour, or with dark its edge colour, from the entry's name. A name not listed
// here gets the sea pair, so a new side button works without a change here.
Color side_color(std::string_view n, bool dark) {
    if (n == "free" || n == "trophy") return dark ? Hud::C_GOLD_DK : Hud::C_GOLD;
    if (n == "shop") return dark ? Hud::C_GREEN_DK : Hud::C_GREEN;
    if (n == "wardrobe") return dark ? Color::hex(0x5E2A94) : Hud::C_PURPLE;
    if (n == "more" || n == "captains") return dark ? Hud::C_BLUE_DK : Hud::C_BLUE;
    if (n == "missions" || n == "story") return dark ? Color::hex(0x9C3D12) : Color::hex(0xFF8A3D);
    return dark ? Hud::C_SEA_DK : Hud::C_SEA;
}

// Scales about the control's middle. Without the centred pivot a popping card would grow out of
// its corner.
void pop_about(ui::Control* c, float s) {
    c->pivot_center = true;
    c->scale = {s, s};
}

}  // namespace

// A null parent gives a null button, so callers that may pass one have to check the result before
// using it.
qm::ui::Button* Hud::add_button(qm::ui::Control* parent, const hud::ButtonModel& m) const {
    if (!parent) return nullptr;
    auto* b = parent->add<ui::Button>();
    hudv::style_button(*b, m, *this);
    return b;
}

qm::ui::Label* Hud::add_label(qm::ui::Control* parent, const std::string& text, int size,
                              Color color, bool display_font) const {
    if (!parent) return nullptr;
    return hudv::Style{*this}.label(parent, text, size, color,
                                    display_font ? FontRole::Display : FontRole::Body);
}

qm::ui::Label* Hud::add_title(qm::ui::Control* parent, const std::string& text, int size,
                              Color color, int outline) const {
    if (!parent) return nullptr;
    return hudv::Style{*this}.title(parent, text, size, color, outline);
}

// Keeps references to the HUD and reads it while building, so the HUD must outlive the view and
// its side entries, coin and pearl textures must be in place before this runs.
Hud::View::View(Hud& hud) : st{hud}, h_(hud) {
    build();
}
Hud::View::~View() = default;

float Hud::View::side_x() const {
    return h_.root_w() - SIDE_RIGHT - SIDE_W;
}

// The x terms repeat the coin pill's border, left margin and row gap from build_wallet; a change
// there has to be made here too.
glm::vec2 Hud::View::coin_number_pos() const {
    // The pill's inner margin, the picture and the row's gap come before the number.
    return {WALLET_X + 4 + 12 + COIN_PIC + 10, WALLET_Y + 4 + 8};
}

// Measures a toast before its box exists, since place_toasts needs the height when the toast is
// raised. Font, size 26, outline 8 and the width of 600 less two margins of 16 must match what
// sync_notices builds, or the column would be placed for lines that wrap differently.
float Hud::View::toast_height(const std::string& text) const {
    qm::text::TextParams p;
    p.font = FontRole::Display;
    p.size = h_.text_px(26);
    p.outline = 8;
    p.max_width = 600 - 32;
    p.wrap = true;
    auto L = qm::text::TextEngine::get().layout(text, p);
    // Without a layout, one line of 1.3 times the text size is assumed.
    float th = L ? L->height : float(p.size) * 1.3f;
    return th + 20 + 8;
}

// Creates the layers first and then fills them. Siblings are stacked in the order they are added,
// so this list is the drawing order: the panel lies over the cards, the reveal over the panel, and
// toasts and the banner over everything else.
void Hud::View::build() {
    ui::Control& root = ui.root();
    markers = add_layer(root);
    joy = add_layer(root);
    top = add_layer(root);
    wallet = add_layer(root);
    sidebar = add_layer(root);
    middle = add_layer(root);
    chestbar = add_layer(root);
    meter = add_layer(root);
    cardl = add_layer(root);
    under_shade = add_layer(root);
    panel_layer = add_layer(root);
    floats = add_layer(root);
    reward = add_layer(root);
    toastl = add_layer(root);
    bannerl = add_layer(root);

    marker_canvas_ = markers->add<ui::Canvas>();
    marker_canvas_->set_full_rect();
    marker_canvas_->on_draw = [this](ui::Painter& p, ui::Canvas&) {
        if (!edge) return;
        auto ms = edge->markers({h_.canvas_w(), h_.canvas_h()}, h_.time());
        for (const auto& m : ms) {
            auto at = h_.canvas_to_root(m.at);
            // The markers are worked out in canvas space. Only the badge centre is converted; the
            // arrow's corners are shifted by the same offset, so it keeps its shape and stays
            // attached to the badge.
            glm::vec2 off = at - m.at;
            std::vector<ui::Vec2> tri;
            for (auto& t : m.tri) tri.push_back({t.x + off.x, t.y + off.y});
            p.fill_polygon(tri, m.color);
            p.fill_circle({at.x, at.y + 3}, EdgeMarkers::BADGE_R + 2, Color{0, 0, 0, 0.25f});
            p.fill_circle({at.x, at.y}, EdgeMarkers::BADGE_R, Color::hex(0x10304A));
            p.fill_circle({at.x, at.y}, EdgeMarkers::DISC_R, m.color);
            qm::text::TextParams tp;
            tp.font = FontRole::Display;
            tp.size = EdgeMarkers::ICON_PX;
            auto L = qm::text::TextEngine::get().layout(m.icon, tp);
            // The text is drawn from its top left corner, so half its measured size is taken off
            // to centre it on the badge.
            if (L) p.text(*L, {at.x - L->width * 0.5f, at.y - L->height * 0.5f}, {});
        }
    };

    ring_ = joy->add<ui::Canvas>();
    ring_->set_full_rect();
    // Reads the joystick at the moment of drawing, so nothing has to be copied for it in sync.
    ring_->on_draw = [this](ui::Painter& p, ui::Canvas&) {
        const hud::Joystick& j = h_.joy_;
        if (!j.ring_visible()) return;
        ui::Vec2 o{j.origin().x, j.origin().y};
        // RING and KNOB are diameters, hence the halves here and below.
        const float r = hud::Joystick::RING * 0.5f;
        p.fill_circle(o, r, Color::hex(0x0F2347, 0.25f));
        p.ring(o, r - 6, r, Color{1, 1, 1, 0.7f});
        ui::Vec2 k{j.knob().x, j.knob().y};
        p.fill_circle({k.x, k.y + 4}, hud::Joystick::KNOB * 0.5f, Color{0, 0, 0, 0.2f});
        p.fill_circle(k, hud::Joystick::KNOB * 0.5f, ui::WHITE);
        p.fill_circle({k.x, k.y - 8}, hud::Joystick::KNOB * 0.3f, Color{1, 1, 1, 0.6f});
    };

    top_shade_ = top->add<ui::Canvas>();
    top_shade_->set_full_rect();
    top_shade_->on_draw = [](ui::Painter& p, ui::Canvas& c) {
        const Color a{0.02f, 0.1f, 0.25f, 0.55f}, b{0.02f, 0.1f, 0.25f, 0.0f};
        const float w = c.size.x;
        // The four colours belong to the four corners in order: the upper two are 0.55 opaque and
        // the lower two clear, which gives a shade fading out over 300 units.
        p.fill_polygon({{0, 0}, {w, 0}, {w, 300}, {0, 300}}, std::vector<Color>{a, a, b, b});
    };

    build_wallet();
    build_side();
    build_cards();
    build_panel();
    build_reveal();
}

// Stacks the coin pill, pearl pill, idle pill, goal card and event button in one column, so they
// follow one another without positions of their own. The boost pill and the settings button hang
// on the layer instead and are placed by place_layers and sync_wallet.
void Hud::View::build_wallet() {
    col_ = wallet->add<ui::VBox>(10);
    col_->pos = {WALLET_X, WALLET_Y};
    col_->filter = ui::InputFilter::Ignore;
    auto pill_style = [] {
        ui::StyleBox s = box(NAVY_PILL, 40, 4, Hud::C_OUT, true);
        s.set_margins(12, 6, 12, 6);
        return s;
    };
    // Shared by both pills, and both buttons open the shop through the same signal. Text and
    // corners are scaled from the button: size 60 gives text 42 and radius 18, size 50 gives 35
    // and 15.
    auto plus_button = [&](ui::Control* row, float size) {
        auto* b = row->add<ui::Button>("+", 40);
        hud::ButtonModel m = h_.make_button("+", C_GREEN, C_GREEN_DK, ui::WHITE, int(size * 0.7f));
        hudv::style_button(*b, m, h_);
        b->style[ui::Button::Normal].set_margins(0, 0, 0, 6);
        // Has to follow style_button, which puts in fresh boxes with a radius of 20 and wide
        // margins that would leave a small square button little room for its sign.
        for (auto& s : b->style) s.set_radius(size * 0.3f), s.set_margins(0, 0, 0, 6);
        b->custom_min = {size, size};
        b->fill_v = ui::SizeFlag::Center;
        b->pressed.connect([this] { h_.meta_action.emit("shop", qm::Json()); });
        return b;
    };

    coin_pill_ = col_->add<ui::PanelBox>(pill_style());
    // Begin keeps the pill at its own width; the other items of the column do the same, so each is
    // only as wide as its content or its minimum.
    coin_pill_->fill_h = ui::SizeFlag::Begin;
    coin_pill_->pivot_center = true;
    {
        auto* row = coin_pill_->add<ui::HBox>(10);
        auto* pic = row->add<ui::TextureRect>(h_.coin_tex);
        pic->custom_min = {COIN_PIC, COIN_PIC};
        pic->fill_v = ui::SizeFlag::Center;
        coin_num_ = st.title(row, "0", 44);
        // A least width, so the plus button doesn't shift whenever a short number gains or loses a
        // digit. Longer numbers can still widen the pill.
        coin_num_->custom_min.x = 150;
        coin_num_->fill_v = ui::SizeFlag::Center;
        plus_button(row, 60);
    }
    pearl_pill_ = col_->add<ui::PanelBox>(pill_style());
    pearl_pill_->fill_h = ui::SizeFlag::Begin;
    {
        auto* row = pearl_pill_->add<ui::HBox>(10);
        auto* pic = row->add<ui::TextureRect>(h_.pearl_tex);
        pic->custom_min = {PEARL_PIC, PEARL_PIC};
        pic->fill_v = ui::SizeFlag::Center;
        pearl_num_ = st.title(row, "0", 34);
        pearl_num_->custom_min.x = 140;
        pearl_num_->fill_v = ui::SizeFlag::Center;
        plus_button(row, 50);
    }
    {
        ui::StyleBox s = box(Color::hex(0x145C36, 0.88f), 30, 4, Hud::C_OUT, true);
        s.set_margins(16, 6, 18, 8);
        idle_pill_ = col_->add<ui::PanelBox>(s);
        idle_pill_->fill_h = ui::SizeFlag::Begin;
        idle_text_ = st.title(idle_pill_, "", 26, ui::WHITE, 8);
        idle_pill_->visible = false;
    }
    {
        ui::StyleBox s = box(C_PAPER, 22, 4, Hud::C_OUT, true);
        s.set_margins(18, 10, 18, 14);
        goal_ = col_->add<ui::PanelBox>(s);
        goal_->fill_h = ui::SizeFlag::Begin;
        goal_->custom_min.x = 380;
        auto* v = goal_->add<ui::VBox>(4);
        goal_title_ = st.label(v, "", 16, GREY_BLUE, FontRole::Display);
        goal_text_ = st.label(v, "", 21, Hud::C_INK, FontRole::Display);
        goal_text_->set_ellipsis(true);
        // The card's least width of 380 less its two side margins of 18 leaves 344, for this line
        // and for the bar below it. The ellipsis cuts a goal that doesn't fit.
        goal_text_->custom_min.x = 344;
        goal_bar_ = v->add<ui::ProgressBar>();
        goal_bar_->custom_min = {344, 12};
        goal_bar_->track = ui::StyleBox::flat(Color::hex(0x2B3A4A), 6).set_border(2, Hud::C_OUT);
        goal_bar_->fill = ui::StyleBox::flat(Hud::C_GREEN, 6);
        goal_bar_->label_size = 0;
    }
    {
        event_btn_ = col_->add<ui::Button>("", 22);
        hud::ButtonModel m =
            h_.make_button("", Color::hex(0xFF7A45), Color::hex(0xA63E14), ui::WHITE, 22);
        hudv::style_button(*event_btn_, m, h_);
        // Set after style_button, which may write the minimum from the model. The zero width
        // leaves the width to the text, which sync_wallet changes.
        event_btn_->custom_min = {0, 58};
        event_btn_->fill_h = ui::SizeFlag::Begin;
        event_btn_->visible = false;
        event_btn_->pressed.connect([this] { h_.meta_action.emit("event", qm::Json()); });
    }
    {
        ui::StyleBox s = box(Hud::C_PURPLE, 30, 4, Hud::C_OUT, true);
        s.set_margins(22, 6, 22, 8);
        s.set_gloss(0.18f, 0.45f, 5);
        boost_ = wallet->add<ui::PanelBox>(s);
        boost_text_ = st.title(boost_, "", 30, ui::WHITE, 9);
        boost_->visible = false;
        boost_->filter = ui::InputFilter::Ignore;
    }
    {
        settings_ = wallet->add<ui::Button>("⚙", 48);
        hud::ButtonModel m = h_.make_button("⚙", C_BLUE, C_BLUE_DK, ui::WHITE, 46);
        hudv::style_button(*settings_, m, h_);
        for (auto& s : settings_->style) s.set_margins(0, 0, 0, 8);
        // The width is read back in sync_wallet to place the button, so a new size needs no change
        // there.
        settings_->custom_min = {SIDE_W - 8, SIDE_W - 8};
        settings_->pressed.connect([this] { h_.settings_action.emit("open"); });
    }
}

// Makes one set of controls for each side entry, in the same order, and sync_side later pairs the
// two lists by index alone. Entries added or reordered after this would be shown on the wrong
// button or not at all. Everything starts hidden until sync_side shows it.
void Hud::View::build_side() {
    for (const auto& e : h_.side_) {
        SideCtl c;
        c.btn = sidebar->add<ui::Button>(e.v.icon, 50);
        hud::ButtonModel m = h_.make_button(e.v.icon, side_color(e.v.name, false),
                                            side_color(e.v.name, true), ui::WHITE, 50);
        hudv::style_button(*c.btn, m, h_);
        for (auto& s : c.btn->style) s.set_radius(26), s.set_margins(0, 0, 0, 8);
        c.btn->set_outline(0, Hud::C_OUT);
        c.btn->custom_min = {SIDE_W, SIDE_H};
        c.btn->size = {SIDE_W, SIDE_H};
        c.btn->visible = false;
        // The handler outlives this loop, so it takes its own copy of the name instead of holding
        // a reference into the HUD's list.
        std::string name = e.v.name;
        c.btn->pressed.connect([this, name] { h_.press_side(name); });
        // The caption is a sibling of the button, not its child, so sync_side has to place and
        // scale it separately, and can leave it upright and in full colour while the button tilts
        // or turns grey. The badge is a child and is placed relative to the button.
        c.caption = st.title(sidebar, e.v.caption, 21, ui::WHITE, 8);
        c.caption->h_align = ui::HAlign::Center;
        c.caption->visible = false;
        c.caption->filter = ui::InputFilter::Ignore;
        ui::StyleBox bs = box(Hud::C_CORAL, 20, 3, ui::WHITE, true);
        bs.set_margins(10, 2, 10, 4);
        c.badge = c.btn->add<ui::PanelBox>(bs);
        c.badge->filter = ui::InputFilter::Ignore;
        c.badge->custom_min = {40, 40};
        c.badge_text = st.title(c.badge, "", 24, ui::WHITE, 6);
        c.badge_text->h_align = ui::HAlign::Center;
        c.badge_text->fill_h = ui::SizeFlag::Center;
        c.badge->visible = false;
        // Remembers the icon last set, so that sync_side touches the button's text only when it
        // changes.
        c.icon = e.v.icon;
        side_.push_back(c);
    }
}

// Builds the storm notice, hint, chest bar, action card, toast column, banner and the canvas for
// floating texts and coins. They are made empty, and most are hidden; texts, colours and
// visibility come from the sync methods, and positions that depend on size from place_layers.
void Hud::View::build_cards() {
    {
        ui::StyleBox s = box(Color::hex(0x41506B, 0.94f), 26, 4, Hud::C_OUT, true);
        s.set_margins(16, 8, 16, 10);
        storm_ = middle->add<ui::PanelBox>(s);
        storm_->custom_min.x = 380;
        storm_->filter = ui::InputFilter::Ignore;
        storm_text_ = st.title(storm_, "", 26, ui::WHITE, 8);
        storm_text_->h_align = ui::HAlign::Center;
        storm_text_->set_wrap(true);
        storm_->visible = false;
    }
    {
        hint_ = middle->add<ui::Button>("", 20);
        ui::StyleBox s = box(C_PAPER, 24, 4, C_GOLD_DK, true);
        s.set_border(4, 4, 4, 8, C_GOLD_DK);
        hint_->set_style_all(s);
        hint_->pressed_offset = {0, 0};
        // The texts are put into a plain button at a fixed inset of 20 and 12, so the button
        // doesn't get its height from them. place_layers works it out by hand with these same
        // numbers.
        auto* v = hint_->add<ui::VBox>(4);
        v->pos = {20, 12};
        v->filter = ui::InputFilter::Ignore;
        hint_head_ = st.label(v, "", 20, C_GOLD_DK, FontRole::Display);
        hint_text_ = st.label(v, "", 25, Hud::C_INK, FontRole::Display);
        hint_text_->set_wrap(true);
        hint_text_->custom_min.x = 560;
        hint_->visible = false;
        // Tied to the press and not to the release, so the hint goes away as soon as it is
        // touched.
        hint_->down.connect([this](int) { h_.hide_hint(); });
    }
    {
        ui::StyleBox s = ui::StyleBox::flat(Color::hex(0x0F2347, 0.72f), 30);
        s.set_border(3, Color{1, 1, 1, 0.12f});
        chest_bg_ = chestbar->add<ui::Panel>(s);
        // Four slots of 128, three gaps of 12 and 14 at each end make 576; the height is 114 plus
        // 13 above and below, 140.
        chest_bg_->size = {4 * 128 + 3 * 12 + 28, 114 + 26};
        for (int i = 0; i < 4; ++i) {
            SlotCtl& sc = slots_[size_t(i)];
            sc.btn = chest_bg_->add<ui::Button>("", 19);
            // Slots start every 140 units: 14, 154, 294 and 434. The last ends at 562, which
            // leaves the same 14 on the right.
            sc.btn->pos = {14 + i * (128 + 12.0f), 13};
            sc.btn->size = {128, 114};
            sc.btn->custom_min = {128, 114};
            sc.btn->hold_scale = 0.94f;
            sc.pic = sc.btn->add<ui::TextureRect>();
            // (128 - 92) / 2 = 18 centres the picture across the slot.
            sc.pic->pos = {18, 0};
            sc.pic->size = {92, 92};
            sc.pic->custom_min = {92, 92};
            sc.pic->pivot_center = true;
            sc.line = st.title(sc.btn, "", 19, ui::WHITE, 7);
            sc.line->h_align = ui::HAlign::Center;
            sc.line->pos = {0, 114 - 34};
            sc.line->size = {128, 28};
            // i is captured by value, since the handler runs long after the loop has ended; the
            // slot's index travels with the signal.
            sc.btn->pressed.connect([this, i] { h_.meta_action.emit("chest", qm::Json(i)); });
        }
    }
    {
        ui::StyleBox s = box(C_PAPER, 28, 4, Hud::C_OUT, true);
        s.set_border(4, 4, 4, 9, Hud::C_OUT);
        s.set_margins(20, 14, 18, 18);
        card_ = cardl->add<ui::PanelBox>(s);
        card_->custom_min = {660, 140};
        auto* row = card_->add<ui::HBox>(14);
        card_icon_ = row->add<ui::Label>("", 54, FontRole::Display);
        card_icon_->fill_v = ui::SizeFlag::Center;
        card_icon_->custom_min.x = 76;
        card_icon_->h_align = ui::HAlign::Center;
        auto* v = row->add<ui::VBox>(2);
        // The text column takes what the icon and the button leave free, so a long title is cut
        // and a long subtitle wraps instead of pushing the button out.
        v->expand_h = true;
        v->fill_v = ui::SizeFlag::Center;
        card_title_ = st.label(v, "", 32, Hud::C_INK, FontRole::Display);
        card_title_->set_ellipsis(true);
        card_sub_ = st.label(v, "", 22, GREY_BLUE, FontRole::Body);
        card_sub_->set_wrap(true);
        card_btn_ = row->add<ui::Button>("", 32);
        card_btn_->custom_min = {176, 100};
        card_btn_->fill_v = ui::SizeFlag::Center;
        card_btn_->pressed.connect([this] { h_.action_pressed.emit(); });
        card_->visible = false;
    }
    {
        // The spacing of 10 is the same as TOAST_GAP, which place_toasts adds for each toast; the
        // two have to change together.
        toast_col_ = toastl->add<ui::VBox>(10);
        toast_col_->filter = ui::InputFilter::Ignore;
        toast_col_->custom_min.x = 600;
    }
    {
        auto* v = bannerl->add<ui::VBox>(6);
        v->filter = ui::InputFilter::Ignore;
        // A fixed least width gives the wrapped title and subtitle a line length to break at and
        // to be centred in.
        v->custom_min.x = 680;
        banner_box_ = v;
        banner_title_ = st.title(v, "", 78, C_GOLD, 22);
        banner_title_->set_wrap(true);
        banner_title_->h_align = ui::HAlign::Center;
        banner_sub_ = st.title(v, "", 30, ui::WHITE, 12);
        banner_sub_->set_wrap(true);
        banner_sub_->h_align = ui::HAlign::Center;
        banner_box_->visible = false;
        banner_box_->pivot_center = true;
    }
    {
        float_canvas_ = floats->add<ui::Canvas>();
        float_canvas_->set_full_rect();
        // Draws straight from the HUD's lists, so floating texts and coins need no controls and no
        // step in sync. Coins come after the texts and so lie over them.
        float_canvas_->on_draw = [this](ui::Painter& p, ui::Canvas&) {
            auto& te = qm::text::TextEngine::get();
            for (const auto& f : h_.floats_) {
                qm::text::TextParams tp;
                tp.font = FontRole::Display;
                tp.size = f.size;
                tp.outline = 12;
                auto L = te.layout(f.text, tp);
                // Skips before the painter's transform is touched, so there is nothing to restore.
                if (!L) continue;
                const ui::Xform keep = p.xform;
                const Color mod = p.modulate;
                ui::Vec2 anchor{f.pos.x, f.pos.y - f.rise};
                // Translating first and scaling second makes the text grow about its anchor. With
                // the text then drawn from minus half its width, it stays centred sideways while
                // popping and extends downward from the anchor.
                p.xform = keep * ui::Xform::translate(anchor.x, anchor.y) *
                          ui::Xform::scale(f.scale, f.scale);
                p.modulate = mod.with_alpha(mod.a * f.alpha);
                ui::TextLook look{f.color, Hud::C_OUT, Color{0, 0, 0, 0.45f}, {0, 3}};
                p.text(*L, {-L->width * 0.5f, 0}, look);
                // Each text starts from the saved transform and tint. Without this, the next one
                // would inherit this one's shift, scale and fade, and so would the coins.
                p.xform = keep;
                p.modulate = mod;
            }
            for (const auto& c : h_.coins_)
                p.image(h_.coin_tex.get(), {c.pos.x, c.pos.y, 40, 40}, ui::WHITE);
        };
    }
}

// Builds one dark sheet over the whole screen with a column of title, stage, amount, subtitle and
// hint. The stage's picture serves for both the closed chest and the prize, so sync_reveal has to
// set all its changing properties in both cases.
void Hud::View::build_reveal() {
    reveal_bg_ = reward->add<ui::Panel>(ui::StyleBox::flat(Color::hex(0x081633, 0.86f)));
    reveal_bg_->set_full_rect();
    reveal_bg_->visible = false;
    auto* col = reveal_bg_->add<ui::VBox>(18);
    // sync_reveal finds the column by this name to place it; renaming it in one place only would
    // leave the column unplaced.
    col->name = "reveal_col";
    col->custom_min.x = 640;
    col->filter = ui::InputFilter::Ignore;
    rv_title_ = st.title(col, "", 54, C_GOLD, 16);
    rv_title_->set_wrap(true);
    rv_title_->h_align = ui::HAlign::Center;
    rv_stage_ = col->add<ui::Control>();
    rv_stage_->custom_min = {640, 360};
    // A slowly turning burst of light behind whatever is on show.
    auto* rays = rv_stage_->add<ui::Canvas>();
    rays->pos = {0, 0};
    rays->size = {640, 360};
    rays->on_draw = [this](ui::Painter& p, ui::Canvas&) {
        const ui::Vec2 c{320, 180};
        // 0.35 radians a second makes a full turn in about 18 seconds. It comes from the HUD's
        // clock, so no angle has to be stored.
        const float turn = float(h_.time()) * 0.35f;
        const Color ray = Color::hex(0xFFE27A, 0.16f), none = Color::hex(0xFFE27A, 0.0f);
        constexpr int N = 14;
        for (int i = 0; i < N; ++i) {
            // Each of the 14 rays owns a step of about 25.7 degrees and fills 45 percent of it,
            // about 11.6 degrees; the rest is the dark gap.
            float a0 = turn + float(i) * 6.2831853f / N, a1 = a0 + 6.2831853f / N * 0.45f;
            ui::Vec2 p0{c.x + std::cos(a0) * 420, c.y + std::sin(a0) * 420};
            ui::Vec2 p1{c.x + std::cos(a1) * 420, c.y + std::sin(a1) * 420};
            // Opaque only at the centre and clear at both outer corners, so a ray fades out with
            // no visible end.
            p.fill_polygon({c, p0, p1}, std::vector<Color>{ray, none, none});
        }
        // Six faint discs with radii from 190 down to 70 overlap, so the glow builds up towards
        // the middle without a gradient.
        for (int i = 0; i < 6; ++i)
            p.fill_circle(c, 190.0f - 24.0f * float(i), Color::hex(0xFFD54A, 0.05f));
    };
    // Added after the rays and so drawn over them. The picture and the emoji share the stage, and
    // sync_reveal shows at most one of the two.
    rv_pic_ = rv_stage_->add<ui::TextureRect>();
    // (640 - 360) / 2 = 140 centres the square picture on the stage.
    rv_pic_->pos = {140, 0};
    rv_pic_->size = {360, 360};
    rv_pic_->pivot_center = true;
    rv_emoji_ = rv_stage_->add<ui::Label>("", 200, FontRole::Display);
    rv_emoji_->h_align = ui::HAlign::Center;
    rv_emoji_->v_align = ui::VAlign::Center;
    rv_emoji_->pos = {0, 0};
    rv_emoji_->size = {640, 360};
    rv_emoji_->pivot_center = true;
    rv_amount_ = st.title(col, "", 72, ui::WHITE, 18);
    rv_amount_->h_align = ui::HAlign::Center;
    rv_amount_->pivot_center = true;
    rv_sub_ = st.title(col, "", 32, ui::WHITE, 10);
    rv_sub_->set_wrap(true);
    rv_sub_->h_align = ui::HAlign::Center;
    rv_hint_ = st.label(col, "", 26, Color{1, 1, 1, 0.75f}, FontRole::Display);
    rv_hint_->h_align = ui::HAlign::Center;
}

// Only copies the models; places that depend on measured sizes are worked out by prepare before
// the next drawing.
void Hud::View::on_resize() {
    sync();
}

// Copies the HUD's state into the controls and measures nothing, so it can run at any time and as
// often as needed. The layers' visibility comes last and is written each time, so they return by
// themselves once covers_world is cleared.
void Hud::View::sync() {
    sync_wallet();
    sync_side();
    sync_cards();
    sync_notices();
    sync_panel();
    sync_reveal();
    // A full-screen view over the harbour (the aquarium) covers every layer under it: drawn,
    // they would only be painted over (the chest bar's own rule is in sync_cards).
    for (hudv::ui::Control* l : {markers, joy, top, wallet, sidebar, middle, meter, cardl})
        l->visible = !h_.covers_world;
}

// The order matters: texts and visibility first, then a layout that measures them, then placing by
// those sizes, then a second layout that carries the new positions and sizes down to the children.
// Placing before the first layout would use the sizes of the frame before.
void Hud::View::prepare() {
    sync();
    ui.layout();
    // Positions that depend on laid-out sizes (centred pills, bottom cards).
    place_layers();
    ui.layout();
}

void Hud::View::draw(qm::DrawList2D& out) {
    prepare();
    ui.draw(out);
}

// Copies the wallet, goal, event button and boost pill. An empty coin or pearl text means that
// none has been set yet, and a zero is shown in its place.
void Hud::View::sync_wallet() {
    const WalletView& w = h_.wallet_;
    coin_num_->set_text(w.coins.empty() ? h_.g_.money(0) : w.coins);
    pearl_num_->set_text(w.pearls.empty() ? "0" : w.pearls);
    pop_about(coin_pill_, w.scale);
    idle_pill_->visible = w.idle_visible;
    idle_text_->set_text(w.idle_text);
    boost_->visible = w.boost_visible;
    boost_text_->set_text(w.boost_text);
    // Until a goal is set (the first-play guide sets the first) the card stays away rather than
    // showing an empty box.
    goal_->visible = !h_.goal_.text.empty() || !h_.goal_.title.empty();
    goal_title_->set_text(h_.goal_.title);
    goal_text_->set_text(h_.goal_.text);
    goal_bar_->min_value = 0;
    goal_bar_->max_value = float(h_.goal_.bar_max);
    goal_bar_->value = float(h_.goal_.bar_value);
    event_btn_->visible = h_.event_visible_;
    event_btn_->set_text(h_.event_text_);
    // Taking off SIDE_W - 8 and then 4 puts the left edge at side_x() + 4, so the button, 8
    // narrower than the side bar, is centred over its column.
    settings_->pos = {h_.root_w() - SIDE_RIGHT - settings_->custom_min.x - 4, 30};
}

// Pairs controls and entries by index and stops at the end of the shorter list. For a hidden entry
// only the visibility is written; the rest is brought up to date when it is shown again.
void Hud::View::sync_side() {
    for (size_t i = 0; i < side_.size() && i < h_.side_.size(); ++i) {
        const SideButtonView& v = h_.side_[i].v;
        SideCtl& c = side_[i];
        c.btn->visible = v.visible;
        c.caption->visible = v.visible;
        if (!v.visible) continue;
        c.btn->pos = {side_x(), v.pos.y};
        c.btn->size = {SIDE_W, SIDE_H};
        c.btn->scale = {v.scale, v.scale};
        c.btn->rotation = v.angle;
        // An equal factor on all three channels darkens the button without changing its hue; 1
        // leaves it as it is.
        c.btn->modulate = Color{v.grey, v.grey, v.grey, 1};
        if (c.icon != v.icon) {
            c.btn->set_text(v.icon);
            c.icon = v.icon;
        }
        c.caption->set_text(v.caption);
        // The caption is 160 wide, so starting 80 left of the button's middle centres it below the
        // button.
        c.caption->pos = {side_x() + SIDE_W * 0.5f - 80, v.pos.y + 76};
        c.caption->size = {160, 0};
        c.caption->scale = {v.scale, v.scale};
        // The pivot is counted from the caption's own corner. Its top is 76 below the button's
        // top, so -38 lies 38 below that top, and the caption shrinks towards the button instead
        // of in place.
        c.caption->pivot = {80, -38};
        c.badge->visible = v.badge_visible;
        c.badge_text->set_text(v.badge);
        c.badge->pos = {SIDE_W - 30, -12};
    }
}

// Copies the storm notice, hint, chest slots and action card. It also decides whether the chest
// bar shows, which place_layers reads afterwards to find the floor for the card and the hint.
void Hud::View::sync_cards() {
    storm_->visible = !h_.storm_text_.empty();
    storm_text_->set_text(h_.storm_text_);

    const HintView& hv = h_.hint_;
    hint_->visible = hv.visible;
    hint_head_->set_text(hv.heading);
    hint_text_->set_text(hv.text);
    pop_about(hint_, hv.scale);
    hint_->modulate.a = hv.alpha;

    chestbar->visible = h_.chest_bar_visible_ && !h_.covers_world;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotView& s = h_.slots_[i];
        SlotCtl& c = slots_[i];
        // restyles is a counter kept on both sides: the box and the picture are rebuilt only when
        // it differs. Code that changes a slot's fill, border or picture has to raise it, or the
        // change won't be seen. The text and the picture's scale are copied each time.
        if (c.restyles != s.restyles) {
            c.restyles = s.restyles;
            ui::StyleBox b = ui::StyleBox::flat(s.fill, 18);
            b.set_border(float(s.border_w), float(s.border_w), float(s.border_w), 7, s.border);
            if (s.pic) b.set_gloss(0.16f, 0.4f, 5);
            c.btn->set_style_all(b);
            // All states share one box, so the content must not drop on a press either; hold_scale
            // alone shows it.
            c.btn->pressed_offset = {0, 0};
            c.pic->set_texture(s.pic);
        }
        c.line->set_text(s.text);
        c.pic->scale = {s.pic_scale, s.pic_scale};
    }

    const CardView& cv = h_.card_;
    card_->visible = cv.visible;
    if (cv.visible) {
        card_icon_->set_text(cv.icon);
        card_title_->set_text(cv.title);
        card_sub_->set_text(cv.sub);
        // The model is made with an empty text and then given the card's ready-made text and
        // picture. The size of 176 by 100 repeats the minimum from build_cards, because
        // style_button writes the model's size whenever it has one.
        hud::ButtonModel m = h_.make_button("", cv.bg, cv.dk, ui::WHITE, 32);
        m.shown = cv.button;
        m.w = 176;
        m.h = 100;
        hudv::style_button(*card_btn_, m, h_);
    }
}

void Hud::View::sync_notices() {
    // Toast boxes follow the model's list by id: new ones are made, gone ones freed. A toast
    // stays up for seconds and this runs every frame, so the boxes are kept in place.
    auto shown = [this](uint64_t id) {
        for (const auto& t : h_.toasts_)
            if (t.id == id) return &t;
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<const ToastView*>(nullptr);
    };
    // Closes the gaps in place and keeps the order. With ids 1, 2, 3 and 1 gone, 2 moves to index
    // 0 and 3 to index 1, and keep ends at 2. toasts_ and toast_ids_ are parallel, so each move
    // and each resize is done to both.
    size_t keep = 0;
    for (size_t i = 0; i < toasts_.size(); ++i) {
        if (!shown(toast_ids_[i])) {
            // After this the entry is passed over and then overwritten or cut off, so the freed
            // box is not reached through the list again.
            toasts_[i].box->queue_free();
            continue;
        }
        if (i != keep) {
            toasts_[keep] = toasts_[i];
            toast_ids_[keep] = toast_ids_[i];
        }
        ++keep;
    }
    toasts_.resize(keep);
    toast_ids_.resize(keep);
    for (const auto& t : h_.toasts_) {
        // New toasts go to the end of the column, just as the HUD appends them to its list, so
        // both keep the same order. The text and colour are set only here; a toast that is already
        // up changes only its alpha and scale.
        if (std::find(toast_ids_.begin(), toast_ids_.end(), t.id) != toast_ids_.end()) continue;
        ToastCtl c;
        ui::StyleBox s = box(t.color, 24, 4, Hud::C_OUT, true);
        s.set_margins(16, 10, 16, 12);
        c.box = toast_col_->add<ui::PanelBox>(s);
        c.box->filter = ui::InputFilter::Ignore;
        c.box->pivot_center = true;
        c.text = st.title(c.box, t.text, 26, ui::WHITE, 8);
        c.text->set_wrap(true);
        c.text->h_align = ui::HAlign::Center;
        toasts_.push_back(c);
        toast_ids_.push_back(t.id);
    }
    for (size_t i = 0; i < toasts_.size(); ++i)
        if (const ToastView* t = shown(toast_ids_[i])) {
            toasts_[i].box->modulate.a = t->alpha;
            toasts_[i].box->scale = {t->scale, t->scale};
        }
    // The height comes from the last call of place_toasts and isn't worked out again here.
    toast_col_->pos = {std::round((h_.root_w() - 600) * 0.5f), h_.toast_top_};
    toast_col_->size.x = 600;

    const BannerView& b = h_.banner_;
    banner_box_->visible = b.visible;
    banner_title_->set_text(b.title);
    banner_title_->set_color(b.color);
    banner_sub_->set_text(b.sub);
    // An empty subtitle is hidden and not just left blank, so it doesn't count towards the
    // banner's height, by which place_layers centres it.
    banner_sub_->visible = !b.sub.empty();
    banner_box_->scale = {b.scale, b.scale};
    banner_box_->modulate.a = b.alpha;
}

// Shows the reveal in one of two forms, the chest or the prize, and leaves the controls alone
// while it is hidden.
void Hud::View::sync_reveal() {
    const RevealView& v = h_.rv_.v;
    reveal_bg_->visible = v.visible;
    if (!v.visible) return;
    reveal_bg_->modulate.a = float(h_.rv_.fade);
    rv_title_->set_text(v.title);
    // The chest is on show before the first prize, when the index is below zero, and also while
    // open_t is zero or more, even if the index already points to a prize.
    const bool closed = v.index < 0 || h_.rv_.open_t >= 0;
    ui::Control* col = reveal_bg_->find("reveal_col");
    if (col)
        col->pos = {std::round((h_.root_w() - 640) * 0.5f), std::round(h_.root_h() * 0.5f - 430)};
    if (closed) {
        rv_pic_->visible = v.chest != nullptr;
        rv_pic_->set_texture(v.chest);
        rv_pic_->scale = {h_.rv_.chest_scale, h_.rv_.chest_scale};
        rv_pic_->rotation = h_.rv_.chest_angle;
        float b = h_.rv_.chest_bright;
        rv_pic_->modulate = Color{b, b, b, 1};
        rv_emoji_->visible = false;
        // The texts are emptied and not hidden, so nothing of an earlier prize shows beside the
        // chest.
        rv_amount_->set_text("");
        rv_sub_->set_text("");
    } else {
        rv_pic_->visible = v.stage_pic != nullptr;
        rv_pic_->set_texture(v.stage_pic);
        rv_pic_->scale = {h_.rv_.stage_scale, h_.rv_.stage_scale};
        // The chest form tilts and brightens this same picture, so both are reset here or the
        // prize would keep the chest's last pose.
        rv_pic_->rotation = 0;
        rv_pic_->modulate = ui::WHITE;
        // The emoji stands in only when the prize has no picture.
        rv_emoji_->visible = v.stage_pic == nullptr && !v.stage_emoji.empty();
        rv_emoji_->set_text(v.stage_emoji);
        rv_emoji_->scale = {h_.rv_.stage_scale, h_.rv_.stage_scale};
        rv_amount_->set_text(v.amount);
        rv_amount_->scale = {h_.rv_.amount_scale, h_.rv_.amount_scale};
        rv_sub_->set_text(v.sub);
        rv_sub_->set_color(v.sub_color);
    }
    rv_hint_->set_text(v.hint);
}

// Works from the sizes measured by the first layout in prepare. The lower part is built from the
// bottom up, chest bar, card, then hint, each needing the one before it.
void Hud::View::place_layers() {
    const float W = h_.root_w(), H = h_.root_h();
    boost_->pos = {std::round((W - boost_->size.x) * 0.5f), 28};
    // With a boost pill 50 tall the storm notice starts at 28 + 50 + 14 = 92; without one it moves
    // up to 40.
    float storm_y = boost_->visible ? 28 + boost_->size.y + 14 : 40;
    storm_->pos = {std::round((W - storm_->size.x) * 0.5f), storm_y};
    float chest_top = H - 30 - chest_bg_->size.y;
    chest_bg_->pos = {std::round((W - chest_bg_->size.x) * 0.5f), chest_top};
    // With the chest bar, 140 tall, its top is at H - 170 and the card ends at H - 188; without it
    // the card comes down to H - 40.
    float card_bottom = chestbar->visible ? chest_top - 18 : H - 40;
    card_->pos = {std::round((W - card_->size.x) * 0.5f), card_bottom - card_->size.y};
    // The texts wrap at 560, which is 600 less the inset of 20 on both sides. The 4 is the gap
    // between them, 12 the space above and 22 the space below.
    float hint_h = hint_text_->min_height(560) + hint_head_->min_height(560) + 4 + 12 + 22;
    hint_->custom_min = {600, hint_h};
    hint_->size = {600, hint_h};
    // Without a card its least height of 140 is still left free, so the hint doesn't jump when a
    // card of that height appears or goes.
    float hint_bottom = (card_->visible ? card_->pos.y : card_bottom - 140) - 18;
    hint_->pos = {std::round((W - 600) * 0.5f), hint_bottom - hint_h};
    // The banner's middle, not its top, is held at 36 percent of the height, so a title of two
    // lines grows evenly up and down.
    banner_box_->pos = {std::round((W - banner_box_->size.x) * 0.5f),
                        std::round(H * 0.36f - banner_box_->size.y * 0.5f)};
}
