// jobs_shots: renders the screens of the jobs and the legacy layer over the harbour to PNG files,
// for looking at them.
//
//   jobs_shots OUT_DIR [WxH]
//
// writes OUT_DIR/jobs_<screen>.png for the order board, the boat trips (on offer, on their way,
// home), the login calendar, the build panel with its cards, the Hall of Fame, the rebirth
// question, the star tree, a tip and the bottleneck sign. Needs a GL context: run it with
// SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/render/render_target.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/harbour/stations.h"
#include "game/hud/hud.h"
#include "game/meta/bottleneck.h"
#include "game/meta/jobs.h"
#include "game/meta/legacy.h"
#include "game/state/game_state.h"
#include "game/view/style.h"
#include "support/harbour_picture.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "/tmp";
    int w = 450, h = 975;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
    const std::string lang = argc > 3 ? argv[3] : "en";
    std::string error;
    auto pf = harbour_picture::open(w, h, error);
    if (!pf) {
        std::fprintf(stderr, "jobs_shots: %s\n", error.c_str());
        return 1;
    }
    qm::FakeClock clock(1767225600.0 + 10 * 3600.0);
    GameEnv env;
    env.clock = &clock;
    env.data_dir = out + "/jobs_shots_data";
    env.has_seed = true;
    env.seed = 11;
    env.load = false;
    env.device_lang = lang;
    Game g(env);
    using qm::Json;
    g.s["lang"] = lang;
    g.s["coins"] = 48200;
    g.s["pearls"] = 64;
    g.s["up"]["light"] = 4;
    g.s["up"]["dock"] = 1;
    g.s["up"]["fisher"] = 2;
    g.s["up"]["autoProc"] = 1;
    g.s["stats"]["sold"] = 1400;
    g.s["stats"]["catches"] = 2300;
    g.s["stats"]["rare"] = 61;
    g.s["stats"]["earned"] = 64000;
    g.s["stats"]["play"] = 3600;
    g.s["unlocked"] = Json::array({"r1", "r2", "r3"});
    g.s["speed"] = Json{{"15", 2}, {"60", 1}, {"180", 1}};
    g.s["ach"] = Json::array({"c1", "s1"});
    g.s["login"] = Json{{"day", 2}, {"last", "2025-12-31"}};
    g.s["feat"] = Json::array();
    g.open_features();

    qm::Scene scene;
    Style::get().attach(scene);
    HarbourConfig mc;
    mc.view_w = w;
    mc.view_h = h;
    auto harbour = std::make_unique<HarbourScene>(g, scene, mc);
    Hud& hud = harbour->hud();
    Jobs& jobs = *harbour->find<Jobs>();
    Legacy& legacy = *harbour->find<Legacy>();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const double dt = 1.0 / 30;
            clock.advance(dt);
            harbour->update(dt);
            scene.update(dt);
            Style::get().flush();
            qm::RenderTarget::update_all(dt);
        }
    };
    auto snap = [&](const std::string& name, int n = 24) {
        frames(n);
        qm::Image img;
        const bool ok = harbour_picture::draw(*pf, scene, *harbour, true, &img) &&
                        qm::write_png(out + "/jobs_" + name + ".png", img);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", (out + "/jobs_" + name + ".png").c_str());
    };
    frames(40);
    // The calendar opens by itself after four seconds.
    frames(150);
    snap("calendar_auto");
    hud.close_panel();

    // Orders: one nearly done, one complete.
    frames(40);
    Json& list = g.s["orders"]["list"];
    if (list.size() >= 2) {
        list[0]["got"] = std::max<int64_t>(0, qm::js::i64(list[0], "n", 5) - 2);
        list[1]["got"] = qm::js::i64(list[1], "n", 5);
    }
    hud.press_side("orders");
    snap("orders");
    hud.close_panel();

    hud.press_side("boat");
    snap("boat_offers");
    jobs.send_boat(1);
    clock.advance(5400);
    snap("boat_away", 40);
    clock.advance(4 * 3600);
    snap("boat_home");
    hud.close_panel();

    // The build panel with its speed-up cards.
    g.s["builds"]["crate"] =
        Json{{"id", "crateCap"}, {"end", clock.unix_time() + 2400}, {"dur", 3600}};
    harbour->find<Stations>()->_build_panel("crateCap");
    snap("build_cards");
    hud.close_panel();

    hud.press_side("more");
    hud.press_side("trophy");
    snap("fame_locked");
    // A run at its fourth harbour and worth stars, with a tree already grown.
    g.s["unlocked"] = Json::array({"r1", "r2", "r3", "r4"});
    g.s["stats"]["earned"] = int64_t(7.2e11);
    g.s["stars"] = 12;
    g.s["tree"] = Json{{"sales", 3}, {"build", 1}, {"builder", 0}};
    legacy.fill();
    snap("fame");
    legacy.confirm();
    snap("rebirth");
    legacy.fill_tree();
    snap("tree");
    hud.close_panel();

    // A tip and the bottleneck sign over the crate.
    hud.show_hint(g.L("💰 Kasada para birikti! Kasaya dokunarak topla.",
                      "💰 Money is piling up at the till! Tap the till to collect it."));
    Json crate = Json::array();
    for (int i = 0; i < g.crate_cap(); ++i) crate.push_back("raw|hamsi|normal");
    for (int k = 0; k < 12; ++k) {
        g.s["crate"] = crate;
        frames(30);
    }
    snap("bottleneck", 4);
    return 0;
}
