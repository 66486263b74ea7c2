// intro_shots: draws the start-up screen to PNG files, for looking at it.
//
//   intro_shots OUT_DIR [WxH]
//
// writes OUT_DIR/intro_splash.png (the splash after its animation), intro_loading.png (the bar
// on its way), intro_choice.png (the mode choice of a save whose aquarium was opened) and
// intro_ready.png (the prompt of a downloaded update). Needs a GL context: run it with
// SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <cstdio>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/draw2d.h"
#include "engine/render/renderer.h"
#include "game/startup/intro.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"
#include "support/shot_rig.h"
#include "support/temp_dir.h"

namespace {

struct Still : UpdateStatus {
    std::string st = "none";
    qm::Json rem = qm::Json::object();
    const std::string& state() const override { return st; }
    double progress() const override { return 1; }
    const qm::Json& remote() const override { return rem; }
    void check(Game*) override {}
    void restart() override {}
    void open_apk() override {}
};

bool shot(qm::Platform& pf, Intro& intro, const std::string& path) {
    qm::Renderer& r = pf.renderer();
    r.begin_frame(pf.width(), pf.height());
    qm::DrawList2D list;
    intro.draw(list);
    r.draw_2d(list);
    r.end_frame();
    qm::Image img;
    const bool ok = r.read_frame(img) && qm::write_png(path, img);
    pf.present();
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const shot_rig::Args args = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(args, "intro_shots");
    if (!pf) return 1;
    const std::string& out = args.out;
    const int w = args.w, h = args.h;
    TempDir data;
    GameEnv env;
    env.data_dir = data.path();
    env.device_lang = "en";
    env.load = false;
    env.has_seed = true;
    Game game(env);
    const std::string suffix = "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    bool ok = true;
    auto run = [&](const char* name, const std::string& state, bool aq, double seconds) {
        Still up;
        up.st = state;
        up.rem["build"] = 7;
        game.s["aq"] = qm::Json{{"open", aq}};
        Intro::Config c;
        c.view_w = w;
        c.view_h = h;
        c.seed = 4;
        Intro intro(game, &up, c, Intro::Host{[] { return true; }, [] {}});
        for (double t = 0; t < seconds; t += 1.0 / 60) intro.update(1.0 / 60);
        ok = shot(*pf, intro, out + "/intro_" + name + suffix) && ok;
    };
    run("splash", "none", false, 1.6);
    run("loading", "none", false, 2.4 + 0.7);
    run("choice", "none", true, 4.0);
    run("ready", "ready", false, 4.0);
    return ok ? 0 : 1;
}
