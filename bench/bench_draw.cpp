// Drawing the real harbour through the GLES3 renderer under SDL's offscreen driver: on a machine
// without a graphics card that is Mesa's software rasteriser, so the time is the CPU's work for
// every pixel and pass we ask for.
//
//   BM_Draw/<harbour>/<size>/<graphics>   fresh (the first harbour of a new game), r5 (the fifth
//                                         harbour, fresh) and late (the automated late-game
//                                         harbour), at 450x975 and 1080x2340, high and low
//   BM_StartupToFirstFrame/late           a window, the renderer, the late-game harbour built
//                                         and its first frame drawn
//
// Time is the wall time of one drawn frame (draw, present, and the driver finishing it). Every
// measured round draws one frame with every pass and then one frame with each pass left out in
// turn, so the counters "<pass>_ms" (the full frame minus the frame without that pass) are
// taken side by side under the same load. Also counted: draw calls, mesh batches of the main
// view and of the shadow map, triangles, the logic step's time ("logic_ms") and the CPU time of
// all the process's threads for the drawing ("cpu_ms", the work a frame costs, with
// "<pass>_cpu" its share per pass: on a busy machine these vary less than the wall times) and of
// the drawing thread alone ("main_ms": the part no rasteriser thread can share; "<pass>_main"
// per pass).
//
// `bench_draw --shots=DIR` writes the picture of every case instead, to compare the look;
// `--batches=late` (or `late/low`) lists what one frame of a harbour draws.
//
// Run it alone on a quiet machine; it is built by the test command, never run by it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_automated_harbour.h"
#include "bench_harbour_fixture.h"
#include "engine/platform/platform.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "game/view/style.h"
#include "support/harbour_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CPU time of every thread of the process, the driver's rasteriser threads included, in ms: the
// work a frame takes, which a loaded machine stretches less than the wall time.
double cpu_ms_of(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
double process_cpu_ms() {
    return cpu_ms_of(CLOCK_PROCESS_CPUTIME_ID);
}
// This thread's: the serial part of a frame (our code, and the driver's vertex work and binning,
// which llvmpipe does on the calling thread before its rasteriser threads take the tiles).
double thread_cpu_ms() {
    return cpu_ms_of(CLOCK_THREAD_CPUTIME_ID);
}

enum class Kind { Fresh, R5, Late };

const char* kind_name(Kind k) {
    return k == Kind::Fresh ? "fresh" : k == Kind::R5 ? "r5" : "late";
}

// The harbour of each kind with the graphics setting in its record, as a save would hold it.
std::unique_ptr<BenchHarbour> make_harbour(Kind k, bool low) {
    auto gfx = [low](Game& g) { g.s["gfx_low"] = low; };
    switch (k) {
        case Kind::Fresh:
            return std::make_unique<BenchHarbour>(7, gfx);
        case Kind::R5:
            return std::make_unique<BenchHarbour>(7, [gfx](Game& g) {
                gfx(g);
                qm::Json& unlocked = g.s["unlocked"];
                unlocked = qm::Json::array();
                for (const char* r : {"r1", "r2", "r3", "r4", "r5"}) unlocked.push_back(r);
                g.switch_region("r5");
            });
        case Kind::Late:
            return std::make_unique<Automated>(gfx);
    }
    return nullptr;
}

// The passes worth leaving out one at a time: every one that draws something.
constexpr qm::Pass PASSES[] = {qm::Pass::Shadow,     qm::Pass::Sky,     qm::Pass::Scene,
                               qm::Pass::Outlines,   qm::Pass::Water,   qm::Pass::Transparent,
                               qm::Pass::Billboards, qm::Pass::Resolve, qm::Pass::Glow,
                               qm::Pass::Composite,  qm::Pass::Labels,  qm::Pass::Hud};
constexpr int NPASS = int(sizeof PASSES / sizeof PASSES[0]);

void BM_Draw(benchmark::State& st, Kind kind, int w, int h, bool low) {
    std::string error;
    auto platform = harbour_picture::open(w, h, error);
    if (!platform) {
        st.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    qm::Renderer& r = platform->renderer();
    Style::apply_graphics(r.settings, low);
    std::unique_ptr<BenchHarbour> hb = make_harbour(kind, low);
    auto* late = kind == Kind::Late ? static_cast<Automated*>(hb.get()) : nullptr;
    qm::Input input;
    int frames = 0;
    // cpu_ms, main_ms: of the frame the last call drew.
    double logic_ms = 0, cpu_ms = 0, main_ms = 0;
    // One frame as the app runs it; returns the drawing's wall time in ms.
    auto frame = [&](uint32_t skip) {
        platform->begin_frame(input);
        // The automated belts empty in half a second: keep thousands riding, as in the logic
        // benchmark.
        if (late && ++frames % 24 == 0) late->load_belts();
        auto t0 = Clock::now();
        hb->frame();
        logic_ms += since(t0);
        r.settings.skip = skip;
        t0 = Clock::now();
        const double c0 = process_cpu_ms(), m0 = thread_cpu_ms();
        harbour_picture::draw(*platform, hb->scene, *hb->main, true);
        platform->present();
        r.finish();
        const double ms = since(t0);
        cpu_ms = process_cpu_ms() - c0;
        main_ms = thread_cpu_ms() - m0;
        r.settings.skip = 0;
        return ms;
    };
    // Shaders, textures, label pictures and icons all settle in the first frames.
    for (int i = 0; i < 12; ++i) frame(0);
    if (late) late->load_belts();
    frames = 0;
    logic_ms = 0;

    double full = 0, without[NPASS] = {}, full_cpu = 0, without_cpu[NPASS] = {}, full_main = 0,
           without_main[NPASS] = {};
    int rounds = 0;
    qm::RenderStats stats;
    for (auto _ : st) {
        const double ms = frame(0);
        stats = r.stats();
        full += ms;
        full_cpu += cpu_ms;
        full_main += main_ms;
        st.SetIterationTime(ms / 1000.0);
        for (int p = 0; p < NPASS; ++p) {
            without[p] += frame(1u << unsigned(PASSES[p]));
            without_cpu[p] += cpu_ms;
            without_main[p] += main_ms;
        }
        ++rounds;
    }
    if (rounds == 0) return;
    st.counters["draw_calls"] = stats.draw_calls;
    st.counters["batches"] = stats.scene_batches;
    st.counters["shadow_batches"] = stats.shadow_batches;
    st.counters["shadow_drawn"] = stats.shadow_drawn;
    st.counters["triangles"] = double(stats.triangles);
    st.counters["logic_ms"] = logic_ms / double(rounds * (NPASS + 1));
    st.counters["cpu_ms"] = full_cpu / double(rounds);
    st.counters["main_ms"] = full_main / double(rounds);
    for (int p = 0; p < NPASS; ++p) {
        const std::string name = qm::pass_name(PASSES[p]);
        st.counters[name + "_ms"] = (full - without[p]) / double(rounds);
        st.counters[name + "_cpu"] = (full_cpu - without_cpu[p]) / double(rounds);
        st.counters[name + "_main"] = (full_main - without_main[p]) / double(rounds);
    }
}

// From nothing to the first drawn frame of the late-game harbour: the window and GL context,
// the renderer with its shaders, the harbour built from the record, one step and one frame.
void BM_StartupToFirstFrame(benchmark::State& st) {
    // Where the time goes: the window with the renderer, the harbour built, its first frame.
    double open_ms = 0, build_ms = 0, frame_ms = 0;
    int rounds = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        std::string error;
        auto platform = harbour_picture::open(450, 975, error);
        if (!platform) {
            st.SkipWithError(("no GL: " + error).c_str());
            return;
        }
        Style::apply_graphics(platform->renderer().settings, false);
        const double opened = since(t0);
        Automated h;
        const double built = since(t0);
        qm::Input input;
        platform->begin_frame(input);
        h.frame();
        harbour_picture::draw(*platform, h.scene, *h.main, true);
        platform->present();
        platform->renderer().finish();
        const double total = since(t0);
        st.SetIterationTime(total / 1000.0);
        open_ms += opened;
        build_ms += built - opened;
        frame_ms += total - built;
        ++rounds;
    }
    if (rounds == 0) return;
    st.counters["open_ms"] = open_ms / rounds;
    st.counters["build_ms"] = build_ms / rounds;
    st.counters["frame_ms"] = frame_ms / rounds;
}

// `--shots=DIR`: instead of measuring, writes DIR/<harbour>_<size>_<graphics>.png of every case
// after the same warm-up, for comparing the look before and after a change to the drawing.
int write_shots(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    for (Kind k : {Kind::Fresh, Kind::R5, Kind::Late})
        for (auto [w, h] : {std::pair{450, 975}, std::pair{1080, 2340}})
            for (bool low : {false, true}) {
                std::string error;
                auto platform = harbour_picture::open(w, h, error);
                if (!platform) {
                    std::fprintf(stderr, "no GL: %s\n", error.c_str());
                    return 1;
                }
                Style::apply_graphics(platform->renderer().settings, low);
                std::unique_ptr<BenchHarbour> hb = make_harbour(k, low);
                qm::Input input;
                qm::Image img;
                for (int i = 0; i < 13; ++i) {
                    platform->begin_frame(input);
                    hb->frame();
                    harbour_picture::draw(*platform, hb->scene, *hb->main, true,
                                          i == 12 ? &img : nullptr);
                    platform->present();
                }
                const std::string path = dir + "/" + kind_name(k) + "_" + std::to_string(w) + "x" +
                                         std::to_string(h) + "_" + (low ? "low" : "high") + ".png";
                if (!qm::write_png(path, img)) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    ++failed;
                }
            }
    return failed ? 1 : 0;
}

// `--batches=fresh|r5|late[/low]`: lists the batches of one frame in high (or low) graphics
// (group, mesh, shading, triangles, instances), the heaviest first, to see where draw calls and
// triangles go.
int list_batches(std::string which) {
    const bool low = which.size() > 4 && which.compare(which.size() - 4, 4, "/low") == 0;
    if (low) which.resize(which.size() - 4);
    Kind k = which == "late" ? Kind::Late : which == "r5" ? Kind::R5 : Kind::Fresh;
    std::unique_ptr<BenchHarbour> hb = make_harbour(k, low);
    qm::RenderSettings settings;
    Style::apply_graphics(settings, low);
    // The late harbour as the benchmark draws it: its belts full.
    for (int i = 0; i < 13; ++i) {
        if (k == Kind::Late && i == 6) static_cast<Automated*>(hb.get())->load_belts();
        hb->frame();
    }
    hb->scene.update_transforms();
    // Two frames, so the shadow casters that stood still between them are told apart.
    qm::RenderQueue q;
    q.view_height_px = 975.0f * settings.render_scale;
    q.coarse_cell_px = settings.coarse_cell_px;
    q.build(hb->scene, 450.0f / 975.0f, settings.shadows);
    hb->frame();
    hb->scene.update_transforms();
    q.build(hb->scene, 450.0f / 975.0f, settings.shadows);
    struct Row {
        const char* group;
        const qm::Batch* b;
    };
    std::vector<Row> rows;
    const char* names[] = {"opaque", "water", "transparent", "additive"};
    for (int g = 0; g < int(qm::DrawGroup::Count); ++g)
        for (const qm::Batch& b : q.groups[g]) rows.push_back({names[g], &b});
    for (size_t i = 0; i < q.shadow.size(); ++i)
        rows.push_back({i < q.shadow_still ? "shadow/kept" : "shadow", &q.shadow[i]});
    auto tris = [](const qm::Batch* b) {
        return uint64_t(b->index_count / 3) * b->instance_count * (b->hull ? 2 : 1);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return tris(a.b) > tris(b.b); });
    uint64_t total = 0, total_verts = 0;
    for (const Row& r : rows) {
        // Vertices: what the driver's vertex shader runs for, once per vertex of the mesh and
        // instance at most (a CPU rasteriser does all of them on the drawing thread).
        const uint64_t verts = uint64_t(std::min<size_t>(r.b->mesh->verts.size(), r.b->index_count)) *
                               r.b->instance_count * (r.b->hull ? 2 : 1);
        std::printf("%-11s %-36s shading %d%s  %5u triangles x %4u = %7llu, %7llu vertices\n",
                    r.group, r.b->mesh->name.empty() ? "(unnamed)" : r.b->mesh->name.c_str(),
                    r.b->material ? int(r.b->material->shading) : -1, r.b->hull ? "+hull" : "     ",
                    r.b->index_count / 3, r.b->instance_count,
                    static_cast<unsigned long long>(tris(r.b)),
                    static_cast<unsigned long long>(verts));
        total += tris(r.b);
        total_verts += verts;
    }
    std::printf("%zu batches, %llu triangles, %llu vertices, %zu billboards\n", rows.size(),
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(total_verts),
                q.billboards.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--shots=", 8) == 0) return write_shots(argv[i] + 8);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--batches=", 10) == 0) return list_batches(argv[i] + 10);
    struct Size {
        int w, h;
    };
    for (Kind k : {Kind::Fresh, Kind::R5, Kind::Late})
        for (Size s : {Size{450, 975}, Size{1080, 2340}})
            for (bool low : {false, true}) {
                const std::string name = std::string("BM_Draw/") + kind_name(k) + "/" +
                                         std::to_string(s.w) + "x" + std::to_string(s.h) + "/" +
                                         (low ? "low" : "high");
                benchmark::RegisterBenchmark(name.c_str(), BM_Draw, k, s.w, s.h, low)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(s.w > 500 ? 6 : 12);
            }
    benchmark::RegisterBenchmark("BM_StartupToFirstFrame/late", BM_StartupToFirstFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
