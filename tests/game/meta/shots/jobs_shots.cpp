// jobs_shots: renders the screens of the jobs and the legacy layer over the harbour to PNG files,
// for looking at them.
//
//   jobs_shots OUT_DIR [WxH]
//
// writes OUT_DIR/jobs_<screen>.png for the order board, the boat trips (on offer, on their way,
// home), the login calendar, the build panel with its cards, the Hall of Fame, the rebirth
// question, the star tree, a tip and the bottleneck sign. Needs a GL context: run it with
// SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <algorithm>
#include <string>

#include "game/harbour/stations.h"
#include "game/hud/hud.h"
#include "game/meta/bottleneck.h"
#include "game/meta/jobs.h"
#include "game/meta/legacy.h"
#include "support/shot_rig.h"

int main(int argc, char** argv) {
    const shot_rig::Args a = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(a, "jobs_shots");
    if (!pf) return 1;
    shot_rig::Rig rig(*pf, a.out + "/jobs_shots_data", 11, a.lang);
    Game& g = rig.game();
    qm::FakeClock& clock = rig.clock();
    using qm::Json;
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

    HarbourScene& harbour = rig.start();
    Hud& hud = harbour.hud();
    Jobs& jobs = *harbour.find<Jobs>();
    Legacy& legacy = *harbour.find<Legacy>();
    auto frames = [&](int n) { rig.frames(n); };
    auto snap = [&](const std::string& name, int n = 24) {
        rig.snap(a.out + "/jobs_" + name + ".png", n);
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
    harbour.find<Stations>()->_build_panel("crateCap");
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
