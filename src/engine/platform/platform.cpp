/*
 * Chooses the back end and runs the part of a frame that both share: collect events, feed them to
 * the input state, then take the frame time. It also holds the headless back end, which produces
 * no events of its own and returns a constant step.
 */
#include "engine/platform/platform.h"

#include <algorithm>

namespace qm {

std::unique_ptr<Platform> Platform::create(const PlatformConfig& cfg, std::string& error) {
    if (cfg.headless) return make_headless_platform(cfg);
    return make_sdl_platform(cfg, error);
}

double Platform::begin_frame(Input& input) {
    input.begin_frame();
    std::vector<InputEvent> events;
    pump(events);
    events.insert(events.end(), injected_.begin(), injected_.end());
    // Emptied before feeding, so an event that a listener injects meanwhile waits for the next
    // frame.
    injected_.clear();
    for (const auto& e : events) {
        if (e.type == InputType::Resize && e.w > 0 && e.h > 0) {
            w_ = e.w;
            h_ = e.h;
        }
        input.feed(e);
    }
    // feed stores whatever size a Resize carries; this puts back the last size with both sides
    // positive, for example after a 0 by 0 one.
    input.set_window_size(w_, h_);
    return measure_frame();
}

void Platform::set_render_scale(float s) {
    renderer_->settings.render_scale = std::clamp(s, 0.25f, 1.0f);
}

namespace {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(const PlatformConfig& cfg) : Platform(cfg) {
        renderer_ = make_null_renderer();
        renderer_->settings.render_scale = cfg.render_scale;
    }
    bool headless() const override { return true; }
    void present() override {}
    bool open_url(const std::string&) override { return false; }

protected:
    void pump(std::vector<InputEvent>&) override {}
    double measure_frame() override { return cfg_.step; }
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform(const PlatformConfig& cfg) {
    return std::make_unique<HeadlessPlatform>(cfg);
}

}  // namespace qm
