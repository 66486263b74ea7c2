/*
 * Keeps the control tree and runs its layout, transforms, updates and drawing. Minimum sizes are
 * pulled up from the leaves through min_width and min_height, and layout_tree then hands sizes
 * down from parent to child. A global generation counter guards the cached minimums, which hold
 * only while it stays the same. Drawing composes transforms and colours on the way down, while
 * canvas_xform rebuilds the same transform by walking up the parents. Freed controls can stay in
 * the child list for a while, so layout, update, drawing and find skip them by their flag.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/ui/ui_root.h"

namespace qm::ui {
namespace {
// Starts above the 0 in a new control's cache stamps, so its first size query computes.
uint64_t g_layout_gen = 1;
}

uint64_t layout_generation() {
    return g_layout_gen;
}
void invalidate_layout() {
    ++g_layout_gen;
}

Control::Control() = default;
Control::~Control() {
    // A child may outlive this control through another shared pointer and must not keep a dangling
    // parent.
    for (auto& c : children_) c->parent_ = nullptr;
}

Control* Control::add_child(std::shared_ptr<Control> c, int index) {
    if (!c) return nullptr;
    // Detaching first keeps a control under one parent. When the old parent is this one, index
    // counts in the list as it is after the removal.
    if (c->parent_) c->parent_->take_child(c.get());
    c->parent_ = this;
    Control* raw = c.get();
    if (index < 0 || index >= int(children_.size()))
        children_.push_back(std::move(c));
    else
        children_.insert(children_.begin() + index, std::move(c));
    invalidate_layout();
    return raw;
}

std::shared_ptr<Control> Control::take_child(Control* c) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == c) {
            // Moved out before the erase so the child survives it. A caller that ignores the
            // result may drop the last reference and destroy the child.
            std::shared_ptr<Control> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            invalidate_layout();
            return out;
        }
    return nullptr;
}

UiRoot* Control::ui() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->root_of_tree_;
}

// Without a live root a parent lets go at once, which can destroy this control before the call
// returns, so a caller must not touch it afterwards unless it holds a shared pointer.
void Control::queue_free() {
    if (freed_) return;
    freed_ = true;
    // Marking the whole subtree lets weak handles of children read as gone at once too.
    std::vector<Control*> stack{this};
    while (!stack.empty()) {
        Control* c = stack.back();
        stack.pop_back();
        c->freed_ = true;
        for (auto& ch : c->children_) stack.push_back(ch.get());
    }
    invalidate_layout();
    if (UiRoot* root = ui()) {
        root->defer_free(this);
        return;
    }
    // Not in a live UI: nothing can be walking the tree, so detach now.
    if (parent_) parent_->take_child(this);
}

int Control::index_in_parent() const {
    if (!parent_) return -1;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return int(i);
    return -1;
}

void Control::move_to(int index) {
    if (!parent_) return;
    Control* p = parent_;
    const int from = index_in_parent();
    if (from < 0) return;
    std::shared_ptr<Control> self = p->children_[size_t(from)];
    p->children_.erase(p->children_.begin() + from);
    // Clamped after the removal, so index is the final position: moving A to 2 in A B C D gives B
    // C A D, and an index of the old size means last.
    index = std::clamp(index, 0, int(p->children_.size()));
    p->children_.insert(p->children_.begin() + index, std::move(self));
    invalidate_layout();
}
void Control::move_to_front() {
    if (parent_) move_to(int(parent_->children_.size()));
}
void Control::move_to_back() {
    move_to(0);
}

void Control::clear_children() {
    for (auto& c : children_) c->queue_free();
}

Control* Control::find(const std::string& n) {
    for (auto& c : children_) {
        if (c->freed_) continue;
        if (c->name == n) return c.get();
        if (Control* f = c->find(n)) return f;
    }
    return nullptr;
}

void Control::set_rect(float x, float y, float w, float h) {
    anchored_ = false;
    pos = {x, y};
    size = {w, h};
}

void Control::set_anchors(float l, float t, float r, float b) {
    anchored_ = true;
    anchor_[0] = l;
    anchor_[1] = t;
    anchor_[2] = r;
    anchor_[3] = b;
}
void Control::set_offsets(float l, float t, float r, float b) {
    anchored_ = true;
    offset_[0] = l;
    offset_[1] = t;
    offset_[2] = r;
    offset_[3] = b;
}
void Control::set_full_rect() {
    set_anchors(0, 0, 1, 1);
    set_offsets(0, 0, 0, 0);
}

float Control::min_width() {
    const uint64_t g = layout_generation();
    // custom_min is a plain field, so a new value counts only once the generation moves on.
    if (mw_gen_ != g) {
        mw_ = std::max(custom_min.x, content_min_width());
        mw_gen_ = g;
    }
    return mw_;
}

float Control::min_height(float width) {
    const uint64_t g = layout_generation();
    if (mh_gen_ != g || mh_w_ != width) {
        mh_ = std::max(custom_min.y, content_min_height(width));
        mh_gen_ = g;
        mh_w_ = width;
    }
    return mh_;
}

Xform Control::local_xform() const {
    const Vec2 pv = pivot_center ? Vec2{size.x * 0.5f, size.y * 0.5f} : pivot;
    const Vec2 off = parent_ ? parent_->child_offset() : Vec2{};
    // Read the product from right to left: the pivot goes to the origin, then come scale, rotation
    // and the move into place. Size 100 by 40, centre pivot, pos (10, 10) and scale 0.5 take the
    // corner (0, 0) to (-50, -20), then (-25, -10) and finally (35, 20).
    Xform m = Xform::translate(pos.x + off.x + pv.x, pos.y + off.y + pv.y);
    if (rotation != 0) m = m * Xform::rotate(rotation);
    const float sx = scale.x * press_scale, sy = scale.y * press_scale;
    if (sx != 1 || sy != 1) m = m * Xform::scale(sx, sy);
    return m * Xform::translate(-pv.x, -pv.y);
}

Xform Control::canvas_xform() const {
    Xform m = local_xform();
    for (const Control* p = parent_; p; p = p->parent_) m = p->local_xform() * m;
    return m;
}

Vec2 Control::to_local(Vec2 canvas) const {
    return canvas_xform().inverse().apply(canvas);
}

namespace {
Rect bbox(const Xform& m, Vec2 size) {
    const Vec2 c[4] = {m.apply({0, 0}), m.apply({size.x, 0}), m.apply({size.x, size.y}),
                       m.apply({0, size.y})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect Control::canvas_rect() const {
    return bbox(canvas_xform(), size);
}

bool Control::visible_in_tree() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible || c->freed_) return false;
    return true;
}

bool Control::on_pointer(const PointerEvent& e) {
    gui_input.emit(e);
    return false;
}

std::vector<Control*> Control::layout_children() const {
    std::vector<Control*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        if (c->visible && !c->freed_) out.push_back(c.get());
    return out;
}

void Control::set_child_rect(Control& c, float x, float y, float w, float h) {
    c.pos = {x, y};
    c.size = {w, h};
}

void Control::fit_child(Control& c, float x, float y, float w, float h) {
    float cw = w, ch = h;
    float cx = x, cy = y;
    // In a slot at x 10 of width 100, a child with minimum 60 sits at 10, 30 or 50 for Begin,
    // Center and End.
    if (c.fill_h != SizeFlag::Fill) {
        cw = std::min(w, c.min_width());
        cx = c.fill_h == SizeFlag::Begin    ? x
             : c.fill_h == SizeFlag::Center ? x + (w - cw) * 0.5f
                                            : x + w - cw;
    }
    if (c.fill_v != SizeFlag::Fill) {
        // Measured at the chosen width, so the horizontal axis has to come first.
        ch = std::min(h, c.min_height(cw));
        cy = c.fill_v == SizeFlag::Begin    ? y
             : c.fill_v == SizeFlag::Center ? y + (h - ch) * 0.5f
                                            : y + h - ch;
    }
    set_child_rect(c, std::round(cx), std::round(cy), cw, ch);
}

void Control::arrange() {
    auto edge = [this](const Control* c, int i) {
        // Even edges scale with the width, odd ones with the height. In a parent 400 wide, anchors
        // 0 and 1 with offsets 20 and -20 put the sides at 20 and 380.
        return c->anchor_[i] * (i % 2 == 0 ? size.x : size.y) + c->offset_[i];
    };
    for (Control* c : layout_children()) {
        if (c->anchored_) {
            const float x0 = edge(c, 0), y0 = edge(c, 1);
            const float x1 = edge(c, 2), y1 = edge(c, 3);
            c->pos = {x0, y0};
            c->size = {x1 - x0, y1 - y0};
        }
        const float mw = c->min_width();
        // Growth keeps the left and top edges, and the width settles before the height is measured
        // at it.
        if (c->size.x < mw) c->size.x = mw;
        const float mh = c->min_height(c->size.x);
        if (c->size.y < mh) c->size.y = mh;
    }
}

void Control::layout_tree() {
    // Children are laid out last because they divide the size this call gives them. resized fires
    // in between, but not on the first layout, when last_size_ is still negative.
    arrange();
    if (size.x != last_size_.x || size.y != last_size_.y) {
        const bool first = last_size_.x < 0;
        last_size_ = size;
        if (!first) resized.emit();
    }
    for (Control* c : layout_children()) c->layout_tree();
}

void Control::update_tree(float dt) {
    update(dt);
    // By index: an update may add children.
    for (size_t i = 0; i < children_.size(); ++i) {
        Control* c = children_[i].get();
        if (!c->freed_) c->update_tree(dt);
    }
}

void Control::draw_tree(Painter& p, const Xform& parent, Color parent_mod) {
    if (!visible || freed_) return;
    const Color mod = parent_mod * modulate;
    if (mod.a <= 0.002f) return;
    const Xform m = parent * local_xform();
    // Rows scrolled out of a clipped list cost nothing.
    if (p.clipped_out(bbox(m, size))) return;
    p.xform = m;
    p.modulate = mod * self_modulate;
    draw(p);
    if (children_.empty()) return;
    if (clip_children) {
        const Vec2 c0 = m.apply({0, 0}), c1 = m.apply({size.x, size.y});
        // min and fabs keep the rectangle's size positive when a negative scale swaps the corners.
        p.push_clip({std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::fabs(c1.x - c0.x),
                     std::fabs(c1.y - c0.y)});
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->draw_tree(p, m, mod);
    if (clip_children) p.pop_clip();
}

}  // namespace qm::ui
