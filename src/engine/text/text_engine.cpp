/*
 * Turns UTF-8 text into positioned glyph quads and keeps both the layouts and the drawn glyphs for
 * reuse. A request first looks in the layout cache; on a miss, build() splits the text into
 * paragraphs, FriBidi gives each character a direction level, a font is picked per character, and
 * HarfBuzz shapes each stretch of one font and level. Lines are then broken on the logical order,
 * put into visual order, and each glyph is drawn by FreeType into the atlas the first time it is
 * needed. The public methods take one mutex and the work inside Impl relies on it being held.
 * Fonts are opened on first use.
 */
#include "engine/text/text_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <span>
#include <unordered_map>

#include "engine/text/glyph_atlas.h"

namespace qm::text {

// Fills two parallel lists: the code points and the byte where each starts, so "aé" gives offsets
// 0 and 1. The offsets rise strictly, which shape_run() needs for its binary search. A byte that
// starts no complete sequence becomes U+FFFD and is stepped over alone, so decoding resumes at the
// very next byte and the loop ends on any input.
void decode_utf8(std::string_view s, std::vector<uint32_t>& cps, std::vector<uint32_t>& offsets) {
    cps.clear();
    offsets.clear();
    cps.reserve(s.size());
    offsets.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        auto cont = [&](size_t k) {
            return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        };
        auto at = [&](size_t k) { return uint32_t(static_cast<unsigned char>(s[i + k]) & 0x3F); };
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && cont(1)) {
            cp = (uint32_t(c & 0x1F) << 6) | at(1);
            len = 2;
            // An overlong form is replaced but still consumed whole: C1 81 would decode to 0x41,
            // which is below 0x80, so the two bytes give one U+FFFD.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = (uint32_t(c & 0x0F) << 12) | (at(1) << 6) | at(2);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = (uint32_t(c & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        cps.push_back(cp);
        offsets.push_back(uint32_t(i));
        i += len;
    }
}

namespace {

// Code points below U+2FFF that are drawn as colour emoji by default (Emoji_Presentation);
// everything from U+1F000 on is too. A text-style symbol such as ☰ or ✓ stays with the
// letter fonts, and any symbol followed by U+FE0F asks for the emoji.
constexpr uint32_t EMOJI_BMP[] = {
    0x231A, 0x231B, 0x23E9, 0x23EA, 0x23EB, 0x23EC, 0x23F0, 0x23F3, 0x25FD, 0x25FE, 0x2614, 0x2615,
    0x2648, 0x2649, 0x264A, 0x264B, 0x264C, 0x264D, 0x264E, 0x264F, 0x2650, 0x2651, 0x2652, 0x2653,
    0x267F, 0x2693, 0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4, 0x26C5, 0x26CE, 0x26D4, 0x26EA,
    0x26F2, 0x26F3, 0x26F5, 0x26FA, 0x26FD, 0x2705, 0x270A, 0x270B, 0x2728, 0x274C, 0x274E, 0x2753,
    0x2754, 0x2755, 0x2757, 0x2795, 0x2796, 0x2797, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55};

// The table is searched by halves, so new entries have to keep it in ascending order.
bool emoji_presentation(uint32_t cp) {
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
    return std::binary_search(std::begin(EMOJI_BMP), std::end(EMOJI_BMP), cp);
}

// Characters that join the font of what stands before them, so a space inside Arabic text or
// the variation selector after an emoji does not split a run.
bool joins_previous(uint32_t cp) {
    // Skin tones (U+1F3FB to U+1F3FF) also count as emoji in emoji_presentation().
    // shape_paragraph() asks this function first, so a tone stays in the run of the emoji before
    // it and the two can be shaped into one picture.
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F) || (cp >= 0x0300 && cp <= 0x036F) || cp == 0x20E3;
}
bool is_space(uint32_t cp) {
    return cp == ' ' || cp == 0x00A0 || cp == '\t' || cp == 0x3000;
}

// An opened font file. The struct frees nothing itself: the FreeType face, the HarfBuzz face and
// the sized fonts are released in ~Impl(), which lets a Face be moved into the list without care.
// Other code refers to a face by its index in that list, so entries must keep their places.
struct Face {
    std::string path;
    FT_Face ft = nullptr;
    hb_face_t* hb = nullptr;
    bool scalable = true;
    bool color = false;
    int strike_ppem = 0;  // bitmap faces: the size their pictures are drawn at
    float upem = 1000;
    std::unordered_map<int, hb_font_t*> fonts;  // by pixel size
    int set_size = -1;                          // FreeType size currently selected
};

// A shaped glyph before it is drawn. Both cluster positions count from the start of the paragraph;
// build() adds the paragraph's own start when it reports byte offsets for the whole text.
struct Glyph {
    uint32_t gid;
    int face;
    float adv, dx, dy;  // pixels
    uint32_t cp_index;  // logical code point index of its cluster within the paragraph
    uint32_t byte = 0;  // byte offset of its cluster within the paragraph
};

// A stretch of one paragraph with a single font and a single bidi level. An odd level reads right
// to left.
struct Run {
    uint32_t a, b;  // code point range [a, b)
    int level;
    int face;
    std::vector<Glyph> glyphs;  // visual (left-to-right) order within the run
};

// Identifies one drawn bitmap. An outline of 0 is the filled glyph, and every outline width is a
// bitmap of its own, so a letter shown with a 4 px outline takes two entries.
struct GlyphKey {
    int face;
    uint32_t gid;
    int size;
    int outline;
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        uint64_t h = uint64_t(k.gid) * 0x9E3779B97F4A7C15ULL;
        h ^= uint64_t(k.face) << 48 ^ uint64_t(k.size) << 24 ^ uint64_t(k.outline);
        return size_t(h ^ (h >> 29));
    }
};
// What render_glyph() found. A glyph with nothing to draw, such as a space, or one that failed to
// load keeps `empty` true and is cached like the rest, so it is not tried again for each use.
struct GlyphBitmap {
    GlyphAtlas::Slot slot;
    float left = 0, top = 0;  // offset of the bitmap's top-left from the pen at the baseline
    bool color = false;
    bool empty = true;
};

// Squared Euclidean distance transform of one line (Felzenszwalb and Huttenlocher).
void edt_1d(const float* f, float* d, int n, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            // The position where the new parabola meets the last one kept. Seeds at 0 and 3 with
            // value 0 meet at 9 / 6 = 1.5, so samples 0 and 1 belong to the first and 2 and 3 to
            // the second. If the meeting point lies before the last one's own border, that
            // parabola is hidden and gets dropped.
            s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * (q - v[k]));
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) s = z[k];
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    // Positions and borders both rise, so one index moving forward finds the owner of each sample
    // and the whole transform takes linear time.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        d[q] = (q - v[k]) * float(q - v[k]) + f[v[k]];
    }
}

// Grows a coverage mask by `radius` pixels with a soft one-pixel edge: the outline of colour
// emoji, whose bitmaps have no vector outline to stroke.
std::vector<float> dilate(const std::vector<float>& a, int w, int h, float radius) {
    const int n = std::max(w, h);
    std::vector<float> f(size_t(w) * h), col(n), out(n), z(n + 1);
    std::vector<int> v(n);
    // Pixels at least half covered are the seeds at distance 0. The large value stands for "no
    // seed yet" and leaves finite room for the additions in edt_1d(), where an infinity minus an
    // infinity would give NaN.
    for (size_t i = 0; i < f.size(); ++i) f[i] = a[i] >= 0.5f ? 0.0f : 1e20f;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) col[y] = f[size_t(y) * w + x];
        edt_1d(col.data(), out.data(), h, v.data(), z.data());
        for (int y = 0; y < h; ++y) f[size_t(y) * w + x] = out[y];
    }
    // The column pass left squared vertical distances, and this pass adds the horizontal part to
    // them. A pixel 4 below and 3 beside its nearest seed holds 16 after the first pass and 16 + 9
    // = 25 after this one.
    for (int y = 0; y < h; ++y) {
        edt_1d(&f[size_t(y) * w], out.data(), w, v.data(), z.data());
        std::copy(out.begin(), out.begin() + w, f.begin() + size_t(y) * w);
    }
    std::vector<float> r(f.size());
    // With a radius of 2, a pixel 1 away gets full coverage, one 2 away gets 0.5 and one 3 away
    // gets 0. Taking the larger of this and the source keeps the coverage that the picture's own
    // soft edge had.
    for (size_t i = 0; i < f.size(); ++i)
        r[i] = std::max(a[i], std::clamp(radius + 0.5f - std::sqrt(f[i]), 0.0f, 1.0f));
    return r;
}

}  // namespace

// All state of the engine. Its methods take no lock themselves, so a caller holds `mu` for the
// whole call, and load() has to run before anything that reads the chains.
struct TextEngine::Impl {
    std::mutex mu;
    FT_Library lib = nullptr;
    FT_Stroker stroker = nullptr;
    std::vector<Face> faces;
    // Face indices per role, in order of preference. A file listed for both roles is one entry in
    // `faces`, reached from both chains.
    std::vector<int> chains[2];
    bool loaded = false;
    GlyphAtlas atlas;
    GlyphAtlas::Slot white;
    std::unordered_map<GlyphKey, GlyphBitmap, GlyphKeyHash> glyphs;
    std::unordered_map<uint64_t, int> face_for;  // (role, cp) -> face index
    // The layout cache. It keeps LAYOUTS_KEPT layouts; past that a new text takes the place of
    // one not asked for since the clock hand last passed it (a second chance, close to least
    // recently used at the cost of a flag). The map's node is taken out, given the new key and
    // put back, and the layout is laid out anew in place unless someone still holds it: so a
    // counter that shows a new number every tenth of a second lays itself out without making
    // anything once the cache is full.
    static constexpr size_t LAYOUTS_KEPT = 512;
    struct Cached {
        std::shared_ptr<TextLayout> layout;
        bool asked = false;
    };
    // Marked transparent, together with std::equal_to<>, so a lookup by string_view does not have
    // to make a std::string first.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> layouts;
    // The pointers aim at keys inside the map's nodes. Those nodes stay where they are when the
    // map rehashes, and layout() sets the entry anew when a node gets another key.
    std::vector<const std::string*> ring;  // the cached keys, in the order of their places
    size_t hand = 0;
    std::string key_buf;
    uint64_t built = 0;
    hb_buffer_t* buf = nullptr;

    // The working lists of build(), kept from layout to layout: a counter whose number changes
    // is laid out anew several times a second, and each of these would otherwise be made and
    // dropped every time. Runs and lines are reused in place (with a count of those in use), so
    // their own glyph and piece lists keep their room too.
    struct Piece {
        const Run* run;
        uint32_t a, b;  // code point range inside the run
    };
    struct Line {
        std::vector<Piece> pieces;  // logical order
        // These runs belong to the line itself because they are shaped after the paragraph's runs
        // and are not part of that list.
        std::vector<Run> extra;     // the ellipsis, when there is one
        int base_level = 0;
        float width = 0;
        uint32_t para_byte = 0;  // where its paragraph starts in the text
    };
    struct VisRun {
        const Run* run;
        uint32_t a, b;
        int level;
    };
    // One paragraph's runs. Lines point into them, and a paragraph's list is never touched
    // again once its lines are made; growing the list of paragraphs moves each list whole, so
    // those pointers stay good.
    struct Para {
        // Entries from `used` onward are leftovers of an earlier layout, kept for the room in
        // their glyph lists. Readers must stop at `used`, not at the size of the vector.
        std::vector<Run> runs;
        size_t used = 0;
    };
    std::vector<uint32_t> cps_, offs_;
    std::vector<int8_t> levels_;
    std::vector<float> adv_;
    std::vector<FriBidiCharType> types_;
    std::vector<FriBidiBracketType> brackets_;
    std::vector<FriBidiLevel> bidi_levels_;
    std::vector<int> face_;
    std::vector<Para> paras_;
    std::vector<Line> lines_;
    std::vector<VisRun> vis_;
    std::vector<uint32_t> ell_cps_, ell_offs_;

    // Goes from user to used: sized fonts, then the HarfBuzz face they read from, then the
    // FreeType face beneath it, and the library last. FT_Done_FreeType() also destroys any face
    // still open, so closing a face after it would touch freed memory.
    ~Impl() {
        for (Face& f : faces) {
            for (auto& [sz, font] : f.fonts) hb_font_destroy(font);
            if (f.hb) hb_face_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft);
        }
        if (buf) hb_buffer_destroy(buf);
        if (stroker) FT_Stroker_Done(stroker);
        if (lib) FT_Done_FreeType(lib);
    }

    void load() {
        if (loaded) return;
        // Set before the work, so a failed start is not repeated on each call. The chains then
        // stay empty and text is laid out without glyphs.
        loaded = true;
        if (FT_Init_FreeType(&lib) != 0) {
            lib = nullptr;
            return;
        }
        FT_Stroker_New(lib, &stroker);
        buf = hb_buffer_create();
        for (int role = 0; role < 2; ++role) {
            for (const std::string& path : font_chain(FontRole(role))) {
                int idx = -1;
                // A path already opened for the first role gives its existing index. The Arabic,
                // symbol and emoji files stand in both lists, and sharing the face lets both roles
                // share its drawn glyphs.
                for (size_t i = 0; i < faces.size(); ++i)
                    if (faces[i].path == path) idx = int(i);
                if (idx < 0) idx = open_face(path);
                if (idx >= 0) chains[role].push_back(idx);
            }
        }
    }

    // Returns the index of the new face, or -1 for a file that cannot be opened or a bitmap font
    // without any size; load() leaves such a file out of the chain.
    int open_face(const std::string& path) {
        Face f;
        f.path = path;
        if (FT_New_Face(lib, path.c_str(), 0, &f.ft) != 0) return -1;
        f.scalable = FT_IS_SCALABLE(f.ft);
        f.color = FT_HAS_COLOR(f.ft);
        if (!f.scalable) {
            if (f.ft->num_fixed_sizes <= 0) {
                FT_Done_Face(f.ft);
                return -1;
            }
            // The largest strike, so pictures are only ever scaled down (up to 200 px text an
            // emoji is scaled up a little, which stays soft rather than blocky).
            int best = 0;
            for (int i = 1; i < f.ft->num_fixed_sizes; ++i)
                if (f.ft->available_sizes[i].y_ppem > f.ft->available_sizes[best].y_ppem) best = i;
            FT_Select_Size(f.ft, best);
            // The strike size is in 26.6 fixed point, so 6976 becomes 6976 / 64 = 109 pixels.
            f.strike_ppem = int(f.ft->available_sizes[best].y_ppem >> 6);
        }
        // HarfBuzz reads the tables through FreeType, which also unpacks woff2.
        f.hb = hb_ft_face_create_referenced(f.ft);
        f.upem = float(hb_face_get_upem(f.hb));
        if (f.upem <= 0) f.upem = 1000;
        faces.push_back(std::move(f));
        return int(faces.size()) - 1;
    }

    // Makes one HarfBuzz font per face and pixel size and keeps it in the face, which owns it. The
    // scale is in 1/64 pixel: at size 20 an em is 1280 units, so shape_run() divides the positions
    // by 64 to get pixels.
    hb_font_t* font(int face, int size) {
        Face& f = faces[face];
        auto it = f.fonts.find(size);
        if (it != f.fonts.end()) return it->second;
        hb_font_t* font = hb_font_create(f.hb);
        hb_ot_font_set_funcs(font);
        hb_font_set_scale(font, size * 64, size * 64);
        f.fonts[size] = font;
        return font;
    }

    // FreeType reserves glyph index 0 for "not in this font".
    bool has_glyph(int face, uint32_t cp) { return FT_Get_Char_Index(faces[face].ft, cp) != 0; }

    // Chooses the font for one code point and remembers the choice, since the search may ask every
    // font of the chain. `next` matters because U+FE0F after a symbol asks for its emoji form.
    // Gives -1 only for an empty chain.
    int pick_face(int role, uint32_t cp, uint32_t next) {
        const std::vector<int>& chain = chains[role];
        if (chain.empty()) return -1;
        const bool want_emoji = emoji_presentation(cp) || next == 0xFE0F;
        // The code point fills the low bits, the emoji wish is bit 32 and the role starts at bit
        // 40. Both extra parts are needed: ☰ alone and ☰ followed by U+FE0F may come from
        // different fonts, and the two roles have different chains.
        uint64_t key = (uint64_t(role) << 40) | (uint64_t(want_emoji) << 32) | cp;
        auto it = face_for.find(key);
        if (it != face_for.end()) return it->second;
        int pick = -1;
        if (want_emoji)
            for (int f : chain)
                if (faces[f].color && has_glyph(f, cp)) {
                    pick = f;
                    break;
                }
        // Reached for ordinary characters, and for emoji that no colour font in the chain has.
        if (pick < 0)
            for (int f : chain)
                if (has_glyph(f, cp)) {
                    pick = f;
                    break;
                }
        if (pick < 0) pick = chain.front();  // draws the font's "missing" box
        face_for[key] = pick;
        return pick;
    }

    // The factor from a bitmap font's fixed pictures to the wanted size: a strike of 109 at size
    // 20 gives about 0.18. Outline fonts are drawn at the wanted size directly, so theirs is 1.
    float scale_of(int face, int size) const {
        const Face& f = faces[face];
        return f.scalable ? 1.0f : float(size) / float(f.strike_ppem);
    }

    // A FreeType face holds one current size, shared by everything that loads glyphs from it, so
    // it is set before each load and skipped when it already fits. Bitmap faces keep the strike
    // chosen in open_face().
    void set_ft_size(int face, int size) {
        Face& f = faces[face];
        if (!f.scalable || f.set_size == size) return;
        FT_Set_Pixel_Sizes(f.ft, 0, FT_UInt(size));
        f.set_size = size;
    }

    // Draws a glyph on its first use and returns the stored entry afterwards. The reference stays
    // good while more glyphs are added, because growing an unordered_map does not move its
    // elements.
    const GlyphBitmap& glyph(int face, uint32_t gid, int size, int outline) {
        GlyphKey key{face, gid, size, outline};
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        GlyphBitmap gb = render_glyph(face, gid, size, outline);
        return glyphs.emplace(key, gb).first->second;
    }

    // Draws one glyph and puts it into the atlas. Letters take the outline path, with FreeType
    // filling the shape and stroking it when an outline is asked for. Bitmap glyphs are resampled
    // to the wanted size, and their outline is grown from the alpha channel. Any return before the
    // atlas is reached gives an empty bitmap.
    GlyphBitmap render_glyph(int face_idx, uint32_t gid, int size, int outline) {
        Face& f = faces[face_idx];
        GlyphBitmap out;
        set_ft_size(face_idx, size);
        FT_Int32 flags = f.color ? (FT_LOAD_COLOR | FT_LOAD_DEFAULT) : FT_LOAD_TARGET_LIGHT;
        if (FT_Load_Glyph(f.ft, gid, flags) != 0) return out;
        FT_GlyphSlot slot = f.ft->glyph;
        // The outline value is the full stroke width, half of it outside the contour: an outline
        // of 4 reaches 2 px beyond the letter.
        const float radius = outline * 0.5f;

        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Glyph g = nullptr;
            if (FT_Get_Glyph(slot, &g) != 0) return out;
            // Converting to a bitmap replaces the glyph it is given, so the fill and the stroke
            // each work on a copy and `g` keeps the contours for both.
            FT_Glyph fill = nullptr;
            FT_Glyph_Copy(g, &fill);
            if (FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
                FT_Done_Glyph(g);
                if (fill) FT_Done_Glyph(fill);
                return out;
            }
            auto* fb = reinterpret_cast<FT_BitmapGlyph>(fill);
            int left = fb->left, top = fb->top;
            int w = int(fb->bitmap.width), h = int(fb->bitmap.rows);
            std::vector<float> cov;
            if (outline > 0 && stroker) {
                // The stroke of every contour, united with the filled letter: robust against
                // fonts whose contours overlap, where an outside-only border leaves gaps.
                FT_Stroker_Set(stroker, FT_Fixed(radius * 64), FT_STROKER_LINECAP_ROUND,
                               FT_STROKER_LINEJOIN_ROUND, 0);
                FT_Glyph st = nullptr;
                FT_Glyph_Copy(g, &st);
                if (FT_Glyph_Stroke(&st, stroker, 1) == 0 &&
                    FT_Glyph_To_Bitmap(&st, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                    auto* sb = reinterpret_cast<FT_BitmapGlyph>(st);
                    // The box that holds both bitmaps. FreeType's top counts upwards from the
                    // baseline, so the upper edge is the larger value and the lower edge the
                    // smaller. A letter at left 1, top 10, 8 × 10, with a stroke at left -1, top
                    // 12, 12 × 14, gives a 12 × 14 box at left -1, top 12.
                    const int sl = std::min(sb->left, left), stp = std::max(sb->top, top);
                    const int sr = std::max(sb->left + int(sb->bitmap.width), left + w);
                    const int sbt = std::min(sb->top - int(sb->bitmap.rows), top - h);
                    const int W = sr - sl, H = stp - sbt;
                    cov.assign(size_t(W) * H, 0.0f);
                    auto blit = [&](const FT_Bitmap& bm, int bl, int bt) {
                        for (unsigned y = 0; y < bm.rows; ++y)
                            for (unsigned x = 0; x < bm.width; ++x) {
                                float c = bm.buffer[y * bm.pitch + x] / 255.0f;
                                // Moves from the bitmap's own corner to the corner of the shared
                                // box; in that example the letter starts at row 2, column 2. The
                                // larger coverage wins, since adding the two would pass 1 where
                                // stroke and fill overlap.
                                float& d = cov[size_t(stp - bt + int(y)) * W + (bl - sl) + x];
                                d = std::max(d, c);
                            }
                    };
                    blit(sb->bitmap, sb->left, sb->top);
                    blit(fb->bitmap, left, top);
                    left = sl;
                    top = stp;
                    w = W;
                    h = H;
                }
                if (st) FT_Done_Glyph(st);
            } else {
                cov.resize(size_t(w) * h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        cov[size_t(y) * w + x] =
                            fb->bitmap.buffer[y * fb->bitmap.pitch + x] / 255.0f;
            }
            FT_Done_Glyph(fill);
            FT_Done_Glyph(g);
            // A space has no pixels, so it takes no room in the atlas.
            if (w <= 0 || h <= 0) return out;
            // White everywhere with the coverage in the alpha channel, so one bitmap serves text
            // of any colour.
            std::vector<uint8_t> px(size_t(w) * h * 4, 255);
            for (size_t i = 0; i < cov.size(); ++i) px[i * 4 + 3] = uint8_t(cov[i] * 255.0f + 0.5f);
            out.slot = atlas.add(w, h, px.data());
            out.left = float(left);
            out.top = float(top);
            out.empty = false;
            return out;
        }

        if (slot->format != FT_GLYPH_FORMAT_BITMAP) return out;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 && slot->bitmap.buffer == nullptr)
            return out;
        const FT_Bitmap& bm = slot->bitmap;
        const int sw = int(bm.width), sh = int(bm.rows);
        if (sw <= 0 || sh <= 0) return out;
        // Source pixels as straight-alpha floats; FreeType's BGRA is premultiplied.
        std::vector<float> src(size_t(sw) * sh * 4);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                const uint8_t* p = bm.buffer + y * bm.pitch;
                float* d = &src[(size_t(y) * sw + x) * 4];
                if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                    d[0] = p[x * 4 + 2] / 255.0f;
                    d[1] = p[x * 4 + 1] / 255.0f;
                    d[2] = p[x * 4 + 0] / 255.0f;
                    d[3] = p[x * 4 + 3] / 255.0f;
                } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    d[0] = d[1] = d[2] = 1.0f;
                    d[3] = p[x] / 255.0f;
                } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                    d[0] = d[1] = d[2] = 1.0f;
                    // One bit per pixel with the leftmost in the highest bit: x = 10 reads byte 1
                    // with mask 0x80 >> 2 = 0x20.
                    d[3] = (p[x >> 3] & (0x80 >> (x & 7))) ? 1.0f : 0.0f;
                }
            }
        const float k = scale_of(face_idx, size);
        // Each side is rounded and kept to at least one pixel, so a tiny size still leaves a
        // picture. A picture 136 wide from a strike of 109 becomes 25 wide at size 20.
        const int dw = std::max(1, int(std::lround(sw * k))),
                  dh = std::max(1, int(std::lround(sh * k)));
        // Area-average resampling (premultiplied, so transparent edges do not turn dark).
        std::vector<float> dst(size_t(dw) * dh * 4, 0.0f);
        // Source pixels per target pixel, taken from the rounded size rather than from `k`, so
        // that the target covers the source exactly: 136 / 25 = 5.44.
        const float fx = float(sw) / dw, fy = float(sh) / dh;
        for (int y = 0; y < dh; ++y) {
            const float y0 = y * fy, y1 = std::min(float(sh), (y + 1) * fy);
            for (int x = 0; x < dw; ++x) {
                const float x0 = x * fx, x1 = std::min(float(sw), (x + 1) * fx);
                float acc[4] = {0, 0, 0, 0}, area = 0;
                for (int sy = int(y0); sy < int(std::ceil(y1)); ++sy) {
                    // The part of this source row inside the target pixel, used as its weight.
                    // With a step of 5.44, target pixel 1 spans 5.44 to 10.88, so row 5 weighs
                    // 0.56, rows 6 to 9 weigh 1 and row 10 weighs 0.88. Columns work the same way.
                    const float wy = std::min(y1, sy + 1.0f) - std::max(y0, float(sy));
                    if (wy <= 0) continue;
                    for (int sx = int(x0); sx < int(std::ceil(x1)); ++sx) {
                        const float wx = std::min(x1, sx + 1.0f) - std::max(x0, float(sx));
                        if (wx <= 0) continue;
                        const float* s = &src[(size_t(sy) * sw + sx) * 4];
                        const float wgt = wx * wy;
                        acc[0] += s[0] * s[3] * wgt;
                        acc[1] += s[1] * s[3] * wgt;
                        acc[2] += s[2] * s[3] * wgt;
                        acc[3] += s[3] * wgt;
                        area += wgt;
                    }
                }
                float* d = &dst[(size_t(y) * dw + x) * 4];
                if (area > 0 && acc[3] > 0) {
                    d[0] = acc[0] / acc[3];
                    d[1] = acc[1] / acc[3];
                    d[2] = acc[2] / acc[3];
                    d[3] = acc[3] / area;
                }
            }
        }
        float left = slot->bitmap_left * k, top = slot->bitmap_top * k;
        int W = dw, H = dh;
        std::vector<uint8_t> px;
        if (outline > 0) {
            // The emoji's silhouette grown by the radius, as a white mask tinted by the caller.
            const int pad = int(std::ceil(radius)) + 1;
            W = dw + 2 * pad;
            H = dh + 2 * pad;
            std::vector<float> a(size_t(W) * H, 0.0f);
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x)
                    a[size_t(y + pad) * W + x + pad] = dst[(size_t(y) * dw + x) * 4 + 3];
            std::vector<float> grown = dilate(a, W, H, radius);
            px.assign(size_t(W) * H * 4, 255);
            for (size_t i = 0; i < grown.size(); ++i)
                px[i * 4 + 3] = uint8_t(grown[i] * 255.0f + 0.5f);
            // The margin moves the corner left and up, and up is positive here, so one offset
            // shrinks and the other grows.
            left -= pad;
            top += pad;
        } else {
            px.resize(dst.size());
            for (size_t i = 0; i < dst.size(); ++i)
                px[i] = uint8_t(std::clamp(dst[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            // Set for the filled picture alone. The outline mask above is plain white and has to
            // take the caller's colour.
            out.color = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
        }
        out.slot = atlas.add(W, H, px.data());
        // Whole-pixel offsets, matching the rounded pen positions in build(), keep the quad on the
        // pixel grid.
        out.left = std::round(left);
        out.top = std::round(top);
        out.empty = false;
        return out;
    }

    // Vertical metrics come from the first font of the chain so that every line of a role has
    // the same height, whatever script it holds.
    void metrics(int role, int size, float& ascent, float& height) {
        // Values for a role without a usable outline font, so lines still have a height.
        ascent = size * 0.9f;
        height = size * 1.2f;
        if (chains[role].empty()) return;
        const Face& f = faces[chains[role].front()];
        if (!f.scalable || f.ft->units_per_EM == 0) return;
        const float k = float(size) / f.ft->units_per_EM;
        ascent = std::round(f.ft->ascender * k);
        // The descender is negative, so subtracting it adds the depth below the baseline. With
        // 1000 units per em, ascender 950, descender -250 and size 20, the ascent is 19 and the
        // height 24.
        height = std::round((f.ft->ascender - f.ft->descender) * k);
    }

    // Shapes one paragraph (no line breaks inside) into runs in logical order.
    void shape_paragraph(std::string_view para, int role, int size, std::vector<uint32_t>& cps,
                         std::vector<uint32_t>& offs, Para& out, int& base_level,
                         std::vector<int8_t>& levels) {
        decode_utf8(para, cps, offs);
        // Empties the list by count alone, so the early returns below leave a paragraph without
        // runs, while the old runs keep their room.
        out.used = 0;
        const int n = int(cps.size());
        levels.assign(n, 0);
        base_level = 0;
        if (n == 0) return;
        std::vector<FriBidiCharType>& types = types_;
        std::vector<FriBidiBracketType>& brackets = brackets_;
        types.assign(size_t(n), FriBidiCharType{});
        brackets.assign(size_t(n), FriBidiBracketType{});
        fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(cps.data()), n, types.data());
        fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(cps.data()), n, types.data(),
                                  brackets.data());
        // Lets FriBidi take the paragraph's direction from its first strongly directed character
        // and write the answer back into `dir`.
        FriBidiParType dir = FRIBIDI_PAR_ON;
        std::vector<FriBidiLevel>& lv = bidi_levels_;
        lv.assign(size_t(n), 0);
        // The result is the highest level plus one, so 0 means failure; the text is then laid out
        // as plain left to right.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir,
                                                lv.data()) == 0)
            std::fill(lv.begin(), lv.end(), 0);
        base_level = FRIBIDI_IS_RTL(dir) ? 1 : 0;
        for (int i = 0; i < n; ++i) levels[i] = int8_t(lv[i]);

        std::vector<int>& face = face_;
        face.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            const uint32_t next = i + 1 < n ? cps[i + 1] : 0;
            // Spaces, full stops and commas follow the font before them when it has them, which
            // keeps "one, two" in one run. They do not follow a colour emoji font, whose blanks
            // and marks would look out of place among letters.
            if (i > 0 && (joins_previous(cps[i]) ||
                          ((is_space(cps[i]) || cps[i] == '.' || cps[i] == ',') &&
                           !faces[face[i - 1]].color && has_glyph(face[i - 1], cps[i])))) {
                face[i] = face[i - 1];
            } else {
                face[i] = pick_face(role, cps[i], next);
            }
            // The role has no fonts at all. No runs are made, so every advance stays 0 and the
            // lines come out blank.
            if (face[i] < 0) return;
        }
        // Cuts a run wherever the font or the level changes, since HarfBuzz shapes with one font
        // and one direction at a time.
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && face[j] == face[i] && levels[j] == levels[i]) ++j;
            if (out.used == out.runs.size()) out.runs.emplace_back();
            Run& r = out.runs[out.used++];
            r.a = uint32_t(i);
            r.b = uint32_t(j);
            r.level = levels[i];
            r.face = face[i];
            r.glyphs.clear();
            shape_run(para, offs, r, size);
            i = j;
        }
    }

    // Fills the run's glyphs from HarfBuzz. Needs the offsets made by decode_utf8() for this same
    // paragraph, because clusters come back as byte positions and are turned into code point
    // indices through them.
    void shape_run(std::string_view para, const std::vector<uint32_t>& offs, Run& r, int size) {
        hb_buffer_clear_contents(buf);
        const uint32_t start = offs[r.a];
        const uint32_t end = r.b < offs.size() ? offs[r.b] : uint32_t(para.size());
        // Hands over the whole paragraph but shapes only this run. The text around it serves as
        // context, so an Arabic letter at the edge of a run still takes its joined form, and
        // clusters count from the paragraph's start.
        hb_buffer_add_utf8(buf, para.data(), int(para.size()), start, int(end - start));
        hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        // Fills in what is still unset, such as the script. The direction is set before it because
        // the bidi level decides that, not the letters.
        hb_buffer_guess_segment_properties(buf);
        hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
        const Face& f = faces[r.face];
        // Bitmap faces are shaped at their em in font units and scaled like their pictures.
        hb_font_t* font = this->font(r.face, size);
        unsigned count = 0;
        hb_shape(font, buf, nullptr, 0);
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        r.glyphs.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            const uint32_t cluster = info[i].cluster;
            // Finds the last offset not past the cluster. With offsets 0, 1, 3 a cluster of 1
            // gives index 1. When several code points form one cluster, its whole advance goes to
            // the first of them and the others stay at 0.
            const uint32_t cpi =
                uint32_t(std::upper_bound(offs.begin(), offs.end(), cluster) - offs.begin()) - 1;
            float adv = pos[i].x_advance / 64.0f;
            // Some bitmap glyphs come without an advance and would pile up on one spot; at size 20
            // they get 25 px.
            if (!f.scalable && adv <= 0) adv = size * 1.25f;
            r.glyphs.push_back(Glyph{info[i].codepoint, r.face, adv, pos[i].x_offset / 64.0f,
                                     pos[i].y_offset / 64.0f, cpi, cluster});
        }
    }

    // Lays `text` out into `out`, whatever it held before (its lists keep their room).
    void build(TextLayout& out, std::string_view text, const TextParams& p) {
        TextLayout* L = &out;
        L->width = L->height = L->line_height = L->ascent = 0;
        L->lines = 0;
        L->truncated = false;
        L->line_width.clear();
        L->fill.clear();
        L->outline.clear();
        L->visual_clusters.clear();
        // A glyph per byte at most: the lists are sized once rather than grown glyph by glyph
        // (labels whose counts change are laid out anew several times a second).
        L->fill.reserve(text.size());
        if (p.outline > 0) L->outline.reserve(text.size());
        L->visual_clusters.reserve(text.size());
        const int role = int(p.font);
        const int size = std::clamp(p.size, 1, 400);
        float ascent, lh;
        metrics(role, size, ascent, lh);
        lh = std::round(lh * p.line_spacing);
        L->ascent = ascent;
        L->line_height = lh;
        ++built;

        // Counts of the lines and paragraphs in use. The lists behind them may be longer, holding
        // entries of an earlier and bigger text.
        size_t n_lines = 0, n_paras = 0;
        auto next_line = [&]() -> Line& {
            if (n_lines == lines_.size()) lines_.emplace_back();
            Line& ln = lines_[n_lines++];
            ln.pieces.clear();
            ln.extra.clear();
            ln.base_level = 0;
            ln.width = 0;
            ln.para_byte = 0;
            return ln;
        };
        bool stop = false;
        size_t pstart = 0;
        // The comparison includes the end of the text, so an empty text still gives one line and
        // "a\n" gives two, the second one blank.
        while (!stop && pstart <= text.size()) {
            size_t pend = text.find('\n', pstart);
            if (pend == std::string_view::npos) pend = text.size();
            const std::string_view para = text.substr(pstart, pend - pstart);
            const size_t para_start = pstart;
            const bool more_paragraphs = pend < text.size();
            pstart = pend + 1;

            std::vector<uint32_t>& cps = cps_;
            std::vector<uint32_t>& offs = offs_;
            std::vector<int8_t>& levels = levels_;
            int base = 0;
            if (n_paras == paras_.size()) paras_.emplace_back();
            Para& para_runs = paras_[n_paras++];
            shape_paragraph(para, role, size, cps, offs, para_runs, base, levels);
            const std::span<const Run> runs(para_runs.runs.data(), para_runs.used);
            const uint32_t n = uint32_t(cps.size());
            std::vector<float>& adv = adv_;
            // Collects the advances per code point. Line breaking and cutting work on these in
            // logical order, whatever order the glyphs are drawn in.
            adv.assign(n, 0.0f);
            for (const Run& r : runs)
                for (const Glyph& g : r.glyphs) adv[g.cp_index] += g.adv;

            // Spaces at the end do not count towards a width, so a line broken after a space is
            // measured, and can be aligned, by its visible part.
            auto width_of = [&](uint32_t a, uint32_t b) {
                while (b > a && is_space(cps[b - 1])) --b;
                float w = 0;
                for (uint32_t i = a; i < b; ++i) w += adv[i];
                return w;
            };
            auto make_line = [&](uint32_t a, uint32_t b) {
                Line& ln = next_line();
                ln.base_level = base;
                ln.para_byte = uint32_t(para_start);
                // A run crossing a line break is not shaped again but shared: a run 0 to 12 broken
                // at 7 gives the piece 0 to 7 on one line and 7 to 12 on the next.
                for (const Run& r : runs) {
                    const uint32_t ra = std::max(r.a, a), rb = std::min(r.b, b);
                    if (ra < rb) ln.pieces.push_back(Piece{&r, ra, rb});
                }
                ln.width = width_of(a, b);
            };

            uint32_t a = 0;
            // A blank line is still a line and keeps its height.
            if (n == 0) make_line(0, 0);
            while (a < n) {
                uint32_t b = n;
                if (p.wrap && p.max_width > 0) {
                    // Greedy: the longest prefix that fits, ending after a space when possible.
                    float w = 0;
                    uint32_t last_break = 0;
                    uint32_t i = a;
                    for (; i < n; ++i) {
                        // Spaces may hang over the edge, and the first code point is taken even
                        // when it is too wide. With letters of 10, a space of 5 and a limit of 50,
                        // "one two" reaches 45 after the "t"; the "w" would make 55, so the line
                        // ends after the space, at index 4.
                        if (!is_space(cps[i]) && w + adv[i] > p.max_width + 0.01f && i > a) break;
                        w += adv[i];
                        if (is_space(cps[i])) last_break = i + 1;
                    }
                    // Without a space to break at, a long word is cut where it stops fitting. The
                    // lower bound of one code point keeps the loop moving.
                    if (i < n) b = last_break > a ? last_break : std::max(i, a + 1);
                }
                make_line(a, b);
                a = b;
                while (a < n && is_space(cps[a]) && p.wrap) ++a;
                // Counts as cut only when something is left over, so a text that ends exactly on
                // the last permitted line stays whole.
                if (p.max_lines > 0 && int(n_lines) >= p.max_lines && (a < n || more_paragraphs)) {
                    L->truncated = true;
                    stop = true;
                    break;
                }
            }

            // Ellipsis on the lines that overflow, and on the last kept line when text was cut.
            if (p.ellipsis && p.max_width > 0) {
                // Looks at the paragraph's last line only. Without wrapping a paragraph is a
                // single line, so there each line that is too wide gets its own ellipsis.
                Line& last = lines_[n_lines - 1];
                const bool overflow = last.width > p.max_width + 0.01f;
                if (overflow || (stop && L->truncated)) {
                    cut_with_ellipsis(last, cps, adv, role, size, p.max_width,
                                      uint32_t(para.size()));
                    L->truncated = true;
                }
            }
            if (!more_paragraphs) break;
        }

        // Visual order and quads.
        for (size_t li = 0; li < n_lines; ++li) {
            Line& ln = lines_[li];
            std::vector<VisRun>& vis = vis_;
            vis.clear();
            for (const Piece& pc : ln.pieces) vis.push_back({pc.run, pc.a, pc.b, pc.run->level});
            for (const Run& r : ln.extra) vis.push_back({&r, r.a, r.b, r.level});
            // Trailing spaces take the paragraph's level (rule L1), so they sit at its end.
            int max_level = 0, min_odd = 99;
            for (const VisRun& v : vis) {
                max_level = std::max(max_level, v.level);
                if (v.level & 1) min_odd = std::min(min_odd, v.level);
            }
            // The standard reordering: from the highest level down to the lowest odd one, each
            // unbroken stretch at that level or above is reversed. Runs A B C D with levels 0 1 2
            // 1 become A D C B. Text without an odd level leaves `min_odd` at 99 and skips the
            // loop. Glyphs inside a run already stand in visual order from HarfBuzz.
            for (int lvl = max_level; lvl >= min_odd && lvl > 0; --lvl) {
                for (size_t i = 0; i < vis.size();) {
                    if (vis[i].level < lvl) {
                        ++i;
                        continue;
                    }
                    size_t j = i;
                    while (j < vis.size() && vis[j].level >= lvl) ++j;
                    std::reverse(vis.begin() + long(i), vis.begin() + long(j));
                    i = j;
                }
            }
            float pen = 0;
            const float baseline = float(li) * lh + ascent;
            for (const VisRun& v : vis) {
                for (const Glyph& g : v.run->glyphs) {
                    // Picks this line's share of a run that several lines use. Skipped glyphs do
                    // not move the pen.
                    if (g.cp_index < v.a || g.cp_index >= v.b) continue;
                    // Only the drawn position is rounded while the pen keeps its fraction, so the
                    // errors do not add up: advances of 7.4 draw at 0, 7 and 15.
                    const float gx = std::round(pen + g.dx), gy = std::round(baseline - g.dy);
                    emit(L->fill, g, size, 0, gx, gy, uint16_t(li));
                    if (p.outline > 0) emit(L->outline, g, size, p.outline, gx, gy, uint16_t(li));
                    // One entry per glyph on the line, also for those that make no quad, such as
                    // spaces. This list can therefore be longer than `fill`, and the two do not
                    // share indices.
                    L->visual_clusters.push_back(ln.para_byte + g.byte);
                    pen += g.adv;
                }
            }
            L->line_width.push_back(std::round(ln.width));
            L->width = std::max(L->width, std::round(ln.width));
        }
        L->lines = int(n_lines);
        L->height = L->lines * lh;
    }

    // Shortens a line in place until it and the ellipsis fit in `max_w`, then updates its pieces
    // and width. `cps` and `adv` must still belong to the line's paragraph, which is why build()
    // calls this before going on to the next one.
    void cut_with_ellipsis(auto& line, const std::vector<uint32_t>& cps,
                           const std::vector<float>& adv, int role, int size, float max_w,
                           uint32_t end_byte) {
        // The ellipsis in the font that has it, shaped once.
        Run ell{0, 1, line.base_level, pick_face(role, 0x2026, 0), {}};
        {
            const std::string_view e = "\xE2\x80\xA6";
            decode_utf8(e, ell_cps_, ell_offs_);
            shape_run(e, ell_offs_, ell, size);
        }
        // The run covers code point 0..1 of its own, so the piece filter keeps all its glyphs;
        // in the visual order it stands for the end of the kept text.
        for (Glyph& g : ell.glyphs) {
            g.cp_index = 0;
            // Text offsets reported for the ellipsis point at the end of the paragraph instead of
            // into its own three bytes.
            g.byte = end_byte;
        }
        float ew = 0;
        for (const Glyph& g : ell.glyphs) ew += g.adv;
        if (line.pieces.empty()) return;
        uint32_t a = line.pieces.front().a, b = line.pieces.back().b;
        for (const auto& pc : line.pieces) {
            a = std::min(a, pc.a);
            b = std::max(b, pc.b);
        }
        auto width_of = [&](uint32_t x, uint32_t y) {
            while (y > x && is_space(cps[y - 1])) --y;
            float w = 0;
            for (uint32_t i = x; i < y; ++i) w += adv[i];
            return w;
        };
        // Gives up code points from the logical end. With letters of 10, an ellipsis of 12 and a
        // limit of 50, four letters need 52 and three need 42, so three stay. When not even one
        // fits, the ellipsis stands alone.
        uint32_t keep_to = b;
        while (keep_to > a && width_of(a, keep_to) + ew > max_w + 0.01f) --keep_to;
        while (keep_to > a && is_space(cps[keep_to - 1])) --keep_to;
        // Pieces past the cut end up with an empty or reversed range and are removed; the one the
        // cut falls in is shortened.
        for (auto& pc : line.pieces) pc.b = std::min(pc.b, keep_to);
        std::erase_if(line.pieces, [](const auto& pc) { return pc.a >= pc.b; });
        line.extra.push_back(std::move(ell));
        line.width = width_of(a, keep_to) + ew;
    }

    // Adds the quad of one glyph, drawing its bitmap first if needed. The offset `top` counts
    // upwards while layout y counts downwards, hence the subtraction. Texture coordinates are
    // fractions of the page: a slot at x = 1 with width 20 runs from 1/1024 to 21/1024.
    void emit(std::vector<GlyphQuad>& out, const Glyph& g, int size, int outline, float x, float y,
              uint16_t line) {
        const GlyphBitmap& gb = glyph(g.face, g.gid, size, outline);
        if (gb.empty) return;
        const float inv = 1.0f / GlyphAtlas::PAGE;
        GlyphQuad q;
        q.x0 = x + gb.left;
        q.y0 = y - gb.top;
        q.x1 = q.x0 + gb.slot.w;
        q.y1 = q.y0 + gb.slot.h;
        q.u0 = gb.slot.x * inv;
        q.v0 = gb.slot.y * inv;
        q.u1 = (gb.slot.x + gb.slot.w) * inv;
        q.v1 = (gb.slot.y + gb.slot.h) * inv;
        q.page = gb.slot.page;
        q.line = line;
        q.color = gb.color;
        out.push_back(q);
    }
};

TextEngine& TextEngine::get() {
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
// Stands here because destroying the unique_ptr needs the complete Impl.
TextEngine::~TextEngine() = default;

// Returns the cached layout for these parameters and this text, or builds it with the lock held.
// On a miss with a full cache, an old entry is taken over.
LayoutRef TextEngine::layout(std::string_view text, const TextParams& p) {
    std::lock_guard lock(impl_->mu);
    impl_->load();
    Impl& m = *impl_;
    std::string& key = m.key_buf;
    key.clear();
    // The key is the raw bytes of the parameters followed by the text. The parameter part has a
    // fixed length, so no two requests can run together into one key. The values go through local
    // arrays because the bytes of the struct itself could include padding with arbitrary content.
    // A new parameter that affects the layout has to be added here, or requests that differ in it
    // would share a result.
    key.append(reinterpret_cast<const char*>(&p.font), 1);
    const int ints[] = {p.size, p.outline, p.max_lines, int(p.wrap) | int(p.ellipsis) << 1};
    key.append(reinterpret_cast<const char*>(ints), sizeof ints);
    const float floats[] = {p.max_width, p.line_spacing};
    key.append(reinterpret_cast<const char*>(floats), sizeof floats);
    key.append(text);
    if (auto it = m.layouts.find(std::string_view(key)); it != m.layouts.end()) {
        it->second.asked = true;
        return it->second.layout;
    }
    if (m.layouts.size() < Impl::LAYOUTS_KEPT) {
        // Room for a longer text than this one, so the node can take a later key as it is.
        std::string own;
        own.reserve(std::max<size_t>(key.size(), 96));
        own = key;
        auto [it, added] =
            m.layouts.emplace(std::move(own), Impl::Cached{std::make_shared<TextLayout>()});
        m.ring.push_back(&it->first);
        m.build(*it->second.layout, text, p);
        return it->second.layout;
    }
    // Labels keep their own reference, so a layout leaving the cache stays good for them.
    auto at = m.layouts.find(std::string_view(*m.ring[m.hand]));
    // Each step clears a flag, so the search ends within one full turn: if all 512 entries were
    // asked for, the hand comes back to where it started and takes that one.
    while (at->second.asked) {
        at->second.asked = false;
        m.hand = (m.hand + 1) % m.ring.size();
        at = m.layouts.find(std::string_view(*m.ring[m.hand]));
    }
    auto node = m.layouts.extract(at);
    node.key().assign(key);
    std::shared_ptr<TextLayout>& lay = node.mapped().layout;
    // A count of 1 means the cache is the sole owner. It cannot rise meanwhile, because new
    // references to such a layout are handed out here, under the lock. A layout someone still
    // holds is left to them and replaced by a new one.
    if (!lay || lay.use_count() != 1) lay = std::make_shared<TextLayout>();
    // A new text starts without the flag, so one shown a single time is given up at the hand's
    // next visit.
    node.mapped().asked = false;
    auto placed = m.layouts.insert(std::move(node));
    m.ring[m.hand] = &placed.position->first;
    m.hand = (m.hand + 1) % m.ring.size();
    m.build(*placed.position->second.layout, text, p);
    return placed.position->second.layout;
}

// Goes through layout(), so the result is cached like any other text. That call takes the lock,
// which is why none is taken here: locking a std::mutex twice from one thread is undefined.
float TextEngine::measure(std::string_view text, FontRole font, int size) {
    TextParams p;
    p.font = font;
    p.size = size;
    return layout(text, p)->width;
}

// The height before any `line_spacing` is applied.
float TextEngine::line_height(FontRole font, int size) {
    std::lock_guard lock(impl_->mu);
    impl_->load();
    float a, h;
    impl_->metrics(int(font), size, a, h);
    return h;
}

// Tells whether some font in the role's chain has the character, which is when the "missing" box
// is not needed.
bool TextEngine::covers(FontRole font, uint32_t cp) {
    std::lock_guard lock(impl_->mu);
    impl_->load();
    for (int f : impl_->chains[int(font)])
        if (impl_->has_glyph(f, cp)) return true;
    return false;
}

bool TextEngine::has_fonts(FontRole font) {
    std::lock_guard lock(impl_->mu);
    impl_->load();
    return !impl_->chains[int(font)].empty();
}

// The paths of the fonts that were really opened, in chain order; files that failed to load are
// not among them.
std::vector<std::string> TextEngine::font_files(FontRole font) {
    std::lock_guard lock(impl_->mu);
    impl_->load();
    std::vector<std::string> out;
    for (int f : impl_->chains[int(font)]) out.push_back(impl_->faces[f].path);
    return out;
}

// Does not load fonts, so the list is empty until a glyph or the white patch has been drawn.
std::vector<const Image*> TextEngine::pages() {
    std::lock_guard lock(impl_->mu);
    return impl_->atlas.pages();
}

// A spot of solid white in the atlas, made on the first call, so plain shapes can use the same
// texture as text. The point is the middle of a 4 × 4 patch, where bilinear sampling reads white
// on every side; for a patch at x = 1, u is 3/1024.
void TextEngine::white_texel(const Image*& page, float& u, float& v) {
    std::lock_guard lock(impl_->mu);
    if (!impl_->white.page) {
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        impl_->white = impl_->atlas.add(4, 4, px.data());
    }
    page = impl_->white.page;
    u = (impl_->white.x + 2.0f) / GlyphAtlas::PAGE;
    v = (impl_->white.y + 2.0f) / GlyphAtlas::PAGE;
}

size_t TextEngine::cached_layouts() {
    std::lock_guard lock(impl_->mu);
    return impl_->layouts.size();
}
// Counts empty glyphs too, and fills and outlines separately.
size_t TextEngine::cached_glyphs() {
    std::lock_guard lock(impl_->mu);
    return impl_->glyphs.size();
}
// Rises with each build and does not fall when a layout leaves the cache, so a value that stands
// still between two readings means each request was a hit.
uint64_t TextEngine::layouts_built() {
    std::lock_guard lock(impl_->mu);
    return impl_->built;
}

}  // namespace qm::text
