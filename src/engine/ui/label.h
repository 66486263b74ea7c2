#pragma once
// A text on the 2D layer: font role, size, colour, outline, drop shadow, wrapping or an
// ellipsis at the control's width, and alignment inside its rectangle. The shaped layout is
// kept until the text or a text parameter changes, so drawing an unchanged label only emits
// its glyph quads.
#include <string>
#include <string_view>

#include "engine/text/text_engine.h"
#include "engine/ui/control.h"

namespace qm::ui {

class Label : public Control {
public:
    explicit Label(std::string text = "", int size = 28,
                   text::FontRole font = text::FontRole::Body);

    void set_text(std::string_view t);
    const std::string& text() const { return text_; }
    void set_font(text::FontRole f);
    void set_font_size(int px);
    int font_size() const { return params_.size; }
    text::FontRole font() const { return params_.font; }
    // Outline stroke width in px (the full stroke; half of it lies outside the letters).
    void set_outline(int px, Color c);
    int outline() const { return params_.outline; }
    void set_shadow(Color c, Vec2 offset = {0, 3});
    void set_color(Color c) { look_.color = c; }
    Color color() const { return look_.color; }
    void set_wrap(bool on);
    void set_ellipsis(bool on);
    void set_max_lines(int n);
    void set_line_spacing(float k);
    bool wraps() const { return params_.wrap; }
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;

    const TextLook& look() const { return look_; }
    // The layout as it is drawn at the current width.
    const text::TextLayout& shaped();
    bool truncated() { return shaped().truncated; }

    float content_min_width() override;
    float content_min_height(float width) override;
    void draw(Painter& p) override;

private:
    text::LayoutRef layout_for(float width);
    bool width_bound() const { return params_.wrap || params_.ellipsis; }
    void changed();

    std::string text_;
    text::TextParams params_;
    TextLook look_;
    text::LayoutRef natural_;  // unconstrained: the minimum width of a label that does not wrap
    text::LayoutRef fitted_;
    float fitted_w_ = -1;
    text::LayoutRef probe_;  // the last height-for-width question
    float probe_w_ = -1;
};

}  // namespace qm::ui
