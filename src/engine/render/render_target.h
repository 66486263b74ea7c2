#pragma once
// An off-screen picture of a separate small world (a chest, a pearl, a character in a costume)
// that the 2D layer shows like any Image: image() has `render_target` set, and the renderer
// samples the target's colour buffer when it draws it.
//
// A target renders once, or live for a while and then freezes (its last frame stays as the
// picture and its world stops updating), or every frame. It lives as long as its owner keeps it;
// the renderer frees the GPU side when it goes.
#include <memory>

#include "engine/render/image.h"
#include "engine/scene/scene.h"

namespace qm {

class RenderTarget {
public:
    enum class Mode : uint8_t { Once, LiveFor, Always };

    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    uint64_t id() const { return image_->render_target; }
    int width() const { return image_->w; }
    int height() const { return image_->h; }
    const ImageRef& image() const { return image_; }

    Scene world;
    bool transparent = true;  // clear to nothing instead of the world's sky
    int msaa = 2;

    void render_once();            // draw at the next frame, then freeze
    void render_for(double secs);  // draw every frame for this long, then freeze
    void render_always();
    Mode mode() const { return mode_; }
    // Still drawing (this frame or later).
    bool active() const { return pending_ || mode_ == Mode::Always || live_left_ > 0; }
    // The number of times a renderer has drawn it (a frozen target stops counting).
    int times_rendered() const { return rendered_; }

    // Advances the world while the target is live. Called for every target by the frame loop
    // (RenderTarget::update_all).
    void update(double dt);
    // A renderer reports a frame drawn into this target.
    void note_rendered();

    // Every live target, oldest first (renderers walk this list each frame).
    static const std::vector<RenderTarget*>& all();
    static void update_all(double dt);

private:
    ImageRef image_;
    Mode mode_ = Mode::Once;
    bool pending_ = true;
    double live_left_ = 0;
    int rendered_ = 0;
};

}  // namespace qm
