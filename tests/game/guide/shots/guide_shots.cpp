// guide_shots: renders the guide's card and arrow, the welcome-back panel and the settings,
// language and legal screens over the harbour to PNG files, for looking at them.
//
//   guide_shots OUT_DIR [WxH] [LANG]
//
// writes OUT_DIR/guide_<screen>.png. Needs a GL context: run it with SDL_VIDEODRIVER=offscreen
// on a machine without a display.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/render/render_target.h"
#include "engine/scene/scene.h"
#include "game/guide/settings.h"
#include "game/harbour/harbour_scene.h"
#include "game/hud/hud.h"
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
        std::fprintf(stderr, "guide_shots: %s\n", error.c_str());
        return 1;
    }
    qm::FakeClock clock(1767225600.0 + 10 * 3600.0);
    GameEnv env;
    env.clock = &clock;
    env.data_dir = out + "/guide_shots_data";
    env.has_seed = true;
    env.seed = 7;
    env.load = false;
    env.device_lang = lang;
    Game g(env);
    g.s["lang"] = lang;
    // An automated first harbour, eight hours after its last save, whose login reward is taken.
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        g.s["up"][id] = 1;
    g.s["stats"]["sold"] = 100;
    g.s["guide"] = 6;
    g.s["stats"]["collects"] = 1;
    g.s["coins"] = 35;
    g.s["last_save"] = clock.unix_time() - 8 * 3600;
    g.s["streak"] = qm::Json{{"day", g.today()}, {"n", 1}};

    qm::Scene scene;
    Style::get().attach(scene);
    HarbourConfig mc;
    mc.view_w = w;
    mc.view_h = h;
    auto harbour = std::make_unique<HarbourScene>(g, scene, mc);
    Hud& hud = harbour->hud();
    Settings& settings = *harbour->find<Settings>();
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
    auto snap = [&](const std::string& name, int n = 20) {
        frames(n);
        qm::Image img;
        const bool ok = harbour_picture::draw(*pf, scene, *harbour, true, &img) &&
                        qm::write_png(out + "/guide_" + name + ".png", img);
        std::printf("%s %s/guide_%s.png\n", ok ? "wrote" : "FAILED", out.c_str(), name.c_str());
    };

    snap("offline", 24);
    harbour->on_back();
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
    harbour.reset();
    Style::get().detach(scene);
    return 0;
}
