#pragma once
// Shaped, laid-out text ready to draw: FreeType rasterises, HarfBuzz shapes, FriBidi orders
// right-to-left runs, and the glyphs land in a shared atlas of CPU images that the renderer
// uploads lazily. The 2D labels and the 3D billboard texts both draw from TextLayout quads.
//
// Layouts are cached by (text, parameters): a label that does not change asks once and keeps
// the shared result, so an unchanged label costs nothing per frame but emitting its quads.
// FreeType, HarfBuzz and FriBidi stay inside text_engine.cpp; this header is cheap to include.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"
#include "engine/text/font_locator.h"

namespace qm::text {

struct TextParams {
    FontRole font = FontRole::Body;
    int size = 28;  // pixels per em; colour emoji scale to the same em
    // Full width of the outline stroke in pixels: half lies outside the letter's edge, so a
    // 10 px outline adds 5 px of dark rim around each letter. 0 = no outline quads.
    int outline = 0;
    // Width the text must fit (0 = none). With `wrap` lines break at spaces (inside a word only
    // when the word alone is too long); with `ellipsis` a line that still does not fit, or the
    // last allowed line when text remains, is cut and ends in "…".
    float max_width = 0;
    bool wrap = false;
    bool ellipsis = false;
    int max_lines = 0;  // 0 = no limit
    float line_spacing = 1.0f;

    bool operator==(const TextParams&) const = default;
};

struct GlyphQuad {
    // Position relative to the start of its line (x) and the top of the block (y), in pixels.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    const Image* page;  // atlas page; lives as long as the TextEngine
    uint16_t line;
    bool color;  // a colour bitmap (emoji): the vertex colour should be white, not the text colour
};

struct TextLayout {
    float width = 0;   // widest line (advance widths, trailing spaces not counted)
    float height = 0;  // lines × line height
    float line_height = 0;
    float ascent = 0;  // baseline of the first line below the block's top
    int lines = 0;
    bool truncated = false;  // text was cut (ellipsis) or dropped (max_lines)
    std::vector<float> line_width;
    std::vector<GlyphQuad> fill;
    std::vector<GlyphQuad> outline;  // same glyphs grown by the outline; empty without one
    // Byte offsets (into the source text) of the shaped clusters in left-to-right screen
    // order, line after line: what a right-to-left test reads to see the visual order.
    std::vector<uint32_t> visual_clusters;
};
using LayoutRef = std::shared_ptr<const TextLayout>;

class TextEngine {
public:
    // The process-wide engine; fonts are found and opened on first use. One thread at a time
    // (the game thread): the atlas pages it writes are read by the renderer on the same thread.
    static TextEngine& get();

    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    LayoutRef layout(std::string_view text, const TextParams& p);
    // Advance width of `text` as one line.
    float measure(std::string_view text, FontRole font, int size);
    // Line height of a role at a size (ascent + descent of its first font, times spacing 1).
    float line_height(FontRole font, int size);

    // True when some font of the role has a real glyph for the code point (not the box that
    // stands for a missing one).
    bool covers(FontRole font, uint32_t codepoint);
    // True when at least one font of the role could be opened.
    bool has_fonts(FontRole font);
    std::vector<std::string> font_files(FontRole font);
    // The atlas pages created so far (1024 × 1024 RGBA: white with coverage alpha for letters,
    // straight-alpha colour for emoji).
    std::vector<const Image*> pages();

    // A small white block in the first atlas page: solid fills sample it, so boxes and text
    // share one picture and batch into few draw commands.
    void white_texel(const Image*& page, float& u, float& v);

    // Cached layouts and glyphs, for the benchmark and the tests.
    size_t cached_layouts();
    size_t cached_glyphs();
    uint64_t layouts_built();  // how many layouts were actually computed (cache misses)

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// UTF-8 to code points with the byte offset of each; a malformed byte reads as U+FFFD.
void decode_utf8(std::string_view s, std::vector<uint32_t>& cps, std::vector<uint32_t>& offsets);

}  // namespace qm::text
