#include <stb_image.h>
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

bool decode_png(const std::string& bytes, Image& out) {
    if (bytes.size() < 8 || bytes.size() > (size_t(64) << 20) || bytes.compare(1, 3, "PNG") != 0)
        return false;
    int w = 0, h = 0, n = 0;
    // Refuse absurd sizes before decoding: the header alone could ask for gigabytes.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                               &w, &h, &n) ||
        w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return false;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        int(bytes.size()), &w, &h, &n, 4);
    if (!px) return false;
    out.w = w;
    out.h = h;
    out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    ++out.version;
    stbi_image_free(px);
    return true;
}

}  // namespace qm
