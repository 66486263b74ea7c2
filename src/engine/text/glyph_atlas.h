#pragma once
// Packs glyph bitmaps into 1024 × 1024 RGBA pages with a shelf packer: glyphs of one text size
// have nearly one height, so shelves waste little and a page is never repacked. Pages are only
// added, never moved or freed, so a quad's page pointer stays valid for the engine's life.
#include <cstdint>
#include <vector>

#include "engine/render/image.h"

namespace qm::text {

class GlyphAtlas {
public:
    static constexpr int PAGE = 1024;
    static constexpr int PAD = 1;  // empty border so bilinear sampling never bleeds

    struct Slot {
        const Image* page = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Copies a w × h RGBA bitmap into the atlas and bumps the page version.
    Slot add(int w, int h, const uint8_t* rgba);
    std::vector<const Image*> pages() const;

private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        ImageRef img;
        std::vector<Shelf> shelves;
        int next_y = PAD;
    };
    std::vector<Page> pages_;
};

}  // namespace qm::text
