#pragma once
// Objects that a renderer mirrors on the GPU (images, meshes, render targets) announce their
// death here, so the renderer can free the matching texture, buffer or framebuffer at the start
// of its next frame. Game code never sees a GPU handle; it just lets the object go.
//
// Nothing is queued until a GPU renderer exists: a headless run never grows the queue.
#include <cstdint>
#include <mutex>
#include <vector>

namespace qm::gpu_release {

enum class Kind : uint8_t { Image, Mesh, RenderTarget };

struct Entry {
    Kind kind;
    uint64_t id;
};

struct Queue {
    std::mutex mu;
    std::vector<Entry> items;
    int listeners = 0;
};

inline Queue& queue() {
    static Queue q;
    return q;
}

// Objects may die on a loading thread, hence the lock.
inline void note(Kind kind, uint64_t id) {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mu);
    if (q.listeners > 0) q.items.push_back({kind, id});
}

inline void listen(bool on) {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mu);
    q.listeners += on ? 1 : -1;
    if (q.listeners <= 0) {
        q.listeners = 0;
        q.items.clear();
    }
}

inline std::vector<Entry> drain() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mu);
    std::vector<Entry> out;
    out.swap(q.items);
    return out;
}

}  // namespace qm::gpu_release
