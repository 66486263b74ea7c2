/*
 * Supplies the game's emblem and icon as images: each is read from its PNG file, or painted in
 * code when that file cannot be read or decoded. The painting goes through Sketch, which lays
 * shapes given as distance functions over one another on a float canvas and turns the result into
 * 8-bit pixels at the end. Later fills cover earlier ones, so the order of the calls in
 * draw_emblem and draw_icon is the stacking order from back to front. Positions are fractions of
 * the picture with y growing downward, so one drawing serves any size.
 */
#include "game/startup/brand.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/resources.h"
#include "engine/render/renderer.h"

namespace brand {

namespace {

struct Rgb {
    float r, g, b;
};
// Takes 0xRRGGBB and gives channels from 0 to 1: 0xFFC83D becomes 1.0, 200/255 = 0.784 and 61/255
// = 0.239.
constexpr Rgb hex(uint32_t v) {
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
}
// t is not limited here, so the gradients clamp it before calling; a value outside 0 to 1 would
// overshoot both colours.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Shapes are signed distances in picture units (0..1 across), negative inside; each is laid on
// the picture with a one-pixel soft edge, so the result is smooth at any size without
// supersampling. Colours may vary over the picture (gradients).
class Sketch {
public:
    // Four floats per pixel, starting fully transparent. The product is taken in size_t, so it
    // does not overflow int for large sizes.
    explicit Sketch(int size) : n_(size), px_(size_t(size) * size * 4, 0.f) {}

    using Sdf = std::function<float(float, float)>;
    using Paint = std::function<Rgb(float, float)>;

    void fill(const Sdf& sdf, const Paint& paint, float alpha = 1) {
        const float unit = 1.0f / float(n_);
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                // Sampled at the pixel's centre, hence the half.
                const float u = (float(x) + 0.5f) * unit, v = (float(y) + 0.5f) * unit;
                // Dividing by unit turns the distance into pixels: on the edge the cover is 0.5,
                // half a pixel inside it is 1 and half a pixel outside it is 0. This relies on sdf
                // being close to a true distance near the edge; a stretched one would blur or
                // sharpen the rim.
                const float cov = std::clamp(0.5f - sdf(u, v) / unit, 0.0f, 1.0f) * alpha;
                if (cov <= 0) continue;
                const Rgb c = paint(u, v);
                float* p = &px_[(size_t(y) * n_ + x) * 4];
                // "over" with straight alpha
                const float a = cov + p[3] * (1 - cov);
                if (a <= 0) continue;
                // The colour is weighted by alpha and divided by the new alpha again. Over an
                // empty pixel this gives exactly c, so soft rims do not pick up the black of the
                // cleared canvas.
                p[0] = (c.r * cov + p[0] * p[3] * (1 - cov)) / a;
                p[1] = (c.g * cov + p[1] * p[3] * (1 - cov)) / a;
                p[2] = (c.b * cov + p[2] * p[3] * (1 - cov)) / a;
                p[3] = a;
            }
    }
    void fill(const Sdf& sdf, Rgb c, float alpha = 1) {
        fill(
            sdf, [c](float, float) { return c; }, alpha);
    }

    qm::ImageRef image() const {
        auto img = std::make_shared<qm::Image>(n_, n_);
        // Canvas and image share the same RGBA order, so the index carries over. Adding 0.5 rounds
        // to nearest: 0.5 becomes 128.
        for (size_t i = 0; i < px_.size(); ++i)
            img->rgba[i] = uint8_t(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        return img;
    }

private:
    int n_;
    std::vector<float> px_;
};

float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are the half sizes with the rounding included, so r must not exceed either. The box is
// shrunk by r and its distance then reduced by r: for the icon's tile at x = 0.97, y = 0.5, qx is
// 0.2 and the result is 0, right on the edge.
float rounded_box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}
float ellipse(float x, float y, float cx, float cy, float rx, float ry, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = x - cx, dy = y - cy;
    // The point is turned into the ellipse's own axes and scaled so that the rim lies at length 1.
    const float lx = (c * dx + s * dy) / rx, ly = (-s * dx + c * dy) / ry;
    // Scaled circle distance, good enough near the edge where the soft rim is drawn.
    return (std::hypot(lx, ly) - 1.0f) * std::min(rx, ry);
}
// A convex or concave polygon without crossings.
float polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float d = 1e9f, sign = 1;
    // j trails i and starts at the last point, which closes the outline. Neighbouring points must
    // differ, or the division by the edge's squared length below is 0/0.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [ax, ay] = pts[j];
        const auto [bx, by] = pts[i];
        const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        const bool c1 = y >= ay, c2 = y<by, c3 = ex * wy> ey * wx;
        // Each edge that crosses the point's row on one side of it flips the sign, so an odd
        // number of crossings means inside. Both edge directions are tested, so the points may run
        // either way round.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * d;
}
// A point is inside the result only when both distances are negative, which is when the larger one
// is.
float intersect(float a, float b) {
    return std::max(a, b);
}
float subtract(float a, float b) {
    return std::max(a, -b);
}

}  // namespace

qm::ImageRef draw_emblem(int size) {
    Sketch k(size);
    const Rgb gold = hex(0xFFC83D), gold_dk = hex(0xD9962B), white = hex(0xFFFFFF);
    const Rgb deep = hex(0x0A2E52), teal = hex(0x127A9C), foam = hex(0x3FC6D9);
    auto disc = [](float x, float y) { return circle(x, y, 0.5f, 0.5f, 0.43f); };
    // A soft shadow, the gold rim with its darker lower half, the sea-blue face.
    k.fill([](float x, float y) { return circle(x, y, 0.5f, 0.515f, 0.49f); }, hex(0x02101F), 0.5f);
    k.fill([](float x, float y) { return circle(x, y, 0.5f, 0.5f, 0.485f); },
           [&](float, float y) {
               // Pure gold down to y = 0.3, fully dark from y = 0.9.
               return mix(gold, gold_dk, std::clamp((y - 0.3f) / 0.6f, 0.f, 1.f));
           });
    k.fill(disc,
           [&](float, float y) { return mix(teal, deep, std::clamp(y * 1.1f - 0.05f, 0.f, 1.f)); });
    // Two swells across the lower face, clipped to it.
    for (int i = 0; i < 2; ++i) {
        const float base = 0.70f + 0.08f * float(i);
        k.fill(
            [&, base, i](float x, float y) {
                const float crest =
                    base + 0.025f * std::sin((x + 0.13f * float(i)) * 6.2832f * 2.2f);
                // Keeps a band 0.035 high that starts at the crest line, cut off at the edge of
                // the face.
                return intersect(intersect(crest - y, y - crest - 0.035f), disc(x, y));
            },
            i == 0 ? foam : mix(foam, teal, 0.4f));
    }
    // The crest: a bold white "C" (a crescent opening to the right) with a gold spark in its
    // mouth.
    k.fill(
        [](float x, float y) {
            // The cut-out circle reaches x = 0.745, past the large one's 0.72, and so breaks
            // through on the right; on the left 0.155 of white remains.
            return subtract(circle(x, y, 0.47f, 0.47f, 0.25f), circle(x, y, 0.56f, 0.45f, 0.185f));
        },
        white);
    k.fill(
        [](float x, float y) {
            // Tips at distance r alternate with inner corners at w on the diagonals, which makes a
            // four-pointed star.
            const float cx = 0.655f, cy = 0.43f, r = 0.085f, w = 0.022f;
            return polygon(x, y,
                           {{cx, cy - r},
                            {cx + w, cy - w},
                            {cx + r, cy},
                            {cx + w, cy + w},
                            {cx, cy + r},
                            {cx - w, cy + w},
                            {cx - r, cy},
                            {cx - w, cy - w}});
        },
        gold);
    return k.image();
}

qm::ImageRef draw_icon(int size) {
    Sketch k(size);
    const Rgb sky_top = hex(0x55D6FF), sky_low = hex(0xB8F0FF), sea = hex(0x0B5F9E);
    const Rgb sea_lt = hex(0x1C8AD0), foam = hex(0xE8FBFF), sun = hex(0xFFE27A);
    const Rgb fish = hex(0xFF8A3D), fish_dk = hex(0xE0602A), eye = hex(0x0B1A33);
    auto tile = [](float x, float y) { return rounded_box(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.2f); };
    k.fill([](float x, float y) { return rounded_box(x, y, 0.5f, 0.515f, 0.47f, 0.47f, 0.2f); },
           hex(0x02101F), 0.35f);
    k.fill(tile,
           [&](float, float y) { return mix(sky_top, sky_low, std::clamp(y / 0.65f, 0.f, 1.f)); });
    k.fill([](float x, float y) { return circle(x, y, 0.73f, 0.27f, 0.15f); }, hex(0xFFF6C8),
           0.45f);
    k.fill([](float x, float y) { return circle(x, y, 0.73f, 0.27f, 0.105f); }, sun);
    // The sea in two swells, under the tile's rounded corners.
    auto swell = [&](float base, float amp, float phase) {
        // Captured by value, because the returned function outlives the parameters base, amp and
        // phase.
        return [=](float x, float y) {
            const float crest = base + amp * std::sin((x * 2.0f + phase) * 6.2832f);
            return intersect(crest - y, tile(x, y));
        };
    };
    k.fill(swell(0.66f, 0.018f, 0.1f), sea_lt);
    k.fill(swell(0.74f, 0.022f, 0.45f), [&](float, float y) {
        return mix(sea_lt, sea, std::clamp((y - 0.7f) / 0.25f, 0.f, 1.f));
    });
    k.fill(
        [&](float x, float y) {
            // Repeats the front swell's base, height and phase so that the foam line lies on its
            // crest; change them together.
            const float crest = 0.74f + 0.022f * std::sin((x * 2.0f + 0.45f) * 6.2832f);
            return intersect(intersect(crest - 0.012f - y, y - crest - 0.004f), tile(x, y));
        },
        foam);
    // A fish leaping over the swell.
    const float ang = -0.5f;
    // The tail is painted before the body, which then covers the joint.
    k.fill(
        [=](float x, float y) {
            return polygon(x, y, {{0.31f, 0.575f}, {0.17f, 0.48f}, {0.19f, 0.65f}});
        },
        fish_dk);
    // With y growing downward, the negative angle lifts the right end, where the eye sits, by
    // about 29 degrees.
    k.fill([=](float x, float y) { return ellipse(x, y, 0.43f, 0.49f, 0.19f, 0.105f, ang); },
           [&](float, float y) {
               return mix(fish, fish_dk, std::clamp((y - 0.42f) / 0.18f, 0.f, 1.f));
           });
    k.fill(
        [=](float x, float y) {
            return polygon(x, y, {{0.40f, 0.42f}, {0.47f, 0.33f}, {0.50f, 0.42f}});
        },
        fish_dk);
    k.fill([](float x, float y) { return circle(x, y, 0.54f, 0.42f, 0.028f); }, hex(0xFFFFFF));
    k.fill([](float x, float y) { return circle(x, y, 0.547f, 0.418f, 0.015f); }, eye);
    // Droplets where it left the water.
    for (auto [dx, dy, r] : {std::tuple{0.24f, 0.66f, 0.018f}, std::tuple{0.30f, 0.70f, 0.012f},
                             std::tuple{0.62f, 0.63f, 0.014f}})
        // Copied into the lambda: clang before 16 cannot capture a structured binding.
        k.fill([=, cx = dx, cy = dy, cr = r](float x, float y) { return circle(x, y, cx, cy, cr); },
               foam);
    return k.image();
}

namespace {
// Gives null both when the file cannot be read and when it is not a valid PNG, so the callers need
// a single test to fall back to drawing.
qm::ImageRef from_file(const char* path) {
    std::string bytes;
    if (!qm::res::read(path, bytes)) return nullptr;
    auto img = std::make_shared<qm::Image>();
    return qm::decode_png(bytes, *img) ? img : nullptr;
}
}  // namespace

// size matters only for the drawn version; an image from the file comes back at its own size. The
// same holds for icon().
qm::ImageRef emblem(int size) {
    if (auto img = from_file(EMBLEM_PATH)) return img;
    return draw_emblem(size);
}

qm::ImageRef icon(int size) {
    if (auto img = from_file(ICON_PATH)) return img;
    return draw_icon(size);
}

}  // namespace brand
