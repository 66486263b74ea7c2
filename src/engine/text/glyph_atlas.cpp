/*
 * Places each glyph bitmap on a shelf of the first page with room, adding a page when none has
 * any. The pixels are then copied in, the image version goes up, and the returned slot points at
 * the page's image, which sits behind a shared pointer and so stays put when the page list grows.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace qm::text {

GlyphAtlas::Slot GlyphAtlas::add(int w, int h, const uint8_t* rgba) {
    w = std::clamp(w, 0, PAGE - 2 * PAD);
    h = std::clamp(h, 0, PAGE - 2 * PAD);
    auto place = [&](Page& pg, int& ox, int& oy) {
        // Best shelf: the lowest one tall enough that is not more than a third too tall.
        Shelf* best = nullptr;
        for (Shelf& s : pg.shelves) {
            // A glyph 30 high accepts shelves from 30 to 42 high (30 + 10 + 2).
            if (s.h < h || s.h > h + h / 3 + 2 || s.x + w + PAD > PAGE) continue;
            if (!best || s.h < best->h) best = &s;
        }
        if (!best) {
            if (pg.next_y + h + PAD > PAGE) return false;
            pg.shelves.push_back({pg.next_y, h, PAD});
            pg.next_y += h + PAD;
            best = &pg.shelves.back();
        }
        ox = best->x;
        oy = best->y;
        best->x += w + PAD;
        return true;
    };
    int x = 0, y = 0;
    Page* pg = nullptr;
    for (Page& p : pages_)
        if (place(p, x, y)) {
            pg = &p;
            break;
        }
    if (!pg) {
        pages_.push_back(Page{std::make_shared<Image>(PAGE, PAGE), {}, PAD});
        pg = &pages_.back();
        // An empty page has room: the clamped 1022 plus both borders makes 1024.
        place(*pg, x, y);
    }
    Image& img = *pg->img;
    for (int row = 0; row < h; ++row)
        std::memcpy(&img.rgba[(size_t(y + row) * PAGE + x) * 4], rgba + size_t(row) * w * 4,
                    size_t(w) * 4);
    ++img.version;
    return Slot{&img, x, y, w, h};
}

std::vector<const Image*> GlyphAtlas::pages() const {
    std::vector<const Image*> out;
    for (const Page& p : pages_) out.push_back(p.img.get());
    return out;
}

}  // namespace qm::text
