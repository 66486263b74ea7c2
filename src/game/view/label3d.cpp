#include "game/view/label3d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/text/text_engine.h"

namespace {

// Blends a glyph quad of an atlas page into `img` at (ox, oy), sampling the page bilinearly so
// emoji scaled to the text size stay smooth.
void blit(qm::Image& img, const qm::text::GlyphQuad& q, float ox, float oy, const qm::Color& c) {
    const qm::Image* page = q.page;
    if (!page || page->rgba.empty()) return;
    const int x0 = int(std::floor(q.x0 + ox)), x1 = int(std::ceil(q.x1 + ox));
    const int y0 = int(std::floor(q.y0 + oy)), y1 = int(std::ceil(q.y1 + oy));
    const float qw = std::max(1e-3f, q.x1 - q.x0), qh = std::max(1e-3f, q.y1 - q.y0);
    for (int y = std::max(0, y0); y < std::min(img.h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(img.w, x1); ++x) {
            float fx = (float(x) + 0.5f - ox - q.x0) / qw, fy = (float(y) + 0.5f - oy - q.y0) / qh;
            if (fx < 0 || fx > 1 || fy < 0 || fy > 1) continue;
            float u = (q.u0 + (q.u1 - q.u0) * fx) * float(page->w) - 0.5f;
            float v = (q.v0 + (q.v1 - q.v0) * fy) * float(page->h) - 0.5f;
            int iu = int(std::floor(u)), iv = int(std::floor(v));
            float au = u - float(iu), av = v - float(iv);
            float px[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                int su = std::clamp(iu + (k & 1), 0, page->w - 1);
                int sv = std::clamp(iv + (k >> 1), 0, page->h - 1);
                float wgt = ((k & 1) ? au : 1 - au) * ((k >> 1) ? av : 1 - av);
                const uint8_t* s = &page->rgba[(size_t(sv) * page->w + su) * 4];
                for (int ch = 0; ch < 4; ++ch) px[ch] += wgt * float(s[ch]) / 255.0f;
            }
            float r, g, b, a;
            if (q.color) {
                r = px[0], g = px[1], b = px[2], a = px[3] * c.a;
            } else {
                r = c.r, g = c.g, b = c.b, a = px[3] * c.a;
            }
            uint8_t* d = &img.rgba[(size_t(y) * img.w + x) * 4];
            float da = float(d[3]) / 255.0f;
            float oa = a + da * (1 - a);
            if (oa <= 0) continue;
            auto mix = [&](float src, uint8_t dst) {
                return uint8_t(
                    std::clamp((src * a + float(dst) / 255.0f * da * (1 - a)) / oa, 0.0f, 1.0f) *
                        255.0f +
                    0.5f);
            };
            d[0] = mix(r, d[0]);
            d[1] = mix(g, d[1]);
            d[2] = mix(b, d[2]);
            d[3] = uint8_t(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

}  // namespace

qm::ImageRef paint_text(std::string_view text, int size, int outline_px, const qm::Color& fill,
                        const qm::Color& outline, bool display_font) {
    qm::text::TextParams p;
    p.font = display_font ? qm::text::FontRole::Display : qm::text::FontRole::Body;
    p.size = size;
    p.outline = outline_px;
    qm::text::LayoutRef lay = qm::text::TextEngine::get().layout(text, p);
    const int pad = outline_px / 2 + 2;
    const int w = std::max(4, int(std::ceil(lay ? lay->width : 0)) + 2 * pad);
    const int h = std::max(4, int(std::ceil(lay ? lay->height : 0)) + 2 * pad);
    auto img = std::make_shared<qm::Image>(w, h);
    if (!lay) return img;
    auto line_x = [&](uint16_t line) {
        float lw = line < lay->line_width.size() ? lay->line_width[line] : lay->width;
        return float(pad) + (float(w - 2 * pad) - lw) / 2.0f;
    };
    for (const auto& q : lay->outline) blit(*img, q, line_x(q.line), float(pad), outline);
    for (const auto& q : lay->fill) blit(*img, q, line_x(q.line), float(pad), fill);
    img->version++;
    return img;
}

Label3D::Label3D(qm::Scene& scene, qm::Node* parent, const qm::vec3& pos, int size,
                 std::string_view name)
    : font_size(size), scene_(&scene) {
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

void Label3D::set_text(std::string_view text) {
    if (text == text_ && repaints_ > 0) return;
    text_ = std::string(text);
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

void Label3D::repaint() {
    qm::Node* n = node();
    if (!n || !n->billboard) return;
    ++repaints_;
    qm::Color out = outline_;
    out.a *= outline_alpha;
    // An empty label shows nothing at all (not even a transparent speck).
    n->billboard->image =
        text_.empty() ? nullptr : paint_text(text_, font_size, outline_px, fill_, out);
}
