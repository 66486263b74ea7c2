// The panel's controls: the sheet, its head and scrolling list, and one control per recorded
// row, rebuilt whenever the list changes.
#include <algorithm>
#include <cmath>

#include "game/hud/hud_util.h"
#include "game/hud/hud_view.h"
#include "game/state/game_state.h"

namespace {

namespace ui = qm::ui;
using hudv::box;
using qm::text::FontRole;
using ui::Color;

const Color PANEL_GREY_BLUE = Color::hex(0x4A6378);
const Color LIST_BG = Color::hex(0x244E9C);
constexpr float HEAD_H = 120;

// Replaces the even border and default margins that box() sets: the bottom edge is 7 px against 4
// px elsewhere, which gives the row a raised look.
ui::StyleBox row_box(Color fill, Color border) {
    ui::StyleBox s = box(fill, 20, 4, border, true);
    s.set_border(4, 4, 4, 7, border);
    s.set_margins(14, 12, 16, 14);
    return s;
}

}  // namespace

void Hud::View::build_panel() {
    shade_ = panel_layer->add<ui::Shade>(Color::hex(0x081633, 0.55f));
    shade_->visible = false;
    // The welcome-back summary pays out only through its own button; a stray tap beside the
    // sheet must not throw the money away.
    shade_->pressed.connect([this] {
        if (h_.panel_open == "offline") return;
        h_.close_panel();
    });
    // The bottom corners stay square and the bottom edge has no border because sync_panel runs the
    // sheet down past the root's bottom edge by the inset.
    ui::StyleBox s = ui::StyleBox::flat(C_BLUE, 0);
    s.set_radius(36, 36, 0, 0);
    s.set_border(6, 6, 6, 0, Hud::C_OUT);
    s.set_shadow(Color{0, 0, 0, 0.35f}, 18, {0, -4});
    s.set_gradient(Color::hex(0x2F63C2));
    sheet_ = panel_layer->add<ui::Panel>(s);
    sheet_->visible = false;
    panel_title_ = st.title(sheet_, "", 46, ui::WHITE, 10);
    panel_title_->set_ellipsis(true);
    close_ = sheet_->add<ui::Button>("✕", 40);
    hudv::style_button(*close_, h_.make_button("✕", C_CORAL, C_CORAL_DK, ui::WHITE, 40), h_);
    for (auto& b : close_->style) b.set_margins(0, 0, 0, 8);
    close_->custom_min = {76, 76};
    close_->pressed.connect([this] { h_.close_panel(); });
    ui::StyleBox lb = ui::StyleBox::flat(LIST_BG, 26);
    lb.set_border(4, Hud::C_BLUE_DK);
    list_box_ = sheet_->add<ui::Panel>(lb);
    list_box_->filter = ui::InputFilter::Ignore;
    scroll_ = list_box_->add<ui::Scroll>();
    ui::StyleBox pad = ui::StyleBox::flat(ui::TRANSPARENT);
    // The larger bottom margin lets the last row scroll clear of the list's lower edge.
    pad.set_margins(14, 14, 14, 40);
    auto* content = scroll_->add<ui::PanelBox>(pad);
    content->filter = ui::InputFilter::Ignore;
    rows_ = content->add<ui::VBox>(12);
}

// A hidden panel returns early, so its layout, rows and scroll stay as they were. On the next
// showing the version test catches any list change made meanwhile.
void Hud::View::sync_panel() {
    const hud::PanelModel& pm = h_.panel_;
    shade_->visible = pm.visible;
    sheet_->visible = pm.visible;
    if (!pm.visible) return;
    const float W = h_.root_w(), H = h_.root_h();
    sheet_->pos = {0, H - PANEL_H};
    // The inset only lengthens the sheet downwards. With a root height of 1920 and an inset of 40,
    // it starts at 960 and ends at 1960, while its contents are still laid out within PANEL_H.
    sheet_->size = {W, PANEL_H + h_.inset_b_};
    // Scaling about the middle of the root's bottom edge keeps the sheet seated there while it
    // pops open from 0.9 to full size.
    sheet_->pivot = {W * 0.5f, PANEL_H};
    sheet_->pivot_center = false;
    float a = float(h_.panel_anim_);
    float sc = a < 0.22f ? hud::back_out(a, 0.22f, 0.9f, 1.0f) : 1.0f;
    sheet_->scale = {sc, sc};
    // The fade ends before the pop does: at 0.06 the sheet is half opaque, at 0.12 fully opaque,
    // and the scale settles at 0.22.
    sheet_->modulate.a = std::clamp(a / 0.12f, 0.0f, 1.0f);
    panel_title_->set_text(pm.title);
    panel_title_->pos = {40, 28};
    // Leaves room for the close button. At W = 1080 the title spans 40 to 940 and the button
    // starts at 968.
    panel_title_->size = {W - 40 - 140, 0};
    close_->pos = {W - 36 - 76, 22};
    list_box_->pos = {22, HEAD_H};
    list_box_->size = {W - 44, PANEL_H - HEAD_H - 22};
    scroll_->pos = {6, 6};
    scroll_->size = {list_box_->size.x - 12, list_box_->size.y - 12};
    // Rows are rebuilt before the scroll is handled, so a position set by the HUD is applied to
    // the current list.
    if (rows_version_ != pm.version) rebuild_rows();
    // The scroll position travels both ways. If the HUD's value differs from the last one agreed,
    // the HUD changed it and it is pushed to the control; otherwise the control's own position is
    // read back. With 100 agreed, a HUD reset to 0 is pushed; if the player then drags to 35, the
    // HUD still holds 0, so both values become 35.
    if (h_.list_scroll_ != applied_scroll_) {
        scroll_->set_scroll(h_.list_scroll_);
        applied_scroll_ = h_.list_scroll_;
    } else {
        h_.list_scroll_ = applied_scroll_ = scroll_->scroll();
    }
}

void Hud::View::rebuild_rows() {
    rows_version_ = h_.panel_.version;
    rows_->clear_children();
    // One empty hit list per row must exist before build_row runs, since it indexes straight into
    // row_hits_. Reassigning also drops the entries of the rows just cleared.
    row_hits_.assign(h_.panel_.rows.size(), {});
    for (size_t i = 0; i < h_.panel_.rows.size(); ++i) build_row(i, h_.panel_.rows[i]);
}

// Gives the centre of a row's button, or of one card in a grid row. Returns false and leaves out
// untouched when the index is out of range, the row has nothing to press, the control is gone or
// its centre lies outside the list.
bool Hud::View::row_button_center(size_t i, int card, glm::vec2& out) {
    prepare();
    if (i >= row_hits_.size()) return false;
    const auto& hits = row_hits_[i];
    // A negative card means the row's first control, which for an ordinary row is its only button.
    size_t k = card < 0 ? 0 : size_t(card);
    if (k >= hits.size()) return false;
    ui::Control* c = hits[k].get();
    if (!c) return false;
    ui::Rect r = c->canvas_rect();
    // Rows scrolled out of the list cannot be pressed.
    ui::Rect clip = scroll_->canvas_rect();
    // Only the centre has to be in view: a button 92 px high whose top is 30 px above the list's
    // lower edge is rejected, although part of it still shows.
    float cy = r.y + r.h * 0.5f;
    if (cy < clip.y || cy > clip.y + clip.h) return false;
    out = {r.x + r.w * 0.5f, cy};
    return true;
}

ui::Control* Hud::View::bar(ui::Control* parent, const hud::BarModel& b, float height) {
    auto* pb = parent->add<ui::ProgressBar>();
    pb->custom_min = {0, height};
    pb->min_value = 0;
    pb->max_value = float(b.max);
    pb->value = float(b.value);
    pb->track = ui::StyleBox::flat(Color::hex(0x2B3A4A), height * 0.5f).set_border(2, Hud::C_OUT);
    ui::StyleBox f = ui::StyleBox::flat(b.fill, height * 0.5f);
    f.set_border(0, 0, 0, 4, b.fill.darkened(0.3f));
    pb->fill = f;
    pb->set_label(b.text);
    pb->label_size = 18;
    pb->label_outline = 6;
    return pb;
}

// The button either acts on touch-down and starts a hold, or acts on a completed press, depending
// on the model's on_press_down.
ui::Button* Hud::View::row_button(ui::Control* parent, const hud::PanelRow& r) {
    auto* b = parent->add<ui::Button>();
    hudv::style_button(*b, r.button, h_);
    b->fill_v = ui::SizeFlag::Center;
    if (r.button.on_press_down) {
        // Upgrade buttons act as the finger lands and keep acting while it stays: the hold ends
        // with that finger's release, even when the list is refilled under it.
        std::string id = r.id;
        // The id and callback are copied because r belongs to the panel's row list, which can be
        // replaced after the handler is connected.
        auto cb = r.cb;
        b->down.connect([this, id, cb](int pointer) {
            // The hold is stored by row id, not by button, and its release is registered on the UI
            // root before the callback runs, so neither depends on this button surviving a
            // rebuild.
            h_.hold_ = {true, pointer, id};
            ui.on_release(pointer, [this, pointer](ui::Vec2) {
                // A newer hold may belong to another finger. If finger 1 presses while finger 0
                // holds, lifting finger 0 changes nothing and lifting finger 1 ends the hold.
                if (h_.hold_.finger == pointer) h_.hold_ = {};
            });
            if (cb) cb();
        });
    } else {
        auto cb = r.cb;
        b->pressed.connect([cb] {
            if (cb) cb();
        });
    }
    return b;
}

// Text, button and grid rows return early; the remaining kinds share one boxed layout of picture,
// text and button columns. Pressable controls are recorded in row_hits_[index] for
// row_button_center.
ui::Control* Hud::View::build_row(size_t index, const hud::PanelRow& r) {
    using K = hud::RowKind;
    auto& hits = row_hits_[index];
    if (r.kind == K::Text) {
        auto* l = st.title(rows_, r.title, r.size, ui::WHITE, 7);
        l->set_wrap(true);
        return l;
    }
    if (r.kind == K::Button) {
        auto* b = row_button(rows_, r);
        hits.push_back(b);
        b->custom_min = {0, 92};
        b->fill_h = ui::SizeFlag::Fill;
        return b;
    }
    if (r.kind == K::CostumeGrid) {
        auto* g = rows_->add<ui::Grid>(3, 10, 10);
        g->fill_h = ui::SizeFlag::Center;
        for (size_t i = 0; i < r.cards.size(); ++i) {
            const hud::CostumeCardView& c = r.cards[i];
            auto* b = g->add<ui::Button>();
            // Cards are recorded in model order, so the position in hits equals the index passed
            // to card_cb.
            hits.push_back(b);
            ui::StyleBox s = ui::StyleBox::flat(c.fill, 22);
            float bw = float(c.border_w);
            // A worn card gets an even border; the others get a 10 px bottom edge.
            s.set_border(bw, bw, bw, c.rec.worn ? bw : 10, c.border);
            s.set_gloss(0.14f, 0.3f, 6);
            s.set_shadow(Color{0, 0, 0, 0.3f}, 6, {0, 5});
            b->set_style_all(s);
            b->pressed_offset = {0, 0};
            b->custom_min = {200, 262};
            b->hold_scale = 0.95f;
            auto* pic = b->add<ui::TextureRect>(h_.icons.costume(c.rec.id));
            pic->pos = {25, 12};
            pic->size = {150, 150};
            // Black at 55 %: the picture is a render target with no pixels on the CPU side, so
            // the silhouette is the picture itself multiplied down to black.
            if (c.silhouette) pic->tint = Color{0, 0, 0, 0.55f};
            // The picture covers much of the card, so it must let touches through to the button
            // beneath.
            pic->filter = ui::InputFilter::Ignore;
            auto* name = st.title(b, c.name, 20, ui::WHITE, 7);
            name->set_wrap(true);
            name->h_align = ui::HAlign::Center;
            name->pos = {10, 164};
            name->size = {180, 0};
            auto* foot = st.title(b, c.rec.foot, 22, c.foot_color, 7);
            foot->h_align = ui::HAlign::Center;
            foot->pos = {10, 216};
            foot->size = {180, 0};
            auto fn = r.card_cb;
            int ci = int(i);
            b->pressed.connect([fn, ci] {
                if (fn) fn(ci);
            });
        }
        return g;
    }

    auto* rowbox = rows_->add<ui::PanelBox>(row_box(r.box_fill, r.box_border));
    // Dimming is only a tint; a button in the row is still connected.
    if (r.dimmed) rowbox->modulate = Color{0.78f, 0.80f, 0.85f, 1};
    auto* hb = rowbox->add<ui::HBox>(14);
    // Picture column.
    float pic_w = r.kind == K::Offer ? 110 : 70;
    if (r.kind == K::Offer && r.tex) {
        auto* t = hb->add<ui::TextureRect>(r.tex);
        t->custom_min = {110, 110};
        t->fill_v = ui::SizeFlag::Center;
    } else {
        int px = r.kind == K::Upgrade    ? 46
                 : r.kind == K::Progress ? 48
                 : r.kind == K::Offer    ? 64
                                         : 50;
        auto* ic = hb->add<ui::Label>(r.icon, px, FontRole::Display);
        // The fixed width keeps titles aligned between rows whose icons differ in width. An offer
        // without a texture keeps its 110 px column.
        ic->custom_min.x = pic_w;
        ic->h_align = ui::HAlign::Center;
        ic->fill_v = ui::SizeFlag::Center;
    }
    // Text column.
    auto* v = hb->add<ui::VBox>(6);
    // The text takes the spare width, which pushes the button column to the right edge.
    v->expand_h = true;
    v->fill_v = ui::SizeFlag::Center;
    int title_px = r.kind == K::Offer ? 30 : r.kind == K::Upgrade ? 28 : 27;
    if (r.kind == K::Upgrade && !r.lvl_txt.empty()) {
        auto* th = v->add<ui::HBox>(10);
        auto* t = st.label(th, r.title, title_px, Hud::C_INK, FontRole::Display);
        t->fill_v = ui::SizeFlag::Center;
        ui::StyleBox tag = box(C_BLUE, 14, 3, C_BLUE_DK, false);
        tag.set_margins(10, 2, 10, 4);
        auto* tb = th->add<ui::PanelBox>(tag);
        tb->fill_v = ui::SizeFlag::Center;
        tb->filter = ui::InputFilter::Ignore;
        st.title(tb, r.lvl_txt, 18, ui::WHITE, 6);
    } else {
        auto* t = st.label(v, r.title, title_px, Hud::C_INK, FontRole::Display);
        t->set_wrap(true);
    }
    // Missions show the bar above the sub text; other kinds show the sub text first.
    bool sub_first = r.kind != K::Mission;
    if (sub_first && !r.sub.empty()) {
        int px = r.kind == K::Progress ? 20 : 21;
        auto* s = st.label(v, r.sub, px, PANEL_GREY_BLUE);
        s->set_wrap(true);
    }
    if (r.has_bar) bar(v, r.bar, r.kind == K::Mission ? 24 : 26);
    if (!sub_first && !r.sub.empty()) {
        auto* s = st.label(v, r.sub, 19, PANEL_GREY_BLUE);
        s->set_wrap(true);
    }
    // Button column.
    if (r.has_button) {
        // A button takes precedence over right_title. Rows without one leave hits empty.
        hits.push_back(row_button(hb, r));
    } else if (!r.right_title.empty()) {
        auto* t = st.title(hb, r.right_title, 26, C_GREEN, 8);
        t->fill_v = ui::SizeFlag::Center;
    }
    return rowbox;
}
