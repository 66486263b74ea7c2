#pragma once
// What a frame draws, worked out on the CPU and shared by every renderer: the visible mesh
// surfaces grouped into instanced batches, one batch per (mesh, surface, material), so a pile of
// forty fish or two hundred belt items costs one draw call each, not one per object. The GLES3
// renderer draws these batches; the null renderer only builds them, so its statistics (and the
// draw-call budget tests) match what the GPU would be asked to do.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/scene/math.h"

namespace qm {

class Scene;

struct InstanceData {
    mat4 model;
    Color color;  // node modulate × particle colour; multiplies the material colour
};

enum class DrawGroup : uint8_t {
    Opaque,       // front to back by material, depth written
    Water,        // after the opaque world, reading its depth for foam
    Transparent,  // far to near
    Additive,     // glows and variant overlays, after everything solid
    Count
};

struct Batch {
    const Mesh* mesh = nullptr;
    uint32_t first_index = 0, index_count = 0;
    const Material* material = nullptr;
    uint32_t first_instance = 0, instance_count = 0;
    float depth = 0;  // of the nearest (opaque) or farthest (transparent) instance
    // The outline pass drawn in the same call: the mesh's triangles, then the hull's (the same
    // triangles pushed out along the normals, wound the other way), so the surface is in the
    // depth buffer before the hull's inside comes to be hidden by it. Half the draw calls of
    // two passes, and the same picture.
    const Material* hull = nullptr;
};

struct BillboardItem {
    const Image* image = nullptr;
    vec3 pos{0.0f};
    vec2 size{0.0f};    // world units
    vec2 offset{0.0f};  // world units, in screen directions
    Color color{1.0f};
    bool over_everything = true;
    int priority = 0;
    float depth = 0;
};

struct RenderStatsCpu {
    int mesh_instances = 0;  // surfaces × objects that passed culling
    int culled = 0;
    int batches = 0;  // main-pass mesh draw calls
    int shadow_batches = 0;
    int billboards = 0;
    int particles = 0;
    int64_t triangles = 0;
};

// The sun's shadow map for one view: an orthographic box over what the camera sees of the
// ground (its view between the light's floor and ceiling heights), within the square of
// `shadow_distance` around the follow point, at the texel size the whole square would have in
// `shadow_map_size`. A portrait harbour view sees a fraction of that square, so the map is that
// much smaller for the same sharpness. Width 0: there is nothing to shadow.
struct ShadowView {
    mat4 view_proj{1.0f};
    int width = 0, height = 0;  // texels
    float texel = 1.0f;         // world units
};
ShadowView shadow_view(const Scene& scene, float aspect);

class RenderQueue {
public:
    // Collects the scene as seen by its camera on a view of this aspect. `shadows`: also build
    // the shadow casters' batches (for the sun's map, culled to its square).
    void build(const Scene& scene, float aspect, bool shadows);

    // The view's height in pixels: a mesh of many triangles drawn only a few dozen pixels long
    // is drawn with a coarse copy (see distant_copy), merged on a grid of `coarse_cell_px`
    // pixels. 0 in either: always the mesh itself.
    float view_height_px = 0;
    float coarse_cell_px = 2.0f;

    std::vector<InstanceData> instances;
    std::vector<Batch> groups[int(DrawGroup::Count)];
    // The sun's casters: first those that have not moved since the last frame, then the rest.
    // The still ones draw the same depth frame after frame, so a renderer may keep their map
    // and redraw it only when `shadow_still_key` changes (it covers their meshes, places and
    // the map's view and size).
    std::vector<Batch> shadow;
    size_t shadow_still = 0;
    uint64_t shadow_still_key = 0;
    std::vector<BillboardItem> billboards;  // sorted: depth-tested first, then by priority
    ShadowView shadow_view;                 // the casters' map, when shadows were asked for
    RenderStatsCpu stats;

    int draw_calls() const;  // mesh and billboard draws of the main pass
    const std::vector<Batch>& group(DrawGroup g) const { return groups[int(g)]; }

    // Materials used when a node gives none.
    static const Material& default_material();
    static const Material& particle_material();
    static const Mesh& particle_mesh();

private:
    struct Key {
        uint64_t mesh, material;
        uint32_t first_index;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return size_t(k.mesh * 0x9E3779B97F4A7C15ull ^ (k.material << 1) ^ k.first_index);
        }
    };
    struct Pending {
        Batch batch;
        std::vector<InstanceData> inst;
    };
    void add(std::unordered_map<Key, uint32_t, KeyHash>& map, std::vector<Pending>& list,
             size_t& used, const Mesh* mesh, uint32_t first, uint32_t count, const Material* mat,
             const InstanceData& inst, float depth, bool nearest, const Material* hull = nullptr);
    void flatten(std::vector<Pending>& list, size_t used, std::vector<Batch>& out);
    // The mesh a caster `texels` long on the shadow map is drawn with there: a coarse copy of a
    // mesh of many triangles (vertices merged on a grid of about two texels, 4 to 16 cells
    // along its longest side), made once per mesh version and grid. The four-tap filter spreads
    // every shadow edge over more than that, so the shadows look the same, and the driver's
    // serial vertex work is a fraction.
    const Mesh* coarse_caster(const MeshRef& src, float texels);
    static constexpr size_t COARSE_MIN_TRIANGLES = 160;
    // The mesh an object `px` pixels long is seen with: under 16 cells, a copy merged on a grid
    // of about `coarse_cell_px` (mesh::clustered_shaded), made once per mesh version and grid. A
    // fish of 344 triangles on a belt is a dozen pixels long: its outline and toon bands look the
    // same from a fifth of them, and the driver's vertex work, which no rasteriser thread
    // shares, is that much less.
    const Mesh* distant_copy(const MeshRef& src, float px, const Material* look);
    struct Coarse {
        std::weak_ptr<Mesh> src;  // the entry goes when its mesh does
        uint32_t version = 0;
        bool made = false;
        MeshRef mesh;  // null: the source is drawn itself
        uint64_t texture = 0;  // distant copies: the texture that told their colours apart
        uint32_t texture_version = 0;
    };
    std::unordered_map<uint64_t, Coarse> coarse_;
    std::unordered_map<uint64_t, Coarse> distant_;
    uint32_t frame_ = 0;
    uint32_t cast_frame_ = 0;  // builds with shadows

    std::unordered_map<Key, uint32_t, KeyHash> maps_[int(DrawGroup::Count)];
    std::vector<Pending> pending_[int(DrawGroup::Count)];
    std::unordered_map<Key, uint32_t, KeyHash> shadow_map_, still_map_;
    std::vector<Pending> shadow_pending_, still_pending_;
    // Where each caster was last frame: one that is where it was is still.
    struct Placed {
        mat4 world{1.0f};
        uint64_t mesh = 0;
        uint32_t version = 0, seen = 0;
    };
    std::unordered_map<const void*, Placed> placed_;
    // Pending lists keep their entries (and the entries their capacity) between frames; only
    // the first `used` of them belong to the frame being built.
    size_t used_[int(DrawGroup::Count)] = {};
    size_t shadow_used_ = 0, still_used_ = 0;
};

}  // namespace qm
