/*
 * Sizes and arranges boxes whose children all get the same inner rectangle, the control's size
 * less the style's margins, so several children overlap rather than follow one another; also
 * paints a plain shade.
 */
#include "engine/ui/panel.h"

#include <algorithm>

namespace qm::ui {

float PanelBox::content_min_width() {
    float w = 0;
    for (Control* c : layout_children()) w = std::max(w, c->min_width());
    return w + style.margin[0] + style.margin[2];
}

// Children are measured at the inner width because their height may depend on it: width 200 with
// side margins of 12 gives them 176.
float PanelBox::content_min_height(float width) {
    const float inner = std::max(0.0f, width - style.margin[0] - style.margin[2]);
    float h = 0;
    for (Control* c : layout_children()) h = std::max(h, c->min_height(inner));
    return h + style.margin[1] + style.margin[3];
}

void PanelBox::arrange() {
    const float x = style.margin[0], y = style.margin[1];
    const float w = std::max(0.0f, size.x - style.margin[0] - style.margin[2]);
    const float h = std::max(0.0f, size.y - style.margin[1] - style.margin[3]);
    for (Control* c : layout_children()) fit_child(*c, x, y, w, h);
}

Shade::Shade(Color c) : color(c) {
    filter = InputFilter::Stop;
    set_full_rect();
}

void Shade::draw(Painter& p) {
    p.fill_rect(local_rect(), color);
}

bool Shade::on_pointer(const PointerEvent& e) {
    gui_input.emit(e);
    if (e.type == PointerEvent::Down) pressed.emit();
    return true;
}

}  // namespace qm::ui
