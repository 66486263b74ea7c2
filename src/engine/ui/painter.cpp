/*
 * Turns shapes, pictures and laid-out text into the vertices, indices and commands of a
 * DrawList2D. Each primitive calls begin() to extend the last command or open a new one, appends
 * vertices already transformed by xform, and then adds triangles with tri(), which counts them
 * through the pointer begin() has set. Solid shapes sample a white texel, so neighbouring shapes
 * can share a command. Most outlines pass through fill_path(), which adds the soft edge and, with
 * fill_between(), uses the shared scratch vectors; their contents last only until the next shape.
 */
#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::ui {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Twice the signed area of triangle abc. With y pointing down it is positive when a, b, c turn
// clockwise on screen, and zero when they lie on one line.
float cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive for the same winding as cross(): (0,0), (1,0), (1,1), (0,1) gives +1. For
// an empty polygon j wraps round, but the loop never runs.
float signed_area(const std::vector<Vec2>& p) {
    float s = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        s += p[j].x * p[i].y - p[i].x * p[j].y;
    return s * 0.5f;
}

// Compares the direction of the turn at each corner: one clear turn against the first one found
// makes the shape concave. This is enough only for polygons that do not cross themselves.
bool is_convex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    if (n < 4) return true;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c3 = p[(i + 2) % n];
        const float c = cross(a, b, c3);
        // Nearly straight runs (the sides between rounded corners) and repeated points are
        // neither way; only a clear turn counts.
        if (std::fabs(c) <= 1e-3f * ((b - a).length() * (c3 - b).length()) + 1e-6f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

// Outward unit normals at each vertex (miter direction, length limited), for a polygon of
// either winding.
void vertex_normals(const std::vector<Vec2>& p, std::vector<Vec2>& vn, bool closed = true) {
    const size_t n = p.size();
    // Edge normals go into `vn` first and are then turned into vertex normals in place;
    // the one that wraps round is kept aside.
    std::vector<Vec2>& en = vn;
    en.resize(n);
    const float orient = signed_area(p) >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = p[(i + 1) % n] - p[i];
        float l = d.length();
        if (l < 1e-6f) {
            en[i] = {0, 0};
            continue;
        }
        d = d * (1.0f / l);
        // For a positive (counter-clockwise in y-up terms) polygon the outward normal is (dy, -dx).
        en[i] = Vec2{d.y, -d.x} * orient;
    }
    const Vec2 last_edge = n ? en[n - 1] : Vec2{};
    // Vertex i needs the normals of edges i-1 and i, but slot i-1 has already been overwritten by
    // then, so prev carries the old edge normal along.
    Vec2 prev = last_edge;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = prev, b = en[i];
        prev = en[i];
        // On an open path the first and last points have one real edge each; the edge joining the
        // last point to the first must not bend their normals.
        if (!closed && i == 0) a = b;
        if (!closed && i == n - 1) b = a;
        // A zero normal marks an edge between repeated points, so the vertex takes the direction
        // of its other edge.
        if (a.x == 0 && a.y == 0) a = b;
        if (b.x == 0 && b.y == 0) b = a;
        Vec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // Dividing the averaged normal by its squared length makes an offset of h move both edges
        // by exactly h. At a right angle the average (0.5, 0.5) has d2 = 0.5 and becomes (1, 1).
        // Near a hairpin d2 approaches 0, so the 0.25 floor holds the length to 2 at most.
        float d2 = m.x * m.x + m.y * m.y;
        if (d2 > 1e-6f) {
            float inv = 1.0f / std::max(d2, 0.25f);  // miter, limited to twice the width
            m = m * inv;
        }
        vn[i] = m;
    }
}

// Ear clipping; returns index triples. Good enough for the few dozen points of UI shapes.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& p) {
    std::vector<uint32_t> out;
    const size_t n = p.size();
    if (n < 3) return out;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
    const float orient = signed_area(p) >= 0 ? 1.0f : -1.0f;
    // A backstop only: each pass clips one corner or leaves the loop, so about n passes are
    // enough.
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i],
                           c = idx[(i + 1) % idx.size()];
            // A corner that turns inward or runs straight cannot be an ear. Multiplying by orient
            // makes the test work for both windings.
            if (cross(p[a], p[b], p[c]) * orient <= 0) continue;
            bool inside = false;
            for (uint32_t k : idx) {
                if (k == a || k == b || k == c) continue;
                // A point on the border of the candidate blocks it just like one inside, since the
                // test includes zero.
                if (cross(p[a], p[b], p[k]) * orient >= 0 &&
                    cross(p[b], p[c], p[k]) * orient >= 0 &&
                    cross(p[c], p[a], p[k]) * orient >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            // Only the tip b leaves the outline; a and c stay and become neighbours. The scan then
            // restarts from the first corner, because their angles have changed.
            idx.erase(idx.begin() + long(i));
            cut = true;
            break;
        }
        if (!cut) break;  // degenerate input: fan the rest rather than loop
    }
    // Normally three corners remain and this adds the last triangle, giving n - 2 in all. After an
    // early break it fans whatever is left.
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

// The radius is in canvas pixels, so callers multiply by the scale first. A radius of 28 gives 16
// + 10 = 26 segments, 2 gives the minimum of 12 and 200 the maximum of 128.
int circle_segments(float r_canvas) {
    return std::clamp(int(r_canvas * 0.6f) + 10, 12, 128);
}

}  // namespace

Rect Rect::intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The right-hand map is applied first: translate(10, 0) * scale(2, 2) takes (3, 0) to (6, 0) and
// then to (16, 0).
Xform Xform::operator*(const Xform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Xform Xform::inverse() const {
    const float det = a * d - b * c;
    // A map that flattens the plane has no inverse. The all-zero result sends every point to the
    // origin instead of dividing by almost nothing.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float id = 1.0f / det;
    Xform r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is undone in the inverted axes, so the linear part must be ready first. For
    // scale 2 and tx = 10 this gives a = 0.5, tx = -5, and 16 maps back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Xform Xform::rotate(float rad) {
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs, sn, -sn, cs, 0, 0};
}

// Clips are canvas rectangles and are not run through xform. Storing the intersection means a
// nested clip can only shrink the area, and pop_clip() restores the outer one as it was.
void Painter::push_clip(const Rect& r) {
    clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
}
void Painter::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}
// Without a clip nothing is out. With one, a rectangle that merely touches its edge, or has no
// area, counts as out.
bool Painter::clipped_out(const Rect& r) const {
    if (clips_.empty()) return false;
    const Rect i = clips_.back().intersect(r);
    return i.w <= 0 || i.h <= 0;
}

uint32_t Painter::col(Color c) const {
    const Color m = c * modulate;
    return pack_rgba(m.r, m.g, m.b, m.a);
}

void Painter::white_uv(float& u, float& v) {
    // The texel is fetched on first use and kept for the life of this Painter.
    if (!white_) text::TextEngine::get().white_texel(white_, wu_, wv_);
    u = wu_;
    v = wv_;
}

void Painter::begin(const Image* img, bool additive) {
    if (!img) {
        float u, v;
        // Called for its side effect of filling white_; the coordinates are not needed here.
        white_uv(u, v);
        img = white_;
    }
    const bool clip = !clips_.empty();
    const Rect cr = clip ? clips_.back() : Rect{};
    if (!out_.cmds.empty()) {
        DrawCmd2D& last = out_.cmds.back();
        const bool same_clip =
            last.clip == clip && (!clip || (last.clip_rect.x == cr.x && last.clip_rect.y == cr.y &&
                                            last.clip_rect.w == cr.w && last.clip_rect.h == cr.h));
        // Only the last command can grow, because its indices must stay one unbroken run and the
        // drawing order must hold. Image, blending and clip all have to match.
        if (last.image == img && last.additive == additive && same_clip) {
            count_ = &last.index_count;
            return;
        }
    }
    DrawCmd2D cmd;
    cmd.image = img;
    cmd.first_index = uint32_t(out_.indices.size());
    cmd.clip = clip;
    cmd.clip_rect = {cr.x, cr.y, cr.w, cr.h};
    cmd.additive = additive;
    out_.cmds.push_back(cmd);
    // Taken from the list after the push, as cmd was only copied into it. Since tri() adds to this
    // counter, begin() has to run before the first triangle of a shape.
    count_ = &out_.cmds.back().index_count;
}

void Painter::fill_convex_hard(const std::vector<Vec2>& pts, const std::vector<Color>& colors) {
    if (pts.size() < 3) return;
    begin(nullptr);
    float u, v;
    white_uv(u, v);
    const uint32_t base = uint32_t(out_.verts.size());
    for (size_t i = 0; i < pts.size(); ++i) vert(xform.apply(pts[i]), u, v, col(colors[i]));
    // A fan from the first point, right for convex shapes only: four points give (0, 1, 2) and (0,
    // 2, 3).
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) tri(base, base + i, base + i + 1);
}

void Painter::fill_convex_aa(const std::vector<Vec2>& pts, const std::vector<Color>& colors) {
    if (colors.size() < pts.size()) return;
    fill_path(pts.data(), pts.size(), colors.data(), WHITE, true);
}

void Painter::fill_between(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer,
                           const std::vector<Color>& inner_col,
                           const std::vector<Color>& outer_col) {
    // Points are paired by index, and any extra ones in the longer path are ignored. Both colour
    // lists need an entry for each pair.
    const size_t n = std::min(inner.size(), outer.size());
    if (n < 3) return;
    begin(nullptr);
    float u, v;
    white_uv(u, v);
    std::vector<Vec2>& oc = sp_;
    oc.resize(n);
    for (size_t i = 0; i < n; ++i) oc[i] = xform.apply(outer[i]);
    std::vector<Vec2>& nrm = sn_;
    // Normals are taken after the transform, so the fringe keeps its canvas width whatever the
    // scale.
    vertex_normals(oc, nrm);
    const uint32_t base = uint32_t(out_.verts.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t oc_ = col(outer_col[i]);
        // Three vertices per point: the inner path, the outer path drawn in by half a fringe, and
        // the outer path pushed out by half a fringe with zero alpha. The index arithmetic below
        // relies on this order.
        vert(xform.apply(inner[i]), u, v, col(inner_col[i]));
        vert(oc[i] - nrm[i] * (fringe * 0.5f), u, v, oc_);
        vert(oc[i] + nrm[i] * (fringe * 0.5f), u, v, oc_ & 0x00FFFFFFu);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % uint32_t(n);
        const uint32_t a = base + i * 3, b = base + j * 3;
        tri(a, a + 1, b + 1);
        tri(a, b + 1, b);
        tri(a + 1, a + 2, b + 2);
        tri(a + 1, b + 2, b + 1);
    }
}

void Painter::fill_polygon(const std::vector<Vec2>& pts, Color color) {
    fill_path(pts.data(), pts.size(), nullptr, color);
}

void Painter::fill_polygon(const std::vector<Vec2>& pts, const std::vector<Color>& colors) {
    if (colors.size() < pts.size()) return;
    fill_path(pts.data(), pts.size(), colors.data(), WHITE);
}

void Painter::fill_path(const Vec2* pts_in, size_t n, const Color* colors, Color uniform,
                        bool known_convex) {
    if (n < 3) return;
    begin(nullptr);
    float u, v;
    white_uv(u, v);
    // The input must not be one of the scratch vectors, because p is written while pts_in is still
    // being read.
    std::vector<Vec2>& p = sp_;
    p.resize(n);
    for (size_t i = 0; i < n; ++i) p[i] = xform.apply(pts_in[i]);
    std::vector<Vec2>& nrm = sn_;
    vertex_normals(p, nrm);
    const float h = fringe * 0.5f;
    const uint32_t base = uint32_t(out_.verts.size());
    std::vector<Vec2>& inner = si_;
    inner.resize(n);
    const uint32_t cu = col(uniform);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = colors ? col(colors[i]) : cu;
        // The fringe straddles the true edge. With fringe 1, the corner (0, 0) of a rectangle gets
        // a solid vertex at (0.5, 0.5) and a clear one at (-0.5, -0.5). The mask clears only the
        // alpha byte, so the colour itself stays the same across the fade.
        inner[i] = p[i] - nrm[i] * h;
        vert(inner[i], u, v, c);
        vert(p[i] + nrm[i] * h, u, v, c & 0x00FFFFFFu);
    }
    if (known_convex || is_convex(p)) {
        // Solid vertices have even offsets and clear ones odd, hence the steps of two.
        for (uint32_t i = 1; i + 1 < n; ++i) tri(base, base + i * 2, base + (i + 1) * 2);
    } else {
        // The inset points are cut up, not the originals, as those are the vertices the triangles
        // use. The returned numbers index points, so they are doubled too.
        const std::vector<uint32_t> t = triangulate(inner);
        for (size_t q = 0; q + 2 < t.size(); q += 3)
            tri(base + t[q] * 2, base + t[q + 1] * 2, base + t[q + 2] * 2);
    }
    // One quad per side joins the solid edge to the clear one, and the modulo closes the outline.
    // A rectangle ends up with 8 vertices and 2 + 8 triangles.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % uint32_t(n);
        tri(base + i * 2, base + i * 2 + 1, base + j * 2 + 1);
        tri(base + i * 2, base + j * 2 + 1, base + j * 2);
    }
}

void Painter::fill_rect(const Rect& r, Color color) {
    const Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    fill_path(q, 4, nullptr, color, true);
}

void Painter::fill_circle(Vec2 c, float radius, Color color) {
    if (radius <= 0) return;
    const int n = circle_segments(radius * xform.scale_factor());
    // A buffer of its own rather than a scratch vector, since fill_path() overwrites those while
    // reading these points.
    thread_local std::vector<Vec2> pts;
    pts.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2 * PI * i / n;
        pts[size_t(i)] = {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
    }
    fill_path(pts.data(), pts.size(), nullptr, color, true);
}

void Painter::line(Vec2 a, Vec2 b, float width, Color color) {
    polyline({a, b}, width, color);
}

void Painter::polyline(const std::vector<Vec2>& pts, float width, Color color, bool closed) {
    if (pts.size() < 2 || width <= 0) return;
    const float hw = width * 0.5f;
    // An open path of four points has three segments, a closed one four; only the closed one
    // reaches the wrap in the modulo below.
    const size_t segs = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 d = b - a;
        const float l = d.length();
        // Repeated points give no direction to widen along.
        if (l < 1e-6f) continue;
        d = d * (1.0f / l);
        const Vec2 nn{-d.y * hw, d.x * hw};
        const Vec2 quad[4] = {a + nn, b + nn, b - nn, a - nn};
        fill_path(quad, 4, nullptr, color, true);
    }
    // Round joins and caps: small discs where segments meet. Cheap, and lines in the game are
    // opaque paths and rules, where the overlap does not show.
    if (width * xform.scale_factor() > 2.5f)
        for (size_t i = 0; i < pts.size(); ++i) fill_circle(pts[i], hw, color);
}

void Painter::ring(Vec2 c, float r_in, float r_out, Color color) {
    if (r_out <= 0 || r_out <= r_in) return;
    r_in = std::max(0.0f, r_in);
    if (r_in <= 0) return fill_circle(c, r_out, color);
    // The arc takes a centre line and a width: radii 20 and 30 become radius 25, width 10.
    arc(c, (r_in + r_out) * 0.5f, 0, 2 * PI, r_out - r_in, color);
}

void Painter::arc(Vec2 c, float radius, float a0, float a1, float width, Color color) {
    if (width <= 0 || radius <= 0 || a1 == a0) return;
    const float sweep = a1 - a0;
    const bool full = std::fabs(sweep) >= 2 * PI - 1e-4f;
    const float ro = radius + width * 0.5f, ri = std::max(0.0f, radius - width * 0.5f);
    const int full_n = circle_segments(ro * xform.scale_factor());
    // Segments are shared out by angle: at scale 1, radius 26 and width 4 give ro = 28 and 26
    // segments for a circle, so a quarter turn needs 6.5, rounded up to 7.
    const int n = std::max(2, int(std::ceil(full_n * std::fabs(sweep) / (2 * PI))));
    // A full turn reuses its first points to close the seam; an open arc needs one more set of
    // points than segments.
    const int pts_n = full ? n : n + 1;
    begin(nullptr);
    float u, v;
    white_uv(u, v);
    const uint32_t c_in = col(color), c_out = c_in & 0x00FFFFFFu;
    const float k = xform.scale_factor();
    // These offsets are applied before xform, so the canvas fringe is divided by the scale: fringe
    // 1 at scale 2 gives h = 0.25.
    const float h = k > 0 ? fringe * 0.5f / k : 0;  // fringe in local units
    const uint32_t base = uint32_t(out_.verts.size());
    for (int i = 0; i < pts_n; ++i) {
        const float a = a0 + sweep * float(i) / n;
        const Vec2 dir{std::cos(a), std::sin(a)};
        // Four vertices per angle, from the inside out: clear, solid, solid, clear. If the hole is
        // no wider than the fringe, the innermost one stays solid so that the centre does not
        // fade.
        vert(xform.apply(c + dir * (ri - h)), u, v, ri > h ? c_out : c_in);
        vert(xform.apply(c + dir * (ri + h)), u, v, c_in);
        vert(xform.apply(c + dir * (ro - h)), u, v, c_in);
        vert(xform.apply(c + dir * (ro + h)), u, v, c_out);
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t a = base + uint32_t(i) * 4, b = base + uint32_t((i + 1) % pts_n) * 4;
        // Three strips: inner fringe, solid band, outer fringe. The ends of an open arc are cut
        // straight, without a fringe.
        for (uint32_t s = 0; s < 3; ++s) {
            tri(a + s, a + s + 1, b + s + 1);
            tri(a + s, b + s + 1, b + s);
        }
    }
}

void Painter::image(const Image* img, const Rect& dst, Color tint, Rect uv, bool additive) {
    if (!img) return;
    auto quad = [&](Color c, bool add) {
        begin(img, add);
        // Packed directly instead of through col(), because the colours passed in already include
        // modulate.
        const uint32_t cc = pack_rgba(c.r, c.g, c.b, c.a);
        const uint32_t b = uint32_t(out_.verts.size());
        // Here uv is an origin and a size: {0.5, 0, 0.5, 1} samples the right half of the picture.
        vert(xform.apply({dst.x, dst.y}), uv.x, uv.y, cc);
        vert(xform.apply({dst.x + dst.w, dst.y}), uv.x + uv.w, uv.y, cc);
        vert(xform.apply({dst.x + dst.w, dst.y + dst.h}), uv.x + uv.w, uv.y + uv.h, cc);
        vert(xform.apply({dst.x, dst.y + dst.h}), uv.x, uv.y + uv.h, cc);
        tri(b, b + 1, b + 2);
        tri(b, b + 2, b + 3);
    };
    const Color m = tint * modulate;
    quad(m, additive);
    // A modulate above 1 cannot ride on an 8-bit vertex colour: add the excess as light.
    Color extra{m.r - 1, m.g - 1, m.b - 1, m.a};
    for (int pass = 0; pass < 4 && (extra.r > 0.004f || extra.g > 0.004f || extra.b > 0.004f);
         ++pass) {
        // A channel at 2.5 leaves 1.5 after the first quad, so the passes add 1 and then 0.5.
        // Clamping keeps channels with no excess at zero, and the limit of four passes drops
        // anything above 5.
        quad(Color{std::clamp(extra.r, 0.0f, 1.0f), std::clamp(extra.g, 0.0f, 1.0f),
                   std::clamp(extra.b, 0.0f, 1.0f), std::min(1.0f, m.a)},
             true);
        extra = {extra.r - 1, extra.g - 1, extra.b - 1, extra.a};
    }
}

void Painter::glyphs(const std::vector<text::GlyphQuad>& qs, Vec2 pos, const text::TextLayout& L,
                     Color color, bool tint_color_glyphs, HAlign align, float box_w) {
    const float bw = box_w > 0 ? box_w : L.width;
    const uint32_t c_text = col(color);
    // Colour glyphs keep their own colours in the fill and take only the text's alpha and
    // modulate. Shadows and outlines tint them like the other glyphs.
    const uint32_t c_emoji = tint_color_glyphs ? c_text : col(Color{1, 1, 1, color.a});
    for (const text::GlyphQuad& q : qs) {
        // Quads of one text may sit on different pages, so the command is chosen per glyph; a run
        // on the same page still shares one.
        begin(q.page);
        float off = 0;
        if (align != HAlign::Left && q.line < L.line_width.size()) {
            // In a box of 200, a line of 150 moves by 50 when right-aligned and 25 when centred. A
            // line wider than the box gets a negative offset and sticks out.
            off = bw - L.line_width[q.line];
            if (align == HAlign::Center) off = std::round(off * 0.5f);
        }
        const float x0 = pos.x + off + q.x0, x1 = pos.x + off + q.x1;
        const float y0 = pos.y + q.y0, y1 = pos.y + q.y1;
        const uint32_t c = q.color ? c_emoji : c_text;
        const uint32_t b = uint32_t(out_.verts.size());
        vert(xform.apply({x0, y0}), q.u0, q.v0, c);
        vert(xform.apply({x1, y0}), q.u1, q.v0, c);
        vert(xform.apply({x1, y1}), q.u1, q.v1, c);
        vert(xform.apply({x0, y1}), q.u0, q.v1, c);
        tri(b, b + 1, b + 2);
        tri(b, b + 2, b + 3);
    }
}

void Painter::text(const text::TextLayout& L, Vec2 pos, const TextLook& look, HAlign align,
                   float box_w) {
    const bool outlined = !L.outline.empty();
    if (look.shadow_color.a > 0) {
        const Vec2 sp = pos + look.shadow_offset;
        // The shadow is cast from the outline quads when there are any, so it matches the wider
        // silhouette. Shadow, outline and fill are drawn in this order because later quads cover
        // earlier ones.
        glyphs(outlined ? L.outline : L.fill, sp, L, look.shadow_color, true, align, box_w);
    }
    if (outlined) glyphs(L.outline, pos, L, look.outline_color, true, align, box_w);
    glyphs(L.fill, pos, L, look.color, false, align, box_w);
}

void Painter::text(std::string_view s, Vec2 pos, const text::TextParams& params,
                   const TextLook& look, HAlign align, float box_w) {
    // Holding the reference in a local keeps the layout alive until its quads have been written.
    const text::LayoutRef L = text::TextEngine::get().layout(s, params);
    text(*L, pos, look, align, box_w);
}

}  // namespace qm::ui
