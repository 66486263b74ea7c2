// quaymora_brand: writes the drawn maker's emblem and app icon as PNG files, for the platforms
// and stores that want picture files (the game itself draws them when no file is there).
//
//   quaymora_brand OUT_DIR     writes OUT_DIR/emblem.png (360 px) and OUT_DIR/icon_512.png
//
// Put them under assets/brand/ of a data package or an installer to use them as files.
#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "engine/render/renderer.h"
#include "game/startup/brand.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quaymora_brand OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    if (!qm::files::make_dirs(out)) {
        std::fprintf(stderr, "quaymora_brand: cannot create %s\n", out.c_str());
        return 1;
    }
    int rc = 0;
    for (auto [name, img] : {std::pair{"emblem.png", brand::draw_emblem(360)},
                             std::pair{"icon_512.png", brand::draw_icon(512)}}) {
        const std::string path = qm::files::join(out, name);
        if (qm::write_png(path, *img)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "quaymora_brand: cannot write %s\n", path.c_str());
            rc = 1;
        }
    }
    return rc;
}
