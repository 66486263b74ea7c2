/*
 * Shapes a label's text on demand and draws it inside the control's rectangle. Setters that affect
 * shaping call changed(), which drops the cached layouts and invalidates the control's layout;
 * colours and the shadow go straight into look_. Size questions arrive through content_min_width()
 * and content_min_height(), drawing goes through shaped(), and all of them get their text from
 * layout_for() and its caches.
 */
#include "engine/ui/label.h"

#include <cmath>

namespace qm::ui {

Label::Label(std::string text, int size, text::FontRole font) : text_(std::move(text)) {
    params_.size = size;
    params_.font = font;
    filter = InputFilter::Ignore;
}

void Label::changed() {
    natural_.reset();
    fitted_.reset();
    probe_.reset();
    fitted_w_ = probe_w_ = -1;
    invalidate_layout();
}

void Label::set_text(std::string_view t) {
    // Labels are set every frame to what they already show: comparing a view copies nothing.
    if (t == text_) return;
    text_.assign(t);
    changed();
}
void Label::set_font(text::FontRole f) {
    if (params_.font == f) return;
    params_.font = f;
    changed();
}
void Label::set_font_size(int px) {
    if (params_.size == px) return;
    params_.size = px;
    changed();
}
void Label::set_outline(int px, Color c) {
    // Colour plays no part in shaping, so it is stored before the early return and takes effect
    // even when the stroke width is unchanged.
    look_.outline_color = c;
    if (params_.outline == px) return;
    params_.outline = px;
    changed();
}
void Label::set_shadow(Color c, Vec2 offset) {
    look_.shadow_color = c;
    look_.shadow_offset = offset;
}
void Label::set_wrap(bool on) {
    if (params_.wrap == on) return;
    params_.wrap = on;
    changed();
}
void Label::set_ellipsis(bool on) {
    if (params_.ellipsis == on) return;
    params_.ellipsis = on;
    changed();
}
void Label::set_max_lines(int n) {
    if (params_.max_lines == n) return;
    params_.max_lines = n;
    changed();
}
void Label::set_line_spacing(float k) {
    if (params_.line_spacing == k) return;
    params_.line_spacing = k;
    changed();
}

text::LayoutRef Label::layout_for(float width) {
    if (!width_bound()) {
        if (!natural_) natural_ = text::TextEngine::get().layout(text_, params_);
        return natural_;
    }
    // Whole widths let close questions share one layout: 120.7 and 120.2 both become 120. The
    // minimum of 1 covers zero and negative widths.
    width = std::max(1.0f, std::floor(width));
    if (fitted_ && fitted_w_ == width) return fitted_;
    if (probe_ && probe_w_ == width) return probe_;
    text::TextParams p = params_;
    p.max_width = width;
    probe_ = text::TextEngine::get().layout(text_, p);
    probe_w_ = width;
    return probe_;
}

const text::TextLayout& Label::shaped() {
    const float w = std::max(size.x, min_width());
    if (!width_bound()) return *layout_for(0);
    const float fw = std::max(1.0f, std::floor(w));
    if (!fitted_ || fitted_w_ != fw) {
        // If this width was just measured, layout_for() hands back probe_ and nothing is shaped
        // twice. Holding it in fitted_ lets later questions at other widths replace probe_ without
        // losing the drawn layout.
        fitted_ = layout_for(fw);
        fitted_w_ = fw;
    }
    return *fitted_;
}

float Label::content_min_width() {
    // A label that wraps or cuts itself adapts to any width it is given.
    if (width_bound()) return 0;
    return layout_for(0)->width;
}

float Label::content_min_height(float width) {
    return layout_for(width)->height;
}

void Label::draw(Painter& p) {
    if (text_.empty()) return;
    const text::TextLayout& L = shaped();
    Vec2 at{0, 0};
    if (v_align == VAlign::Center) at.y = std::round((size.y - L.height) * 0.5f);
    if (v_align == VAlign::Bottom) at.y = size.y - L.height;
    p.text(L, at, look_, h_align, size.x);
}

}  // namespace qm::ui
