#pragma once
// The one seam between the game and the GPU. A frame is
//
//     r.begin_frame(width, height);   // window pixels
//     r.draw_scene(scene);            // the 3D world (and every render target that is due)
//     r.draw_2d(list);                // the interface over it
//     r.end_frame();
//
// The GLES3 renderer draws; the null renderer does all the CPU work of a frame (culling,
// batching, render-target bookkeeping) and no GPU work, so a headless run behaves the same and
// reports the same draw-call counts.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/draw2d.h"
#include "engine/render/image.h"
#include "engine/render/render_queue.h"

namespace qm {

class Scene;
class RenderTarget;

struct RenderStats {
    int draw_calls = 0;     // everything issued this frame (shadow, sky, meshes, 2D, post)
    int scene_batches = 0;  // mesh batches of the main 3D pass
    int shadow_batches = 0;  // of the sun's map, drawn this frame or kept from an earlier one
    int shadow_drawn = 0;    // of those, drawn this frame (the still casters' only when changed)
    int mesh_instances = 0;
    int billboards = 0;
    int particles = 0;
    int targets_rendered = 0;
    int64_t triangles = 0;
    int draw2d_cmds = 0;
    int view_samples = 0;  // multisampling of the main 3D view
    bool edge_aa = false;  // edges smoothed in the composite instead
};

// The steps of a drawn frame, in order. Each can be left out to measure what it costs (the
// drawing benchmark does, one at a time); play never leaves one out.
enum class Pass : uint8_t {
    Shadow,       // the sun's depth map
    Sky,          // the background
    Scene,        // solid meshes
    Outlines,     // the inverted hulls behind the solid meshes, or without samples the lines
                  // the composite finds in the depth instead
    Water,        // the sea
    Transparent,  // translucent and additive meshes
    Billboards,   // depth-tested pictures inside the 3D view
    Resolve,      // the multisampled view to one sample a pixel
    Glow,         // bright pass and blurs
    Composite,    // tone mapping and colour onto the window
    Labels,       // billboards over everything
    Hud,          // the 2D interface
    Count
};
const char* pass_name(Pass p);

struct RenderSettings {
    float render_scale = 1.0f;  // 3D resolution relative to the window (low graphics: 0.6)
    bool shadows = true;        // off in low graphics
    bool post = true;           // glow, tone mapping curve and colour adjustment
    // Samples of the 3D view on a GPU. A CPU rasteriser shades every sample, so there the view
    // has none and the composite smooths the edges instead (`edge_aa`).
    int msaa = 4;
    bool edge_aa = true;
    // Meshes of many triangles a few dozen pixels long are drawn with a copy merged on a grid of
    // this many pixels (low graphics: coarser). 0: never.
    float coarse_cell_px = 2.0f;
    uint32_t skip = 0;  // passes left out, one bit per Pass (measurement only)

    bool skips(Pass p) const { return (skip >> unsigned(p)) & 1u; }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // False for the null renderer: nothing reaches a screen, so there is no frame to read.
    virtual bool draws() const = 0;

    virtual void begin_frame(int width, int height) = 0;
    virtual void draw_scene(Scene& scene) = 0;
    virtual void draw_2d(const DrawList2D& list) = 0;
    virtual void end_frame() = 0;
    // Waits until the GPU has carried out everything asked of it so far (a benchmark's clock
    // must not stop while the driver is still drawing).
    virtual void finish() {}

    // The last finished frame as RGBA, top row first; false when there is none.
    virtual bool read_frame(Image& out) = 0;
    // The current picture of a render target (drawn at least once); false otherwise.
    virtual bool read_target(const RenderTarget& target, Image& out) = 0;

    RenderSettings settings;
    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;
};

std::unique_ptr<Renderer> make_null_renderer();
// Needs a current OpenGL ES 3 context. On failure returns nullptr and says why in `error`.
std::unique_ptr<Renderer> make_gles3_renderer(std::string& error);

// Writes an RGBA image as PNG; false (the file is not left half-written) on any failure.
bool write_png(const std::string& path, const Image& image);
// Decodes PNG bytes (at most 4096 × 4096) into RGBA; false on anything else.
bool decode_png(const std::string& bytes, Image& out);

}  // namespace qm
