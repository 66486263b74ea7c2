// Save cost of a late-game record: serialise, write, read back and verify, rotate.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/clock.h"
#include "game/state/game_state.h"

static void BM_SaveLateGame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "qm_bench_save";
    std::filesystem::create_directories(dir);
    qm::FakeClock clock;
    GameEnv env;
    env.clock = &clock;
    env.data_dir = dir.string();
    env.device_lang = "en";
    env.has_seed = true;
    env.load = false;
    Game g(env);
    const char* fish[] = {"hamsi", "istavrit", "levrek", "cipura", "palamut", "lufer"};
    const char* var[] = {"normal", "normal", "normal", "shiny", "golden"};
    // Six fish against five variants repeat only after 30 items, and three in five are normal. For
    // example, item("raw", 9) takes fish[3] and var[4] and gives raw|cipura|golden.
    auto item = [&](const char* kind, int i) {
        return std::string(kind) + "|" + fish[i % 6] + "|" + var[i % 5];
    };
    for (int i = 0; i < 600; ++i) g.s["crate"].push_back(item("raw", i));
    for (int i = 0; i < 400; ++i) g.s["shelf"].push_back(item("pack", i));
    for (int i = 0; i < 300; ++i) g.s["proc_in"].push_back(item("raw", i));
    for (int i = 0; i < 300; ++i) g.s["proc_out"].push_back(item("pack", i));
    // Each entry pairs an item with a fraction rising evenly from 0 to 799/800. The divisor is a
    // double because integer division would turn them all into 0.
    for (int i = 0; i < 800; ++i) g.s["belt_t"].push_back(qm::Json::array({item("raw", i), i / 800.0}));
    for (int i = 0; i < 500; ++i) g.s["line_t"]["raw"].push_back(qm::Json::array({item("raw", i), i / 500.0}));
    for (int i = 0; i < 500; ++i) g.s["line_t"]["pack"].push_back(qm::Json::array({item("pack", i), i / 500.0}));
    for (int i = 0; i < 300; ++i) g.s["can_out"].push_back(item("can", i));
    for (int w = 0; w < 14; ++w)
        g.s["workers"].push_back({{"role", "fisher"}, {"slot", w % 8}, {"cargo", qm::Json::array()},
                                  {"nm", "Worker"}, {"lv", 5}, {"xp", 12}});
    // Runs after the crate is filled, since r2 to r5 each take what is there at that moment; the
    // record then holds the 600 items pushed above five times.
    for (int r = 2; r <= 5; ++r) {
        qm::Json snap = qm::Json::object();
        snap["crate"] = g.s["crate"];
        snap["up"] = g.s["up"];
        g.s["regions"]["r" + std::to_string(r)] = snap;
    }
    // Only the save is timed; filling the record and removing the directory stay outside the loop.
    for (auto _ : state) g.save_game();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
