#pragma once
// A bar between a minimum and a maximum with a centred text on it ("3 / 10", "45%").
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace qm::ui {

class ProgressBar : public Control {
public:
    ProgressBar();
    float min_value = 0, max_value = 100, value = 0;
    StyleBox track, fill;
    // Fraction filled, 0..1 (the value held between the ends).
    float ratio() const;

    void set_label(std::string text);
    const std::string& label() const { return label_; }
    int label_size = 18;
    int label_outline = 6;
    TextLook label_look{WHITE, Color::hex(0x0B1A33), TRANSPARENT, {0, 2}};

    float content_min_height(float width) override;
    void draw(Painter& p) override;

private:
    std::string label_;
    text::LayoutRef layout_;
    int layout_size_ = 0, layout_outline_ = -1;
};

}  // namespace qm::ui
