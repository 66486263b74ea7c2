// aquarium_shots: draws the aquarium over the harbour to PNG files, for looking at it.
//
//   aquarium_shots OUT_DIR [WxH] [LANG]
//
// writes OUT_DIR/aq_<screen>.png: the tank with a pair of every species and every decoration,
// the same tank dirty while the glass is scrubbed, a fish's card, the fish list, the shop, the
// help and the shop of a young aquarium. Needs a GL context: run it with SDL_VIDEODRIVER=offscreen
// on a machine without a display.
#include <string>

#include "game/aquarium/aquarium.h"
#include "game/aquarium/aquarium_view.h"
#include "game/hud/hud.h"
#include "game/state/data_aquarium.h"
#include "support/shot_rig.h"

int main(int argc, char** argv) {
    const shot_rig::Args args = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(args, "aquarium_shots");
    if (!pf) return 1;
    shot_rig::Rig rig(*pf, args.out + "/aquarium_shots_data", 5, args.lang);
    Game& g = rig.game();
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

    HarbourScene& harbour = rig.start();
    Aquarium& aq = *harbour.find<Aquarium>();
    Hud& hud = harbour.hud();
    auto frames = [&](int n) { rig.frames(n); };
    auto snap = [&](const std::string& name, int n = 20) {
        return rig.snap(args.out + "/aq_" + name + ".png", n);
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
