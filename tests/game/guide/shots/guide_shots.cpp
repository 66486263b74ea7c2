// guide_shots: renders the guide's card and arrow, the welcome-back panel and the settings,
// language and legal screens over the harbour to PNG files, for looking at them.
//
//   guide_shots OUT_DIR [WxH] [LANG]
//
// writes OUT_DIR/guide_<screen>.png. Needs a GL context: run it with SDL_VIDEODRIVER=offscreen
// on a machine without a display.
#include <string>

#include "game/guide/settings.h"
#include "game/hud/hud.h"
#include "support/shot_rig.h"

int main(int argc, char** argv) {
    const shot_rig::Args a = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(a, "guide_shots");
    if (!pf) return 1;
    shot_rig::Rig rig(*pf, a.out + "/guide_shots_data", 7, a.lang);
    Game& g = rig.game();
    // An automated first harbour, eight hours after its last save, whose login reward is taken.
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        g.s["up"][id] = 1;
    g.s["stats"]["sold"] = 100;
    g.s["guide"] = 6;
    g.s["stats"]["collects"] = 1;
    g.s["coins"] = 35;
    g.s["last_save"] = rig.clock().unix_time() - 8 * 3600;
    g.s["streak"] = qm::Json{{"day", g.today()}, {"n", 1}};

    HarbourScene& harbour = rig.start();
    Hud& hud = harbour.hud();
    Settings& settings = *harbour.find<Settings>();
    auto snap = [&](const std::string& name, int n = 20) {
        rig.snap(a.out + "/guide_" + name + ".png", n);
    };

    snap("offline", 24);
    harbour.on_back();
    snap("goal", 40);
    hud.settings_action.emit("open");
    snap("settings");
    settings._fill_languages();
    snap("language");
    settings._show_legal("privacy");
    snap("privacy");
    settings._show_legal("licenses");
    snap("licenses");
    hud.set_list_scroll(1400);
    snap("licenses_scrolled");
    settings._show_legal("terms");
    snap("terms");
    settings.dev = true;
    settings._open_settings();
    hud.set_list_scroll(900);
    snap("settings_dev");
    return 0;
}
