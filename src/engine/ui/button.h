#pragma once
// A pressable box with a text (and an optional picture before it): a style box per state
// (normal, hovered, pressed, disabled), content that moves down while pressed, a press-down
// and a press-up signal for holds, and `pressed` for an ordinary click (released inside).
// Children added to a button (pictures, extra lines) move with its content.
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace qm::ui {

class Button : public Control {
public:
    enum State : unsigned char { Normal, Hover, Pressed, Disabled, STATE_COUNT };

    explicit Button(std::string text = "", int size = 30,
                    text::FontRole font = text::FontRole::Display);

    // Called with every button as it is made, before its owner connects anything: the one place
    // where an app gives all its buttons the same extra behaviour (a click sound) without each
    // owner wiring it. Empty: nothing.
    static std::function<void(Button&)> on_new;

    Signal<> pressed;  // released inside after a press, not disabled
    Signal<int> down;  // a pointer went down on it (the pointer id), even when disabled
    Signal<int> up;    // that pointer was released or taken over by a scrolling list

    StyleBox style[STATE_COUNT];
    void set_style_all(const StyleBox& s);  // the same look in every state
    Vec2 pressed_offset{0, 6};              // content shift while pressed

    void set_text(std::string_view t);
    const std::string& text() const { return text_; }
    void set_font_size(int px);
    int font_size() const { return params_.size; }
    void set_font(text::FontRole f);
    void set_outline(int px, Color c);
    TextLook look;  // text colour, outline colour, shadow
    float disabled_text_alpha = 0.6f;
    // A picture before the text (a coin before a price): at most `icon_w` wide, `icon_gap` px
    // from the text, vertically centred.
    void set_icon(ImageRef img, float w = 0, float gap = 6);
    const ImageRef& icon() const { return icon_; }
    HAlign h_align = HAlign::Center;

    bool disabled = false;
    // While held the button shrinks to this factor of its size and returns on release, each
    // way over `hold_time` seconds (1 = no shrink).
    float hold_scale = 1.0f;
    float hold_time = 0.08f;

    State state() const;
    bool is_held() const { return held_ >= 0; }

    float content_min_width() override;
    float content_min_height(float width) override;
    void draw(Painter& p) override;
    bool on_pointer(const PointerEvent& e) override;
    void on_hover(bool inside) override { hovered_ = inside; }
    void update(float dt) override;
    Vec2 child_offset() const override;

private:
    text::LayoutRef layout();

    std::string text_;
    text::TextParams params_;
    text::LayoutRef layout_;
    ImageRef icon_;
    float icon_w_ = 0, icon_gap_ = 6;
    int held_ = -1;  // pointer holding it
    bool inside_ = false;
    bool hovered_ = false;
};

}  // namespace qm::ui
