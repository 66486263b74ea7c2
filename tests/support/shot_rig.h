#pragma once
// The shared set-up of the programs that write PNGs of the harbour's screens for looking at:
// their command line, the window, a fake clock, a fresh record, the harbour scene over it, frames
// at a fixed step and pictures written with one "wrote"/"FAILED" line each.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/render/render_target.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/state/game_state.h"
#include "game/view/style.h"
#include "support/harbour_picture.h"

namespace shot_rig {

// 2026-01-01 10:00 UTC: a Thursday morning, no festival, full daylight.
constexpr double MORNING = 1767225600.0 + 10 * 3600.0;

// `NAME OUT_DIR [WxH] [LANG]`
struct Args {
    std::string out = "/tmp";
    int w = 450, h = 975;
    std::string lang = "en";
};

inline Args parse(int argc, char** argv) {
    Args a;
    if (argc > 1) a.out = argv[1];
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &a.w, &a.h);
    if (argc > 3) a.lang = argv[3];
    return a;
}

// The window, or null after a line on stderr saying why it cannot draw.
inline std::unique_ptr<qm::Platform> open(const Args& a, const char* program) {
    std::string error;
    auto pf = harbour_picture::open(a.w, a.h, error);
    if (!pf) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return pf;
}

// A fresh record on a fake clock; the caller shapes `game().s`, then `start()` builds the harbour
// over the record as it stands.
class Rig {
public:
    Rig(qm::Platform& pf, const std::string& data_dir, uint64_t seed, const std::string& lang,
        double unix_time = MORNING)
        : pf_(pf), clock_(unix_time) {
        GameEnv env;
        env.clock = &clock_;
        env.data_dir = data_dir;
        env.has_seed = true;
        env.seed = seed;
        env.load = false;
        env.device_lang = lang;
        game_ = std::make_unique<Game>(env);
        game_->s["lang"] = lang;
    }
    ~Rig() {
        harbour_.reset();
        if (styled_) Style::get().detach(scene_);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    Game& game() { return *game_; }
    qm::FakeClock& clock() { return clock_; }
    qm::Scene& scene() { return scene_; }
    qm::Platform& platform() { return pf_; }

    // Called again, it builds the harbour anew on an emptied scene.
    HarbourScene& start() {
        stop();
        if (!styled_) Style::get().attach(scene_);
        styled_ = true;
        HarbourConfig mc;
        mc.view_w = pf_.width();
        mc.view_h = pf_.height();
        harbour_ = std::make_unique<HarbourScene>(*game_, scene_, mc);
        return *harbour_;
    }
    HarbourScene& harbour() { return *harbour_; }
    // Takes the harbour down and empties the scene (before the record changes harbour).
    void stop() {
        if (!harbour_) return;
        harbour_.reset();
        scene_.clear();
    }

    void frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(dt);
            harbour_->update(dt);
            scene_.update(dt);
            Style::get().flush();
            qm::RenderTarget::update_all(dt);
        }
    }

    // Draws the scene with the HUD and writes it to `path`.
    bool write(const std::string& path) {
        qm::Image img;
        const bool ok =
            harbour_picture::draw(pf_, scene_, *harbour_, true, &img) && qm::write_png(path, img);
        pf_.present();
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        return ok;
    }

    // `n` frames, then the picture.
    bool snap(const std::string& path, int n) {
        frames(n);
        return write(path);
    }

private:
    qm::Platform& pf_;
    qm::FakeClock clock_;
    std::unique_ptr<Game> game_;
    qm::Scene scene_;
    std::unique_ptr<HarbourScene> harbour_;
    bool styled_ = false;
};

}  // namespace shot_rig
