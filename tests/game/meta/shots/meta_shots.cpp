// meta_shots: renders the meta screens over the harbour to PNG files, for looking at them.
//
//   meta_shots OUT_DIR [WxH]
//
// writes OUT_DIR/meta_<screen>.png for the shop, the chest panel, the missions, the captains,
// the lab, the album, the wardrobe, the world map (with a harbour selected), a gift in the sea
// and a close-up of the character wearing a costume. Needs a GL context: run it with
// SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/world_map.h"
#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/style.h"
#include "support/harbour_picture.h"

namespace {

struct Shot {
    qm::Platform& pf;
    qm::FakeClock& clock;
    qm::Scene& scene;
    HarbourScene& main;
    Meta& meta;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            const double dt = 1.0 / 30;
            clock.advance(dt);
            main.update(dt);
            scene.update(dt);
            Style::get().flush();
            qm::RenderTarget::update_all(dt);
        }
    }
    bool write(const std::string& path) {
        qm::Image img;
        const bool ok =
            harbour_picture::draw(pf, scene, main, true, &img) && qm::write_png(path, img);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        return ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "/tmp";
    int w = 450, h = 975;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
    std::string error;
    auto pf = harbour_picture::open(w, h, error);
    if (!pf) {
        std::fprintf(stderr, "meta_shots: %s\n", error.c_str());
        return 1;
    }
    qm::FakeClock clock(1767225600.0 + 10 * 3600.0);
    GameEnv env;
    env.clock = &clock;
    env.data_dir = out + "/meta_shots_data";
    env.has_seed = true;
    env.seed = 7;
    env.load = false;
    env.device_lang = "en";
    Game g(env);
    g.s["lang"] = "en";
    g.s["coins"] = 18450;
    g.s["pearls"] = 64;
    g.s["up"]["light"] = 11;
    g.s["up"]["dock"] = 1;
    g.s["stats"]["sold"] = 140;
    g.s["stats"]["earned"] = 24000;
    g.s["stats"]["play"] = 3600;
    g.s["unlocked"] = qm::Json::array({"r1", "r2"});
    qm::Json up2 = g.s["up"];
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        up2[id] = 2;
    g.s["regions"]["r2"] = qm::Json{{"up", up2}};
    g.s["chests"] = qm::Json::array({qm::Json{{"k", "gold"}, {"at", clock.unix_time() + 734}},
                                     qm::Json{{"k", "silver"}, {"at", 0}},
                                     qm::Json{{"k", "magic"}, {"at", 0}}, qm::Json::object()});
    g.s["costumes"] = qm::Json{{"crown", 1},  {"beanie", 2}, {"sunglasses", 1},
                               {"pirate", 1}, {"cap", 1},    {"eyepatch", 1}};
    g.s["wear"] = qm::Json{{"hat", "crown"}, {"face", "sunglasses"}};
    g.s["capt"] =
        qm::Json{{"olta", {{"lv", 2}, {"cards", 3}}}, {"tuccar", {{"lv", 0}, {"cards", 1}}}};
    g.s["research"] = qm::Json{{"haggle", 2}, {"luck", 10}};
    g.s["rjob"] = qm::Json{{"id", "fishsense"}, {"at", clock.unix_time() + 410}};
    const Data::Region& r1 = Data::region("r1");
    for (size_t k = 0; k < 8; ++k) g.s["album"][std::string(r1.pool[k]) + ":normal"] = 1;
    for (size_t k = 0; k < 3; ++k) g.s["album"][std::string(r1.pool[k]) + ":shiny"] = 1;
    g.s["records"][std::string(r1.pool[0])] = 0.42;
    g.s["feat"] = qm::Json::array();
    g.open_features();
    g.refresh_missions();
    g.s["missions"]["list"][0]["base"] = 0;
    // Today's login reward is taken, so its reveal does not cover the screens.
    g.s["streak"] = qm::Json{{"day", g.today()}, {"n", 1}};

    qm::Scene scene;
    Style::get().attach(scene);
    HarbourConfig mc;
    mc.view_w = w;
    mc.view_h = h;
    auto harbour = std::make_unique<HarbourScene>(g, scene, mc);
    Meta& meta = *harbour->find<Meta>();
    Shot shot{*pf, clock, scene, *harbour, meta};
    Hud& hud = harbour->hud();
    shot.frames(30);

    auto snap = [&](const std::string& name, int n = 24) {
        shot.frames(n);
        shot.write(out + "/meta_" + name + ".png");
    };
    meta.on_action("shop");
    snap("shop");
    hud.close_panel();
    meta.on_action("chest", 1);
    snap("chest_panel");
    hud.close_panel();
    meta.on_action("missions");
    snap("missions");
    hud.close_panel();
    meta.on_action("captains");
    snap("captains");
    hud.close_panel();
    meta.on_action("lab");
    snap("lab");
    hud.close_panel();
    meta.on_action("album");
    snap("album");
    hud.close_panel();
    meta.on_action("wardrobe");
    snap("wardrobe", 40);
    hud.close_panel();
    meta.on_action("map");
    snap("map");
    meta.map()->select(2);
    snap("map_select");
    meta.close_map();
    shot.frames(10);

    meta._spawn_gift("chest");
    meta._spawn_gift("bottle");
    snap("gifts", 30);

    // The character close up, in its crown and sunglasses.
    harbour->cam_override = true;
    const qm::vec3 p = harbour->player()->position();
    harbour->player()->face = 0.5f;
    harbour->player()->set_yaw(0.5f);
    scene.camera.position = p + qm::vec3(1.4f, 2.3f, 2.6f);
    scene.camera.look_at(p + qm::vec3(0, 1.45f, 0));
    snap("costume_closeup", 10);
    // Every outfit pair, close to the face.
    scene.camera.position = p + qm::vec3(0.55f, 1.85f, 1.35f);
    scene.camera.look_at(p + qm::vec3(0, 1.5f, 0));
    const std::pair<const char*, const char*> outfits[] = {
        {"pirate", "eyepatch"}, {"viking", "beard"}, {"captain", "mustache"},
        {"chef", "pipe"},       {"shark", "diving"}, {"octopus", "goldglasses"},
        {"beacon", "monocle"},  {"fez", "stars"},    {"flowers", "snorkel"},
        {"straw", ""},          {"bucket", ""},      {"cap", ""},
        {"beanie", ""}};
    for (const auto& [hat, face] : outfits) {
        g.s["wear"] = qm::Json{{"hat", hat}, {"face", face}};
        harbour->dress_player();
        snap(std::string("costume_") + hat, 6);
    }
    return 0;
}
