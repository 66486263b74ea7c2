#pragma once
// The window, the event pump and the frame clock. Two back ends:
//
//   SDL       a real window with an OpenGL ES 3 context and the GLES3 renderer; the frame time
//             is measured, and the frame-rate cap sleeps off what is left of each frame.
//   headless  no window, no GPU, no SDL video: the null renderer, a fixed step, and only the
//             events that a test injects.
//
// A frame:
//     double dt = platform.begin_frame(input);   // events of this frame are in `input`
//     ... update, draw with platform.renderer() ...
//     platform.present();
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/input_state.h"
#include "engine/render/renderer.h"

namespace qm {

struct PlatformConfig {
    std::string title = "Quaymora";
    int width = 450, height = 975;  // portrait phone proportions
    bool headless = false;
    // Headless frames, and windowed frames when `fixed_step` is set, advance by this much.
    double step = 1.0 / 60.0;
    bool fixed_step = false;
    int fps_cap = 60;  // 0: no cap
    float render_scale = 1.0f;
};

// Insets from the window edges that the interface keeps clear (a phone's notch and rounded
// corners), in window pixels.
struct SafeArea {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    // The back end the config asks for; nullptr and a one-line reason in `error` when the
    // window or the GL context cannot be had.
    static std::unique_ptr<Platform> create(const PlatformConfig& cfg, std::string& error);

    virtual bool headless() const = 0;
    // Pumps the events of this frame into `input` (after input.begin_frame()) and returns the
    // frame time: measured since the previous call, or the fixed step.
    double begin_frame(Input& input);
    // Shows the frame, then waits out the rest of the frame-rate cap.
    virtual void present() = 0;

    int width() const { return w_; }
    int height() const { return h_; }
    const SafeArea& safe_area() const { return safe_; }
    // A phone back end (or a test) sets the insets it learns from the system.
    void set_safe_area(const SafeArea& s) { safe_ = s; }

    void set_fps_cap(int fps) { cfg_.fps_cap = fps < 0 ? 0 : fps; }
    int fps_cap() const { return cfg_.fps_cap; }
    void set_render_scale(float s);
    float render_scale() const { return renderer().settings.render_scale; }
    void set_fixed_step(bool on, double step) {
        cfg_.fixed_step = on;
        cfg_.step = step;
    }

    Renderer& renderer() const { return *renderer_; }

    // Delivered with the next begin_frame, after the system's own events (tests, bots).
    void inject(const InputEvent& e) { injected_.push_back(e); }

    // Opens a web address or mail link with the system; false when that is not possible.
    virtual bool open_url(const std::string& url) = 0;

protected:
    explicit Platform(const PlatformConfig& cfg) : cfg_(cfg), w_(cfg.width), h_(cfg.height) {}
    virtual void pump(std::vector<InputEvent>& out) = 0;
    virtual double measure_frame() = 0;

    PlatformConfig cfg_;
    int w_, h_;
    SafeArea safe_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<InputEvent> injected_;
};

std::unique_ptr<Platform> make_headless_platform(const PlatformConfig& cfg);
std::unique_ptr<Platform> make_sdl_platform(const PlatformConfig& cfg, std::string& error);

}  // namespace qm
