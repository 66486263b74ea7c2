/*
 * Runs the CPU side of a frame and draws nothing, so a headless run still gets transforms,
 * culling, batching and statistics. begin_frame stores the size and clears the counters,
 * draw_scene builds the render queue and fills them in, and draw_2d adds its commands on top. One
 * queue serves the render targets and the main scene in turn.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/gpu_release.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace qm {

const char* pass_name(Pass p) {
    static const char* const names[] = {"shadow", "sky",         "scene",      "outlines",
                                        "water",  "transparent", "billboards", "resolve",
                                        "glow",   "composite",   "labels",     "hud"};
    // Checks the number of names only; their order must be kept in step with Pass by hand.
    static_assert(sizeof names / sizeof names[0] == size_t(Pass::Count));
    return p < Pass::Count ? names[size_t(p)] : "?";
}

namespace {

class NullRenderer final : public Renderer {
public:
    const char* name() const override { return "null"; }
    bool draws() const override { return false; }

    void begin_frame(int w, int h) override {
        width_ = w;
        height_ = h;
        stats_ = {};
    }

    void draw_scene(Scene& scene) override {
        // Targets go first because each build clears the queue, and the statistics below must come
        // from the main scene. Building them without shadows also leaves the queue's
        // frame-to-frame record of still casters alone.
        for (RenderTarget* t : RenderTarget::all()) {
            if (!t->active()) continue;
            t->world.update_transforms();
            queue_.view_height_px = float(t->height());
            queue_.coarse_cell_px = settings.coarse_cell_px;
            queue_.build(t->world, float(t->width()) / float(t->height()), false);
            t->note_rendered();
            ++stats_.targets_rendered;
        }
        scene.update_transforms();
        // At least one pixel each way, so a 0 by 0 frame gives an aspect of 1 instead of a
        // division by zero.
        float sw = std::max(1.0f, float(width_) * settings.render_scale);
        float sh = std::max(1.0f, float(height_) * settings.render_scale);
        bool shadows = settings.shadows && scene.sun.enabled && scene.sun.shadows;
        queue_.view_height_px = std::round(sh);
        queue_.coarse_cell_px = settings.coarse_cell_px;
        queue_.build(scene, sw / sh, shadows);
        stats_.scene_batches = queue_.stats.batches;
        stats_.shadow_batches = queue_.stats.shadow_batches;
        stats_.mesh_instances = queue_.stats.mesh_instances;
        stats_.billboards = queue_.stats.billboards;
        stats_.particles = queue_.stats.particles;
        stats_.triangles = queue_.stats.triangles;
        // The still casters' map is kept while they and the sun's view stay as they were.
        int drawn = int(queue_.shadow.size() - queue_.shadow_still);
        // With 10 shadow batches of which 7 are still, a frame counts 3 while the key holds and 10
        // when it changes. The flag covers the first frame, when no key has been stored.
        if (queue_.shadow_still > 0 && (!still_valid_ || still_key_ != queue_.shadow_still_key)) {
            drawn += int(queue_.shadow_still);
            still_valid_ = true;
            still_key_ = queue_.shadow_still_key;
        }
        stats_.shadow_drawn = drawn;
        // Added, not assigned, since draw_2d counts into the same total.
        stats_.draw_calls += queue_.draw_calls() + drawn;
    }

    void draw_2d(const DrawList2D& list) override {
        stats_.draw2d_cmds += int(list.cmds.size());
        stats_.draw_calls += int(list.cmds.size());
    }

    void end_frame() override {}
    bool read_frame(Image&) override { return false; }
    bool read_target(const RenderTarget&, Image&) override { return false; }

private:
    RenderQueue queue_;
    int width_ = 0, height_ = 0;
    bool still_valid_ = false;
    uint64_t still_key_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> make_null_renderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace qm
