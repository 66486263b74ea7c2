// Drawing the tank: water, light, sand, decorations, eggs, pellets, fish, bubbles, the green film
// of dirty water, sparks, the sponge and the frame, back to front. Every fish is built from its
// species row (length and height of the oval body, tail, fins, pattern, colours); it faces along
// its swimming and squeezes through its middle as it turns.
#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"
#include "game/aquarium/aquarium.h"
#include "game/aquarium/aquarium_view.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"

namespace ui = qm::ui;
namespace js = qm::js;
namespace k = Aq::key;
using Color = qm::ui::Color;
using Vec2 = qm::ui::Vec2;

namespace {

constexpr float TANK_PI = 3.14159265f;
const Color TANK_FRAME = Color::hex(0x0B1A33);
const Color TANK_WATER_HI = Color::hex(0x4FB8E8), TANK_WATER_DEEP = Color::hex(0x0E4A86);
const Color TANK_SAND_LIGHT = Color::hex(0xEBD7A6), TANK_SAND_DARK = Color::hex(0xC9AE78);
const Color TANK_PLANT_A = Color::hex(0x3FAF5A), TANK_PLANT_B = Color::hex(0x2A8A4C),
            TANK_PLANT_C = Color::hex(0x6CCB6A);
const Color TANK_EGG = Color::hex(0xFFF8E8), TANK_EGG_SHADE = Color::hex(0xE3D3AE);
const Color TANK_PELLET = Color::hex(0x9A5B2E);
const Color TANK_MURK = Color::hex(0x5F8F3A), TANK_ALGAE = Color::hex(0x3E6B25);
const Color TANK_NEON_BLUE = Color::hex(0x2FD8FF);
const Color TANK_INK = Color::hex(0x10304A);

Color tank_col(uint32_t rgb, float a = 1.0f) {
    return Color::hex(rgb, a);
}

// Half-height of an ellipse of half-axes a, b at x.
float tank_half_at(float a, float b, float x) {
    // Solves the ellipse equation for y. With a = 50, b = 20 and x = 30, u is 1 - 900 / 2500 =
    // 0.64 and the result 20 × 0.8 = 16. At or past the tips u is not positive, and 0 avoids the
    // root of a negative number.
    const float u = 1.0f - (x * x) / (a * a);
    return u > 0 ? b * std::sqrt(u) : 0.0f;
}

// The view points into the string held by the record, so it must not be kept past a change of `f`.
// A field that is missing or not a string gives an empty view.
std::string_view tank_species_of(const qm::Json& f) {
    const qm::Json& v = js::at(f, k::F_SP);
    return v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view();
}

}  // namespace

// Walks once round an ellipse centred on the origin and replaces what `out` held. The first point
// is not repeated at the end, as the fill closes the outline itself.
void AquariumView::ellipse(float a, float b, int n, std::vector<Vec2>& out) const {
    out.clear();
    for (int i = 0; i < n; ++i) {
        const float t = 2 * TANK_PI * float(i) / float(n);
        out.push_back({a * std::cos(t), b * std::sin(t)});
    }
}

// Uses its own buffer `dot_`, so a caller can draw dots without losing an outline it has in
// `path_` or `path2_`. The buffer is reused from call to call to spare an allocation per dot.
void AquariumView::dot(ui::Painter& p, Vec2 c, float r, Color color, int sides) {
    if (r <= 0) return;
    dot_.clear();
    for (int i = 0; i < sides; ++i) {
        const float t = 2 * TANK_PI * float(i) / float(sides);
        dot_.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    p.fill_polygon(dot_, color);
}

void AquariumView::stroke(ui::Painter& p, const std::vector<Vec2>& pts, float width, Color color,
                          bool closed) {
    // Draws each segment as a rectangle lengthened by half the width at both ends, so neighbours
    // overlap and bends show no gap. For width 8 from (0, 0) to (10, 0) it spans x from -4 to 14
    // and y from -4 to 4. A translucent colour would look denser where the rectangles overlap.
    const float hw = width * 0.5f;
    const size_t n = pts.size();
    // An open line has one segment fewer than points, and an empty or single-point one has none. A
    // closed line gets one more, from the last point back to the first through the modulo below.
    const size_t segs = closed ? n : (n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < segs; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        const Vec2 d = b - a;
        const float l = d.length();
        // Coinciding points have no direction, and normalising them would divide by zero.
        if (l < 1e-4f) continue;
        const Vec2 u = d * (1.0f / l), e = u * hw, nn{-u.y * hw, u.x * hw};
        quad_.clear();
        quad_.insert(quad_.end(), {a - e + nn, b + e + nn, b + e - nn, a - e - nn});
        p.fill_polygon(quad_, color);
    }
}

void AquariumView::draw(ui::Painter& p) {
    const float W = size.x, H = size.y;
    const ui::Rect w = water();
    // The frame is everything around the water, as four bands: under the whole view it would
    // cost a screenful of pixels the water then covers again.
    p.fill_rect({0, 0, W, w.y + 2}, TANK_FRAME);
    // The bands reach 2 pixels into the water's rectangle. The water is painted next and covers
    // that strip, so no seam opens between them.
    p.fill_rect({0, w.y + w.h - 2, W, H - (w.y + w.h) + 2}, TANK_FRAME);
    p.fill_rect({0, w.y, w.x + 2, w.h}, TANK_FRAME);
    p.fill_rect({w.x + w.w - 2, w.y, W - (w.x + w.w) + 2, w.h}, TANK_FRAME);
    draw_water(p, w);

    // draw_fish() moves the painter's transform and leaves it moved, so the original is kept here
    // and put back after each fish. Without that each fish would be placed relative to the one
    // before, and the bubbles relative to the last.
    const ui::Xform base = p.xform;
    // The clip is given in transformed coordinates, so two opposite corners are mapped first.
    // Taking the minimum and the absolute difference keeps the rectangle valid even when the
    // transform mirrors an axis.
    const Vec2 c0 = base.apply({w.x, w.y}), c1 = base.apply({w.x + w.w, w.y + w.h});
    p.push_clip({std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::fabs(c1.x - c0.x),
                 std::fabs(c1.y - c0.y)});
    draw_sand(p, w);
    draw_decor(p, w);
    draw_eggs(p, w);
    for (const Pellet& pl : pellets_) {
        dot(p, pl.pos, 5.5f, TANK_PELLET, 7);
        dot(p, {pl.pos.x - 1.5f, pl.pos.y - 1.5f}, 2, Color::hex(0xD9965A), 5);
    }
    const qm::Json& list = js::at(aq_.g.aq(), k::FISH);
    for (size_t i = 0; i < fish_.size(); ++i) {
        // Swimmer i belongs to record entry i; the number check below confirms the pair before
        // anything is drawn from it.
        const qm::Json& f = js::at(list, i);
        // The record changed since the last frame's match (a sale from a panel): skip until the
        // next frame matches them again.
        if (js::i64(f, k::F_UID, 0) != fish_[i].uid) continue;
        draw_fish(p, fish_[i], f);
        p.xform = base;
    }
    for (const Bubble& b : bubbles_) {
        p.ring(b.pos, b.r - 1.6f, b.r, Color{1, 1, 1, 0.55f});
        // Bubbles with a radius under 6 go without the highlight, which would be under 2 pixels in
        // radius.
        if (b.r >= 6)
            dot(p, {b.pos.x - b.r * 0.35f, b.pos.y - b.r * 0.35f}, b.r * 0.28f,
                Color{1, 1, 1, 0.6f}, 5);
    }
    // The film goes over the fish and bubbles, so dirty water veils them, while the sparks and the
    // sponge come after it and stay clear.
    draw_murk(p, w);
    draw_front(p, w);
    // The clip ends before the rim is drawn, because the rim straddles the water's edge and its
    // outer half would be cut away.
    p.pop_clip();

    // The frame's rim around the glass.
    path_.clear();
    path_.insert(path_.end(),
                 {{w.x, w.y}, {w.x + w.w, w.y}, {w.x + w.w, w.y + w.h}, {w.x, w.y + w.h}});
    p.polyline(path_, 8, Color::hex(0x2C4F7A), true);
    p.polyline(path_, 3, Color{1, 1, 1, 0.25f}, true);
}

void AquariumView::draw_water(ui::Painter& p, const ui::Rect& w) {
    // A gradient in two bands, bright under the surface to deep above the sand.
    // The deep band goes first and reaches under the bright one, whose soft lower edge then
    // fades into water of its own colour instead of showing the frame through a seam.
    const float mid = w.y + w.h * 0.45f;
    // The factor equals the 0.45 of the depth at which the bands meet, so the two together read as
    // one even gradient. Change both or neither, or a crease shows at the joint.
    const Color midc = TANK_WATER_HI.lerp(TANK_WATER_DEEP, 0.45f);
    path_.clear();
    path_.insert(path_.end(),
                 {{w.x, mid - 4}, {w.x + w.w, mid - 4}, {w.x + w.w, w.y + w.h}, {w.x, w.y + w.h}});
    // Colours go with the points of `path_` one to one: the two upper corners first, then the two
    // lower ones.
    cols_.assign({midc, midc, TANK_WATER_DEEP, TANK_WATER_DEEP});
    p.fill_polygon(path_, cols_);
    path_.clear();
    path_.insert(path_.end(), {{w.x, w.y}, {w.x + w.w, w.y}, {w.x + w.w, mid}, {w.x, mid}});
    cols_.assign({TANK_WATER_HI, TANK_WATER_HI, midc, midc});
    p.fill_polygon(path_, cols_);
    // The surface line.
    p.fill_rect({w.x, w.y, w.w, 6}, Color{1, 1, 1, 0.35f});

    // Four slow light shafts leaning from the surface, fading out by two thirds of the depth
    // (every pixel of a soft shape costs as much as a solid one on a software renderer).
    const float tt = float(t_);
    for (int i = 0; i < 4; ++i) {
        // The shafts start at 12, 37, 62 and 87 percent of the width and drift up to 40 pixels
        // either way. The term with `i` puts them out of step, so they do not move as a block.
        const float x =
            w.x + w.w * (0.12f + 0.25f * float(i)) + 40.0f * std::sin(0.23f * tt + 1.7f * float(i));
        const float top_w = 70.0f + 20.0f * float(i % 2), lean = 160.0f + 30.0f * float(i);
        const float bottom = w.y + w.h * 0.62f;
        // The opacity swings between 0.04 and 0.10, so a shaft dims but does not vanish.
        const float a = 0.07f + 0.03f * std::sin(0.5f * tt + float(i));
        path_.clear();
        path_.insert(
            path_.end(),
            {{x, w.y}, {x + top_w, w.y}, {x + top_w * 1.8f + lean, bottom}, {x + lean, bottom}});
        cols_.assign({Color{1, 1, 1, a}, Color{1, 1, 1, a}, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}});
        p.fill_polygon(path_, cols_);
    }
}

void AquariumView::draw_sand(ui::Painter& p, const ui::Rect& w) {
    const float sy = sand_y();
    const float bottom = w.y + w.h;
    // Column by column: each strip is convex (a wavy outline as one polygon would be cut into
    // triangles anew every frame), and each reaches a little under the next so no seam shows.
    auto top = [&](float x) {
        // Two waves of 7 and 4 pixels keep the surface within 11 pixels of sand_y(). It depends on
        // x alone, so the sand holds still from frame to frame and neighbouring columns meet at
        // the same height.
        return sy + 7.0f * std::sin(x * 0.013f) + 4.0f * std::sin(x * 0.047f + 1.0f);
    };
    const int steps = 36;
    for (int i = 0; i < steps; ++i) {
        const float x0 = w.x + w.w * float(i) / float(steps);
        // In water 720 pixels wide each column is 20 wide and drawn 22, while the minimum stops
        // the last one at the right edge.
        const float x1 = std::min(w.x + w.w, w.x + w.w * float(i + 1) / float(steps) + 2.0f);
        path_.clear();
        path_.insert(path_.end(), {{x0, top(x0)}, {x1, top(x1)}, {x1, bottom}, {x0, bottom}});
        cols_.assign({TANK_SAND_LIGHT, TANK_SAND_LIGHT, TANK_SAND_DARK, TANK_SAND_DARK});
        p.fill_polygon(path_, cols_);
    }
    for (const Pebble& pb : pebbles_) {
        const float x = w.x + 12 + pb.x * (w.w - 24);
        // Pebbles are stored relative to the sand line. The cap lifts a low one until it rests on
        // the bottom of the glass.
        const float y = std::min(bottom - pb.r, sy + pb.dy);
        dot(p, {x, y}, pb.r, pb.c, 7);
        dot(p, {x - pb.r * 0.3f, y - pb.r * 0.35f}, pb.r * 0.35f, Color{1, 1, 1, 0.25f}, 5);
    }
}

void AquariumView::draw_decor(ui::Painter& p, const ui::Rect& w) {
    // The base line lies 10 pixels below the sand line, so that decorations stand in the sand and
    // do not hover over the troughs of its waves. Pieces drawn later cover earlier ones where they
    // overlap, with the plants at the back.
    const float sy = sand_y() + 10;
    const float tt = float(t_);
    const Game& g = aq_.g;
    // Swaying blades of a plant clump at x.
    auto plant = [&](float x, float height, int blades, float seed) {
        for (int b = 0; b < blades; ++b) {
            // Spreads the blades 14 pixels apart and centred on x: five of them stand at -28, -14,
            // 0, 14 and 28.
            const float bx = x + (float(b) - float(blades - 1) * 0.5f) * 14.0f;
            // Gives the blades 65 to 100 percent of the clump's height. The value comes from the
            // seed and the blade's number, not from time, so a blade keeps its length.
            const float hgt =
                height * (0.65f + 0.35f * std::fabs(std::sin(seed + float(b) * 1.3f)));
            path_.clear();
            for (int s = 0; s <= 8; ++s) {
                const float u = float(s) / 8.0f;
                // The square of u holds the root still and lets the tip swing up to 18 pixels;
                // halfway up it is a quarter of that, 4.5. The second wave below has no time in it
                // and gives the blade a fixed curve.
                const float sway = 18.0f * u * u * std::sin(0.9f * tt + seed + float(b));
                path_.push_back({bx + sway + 6.0f * std::sin(u * 5.0f + seed), sy - hgt * u});
            }
            const Color c = b % 3 == 0 ? TANK_PLANT_A : (b % 3 == 1 ? TANK_PLANT_B : TANK_PLANT_C);
            stroke(p, path_, 9.0f - float(b % 2) * 2.0f, c);
        }
    };
    // These two clumps at the edges belong to the bare tank; the three that follow need the bought
    // decoration.
    plant(w.x + w.w * 0.07f, 260, 5, 0.3f);
    plant(w.x + w.w * 0.93f, 320, 6, 2.1f);
    if (g.aq_has_deco("plant")) {
        plant(w.x + w.w * 0.22f, 200, 4, 4.0f);
        plant(w.x + w.w * 0.62f, 240, 5, 5.5f);
        plant(w.x + w.w * 0.80f, 170, 3, 7.2f);
    }
    if (g.aq_has_deco("ship")) {
        // A sunken hull lying on its side, with its broken mast.
        const float x = w.x + w.w * 0.30f, y = sy - 6;
        path_.clear();
        path_.insert(path_.end(), {{x - 150, y - 70},
                                   {x + 120, y - 96},
                                   {x + 150, y - 40},
                                   {x + 110, y + 4},
                                   {x - 120, y + 8}});
        p.fill_polygon(path_, Color::hex(0x6B4424));
        p.polyline(path_, 4, Color::hex(0x3E2814), true);
        for (int i = 0; i < 3; ++i)
            p.fill_circle({x - 70 + 70.0f * float(i), y - 44}, 12, Color::hex(0x1E1208));
        p.line({x - 10, y - 84}, {x + 60, y - 240}, 10, Color::hex(0x5A3A1E));
        p.line({x + 30, y - 170}, {x + 110, y - 150}, 6, Color::hex(0x5A3A1E));
    }
    if (g.aq_has_deco("castle")) {
        const float x = w.x + w.w * 0.74f, y = sy;
        const Color stone = Color::hex(0xD8B98A), shade = Color::hex(0xB0906A);
        p.fill_rect({x - 90, y - 150, 180, 150}, stone);
        // Each tower overlaps the wall by 30 pixels, so no gap shows: the left one spans -110 to
        // -60 and the wall begins at -90.
        for (float tx : {-110.0f, 60.0f}) {
            p.fill_rect({x + tx, y - 210, 50, 210}, stone);
            for (int c = 0; c < 3; ++c)
                p.fill_rect({x + tx + float(c) * 18, y - 226, 12, 18}, stone);
            p.fill_rect({x + tx + 16, y - 180, 16, 26}, shade);
        }
        for (int c = 0; c < 5; ++c) p.fill_rect({x - 86 + float(c) * 36, y - 168, 22, 20}, stone);
        // A circle of radius 32 on top of a rectangle 64 wide makes the rounded gateway.
        p.fill_circle({x, y - 60}, 32, Color::hex(0x5A3A1E));
        p.fill_rect({x - 32, y - 60, 64, 60}, Color::hex(0x5A3A1E));
    }
    if (g.aq_has_deco("chest")) {
        const float x = w.x + w.w * 0.50f, y = sy;
        p.fill_rect({x - 60, y - 60, 120, 60}, Color::hex(0x8A5A2B));
        path_.clear();
        path_.insert(path_.end(),
                     {{x - 64, y - 58}, {x - 50, y - 96}, {x + 74, y - 110}, {x + 64, y - 62}});
        p.fill_polygon(path_, Color::hex(0xA0692F));
        p.fill_rect({x - 60, y - 40, 120, 8}, Hud::C_GOLD);
        p.fill_rect({x - 8, y - 54, 16, 22}, Hud::C_GOLD);
        for (int i = 0; i < 4; ++i)
            p.fill_circle({x - 30 + 20.0f * float(i), y - 62}, 9, Color::hex(0xFFE27A));
        // A glint every three seconds.
        const float ph = std::fmod(tt, 3.0f);
        // The glint lasts the first half second of each cycle. `s` rises from 0 to 1 at 0.25 s and
        // falls back to 0 at 0.5 s, driving size and opacity together; at 0.125 s it is 0.5 and
        // the rays are 13 pixels long.
        if (ph < 0.5f) {
            const float s = 1.0f - std::fabs(ph - 0.25f) * 4.0f;
            const Vec2 c{x + 30, y - 80};
            const float r = 26.0f * s;
            p.line({c.x - r, c.y}, {c.x + r, c.y}, 4, Color{1, 1, 1, s});
            p.line({c.x, c.y - r}, {c.x, c.y + r}, 4, Color{1, 1, 1, s});
            p.fill_circle(c, 6 * s, Color{1, 1, 1, s});
        }
    }
    if (g.aq_has_deco("shell")) {
        const float xs[] = {0.14f, 0.42f, 0.86f};
        for (int i = 0; i < 3; ++i) {
            const Vec2 c{w.x + w.w * xs[i], sy + 4};
            const float r = 24.0f - 4.0f * float(i % 2);
            path_.clear();
            for (int s = 0; s <= 10; ++s) {
                // The angles run from half a turn to a full turn. As y grows downward, that is the
                // upper half of the circle, and the shell lies on its flat side.
                const float a = TANK_PI + TANK_PI * float(s) / 10.0f;
                path_.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            }
            p.fill_polygon(path_, i == 1 ? Color::hex(0xFFC4B8) : Color::hex(0xFFE6D0));
            // The first and last rib are left out, since they would run along the flat edge.
            for (int s = 1; s < 5; ++s) {
                const float a = TANK_PI + TANK_PI * float(s) / 5.0f;
                p.line(c, {c.x + r * std::cos(a), c.y + r * std::sin(a)}, 2, Color::hex(0xD99A8A));
            }
        }
    }
}

void AquariumView::draw_eggs(ui::Painter& p, const ui::Rect& w) {
    const qm::Json& eggs = js::at(aq_.g.aq(), k::EGGS);
    if (!eggs.is_array()) return;
    const float sy = sand_y() + 12;
    for (const qm::Json& e : eggs) {
        // The stored place is a share of the width with 30 pixels kept free at each side: in water
        // 1000 wide, 0.25 lands at 30 + 235 = 265. An egg without one goes to the middle.
        const float x =
            w.x + 30 + float(std::clamp(js::num(e, k::E_X, 0.5), 0.0, 1.0)) * (w.w - 60);
        // One egg entry in the record is drawn as a small heap of three, the middle one 7 pixels
        // higher, so the picture shows more eggs than the list counts.
        for (int i = 0; i < 3; ++i) {
            const Vec2 c{x + (float(i) - 1.0f) * 9.0f, sy - (i == 1 ? 7.0f : 0.0f)};
            dot(p, c, 6.5f, TANK_EGG_SHADE, 8);
            dot(p, {c.x - 0.8f, c.y - 0.8f}, 5.2f, TANK_EGG, 8);
        }
    }
}

// Draws in the fish's own space: the body's centre is the origin, the head points to +x and the
// belly to +y, and sizes derive from the swimmer's length. The transform stays changed on return,
// and draw() restores it.
void AquariumView::draw_fish(ui::Painter& p, const Swimmer& s, const qm::Json& f) {
    const Aq::Species& sp = Aq::species(tank_species_of(f));
    const float L = s.length;
    const float a = 0.5f * L, b = 0.5f * L * float(sp.h);
    const Color body = tank_col(sp.col), second = tank_col(sp.col2);
    // Only a fullness of 0 counts as starving, and a missing value is read as 0. This is stricter
    // than the hungry mark of the fish list, which starts at HUNGRY_AT.
    const bool starving = js::num(f, k::F_FULL, 0.0) <= 0.0;

    // Placed, tilted along its climb or dive, and facing (squeezed while it turns).
    const float speed = std::max(1.0f, s.vel.length());
    const float tilt =
        std::clamp(0.6f * s.vel.y / (speed + 40.0f), -0.3f, 0.3f) * (s.facing >= 0 ? 1.0f : -1.0f);
    float face = s.facing;
    // Holds the width at 12 percent or more while the fish turns, so it does not collapse to a
    // line, and keeps the side it faces.
    if (std::fabs(face) < 0.12f) face = face < 0 ? -0.12f : 0.12f;
    // The order matters: points are mirrored and squeezed first, then tilted, then moved to the
    // fish's place. Squeezing after the tilt would skew the body.
    p.xform = p.xform * ui::Xform::translate(s.pos.x, s.pos.y) * ui::Xform::rotate(tilt) *
              ui::Xform::scale(face, 1.0f);

    // Tail: a fan in the second colour behind the body, its tip beating.
    const float tl = float(sp.tail) * L * 0.75f;
    const float spread = std::max(0.55f * b, 0.42f * tl);
    const float wag = std::sin(s.phase) * (0.18f * tl + 0.1f * b);
    // The tail starts inside the body's outline, as the feet of the fins do. The body is painted
    // after them and hides these joints.
    const float root = -0.78f * a;
    // Two lobes, each convex: a notched outline would be cut into triangles every frame.
    const Color tail_col = second.with_alpha(0.92f);
    // The two lobes mirror each other but add the same `wag`, so the fan swings to one side as a
    // whole and does not open and close.
    for (float side : {-1.0f, 1.0f}) {
        path_.clear();
        path_.insert(path_.end(), {{root + 2, side * 0.32f * b},
                                   {root - tl, side * spread + wag},
                                   {root - 0.72f * tl, wag * 0.8f},
                                   {root + 2, 0}});
        p.fill_polygon(path_, tail_col);
    }

    // Fins: dorsal, and a belly fin on the long-finned kinds.
    const float fh = float(sp.fin) * L * 0.6f + 2.0f;
    const float fwag = 0.15f * std::sin(s.phase * 0.5f) * fh;
    path_.clear();
    path_.insert(path_.end(), {{-0.42f * a, -0.8f * b},
                               {-0.25f * a + fwag, -b - fh},
                               {0.05f * a, -b - fh * 0.55f},
                               {0.32f * a, -0.86f * b}});
    p.fill_polygon(path_, second.with_alpha(0.85f));
    if (sp.fin > 0.3) {
        path_.clear();
        path_.insert(path_.end(), {{-0.36f * a, 0.8f * b},
                                   {-0.2f * a - fwag, b + fh * 0.9f},
                                   {0.08f * a, b + fh * 0.45f},
                                   {0.28f * a, 0.85f * b}});
        p.fill_polygon(path_, second.with_alpha(0.85f));
    }

    // Body: darker along the back, lighter along the belly.
    ellipse(a, b, L < 40 ? 14 : 18, path_);
    cols_.clear();
    for (const Vec2& q : path_) {
        // Maps the height on the body to 0 at the back and 1 at the belly, as y grows downward.
        // The guard keeps a body of no height from dividing by zero.
        const float u = b > 0 ? (q.y / b) * 0.5f + 0.5f : 0.5f;
        cols_.push_back(body.darkened(0.18f).lerp(body.lightened(0.22f), u));
    }
    p.fill_polygon(path_, cols_);

    // Pattern.
    auto band = [&](float x0, float x1, Color c) {
        // Builds a cross band as one outline, along the back from x0 to x1 and along the belly
        // back again. Following the ellipse at 98 percent keeps it just inside the body. It fills
        // `path2_`, so the body outline in `path_` survives.
        path2_.clear();
        for (int i = 0; i <= 4; ++i) {
            const float x = x0 + (x1 - x0) * float(i) / 4.0f;
            path2_.push_back({x, -tank_half_at(a, b, x) * 0.98f});
        }
        for (int i = 4; i >= 0; --i) {
            const float x = x0 + (x1 - x0) * float(i) / 4.0f;
            path2_.push_back({x, tank_half_at(a, b, x) * 0.98f});
        }
        p.fill_polygon(path2_, c);
    };
    auto stripe = [&](float x0, float x1, float y0, float y1, Color c) {
        // A lengthwise stripe between y0 and y1, trimmed where the body is narrower than that:
        // with y0 at -6 and a half-height of 4, the edge moves to -4.
        path2_.clear();
        const int n = 8;
        for (int i = 0; i <= n; ++i) {
            const float x = x0 + (x1 - x0) * float(i) / float(n);
            path2_.push_back({x, std::max(y0, -tank_half_at(a, b, x))});
        }
        for (int i = n; i >= 0; --i) {
            const float x = x0 + (x1 - x0) * float(i) / float(n);
            path2_.push_back({x, std::min(y1, tank_half_at(a, b, x))});
        }
        p.fill_polygon(path2_, c);
    };
    // The floor keeps lines visible on small fish: a half-height of 10 would give 0.7 and gets
    // 1.2.
    const float lw = std::max(1.2f, 0.07f * b);
    switch (sp.pattern) {
        case Aq::Pattern::Clown:
            // White bands edged in black: a wider black band under each.
            for (float x : {0.42f, -0.05f, -0.52f}) {
                const float hw = 0.09f * a, edge = std::max(1.0f, 0.05f * b);
                band(x * a - hw - edge, x * a + hw + edge, Color::hex(0x1A1A1A));
                band(x * a - hw, x * a + hw, Color::hex(0xFFFFFF));
            }
            break;
        case Aq::Pattern::Bars:
            for (float x : {0.22f, -0.32f}) band(x * a - 0.1f * a, x * a + 0.1f * a, second);
            break;
        case Aq::Pattern::Neon:
            stripe(-0.72f * a, 0.74f * a, -0.3f * b, -0.02f * b, TANK_NEON_BLUE);
            stripe(-0.78f * a, 0.05f * a, 0.06f * b, 0.5f * b, second);
            break;
        case Aq::Pattern::Wavy:
            for (int r = 0; r < 3; ++r) {
                const float yc = (float(r) - 1.0f) * 0.42f * b;
                path2_.clear();
                for (int i = 0; i <= 8; ++i) {
                    const float x = (-0.75f + 1.45f * float(i) / 8.0f) * a;
                    // The waves are held within 82 percent of the half-height, so they flatten
                    // toward the tips and do not leave the body. The limit is never negative,
                    // which the clamp below depends on.
                    const float lim = tank_half_at(a, b, x) * 0.82f;
                    const float y = yc + 0.12f * b * std::sin(float(i) * 1.95f + float(r));
                    path2_.push_back({x, std::clamp(y, -lim, lim)});
                }
                stroke(p, path2_, std::max(1.4f, 0.1f * b), second);
            }
            break;
        case Aq::Pattern::Spots: {
            // Each row holds x as a share of the half-length, then y and the radius as shares of
            // the half-height. Spots are not trimmed to the body, so the numbers themselves must
            // keep them inside.
            const float spots[3][3] = {
                {0.32f, -0.32f, 0.3f}, {-0.18f, 0.1f, 0.36f}, {-0.56f, -0.22f, 0.24f}};
            for (const auto& q : spots) dot(p, {q[0] * a, q[1] * b}, q[2] * b, second, 10);
            break;
        }
        case Aq::Pattern::Scales: {
            const Color scale_col = second.lerp(body, 0.3f);
            for (int r = 0; r < 3; ++r) {
                const float y = (float(r) - 1.0f) * 0.45f * b;
                const float rad = 0.2f * b + 1.0f;
                for (float x = -0.62f * a; x < 0.5f * a; x += 0.2f * a) {
                    // Leaves out a scale that would poke through the outline. With b = 5 the
                    // radius is 2 and the outer rows need 2.25 + 2 = 4.25; at -0.62a the body
                    // offers about 3.9, so that scale is dropped, while the next one at -0.42a
                    // fits.
                    if (std::fabs(y) + rad > tank_half_at(a, b, x)) continue;
                    // A scale's edge, bowed toward the tail.
                    path2_.clear();
                    path2_.insert(path2_.end(), {{x - rad * 0.55f, y - rad},
                                                 {x + rad * 0.35f, y},
                                                 {x - rad * 0.55f, y + rad}});
                    stroke(p, path2_, lw, scale_col);
                }
            }
            break;
        }
        case Aq::Pattern::Plain:
            break;
    }

    // Gill line, eye and, for a starving fish, a sad brow.
    if (L >= 40)
        p.arc({0.5f * a, 0}, 0.55f * b, TANK_PI * 0.7f, TANK_PI * 1.3f, lw,
              body.darkened(0.3f).with_alpha(0.6f));
    // The eye grows with the body but keeps a radius of at least 2. The glint below needs a radius
    // of 4, which a half-height of 15 reaches, and smaller eyes also get fewer sides.
    const float er = std::max(2.0f, 0.2f * b + 1.0f);
    const Vec2 eye{0.64f * a, -0.2f * b};
    dot(p, eye, er, Color::hex(0xFFFFFF), er < 4 ? 6 : 9);
    dot(p, {eye.x + er * 0.25f, eye.y}, er * 0.6f, TANK_INK, er < 4 ? 5 : 8);
    if (er >= 4)
        dot(p, {eye.x + er * 0.05f, eye.y - er * 0.3f}, er * 0.22f, Color::hex(0xFFFFFF), 5);
    if (starving)
        p.line({eye.x - er * 1.2f, eye.y - er * 1.1f}, {eye.x + er * 1.1f, eye.y - er * 2.0f},
               std::max(1.5f, er * 0.45f), TANK_INK);
}

void AquariumView::draw_murk(ui::Painter& p, const ui::Rect& w) {
    const double dirt = std::clamp(js::num(aq_.g.aq(), k::DIRT, 0.0), 0.0, 1.0);
    if (dirt <= Aq::MURK_FROM) return;
    // Stretches the range from MURK_FROM to 1 onto 0 to 1, so the film starts from nothing at the
    // threshold and does not jump in. Were the threshold 0.4, a dirt of 0.7 would give 0.5 and a
    // film of opacity 0.25.
    const float f = float((dirt - Aq::MURK_FROM) / (1.0 - Aq::MURK_FROM));
    p.fill_rect(w, TANK_MURK.with_alpha(0.5f * f));
    for (size_t i = 0; i < algae_.size(); ++i) {
        const Blob& b = algae_[i];
        // The blobs appear in three staggered groups: at f = 0.2 the last factor is 0.4, 0.6 or
        // 0.8 by index, and from f = 0.5 on it is 1 for each of them. The first factor goes on
        // growing them until the water is at its dirtiest.
        const float r = b.r * (0.3f + 0.7f * f) * std::min(1.0f, f * 2.0f + 0.2f * float(i % 3));
        // The height of the sand is taken off, so the centres of the blobs stay above it.
        const Vec2 c{w.x + b.x * w.w, w.y + b.y * (w.h - SAND)};
        const Color ca = TANK_ALGAE.with_alpha(0.4f * std::min(1.0f, f * 1.6f));
        // A blob of three, each spot leaning its own way.
        dot(p, c, r, ca, 12);
        // The angle comes from the blob's index, so neighbours look different, yet each keeps its
        // shape from frame to frame.
        const float turn = 2.4f * float(i);
        dot(p, {c.x + 0.7f * r * std::cos(turn), c.y + 0.6f * r * std::sin(turn)}, 0.62f * r, ca,
            10);
        dot(p, {c.x - 0.6f * r * std::sin(turn), c.y + 0.7f * r * std::cos(turn)}, 0.45f * r, ca,
            9);
    }
}

void AquariumView::draw_front(ui::Painter& p, const ui::Rect& w) {
    (void)w;
    for (const Spark& s : sparks_) {
        // Fades evenly over 1.3 seconds: at an age of 0.65 the opacity is 0.5. The letters and
        // their outline share it, so no dark outline is left behind.
        const float a = float(std::clamp(1.0 - s.age / 1.3, 0.0, 1.0));
        qm::text::TextParams tp;
        tp.font = qm::text::FontRole::Display;
        tp.size = s.size;
        tp.outline = 8;
        ui::TextLook look;
        look.color = s.color.with_alpha(a);
        look.outline_color = Color{0.04f, 0.1f, 0.2f, a};
        const qm::text::LayoutRef L = qm::text::TextEngine::get().layout(s.text, tp);
        // Shifts by half the laid-out size, so the text is centred on the spark's position;
        // without a layout the spark is skipped.
        if (L) p.text(*L, {s.pos.x - L->width * 0.5f, s.pos.y - L->height * 0.5f}, look);
    }
    if (sponge_shown()) {
        const Vec2 c = last_at_;
        path_.clear();
        const float rw = 62, rh = 40, r = 14;
        // Rounds the four corners in the order lower right, lower left, upper left, upper right,
        // each with a quarter turn that begins where the last one ended. The centres must follow
        // the same order as the angles, or the outline of 20 points would cross itself.
        for (int q = 0; q < 4; ++q) {
            const float cx = c.x + (q == 0 || q == 3 ? rw - r : -rw + r);
            const float cy = c.y + (q < 2 ? rh - r : -rh + r);
            for (int s = 0; s <= 4; ++s) {
                const float ang = TANK_PI * 0.5f * float(q) + TANK_PI * 0.5f * float(s) / 4.0f;
                path_.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
            }
        }
        p.fill_polygon(path_, Color::hex(0xFFD84A));
        p.polyline(path_, 4, Color::hex(0xB88A10), true);
        for (int i = 0; i < 5; ++i)
            p.fill_circle({c.x - 36 + 18.0f * float(i), c.y + ((i % 2) ? -10.0f : 10.0f)}, 5,
                          Color::hex(0xD9A820));
    }
}
