// The timing meter's drawing: frame, bar, zones, gloss, edge marks, centre diamond, needle,
// the pulsing hint above and the combo below.
#include "game/harbour/fish_meter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/effects.h"

using qm::ui::Color;
using qm::ui::Rect;
using qm::ui::Vec2;

FishMeter::FishMeter() {
    filter = qm::ui::InputFilter::Ignore;
    visible = false;
    pivot_center = true;
    size = {BAR_W, BAR_H};
}

void FishMeter::place(float layer_w, float layer_h) {
    // Centred across the layer, with the bar's top edge at 64% of the height: 640 on a layer 1000
    // high.
    set_rect((layer_w - BAR_W) * 0.5f, layer_h * 0.64f, BAR_W, BAR_H);
}

void FishMeter::open(double center_, double green_, double gold_, const std::string& hint_) {
    center = center_;
    green = green_;
    gold = gold_;
    hint = hint_;
    // An open meter takes the new zones and hint without replaying the pop; only a closed one
    // starts again at age 0 and 0.6 scale.
    if (visible) return;
    visible = true;
    age = 0;
    scale = {0.6f, 0.6f};
}

void FishMeter::close() {
    visible = false;
}

void FishMeter::update(float dt) {
    if (!visible) return;
    age += dt;
    // k stops at 1 after POP_TIME, which leaves the scale at 1. The ease overshoots a little on
    // the way.
    const float k = std::min(1.0f, float(age) / POP_TIME);
    const float s = 0.6f + 0.4f * qm::fx::ease_out_back(k);
    scale = {s, s};
}

void FishMeter::draw(qm::ui::Painter& p) {
    const float w = size.x, h = size.y;
    // Clamping cuts a zone off at the bar's end: centre 0.05 with width 0.2 spans -0.05 to 0.15
    // and is drawn from 0 to 0.15.
    auto x_of = [&](double f) { return float(std::clamp(f, 0.0, 1.0)) * w; };
    p.fill_rect({-6, -6, w + 12, h + 12}, Color::hex(0x0B1A33));
    p.fill_rect({0, 0, w, h}, Color::hex(0xE5483D));
    const float g0 = x_of(center - green / 2), g1 = x_of(center + green / 2);
    p.fill_rect({g0, 0, g1 - g0, h}, Color::hex(0x4CC94F));
    // Later fills cover earlier ones, so gold must come after green and the needle after both.
    const float o0 = x_of(center - gold / 2), o1 = x_of(center + gold / 2);
    p.fill_rect({o0, 0, o1 - o0, h}, Color::hex(0xFFC83D));
    p.fill_rect({0, 0, w, h * 0.35f}, Color{1, 1, 1, 0.18f});
    p.fill_rect({g0 - 2, 0, 4, h}, qm::ui::WHITE);
    p.fill_rect({g1 - 2, 0, 4, h}, qm::ui::WHITE);
    const float cx = x_of(center), cy = h / 2, r = 0.32f * h;
    p.fill_polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, Color::hex(0x0B1A33));
    const float nx = x_of(needle);
    // The dark bar is 3 wider than the white one on each side, which gives the needle its outline.
    p.fill_rect({nx - 7, -16, 14, h + 32}, Color::hex(0x0B1A33));
    p.fill_rect({nx - 4, -16, 8, h + 32}, qm::ui::WHITE);

    qm::text::TextParams tp;
    tp.font = qm::text::FontRole::Display;
    tp.outline = 10;
    qm::ui::TextLook look;
    look.outline_color = Color::hex(0x0B1A33);
    if (!hint.empty()) {
        tp.size = 30;
        // Opacity swings between 0.4 and 1.0, about once every 0.63 s.
        look.color = Color{1, 1, 1, float(0.7 + 0.3 * std::sin(10 * age))};
        p.text(hint, {-100, -30 - 16 - 40}, tp, look, qm::ui::HAlign::Center, w + 200);
    }
    // A combo of 1 is no streak yet, so nothing is shown below 2.
    if (combo >= 2) {
        tp.size = 34;
        look.color = Color::hex(0xFFC83D);
        p.text("×" + std::to_string(combo) + " " + combo_word, {0, h + 16 + 12}, tp, look,
               qm::ui::HAlign::Center, w);
    }
}
