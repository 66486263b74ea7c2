#pragma once
// The control tree of the 2D layer. A control is a rectangle in its parent's space with a pivot,
// a scale and a rotation about that pivot, an opacity and a colour modulate that its children
// inherit, and an input filter. Controls are plain objects: the tree lays out, draws and routes
// input without a GPU, so tests read positions, texts and visibility directly.
//
// Ownership: a parent owns its children (shared pointers, so a weak handle can tell whether a
// control still exists). Removing a control is always deferred to the end of the current input
// dispatch or frame (`queue_free`): a button may remove itself or its whole list from inside
// its own press handler. A freed control is out of the tree at once for drawing and input, and
// its weak handles read as gone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/color.h"
#include "engine/ui/painter.h"

namespace qm::ui {

class UiRoot;

// What a control does with a touch or click that lands on it.
enum class InputFilter : unsigned char {
    Stop,    // takes it; nothing under it or outside the UI sees it
    Pass,    // sees it, then its parent sees it too; unclaimed it reaches the 3D world
    Ignore,  // invisible to input (its children still take part)
};

// How a control fills the space a container offers it along one axis.
enum class SizeFlag : unsigned char { Fill, Begin, Center, End };

struct PointerEvent {
    enum Type : unsigned char { Down, Move, Up, Cancel };
    Type type = Down;
    int pointer = 0;      // touch finger index; the mouse is MOUSE + button
    Vec2 pos;             // canvas coordinates
    Vec2 local;           // in the receiving control's own space
    bool inside = false;  // `local` lies inside the control's rectangle
    static constexpr int MOUSE = 1000;
};

class Control : public std::enable_shared_from_this<Control> {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::string name;

    // --- tree ---------------------------------------------------------------------------
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        add_child(std::move(c));
        return raw;
    }
    Control* add_child(std::shared_ptr<Control> c, int index = -1);
    // Detaches and returns a child without freeing it (to move it elsewhere).
    std::shared_ptr<Control> take_child(Control* c);
    void queue_free();
    bool freed() const { return freed_; }
    Control* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Control>>& children() const { return children_; }
    int index_in_parent() const;
    void move_to_front();  // drawn last, hit first
    void move_to_back();
    void move_to(int index);
    void clear_children();                         // queue_free on every child
    UiRoot* ui() const;                            // the root this control is attached to, if any
    Control* find(const std::string& child_name);  // depth-first by name

    // --- geometry -----------------------------------------------------------------------
    // Position and size in the parent's space. Containers set them for their children; other
    // controls keep what they are given, or follow their anchors when those are set.
    Vec2 pos, size;
    Vec2 pivot;  // in own space; with `pivot_center` it follows the middle of the control
    bool pivot_center = false;
    Vec2 scale{1, 1};
    float rotation = 0;  // radians, clockwise on screen
    // An extra factor of the transform for a control's own press feedback (a held button
    // shrinks a little), kept apart from `scale` so the two never fight.
    float press_scale = 1;

    void set_rect(float x, float y, float w, float h);
    void set_position(Vec2 p) { pos = p; }
    void set_size(Vec2 s) { size = s; }
    // Anchors (fractions of the parent's size) and offsets (pixels) for each edge: left, top,
    // right, bottom. `set_anchors_preset_full()` makes a control cover its parent.
    void set_anchors(float l, float t, float r, float b);
    void set_offsets(float l, float t, float r, float b);
    void set_full_rect();
    bool anchored() const { return anchored_; }

    Vec2 custom_min;
    bool expand_h = false, expand_v = false;
    SizeFlag fill_h = SizeFlag::Fill, fill_v = SizeFlag::Fill;
    float stretch = 1;

    // Size this control needs (at least `custom_min`), the height at a given width for text
    // that wraps.
    float min_width();
    float min_height(float width);
    Vec2 min_size() { return {min_width(), min_height(std::max(size.x, min_width()))}; }

    Xform local_xform() const;
    Xform canvas_xform() const;  // own space to canvas
    Vec2 to_local(Vec2 canvas) const;
    Rect local_rect() const { return {0, 0, size.x, size.y}; }
    // The axis-aligned box of the control on the canvas.
    Rect canvas_rect() const;

    // --- look ---------------------------------------------------------------------------
    bool visible = true;
    Color modulate = WHITE;       // inherited by children; alpha is the control's opacity
    Color self_modulate = WHITE;  // own drawing only
    bool clip_children = false;
    void show() { visible = true; }
    void hide() { visible = false; }
    bool visible_in_tree() const;
    float opacity() const { return modulate.a; }
    void set_opacity(float a) { modulate.a = a; }

    // --- input --------------------------------------------------------------------------
    InputFilter filter = InputFilter::Ignore;
    Signal<const PointerEvent&> gui_input;
    // A drag that starts on a child is offered to ancestors that set this (a scroll list) and
    // they may take the finger over.
    bool intercepts_drags = false;

    Signal<> resized;

    // --- hooks for subclasses -------------------------------------------------------------
    virtual float content_min_width() { return 0; }
    virtual float content_min_height(float width) {
        (void)width;
        return 0;
    }
    // Places the children (containers); the default follows each child's anchors and grows
    // it to its minimum size.
    virtual void arrange();
    virtual void draw(Painter& p) { (void)p; }
    // True when the control claims the pointer (it then tracks it until release).
    virtual bool on_pointer(const PointerEvent& e);
    // Offered moves of a pointer that a descendant tracks; true takes the pointer over.
    virtual bool intercept(const PointerEvent& e) {
        (void)e;
        return false;
    }
    virtual void update(float dt) { (void)dt; }
    virtual void on_hover(bool inside) { (void)inside; }
    virtual bool is_container() const { return false; }
    // Where the children sit relative to the control (a pressed button moves its content).
    virtual Vec2 child_offset() const { return {0, 0}; }

    // Layout of this control's subtree inside its current size (the root calls it).
    void layout_tree();
    void update_tree(float dt);
    void draw_tree(Painter& p, const Xform& parent, Color parent_mod);

protected:
    // Places `c` inside the rectangle (x, y, w, h) by its size flags.
    void fit_child(Control& c, float x, float y, float w, float h);
    void set_child_rect(Control& c, float x, float y, float w, float h);
    // Children that take part in layout (visible, not freed).
    std::vector<Control*> layout_children() const;

private:
    friend class UiRoot;
    Control* parent_ = nullptr;
    std::vector<std::shared_ptr<Control>> children_;
    bool freed_ = false;
    bool anchored_ = false;
    float anchor_[4] = {0, 0, 0, 0};
    float offset_[4] = {0, 0, 0, 0};
    UiRoot* root_of_tree_ = nullptr;  // set on the root control only
    Vec2 last_size_{-1, -1};

    // Per-layout caches: the text sizes of a label do not change within one layout pass.
    uint64_t mw_gen_ = 0, mh_gen_ = 0;
    float mw_ = 0, mh_w_ = -1, mh_ = 0;
};

// A weak handle: null once the control is gone or freed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* c) : w_(c ? std::static_pointer_cast<T>(c->shared_from_this()) : nullptr) {}  // NOLINT
    T* get() const {
        auto s = w_.lock();
        return s && !s->freed() ? s.get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    std::weak_ptr<T> w_;
};

// Bumped whenever something that changes a minimum size changes (a text, a child added or
// freed, a font size) and at every layout pass; min-size caches are valid within one value.
uint64_t layout_generation();
void invalidate_layout();

}  // namespace qm::ui
