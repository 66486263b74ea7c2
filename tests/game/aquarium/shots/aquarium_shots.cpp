// aquarium_shots: draws the aquarium over the harbour to PNG files, for looking at it.
//
//   aquarium_shots OUT_DIR [WxH] [LANG]
//
// writes OUT_DIR/aq_<screen>.png: the tank with a pair of every species and every decoration,
// the same tank dirty while the glass is scrubbed, a fish's card, the fish list, the shop, the
// help and the shop of a young aquarium. Needs a GL context: run it with SDL_VIDEODRIVER=offscreen
// on a machine without a display.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/aquarium/aquarium.h"
#include "game/aquarium/aquarium_view.h"
#include "game/harbour/harbour_scene.h"
#include "game/hud/hud.h"
#include "game/state/data_aquarium.h"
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
        std::fprintf(stderr, "aquarium_shots: %s\n", error.c_str());
        return 1;
    }
    qm::FakeClock clock(1767225600.0 + 10 * 3600.0);
    GameEnv env;
    env.clock = &clock;
    env.data_dir = out + "/aquarium_shots_data";
    env.has_seed = true;
    env.seed = 5;
    env.load = false;
    env.device_lang = lang;
    Game g(env);
    g.s["lang"] = lang;
    g.s["coins"] = 48250;
    g.s["up"]["light"] = 4;
    g.s["stats"]["earned"] = 90000;
    g.s["stats"]["play"] = 3 * 3600;
    g.open_features();
    // Today's login reward and the daily gift are taken: no reveal over the pictures.
    g.s["login"] = qm::Json{{"day", 1}, {"last", g.today()}};
    g.s["streak"] = qm::Json{{"day", g.today()}, {"n", 1}};
    g.set_aq_enabled(true);
    qm::Json& a = g.aq();
    a["open"] = true;
    a["tank"] = 4;
    a["filter"] = 2;
    a["heater"] = 1;
    a["food"] = 14;
    a["till"] = 812.0;
    a["deco"] = qm::Json::array({"plant", "shell", "castle", "ship", "chest"});
    g.s["feat"].push_back("aquarium");
    for (size_t i = 0; i < Aq::SPECIES.size(); ++i) {
        const Aq::Species& sp = Aq::SPECIES[i];
        const double grow = Aq::GROW[size_t(sp.tier)];
        for (int n = 0; n < 2; ++n) {
            const int64_t uid = g.aq_add_fish(sp.id, n == 0 ? grow * 1.2 : grow * (0.2 + 0.07 * i));
            for (qm::Json& f : a["fish"])
                if (f["uid"] == uid) {
                    f["g"] = n == 0 ? "m" : "f";
                    f["full"] = i == 3 && n == 1 ? 0.0 : 0.3 + 0.06 * double(i);
                }
        }
    }
    for (int e = 0; e < 5; ++e)
        a["eggs"].push_back(qm::Json{
            {"sp", e < 3 ? "neon" : "koi"}, {"left", 300.0 + 200 * e}, {"x", 0.12 + 0.17 * e}});

    qm::Scene scene;
    Style::get().attach(scene);
    HarbourConfig mc;
    mc.view_w = w;
    mc.view_h = h;
    auto harbour = std::make_unique<HarbourScene>(g, scene, mc);
    Aquarium& aq = *harbour->find<Aquarium>();
    Hud& hud = harbour->hud();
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
        const std::string path = out + "/aq_" + name + ".png";
        const bool ok =
            harbour_picture::draw(*pf, scene, *harbour, true, &img) && qm::write_png(path, img);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        pf->present();
        return ok;
    };
    frames(10);
    snap("harbour_button", 10);
    aq.open_view();
    snap("tank", 90);
    aq.feed();
    snap("feeding", 40);

    g.aq()["dirt"] = 0.9;
    aq.view()->refresh_texts();
    snap("dirty", 5);
    aq.toggle_scrub();
    AquariumView& v = *aq.view();
    const auto wr = v.water();
    v.finger_down({wr.x + 200, wr.y + 500});
    for (int i = 0; i < 30; ++i) {
        v.finger_move({wr.x + 200 + float(i % 2) * 300, wr.y + 500 + float(i) * 6});
        frames(1);
    }
    snap("scrubbing", 2);
    v.finger_up({wr.x + 500, wr.y + 680});
    g.aq()["dirt"] = 0.0;

    aq.fill_card(v.swimmers().back().uid);
    snap("card");
    hud.close_panel();
    aq.fill_fish();
    snap("list");
    hud.set_list_scroll(1500);
    snap("list_end");
    hud.close_panel();
    aq.fill_shop();
    snap("shop");
    hud.close_panel();
    aq.fill_help();
    snap("help");
    hud.close_panel();
    // A young aquarium: everything still in the shop.
    for (const char* k : {"tank", "filter", "heater"}) g.aq()[k] = 0;
    g.aq()["feeder"] = false;
    g.aq()["deco"] = qm::Json::array();
    aq.fill_shop();
    snap("shop_fresh");
    hud.close_panel();
    return 0;
}
