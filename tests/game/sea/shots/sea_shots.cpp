// sea_shots: renders every sea event, warning and under way, and the harbour at night, to PNG
// files for looking at them.
//
//   sea_shots OUT_DIR [WxH]
//
// writes OUT_DIR/sea_<kind>_warn.png and OUT_DIR/sea_<kind>_now.png for the five harbours'
// events (the first target of a warning tapped, the weather faded in), and
// OUT_DIR/sea_night_<place>.png of the first harbour at full night with the watchman hired.
// Needs a GL context: run it with SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <string>

#include "game/hud/hud.h"
#include "game/sea/night.h"
#include "game/sea/storm.h"
#include "game/view/actor.h"
#include "support/shot_rig.h"

namespace {

struct Place {
    const char* region;
    float x, z;  // where the player stands, so the targets are in the picture
};
constexpr Place PLACES[] = {
    {"r1", -2.0f, -8.5f}, {"r2", -9.0f, -2.0f}, {"r3", 6.5f, -8.0f},
    {"r4", 0.0f, -8.0f},  {"r5", -2.0f, -8.5f},
};

struct Shot {
    shot_rig::Rig rig;

    Shot(qm::Platform& p, const std::string& dir, const char* region, float x, float z,
         double night)
        : rig(p, dir, 11, "en") {
        Game& g = rig.game();
        g.s["cur"] = region;
        g.s["unlocked"] = qm::Json::array({"r1", "r2", "r3", "r4", "r5"});
        g.s["coins"] = 52000;
        g.s["pearls"] = 140;
        g.s["up"]["light"] = 4;
        for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
            g.s["up"][id] = 2;
        g.s["stats"]["play"] = 4000;
        g.s["stats"]["sold"] = 300;
        g.s["storm_at"] = 90000;
        g.s["player"] = qm::Json::array({x, z});
        if (night > 0) {
            g.set_mark("force_night", night);
            g.s["guard"] = 2;
        }
        rig.start();
    }
    Storm& storm() { return *rig.harbour().find<Storm>(); }
    void frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) {
            rig.frames(1, dt);
            // The welcome's daily reward and the login calendar are not what these pictures
            // are of.
            Hud& hud = rig.harbour().hud();
            if (hud.rewards_open() && i % 10 == 0) hud.reveal_tap();
            if (!hud.panel_open.empty()) hud.close_panel();
        }
    }
    // A few drawn frames first, so labels and the glow settle.
    bool write(const std::string& path) {
        for (int i = 0; i < 3; ++i) {
            frames(1);
            harbour_picture::draw(rig.platform(), rig.scene(), rig.harbour(), true);
            rig.platform().present();
        }
        return rig.write(path);
    }
    void tap_first() {
        Storm& s = storm();
        if (s.targets().empty()) return;
        const qm::Node* n = rig.scene().get(s.targets()[0].node);
        if (!n) return;
        glm::vec2 p;
        const float lift = s.kind() == "fog" ? 4.0f : 1.5f;
        HarbourScene& main = rig.harbour();
        if (main.to_screen(n->world_position() + qm::vec3(0, lift, 0), p)) main.tap(p);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const shot_rig::Args args = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(args, "sea_shots");
    if (!pf) return 1;
    const std::string& out = args.out;
    const std::string data = out + "/sea_shots_data";
    for (const Place& p : PLACES) {
        Shot hb(*pf, data, p.region, p.x, p.z, 0.0);
        hb.frames(20);
        Storm& s = hb.storm();
        s.warn();
        hb.frames(45);
        hb.tap_first();
        hb.frames(10);
        hb.write(out + "/sea_" + s.kind() + "_warn.png");
        while (s.phase() == Storm::Phase::Warn) hb.frames(1, 0.1);
        hb.frames(100);
        hb.tap_first();
        hb.frames(8);
        hb.write(out + "/sea_" + s.kind() + "_now.png");
    }
    // Full night: the lanterns and the hut, the lighthouse's beams, the watchman on his round.
    const Place night[] = {{"hut", 5.5f, 8.0f}, {"lighthouse", -11.5f, -2.5f}, {"pier", 0, -8.0f}};
    for (const Place& p : night) {
        Shot hb(*pf, data, "r1", p.x, p.z, 1.0);
        hb.frames(40);
        hb.write(out + "/sea_night_" + p.region + ".png");
    }
    {
        Shot hb(*pf, data, "r1", -2.0f, -8.5f, 1.0);
        hb.storm().warn();
        while (hb.storm().phase() == Storm::Phase::Warn) hb.frames(1, 0.1);
        hb.frames(90);
        hb.write(out + "/sea_night_storm.png");
    }
    return 0;
}
