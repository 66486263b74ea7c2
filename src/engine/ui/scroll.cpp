/*
 * Moves one content control up and down inside a clipped window. A press reaches the list either
 * through intercept(), when a child owns it, or through on_pointer(), when the list does; both
 * record the same start state, and after a takeover the moves go to on_pointer(). Those moves set
 * the offset at once and add up the finger's travel, which update() turns into a speed and, after
 * release, into a coasting motion. arrange() measures the content, and the scroll range depends on
 * that height.
 */
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

Scroll::Scroll() {
    filter = InputFilter::Stop;
    clip_children = true;
    intercepts_drags = true;
}

Control* Scroll::content() const {
    for (const auto& c : children())
        if (!c->freed() && c->visible) return c.get();
    return nullptr;
}

float Scroll::max_scroll() const {
    return std::max(0.0f, content_h_ - size.y);
}

// The offset is clamped against the last measured height, while pending_ keeps the request for
// arrange() to apply against the new one. Before any layout set_scroll(500) leaves scroll_ at 0;
// once content 1200 tall is laid out in a list 400 high, the range is 800 and 500 takes effect.
void Scroll::set_scroll(float y) {
    velocity_ = 0;
    pending_ = std::max(0.0f, y);
    scroll_ = std::clamp(y, 0.0f, max_scroll());
    if (Control* c = content()) c->pos.y = -std::round(scroll_);
}

float Scroll::content_min_width() {
    Control* c = content();
    return c ? c->min_width() : 0;
}

// A list takes the height it is given; it never asks for its content's height.
float Scroll::content_min_height(float width) {
    (void)width;
    return 0;
}

void Scroll::arrange() {
    Control* c = content();
    if (!c) {
        content_h_ = 0;
        return;
    }
    content_h_ = c->min_height(size.x);
    // Zero is a valid request, so -1 marks that none is waiting.
    if (pending_ >= 0) {
        scroll_ = pending_;
        pending_ = -1;
    }
    scroll_ = std::clamp(scroll_, 0.0f, max_scroll());
    set_child_rect(*c, 0, -std::round(scroll_), size.x, content_h_);
}

// Works from the start of the drag, not step by step, so a finger that overshoots an end must come
// back by as much before the list moves again.
void Scroll::drag_to(float y) {
    scroll_ = std::clamp(start_scroll_ - (y - start_y_), 0.0f, max_scroll());
    if (Control* c = content()) c->pos.y = -std::round(scroll_);
}

bool Scroll::intercept(const PointerEvent& e) {
    if (e.type == PointerEvent::Down) {
        drag_pointer_ = e.pointer;
        dragging_ = false;
        start_y_ = last_y_ = e.pos.y;
        start_scroll_ = scroll_;
        velocity_ = 0;
        return false;
    }
    if (e.type != PointerEvent::Move || e.pointer != drag_pointer_) return false;
    if (std::fabs(e.pos.y - start_y_) <= drag_threshold) return false;
    // Take the finger over from the row under it. The list follows from the threshold on, so
    // it neither jumps by the threshold nor loses the move that crossed it.
    dragging_ = true;
    // Down at 300 and a move to 320 with a threshold of 14 puts the start at 314, so the list
    // moves by 6.
    start_y_ += e.pos.y > start_y_ ? drag_threshold : -drag_threshold;
    last_y_ = start_y_;
    return true;
}

bool Scroll::on_pointer(const PointerEvent& e) {
    gui_input.emit(e);
    switch (e.type) {
        case PointerEvent::Down:
            drag_pointer_ = e.pointer;
            dragging_ = false;
            start_y_ = last_y_ = e.pos.y;
            start_scroll_ = scroll_;
            velocity_ = 0;
            return true;
        case PointerEvent::Move:
            if (e.pointer != drag_pointer_) return true;
            if (!dragging_ && std::fabs(e.pos.y - start_y_) > drag_threshold) {
                dragging_ = true;
                start_y_ += e.pos.y > start_y_ ? drag_threshold : -drag_threshold;
                last_y_ = start_y_;
            }
            if (dragging_) {
                moved_ += e.pos.y - last_y_;
                drag_to(e.pos.y);
            }
            last_y_ = e.pos.y;
            return true;
        case PointerEvent::Up:
        case PointerEvent::Cancel:
            if (e.pointer == drag_pointer_) {
                drag_pointer_ = -1;
                dragging_ = false;
            }
            return true;
    }
    return true;
}

void Scroll::update(float dt) {
    if (dt <= 0) return;
    // drag_pointer_ is also set while a child still owns the press, so dragging_ must hold too. A
    // finger held still adds no travel and halves the speed each frame, so pausing before release
    // weakens the fling.
    if (drag_pointer_ >= 0 && dragging_) {
        // Finger speed, smoothed over a few frames, becomes the fling speed on release.
        const float v = -moved_ / dt;
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        moved_ = 0;
        return;
    }
    // Travel left from a drag that has ended must not count towards the next one.
    moved_ = 0;
    if (std::fabs(velocity_) < 5.0f) {
        velocity_ = 0;
        return;
    }
    // At friction 5 a fling of 1000 px/s falls below the cut-off of 5 after ln(200)/5, about 1.06
    // s, having covered roughly 200 px.
    scroll_ = std::clamp(scroll_ + velocity_ * dt, 0.0f, max_scroll());
    if (scroll_ <= 0 || scroll_ >= max_scroll()) velocity_ = 0;
    velocity_ *= std::exp(-friction * dt);
    if (Control* c = content()) c->pos.y = -std::round(scroll_);
}

}  // namespace qm::ui
