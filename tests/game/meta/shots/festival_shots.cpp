// festival_shots: renders the festival's and the letters' screens and the harbour with every
// decoration to PNG files, for looking at them.
//
//   festival_shots OUT_DIR [WxH]
//
// writes OUT_DIR/fest_<name>.png: the harbour with the event pill, the festival screen (top
// and the shop), the decorations screen, the plain event panel, the letters screen (a letter
// under way, a letter done, a finished chain), and the harbour with all eight decorations
// from above and close to each. Needs a GL context: run it with SDL_VIDEODRIVER=offscreen on a
// machine without a display.
#include <string>

#include "game/hud/hud.h"
#include "game/meta/decorations.h"
#include "game/meta/festival.h"
#include "game/meta/meta.h"
#include "game/meta/story.h"
#include "game/state/decor.h"
#include "support/shot_rig.h"

int main(int argc, char** argv) {
    const shot_rig::Args args = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(args, "festival_shots");
    if (!pf) return 1;
    // A Saturday afternoon: the weekend festival runs.
    shot_rig::Rig rig(*pf, args.out + "/festival_shots_data", 7, args.lang,
                      1767398400.0 + 15 * 3600.0);  // 2026-01-03 15:00 UTC
    Game& g = rig.game();
    qm::Scene& scene = rig.scene();
    g.s["coins"] = 18450;
    g.s["pearls"] = 260;
    g.s["tokens"] = 175;
    g.s["up"]["light"] = 11;
    g.s["up"]["dock"] = 1;
    g.s["stats"]["sold"] = 140;
    g.s["stats"]["earned"] = 24000;
    g.s["stats"]["play"] = 3600;
    g.s["costumes"] = qm::Json{{"fez", 1}};
    g.s["decor"] = qm::Json::array({"flags", "bench", "arch"});
    g.s["player"] = qm::Json::array({1.5, 3.0});
    g.s["feat"] = qm::Json::array();
    g.open_features();
    // Today's login rewards are taken: nothing opens by itself over the screens.
    g.s["login"] = qm::Json{{"day", 1}, {"last", g.today()}};
    g.s["streak"] = qm::Json{{"day", g.today()}, {"n", 1}};
    g.fest_state()["pts"] = 190;
    g.fest_state()["got"] = 2;

    HarbourScene* harbour = &rig.start();
    Festival& fest = *harbour->find<Festival>();
    Story& story = *harbour->find<Story>();
    Decorations& decor = *harbour->find<Decorations>();
    Meta& meta = *harbour->find<Meta>();
    Hud& hud = harbour->hud();
    auto frames = [&](int n) { rig.frames(n); };
    auto snap = [&](const std::string& name, int n = 24) {
        rig.snap(args.out + "/fest_" + name + ".png", n);
    };

    // Whatever greets the player at the start (the login reward, a welcome) is tapped away first.
    frames(30);
    for (int k = 0; k < 40 && (hud.rewards_open() || !hud.panel_open.empty()); ++k) {
        if (hud.rewards_open())
            hud.reveal_tap();
        else
            hud.close_panel();
        frames(24);
    }
    snap("pill");
    fest.fill();
    snap("festival");
    hud.set_list_scroll(1500);
    snap("festival_shop");
    fest.fill_decor();
    snap("decor");
    meta.fill_event();
    snap("event_plain");
    hud.close_panel();

    // Letters: the first of the harbour under way, then done, then the finished chain.
    frames(40);
    g.s["stats"]["sold"] = 150;
    story.fill();
    snap("letters");
    hud.close_panel();
    g.s["stats"]["sold"] = 400;
    snap("letters_badge", 40);
    story.fill();
    snap("letters_done");
    hud.close_panel();
    g.s["story"]["r1"] = qm::Json{{"i", 5}, {"base", -1}};
    story.fill();
    snap("letters_finished");
    hud.close_panel();

    // Every decoration, bought from the shop, then seen from above and close to each.
    g.s["pearls"] = 2000;
    g.s["tokens"] = 1000;
    for (const Decor::Item& it : Decor::ITEMS) fest.buy_decor(it.id, [] {});
    snap("bought", 20);
    // The last banner fades before the harbour is looked at.
    frames(150);
    harbour->cam_override = true;
    scene.camera.position = {0.0f, 46.0f, 30.0f};
    scene.camera.look_at({0.0f, 0.0f, 4.0f});
    snap("all_above", 30);
    scene.camera.position = {0.0f, 16.0f, 30.0f};
    scene.camera.look_at({0.0f, 0.0f, 8.0f});
    snap("all_back", 10);
    for (const Decor::Item& it : Decor::ITEMS) {
        if (!decor.node(it.id)) continue;
        const qm::vec3 at{float(it.x), 1.2f, float(it.z)};
        // Along the game camera's own direction, nearer.
        const bool wide = it.id == "flags" || it.id == "arch";
        scene.camera.position = at + qm::vec3(-5.91f, 12.0f, 7.05f) * (wide ? 0.85f : 0.6f);
        scene.camera.look_at(at);
        snap("near_" + std::string(it.id), 6);
    }

    // The same decorations in every other harbour, at the same places.
    for (const char* rid : {"r2", "r3", "r4", "r5"}) {
        qm::Json& unlocked = g.s["unlocked"];
        unlocked.push_back(rid);
        rig.stop();
        g.switch_region(rid);
        harbour = &rig.start();
        frames(30);
        harbour->cam_override = true;
        scene.camera.position = {0.0f, 46.0f, 30.0f};
        scene.camera.look_at({0.0f, 0.0f, 4.0f});
        snap(std::string("all_above_") + rid, 30);
    }
    return 0;
}
