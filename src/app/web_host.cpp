#include "app/web_host.h"

#include <emscripten.h>

#include <cmath>

#include "engine/core/clock.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"

namespace {

struct WebRun {
    std::unique_ptr<qm::FakeClock> run_clock;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<Game> game;
    std::unique_ptr<HarbourLoop> loop;
    bool told_live = false;
};

WebRun* g_run = nullptr;

void one_frame(void*) {
    WebRun& r = *g_run;
    if (!r.loop->frame()) {
        // The player quit (or the harbour could not be prepared): the page says so instead of
        // showing a frozen picture.
        const int rc = r.loop->finish();
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module['qmEnded']) Module['qmEnded']($0); }, rc);
        return;
    }
    if (!r.told_live && r.loop->harbour_shown()) {
        r.told_live = true;
        EM_ASM({ if (Module['qmLive']) Module['qmLive'](); });
    }
}

}  // namespace

void run_in_browser(std::unique_ptr<qm::FakeClock> run_clock, std::unique_ptr<Updater> updater,
                    std::unique_ptr<Game> game, const HarbourLoopOptions& o) {
    g_run = new WebRun;
    g_run->run_clock = std::move(run_clock);
    g_run->updater = std::move(updater);
    g_run->game = std::move(game);
    g_run->loop = std::make_unique<HarbourLoop>(*g_run->game, o);
    if (!g_run->loop->start()) {
        const int rc = g_run->loop->finish();
        EM_ASM({ if (Module['qmEnded']) Module['qmEnded']($0); }, rc);
        return;
    }
    // 0 frames a second: the browser's own display rate. main() then returns and the page keeps
    // the runtime alive; everything the frames use lives on the heap.
    emscripten_set_main_loop_arg(one_frame, nullptr, 0, 0);
}

// Read-only hooks for the page and its test: where the player stands, how often the harbour
// has saved. NaN and 0 before the harbour is on screen.
extern "C" {

EMSCRIPTEN_KEEPALIVE double qm_web_player_x() {
    float x = 0, z = 0;
    return g_run && g_run->loop->player_position(x, z) ? double(x) : NAN;
}

EMSCRIPTEN_KEEPALIVE double qm_web_player_z() {
    float x = 0, z = 0;
    return g_run && g_run->loop->player_position(x, z) ? double(z) : NAN;
}

EMSCRIPTEN_KEEPALIVE int qm_web_saves() {
    return g_run ? g_run->loop->saves() : 0;
}

// The page is being hidden or left: keep the play so far, as the autosave would.
EMSCRIPTEN_KEEPALIVE void qm_web_save_now() {
    if (g_run) g_run->loop->save_now();
}

}  // extern "C"
