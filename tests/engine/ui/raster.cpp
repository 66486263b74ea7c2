/*
 * Paints a 2D draw list into a byte buffer in software, so the result can be read back or saved. A
 * caller makes a Canvas, may lay a gradient over it, passes it to rasterize, then reads pixels or
 * writes a PNG. Commands blend over what the buffer already holds, so the backdrop goes in first
 * and list order decides what ends up on top.
 */
#include "engine/ui/raster.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace qm::test {

// The class declares w and h before rgba, so both are set when the buffer size is computed from
// them.
Canvas::Canvas(int width, int height, uint32_t bg) : w(width), h(height), rgba(size_t(w) * h * 4) {
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        rgba[i * 4 + 0] = uint8_t(bg >> 16);
        rgba[i * 4 + 1] = uint8_t(bg >> 8);
        rgba[i * 4 + 2] = uint8_t(bg);
        rgba[i * 4 + 3] = 255;
    }
}

// Outside the canvas the result is 0, the same value as a black pixel.
uint32_t Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

void Canvas::fill_vertical(uint32_t top, uint32_t bottom) {
    for (int y = 0; y < h; ++y) {
        // Runs from 0 on the first row to 1 on the last; a one-row canvas takes the top colour
        // instead of dividing by zero.
        const float t = h > 1 ? float(y) / float(h - 1) : 0;
        for (int c = 0; c < 3; ++c) {
            const int sh = 16 - 8 * c;
            const float a = float((top >> sh) & 0xFF), b = float((bottom >> sh) & 0xFF);
            const uint8_t v = uint8_t(a + (b - a) * t + 0.5f);
            for (int x = 0; x < w; ++x) rgba[(size_t(y) * w + x) * 4 + size_t(c)] = v;
        }
    }
}

namespace {

struct Col {
    float r, g, b, a;
};

// Red sits in the lowest byte here, unlike the canvas colours: 0x800000FF is red at about half
// opacity.
Col unpack(uint32_t c) {
    return {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
            float((c >> 16) & 0xFF) / 255.0f, float(c >> 24) / 255.0f};
}

Col sample(const Image& img, float u, float v) {
    // An image without pixels counts as white, which leaves the vertex colour unchanged.
    if (img.w <= 0 || img.h <= 0) return {1, 1, 1, 1};
    // Texel centres lie at half positions: with 4 texels, u = 0.5 gives x = 1.5, an even mix of
    // texels 1 and 2. At u = 0 floor gives -1, and the clamp repeats the edge texel.
    const float x = u * img.w - 0.5f, y = v * img.h - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    Col acc{0, 0, 0, 0};
    // Premultiplied filtering, as a GPU with straight-alpha textures would come close to.
    for (int k = 0; k < 4; ++k) {
        const int sx = std::clamp(x0 + (k & 1), 0, img.w - 1);
        const int sy = std::clamp(y0 + (k >> 1), 0, img.h - 1);
        const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const uint8_t* p = &img.rgba[(size_t(sy) * img.w + sx) * 4];
        const float a = p[3] / 255.0f;
        acc.r += p[0] / 255.0f * a * wgt;
        acc.g += p[1] / 255.0f * a * wgt;
        acc.b += p[2] / 255.0f * a * wgt;
        acc.a += a * wgt;
    }
    // Back to straight alpha: opaque white beside a clear texel at equal weights sums to 0.5 in
    // colour and alpha, and the division keeps it white.
    if (acc.a > 1e-6f) {
        acc.r /= acc.a;
        acc.g /= acc.a;
        acc.b /= acc.a;
    }
    return acc;
}

}  // namespace

void rasterize(const DrawList2D& list, Canvas& out) {
    for (const DrawCmd2D& cmd : list.cmds) {
        int cx0 = 0, cy0 = 0, cx1 = out.w, cy1 = out.h;
        // The clip rounds outwards to whole pixels but stays within the canvas, which keeps the
        // writes below inside the buffer.
        if (cmd.clip) {
            cx0 = std::max(cx0, int(std::floor(cmd.clip_rect.x)));
            cy0 = std::max(cy0, int(std::floor(cmd.clip_rect.y)));
            cx1 = std::min(cx1, int(std::ceil(cmd.clip_rect.x + cmd.clip_rect.w)));
            cy1 = std::min(cy1, int(std::ceil(cmd.clip_rect.y + cmd.clip_rect.h)));
        }
        for (uint32_t t = 0; t + 2 < cmd.index_count; t += 3) {
            const Vertex2D& A = list.verts[list.indices[cmd.first_index + t]];
            const Vertex2D& B = list.verts[list.indices[cmd.first_index + t + 1]];
            const Vertex2D& C = list.verts[list.indices[cmd.first_index + t + 2]];
            // Twice the signed area; dividing by it makes the weights positive inside for either
            // winding.
            const float area = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
            if (std::fabs(area) < 1e-8f) continue;
            const int x0 = std::max(cx0, int(std::floor(std::min({A.x, B.x, C.x}))));
            const int x1 = std::min(cx1 - 1, int(std::ceil(std::max({A.x, B.x, C.x}))));
            const int y0 = std::max(cy0, int(std::floor(std::min({A.y, B.y, C.y}))));
            const int y1 = std::min(cy1 - 1, int(std::ceil(std::max({A.y, B.y, C.y}))));
            const Col ca = unpack(A.rgba), cb = unpack(B.rgba), cc = unpack(C.rgba);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // For A (0,0), B (4,0), C (0,4) the first pixel gets weights 0.75, 0.125 and
                    // 0.125.
                    float w0 = ((B.x - px) * (C.y - py) - (B.y - py) * (C.x - px)) / area;
                    float w1 = ((C.x - px) * (A.y - py) - (C.y - py) * (A.x - px)) / area;
                    float w2 = 1 - w0 - w1;
                    // Top-left-ish rule via a small epsilon: shared edges are filled once
                    // often enough for antialiased UI geometry.
                    if (w0 < -1e-5f || w1 < -1e-5f || w2 < -1e-5f) continue;
                    Col c{ca.r * w0 + cb.r * w1 + cc.r * w2, ca.g * w0 + cb.g * w1 + cc.g * w2,
                          ca.b * w0 + cb.b * w1 + cc.b * w2, ca.a * w0 + cb.a * w1 + cc.a * w2};
                    if (cmd.image) {
                        const float u = A.u * w0 + B.u * w1 + C.u * w2;
                        const float v = A.v * w0 + B.v * w1 + C.v * w2;
                        const Col s = sample(*cmd.image, u, v);
                        c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
                    }
                    if (c.a <= 0) continue;
                    uint8_t* d = &out.rgba[(size_t(y) * out.w + x) * 4];
                    // Only colour is written, so the canvas keeps its alpha of 255. Additive sums
                    // can pass 1, hence the clamp.
                    for (int k = 0; k < 3; ++k) {
                        const float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
                        const float dst = d[k] / 255.0f;
                        const float r =
                            cmd.additive ? dst + src * c.a : dst * (1 - c.a) + src * c.a;
                        d[k] = uint8_t(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
                    }
                }
        }
    }
}

bool write_png(const std::string& path, const Canvas& c) {
    return stbi_write_png(path.c_str(), c.w, c.h, 4, c.rgba.data(), c.w * 4) != 0;
}

}  // namespace qm::test
