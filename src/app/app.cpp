#include "app/app.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/auto/run_modes.h"
#include "game/harbour/harbour_loop.h"
#include "game/state/game_state.h"
#include "game/state/pace_table.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;
void on_signal(int) { g_quit = 1; }

}  // namespace

int run_app(const Options& opts) {
    if (!opts.data_dir.empty()) {
        if (!qm::files::make_dirs(opts.data_dir)) {
            qm::err_line("quaymora: --data-dir=" + opts.data_dir + ": cannot create the directory");
            return 2;
        }
        qm::paths::set_user_dir(opts.data_dir);
    }
    // Only harbours of the catalogue: an unknown id would put a harbour into the record that no
    // table knows.
    if (opts.has("--region")) {
        bool known = false;
        for (const auto& r : Data::REGIONS()) known = known || r.id == opts.value("--region");
        if (!known) {
            qm::err_line("quaymora: --region=" + opts.value("--region") +
                         ": expects one of r1, r2, r3, r4, r5");
            return 2;
        }
    }
    GameEnv env;
    env.data_dir = qm::paths::user_dir();
    env.has_seed = opts.has_seed;
    env.seed = opts.seed;
    Game game(env);
    if (!opts.lang.empty()) game.s["lang"] = opts.lang;

    // Run modes start from a fresh record and save apart, so they never touch the player's save.
    if (runs::active(opts.game, game) == "--pacetable") {
        game.save_path = qm::files::join(game.data_dir(), "autotest_save.json");
        game.s = game.default_state();
        if (!opts.lang.empty()) game.s["lang"] = opts.lang;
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
    // The harbour scene runs in both loops; it advances the play time and autosaves itself.
    HarbourLoopOptions ho;
    ho.headless = opts.headless;
    ho.frames = opts.frames;
    ho.dt = opts.dt;
    ho.screenshot = opts.screenshot;
    ho.width = opts.width;
    ho.height = opts.height;
    ho.args = opts.game;
    ho.argv = opts.argv;
    ho.stop = &g_quit;
    return run_harbour(game, ho);
}
