#include "app/app.h"
#ifdef __EMSCRIPTEN__
#include "app/web_host.h"
#endif

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/auto/run_modes.h"
#include "game/harbour/harbour_loop.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"
#include "game/state/pace_table.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;
void on_signal(int) {
    g_quit = 1;
}

// A desktop session has a display; a server or a plain console has none, and a window opened
// there would only run invisibly. SDL_VIDEODRIVER set by the caller is taken as meant.
bool display_available() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* var : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
#else
    return true;
#endif
}

// Where a seeded run's clock starts: Monday 2026-01-05, 09:00 UTC, a working morning in daylight.
constexpr double RUN_EPOCH = 1767603600.0;

// The system's time now, in its time zone's present offset.
qm::FakeClock system_now() {
    const qm::SystemClock sys;
    const double now = std::floor(sys.unix_time());
    const qm::LocalTime t = sys.local_at(now);
    const double local = double(qm::date::days_from_civil(t.year, t.month, t.day)) * 86400.0 +
                         t.hour * 3600.0 + t.minute * 60.0 + t.second;
    return qm::FakeClock(now, int(local - now));
}

#ifndef __EMSCRIPTEN__
// Starts the app again with the same switches (after an update was installed).
void restart_self(const std::vector<std::string>& args) {
    std::vector<std::string> keep = args;
    std::vector<char*> argv;
    static char name[] = "quaymora";
    argv.push_back(name);
    for (std::string& a : keep) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    qm::err_line("quaymora: cannot start again; start the game once more to use the update");
}
#endif

}  // namespace

int run_app(const Options& opts) {
    if (!opts.data_dir.empty()) {
        // Tried, not assumed: a directory nothing can be created in (/proc/self, a read-only
        // mount) would run the whole game and keep none of it.
        if (!qm::files::make_dirs(opts.data_dir) || !qm::files::writable_dir(opts.data_dir)) {
            qm::err_line("quaymora: --data-dir=" + opts.data_dir +
                         ": expects a directory the game can write to");
            return 2;
        }
        qm::paths::set_user_dir(opts.data_dir);
    }
    if (!opts.headless && !opts.has("--pacetable") && !display_available()) {
        qm::err_line(
            "quaymora: no display to open a window on; run with --headless (no window), or "
            "with SDL_VIDEODRIVER=offscreen for pictures without a screen");
        return 1;
    }
    // Before Game and any scene: a verified package is mounted before anything reads a
    // resource, so translations and models already come from it.
    const Updater::Config update_cfg = Updater::build_config(opts.argv);
    if (opts.has("--server") && !update_cfg.development) {
        qm::err_line("quaymora: --server=" + opts.value("--server") +
                     ": works only in development builds");
        return 2;
    }
    // Both stay on the heap: a browser keeps them past the end of this function (web_host).
    auto updater_p = std::make_unique<Updater>(update_cfg);
    Updater& updater = *updater_p;
    // The address is for the update client: a run without it (no --updater, or a test or shot
    // run, which never updates) would take it and do nothing.
    if (opts.has("--server") && !updater.enabled()) {
        qm::err_line("quaymora: --server=" + opts.value("--server") +
                     ": needs the update client (--updater), which test and shot runs leave off");
        return 2;
    }

    // A run keeps its own time, moved by each frame's step: a run without a window at full speed
    // sees as much clock time as it plays, and with --seed it starts at one fixed instant, so the
    // same switches print the same lines on any day and at any machine's speed.
    bool run = false;
    for (const auto& [k, v] : opts.game) run = run || runs::is_run_switch(k);
    // On the heap, like Game and the updater: a browser keeps all three past this function.
    auto run_clock = std::make_unique<qm::FakeClock>(opts.has_seed ? qm::FakeClock(RUN_EPOCH)
                                                                    : system_now());

    GameEnv env;
    if (run) env.clock = run_clock.get();
    env.data_dir = qm::paths::user_dir();
    env.has_seed = opts.has_seed;
    env.seed = opts.seed;
    auto game_p = std::make_unique<Game>(env);
    Game& game = *game_p;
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
    // A run starts from a fresh record, which takes the language from the switches again.
    if (!opts.lang.empty()) ho.args.emplace_back("--lang", opts.lang);
    ho.argv = opts.argv;
    ho.stop = &g_quit;
    if (run) ho.run_clock = run_clock.get();
#ifdef __EMSCRIPTEN__
    // The page's frame callback runs the loop from here on, after main() has returned.
    run_in_browser(std::move(run_clock), std::move(updater_p), std::move(game_p), ho);
    return 0;
#else
    const int rc = run_harbour(game, ho);
    if (rc == 0 && updater.restart_requested()) restart_self(opts.argv);
    return rc;
#endif
}
