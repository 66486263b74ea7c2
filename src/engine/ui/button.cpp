/*
 * Turns pointer events into a pressed look and click signals, and draws the face, icon and text.
 * on_pointer records which pointer holds the button and whether it is inside, and state derives
 * the look from those fields on demand. Setters drop the cached text layout when a text parameter
 * really changes, and the next measure or draw builds it again. update eases press_scale, which
 * Control folds into the transform.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

std::function<void(Button&)> Button::on_new;

Button::Button(std::string text, int size, text::FontRole font) : text_(std::move(text)) {
    params_.size = size;
    params_.font = font;
    filter = InputFilter::Stop;
    pivot_center = true;
    // Runs inside the constructor, before a shared pointer owns the button, so the hook must not
    // call shared_from_this or make a Weak handle.
    if (on_new) on_new(*this);
}

void Button::set_style_all(const StyleBox& s) {
    for (StyleBox& st : style) st = s;
}

void Button::set_text(std::string_view t) {
    // Labels are set every frame to what they already show: comparing a view copies nothing.
    if (t == text_) return;
    text_.assign(t);
    layout_.reset();
    invalidate_layout();
}
void Button::set_font_size(int px) {
    if (px == params_.size) return;
    params_.size = px;
    layout_.reset();
    invalidate_layout();
}
void Button::set_font(text::FontRole f) {
    if (f == params_.font) return;
    params_.font = f;
    layout_.reset();
    invalidate_layout();
}
void Button::set_outline(int px, Color c) {
    look.outline_color = c;
    if (px == params_.outline) return;
    params_.outline = px;
    layout_.reset();
}
void Button::set_icon(ImageRef img, float w, float gap) {
    icon_ = std::move(img);
    // Without a width the icon is 1.35 times the current font size, 40.5 for size 30; a later
    // set_font_size leaves it alone.
    icon_w_ = w > 0 ? w : params_.size * 1.35f;
    icon_gap_ = gap;
    invalidate_layout();
}

text::LayoutRef Button::layout() {
    if (!layout_) layout_ = text::TextEngine::get().layout(text_, params_);
    return layout_;
}

Button::State Button::state() const {
    if (disabled) return Disabled;
    // A held pointer that slides off shows as hovered or normal, and as pressed again when it
    // returns.
    if (held_ >= 0 && inside_) return Pressed;
    if (hovered_) return Hover;
    return Normal;
}

float Button::content_min_width() {
    // Margins come from the Normal style in every state, so a press or hover cannot change the
    // layout.
    const StyleBox& s = style[Normal];
    float w = text_.empty() ? 0 : layout()->width;
    if (icon_) w += icon_w_ + (text_.empty() ? 0 : icon_gap_);
    return w + s.margin[0] + s.margin[2];
}

float Button::content_min_height(float width) {
    (void)width;
    const StyleBox& s = style[Normal];
    float h = text_.empty() ? 0 : layout()->height;
    if (icon_ && icon_->w > 0) h = std::max(h, icon_w_ * float(icon_->h) / float(icon_->w));
    return h + s.margin[1] + s.margin[3];
}

Vec2 Button::child_offset() const {
    return state() == Pressed ? pressed_offset : Vec2{};
}

void Button::draw(Painter& p) {
    const State st = state();
    style[st].draw(p, local_rect());
    const Vec2 off = child_offset();
    const StyleBox& s = style[st];
    // Content is centred in the face above the bottom border, so a thick bottom edge reads as
    // the button's side rather than shifting its label.
    const float face_top = s.border[1], face_bottom = size.y - s.border[3];
    // With height 100, a top border of 4 and a bottom one of 16, the face runs from 4 to 84 and
    // the content centres on 44, not 50.
    const float cy = (face_top + face_bottom) * 0.5f + off.y;
    float content_w = 0;
    text::LayoutRef L = text_.empty() ? nullptr : layout();
    if (L) content_w += L->width;
    float iw = 0, ih = 0;
    if (icon_ && icon_->w > 0) {
        iw = icon_w_;
        ih = iw * float(icon_->h) / float(icon_->w);
        content_w += iw + (L ? icon_gap_ : 0);
    }
    float x = h_align == HAlign::Left    ? s.margin[0]
              : h_align == HAlign::Right ? size.x - s.margin[2] - content_w
                                         : std::round((size.x - content_w) * 0.5f);
    x += off.x;
    const Color keep = p.modulate;
    if (st == Disabled) p.modulate.a *= disabled_text_alpha;
    if (iw > 0) {
        p.image(icon_.get(), {x, cy - ih * 0.5f, iw, ih}, WHITE);
        x += iw + icon_gap_;
    }
    if (L) p.text(*L, {x, std::round(cy - L->height * 0.5f)}, look);
    p.modulate = keep;
}

bool Button::on_pointer(const PointerEvent& e) {
    gui_input.emit(e);
    switch (e.type) {
        case PointerEvent::Down:
            if (held_ >= 0) return true;  // a second finger on a held button changes nothing
            held_ = e.pointer;
            inside_ = true;
            down.emit(e.pointer);
            return true;
        case PointerEvent::Move:
            if (e.pointer == held_) inside_ = e.inside;
            return true;
        case PointerEvent::Up:
        case PointerEvent::Cancel: {
            if (e.pointer != held_) return true;
            // Decided before up is emitted, so a handler that changes disabled does not alter this
            // click. Cancel emits up but never pressed.
            const bool click = e.type == PointerEvent::Up && e.inside && !disabled;
            // Cleared first so that handlers of up and pressed see the button as released.
            held_ = -1;
            inside_ = false;
            // The handlers may free this button: keep it alive until they return.
            auto self = shared_from_this();
            up.emit(e.pointer);
            if (click && !freed()) pressed.emit();
            return true;
        }
    }
    return true;
}

void Button::update(float dt) {
    if (hold_scale == 1.0f && press_scale == 1.0f) return;
    const float target = held_ >= 0 ? hold_scale : 1.0f;
    // The full travel takes hold_time: with hold_scale 0.9, hold_time 0.08 and dt 0.016 the step
    // is 0.02, five frames each way. The min and max below stop it from overshooting the target.
    const float step = hold_time > 0 ? std::fabs(1.0f - hold_scale) * dt / hold_time : 1.0f;
    if (press_scale < target)
        press_scale = std::min(target, press_scale + step);
    else
        press_scale = std::max(target, press_scale - step);
}

}  // namespace qm::ui
