#pragma once
// A vertically scrolling list: its first child is the content, as wide as the list and as tall
// as it needs; the list clips it and moves it by the scroll offset. A finger dragged more than
// a few pixels, even one that came down on a button in the list, scrolls the list instead (the
// button's press is cancelled), and a fling coasts to a stop.
#include "engine/ui/control.h"

namespace qm::ui {

class Scroll : public Control {
public:
    Scroll();
    float scroll() const { return scroll_; }
    void set_scroll(float y);  // held between 0 and max_scroll() at the next layout too
    float max_scroll() const;
    Control* content() const;

    float drag_threshold = 14;  // canvas pixels before a drag starts scrolling
    float friction = 5.0f;      // fling speed decays by e^(-friction · t)

    bool is_container() const override { return true; }
    float content_min_width() override;
    float content_min_height(float width) override;
    void arrange() override;
    bool on_pointer(const PointerEvent& e) override;
    bool intercept(const PointerEvent& e) override;
    void update(float dt) override;

private:
    void drag_to(float y);
    float scroll_ = 0;
    float content_h_ = 0;
    int drag_pointer_ = -1;
    bool dragging_ = false;
    float start_y_ = 0, start_scroll_ = 0;
    float last_y_ = 0, moved_ = 0, velocity_ = 0;
    float pending_ = -1;  // a scroll set before the content was laid out
};

}  // namespace qm::ui
