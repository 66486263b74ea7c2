#include "app/window_loop.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/state/game_state.h"

namespace {

// The same caps as the headless loop: a stall is never simulated as one giant step.
constexpr double MAX_FRAME = 0.1;
constexpr double AUTOSAVE_EVERY = 15.0;

}  // namespace

int run_window_loop(const Options& opts, Game& game, volatile std::sig_atomic_t* quit) {
    qm::PlatformConfig cfg;
    cfg.width = opts.width;
    cfg.height = opts.height;
    // --frames asks for a fixed number of frames at a fixed step, as fast as they can be drawn.
    cfg.fixed_step = opts.frames >= 0;
    cfg.step = opts.dt;
    cfg.fps_cap = opts.frames >= 0 ? 0 : 60;
    std::string error;
    auto platform = qm::Platform::create(cfg, error);
    if (!platform) {
        qm::err_line("quaymora: " + error);
        return 1;
    }

    qm::Scene scene;
    qm::Input input;
    bool closing = false;
    // Leaving the app must never lose progress: save on every notice that it might go away.
    auto save = [&] { game.save_game(); };
    input.on_pause.connect(save);
    input.on_focus_lost.connect(save);
    input.on_quit.connect([&] {
        save();
        closing = true;
    });

    double autosave = AUTOSAVE_EVERY;
    bool shot_written = false;
    for (int64_t frame = 0; !*quit && !closing && (opts.frames < 0 || frame < opts.frames);
         ++frame) {
        double dt = std::min(platform->begin_frame(input), MAX_FRAME);
        qm::Json& stats = qm::js::obj(game.s, "stats");
        stats["play"] = qm::js::num(stats, "play", 0.0) + dt;
        autosave -= dt;
        if (autosave <= 0.0) {
            autosave = AUTOSAVE_EVERY;
            game.save_game();
        }
        scene.update(dt);
        qm::RenderTarget::update_all(dt);

        qm::Renderer& r = platform->renderer();
        r.begin_frame(platform->width(), platform->height());
        r.draw_scene(scene);
        r.end_frame();
        bool last = closing || *quit || (opts.frames >= 0 && frame + 1 == opts.frames);
        if (last && !opts.screenshot.empty()) {
            qm::Image shot;
            shot_written = r.read_frame(shot) && qm::write_png(opts.screenshot, shot);
        }
        platform->present();
    }
    game.save_game();
    if (!opts.screenshot.empty() && !shot_written) {
        qm::err_line("quaymora: --screenshot=" + opts.screenshot +
                     ": no frame was written (no frame drawn, or the file cannot be written)");
        return 1;
    }
    return 0;
}
