/*
 * Builds rounded outlines and paints a box from them, back to front: shadow, face, border band,
 * gloss. The setters only store values; draw() derives the rest on each call, so a style can
 * change freely between draws. All outlines in one draw() use the same segment count, which gives
 * them equal point counts and lets two of them be joined point by point into a band. The working
 * buffers are thread-local and refilled before use, so they save allocations and carry no state
 * from one box to the next.
 */
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::ui {
namespace {
constexpr float CORNER_PI = std::numbers::pi_v<float>;
}

// Writes 4 · (segs + 1) points, replacing what out held. Zero radii put a corner's points all on
// the corner itself, so a square corner still pairs with a round one. The radii must already fit
// the rectangle; nothing is limited here.
void rounded_rect_path(std::vector<Vec2>& out, const Rect& r, const float rx[4], const float ry[4],
                       int segs) {
    out.clear();
    // Corner centres and start angles: top-left (180°..270°), top-right, bottom-right,
    // bottom-left, walking clockwise on screen.
    const float cx[4] = {r.x + rx[0], r.x + r.w - rx[1], r.x + r.w - rx[2], r.x + rx[3]};
    const float cy[4] = {r.y + ry[0], r.y + ry[1], r.y + r.h - ry[2], r.y + r.h - ry[3]};
    // A quarter circle's unit points for this segment count, computed once per count.
    segs = std::clamp(segs, 0, 32);
    // The 33 slots match the clamp to 0..32 above. Each thread fills its own table, so no lock is
    // needed.
    thread_local std::vector<Vec2> table[33];
    std::vector<Vec2>& unit = table[segs];
    if (unit.empty())
        for (int i = 0; i <= segs; ++i) {
            // With segs 0 the loop still runs once, and the max keeps that from dividing by zero.
            const float a = (CORNER_PI * 0.5f) * float(i) / float(std::max(1, segs));
            unit.push_back({std::cos(a), std::sin(a)});
        }
    // Corner c starts at angle 180° + 90°·c: rotate the quarter by c quarter turns.
    for (int c = 0; c < 4; ++c)
        for (const Vec2& u : unit) {
            float x = u.x, y = u.y;
            // One pass turns (x, y) into (-y, x), a clockwise quarter on a screen whose y points
            // down. Corner 0 takes two passes: (1, 0) becomes (-1, 0), the left end of the
            // top-left arc, and (0, 1) becomes (0, -1), its top end.
            for (int k = 0; k < (c + 2) % 4; ++k) {
                const float t = x;
                x = -y;
                y = t;
            }
            out.push_back({cx[c] + x * rx[c], cy[c] + y * ry[c]});
        }
}

StyleBox StyleBox::flat(Color bg, float radius) {
    StyleBox s;
    s.bg = bg;
    s.set_radius(radius);
    return s;
}
// The setters return the box itself, so calls can be chained after flat().
StyleBox& StyleBox::set_radius(float r) {
    return set_radius(r, r, r, r);
}
StyleBox& StyleBox::set_radius(float tl, float tr, float br, float bl) {
    radius[0] = tl;
    radius[1] = tr;
    radius[2] = br;
    radius[3] = bl;
    return *this;
}
StyleBox& StyleBox::set_border(float w, Color c) {
    return set_border(w, w, w, w, c);
}
StyleBox& StyleBox::set_border(float l, float t, float r, float b, Color c) {
    border[0] = l;
    border[1] = t;
    border[2] = r;
    border[3] = b;
    border_color = c;
    return *this;
}
StyleBox& StyleBox::set_shadow(Color c, float size, Vec2 offset) {
    shadow_color = c;
    shadow_size = size;
    shadow_offset = offset;
    return *this;
}
// bg stays the colour at the top. The face is then painted even if bg is fully transparent, since
// draw() tests the gradient flag as well.
StyleBox& StyleBox::set_gradient(Color bottom) {
    gradient = true;
    bg_bottom = bottom;
    return *this;
}
StyleBox& StyleBox::set_margins(float l, float t, float r, float b) {
    margin[0] = l;
    margin[1] = t;
    margin[2] = r;
    margin[3] = b;
    return *this;
}
StyleBox& StyleBox::set_gloss(float opacity, float height, float inset) {
    gloss = opacity;
    gloss_height = height;
    gloss_inset = inset;
    return *this;
}

void StyleBox::draw(Painter& p, const Rect& r) const {
    if (r.w <= 0 || r.h <= 0) return;
    // Radii never exceed half the side, so opposite corners cannot cross.
    float rad[4];
    // A 100 x 40 box with radius 30 is drawn with radius 20, which makes its short sides half
    // circles.
    const float lim = std::min(r.w, r.h) * 0.5f;
    for (int i = 0; i < 4; ++i) rad[i] = std::clamp(radius[i], 0.0f, lim);
    // Corner detail follows the radius in window pixels (the fringe is one window pixel).
    const float maxr = std::max({rad[0], rad[1], rad[2], rad[3]}) * p.xform.scale_factor() /
                       std::max(1.0f, p.fringe);
    // A radius of 20 gives int(8.9) = 8 segments, a radius of 1 is raised to 3, and one of 100 is
    // held at 14. At half a pixel or less a single point per corner will do.
    const int segs = maxr <= 0.5f ? 0 : std::clamp(int(std::sqrt(maxr) * 2.0f), 3, 14);

    thread_local std::vector<Vec2> outer, inner, shadow_in, shadow_out;
    rounded_rect_path(outer, r, rad, rad, segs);
    const size_t n = outer.size();

    if (shadow_color.a > 0) {
        Rect sr{r.x + shadow_offset.x, r.y + shadow_offset.y, r.w, r.h};
        rounded_rect_path(shadow_in, sr, rad, rad, segs);
        const float s = std::max(0.0f, shadow_size);
        float grow[4];
        // Growing the radii by the same s as the rectangle keeps both arcs on one centre, so the
        // soft edge is s wide around the corners too: radius 10 with s = 8 gives 18.
        for (int i = 0; i < 4; ++i) grow[i] = rad[i] + s;
        rounded_rect_path(shadow_out, {sr.x - s, sr.y - s, sr.w + 2 * s, sr.h + 2 * s}, grow, grow,
                          segs);
        // A soft edge: full strength at the (offset) box outline, nothing `s` outside it.
        thread_local std::vector<Color> cin, cout;
        cin.assign(n, shadow_color);
        cout.assign(n, shadow_color.with_alpha(0));
        // Without a soft edge both outlines coincide and there is no band to fill.
        if (s > 0) p.fill_between(shadow_in, shadow_out, cin, cout);
        p.fill_convex_hard(shadow_in, cin);
    }

    const float bl = std::max(0.0f, border[0]), bt = std::max(0.0f, border[1]);
    const float br = std::max(0.0f, border[2]), bb = std::max(0.0f, border[3]);
    const bool has_border = border_color.a > 0 && (bl + bt + br + bb) > 0;
    // The face inside the border. Borders wider than the box leave it with zero size instead of a
    // negative one.
    const Rect ir{r.x + bl, r.y + bt, std::max(0.0f, r.w - bl - br), std::max(0.0f, r.h - bt - bb)};
    thread_local std::vector<Color> c;
    // Returns a reference to the shared buffer c, which the next call overwrites. The gradient
    // runs over the full height of r, not the inner rectangle: with a 10 px top border on a box
    // 100 high, the face starts at t = 0.1.
    auto fill_colors = [&](const std::vector<Vec2>& pts) -> const std::vector<Color>& {
        c.resize(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            const float t =
                gradient && r.h > 0 ? std::clamp((pts[i].y - r.y) / r.h, 0.0f, 1.0f) : 0;
            c[i] = gradient ? bg.lerp(bg_bottom, t) : bg;
        }
        return c;
    };

    if (has_border) {
        // Inner corners are ellipses: a corner of radius 20 with a 4 px side and a 10 px bottom
        // edge has an inner corner 16 wide and 10 high.
        const float side_x[4] = {bl, br, br, bl}, side_y[4] = {bt, bt, bb, bb};
        float irx[4], iry[4];
        for (int i = 0; i < 4; ++i) {
            irx[i] = std::max(0.0f, rad[i] - side_x[i]);
            iry[i] = std::max(0.0f, rad[i] - side_y[i]);
        }
        rounded_rect_path(inner, ir, irx, iry, segs);
        if (bg.a > 0 || gradient) p.fill_convex_hard(inner, fill_colors(inner));
        thread_local std::vector<Color> bc;
        bc.assign(n, border_color);
        // Point i of inner pairs with point i of outer. A side without a border gives a band of no
        // width there.
        p.fill_between(inner, outer, bc, bc);
    } else if (bg.a > 0 || gradient) {
        p.fill_convex_aa(outer, fill_colors(outer));
    }

    if (gloss > 0 && ir.w > 2 * gloss_inset && ir.h > 2 * gloss_inset) {
        // For a face of 200 x 60, an inset of 6 and a height of 0.42, the band is 188 wide and 54
        // · 0.42 = 22.7 high.
        const Rect gr{ir.x + gloss_inset, ir.y + gloss_inset, ir.w - 2 * gloss_inset,
                      (ir.h - gloss_inset) * gloss_height};
        float gr_r[4];
        for (int i = 0; i < 4; ++i) gr_r[i] = std::max(0.0f, rad[i] - gloss_inset - border[0]);
        // The lower corners are held to 30% of the band's height, 6.8 in that example, so they
        // stay flatter than the upper ones on a low band.
        gr_r[2] = gr_r[3] = std::min(gr_r[2], gr.h * 0.3f);
        thread_local std::vector<Vec2> gp;
        rounded_rect_path(gp, gr, gr_r, gr_r, segs);
        thread_local std::vector<Color> gc;
        gc.resize(gp.size());
        for (size_t i = 0; i < gp.size(); ++i) {
            const float t = gr.h > 0 ? std::clamp((gp[i].y - gr.y) / gr.h, 0.0f, 1.0f) : 0;
            // The opacity falls evenly to a quarter at the lower edge: a gloss of 0.4 ends at 0.1.
            gc[i] = Color{1, 1, 1, gloss * (1.0f - 0.75f * t)};
        }
        p.fill_convex_aa(gp, gc);
    }
}

}  // namespace qm::ui
