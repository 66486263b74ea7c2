/*
 * Owns the root control and links the window to the tree: it sizes the canvas, routes input, and
 * runs update, layout and drawing. input() converts window positions to canvas positions and keeps
 * one record in presses_ per pointer that is down. That record names the control that took the
 * press, or marks it as the world's, and settles where later moves and the release go. Controls to
 * be freed are queued and detached in flush(), which runs after the handlers of an input or update
 * are done.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>

namespace qm::ui {

UiRoot::UiRoot() : root_(std::make_shared<Control>()) {
    root_->name = "root";
    root_->root_of_tree_ = this;
    // The root lets input through to the world; only the controls on it take touches.
    root_->filter = InputFilter::Ignore;
    apply_size();
}

UiRoot::~UiRoot() {
    // Holds waiting for a release hear of it now rather than never.
    auto presses = std::move(presses_);
    // The records were moved out first, so a callback that calls back into this object cannot
    // alter the map being walked. The position (-1, -1) stands for a release without a place.
    for (auto& [id, pr] : presses)
        for (auto& fn : pr.on_release)
            if (fn) fn(Vec2{-1, -1});
    // A control may be held elsewhere by a shared pointer and outlive this object, so the raw back
    // pointer is cleared.
    root_->root_of_tree_ = nullptr;
}

void UiRoot::set_window(int w, int h) {
    // Sizes of zero or less are ignored because scale_ is derived from them and is divided by
    // later.
    if (w <= 0 || h <= 0) return;
    if (w == win_w_ && h == win_h_) return;
    win_w_ = w;
    win_h_ = h;
    apply_size();
    // Sent after apply_size(), so listeners read the new canvas size.
    resized.emit();
}

void UiRoot::set_safe_area(const Rect& safe) {
    safe_ = safe;
    apply_size();
}

void UiRoot::set_design_size(float w, float h) {
    if (w <= 0 || h <= 0) return;
    design_w_ = w;
    design_h_ = h;
    apply_size();
}

// Takes the smaller scale so that the whole design fits, and gives the spare room to the other
// axis. A 400 x 800 design in a 1000 x 1600 window gets scale min(2.5, 2) = 2 and a canvas of 500
// x 800.
void UiRoot::apply_size() {
    scale_ = std::min(float(win_w_) / design_w_, float(win_h_) / design_h_);
    canvas_w_ = float(win_w_) / scale_;
    canvas_h_ = float(win_h_) / scale_;
    float l = 0, t = 0, r = 0, b = 0;
    // The safe area is in window pixels; k turns them into canvas pixels.
    if (safe_.w > 0 && safe_.h > 0) {
        const float k = canvas_w_ / float(win_w_);
        // In that window a safe area from y = 100 with height 1450 gives, with k = 0.5, a top
        // inset of 50 and a bottom inset of 25, leaving the root 725 high.
        l = std::max(0.0f, safe_.x) * k;
        t = std::max(0.0f, safe_.y) * k;
        r = std::max(0.0f, float(win_w_) - (safe_.x + safe_.w)) * k;
        b = std::max(0.0f, float(win_h_) - (safe_.y + safe_.h)) * k;
    }
    root_->pos = {l, t};
    root_->size = {canvas_w_ - l - r, canvas_h_ - t - b};
    invalidate_layout();
}

Vec2 UiRoot::window_to_canvas(Vec2 p) const {
    return {p.x / scale_, p.y / scale_};
}
Vec2 UiRoot::canvas_to_window(Vec2 p) const {
    return {p.x * scale_, p.y * scale_};
}

// Only queues the pointer. The control stays attached until flush(), so a handler can free the
// control it is running on.
void UiRoot::defer_free(Control* c) {
    pending_.push_back(c);
}

void UiRoot::flush() {
    // Detaching may free controls whose destructors queue nothing, but a freed subtree can
    // hold controls already in the list: detach only those still attached.
    while (!pending_.empty()) {
        // Swapping the list out lets new entries be queued while this one is walked; the outer
        // loop picks them up.
        std::vector<Control*> list;
        list.swap(pending_);
        for (Control* c : list) {
            Control* p = c->parent();
            if (!p) continue;
            if (auto sp = p->take_child(c)) graveyard_.push_back(std::move(sp));
        }
    }
    // Destruction waits until every entry is detached: a later entry may sit inside a subtree
    // detached earlier, and asking for its parent needs it alive.
    graveyard_.clear();
}

// Searches depth first and from the last child to the first, so later siblings win over earlier
// ones and children over their parent. clip is the area left by clipping ancestors, in canvas
// pixels; null means no limit. Without clipping, a child can be hit outside its parent's
// rectangle.
Control* UiRoot::hit(Control* c, Vec2 p, const Xform& parent, const Rect* clip) {
    if (!c->visible || c->freed_) return nullptr;
    const Xform m = parent * c->local_xform();
    Rect own_clip;
    const Rect* child_clip = clip;
    if (c->clip_children) {
        const Vec2 a = m.apply({0, 0}), b = m.apply({c->size.x, c->size.y});
        // min and fabs keep the rectangle valid when a negative scale swaps the two corners.
        own_clip = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                    std::fabs(b.y - a.y)};
        if (clip) own_clip = own_clip.intersect(*clip);
        child_clip = &own_clip;
    }
    if (!child_clip || child_clip->contains(p)) {
        for (size_t i = c->children_.size(); i-- > 0;)
            if (Control* h = hit(c->children_[i].get(), p, m, child_clip)) return h;
    }
    // Tested after the children, so a control that ignores input still lets them be hit.
    if (c->filter == InputFilter::Ignore) return nullptr;
    if (clip && !clip->contains(p)) return nullptr;
    // Taking the point into the control's own space makes the test follow its rotation and scale.
    const Vec2 l = m.inverse().apply(p);
    return c->local_rect().contains(l) ? c : nullptr;
}

Control* UiRoot::hit_test(Vec2 p) {
    return hit(root_.get(), p, Xform{}, nullptr);
}

// inside is worked out afresh for each event, so a control can tell whether the finger has left it
// since the press.
void UiRoot::send(Control* c, PointerEvent::Type t, int pointer, Vec2 p) {
    PointerEvent e;
    e.type = t;
    e.pointer = pointer;
    e.pos = p;
    e.local = c->to_local(p);
    e.inside = c->local_rect().contains(e.local);
    c->on_pointer(e);
}

void UiRoot::dispatch_down(int pointer, Vec2 p, bool& consumed) {
    // A finger that comes down again without a release (lost events) starts afresh.
    if (presses_.count(pointer)) dispatch_up(pointer, p);
    // The record exists before any handler runs, so a handler can ask to hear the release.
    presses_[pointer] = Press{};
    Control* h = hit_test(p);
    // The chain is held by shared pointers: a handler may free any of it.
    std::vector<std::shared_ptr<Control>> chain;
    for (Control* c = h; c; c = c->parent()) chain.push_back(c->shared_from_this());
    consumed = false;
    // The press climbs from the hit control towards the root until a handler takes it or the
    // filter is Stop. If none does, it becomes the world's press.
    for (size_t i = 0; i < chain.size(); ++i) {
        Control* c = chain[i].get();
        if (c->freed_) break;
        if (c->filter == InputFilter::Ignore) continue;
        PointerEvent e;
        e.type = PointerEvent::Down;
        e.pointer = pointer;
        e.pos = p;
        e.local = c->to_local(p);
        e.inside = true;
        const bool took = c->on_pointer(e);
        // Looked up again after the handler, which may itself have changed presses_ and made an
        // earlier reference invalid.
        Press& pr = presses_[pointer];
        if (took || c->filter == InputFilter::Stop) {
            pr.owner = Weak<Control>(c);
            consumed = true;
            // Just the ancestors of the new owner are collected, nearest first, so with nested
            // lists the inner one gets the first chance at a drag.
            for (size_t k = i + 1; k < chain.size(); ++k)
                if (chain[k]->intercepts_drags) {
                    // Interceptors see the press too, to know where a drag starts.
                    Control* ic = chain[k].get();
                    PointerEvent d = e;
                    d.local = ic->to_local(p);
                    ic->intercept(d);
                    pr.interceptors.emplace_back(ic);
                }
            break;
        }
    }
    presses_[pointer].world = !consumed;
}

void UiRoot::dispatch_move(int pointer, Vec2 p) {
    auto it = presses_.find(pointer);
    if (it == presses_.end() || it->second.world) return;
    Press& pr = it->second;
    for (size_t i = 0; i < pr.interceptors.size(); ++i) {
        Control* ic = pr.interceptors[i].get();
        if (!ic) continue;
        PointerEvent e;
        e.type = PointerEvent::Move;
        e.pointer = pointer;
        e.pos = p;
        e.local = ic->to_local(p);
        e.inside = ic->local_rect().contains(e.local);
        // The old owner gets Cancel, so a button under the finger drops its press. The interceptor
        // then receives this same move below, and clearing the list rules out a second takeover.
        if (ic->intercept(e)) {
            if (Control* old = pr.owner.get()) send(old, PointerEvent::Cancel, pointer, p);
            pr.owner = Weak<Control>(ic);
            pr.interceptors.clear();
            break;
        }
    }
    if (Control* o = pr.owner.get()) send(o, PointerEvent::Move, pointer, p);
}

bool UiRoot::dispatch_up(int pointer, Vec2 p) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return false;
    Press pr = std::move(it->second);
    // Erased before any handler runs: a handler that asks about this pointer finds it already up,
    // and one that calls on_release() is answered at once.
    presses_.erase(it);
    if (!pr.world)
        if (Control* o = pr.owner.get()) send(o, PointerEvent::Up, pointer, p);
    for (auto& fn : pr.on_release)
        if (fn) fn(p);
    // True even if the owner has since gone, so a release whose press the controls took does not
    // reach the world.
    return !pr.world;
}

void UiRoot::hover(Vec2 p) {
    Control* h = hit_test(p);
    Control* old = hovered_.get();
    if (h == old) return;
    if (old) old->on_hover(false);
    // Stored between the two calls, so on_hover(true) runs with the new control already recorded.
    hovered_ = Weak<Control>(h);
    if (h) h->on_hover(true);
}

bool UiRoot::input(const InputEvent& e) {
    bool consumed = false;
    const Vec2 p = window_to_canvas({e.x, e.y});
    switch (e.type) {
        case InputType::TouchDown:
            dispatch_down(e.finger, p, consumed);
            break;
        case InputType::TouchMove:
            dispatch_move(e.finger, p);
            // A finger with no record counts as not consumed.
            consumed = !world_tracks(e.finger) && presses_.count(e.finger);
            break;
        case InputType::TouchUp:
            consumed = dispatch_up(e.finger, p);
            break;
        case InputType::MouseDown:
            hover(p);
            // The MOUSE offset keeps mouse presses apart from touches, so finger 0 and mouse 0
            // have separate records.
            dispatch_down(PointerEvent::MOUSE + e.finger, p, consumed);
            break;
        case InputType::MouseMove: {
            hover(p);
            bool any = false;
            // consumed is settled before the moves are sent, as their handlers may change the
            // records. A plain hover, with no button down, is not consumed.
            for (auto& [id, pr] : presses_)
                if (id >= PointerEvent::MOUSE) {
                    any = true;
                    if (!pr.world) consumed = true;
                }
            if (any) {
                // The ids are copied because a handler may add or remove records while the moves
                // go out.
                std::vector<int> ids;
                for (auto& [id, pr] : presses_)
                    if (id >= PointerEvent::MOUSE) ids.push_back(id);
                for (int id : ids) dispatch_move(id, p);
            }
            break;
        }
        case InputType::MouseUp:
            consumed = dispatch_up(PointerEvent::MOUSE + e.finger, p);
            break;
        case InputType::Resize:
            set_window(e.w, e.h);
            break;
        default:
            break;
    }
    // By now no handler is running any more, so queued controls can be destroyed.
    flush();
    return consumed;
}

// fn gets the canvas position of the release, after the owner has had its Up event, or (-1, -1)
// when there is no release to wait for.
void UiRoot::on_release(int pointer, std::function<void(Vec2)> fn) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) {
        // Already up: tell at once, so a hold never waits for a release that has happened.
        if (fn) fn(Vec2{-1, -1});
        return;
    }
    it->second.on_release.push_back(std::move(fn));
}

bool UiRoot::world_tracks(int pointer) const {
    auto it = presses_.find(pointer);
    return it != presses_.end() && it->second.world;
}

// Null when the pointer is up, when the world has the press, or when the owner is gone.
Control* UiRoot::tracker(int pointer) const {
    auto it = presses_.find(pointer);
    return it == presses_.end() ? nullptr : it->second.owner.get();
}

void UiRoot::update(float dt) {
    root_->update_tree(dt);
    // Controls freed during the walk are destroyed only after it ends.
    flush();
}

void UiRoot::layout() {
    // Goes first so that controls already freed take no space in the new layout.
    flush();
    invalidate_layout();
    root_->layout_tree();
}

void UiRoot::draw(DrawList2D& out) {
    out.clear();
    out.canvas_w = canvas_w_;
    out.canvas_h = canvas_h_;
    out.view_x = 0;
    out.view_y = 0;
    out.view_w = float(win_w_);
    out.view_h = float(win_h_);
    Painter p(out);
    // 1 / scale_ is one window pixel in canvas units: 2 at scale 0.5, while at scale 2 the 0.5 is
    // raised to 1.
    p.fringe = std::max(1.0f, 1.0f / scale_);
    root_->draw_tree(p, Xform{}, WHITE);
}

}  // namespace qm::ui
