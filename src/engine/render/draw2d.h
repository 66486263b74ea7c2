#pragma once
// The seam between the 2D interface toolkit and the renderer: the UI turns its control tree into
// one DrawList2D per frame (triangles in virtual-canvas coordinates, grouped into commands by
// picture and clip rectangle); the renderer draws it over the 3D frame. Nothing else crosses.
#include <cstdint>
#include <vector>

#include "engine/render/image.h"

namespace qm {

struct Vertex2D {
    float x, y;     // virtual canvas pixels, origin top-left, y down
    float u, v;     // texture coordinates (0..1); any value when the command has no image
    uint32_t rgba;  // vertex colour, 0xAABBGGRR little-endian bytes R, G, B, A; multiplies the texel
};

struct ClipRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct DrawCmd2D {
    const Image* image = nullptr;  // nullptr: plain colour
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    bool clip = false;  // scissor to `clip_rect` (canvas pixels)
    ClipRect clip_rect;
    // Blend src * src_alpha + dst instead of the usual alpha blend: how the UI brightens a
    // picture past its own colours (a modulate above 1, the reward chest's flash).
    bool additive = false;
};

struct DrawList2D {
    std::vector<Vertex2D> verts;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd2D> cmds;
    // Size of the virtual canvas the coordinates refer to, and where it sits in the window
    // (pixels): the renderer maps canvas (0,0)-(canvas_w,canvas_h) to this viewport.
    float canvas_w = 450, canvas_h = 975;
    float view_x = 0, view_y = 0, view_w = 450, view_h = 975;

    void clear() {
        verts.clear();
        indices.clear();
        cmds.clear();
    }
};

inline uint32_t pack_rgba(float r, float g, float b, float a) {
    auto c = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace qm
