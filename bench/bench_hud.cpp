// The HUD's cost per frame: a late-game screen with the side bar, wallet, chest bar, three
// toasts and a floating text, with and without an open station panel of twenty rows.
#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/render/draw2d.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "support/temp_dir.h"

namespace {

struct Setup {
    TempDir dir;
    qm::FakeClock clock{1767225600.0};
    std::unique_ptr<Game> g;
    std::unique_ptr<Hud> hud;
    Setup() {
        GameEnv env;
        env.clock = &clock;
        env.data_dir = dir.path();
        env.has_seed = true;
        env.load = false;
        env.device_lang = "en";
        g = std::make_unique<Game>(env);
        g->s["up"]["light"] = 7;
        g->s["coins"] = 123456;
        hud = std::make_unique<Hud>(*g, HudEnv{450, 975});
        hud->layout_side(g->open_features());
        hud->update_chests({{"gold", "unlocking", "1:00"},
                            {"wood", "ready", "OPEN"},
                            {"", "empty", ""},
                            {"magic", "locked", "8h"}});
        hud->set_goal("Goal", "Raise the lighthouse", 3, 10);
        for (int i = 0; i < 3; ++i) hud->toast("A toast", "gold");
    }
    void rows() {
        hud->open_panel("st:stall", "Stall");
        hud->clear_list();
        for (int i = 0; i < 20; ++i)
            hud->add_upgrade_row("u" + std::to_string(i), "🧺", "Shelf", "Lv 3", "8 → 10", "More",
                                 i % 2 ? "afford" : "poor", 100 * i, "");
    }
};

void frame(Setup& s, qm::DrawList2D& dl) {
    s.hud->update_side(1, 30, 0);
    s.hud->update_wallet(1.0 / 60);
    s.hud->update(1.0 / 60);
    dl.clear();
    s.hud->draw(dl);
}

// The logic half alone: what the harbour's frame pays before anything is drawn.
void BM_HudUpdate(benchmark::State& st) {
    Setup s;
    for (auto _ : st) {
        s.hud->update_side(1, 30, 0);
        s.hud->update_wallet(1.0 / 60);
        s.hud->update(1.0 / 60);
    }
}
BENCHMARK(BM_HudUpdate);

void BM_HudFrame(benchmark::State& st) {
    Setup s;
    qm::DrawList2D dl;
    for (auto _ : st) {
        frame(s, dl);
        benchmark::DoNotOptimize(dl.verts.data());
    }
}
BENCHMARK(BM_HudFrame);

void BM_HudFrameWithPanel(benchmark::State& st) {
    Setup s;
    s.rows();
    qm::DrawList2D dl;
    for (auto _ : st) {
        frame(s, dl);
        benchmark::DoNotOptimize(dl.verts.data());
    }
}
BENCHMARK(BM_HudFrameWithPanel);

// A station panel refilled every frame, as it is while a finger holds a buy button.
void BM_HudPanelRefill(benchmark::State& st) {
    Setup s;
    qm::DrawList2D dl;
    for (auto _ : st) {
        s.rows();
        frame(s, dl);
        benchmark::DoNotOptimize(dl.verts.data());
    }
}
BENCHMARK(BM_HudPanelRefill);

}  // namespace

BENCHMARK_MAIN();
