#pragma once
// A picture in CPU memory that the renderer uploads lazily the first time it draws it. Game and
// UI code hold Images (or their shared pointers), never GPU handles: the null renderer simply
// never uploads, and the GLES3 renderer keeps its texture cache keyed by `id`, re-uploading when
// `version` changes and dropping the texture when the Image is destroyed.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gpu_release.h"

namespace qm {

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // w * h * 4 bytes, straight (not premultiplied) alpha
    uint64_t id = next_id();    // never reused, so a cache keyed by it cannot confuse two images
    uint32_t version = 0;       // bump after changing the pixels
    // Non-zero when the pixels live on the GPU as the colour buffer of a render target; the
    // renderer then samples that target instead of uploading `rgba`.
    uint64_t render_target = 0;

    Image() = default;
    Image(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
    ~Image() { gpu_release::note(gpu_release::Kind::Image, id); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static uint64_t next_id() {
        static std::atomic<uint64_t> n{0};
        return ++n;
    }
};
using ImageRef = std::shared_ptr<Image>;

}  // namespace qm
