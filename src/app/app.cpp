#include "app/app.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "app/window_loop.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/state/game_state.h"
#include "game/state/pace_table.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;
void on_signal(int) { g_quit = 1; }

// Frame time is cut to a tenth of a second so a stall (a breakpoint, a phone waking up) never
// turns into one giant step of the simulation.
constexpr double MAX_FRAME = 0.1;
constexpr double AUTOSAVE_EVERY = 15.0;

}  // namespace

int run_app(const Options& opts) {
    if (!opts.data_dir.empty()) {
        if (!qm::files::make_dirs(opts.data_dir)) {
            qm::err_line("quaymora: --data-dir=" + opts.data_dir + ": cannot create the directory");
            return 2;
        }
        qm::paths::set_user_dir(opts.data_dir);
    }
    GameEnv env;
    env.data_dir = qm::paths::user_dir();
    env.has_seed = opts.has_seed;
    env.seed = opts.seed;
    Game game(env);
    if (!opts.lang.empty()) game.s["lang"] = opts.lang;

    // Run modes start from a fresh record and save apart, so they never touch the player's save.
    if (opts.has("--pacetable")) {
        game.save_path = qm::files::join(game.data_dir(), "autotest_save.json");
        game.s = game.default_state();
        for (const std::string& line : PaceTable::lines(game)) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        return 0;
    }

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    if (opts.headless && !opts.screenshot.empty()) {
        qm::err_line("quaymora: --screenshot needs a renderer, and --headless has none");
        return 2;
    }
    if (!opts.headless) return run_window_loop(opts, game, &g_quit);

    double autosave = AUTOSAVE_EVERY;
    const double step = std::min(opts.dt, MAX_FRAME);
    for (int64_t frame = 0; !g_quit && (opts.frames < 0 || frame < opts.frames); ++frame) {
        qm::Json& stats = qm::js::obj(game.s, "stats");
        stats["play"] = qm::js::num(stats, "play", 0.0) + step;
        autosave -= step;
        if (autosave <= 0.0) {
            autosave = AUTOSAVE_EVERY;
            game.save_game();
        }
    }
    game.save_game();
    return 0;
}
