#pragma once
// Drawing the real harbour scene through the GPU renderer (offscreen, software GL): the window,
// and one frame of the scene with the HUD over it. Shared by the picture tests and the shot
// programs that write PNGs for looking at.
#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/draw2d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"

namespace harbour_picture {

// A window of w × h that can draw, at a fixed step and no frame cap; null with the reason in
// `error` on a machine that cannot.
inline std::unique_ptr<qm::Platform> open(int w, int h, std::string& error) {
    qm::PlatformConfig pc;
    pc.width = w;
    pc.height = h;
    pc.fixed_step = true;
    pc.fps_cap = 0;
    auto platform = qm::Platform::create(pc, error);
    if (platform && !platform->renderer().draws()) {
        error = "the renderer does not draw";
        platform.reset();
    }
    return platform;
}

// Draws the scene (and the HUD when `hud`) at the window's size; reads the frame back into
// `out` when one is given. The caller presents.
inline bool draw(qm::Platform& platform, qm::Scene& scene, HarbourScene& main, bool hud,
                 qm::Image* out = nullptr) {
    qm::Renderer& r = platform.renderer();
    r.begin_frame(platform.width(), platform.height());
    if (main.draws_world()) r.draw_scene(scene);
    qm::DrawList2D list;
    if (hud) main.draw_hud(list);
    r.draw_2d(list);
    r.end_frame();
    return !out || r.read_frame(*out);
}

}  // namespace harbour_picture
