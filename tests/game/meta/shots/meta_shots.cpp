// meta_shots: renders the meta screens over the harbour to PNG files, for looking at them.
//
//   meta_shots OUT_DIR [WxH]
//
// writes OUT_DIR/meta_<screen>.png for the shop, the chest panel, the missions, the captains,
// the lab, the album, the wardrobe, the world map (with a harbour selected), a gift in the sea
// and a close-up of the character wearing a costume. Needs a GL context: run it with
// SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <string>
#include <utility>

#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/world_map.h"
#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game/view/actor.h"
#include "support/shot_rig.h"

int main(int argc, char** argv) {
    const shot_rig::Args args = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(args, "meta_shots");
    if (!pf) return 1;
    shot_rig::Rig rig(*pf, args.out + "/meta_shots_data", 7, "en");
    Game& g = rig.game();
    qm::FakeClock& clock = rig.clock();
    qm::Scene& scene = rig.scene();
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

    HarbourScene* harbour = &rig.start();
    Meta& meta = *harbour->find<Meta>();
    Hud& hud = harbour->hud();
    rig.frames(30);

    auto snap = [&](const std::string& name, int n = 24) {
        rig.frames(n);
        rig.write(args.out + "/meta_" + name + ".png");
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
    rig.frames(10);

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
