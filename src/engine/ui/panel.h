#pragma once
// Boxes: `Panel` draws a style box and stops input (a card must not let a tap fall through to
// the world); `PanelBox` also lays its children out inside the style's content margins, which
// is how rows, pills and cards wrap their contents; `Shade` is a full-screen colour that takes
// every touch and reports a press (tapping beside an open sheet closes it).
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace qm::ui {

class Panel : public Control {
public:
    explicit Panel(const StyleBox& s = {}) : style(s) { filter = InputFilter::Stop; }
    StyleBox style;
    void draw(Painter& p) override { style.draw(p, local_rect()); }
};

class PanelBox : public Panel {
public:
    explicit PanelBox(const StyleBox& s = {}) : Panel(s) {}
    bool is_container() const override { return true; }
    float content_min_width() override;
    float content_min_height(float width) override;
    void arrange() override;
};

class Shade : public Control {
public:
    explicit Shade(Color c = Color{0, 0, 0, 0.5f});
    Color color;
    Signal<> pressed;  // on the touch going down
    void draw(Painter& p) override;
    bool on_pointer(const PointerEvent& e) override;
};

}  // namespace qm::ui
