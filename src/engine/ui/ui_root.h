#pragma once
// The top of the 2D layer: maps the window onto a virtual canvas, insets the root control by
// the display's safe area, routes pointer input to the topmost control that takes it before
// the 3D world sees it, lays the tree out, and turns it into one DrawList2D per frame.
//
// Virtual canvas: the game is designed for a portrait canvas (1080 × 1920 by default). The
// canvas keeps that design size visible and grows along the longer axis of the window, so a
// 450 × 975 window shows a 1080 × 2340 canvas; every HUD position is in canvas pixels.
//
// Pointer tracking: whoever took a finger's press (a control, or the world when no control
// stopped it) receives that finger's moves and release, even when the finger wanders over
// other controls or the control under it has been removed meanwhile. Other code may also ask
// to hear a finger's release (`on_release`), for holds that outlive the control that started
// them: a row button that keeps buying while held, whose list is refilled under the finger.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/input.h"
#include "engine/render/draw2d.h"
#include "engine/ui/control.h"

namespace qm::ui {

class UiRoot {
public:
    UiRoot();
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The full-canvas control inside the safe area; add the layer's controls here.
    Control& root() { return *root_; }

    // Window size in pixels and the safe area inside it (x, y, w, h; w or h <= 0: the whole
    // window). Safe-area insets only matter on phones; desktops pass none.
    void set_window(int w, int h);
    void set_safe_area(const Rect& safe);
    void set_design_size(float w, float h);
    Vec2 canvas_size() const { return {canvas_w_, canvas_h_}; }
    Vec2 window_size() const { return {float(win_w_), float(win_h_)}; }
    float canvas_scale() const { return scale_; }  // window pixels per canvas pixel
    Vec2 window_to_canvas(Vec2 p) const;
    Vec2 canvas_to_window(Vec2 p) const;

    // Sent after the window (and so the canvas) changed size.
    Signal<> resized;

    // Input. Returns true when the UI consumed the event; false lets it through to the world.
    // Resize events are applied here as well (and are not consumed).
    bool input(const InputEvent& e);
    // Calls `fn` once when `pointer` is released (or the UI is cleared), whoever tracks it.
    void on_release(int pointer, std::function<void(Vec2 canvas_pos)> fn);
    // The topmost control under a canvas point that takes input (Stop or Pass), or null.
    Control* hit_test(Vec2 canvas_pos);
    // True while the pointer's press went to the world rather than to a control.
    bool world_tracks(int pointer) const;
    Control* tracker(int pointer) const;

    // Per frame: update (controls' own animations), layout, draw.
    void update(float dt);
    void layout();
    void draw(DrawList2D& out);

    // Removes controls queued for freeing. Runs after each input event and each update; call
    // it yourself after changing the tree outside those.
    void flush();
    void defer_free(Control* c);

private:
    struct Press {
        Weak<Control> owner;  // null owner with `world`: the world took it
        bool world = false;
        std::vector<Weak<Control>> interceptors;
        std::vector<std::function<void(Vec2)>> on_release;
    };
    Control* hit(Control* c, Vec2 p, const Xform& parent, const Rect* clip);
    void dispatch_down(int pointer, Vec2 p, bool& consumed);
    void dispatch_move(int pointer, Vec2 p);
    bool dispatch_up(int pointer, Vec2 p);
    void send(Control* c, PointerEvent::Type t, int pointer, Vec2 p);
    void hover(Vec2 p);
    void apply_size();

    std::shared_ptr<Control> root_;
    std::unordered_map<int, Press> presses_;
    std::vector<std::shared_ptr<Control>> graveyard_;
    std::vector<Control*> pending_;
    Weak<Control> hovered_;
    int win_w_ = 450, win_h_ = 975;
    Rect safe_{0, 0, 0, 0};
    float design_w_ = 1080, design_h_ = 1920;
    float canvas_w_ = 1080, canvas_h_ = 2340, scale_ = 450.0f / 1080.0f;
};

}  // namespace qm::ui
