// Scene graph and renderer throughput.
//
//   BM_SceneUpdate/moving   5 000 nodes that each move every frame (process callbacks, dirty
//                           transforms, world matrices rebuilt)
//   BM_SceneUpdate/still    the same tree standing still (what a built harbour mostly is)
//   BM_Batch2000            the CPU side of drawing 2 000 mesh instances with 20 materials:
//                           culling and batching, as the null renderer does it
//   BM_DrawGles3_2000       the same scene drawn by the GLES3 renderer under SDL's offscreen
//                           driver (Mesa's software rasteriser here: the time is the CPU's, the
//                           draw-call counters are what matters)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/mesh/builders.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {

// 500 groups of 10: a harbour's props, each a small tree.
void build_nodes(Scene& s, bool moving) {
    auto box = mesh::box({0.3f, 0.3f, 0.3f});
    auto mat = make_toon(hex("C8894B"));
    for (int g = 0; g < 500; ++g) {
        Node* group = s.create("group");
        group->set_position({float(g % 25) - 12, 0, float(g / 25) - 10});
        if (moving)
            group->on_process = [](Node& n, double) {
                float t = float(n.scene().time());
                vec3 p = n.position();
                n.set_position({p.x, 0.1f * std::sin(t + p.x), p.z});
            };
        for (int i = 0; i < 9; ++i) {
            Node* c = s.create("item", group);
            c->set_mesh(box, mat);
            c->set_position({0, 0.3f * float(i), 0});
            if (moving)
                c->on_process = [](Node& n, double dt) {
                    n.set_rotation(n.rotation() * glm::angleAxis(float(dt), vec3(0, 1, 0)));
                };
        }
    }
}

void BM_SceneUpdate(benchmark::State& state) {
    bool moving = state.range(0) != 0;
    Scene s;
    build_nodes(s, moving);
    for (auto _ : state) {
        s.update(1.0 / 60.0);
        s.update_transforms();
    }
    state.counters["nodes"] = double(s.node_count() - 1);
    state.SetLabel(moving ? "moving" : "still");
}
BENCHMARK(BM_SceneUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// 2 000 instances, 20 materials over 4 shapes: each material belongs to one shape, the way a
// fish species has its own colour, a plank its wood and a pack its box.
void build_harbour_like(Scene& s) {
    s.camera.position = {-12, 24, 18};
    s.camera.look_at({0, 0, 0});
    s.camera.fov_deg = 60;
    MeshRef shapes[4] = {mesh::box({0.4f, 0.3f, 0.6f}), mesh::sphere(0.25f, 12, 6),
                         mesh::cylinder(0.2f, 0.2f, 0.5f, 12),
                         mesh::rounded_box({0.4f, 0.25f, 0.4f}, 0.05f, 1)};
    std::vector<MaterialRef> mats;
    for (int i = 0; i < 20; ++i) {
        auto m = make_toon(hue_color(float(i) / 20.0f));
        m->next_pass = make_outline_for(*m);
        mats.push_back(m);
    }
    for (int i = 0; i < 2000; ++i) {
        Node* n = s.create("item");
        int m = i % 20;
        n->set_mesh(shapes[m % 4], mats[size_t(m)]);
        n->set_position({float(i % 50) * 0.5f - 12.5f, 0.2f, float(i / 50) * 0.5f - 10});
    }
    Node* ground = s.create("ground");
    ground->set_mesh(mesh::plane(40, 40), make_toon(hex("F0D08E")));
}

void report(benchmark::State& state, const RenderStats& st) {
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["scene_batches"] = st.scene_batches;
    state.counters["shadow_batches"] = st.shadow_batches;
    state.counters["instances"] = st.mesh_instances;
}

void BM_Batch2000(benchmark::State& state) {
    Scene s;
    build_harbour_like(s);
    auto r = make_null_renderer();
    for (auto _ : state) {
        r->begin_frame(450, 975);
        r->draw_scene(s);
        r->end_frame();
    }
    report(state, r->stats());
}
BENCHMARK(BM_Batch2000)->Unit(benchmark::kMicrosecond);

void BM_DrawGles3_2000(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformConfig cfg;
    cfg.fixed_step = true;
    cfg.fps_cap = 0;
    std::string err;
    auto p = Platform::create(cfg, err);
    if (!p) {
        state.SkipWithError(err.c_str());
        return;
    }
    Scene s;
    build_harbour_like(s);
    Input in;
    for (auto _ : state) {
        p->begin_frame(in);
        Renderer& r = p->renderer();
        r.begin_frame(p->width(), p->height());
        r.draw_scene(s);
        r.end_frame();
        p->present();
    }
    report(state, p->renderer().stats());
}
BENCHMARK(BM_DrawGles3_2000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
