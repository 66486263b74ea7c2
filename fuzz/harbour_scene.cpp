/*
 * Steps one harbour scene through a fixed number of frames, feeding it key events from the bytes
 * of `walk`. Each frame may change the held key, may travel, then updates the harbour scene, the
 * engine scene and the style, in that order. The scene object can be replaced during the run, so
 * the loop reaches it only through `main`.
 */
#include "harbour_scene.h"

#include <memory>
#include <string>

#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "game/harbour/harbour_scene.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/view/style.h"

namespace fuzz {

namespace {

using Scene = HarbourScene;
using SceneConfig = HarbourConfig;

constexpr qm::Key WALK_KEYS[] = {qm::Key::W, qm::Key::A, qm::Key::S, qm::Key::D};
constexpr int STRETCH = 24;  // frames each key is held

std::unique_ptr<Scene> start(Game& g, qm::Scene& scene) {
    SceneConfig cfg;
    cfg.quit = [](int) {};
    return std::make_unique<Scene>(g, scene, cfg);
}

void key(Scene& s, qm::Key k, bool down) {
    qm::InputEvent e;
    e.type = down ? qm::InputType::KeyDown : qm::InputType::KeyUp;
    e.key = k;
    s.input(e);
}

}  // namespace

void run_harbour(Game& g, int frames, double dt, std::string_view walk, bool travel) {
    qm::Scene scene;
    std::unique_ptr<Scene> main = start(g, scene);
    // The builder captures `main` by reference, and the old scene is destroyed before its
    // successor is built on the same engine scene.
    scene.set_builder([&](qm::Scene&) {
        main.reset();
        main = start(g, scene);
    });
    int held = -1;
    for (int f = 0; f < frames; ++f) {
        if (f % STRETCH == 0) {
            const size_t step = size_t(f / STRETCH);
            // The byte modulo 5, less one, gives -1 for no key or an index into WALK_KEYS: byte 7
            // gives 2, then 1, which is A. The uint8_t cast keeps bytes above 127 from giving
            // negative indexes.
            const int want = walk.empty() ? -1 : int(uint8_t(walk[step % walk.size()]) % 5) - 1;
            // Released before the next press, so two directions are never held together.
            if (held >= 0) key(*main, WALK_KEYS[held], false);
            held = want;
            if (held >= 0) key(*main, WALK_KEYS[held], true);
        }
        if (travel && f == frames / 2) {
            // As the map does: the record travels, then the scene rebuilds from it.
            const std::string cur = qm::js::str(g.s, "cur", "r1");
            for (const Data::Region& r : Data::REGIONS()) {
                const std::string id(r.id);
                if (id == cur || !g.region_owned(id)) continue;
                main->save();
                g.switch_region(id);
                main->reload();
                // No KeyUp follows for the key held before the reload. With 300 frames the travel
                // falls on frame 150, and the next press comes at frame 168.
                held = -1;
                break;
            }
        }
        main->update(dt);
        scene.update(std::min(dt, main->dt_cap));
        Style::get().flush();
    }
    main->save();
    main.reset();
    Style::get().detach(scene);
}

}  // namespace fuzz
