#include <stb_image_write.h>

#include <cstdio>

#include "engine/core/files.h"
#include "engine/render/renderer.h"

namespace qm {

bool write_png(const std::string& path, const Image& img) {
    if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * img.h * 4) return false;
    // Through a temporary name, so a failed write never leaves a truncated picture behind under
    // the name the caller asked for.
    std::string tmp = path + ".part";
    if (!stbi_write_png(tmp.c_str(), img.w, img.h, 4, img.rgba.data(), img.w * 4)) {
        files::remove(tmp);
        return false;
    }
    if (!files::rename(tmp, path)) {
        files::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace qm
