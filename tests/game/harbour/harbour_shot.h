#pragma once
// Pictures of the real harbour through the GPU renderer (offscreen, software GL), for the tests
// that look at what a player sees. QM_SHOT_DIR keeps the pictures for a look.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "game/harbour/harbour_fixture.h"
#include "support/harbour_picture.h"

namespace harbour_shot {

constexpr int W = 450, H = 975;

// A window that can draw, or null with the reason in `error` (the test then skips).
inline std::unique_ptr<qm::Platform> open(std::string& error) {
    return harbour_picture::open(W, H, error);
}

struct Run {
    int frames = 20;
    double dt = 1.0 / 60.0;
    bool hud = true;         // the HUD over the scene
    bool draw_every = true;  // draw every frame (icons and labels settle), or only the last
    std::function<void()> before;  // called before each frame's step
};

// Steps the harbour `run.frames` frames and reads the last drawn frame into `img`.
inline bool shoot(qm::Platform& platform, HarbourFixture& h, const Run& run, qm::Image& img) {
    qm::Input input;
    for (int i = 0; i < run.frames; ++i) {
        platform.begin_frame(input);
        if (run.before) run.before();
        h.frame(run.dt);
        const bool last = i + 1 == run.frames;
        if (!run.draw_every && !last) continue;
        if (!harbour_picture::draw(platform, *h.scene, *h.main, run.hud, last ? &img : nullptr))
            return false;
        platform.present();
    }
    return true;
}

// Distinct colours among every `stride`-th pixel, at 5 bits a channel: a scene has many, a
// blank or failed frame a handful.
inline size_t colours(const qm::Image& img, int stride = 5) {
    std::set<uint32_t> c;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * size_t(stride)) {
        const uint8_t* p = &img.rgba[i];
        c.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
    }
    return c.size();
}

// Keeps the picture as QM_SHOT_DIR/<name>.png when that is set.
inline void keep(const qm::Image& img, const std::string& name) {
    if (const char* dir = std::getenv("QM_SHOT_DIR"))
        qm::write_png(std::string(dir) + "/" + name + ".png", img);
}

}  // namespace harbour_shot
