#pragma once
// A CPU rasteriser for DrawList2D, so UI tests can look at pixels without a GPU: textured,
// vertex-coloured triangles with straight-alpha blending (or additive), scissor rectangles and
// bilinear sampling, into an RGBA buffer the size of the canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw2d.h"

namespace qm::test {

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // opaque after a fill
    Canvas(int width, int height, uint32_t background_rgb = 0x303848);
    uint32_t pixel(int x, int y) const;  // 0xRRGGBB
    void fill_vertical(uint32_t top_rgb, uint32_t bottom_rgb);
};

// Draws the list (canvas coordinates; the canvas buffer is assumed to be canvas-sized).
void rasterize(const DrawList2D& list, Canvas& out);
bool write_png(const std::string& path, const Canvas& c);

}  // namespace qm::test
