/*
 * Draws a value as a fill over a track, with a centred label on top. The fraction is worked out
 * from the public values at each draw, so changing them needs no further call. The label's text
 * layout is kept between draws and made again when the text, size or outline differs.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

ProgressBar::ProgressBar() {
    filter = InputFilter::Ignore;
    track = StyleBox::flat(Color::hex(0x2B3A4A), 10);
    fill = StyleBox::flat(Color::hex(0xFFC83D), 10);
}

float ProgressBar::ratio() const {
    const float span = max_value - min_value;
    // An empty or reversed range has no fraction and must not reach the division: it counts as
    // full once value is at max_value, else as empty.
    if (span <= 0) return value >= max_value ? 1.0f : 0.0f;
    return std::clamp((value - min_value) / span, 0.0f, 1.0f);
}

void ProgressBar::set_label(std::string text) {
    if (text == label_) return;
    label_ = std::move(text);
    layout_.reset();
}

float ProgressBar::content_min_height(float width) {
    (void)width;
    if (label_.empty()) return 0;
    return text::TextEngine::get().line_height(text::FontRole::Display, label_size);
}

void ProgressBar::draw(Painter& p) {
    track.draw(p, local_rect());
    const float r = ratio();
    if (r > 0) {
        // The fill keeps the track's inner margin and never gets narrower than its own round
        // ends, so a small value shows as a short pill rather than a sliver.
        const float in = track.border[0];
        const float w = size.x - 2 * in, h = size.y - 2 * in;
        // With fill radii of 10 the floor is 20: in a borderless bar 200 wide, 5% shows 20 rather
        // than 10. A bar narrower than that caps the floor at its own inner width.
        const float min_w = std::min(w, std::max(fill.radius[0], fill.radius[3]) * 2);
        const float fw = std::max(min_w, w * r);
        fill.draw(p, {in, in, fw, h});
    }
    if (!label_.empty()) {
        // Size and outline are public fields with no setter to drop the layout, so they are
        // compared with the values it was made from.
        if (!layout_ || layout_size_ != label_size || layout_outline_ != label_outline) {
            text::TextParams tp;
            tp.font = text::FontRole::Display;
            tp.size = label_size;
            tp.outline = label_outline;
            layout_ = text::TextEngine::get().layout(label_, tp);
            layout_size_ = label_size;
            layout_outline_ = label_outline;
        }
        const Vec2 at{std::round((size.x - layout_->width) * 0.5f),
                      std::round((size.y - layout_->height) * 0.5f)};
        p.text(*layout_, at, label_look);
    }
}

}  // namespace qm::ui
