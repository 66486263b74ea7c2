#include "engine/render/render_target.h"

#include <algorithm>
#include <atomic>

#include "engine/render/gpu_release.h"

namespace qm {

namespace {
std::vector<RenderTarget*>& registry() {
    static std::vector<RenderTarget*> r;
    return r;
}
uint64_t next_target_id() {
    static std::atomic<uint64_t> n{0};
    return ++n;
}
}  // namespace

RenderTarget::RenderTarget(int w, int h) : image_(std::make_shared<Image>()) {
    image_->w = std::max(1, w);
    image_->h = std::max(1, h);
    image_->render_target = next_target_id();
    world.env.background = Background::Transparent;
    registry().push_back(this);
}

RenderTarget::~RenderTarget() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    gpu_release::note(gpu_release::Kind::RenderTarget, id());
}

void RenderTarget::render_once() {
    mode_ = Mode::Once;
    pending_ = true;
    live_left_ = 0;
}

void RenderTarget::render_for(double secs) {
    mode_ = Mode::LiveFor;
    pending_ = true;
    live_left_ = std::max(0.0, secs);
}

void RenderTarget::render_always() {
    mode_ = Mode::Always;
    pending_ = true;
}

void RenderTarget::update(double dt) {
    // The live time counts from the first picture, so "live for 0.35 s" means 0.35 s of frames
    // actually drawn, however long the first one took to come.
    if (mode_ == Mode::LiveFor && !pending_) live_left_ = std::max(0.0, live_left_ - dt);
    if (!active()) return;
    world.update(dt);
}

void RenderTarget::note_rendered() {
    ++rendered_;
    pending_ = false;
}

const std::vector<RenderTarget*>& RenderTarget::all() {
    return registry();
}

void RenderTarget::update_all(double dt) {
    auto list = registry();  // a world's update may create or drop targets
    for (RenderTarget* t : list)
        if (std::find(registry().begin(), registry().end(), t) != registry().end()) t->update(dt);
}

}  // namespace qm
