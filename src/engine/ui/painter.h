#pragma once
// Immediate 2D drawing into a DrawList2D: filled polygons, lines, circles, rings, arcs, rounded
// boxes, pictures and laid-out text, all under the current transform, opacity and clip.
// Every control draws through one Painter; a Canvas control hands it to its owner's callback.
//
// Edges are antialiased with a thin fringe whose colour fades to transparent (the technique of
// most immediate-mode GUIs), so no multisampling is needed and the CPU rasteriser of the tests
// gives the same picture as the GPU. The fringe is one window pixel wide: `fringe` is set from
// the canvas-to-window scale by the UI root.
#include <cmath>
#include <vector>

#include "engine/render/draw2d.h"
#include "engine/text/text_engine.h"
#include "engine/ui/color.h"

namespace qm::ui {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Rect intersect(const Rect& o) const;
};

// Affine map of the plane: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Xform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Xform operator*(const Xform& o) const;  // this after o
    Xform inverse() const;
    static Xform translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Xform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Xform rotate(float rad);
    // Length of a unit step in local space, for fringe widths and circle segment counts.
    float scale_factor() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

enum class HAlign : unsigned char { Left, Center, Right };
enum class VAlign : unsigned char { Top, Center, Bottom };

// How a piece of text is drawn (what it looks like; TextParams says how it is laid out).
struct TextLook {
    Color color = WHITE;
    Color outline_color = BLACK;  // used when the layout has outline quads
    Color shadow_color = TRANSPARENT;
    Vec2 shadow_offset{0, 3};
};

class Painter {
public:
    explicit Painter(DrawList2D& out) : out_(out) {}

    // State; controls set these before drawing themselves.
    Xform xform;
    Color modulate = WHITE;  // multiplies every colour; may exceed 1 to brighten
    float fringe = 1.0f;     // antialiasing fringe in canvas pixels

    void push_clip(const Rect& canvas_rect);  // intersected with the current clip
    void pop_clip();
    bool clipped_out(const Rect& canvas_rect) const;

    // Filled shapes. Points are local coordinates; a polygon may be concave but must not cross
    // itself. `colors` (same size as `pts`) gives a colour per corner, else `color` for all.
    void fill_polygon(const std::vector<Vec2>& pts, Color color);
    void fill_polygon(const std::vector<Vec2>& pts, const std::vector<Color>& colors);
    void fill_rect(const Rect& r, Color color);
    void fill_circle(Vec2 center, float radius, Color color);
    // Lines of a given width with round joins; `closed` joins the last point to the first.
    void line(Vec2 a, Vec2 b, float width, Color color);
    void polyline(const std::vector<Vec2>& pts, float width, Color color, bool closed = false);
    // A circle's outline band between two radii, and a band along an arc from angle a0 to a1
    // (radians, clockwise on screen since y points down).
    void ring(Vec2 center, float r_inner, float r_outer, Color color);
    void arc(Vec2 center, float radius, float a0, float a1, float width, Color color);
    // A picture stretched over `dst`, sampling `uv` (u0, v0, u1, v1). `additive` adds light
    // instead of covering (used to brighten beyond the picture's own colours).
    void image(const Image* img, const Rect& dst, Color tint, Rect uv = {0, 0, 1, 1},
               bool additive = false);
    // Laid-out text with its top-left at `pos`; each line aligned inside `box_w` (0 = the
    // layout's width).
    void text(const text::TextLayout& layout, Vec2 pos, const TextLook& look,
              HAlign align = HAlign::Left, float box_w = 0);
    // The same for a text laid out on the spot (cached by the text engine, so a canvas that
    // writes the same text every frame shapes it once).
    void text(std::string_view s, Vec2 pos, const text::TextParams& params, const TextLook& look,
              HAlign align = HAlign::Left, float box_w = 0);

    // Raw access for the style box: a ring between two paths of equal length (inner path
    // without fringe, outer with), and a convex fill without fringe.
    void fill_between(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer,
                      const std::vector<Color>& inner_col, const std::vector<Color>& outer_col);
    void fill_convex_hard(const std::vector<Vec2>& pts, const std::vector<Color>& colors);
    // A convex fill whose edge is antialiased outward.
    void fill_convex_aa(const std::vector<Vec2>& pts, const std::vector<Color>& colors);

private:
    // Every filled shape ends here: `colors` null means `uniform` for all points.
    void fill_path(const Vec2* pts, size_t n, const Color* colors, Color uniform,
                   bool known_convex = false);
    uint32_t col(Color c) const;
    void begin(const Image* img, bool additive = false);
    uint32_t vert(Vec2 p, float u, float v, uint32_t rgba) {
        out_.verts.push_back(Vertex2D{p.x, p.y, u, v, rgba});
        return uint32_t(out_.verts.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        out_.indices.push_back(a);
        out_.indices.push_back(b);
        out_.indices.push_back(c);
        *count_ += 3;
    }
    void white_uv(float& u, float& v);
    void glyphs(const std::vector<text::GlyphQuad>& qs, Vec2 pos, const text::TextLayout& L,
                Color color, bool tint_color_glyphs, HAlign align, float box_w);

    DrawList2D& out_;
    std::vector<Rect> clips_;
    // Scratch space reused by every shape, so drawing a frame allocates nothing once warm.
    std::vector<Vec2> sp_, sn_, si_;
    uint32_t* count_ = nullptr;  // index count of the current command
    const Image* white_ = nullptr;
    float wu_ = 0, wv_ = 0;
};

}  // namespace qm::ui
