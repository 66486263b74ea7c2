#include "game/view/label3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/text/text_engine.h"

namespace {

// Four floats in one register (SSE on desktops, NEON on phones); every operation works lane by
// lane with the same rounding as the scalar one.
typedef float LabelF4 __attribute__((vector_size(16)));

// One sampling position of a glyph quad along x or y: the two neighbouring atlas texels and
// their weights, or none when the pixel centre falls outside the quad.
struct LabelTap {
    bool in = false;
    int s0 = 0, s1 = 0;
    float w0 = 0, w1 = 0;  // 1 - fraction, fraction
};

// The taps of pixels [from, to) on one axis; the same arithmetic the per-pixel form used, so the
// picture is the same to the bit.
void label_taps(std::vector<LabelTap>& out, int from, int to, float origin, float q0, float q_len,
                float t0, float t1, int page_len) {
    out.assign(size_t(std::max(0, to - from)), LabelTap{});
    for (int i = from; i < to; ++i) {
        const float f = (float(i) + 0.5f - origin - q0) / q_len;
        if (f < 0 || f > 1) continue;
        const float t = (t0 + (t1 - t0) * f) * float(page_len) - 0.5f;
        const int it = int(std::floor(t));
        const float a = t - float(it);
        LabelTap& tap = out[size_t(i - from)];
        tap.in = true;
        tap.s0 = std::clamp(it, 0, page_len - 1);
        tap.s1 = std::clamp(it + 1, 0, page_len - 1);
        tap.w0 = 1 - a;
        tap.w1 = a;
    }
}

// A byte as a fraction, b / 255 exactly as the division gives it.
const std::array<float, 256>& label_unit() {
    static const auto unit = [] {
        std::array<float, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = float(b) / 255.0f;
        return t;
    }();
    return unit;
}

uint8_t label_byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A layer's colour with what it blends to on its own.
struct LabelInk {
    qm::Color c;
    uint8_t solid[3];     // the colour's bytes
    bool solid_on_clear;  // ... which a few ulps either way keep
    // For a glyph texel of coverage b sampled alone: its opacity b / 255 × alpha and that
    // opacity's byte.
    std::array<float, 256> alpha;
    std::array<uint8_t, 256> alpha_byte;
};

LabelInk label_ink(const qm::Color& c) {
    LabelInk ink{c, {label_byte(c.r), label_byte(c.g), label_byte(c.b)}, true, {}, {}};
    for (int b = 0; b < 256; ++b) {
        ink.alpha[size_t(b)] = label_unit()[size_t(b)] * c.a;
        ink.alpha_byte[size_t(b)] = label_byte(ink.alpha[size_t(b)]);
    }
    for (int ch = 0; ch < 3; ++ch) {
        const float v = c[ch];
        if (!(v >= 0.0f && v <= 1.0f)) ink.solid_on_clear = false;
        float up = v, down = v;
        for (int k = 0; k < 8; ++k) {
            up = std::nextafter(up, 2.0f);
            down = std::nextafter(down, -1.0f);
            if (label_byte(up) != ink.solid[ch] || label_byte(down) != ink.solid[ch])
                ink.solid_on_clear = false;
        }
    }
    return ink;
}

// Blends a glyph quad of an atlas page into `img` at (ox, oy), sampling the page bilinearly so
// emoji scaled to the text size stay smooth.
void blit(qm::Image& img, const qm::text::GlyphQuad& q, float ox, float oy, const LabelInk& ink) {
    const qm::Image* page = q.page;
    if (!page || page->rgba.empty()) return;
    const int x0 = int(std::floor(q.x0 + ox)), x1 = int(std::ceil(q.x1 + ox));
    const int y0 = int(std::floor(q.y0 + oy)), y1 = int(std::ceil(q.y1 + oy));
    const float qw = std::max(1e-3f, q.x1 - q.x0), qh = std::max(1e-3f, q.y1 - q.y0);
    const int xa = std::max(0, x0);
    int xb = std::min(img.w, x1);
    const int ya = std::max(0, y0), yb = std::min(img.h, y1);
    if (xa >= xb || ya >= yb) return;
    thread_local std::vector<LabelTap> col_taps, row_taps;
    label_taps(col_taps, xa, xb, ox, q.x0, qw, q.u0, q.u1, page->w);
    label_taps(row_taps, ya, yb, oy, q.y0, qh, q.v0, q.v1, page->h);
    const LabelTap* cols = col_taps.data();
    const LabelTap* rows = row_taps.data();
    const auto& unit = label_unit();
    const qm::Color& c = ink.c;
    const uint8_t* solid = ink.solid;
    const bool solid_on_clear = ink.solid_on_clear;
    const bool plain = !q.color;  // a letter: coverage only, in the layer's colour
    // Blends colour (r, g, b) at opacity a over the pixel `d` (straight alpha).
    auto blend = [&](uint8_t* d, float r, float g, float b, float a) {
        if (a == 0) return;
        if (plain) {
            // Full coverage: the blend gives the text colour itself, opaque.
            if (a == 1) {
                d[0] = solid[0], d[1] = solid[1], d[2] = solid[2], d[3] = 255;
                return;
            }
            // An empty pixel (the outline over the clear picture): the blend is
            // (colour * a) / a, within a few ulps of the colour, whose bytes `solid` holds
            // unless a channel lies near a rounding edge.
            if (d[3] == 0 && solid_on_clear && a >= 0x1p-40f) {
                d[0] = solid[0], d[1] = solid[1], d[2] = solid[2];
                d[3] = label_byte(a);
                return;
            }
        }
        float da = unit[d[3]];
        float oa = a + da * (1 - a);
        if (oa <= 0) return;
        // (src * a + dst * da * (1 - a)) / oa for the three colours at once.
        const LabelF4 src = {r, g, b, 0};
        const LabelF4 dst = {unit[d[0]], unit[d[1]], unit[d[2]], 0};
        const LabelF4 mixed = (src * a + dst * da * (1 - a)) / oa;
        for (int ch = 0; ch < 3; ++ch) d[ch] = label_byte(mixed[ch]);
        d[3] = label_byte(oa);
    };
    // One texel of plain ink by its coverage: as blend() does, with the opacity and its byte
    // looked up, and a solid texel over a clear pixel set outright.
    auto ink_cover = [&](uint8_t* d, uint8_t cover) {
        const float a = ink.alpha[cover];
        if (a == 0) return;
        if (a == 1 || (d[3] == 0 && solid_on_clear && a >= 0x1p-40f)) {
            d[0] = solid[0], d[1] = solid[1], d[2] = solid[2];
            d[3] = ink.alpha_byte[cover];
            return;
        }
        blend(d, c.r, c.g, c.b, a);
    };
    const uint8_t* texels = page->rgba.data();
    const size_t pitch = size_t(page->w);
    // A quad on whole pixels across (the usual case) reads one texel per pixel, the next texel
    // for the next pixel: its row is one run of the page, walked without the column taps.
    int run_x = xb, run_s = 0;
    int first_s = 0, last_s = -1;  // the texels a row reads, for asking ahead
    {
        const int n = xb - xa;
        int i = 0;
        while (i < n && !cols[i].in) ++i;
        int end = i;
        while (end < n && cols[end].in && cols[end].w1 == 0 &&
               cols[end].s0 == cols[i].s0 + (end - i))
            ++end;
        int last = n;
        while (last > i && !cols[last - 1].in) --last;
        if (i < n) first_s = cols[i].s0, last_s = cols[last - 1].s1;
        // Columns outside [i, last) sample nothing: the walk leaves them out either way.
        if (i < n) xb = xa + last;
        if (plain && i < end && end == last) {
            run_x = xa + i;
            run_s = cols[i].s0;
        }
    }
    const int run_n = xb - run_x;
    for (int y = ya; y < yb; ++y) {
        const LabelTap& ry = rows[size_t(y - ya)];
        if (!ry.in) continue;
        const uint8_t* row0 = texels + size_t(ry.s0) * pitch * 4;
        const uint8_t* row1 = texels + size_t(ry.s1) * pitch * 4;
        uint8_t* line = &img.rgba[size_t(y) * size_t(img.w) * 4];
        // Glyph quads usually sit on whole pixels: then the fraction is exactly 0, the first
        // tap weighs exactly 1 and the others exactly 0, and the sum is that texel alone.
        const bool row_exact = ry.w1 == 0;
        // The page's rows lie a page width apart, further than the cache guesses ahead: ask for
        // the next row's texels while this one is blended.
        if (y + 1 < yb && last_s >= first_s) {
            const LabelTap& next = rows[size_t(y + 1 - ya)];
            for (int r : {next.s0, next.s1}) {
                const uint8_t* from = texels + (size_t(r) * pitch + size_t(first_s)) * 4;
                const uint8_t* to = texels + (size_t(r) * pitch + size_t(last_s)) * 4;
                for (const uint8_t* at = from; at <= to; at += 64) __builtin_prefetch(at);
                if (next.s1 == next.s0) break;
            }
        }
        if (row_exact && run_n > 0) {
            const uint8_t* src = row0 + size_t(run_s) * 4 + 3;
            uint8_t* d = line + size_t(run_x) * 4;
            for (int k = 0; k < run_n; ++k, src += 4, d += 4) {
                if (*src) ink_cover(d, *src);
            }
            continue;
        }
        if (run_n > 0) {
            // Between two rows of the page (a second line rarely sits on whole pixels): the
            // four-tap sum with its two zero-weight taps left out, which adds nothing to it.
            const uint8_t* src0 = row0 + size_t(run_s) * 4 + 3;
            const uint8_t* src1 = row1 + size_t(run_s) * 4 + 3;
            uint8_t* d = line + size_t(run_x) * 4;
            for (int k = 0; k < run_n; ++k, src0 += 4, src1 += 4, d += 4) {
                if ((*src0 | *src1) == 0) continue;
                const float pa = ry.w0 * float(*src0) / 255.0f + ry.w1 * float(*src1) / 255.0f;
                blend(d, c.r, c.g, c.b, pa * c.a);
            }
            continue;
        }
        for (int x = xa; x < xb; ++x) {
            const LabelTap& cx = cols[size_t(x - xa)];
            if (!cx.in) continue;
            uint8_t* d = line + size_t(x) * 4;
            if (row_exact && cx.w1 == 0) {
                const uint8_t* t0 = row0 + size_t(cx.s0) * 4;
                const uint8_t cover = t0[3];
                if (cover == 0) continue;
                if (plain) {
                    ink_cover(d, cover);
                } else {
                    blend(d, unit[t0[0]], unit[t0[1]], unit[t0[2]], unit[cover] * c.a);
                }
                continue;
            }
            if (plain && row_exact) {
                // Between two texels of one row: the same sum with the other row's zero weights
                // left out.
                const uint8_t a0 = row0[size_t(cx.s0) * 4 + 3], a1 = row0[size_t(cx.s1) * 4 + 3];
                if ((a0 | a1) == 0) continue;
                const float pa = cx.w0 * float(a0) / 255.0f + cx.w1 * float(a1) / 255.0f;
                blend(d, c.r, c.g, c.b, pa * c.a);
                continue;
            }
            const uint8_t* s[4] = {row0 + size_t(cx.s0) * 4, row0 + size_t(cx.s1) * 4,
                                   row1 + size_t(cx.s0) * 4, row1 + size_t(cx.s1) * 4};
            // Nothing of the glyph here: blending zero coverage leaves the pixel as it is (the
            // blend gives back the same bytes).
            if ((s[0][3] | s[1][3] | s[2][3] | s[3][3]) == 0) continue;
            // The four taps side by side: each lane does the scalar sum's own operations, so
            // the sum below adds the very same terms in the same order.
            const LabelF4 wgt = {cx.w0 * ry.w0, cx.w1 * ry.w0, cx.w0 * ry.w1, cx.w1 * ry.w1};
            if (q.color) {
                LabelF4 px = {0, 0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    const LabelF4 sk = {float(s[k][0]), float(s[k][1]), float(s[k][2]),
                                        float(s[k][3])};
                    px += wgt[k] * sk / 255.0f;
                }
                blend(d, px[0], px[1], px[2], px[3] * c.a);
            } else {
                const LabelF4 sa = {float(s[0][3]), float(s[1][3]), float(s[2][3]), float(s[3][3])};
                const LabelF4 t = wgt * sa / 255.0f;
                float pa = 0;
                for (int k = 0; k < 4; ++k) pa += t[k];
                blend(d, c.r, c.g, c.b, pa * c.a);
            }
        }
    }
}

}  // namespace

qm::ImageRef paint_text(std::string_view text, int size, int outline_px, const qm::Color& fill,
                        const qm::Color& outline, bool display_font) {
    auto img = std::make_shared<qm::Image>();
    paint_text_into(*img, text, size, outline_px, fill, outline, display_font);
    return img;
}

void paint_text_into(qm::Image& img, std::string_view text, int size, int outline_px,
                     const qm::Color& fill, const qm::Color& outline, bool display_font) {
    qm::text::TextParams p;
    p.font = display_font ? qm::text::FontRole::Display : qm::text::FontRole::Body;
    p.size = size;
    p.outline = outline_px;
    qm::text::LayoutRef lay = qm::text::TextEngine::get().layout(text, p);
    const int pad = outline_px / 2 + 2;
    const int w = std::max(4, int(std::ceil(lay ? lay->width : 0)) + 2 * pad);
    const int h = std::max(4, int(std::ceil(lay ? lay->height : 0)) + 2 * pad);
    img.w = w;
    img.h = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (!lay) {
        img.version++;
        return;
    }
    auto line_x = [&](uint16_t line) {
        float lw = line < lay->line_width.size() ? lay->line_width[line] : lay->width;
        return float(pad) + (float(w - 2 * pad) - lw) / 2.0f;
    };
    const LabelInk outline_ink = label_ink(outline), fill_ink = label_ink(fill);
    for (const auto& q : lay->outline) blit(img, q, line_x(q.line), float(pad), outline_ink);
    for (const auto& q : lay->fill) blit(img, q, line_x(q.line), float(pad), fill_ink);
    img.version++;
}

namespace {

// The pictures painted last, by everything that decides their pixels. Counters step back and
// forth ("499/500", "500/500") and the machine's bar has eleven looks, so a repaint often finds
// its picture here. The layouts behind them are as stable (the text engine caches them by the
// same text and sizes, its fonts fixed for the process), and a picture is never changed once
// painted, so labels can share one.
qm::ImageRef recent_picture(const std::string& text, int size, int outline_px,
                            const qm::Color& fill, const qm::Color& outline) {
    struct Entry {
        std::string key;
        qm::ImageRef image;
    };
    // Most recent first. Never destroyed: a picture going at exit would announce itself to a
    // renderer queue that may already be gone.
    static std::vector<Entry>& recent = *new std::vector<Entry>();
    constexpr size_t KEEP = 24;
    // Built in a buffer that keeps its room: most repaints find their picture and copy nothing.
    thread_local std::string key_buf;
    std::string& key = key_buf;
    key.clear();
    auto put = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    put(&size, sizeof size);
    put(&outline_px, sizeof outline_px);
    put(&fill, sizeof fill);
    put(&outline, sizeof outline);
    key += text;
    for (size_t i = 0; i < recent.size(); ++i) {
        if (recent[i].key != key) continue;
        std::rotate(recent.begin(), recent.begin() + long(i), recent.begin() + long(i) + 1);
        return recent.front().image;
    }
    if (recent.size() < KEEP) {
        recent.insert(recent.begin(),
                      Entry{key, paint_text(text, size, outline_px, fill, outline)});
        return recent.front().image;
    }
    // The oldest picture makes room. Nothing shows it any more as a rule (the labels have moved
    // on), and then it is painted over in place, keeping its pixels' room and its key's: a counter
    // under a busy belt paints ten pictures a second. One still shown stays as it is, for good.
    Entry& last = recent.back();
    if (last.image && last.image.use_count() == 1)
        paint_text_into(*last.image, text, size, outline_px, fill, outline);
    else
        last.image = paint_text(text, size, outline_px, fill, outline);
    last.key = key;
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    return recent.front().image;
}

}  // namespace

Label3D::Label3D(qm::Scene& scene, qm::Node* parent, const qm::vec3& pos, int size,
                 std::string_view name)
    : font_size(size), scene_(&scene), paint_(std::make_shared<Paint>()) {
    qm::Node* n = scene.create(name, parent);
    n->set_position(pos);
    n->mark("no_toon");
    auto& bb = n->set_billboard(nullptr, 0.006f);
    bb.over_everything = true;
    node_ = n->handle();
}

qm::Node* Label3D::node() const {
    return scene_ ? scene_->get(node_) : nullptr;
}

int Label3D::repaints() const {
    return paint_ ? paint_->repaints : 0;
}

void Label3D::set_text(std::string_view text) {
    if (text == text_ && paint_ && paint_->painted) return;
    // Into the room the last text had: a counter's texts are all about one length.
    text_.assign(text.data(), text.size());
    repaint();
}

void Label3D::set_colors(const qm::Color& fill, const qm::Color& outline) {
    if (fill == fill_ && outline == outline_) return;
    fill_ = fill;
    outline_ = outline;
    repaint();
}

void Label3D::set_outline_color(const qm::Color& outline) {
    set_colors(fill_, outline);
}

void Label3D::set_outline_alpha(float a) {
    if (a == outline_alpha) return;
    outline_alpha = a;
    repaint();
}

void Label3D::set_alpha(float a) {
    alpha_ = a;
    if (qm::Node* n = node()) {
        if (n->billboard) n->billboard->modulate.a = a;
    }
}

void Label3D::set_visible(bool on) {
    if (qm::Node* n = node()) n->visible = on;
}

bool Label3D::visible() const {
    qm::Node* n = node();
    return n && n->visible;
}

bool Label3D::same_look(const Look& l) const {
    return l.text == text_ && l.fill == fill_ && l.outline == outline_ &&
           l.outline_alpha == outline_alpha && l.font_size == font_size &&
           l.outline_px == outline_px;
}

void Label3D::take_look(Look& l) const {
    l.text = text_;
    l.fill = fill_;
    l.outline = outline_;
    l.outline_alpha = outline_alpha;
    l.font_size = font_size;
    l.outline_px = outline_px;
}

namespace {
bool g_pictures = true;
}  // namespace

void Label3D::set_pictures(bool on) {
    g_pictures = on;
}

bool Label3D::pictures() {
    return g_pictures;
}

void Label3D::paint_now(qm::Node& n, Paint& p) {
    ++p.repaints;
    const Look& l = p.want;
    qm::Color out = l.outline;
    out.a *= l.outline_alpha;
    // An empty label shows nothing at all (not even a transparent speck).
    if (g_pictures)
        n.billboard->image = l.text.empty()
                                 ? nullptr
                                 : recent_picture(l.text, l.font_size, l.outline_px, l.fill, out);
    if (!p.painted) p.first_frame = n.scene().frame();
    p.shown = p.want;
    p.painted = true;
    p.pending = false;
    p.at_once = false;
    p.at = n.scene().time();
}

void Label3D::repaint() {
    qm::Node* n = node();
    if (!n || !n->billboard || !paint_) return;
    Paint& p = *paint_;
    if (p.pending && same_look(p.want)) return;
    if (p.painted && same_look(p.shown)) {
        // Changed and changed back before the paint: the picture is right as it is.
        if (p.pending) {
            p.pending = false;
            n->on_process = nullptr;
        }
        return;
    }
    take_look(p.want);
    if (!p.painted) {
        paint_now(*n, p);
        return;
    }
    // The rest of the look set right after the first paint (colours, then the text) joins it
    // at the next update instead of waiting for the gap.
    if (p.repaints == 1 && p.first_frame == scene_->frame()) p.at_once = true;
    if (p.pending && n->on_process) return;
    p.pending = true;
    n->on_process = [pp = paint_](qm::Node& node, double) {
        Paint& q = *pp;
        if (!q.pending) {
            node.on_process = nullptr;
            return;
        }
        // A small allowance so sixty frames of 1/60 s still make ten paints a second.
        if (!q.at_once && node.scene().time() - q.at < REPAINT_GAP - 1e-6) return;
        if (node.billboard) paint_now(node, q);
        node.on_process = nullptr;
    };
}
