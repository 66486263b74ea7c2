#pragma once
// Style: the game's cartoon look, applied to every plain mesh that enters the scene whoever made
// it, plus the small motion helpers the scene builders use (pop, sway, bob). One Style lives for
// the whole run; its material cache outlives scene reloads.
//
// Restyling works on materials, not meshes: one toon version per source material and outline
// wish, so a hundred planks sharing a material cost one conversion and still batch together.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace qm {
class Scene;
struct RenderSettings;
}  // namespace qm

class Style {
public:
    static constexpr float OUTLINE_WIDTH = 0.02f;
    static constexpr qm::vec3 SHADE_TINT{0.62f, 0.56f, 0.9f};
    // Objects smaller than this get no outline and cast no shadow: a hull on a pebble is noise.
    // The parts of an object marked "style_group" (a character's bones) are measured as the
    // whole group.
    static constexpr float OUTLINE_MIN_SIZE = 0.5f;

    static Style& get();

    // Watches `scene` for entering meshes and animates the tween lists every frame. Call once per
    // scene object (the hooks are persistent and survive reloads).
    void attach(qm::Scene& scene);
    // Forgets everything about a scene that is about to be destroyed.
    void detach(qm::Scene& scene);

    // Low graphics: no outlines. Changing it clears the cache (the scene is then rebuilt).
    bool gfx_low() const { return gfx_low_; }
    void set_gfx_low(bool low);
    // What the graphics setting asks of the renderer (the window loop applies it to its
    // renderer, the drawing benchmark to its own).
    static void apply_graphics(qm::RenderSettings& settings, bool low);

    // Styles every node queued since the last call (the end-of-frame step; the harbour also
    // calls it right after building so the first drawn frame is already styled).
    void flush();
    // Styles one object now (what flush() does for each queued one).
    void style_node(qm::Node& n);

    // The toon version of a material, or nullptr when the material does not qualify (anything
    // translucent, unlit, glowing or already special keeps its look).
    qm::MaterialRef toon_version(const qm::MaterialRef& src, bool outline);
    void clear_cache() { cache_.clear(); }
    // The performance run strips every outline from the cached materials.
    void remove_outlines();
    size_t cache_size() const { return cache_.size(); }

    // Motion helpers. `pop` grows an object from start × its scale back to full size with an
    // overshoot; `sway` rocks it about its starting rotation; `bob` floats it about its height.
    void pop(qm::Node* n, float start = 0.35f, float time = 0.35f);
    void sway(qm::Node* n, float amp = 0.05f, float speed = 1.2f);
    void bob(qm::Node* n, float amp = 0.12f, float speed = 1.4f);
    // Advances the tween lists to `t` seconds since the app started (`dt` for the pops).
    void animate(double t, double dt);
    size_t swaying() const { return sway_.size(); }
    size_t bobbing() const { return bob_.size(); }

    // The outline colour the outline pass derives from a surface colour (the same formula the
    // shader uses on the sampled texture): 30 % as bright, then saturation raised by half.
    static qm::Color outline_color(const qm::Color& surface);

private:
    struct Sway {
        qm::Scene* scene;
        qm::NodeHandle node;
        qm::vec3 start;
        float amp, speed, phase;
    };
    struct Bob {
        qm::Scene* scene;
        qm::NodeHandle node;
        float start_y;
        qm::vec3 start_rot;
        float amp, speed, phase;
    };
    struct Pop {
        qm::Scene* scene;
        qm::NodeHandle node;
        qm::vec3 full;
        float start, time, t;
    };
    struct Entry {
        std::weak_ptr<qm::Material> src;
        qm::MaterialRef toon;
    };
    static uint64_t key(uint64_t id, bool outline) { return id * 2 + (outline ? 1 : 0); }
    void prune();

    std::vector<qm::Scene*> scenes_;
    std::vector<qm::NodeHandle> pending_;
    std::vector<qm::Scene*> pending_scene_;
    std::unordered_map<uint64_t, Entry> cache_;
    size_t prune_at_ = 256;
    bool gfx_low_ = false;
    std::vector<Sway> sway_;
    std::vector<Bob> bob_;
    std::vector<Pop> pop_;
    uint32_t rng_ = 0x9E3779B9u;
};
