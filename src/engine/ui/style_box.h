#pragma once
// The look of every box in the game: cards, pills, rows, panels and buttons are rounded
// rectangles with a fill (optionally a vertical gradient), a border whose width may differ per
// side (a thick bottom edge makes a button look raised), a soft drop shadow and an optional
// gloss over the top of the face. Inner margins say where a box's content sits.
#include "engine/ui/color.h"
#include "engine/ui/painter.h"

namespace qm::ui {

struct StyleBox {
    Color bg = TRANSPARENT;
    bool gradient = false;
    Color bg_bottom = TRANSPARENT;   // with `gradient`: the colour at the bottom edge
    float radius[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
    float border[4] = {0, 0, 0, 0};  // left, top, right, bottom
    Color border_color = TRANSPARENT;
    Color shadow_color = TRANSPARENT;
    float shadow_size = 0;  // width of the soft edge
    Vec2 shadow_offset{0, 0};
    // Gloss: a soft white band over the top `gloss_height` (a fraction) of the face inside the
    // border, inset by `gloss_inset` px, fading from `gloss` opacity at its top.
    float gloss = 0;
    float gloss_height = 0.42f;
    float gloss_inset = 6;
    float margin[4] = {0, 0, 0, 0};  // content margins: left, top, right, bottom

    // Builders for the common cases.
    static StyleBox flat(Color bg, float radius = 0);
    StyleBox& set_radius(float r);
    StyleBox& set_radius(float tl, float tr, float br, float bl);
    StyleBox& set_border(float w, Color c);
    StyleBox& set_border(float l, float t, float r, float b, Color c);
    StyleBox& set_shadow(Color c, float size, Vec2 offset);
    StyleBox& set_gradient(Color bottom);
    StyleBox& set_margins(float l, float t, float r, float b);
    StyleBox& set_gloss(float opacity, float height = 0.42f, float inset = 6);

    bool visible() const {
        return bg.a > 0 ||
               (border_color.a > 0 && (border[0] + border[1] + border[2] + border[3]) > 0) ||
               (shadow_color.a > 0) || gloss > 0;
    }
    void draw(Painter& p, const Rect& r) const;
};

// The outline of a rounded rectangle with (possibly elliptical) corners, clockwise from the
// top-left corner: `segs` points per corner, so paths of one rect at different insets have
// matching points and can be joined into a band.
void rounded_rect_path(std::vector<Vec2>& out, const Rect& r, const float rx[4], const float ry[4],
                       int segs);

}  // namespace qm::ui
