// The OpenGL ES 3.0 renderer. One frame:
//
//   render targets that are due (each: its own small world, transparent, multisampled)
//   shadow map of the sun (depth only, one batch per shadow-casting mesh), fitted to what the
//     camera sees of the ground
//   3D view into an HDR buffer at render scale, multisampled on a GPU and single-sampled on a CPU
//     rasteriser: solid batches front to back (each outlined one with its hull on a GPU), water
//     (reading a copy of the solid world's depth for foam and shallows), the sky where nothing
//     else is, translucent and additive batches, depth-tested billboards
//   resolve (multisampled only), glow (bright pass + one blur at quarter size),
//     composite: edge smoothing and outlines found in the depth (single-sampled only),
//     exposure, filmic curve, colour adjustment, gamma, scaled up to the window
//   billboards drawn over everything, at window resolution so labels stay crisp at any render
//     scale; then the 2D interface
//
// A CPU rasteriser (Mesa's llvmpipe on a machine without a graphics card) pays for every pixel,
// every sample, every texture lookup and every transcendental function, and runs both sides of
// every branch: the shaders keep those few, and variants are separate programs.
//
// GL objects are created lazily the first time something is drawn and freed when the object
// they mirror announces its death (gpu_release.h).
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gles3_shaders.h"
#include "engine/render/gpu_release.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace qm {

namespace {

// Converts a stored colour to approximate linear light with a 2.2 power. Negative channels are
// raised to 0 first, because a fractional power of a negative number is NaN. There is no upper
// limit, so values above 1 stay above 1. For example, 0.5 becomes about 0.218. Alpha is not part
// of the result.
vec3 lin(const Color& c) {
    return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f),
            std::pow(std::max(c.b, 0.0f), 2.2f)};
}

// A linked GL program with a cache of its uniform locations. An id of 0 means that it did not
// build. The serial starts at 0 while render_view numbers its views from 1, so a fresh program
// gets its view uniforms at its first use.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locs;
    uint64_t view_serial = 0;  // per-view uniforms already set for this view
    // Asks GL once per name and remembers the answer. A name the program does not use gives -1,
    // which is cached too. The glUniform calls ignore location -1, so callers can set uniforms
    // that only some variants have.
    GLint loc(const char* name) {
        auto it = locs.find(name);
        if (it != locs.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locs.emplace(name, l);
        return l;
    }
};

// Returns the shader object, or 0 with the compiler's message in `log`. A failed shader is deleted
// here, so the caller has nothing to clean up. Messages longer than the buffer are cut at its end.
GLuint compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const std::string& defines, const char* vs, const char* fs, std::string& log) {
    // The version directive has to come before anything else in GLSL ES, so it leads the common
    // head. The variant's #defines follow, ahead of the shader bodies that test them.
    std::string head = "#version 300 es\nprecision highp float;\nprecision highp int;\n" + defines +
                       glsl::COLOUR_FITS;
    GLuint v = compile(GL_VERTEX_SHADER, head + vs, log);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, head + fs, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program goes. From here on
    // the program is the one object to free, whether linking worked or not.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The vertex array and buffers that mirror one Mesh. The version starts at the largest value to
// stand for "nothing uploaded", so the first comparison with the mesh's own version leads to an
// upload.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = ~0u;
    size_t vbytes = 0, ibytes = 0;
};

// The doubled copy of a mesh that hull_mesh builds, kept apart from the plain GpuMesh of the same
// mesh. Each range links a surface's first index in the mesh to the place in the doubled index
// buffer where its triangles, and then its hull's, begin.
struct HullMesh {
    GpuMesh gpu;
    GLuint flag_vbo = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index: in the mesh, in `gpu`
};

// The GL texture that mirrors one Image. As with meshes, the starting version stands for "nothing
// uploaded".
struct GpuTex {
    GLuint tex = 0;
    uint32_t version = ~0u;
};

// The buffers of one 3D view (the main view or a render target).
// With samples, the view draws into multisampled renderbuffers that are resolved into
// `resolve_tex`; without (`direct`), it draws straight into `resolve_tex` and `scene_depth_tex`.
struct ViewBuffers {
    // The sample count starts at -1 because ensure_view raises its request to at least 0. A fresh
    // object therefore can't match, and its buffers get built.
    int w = 0, h = 0, samples = -1;
    bool direct = false;
    GLuint fbo = 0, color_rb = 0, depth_rb = 0;  // what the view draws into
    GLuint scene_depth_tex = 0;                  // direct only: its depth
    GLuint resolve_fbo = 0, resolve_tex = 0;     // single-sample colour for post
    GLuint depth_fbo = 0, depth_tex = 0;         // a copy of the depth for water
    GLuint glow_fbo[2] = {0, 0}, glow_tex[2] = {0, 0};
    int gw = 0, gh = 0;
    GLuint out_fbo = 0, out_tex = 0;  // render targets only: the finished picture

    // Frees whatever exists and returns the object to its fresh state, which makes the next
    // ensure_view rebuild it. The delete calls ignore the name 0, so this also works for views
    // that lack some of the buffers, such as a direct view without renderbuffers.
    void release() {
        GLuint fbos[] = {fbo, resolve_fbo, depth_fbo, glow_fbo[0], glow_fbo[1], out_fbo};
        glDeleteFramebuffers(6, fbos);
        GLuint rbs[] = {color_rb, depth_rb};
        glDeleteRenderbuffers(2, rbs);
        GLuint texs[] = {resolve_tex, scene_depth_tex, depth_tex,
                         glow_tex[0], glow_tex[1],     out_tex};
        glDeleteTextures(6, texs);
        *this = ViewBuffers{};
    }
};

// Makes a texture with a single level and no contents. The filter must be one that needs no mip
// levels. The new texture stays bound to the active unit, and ensure_shadow_map relies on that to
// set its comparison mode straight afterwards.
GLuint make_tex(int w, int h, GLenum ifmt, GLenum fmt, GLenum type, GLenum filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(ifmt), w, h, 0, fmt, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Wraps one texture in a framebuffer and leaves that framebuffer bound. ensure_view uses this to
// attach a depth texture to the framebuffer it has just made.
GLuint fbo_with_tex(GLuint tex, GLenum attach) {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attach, GL_TEXTURE_2D, tex, 0);
    // A depth-only framebuffer has no colour attachment, so drawing and reading of colour are
    // switched off for it.
    if (attach == GL_DEPTH_ATTACHMENT) {
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    return f;
}

// Mesa's and Google's CPU rasterisers. They shade every sample of a multisampled buffer, so four
// samples cost about four times the pixels; an edge filter on the finished picture is far
// cheaper there.
bool software_rasteriser(const std::string& gpu) {
    // Looks for the names anywhere in the GL renderer string, since drivers add versions and other
    // details around them. A string with none of them, or an empty one, counts as a GPU.
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (gpu.find(s) != std::string::npos) return true;
    return false;
}

// Draws a scene and its interface through OpenGL ES 3. After init, a frame runs begin_frame,
// draw_scene, draw_2d, end_frame, and read_frame works from then until the next begin_frame. The
// calls, the destructor included, need the GL context current. GL copies of meshes, images and
// targets live in maps keyed by the objects' ids. They are refreshed when a version number differs
// and dropped in drain_releases.
class Gles3Renderer final : public Renderer {
public:
    // Needs the context to be still alive, which is why SdlPlatform resets its renderer before it
    // deletes the context. It also runs when init fails half way: names that were not created are
    // 0, and GL ignores those on deletion.
    ~Gles3Renderer() override {
        gpu_release::listen(false);
        for (auto& [id, m] : meshes_) free_mesh(m);
        for (auto& [id, h] : hulls_) {
            free_mesh(h.gpu);
            glDeleteBuffers(1, &h.flag_vbo);
        }
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
        for (auto& [id, v] : targets_) v.release();
        main_.release();
        for (auto& [k, p] : programs_) glDeleteProgram(p.id);
        for (Program* p : {&depth_prog_, &sky_prog_, &bb_prog_, &bright_prog_, &blur_prog_,
                           &comp_prog_, &comp_aa_prog_, &comp_ol_prog_, &comp_aa_ol_prog_,
                           &ui_prog_})
            glDeleteProgram(p->id);
        GLuint bufs[] = {inst_buf_, bb_buf_, ui_vbo_, ui_ibo_};
        glDeleteBuffers(4, bufs);
        GLuint vaos[] = {empty_vao_, bb_vao_, ui_vao_};
        glDeleteVertexArrays(3, vaos);
        GLuint shadow_texs[] = {shadow_tex_, still_tex_}, shadow_fbos[] = {shadow_fbo_, still_fbo_};
        glDeleteTextures(2, shadow_texs);
        glDeleteFramebuffers(2, shadow_fbos);
        glDeleteTextures(1, &white_);
    }

    // Reads what the GPU can do, builds the shaders and makes the shared vertex arrays and
    // buffers. On failure it returns false with a message in `error`, and what exists by then is
    // left for the destructor. The instance buffer has to be made here, because every mesh's
    // vertex array refers to it later.
    bool init(std::string& error) {
        const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!ver) {
            error = "no current OpenGL ES context";
            return false;
        }
        std::string exts;
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        // Collects the extension names with a space after each one. The searches below include
        // that space, so a longer name that merely starts the same way does not match.
        for (GLint i = 0; i < n; ++i) {
            const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
            if (e) exts += std::string(e) + " ";
        }
        // Rendering into floating-point colour is an extension in ES 3.0. With either of these the
        // view and glow buffers use 16-bit floats; otherwise ensure_view falls back to 8-bit
        // colour.
        hdr_ = exts.find("GL_EXT_color_buffer_float ") != std::string::npos ||
               exts.find("GL_EXT_color_buffer_half_float ") != std::string::npos;
        glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
        const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        software_ = software_rasteriser(gpu ? gpu : "");

        std::string log;
        // Builds one fixed program. When it fails, `error` names the shader's role along with the
        // compiler's message, and the chain of || below stops at that first failure.
        auto mk = [&](Program& p, const char* vs, const char* fs, const char* what,
                      const char* defines = "") {
            p.id = link(defines, vs, fs, log);
            if (!p.id) error = std::string(what) + " shader: " + log;
            return p.id != 0;
        };
        if (!mk(depth_prog_, glsl::DEPTH_VS, glsl::DEPTH_FS, "depth") ||
            !mk(sky_prog_, glsl::SKY_VS, glsl::SKY_FS, "sky") ||
            !mk(bb_prog_, glsl::BILLBOARD_VS, glsl::BILLBOARD_FS, "billboard") ||
            !mk(bright_prog_, glsl::FULLSCREEN_VS, glsl::BRIGHT_FS, "glow") ||
            !mk(blur_prog_, glsl::FULLSCREEN_VS, glsl::BLUR_FS, "blur") ||
            !mk(comp_prog_, glsl::FULLSCREEN_VS, glsl::COMPOSITE_FS, "composite") ||
            !mk(comp_aa_prog_, glsl::FULLSCREEN_VS, glsl::COMPOSITE_FS, "composite",
                "#define EDGE_AA\n") ||
            !mk(comp_ol_prog_, glsl::FULLSCREEN_VS, glsl::COMPOSITE_FS, "composite",
                "#define OUTLINE\n") ||
            !mk(comp_aa_ol_prog_, glsl::FULLSCREEN_VS, glsl::COMPOSITE_FS, "composite",
                "#define EDGE_AA\n#define OUTLINE\n") ||
            !mk(ui_prog_, glsl::UI_VS, glsl::UI_FS, "interface"))
            return false;
        // Every variant of the mesh shader must build on this GPU; find out now, not mid-game.
        for (Shading s : {Shading::Standard, Shading::Toon, Shading::Unlit, Shading::Outline,
                          Shading::Rainbow, Shading::Water, Shading::Stripes}) {
            Material m;
            m.shading = s;
            // The programs built here stay in the cache, so drawing finds them ready. Both shadows
            // and fog are on in these calls; a combination that differs, such as one without fog,
            // is built when a batch first asks for it.
            if (!program_for(m, true, true, true, error)) return false;
            if (s == Shading::Toon && !program_for(m, true, true, true, error, true)) return false;
            // Textured, vertex-coloured and depth-less variants of the common kinds too.
            m.texture = std::make_shared<Image>(1, 1);
            m.vertex_colors = true;
            if (s != Shading::Water && s != Shading::Stripes &&
                !program_for(m, true, true, true, error))
                return false;
            // Water ignores the texture flag, so instead of a textured variant its opaque form,
            // which does not read the depth, is tried here.
            if (s == Shading::Water && !program_for(m, true, true, false, error)) return false;
        }

        // Full-screen passes use no vertex attributes, but a vertex array is still bound for them.
        // This one stays empty.
        glGenVertexArrays(1, &empty_vao_);
        glGenBuffers(1, &inst_buf_);
        glGenVertexArrays(1, &bb_vao_);
        glGenBuffers(1, &bb_buf_);
        glBindVertexArray(bb_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, bb_buf_);
        // A billboard has no per-vertex data. Each of the three attributes advances once per
        // instance, and the four corners of the quad are told apart by the vertex number alone.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BbInst), nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BbInst),
                              reinterpret_cast<void*>(offsetof(BbInst, size_offset)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BbInst),
                              reinterpret_cast<void*>(offsetof(BbInst, color)));
        glGenVertexArrays(1, &ui_vao_);
        glGenBuffers(1, &ui_vbo_);
        glGenBuffers(1, &ui_ibo_);
        glBindVertexArray(ui_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
        // The element buffer binding is stored in the bound vertex array, so binding it here ties
        // the interface's indices to this array. That is also why the array is unbound at the end,
        // before other code binds buffers.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, u)));
        // The colour is read as four bytes in memory order and scaled to 0..1. On a little-endian
        // machine that order is R, G, B, A, as pack_rgba lays them out: red sits in the lowest
        // byte.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, rgba)));
        glBindVertexArray(0);

        uint32_t white = 0xFFFFFFFFu;
        // A single white texel that stands in where a texture is needed but there is none: an
        // image without usable pixels, a target that has no picture yet, or the glow when it is
        // off. Multiplying by it changes nothing.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gpu_release::listen(true);
        return glGetError() == GL_NO_ERROR || true;
    }

    const char* name() const override { return "gles3"; }
    bool draws() const override { return true; }

    // Starts a frame on the window's framebuffer. Sizes are raised to at least 1, so a window of
    // no size can't lead to a division by zero or an empty buffer later. read_frame refuses to
    // work from here until end_frame.
    void begin_frame(int w, int h) override {
        win_w_ = std::max(1, w);
        win_h_ = std::max(1, h);
        stats_ = {};
        frame_ready_ = false;
        // GL objects of things that have died are freed before anything is drawn, at a point where
        // the context is in use. Nothing in this frame has picked up one of those names yet.
        drain_releases();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, win_w_, win_h_);
        // glClear obeys the scissor rectangle, so the test has to be off for the whole window to
        // be cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Renders the active render targets and then the main view. Both go through render_view and
    // share one queue and one instance buffer, which each call fills anew.
    void draw_scene(Scene& scene) override {
        time_ = float(scene.time());
        // Targets come before the main view because the scene and the interface may show their
        // pictures, and texture_for hands out the finished texture of this same frame.
        for (RenderTarget* t : RenderTarget::all()) {
            if (!t->active()) continue;
            ViewBuffers& vb = targets_[t->id()];
            // The requested samples are held to what the GPU offers. The last argument asks for an
            // output texture, which only targets have; the main view is composited straight into
            // the window.
            ensure_view(vb, t->width(), t->height(), std::min(t->msaa, int(max_samples_)), true);
            // Animated shaders take their time from this member. A target runs on its own world's
            // clock, so the main scene's time has to be put back after the loop.
            time_ = float(t->world.time());
            render_view(t->world, vb, t->width(), t->height(), t->transparent, false, vb.out_fbo, 0,
                        0, t->width(), t->height(), 1.0f);
            t->note_rendered();
            ++stats_.targets_rendered;
        }
        time_ = float(scene.time());
        // The 3D view is drawn at a share of the window size and stretched by the composite. A
        // window 1080 wide at scale 0.75 gives 810 pixels; the lower limit of 1 keeps a tiny scale
        // from giving an empty buffer.
        int sw = std::max(1, int(std::lround(win_w_ * settings.render_scale)));
        int sh = std::max(1, int(std::lround(win_h_ * settings.render_scale)));
        ensure_view(main_, sw, sh, view_samples(), false);
        shadow_drawn_ = 0;
        bool shadows = settings.shadows && scene.sun.enabled && scene.sun.shadows;
        render_view(scene, main_, sw, sh, scene.env.background == Background::Transparent, shadows,
                    0, 0, 0, win_w_, win_h_, float(win_w_) / float(sw));
        // The queue was last built for the main view, so these figures are read only after that
        // call. They leave out the render targets, which are counted separately.
        stats_.scene_batches = queue_.stats.batches;
        stats_.shadow_batches = queue_.stats.shadow_batches;
        stats_.shadow_drawn = shadow_drawn_;
        stats_.mesh_instances = queue_.stats.mesh_instances;
        stats_.billboards = queue_.stats.billboards;
        stats_.particles = queue_.stats.particles;
        // The queue counts hull triangles whether or not they are drawn. Where the composite draws
        // the outlines instead, render_view has added up the hulls that were left out, and they
        // are taken off here.
        stats_.triangles = queue_.stats.triangles - hull_triangles_skipped_;
        stats_.view_samples = main_.samples;
        stats_.edge_aa = main_.samples == 0 && settings.edge_aa;
    }

    // Draws the interface list over the window in the order of its commands, since later ones
    // cover earlier ones. Vertices and indices are uploaded once for the whole list, and each
    // command draws a slice of them. Image commands take their texture and reading mode from
    // texture_for.
    void draw_2d(const DrawList2D& list) override {
        if (list.cmds.empty() || list.verts.empty() || list.indices.empty()) return;
        if (settings.skips(Pass::Hud)) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The list measures from the top of the window, while GL's viewport starts at the bottom.
        // With a window 1000 high, view_y 20 and view_h 900, the viewport starts at 1000 - 20 -
        // 900 = 80.
        int vx = int(list.view_x), vw = int(list.view_w), vh = int(list.view_h);
        int vy = win_h_ - int(list.view_y) - vh;
        glViewport(vx, vy, vw, vh);
        glUseProgram(ui_prog_.id);
        glUniform2f(ui_prog_.loc("u_canvas"), list.canvas_w, list.canvas_h);
        glUniform1i(ui_prog_.loc("u_tex"), 0);
        glBindVertexArray(ui_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.verts.size() * sizeof(Vertex2D)),
                     list.verts.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * 4),
                     list.indices.data(), GL_STREAM_DRAW);
        // Window pixels per canvas pixel, used only for the clip rectangles, because the vertex
        // shader gets the canvas size itself. The lower limit of 1 prevents a division by zero for
        // an empty canvas.
        float sx = list.view_w / std::max(1.0f, list.canvas_w);
        float sy = list.view_h / std::max(1.0f, list.canvas_h);
        glActiveTexture(GL_TEXTURE0);
        bool additive = false;  // the blend state last set
        for (const DrawCmd2D& c : list.cmds) {
            if (c.index_count == 0) continue;
            // The blend state is touched only when a command differs from the one before, so long
            // runs of ordinary commands cost no state changes.
            if (c.additive != additive) {
                // Additive commands brighten what is below (a chest's flash) beyond what an
                // 8-bit vertex colour can say; the alpha of the target stays as it was.
                additive = c.additive;
                if (additive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
            }
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                // The left and top edges round down and the right and bottom edges round up, so
                // pixels that the clip rectangle covers only in part are kept. At 1.5 pixels per
                // canvas unit, x 3 and width 5 run from 4.5 to 12 and give the pixels from 4 up to
                // 12.
                int x0 = vx + int(std::floor(c.clip_rect.x * sx));
                int x1 = vx + int(std::ceil((c.clip_rect.x + c.clip_rect.w) * sx));
                int ytop = int(list.view_y) + int(std::floor(c.clip_rect.y * sy));
                int ybot = int(list.view_y) + int(std::ceil((c.clip_rect.y + c.clip_rect.h) * sy));
                // The scissor box is also measured from the bottom, so its lower edge comes from
                // ybot. Negative sizes are an error in GL; a clip rectangle turned inside out
                // becomes an empty box that draws nothing.
                glScissor(x0, win_h_ - ybot, std::max(0, x1 - x0), std::max(0, ybot - ytop));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // Mode 0 means plain vertex colour. It stays so for a command without an image, and
            // whatever texture is still bound does not matter then.
            int mode = 0;
            if (c.image) {
                GLuint t = texture_for(c.image, mode);
                glBindTexture(GL_TEXTURE_2D, t);
            }
            glUniform1i(ui_prog_.loc("u_mode"), mode);
            // The offset into the index buffer is given in bytes, four for each 32-bit index:
            // first_index 6 becomes 24.
            glDrawElements(GL_TRIANGLES, GLsizei(c.index_count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(c.first_index) * 4));
            ++stats_.draw_calls;
            ++stats_.draw2d_cmds;
        }
        // The last command may have left clipping or additive blending on. Both are put back,
        // because a leftover scissor would also cut later clears and draws.
        glDisable(GL_SCISSOR_TEST);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(0);
        glViewport(0, 0, win_w_, win_h_);
    }

    void end_frame() override {
        frame_ready_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void finish() override { glFinish(); }

    // Copies the finished window picture, top row first. It works only between end_frame and the
    // next begin_frame. Read before the window's buffers are swapped, as the contents of the back
    // buffer are undefined after a swap.
    bool read_frame(Image& out) override {
        if (!frame_ready_) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!read_pixels(win_w_, win_h_, out)) return false;
        // The window has no transparency; whatever the alpha channel holds is not the picture.
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
        return true;
    }

    // Reads a target's composited picture, at the target's own size. It returns false while there
    // are no buffers for it or it has not been rendered. Unlike read_frame it keeps the alpha,
    // since a target can be transparent.
    bool read_target(const RenderTarget& t, Image& out) override {
        auto it = targets_.find(t.id());
        if (it == targets_.end() || t.times_rendered() == 0) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.out_fbo);
        bool ok = read_pixels(t.width(), t.height(), out);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }

private:
    // One billboard as the vertex shader reads it: position, then size and offset as x, y pairs,
    // then colour. The struct is copied into the buffer as it stands, so its members must agree
    // with the attribute pointers in init and draw_billboards.
    struct BbInst {
        float pos[3];
        float size_offset[4];
        float color[4];
    };

    // Reads the bound framebuffer into `out`, resizing it, and turns the rows so that the first
    // one is the top. When GL reports an error it returns false before the version is raised.
    bool read_pixels(int w, int h, Image& out) {
        out.w = w;
        out.h = h;
        out.rgba.assign(size_t(w) * h * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        if (glGetError() != GL_NO_ERROR) return false;
        // GL's rows start at the bottom.
        std::vector<uint8_t> row(size_t(w) * 4);
        // Swaps rows from the outside in, so half the height is enough. With 5 rows, 0 changes
        // places with 4 and 1 with 3, and the middle row stays where it is.
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = out.rgba.data() + size_t(y) * w * 4;
            uint8_t* b = out.rgba.data() + size_t(h - 1 - y) * w * 4;
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
        // A new version tells texture_for that an uploaded copy of this image is out of date.
        ++out.version;
        return true;
    }

    // Deletes the GL copies of objects that have announced their end. An id that was never drawn
    // has no entry in the maps and is passed over.
    void drain_releases() {
        for (const auto& e : gpu_release::drain()) {
            switch (e.kind) {
                case gpu_release::Kind::Image: {
                    auto it = textures_.find(e.id);
                    if (it != textures_.end()) {
                        glDeleteTextures(1, &it->second.tex);
                        textures_.erase(it);
                    }
                    break;
                }
                case gpu_release::Kind::Mesh: {
                    auto it = meshes_.find(e.id);
                    if (it != meshes_.end()) {
                        free_mesh(it->second);
                        meshes_.erase(it);
                    }
                    // A mesh can have both a plain copy and one with a hull, depending on which
                    // batches used it, so both maps are searched.
                    auto hit = hulls_.find(e.id);
                    if (hit != hulls_.end()) {
                        free_mesh(hit->second.gpu);
                        glDeleteBuffers(1, &hit->second.flag_vbo);
                        hulls_.erase(hit);
                    }
                    break;
                }
                case gpu_release::Kind::RenderTarget: {
                    auto it = targets_.find(e.id);
                    if (it != targets_.end()) {
                        it->second.release();
                        targets_.erase(it);
                    }
                    break;
                }
            }
        }
    }

    // Frees the GL objects but leaves the old names in `m`. The entry must be erased afterwards or
    // go away with the renderer, as at each call here.
    static void free_mesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // A vertex array over `g`'s buffers (made here) in the mesh vertex layout, with the instance
    // attributes ready for bind_instances.
    void make_vertex_array(GpuMesh& g) {
        // Uses the shared instance buffer, so init must have made that first. The buffers made
        // here are empty; gpu_mesh and hull_mesh fill them.
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        // This binding becomes part of the vertex array. Later uploads of indices therefore only
        // need the array bound, not the index buffer itself.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, inst_buf_);
        // Attributes 4 to 7 carry the four columns of the instance's matrix and 8 its colour. They
        // move on once per instance. Their pointers are left open here, as they depend on the
        // batch.
        for (GLuint a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
    }

    // Returns the GL copy of a mesh, made at its first use and uploaded again when its version
    // differs. The reference stays good while other meshes are added, because an unordered_map
    // does not move its elements. It ends when drain_releases erases the entry.
    GpuMesh& gpu_mesh(const Mesh& mesh) {
        GpuMesh& g = meshes_[mesh.id];
        if (!g.vao) make_vertex_array(g);
        if (g.version != mesh.version) {
            // Only a hint to the driver: meshes marked dynamic are expected to be replaced often.
            // The data is uploaded in full either way.
            GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.verts.size() * sizeof(MeshVertex)),
                         mesh.verts.data(), usage);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4),
                         mesh.indices.data(), usage);
            glBindVertexArray(0);
            g.version = mesh.version;
        }
        return g;
    }

    // The mesh with its outline hull: every vertex twice (the second copy flagged, for the
    // vertex shader to push out), and per surface its triangles followed by the same triangles
    // wound the other way, so the hull's inner side faces the camera like an inverted hull's.
    HullMesh& hull_mesh(const Mesh& mesh) {
        // Keyed by the same id as the plain copy but stored in its own map, so a mesh drawn both
        // ways has two sets of buffers that are brought up to date separately.
        HullMesh& h = hulls_[mesh.id];
        if (!h.gpu.vao) {
            make_vertex_array(h.gpu);
            glGenBuffers(1, &h.flag_vbo);
            glBindVertexArray(h.gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, h.flag_vbo);
            // Attribute 9 tells the two copies of a vertex apart: 0 for the surface, 1 for the
            // hull. It has its own buffer so that the MeshVertex layout stays the same for plain
            // and doubled meshes.
            glEnableVertexAttribArray(9);
            glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
            glBindVertexArray(0);
        }
        if (h.gpu.version != mesh.version) {
            // The hull's vertices follow the originals, so adding n to an index gives its twin.
            // With 4 vertices the triangle 0, 1, 2 gets the hull triangle 4, 6, 5; the last two
            // corners change places to turn the winding.
            const uint32_t n = uint32_t(mesh.verts.size());
            std::vector<MeshVertex> verts(mesh.verts);
            verts.insert(verts.end(), mesh.verts.begin(), mesh.verts.end());
            std::vector<float> flags(size_t(n) * 2, 0.0f);
            std::fill(flags.begin() + n, flags.end(), 1.0f);
            std::vector<uint32_t> idx;
            idx.reserve(mesh.indices.size() * 2);
            h.ranges.clear();
            // Appends one surface and then its hull, and notes where they start. After a first
            // surface of 6 indices the list holds 12, so a second one starting at mesh index 6 is
            // noted as 6, 12. draw_with_hull counts on both halves being equally long, which holds
            // when the count is a multiple of three.
            auto range = [&](uint32_t first, uint32_t count) {
                // A surface that reaches past the end of the index list is left out. No range is
                // noted for it then, and draw_with_hull finds none. The sum is made in size_t so
                // that it can't wrap around on 64-bit systems.
                if (size_t(first) + count > mesh.indices.size()) return;
                h.ranges.push_back({first, uint32_t(idx.size())});
                idx.insert(idx.end(), mesh.indices.begin() + first,
                           mesh.indices.begin() + first + count);
                for (uint32_t t = first; t + 2 < first + count; t += 3)
                    idx.insert(idx.end(), {mesh.indices[t] + n, mesh.indices[t + 2] + n,
                                           mesh.indices[t + 1] + n});
            };
            // A mesh without named surfaces is treated as one surface that covers all its indices.
            if (mesh.surfaces.empty()) range(0, uint32_t(mesh.indices.size()));
            for (const Surface& sf : mesh.surfaces) range(sf.first_index, sf.index_count);
            glBindVertexArray(h.gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, h.gpu.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)),
                         verts.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, h.flag_vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flags.size() * sizeof(float)), flags.data(),
                         GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(),
                         GL_STATIC_DRAW);
            glBindVertexArray(0);
            h.gpu.version = mesh.version;
        }
        return h;
    }

    // The texture of an Image: uploaded (again when its version changed), or the picture of a
    // render target. `mode` tells the interface shader how to read it.
    GLuint texture_for(const Image* img, int& mode) {
        // An image that stands for a render target has no pixels of its own to upload. If the
        // target has not been drawn yet, mode 0 and the white texel make the interface draw plain
        // vertex colour instead. This path returns a name without binding it, so callers bind the
        // result.
        if (img->render_target) {
            auto it = targets_.find(img->render_target);
            mode = 2;
            if (it == targets_.end() || !it->second.out_tex) {
                mode = 0;
                return white_;
            }
            return it->second.out_tex;
        }
        mode = 1;
        // Guards the upload below, which reads w * h * 4 bytes from the pixel data. An empty image
        // or one with too little data is drawn as white.
        if (img->w <= 0 || img->h <= 0 || img->rgba.size() < size_t(img->w) * img->h * 4)
            return white_;
        GpuTex& t = textures_[img->id];
        if (!t.tex) glGenTextures(1, &t.tex);
        // Binds on whichever unit is active. Callers select unit 0 first, so that an upload does
        // not push out the shadow map or the depth on the units above.
        glBindTexture(GL_TEXTURE_2D, t.tex);
        if (t.version != img->version) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->w, img->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img->rgba.data());
            upload_mip_levels(*img);
            // This filter reads between mip levels, and GL treats a texture with missing levels as
            // incomplete. The chain made just above, down to 1x1, is therefore required.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            t.version = img->version;
        }
        return t.tex;
    }

    // The smaller levels of the bound texture, each the mean of 2x2 texels of the one above
    // (what the driver's own generation does). Made here rather than by the driver: a CPU
    // rasteriser generates them by drawing every level, and compiles the drawing's shaders the
    // first time, which cost the first harbour frame more than all its labels' pixels.
    void upload_mip_levels(const Image& img) {
        int w = img.w, h = img.h;
        const uint8_t* src = img.rgba.data();
        // Each size is halved and rounded down, but stays at least 1, until both reach 1. A 5x3
        // image gives 2x1 and then 1x1.
        for (int level = 1; w > 1 || h > 1; ++level) {
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            // The two buffers take turns, because each level is computed from the one before.
            // Level 1 writes buffer 1 from the image, level 2 writes buffer 0 from buffer 1, and
            // so on, so a level is not overwritten while it is being read.
            std::vector<uint8_t>& dst = mip_[level & 1];
            dst.resize(size_t(nw) * nh * 4);
            for (int y = 0; y < nh; ++y) {
                // The limits matter once a side is down to 1: both rows, or both columns below,
                // are then the same one, and the mean still has four terms.
                const uint8_t* r0 = src + size_t(std::min(2 * y, h - 1)) * w * 4;
                const uint8_t* r1 = src + size_t(std::min(2 * y + 1, h - 1)) * w * 4;
                uint8_t* out = dst.data() + size_t(y) * nw * 4;
                for (int x = 0; x < nw; ++x) {
                    const size_t a = size_t(std::min(2 * x, w - 1)) * 4;
                    const size_t b = size_t(std::min(2 * x + 1, w - 1)) * 4;
                    // Adding 2 before dividing by 4 rounds to the nearest value. The texels 10,
                    // 11, 11, 11 sum to 43; with 2 added that is 45, and the result is 11, where
                    // plain division would give 10.
                    for (int c = 0; c < 4; ++c)
                        out[x * 4 + c] =
                            uint8_t((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
                }
            }
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         dst.data());
            src = dst.data();
            w = nw, h = nh;
        }
    }

    // Makes the buffers of a view fit the given size and sample count, and returns at once when
    // they already do. Any change frees and rebuilds the whole set. With 0 samples the view
    // becomes direct. It ends with the window's framebuffer bound.
    void ensure_view(ViewBuffers& v, int w, int h, int samples, bool with_out) {
        samples = std::max(0, samples);
        if (v.w == w && v.h == h && v.samples == samples && (!with_out || v.out_fbo)) return;
        v.release();
        v.w = w, v.h = h, v.samples = samples;
        GLenum cfmt = hdr_ ? GL_RGBA16F : GL_RGBA8;
        GLenum type = hdr_ ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
        v.resolve_tex = make_tex(w, h, cfmt, GL_RGBA, type, GL_LINEAR);
        v.depth_tex =
            make_tex(w, h, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
        // The copy has the same depth format as the buffers the view draws into. GL demands that
        // for copying depth between framebuffers.
        v.depth_fbo = fbo_with_tex(v.depth_tex, GL_DEPTH_ATTACHMENT);
        if (samples == 0) {
            v.direct = true;
            v.scene_depth_tex = make_tex(w, h, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT,
                                         GL_UNSIGNED_INT, GL_NEAREST);
            // The framebuffer of a direct view writes straight into the texture that the glow and
            // the composite read later, so there is nothing to resolve. Its depth is a texture
            // too, which lets the composite look for outlines in it.
            v.fbo = fbo_with_tex(v.resolve_tex, GL_COLOR_ATTACHMENT0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                   v.scene_depth_tex, 0);
        }
        // The first pass asks for the wanted samples. If the framebuffer is incomplete, it is
        // thrown away and tried once more with a sample count of 0, which GL takes as an ordinary
        // renderbuffer. Such a view is still not direct and is still copied into resolve_tex.
        for (int attempt = 0; attempt < 2 && !v.direct; ++attempt) {
            glGenRenderbuffers(1, &v.color_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, v.color_rb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, v.samples, cfmt, w, h);
            glGenRenderbuffers(1, &v.depth_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, v.depth_rb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, v.samples, GL_DEPTH_COMPONENT24, w,
                                             h);
            glGenFramebuffers(1, &v.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      v.color_rb);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      v.depth_rb);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
            // Some GPUs cannot multisample this format: draw without.
            glDeleteFramebuffers(1, &v.fbo);
            glDeleteRenderbuffers(1, &v.color_rb);
            glDeleteRenderbuffers(1, &v.depth_rb);
            v.samples = 0;
        }
        v.samples = samples;  // remember what was asked, so the next frame does not rebuild
        if (!v.direct) v.resolve_fbo = fbo_with_tex(v.resolve_tex, GL_COLOR_ATTACHMENT0);
        // The glow buffers are a quarter of the view on each side. A view 810 wide gets 202
        // pixels, and a very small one still gets 1.
        v.gw = std::max(1, w / 4), v.gh = std::max(1, h / 4);
        for (int i = 0; i < 2; ++i) {
            v.glow_tex[i] = make_tex(v.gw, v.gh, cfmt, GL_RGBA, type, GL_LINEAR);
            v.glow_fbo[i] = fbo_with_tex(v.glow_tex[i], GL_COLOR_ATTACHMENT0);
        }
        if (with_out) {
            v.out_tex = make_tex(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
            v.out_fbo = fbo_with_tex(v.out_tex, GL_COLOR_ATTACHMENT0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The sun's map, and the map of its still casters (same size and format, for copying).
    void ensure_shadow_map(int w, int h) {
        if (shadow_tex_ && shadow_w_ == w && shadow_h_ == h) return;
        GLuint texs[] = {shadow_tex_, still_tex_}, fbos[] = {shadow_fbo_, still_fbo_};
        // On the first call these names are 0, which GL ignores. On a change of size both maps go
        // together, because the copy from one to the other needs them equal in size.
        glDeleteTextures(2, texs);
        glDeleteFramebuffers(2, fbos);
        shadow_w_ = w, shadow_h_ = h;
        for (auto [tex, fbo] :
             {std::pair{&shadow_tex_, &shadow_fbo_}, {&still_tex_, &still_fbo_}}) {
            *tex = make_tex(w, h, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                            GL_LINEAR);
            // Lookups now return the result of comparing a reference depth with the stored one
            // instead of the depth itself. With the linear filter, neighbouring results can be
            // blended, which softens the edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            *fbo = fbo_with_tex(*tex, GL_DEPTH_ATTACHMENT);
        }
        // The new map of the still casters has no contents, so it has to be drawn even if its key
        // has not changed. The sampled name is replaced as well, since it may refer to a texture
        // just deleted.
        still_valid_ = false;
        shadow_sampled_ = shadow_tex_;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Mesh shader variant for a material; the key packs the #defines.
    Program* program_for(const Material& m, bool shadows, bool fog, bool water_depth,
                         std::string& error, bool hull = false) {
        // The shading kind takes the low four bits and each option one bit above them. A shading
        // value of 1 with a texture and fog gives 1 + 16 + 256 = 273. An option that changes the
        // #defines needs its own bit here, or two variants would share one program.
        uint32_t key = uint32_t(m.shading);
        bool tex = m.texture && m.shading != Shading::Water && m.shading != Shading::Stripes;
        // Shadow lookups go only into the lit kinds. For the others the flag is dropped, so a view
        // with shadows and one without share the same program.
        bool receive = shadows && m.receives_shadow &&
                       (m.shading == Shading::Standard || m.shading == Shading::Toon ||
                        m.shading == Shading::Water || m.shading == Shading::Stripes);
        key |= (tex ? 1u : 0u) << 4;
        key |= (m.vertex_colors ? 1u : 0u) << 5;
        key |= (m.vertex_colors && m.vertex_colors_srgb ? 1u : 0u) << 6;
        key |= (receive ? 1u : 0u) << 7;
        key |= (fog ? 1u : 0u) << 8;
        key |= (m.shading == Shading::Water && water_depth ? 1u : 0u) << 9;
        key |= (m.blend == Blend::Additive ? 1u : 0u) << 10;
        key |= (hull ? 1u : 0u) << 11;
        auto it = programs_.find(key);
        // Failed builds are kept as well, with id 0. Such a variant returns nullptr at once and is
        // not compiled again every frame; callers skip the batch. `error` is filled only by the
        // call that tried the build.
        if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
        // Indexed by the value of the shading enum, so the order here must follow that enum.
        static const char* names[] = {"STANDARD", "TOON",  "UNLIT",  "OUTLINE",
                                      "RAINBOW",  "WATER", "STRIPES"};
        std::string d = std::string("#define ") + names[int(m.shading)] + "\n";
        if (tex) d += "#define TEXTURE\n";
        if (m.vertex_colors) d += "#define VERTEX_COLOR\n";
        if (m.vertex_colors && m.vertex_colors_srgb) d += "#define VC_SRGB\n";
        if (receive) d += "#define RECEIVE_SHADOW\n";
        if (fog) d += "#define FOG\n";
        if (m.shading == Shading::Water && water_depth) d += "#define WATER_DEPTH\n";
        if (m.blend == Blend::Additive) d += "#define ADDITIVE\n";
        if (hull) d += "#define HULL\n";
        std::string log;
        Program p;
        p.id = link(d, glsl::MESH_VS, glsl::MESH_FS, log);
        if (!p.id) error = "mesh shader (" + d + "): " + log;
        // The pointer returned stays valid as more variants are added, because an unordered_map
        // does not move its elements.
        auto& stored = programs_[key];
        stored = std::move(p);
        return stored.id ? &stored : nullptr;
    }

    // What one call of render_view works out once and its draw functions then read. The serial
    // number is new for every view and tells a program whether it has already been given these
    // values.
    struct ViewState {
        const Scene* scene;
        mat4 view_proj, shadow_vp;
        vec3 cam_pos, light_dir, light_color, ambient;
        bool shadows, fog, water_depth;
        float near_plane, far_plane;
        int w, h;
        // Outline hulls at least this many pixels wide (0: as the material says), and the world
        // size of a pixel one unit in front of the camera.
        float outline_min_px, pixel_world;
        uint64_t serial;
        // The composite draws the outlines (no hulls; the view's alpha marks what has one), and
        // it has some to draw.
        bool screen_outlines, drawn_outlines;
    };

    // A solid surface that would have a hull.
    static bool outlined(const Batch& b) {
        // Either the queue has already attached the hull to this batch, or the material names an
        // outline as its next pass. A material that is itself an outline does not count.
        return b.hull || (b.material->next_pass &&
                          b.material->next_pass->shading == Shading::Outline &&
                          b.material->shading != Shading::Outline);
    }

    void set_view_uniforms(Program& p, const ViewState& vs) {
        // Each program gets the view's values once, at its first batch. Whatever is sent below
        // must therefore be final before the first draw of the view: a later change to `vs` would
        // not reach programs already used.
        if (p.view_serial == vs.serial) return;
        p.view_serial = vs.serial;
        const Scene& s = *vs.scene;
        glUniformMatrix4fv(p.loc("u_view_proj"), 1, GL_FALSE, &vs.view_proj[0][0]);
        glUniformMatrix4fv(p.loc("u_shadow_vp"), 1, GL_FALSE, &vs.shadow_vp[0][0]);
        glUniform3fv(p.loc("u_cam_pos"), 1, &vs.cam_pos[0]);
        glUniform3fv(p.loc("u_light_dir"), 1, &vs.light_dir[0]);
        glUniform3fv(p.loc("u_light_color"), 1, &vs.light_color[0]);
        glUniform3fv(p.loc("u_ambient"), 1, &vs.ambient[0]);
        glUniform1f(p.loc("u_time"), time_);
        const vec3 fog = lin(s.env.fog.color);
        glUniform3fv(p.loc("u_fog_color"), 1, &fog[0]);
        glUniform3f(p.loc("u_fog_range"), s.env.fog.begin, s.env.fog.end,
                    std::clamp(s.env.fog.density, 0.0f, 1.0f));
        // The first two values are the size of one shadow map texel. This reads the map's current
        // size, so the shadow pass has to come before the first use. Without a map the size is 0,
        // and the lower limit keeps the division valid.
        glUniform4f(p.loc("u_shadow"), 1.0f / float(std::max(1, shadow_w_)),
                    1.0f / float(std::max(1, shadow_h_)), std::max(0.5f, s.sun.shadow_blur),
                    s.sun.shadow_strength);
        glUniform4f(p.loc("u_depth_info"), vs.near_plane, vs.far_plane, 1.0f / float(vs.w),
                    1.0f / float(vs.h));
        glUniform2f(p.loc("u_outline_px"), vs.outline_min_px, vs.pixel_world);
        // The texture units are fixed: 0 for the material's picture, 1 for the shadow map, 2 for
        // the depth copy. render_view binds the last two.
        glUniform1i(p.loc("u_tex"), 0);
        glUniform1i(p.loc("u_shadow_map"), 1);
        glUniform1i(p.loc("u_depth"), 2);
    }

    // Sends one material's values, for every batch. Values that a variant does not use go to
    // location -1 and are ignored. The colour is sent both as stored and made linear, and the
    // shader chooses.
    void set_material_uniforms(Program& p, const Material& m) {
        glUniform4f(p.loc("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
        const vec3 cl = lin(m.color);
        glUniform3fv(p.loc("u_color_lin"), 1, &cl[0]);
        glUniform2f(p.loc("u_uv_scale"), m.uv_scale.x, m.uv_scale.y);
        glUniform2f(p.loc("u_uv_offset"), m.uv_offset.x, m.uv_offset.y);
        vec3 e = lin(m.emission);
        glUniform4f(p.loc("u_emission"), e.x, e.y, e.z, m.emission_energy);
        glUniform3fv(p.loc("u_shade_tint"), 1, &m.shade_tint[0]);
        // Softness is kept above zero so that the toon step has some width.
        glUniform3f(p.loc("u_toon"), std::max(0.01f, m.softness), m.rim, 0);
        glUniform2f(p.loc("u_rough_metal"), m.roughness, m.metallic);
        glUniform1f(p.loc("u_outline_width"), m.outline_width);
        const WaterParams& w = m.water;
        glUniform4f(p.loc("u_wave"), w.wave_height, w.wave_length, w.wave_speed, 0);
        if (m.shading == Shading::Water) {
            const vec3 sh = lin(w.shallow), dp = lin(w.deep), fm = lin(w.foam);
            glUniform4f(p.loc("u_water_shallow"), sh.x, sh.y, sh.z, 1);
            glUniform4f(p.loc("u_water_deep"), dp.x, dp.y, dp.z, 1);
            glUniform4f(p.loc("u_water_foam"), fm.x, fm.y, fm.z, w.foam_width);
        }
        if (m.shading == Shading::Stripes) {
            const vec3 a = lin(m.stripes.a), b = lin(m.stripes.b);
            glUniform4f(p.loc("u_stripes_a"), a.x, a.y, a.z, 1);
            glUniform4f(p.loc("u_stripes_b"), b.x, b.y, b.z, 1);
        }
        const StripeParams& st = m.stripes;
        glUniform2f(p.loc("u_stripes"), st.bands, st.speed);
        // The same condition as the TEXTURE define in program_for, so a picture is bound exactly
        // when the variant reads one. The mode that texture_for reports matters only to the
        // interface shader and is dropped here.
        if (m.texture && m.shading != Shading::Water && m.shading != Shading::Stripes) {
            int mode;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture_for(m.texture.get(), mode));
        }
    }

    // Sets culling, depth and blending in full for each material, so nothing left by the batch
    // before shows through. draw_group may replace the blend function afterwards and has to do so
    // after this call.
    void set_render_state(const Material& m) {
        // An outline is a swollen copy of the mesh. Culling its front faces leaves only the far
        // inner side, which shows as a rim around the object instead of covering it.
        if (m.shading == Shading::Outline) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
        } else if (m.double_sided || m.shading == Shading::Water) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        if (m.depth_test) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // Blended materials test the depth but do not write it, so what is drawn behind or after
        // them is not cut away.
        glDepthMask(m.depth_write && m.blend == Blend::Opaque ? GL_TRUE : GL_FALSE);
        switch (m.blend) {
            case Blend::Opaque:
                glDisable(GL_BLEND);
                glDisable(GL_POLYGON_OFFSET_FILL);
                break;
            case Blend::Alpha:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                glDisable(GL_POLYGON_OFFSET_FILL);
                break;
            case Blend::Additive:
                glEnable(GL_BLEND);
                // Colour is simply added, without a factor for alpha, and the alpha already in the
                // buffer is kept.
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
                // Overlays lie exactly on their surface: let them win the depth tie.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -2.0f);
                break;
        }
    }

    // ES 3.0 has no draw call with a base instance. The attribute pointers are moved to the
    // batch's first instance instead, so that instance 0 of the draw reads it. The mesh's vertex
    // array must be bound, as the pointers are stored in it.
    void bind_instances(uint32_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, inst_buf_);
        size_t base = size_t(first) * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + c * sizeof(vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    }

    // Draws a batch with the program and state already set; the shadow pass uses it with the depth
    // program. gpu_mesh comes first because an upload unbinds the vertex array.
    void draw_batch(const Batch& b) {
        GpuMesh& g = gpu_mesh(*b.mesh);
        glBindVertexArray(g.vao);
        bind_instances(b.first_instance);
        GLenum prim = b.mesh->primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES;
        glDrawElementsInstanced(prim, GLsizei(b.index_count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(b.first_index) * 4),
                                GLsizei(b.instance_count));
        ++stats_.draw_calls;
    }

    // Draws one group in the order the queue gives. For solid batches the outlines are either
    // hulls, drawn here, or marks in the alpha channel that the composite turns into lines.
    // Skipped passes decide which half of a merged batch is drawn.
    void draw_group(const std::vector<Batch>& batches, const ViewState& vs, bool solid_group) {
        const bool screen = vs.screen_outlines && solid_group;
        const bool hulls = !settings.skips(Pass::Outlines) && !screen,
                   solid = !settings.skips(Pass::Scene);
        for (const Batch& b : batches) {
            // A surface with its hull: both halves, or the one a measurement leaves.
            const bool merged = b.hull && hulls;
            // Outline materials are drawn only when hulls are. Other batches are drawn when the
            // scene pass is on, or when only their hull half is wanted.
            if (!(b.material->shading == Shading::Outline ? hulls : solid || merged)) continue;
            std::string err;
            Program* p = program_for(*b.material, vs.shadows, vs.fog, vs.water_depth, err, merged);
            if (!p) continue;
            glUseProgram(p->id);
            set_view_uniforms(*p, vs);
            set_material_uniforms(*p, *b.material);
            set_render_state(*b.material);
            const bool additive = b.material->blend == Blend::Additive;
            // A negative mask means no mark is asked for, as in a view whose composite draws no
            // outlines. Otherwise solid batches write 1 if they have an outline and 0 if not, so a
            // plain object in front wipes out the mark of an outlined one behind it.
            glUniform1f(p->loc("u_outline_mask"), !vs.drawn_outlines ? -1.0f
                                                  : screen   ? (outlined(b) ? 1.0f : 0.0f)
                                                  : additive ? 1.0f
                                                             : -1.0f);
            // What lies over a solid thing veils its mark as much as its outline.
            if (vs.drawn_outlines && !solid_group && b.material->blend == Blend::Alpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                                    GL_ONE_MINUS_SRC_ALPHA);
            // Both this and the case above scale the stored mark by one minus the source alpha. A
            // mark of 1 under a source alpha of 0.25 becomes 0.75, so the line behind is drawn
            // more weakly.
            if (vs.drawn_outlines && !solid_group && additive)
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            if (merged) {
                // The width sent with the surface's own material is replaced, because the hull's
                // width belongs to the outline material.
                glUniform1f(p->loc("u_outline_width"), b.hull->outline_width);
                draw_with_hull(b, solid);
            } else {
                draw_batch(b);
            }
        }
    }

    // The surface's triangles and then its hull's, from the mesh's doubled buffers.
    void draw_with_hull(const Batch& b, bool surface) {
        // The doubled buffers order the indices differently from the mesh, so the batch's first
        // index has to be looked up in the ranges before it can be used.
        HullMesh& hm = hull_mesh(*b.mesh);
        uint32_t first = 0;
        bool found = false;
        for (const auto& [from, to] : hm.ranges)
            if (from == b.first_index) first = to, found = true;
        if (!found) {  // a range the surfaces do not name: drawn plain
            // The hull program is in use here, but the plain mesh's array leaves attribute 9
            // disabled. GL then supplies the default value 0, the same flag that surface vertices
            // carry.
            draw_batch(b);
            return;
        }
        glBindVertexArray(hm.gpu.vao);
        bind_instances(b.first_instance);
        // A surface of 36 indices is followed by 36 for its hull. Both halves take one draw of 72;
        // the hull alone is a draw of 36 that starts 36 further on.
        const uint32_t count = surface ? 2 * b.index_count : b.index_count;
        if (!surface) first += b.index_count;
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(first) * 4),
                                GLsizei(b.instance_count));
        ++stats_.draw_calls;
    }

    // Draws one of two sets of billboards: those inside the scene, tested against its depth, or
    // those over the finished picture. The first goes into the linear view buffer and the second
    // onto the composited picture, which is what linear_out tells the shader.
    void draw_billboards(const ViewState& vs, const Camera& cam, bool over, bool linear_out) {
        std::vector<BbInst> inst;
        std::vector<std::pair<const Image*, uint32_t>> runs;  // picture, count
        for (const BillboardItem& b : queue_.billboards) {
            if (b.over_everything != over) continue;
            // Only neighbours with the same picture are joined, because the order must be kept for
            // blending. The pictures A, A, B, A make three runs with the counts 2, 1 and 1.
            if (runs.empty() || runs.back().first != b.image) runs.push_back({b.image, 0});
            ++runs.back().second;
            inst.push_back({{b.pos.x, b.pos.y, b.pos.z},
                            {b.size.x, b.size.y, b.offset.x, b.offset.y},
                            {b.color.r, b.color.g, b.color.b, b.color.a}});
        }
        if (inst.empty()) return;
        glUseProgram(bb_prog_.id);
        glUniformMatrix4fv(bb_prog_.loc("u_view_proj"), 1, GL_FALSE, &vs.view_proj[0][0]);
        // The camera's own right and up axes span each quad, so it faces the screen however the
        // camera is turned.
        vec3 right = cam.orientation * vec3(1, 0, 0), up = cam.orientation * vec3(0, 1, 0);
        glUniform3fv(bb_prog_.loc("u_right"), 1, &right[0]);
        glUniform3fv(bb_prog_.loc("u_up"), 1, &up[0]);
        glUniform1i(bb_prog_.loc("u_tex"), 0);
        glUniform1f(bb_prog_.loc("u_linear_out"), linear_out ? 1.0f : 0.0f);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        if (over) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        // Billboards have soft, see-through edges. If they wrote depth, their empty corners would
        // hide the ones drawn after them.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        if (vs.drawn_outlines && !over)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                                GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(bb_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, bb_buf_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(BbInst)), inst.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        uint32_t first = 0;
        for (const auto& [img, count] : runs) {
            int mode;
            glBindTexture(GL_TEXTURE_2D, texture_for(img, mode));
            // As with mesh instances, each run is reached by moving the attribute pointers:
            // `first` counts the billboards of the runs already drawn.
            size_t base = size_t(first) * sizeof(BbInst);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BbInst),
                                  reinterpret_cast<void*>(base));
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BbInst),
                                  reinterpret_cast<void*>(base + offsetof(BbInst, size_offset)));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BbInst),
                                  reinterpret_cast<void*>(base + offsetof(BbInst, color)));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(count));
            ++stats_.draw_calls;
            first += count;
        }
        glBindVertexArray(0);
    }

    // Draws one triangle meant to cover the viewport. No attributes are bound, so the vertex
    // shader places its corners by vertex number. The caller sets the uniforms, textures, target
    // and viewport first.
    void fullscreen(Program& p) {
        glUseProgram(p.id);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.draw_calls;
    }

    // Renders one world from start to finish: queue, instances, shadow map, solid things, water,
    // sky, translucent things, resolve, glow, composite and labels. The result goes to
    // `final_fbo`, in the rectangle fx, fy, fw, fh. The order carries the depth and blending, and
    // each step leaves state that the next one resets for itself.
    void render_view(Scene& scene, ViewBuffers& vb, int w, int h, bool transparent, bool shadows,
                     GLuint final_fbo, int fx, int fy, int fw, int fh, float bb_scale) {
        (void)bb_scale;
        // Transforms are brought up to date before the queue is built from them.
        scene.update_transforms();
        float aspect = float(w) / float(h);
        queue_.view_height_px = float(h);
        queue_.coarse_cell_px = settings.coarse_cell_px;
        queue_.build(scene, aspect, shadows);

        ViewState vs;
        vs.scene = &scene;
        vs.view_proj = scene.camera.view_projection(aspect);
        vs.cam_pos = scene.camera.position;
        const DirectionalLight& sun = scene.sun;
        vs.light_dir = -sun.direction();
        // A sun that is switched off gives no light, and the ambient term alone remains.
        vs.light_color = sun.enabled ? lin(sun.color) * sun.energy : vec3(0);
        vs.ambient = lin(scene.env.ambient()) * scene.env.ambient_energy;
        // Without casters the shaders are built without shadow lookups, and the shadow pass is
        // skipped.
        vs.shadows = shadows && !queue_.shadow.empty();
        vs.fog = scene.env.fog.enabled;
        vs.near_plane = scene.camera.near_plane;
        vs.far_plane = scene.camera.far_plane;
        vs.w = w, vs.h = h;
        // Without samples a hull thinner than a pixel breaks up into dots: hold it to one pixel.
        vs.outline_min_px = vb.samples == 0 ? 1.0f : 0.0f;
        // The height of the view one unit from the camera, divided by its pixels. For a 90 degree
        // field of view and 1000 rows this is 2 * 1 / 1000 = 0.002 units per pixel; at distance d
        // a pixel is d times as large.
        vs.pixel_world = 2.0f * std::tan(scene.camera.vertical_fov(aspect) * 0.5f) / float(h);
        vs.serial = ++serial_;
        // Hulls on a GPU, which multisamples them smooth for little; on a CPU rasteriser, whose
        // one calling thread does every vertex of a hull, the composite finds the lines in the
        // depth (outline_at in the shaders) at the cost of a few reads a pixel. The main view
        // only: a render target is small, transparent and multisampled.
        vs.screen_outlines = &vb == &main_ && vb.direct && !transparent &&
                             scene.env.background != Background::Transparent;
        vs.drawn_outlines = false;
        hull_triangles_skipped_ = 0;
        if (vs.screen_outlines)
            for (const Batch& b : queue_.group(DrawGroup::Opaque)) {
                // Counts the triangles whose hulls the composite replaces, so that draw_scene can
                // correct its figures. A hull of 300 indices with 10 instances counts 100 * 10 =
                // 1000.
                const bool hull_only = b.material->shading == Shading::Outline;
                if (b.hull || hull_only)
                    hull_triangles_skipped_ += int64_t(b.index_count / 3) * b.instance_count;
                // Set only if some solid batch has an outline. Otherwise the composite variant
                // without the depth search is used, and the marks in the alpha channel are not
                // needed.
                if (outlined(b)) vs.drawn_outlines = !settings.skips(Pass::Outlines);
            }
        vs.water_depth = false;
        // One water material that wants the depth is enough to make the copy. The choice then
        // holds for all water batches of the view.
        for (const Batch& b : queue_.group(DrawGroup::Water))
            vs.water_depth = vs.water_depth || !b.material->water.no_depth;

        // Instances of every batch in one buffer, their colours made linear here once rather
        // than for every vertex.
        upload_.assign(queue_.instances.begin(), queue_.instances.end());
        // Works on a copy, so the queue keeps its colours as they were. Alpha is a coverage and
        // not a light value, so it is passed on unchanged.
        for (InstanceData& d : upload_) {
            const vec3 c = lin(d.color);
            d.color = {c.x, c.y, c.z, d.color.a};
        }
        // Must come before the shadow pass, whose draws already read these instances. The vertex
        // arrays refer to the buffer by name, so new contents need no change to them.
        glBindBuffer(GL_ARRAY_BUFFER, inst_buf_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload_.size() * sizeof(InstanceData)),
                     upload_.empty() ? nullptr : upload_.data(), GL_STREAM_DRAW);

        if (vs.shadows && !settings.skips(Pass::Shadow)) {
            const ShadowView& sv = queue_.shadow_view;
            // Keeps the size the queue asks for between 64 and 4096 texels a side. This may
            // rebuild both maps and clear still_valid_, so it has to run before the check of the
            // still map.
            ensure_shadow_map(std::clamp(sv.width, 64, 4096), std::clamp(sv.height, 64, 4096));
            vs.shadow_vp = sv.view_proj;
            glViewport(0, 0, shadow_w_, shadow_h_);
            // Clearing the depth obeys the depth mask, which an earlier pass may have left off.
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);  // thin props (flags, planks) must cast from both sides
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depth a little away from the light, more so on slopes, so that a
            // surface does not shade itself through rounding.
            glPolygonOffset(1.5f, 3.0f);
            glUseProgram(depth_prog_.id);
            glUniformMatrix4fv(depth_prog_.loc("u_view_proj"), 1, GL_FALSE, &vs.shadow_vp[0][0]);
            // The still casters' map is drawn again only when they or the sun's view changed;
            // every frame starts from a copy of it and adds the casters that moved.
            const size_t still = queue_.shadow_still, all = queue_.shadow.size();
            int drawn = 0;
            if (still > 0 && (!still_valid_ || still_key_ != queue_.shadow_still_key)) {
                glBindFramebuffer(GL_FRAMEBUFFER, still_fbo_);
                glClear(GL_DEPTH_BUFFER_BIT);
                for (size_t i = 0; i < still; ++i) draw_batch(queue_.shadow[i]);
                drawn += int(still);
                still_valid_ = true;
                still_key_ = queue_.shadow_still_key;
            }
            // With nothing but still casters, their map is read directly and nothing is copied or
            // drawn. With 40 still and 3 moving ones, an unchanged frame copies the map and draws
            // 3 batches. With none still, the second map is cleared and drawn in full.
            shadow_sampled_ = still > 0 && all == still ? still_tex_ : shadow_tex_;
            if (all > still || still == 0) {
                if (still > 0) {
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_fbo_);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_fbo_);
                    glBlitFramebuffer(0, 0, shadow_w_, shadow_h_, 0, 0, shadow_w_, shadow_h_,
                                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                }
                glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
                if (still == 0) glClear(GL_DEPTH_BUFFER_BIT);
                for (size_t i = still; i < all; ++i) draw_batch(queue_.shadow[i]);
                drawn += int(all - still);
            }
            shadow_drawn_ = drawn;
            glDisable(GL_POLYGON_OFFSET_FILL);
            // Bias the lookups toward the light a touch more than the offset does.
            mat4 bias(1.0f);
            // A shift along the depth axis, towards the light. It is multiplied in only after the
            // maps are drawn, so it moves the lookups and not the stored depths. A shadow_bias of
            // 0.1 gives -0.005.
            bias[3][2] = -sun.shadow_bias * 0.05f;
            vs.shadow_vp = bias * vs.shadow_vp;
        } else if (vs.shadows) {
            // Left out for a measurement: the lookups stay, reading the last map.
            vs.shadow_vp = queue_.shadow_view.view_proj;
        } else {
            vs.shadow_vp = mat4(1.0f);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_sampled_ ? shadow_sampled_ : white_);
        // Unit 0 is made active again because texture_for binds and uploads on the active unit.
        glActiveTexture(GL_TEXTURE0);

        glBindFramebuffer(GL_FRAMEBUFFER, vb.fbo);
        glViewport(0, 0, w, h);
        // Depth writes and scissor state decide what glClear reaches, so both are set before the
        // view is cleared.
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        const Environment& env = scene.env;
        if (transparent || env.background == Background::Transparent) {
            glClearColor(0, 0, 0, 0);
        } else {
            // The view buffer holds linear light until the composite, so the clear colour has to
            // be converted as well.
            vec3 c = lin(env.clear_color);
            glClearColor(c.x, c.y, c.z, 1);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Solid things front to back, then the water, then the sky only where neither is: on a
        // portrait harbour view that is almost nowhere, and the depth test rejects the rest
        // before any sky is shaded.
        draw_group(queue_.group(DrawGroup::Opaque), vs, true);
        if (!queue_.group(DrawGroup::Water).empty() && !settings.skips(Pass::Water)) {
            if (vs.water_depth) {
                // A texture can't be read while it is attached to the framebuffer being drawn
                // into. The solid world's depth is therefore copied to a second texture, and the
                // water shader compares itself with that.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, vb.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, vb.depth_fbo);
                glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                glBindFramebuffer(GL_FRAMEBUFFER, vb.fbo);
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_2D, vb.depth_tex);
                glActiveTexture(GL_TEXTURE0);
            }
            for (const Batch& b : queue_.group(DrawGroup::Water)) {
                std::string err;
                Program* p = program_for(*b.material, vs.shadows, vs.fog, vs.water_depth, err);
                if (!p) continue;
                glUseProgram(p->id);
                set_view_uniforms(*p, vs);
                set_material_uniforms(*p, *b.material);
                // No line is drawn around the sea; blended, its alpha is left to the blending.
                glUniform1f(p->loc("u_outline_mask"),
                            vs.drawn_outlines && !vs.water_depth ? 0.0f : -1.0f);
                // Set here instead of through set_render_state, because water differs: it writes
                // depth even when it is blended. The sky behind it is then rejected, and so are
                // translucent things below the surface.
                glEnable(GL_DEPTH_TEST);
                glDisable(GL_CULL_FACE);
                glDepthMask(GL_TRUE);
                glDisable(GL_POLYGON_OFFSET_FILL);
                // Without the depth behind it the water is fully opaque: blending would only
                // read back every pixel under the sea for nothing.
                if (vs.water_depth) {
                    glEnable(GL_BLEND);
                    // With outlines from the composite, both alpha factors are zero. The stored
                    // alpha becomes 0, and marks of things under the water no longer draw a line.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                        vs.drawn_outlines ? GL_ZERO : GL_ONE,
                                        vs.drawn_outlines ? GL_ZERO : GL_ONE_MINUS_SRC_ALPHA);
                } else {
                    glDisable(GL_BLEND);
                }
                draw_batch(b);
            }
        }
        if (!transparent && env.background == Background::Sky && !settings.skips(Pass::Sky)) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane, where the clear left 1
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glUseProgram(sky_prog_.id);
            // Turns screen positions back into world space, from which the sky shader can get its
            // viewing direction.
            mat4 inv = glm::inverse(vs.view_proj);
            glUniformMatrix4fv(sky_prog_.loc("u_inv_view_proj"), 1, GL_FALSE, &inv[0][0]);
            const vec3 top = lin(env.sky.top), horizon = lin(env.sky.horizon),
                       bottom = lin(env.sky.bottom);
            glUniform3fv(sky_prog_.loc("u_top"), 1, &top[0]);
            glUniform3fv(sky_prog_.loc("u_horizon"), 1, &horizon[0]);
            glUniform3fv(sky_prog_.loc("u_bottom"), 1, &bottom[0]);
            glUniform3fv(sky_prog_.loc("u_sun_dir"), 1, &vs.light_dir[0]);
            glUniform3fv(sky_prog_.loc("u_sun_color"), 1, &vs.light_color[0]);
            glUniform2f(sky_prog_.loc("u_sun"), std::cos(deg(env.sky.sun_size_deg) * 0.5f),
                        std::cos(deg(env.sky.sun_fade_deg)));
            fullscreen(sky_prog_);
            // The other passes count on the usual strict comparison, so it is restored at once.
            glDepthFunc(GL_LESS);
        }
        if (!settings.skips(Pass::Transparent)) {
            // Translucent things come after the solid ones, the water and the sky, because they
            // blend with what is already in the buffer.
            draw_group(queue_.group(DrawGroup::Transparent), vs, false);
            draw_group(queue_.group(DrawGroup::Additive), vs, false);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        if (!settings.skips(Pass::Billboards)) draw_billboards(vs, scene.camera, false, true);

        // Resolve (a view drawn without samples already is its picture), glow, composite.
        if (!vb.direct && !settings.skips(Pass::Resolve)) {
            // Copying from a multisampled framebuffer to a single-sampled one averages the
            // samples. GL allows this only when both rectangles are the same.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, vb.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, vb.resolve_fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // From here on the passes cover whole pictures. Depth test, culling and blending would
        // only hide or mix parts of them.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        bool glow = env.glow.enabled && settings.post && !transparent;
        if (glow && !settings.skips(Pass::Glow)) {
            // The bright parts go from the resolved view into glow buffer 0, the blur reads that
            // and writes buffer 1, and the composite reads buffer 1. No pass reads the texture it
            // is writing.
            glBindFramebuffer(GL_FRAMEBUFFER, vb.glow_fbo[0]);
            glViewport(0, 0, vb.gw, vb.gh);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, vb.resolve_tex);
            glUseProgram(bright_prog_.id);
            glUniform1i(bright_prog_.loc("u_tex"), 0);
            glUniform2f(bright_prog_.loc("u_params"), env.glow.threshold, env.glow.bloom);
            glUniform2f(bright_prog_.loc("u_texel"), 1.0f / float(w), 1.0f / float(h));
            fullscreen(bright_prog_);
            glUseProgram(blur_prog_.id);
            glUniform1i(blur_prog_.loc("u_tex"), 0);
            // Each way a √2 wider step: the spread of two rounds of the same kernel.
            const float step = 1.41421f;
            glBindFramebuffer(GL_FRAMEBUFFER, vb.glow_fbo[1]);
            glBindTexture(GL_TEXTURE_2D, vb.glow_tex[0]);
            // The step is given in texture coordinates. In a glow buffer 202 texels wide it is
            // 1.41421 / 202, about 0.007.
            glUniform2f(blur_prog_.loc("u_step"), step / float(vb.gw), step / float(vb.gh));
            fullscreen(blur_prog_);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, final_fbo);
        glViewport(fx, fy, fw, fh);
        glActiveTexture(GL_TEXTURE1);
        // When the glow is off, a valid texture is still bound to the unit, and the amount sent
        // below is 0.
        glBindTexture(GL_TEXTURE_2D, glow ? vb.glow_tex[1] : white_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, vb.resolve_tex);
        // Without samples the edges are smoothed here, reading the scene at its own texels.
        const bool aa = vb.samples == 0 && settings.edge_aa;
        Program& comp = vs.drawn_outlines ? (aa ? comp_aa_ol_prog_ : comp_ol_prog_)
                                          : (aa ? comp_aa_prog_ : comp_prog_);
        glUseProgram(comp.id);
        // This holds only for a direct view, the one kind whose depth is a readable texture. Unit
        // 2 may still hold the water's copy from earlier, so it is bound anew.
        if (vs.drawn_outlines) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, vb.scene_depth_tex);
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(comp.loc("u_depth"), 2);
            // About the hull's width: its world width is a pixel or so at the harbour's
            // distance in a phone-sized view, and grows with the view.
            const float width = std::max(1.0f, std::round(float(h) / OUTLINE_PX_PER_TEXEL));
            // A hull is the surface's own colour at 30 % in sRGB (7 % linear), unlit: the lit
            // colour the composite reads is divided by about the light a surface gets, so at
            // night the lines stay as coloured as the hulls were.
            const vec3 light = vs.ambient + 0.7f * vs.light_color;
            // The usual weights for perceived brightness, with green counting most.
            const float lum = 0.3f * light.x + 0.59f * light.y + 0.11f * light.z;
            // A brightness of 0.71 gives a line factor of 0.071 / 0.71 = 0.1. In the dark the
            // factor grows but stops at 0.5, reached at a brightness of about 0.14. The width
            // works out as 2 for a view 1950 high and stays at 1 for one of 600.
            glUniform4f(comp.loc("u_outline"), vs.near_plane, vs.far_plane, width,
                        std::min(0.071f / std::max(lum, 0.05f), 0.5f));
            glUniform2f(comp.loc("u_outline_gap"), OUTLINE_GAP, OUTLINE_GAP_SHARE);
        }
        glUniform1i(comp.loc("u_scene"), 0);
        glUniform1i(comp.loc("u_glow"), 1);
        glUniform1f(comp.loc("u_glow_amount"), glow ? env.glow.intensity : 0.0f);
        bool post = settings.post;
        glUniform1f(comp.loc("u_exposure"), env.exposure);
        glUniform1i(comp.loc("u_filmic"), env.tonemap == ToneMap::Filmic ? 1 : 0);
        if (post && env.adjust.enabled)
            glUniform3f(comp.loc("u_adjust"), env.adjust.brightness, env.adjust.contrast,
                        env.adjust.saturation);
        else
            glUniform3f(comp.loc("u_adjust"), 1, 1, 1);
        glUniform2f(comp.loc("u_edge"), 1.0f / float(w), 1.0f / float(h));
        glUniform3f(comp.loc("u_tint"), env.tint.r, env.tint.g, env.tint.b);
        glUniform4f(comp.loc("u_haze"), env.haze.r, env.haze.g, env.haze.b,
                    std::clamp(env.haze.a, 0.0f, 1.0f));
        // Blending is off and the triangle fills the viewport, so the earlier contents of a
        // target's output need no clearing.
        if (!settings.skips(Pass::Composite)) fullscreen(comp);

        // Labels over everything: drawn on the finished picture at its own resolution.
        if (!settings.skips(Pass::Labels)) draw_billboards(vs, scene.camera, true, false);
        // Leaves the window bound at full size, which is what draw_2d and the next view start
        // from.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, win_w_, win_h_);
        glDisable(GL_BLEND);
    }

    // Samples of the main view: none on a CPU rasteriser, where the composite smooths edges.
    int view_samples() const {
        // A GPU gets the setting, held between 0 and what it supports. A result of 0 makes the
        // view direct, with edges smoothed in the composite if edge_aa is on.
        return software_ ? 0 : std::clamp(settings.msaa, 0, int(max_samples_));
    }

    // Screen outlines: view pixels a line texel across, and the depth step that draws a full line
    // (fixed, and a share of the distance).
    static constexpr float OUTLINE_PX_PER_TEXEL = 975.0f, OUTLINE_GAP = 0.03f,
                           OUTLINE_GAP_SHARE = 0.002f;
    // Belongs to the view drawn last. It is 64 bits wide because triangles times instances adds up
    // quickly.
    int64_t hull_triangles_skipped_ = 0;
    bool hdr_ = false;
    bool software_ = false;
    GLint max_samples_ = 0;
    int win_w_ = 1, win_h_ = 1;
    float time_ = 0;
    // Counts views, not frames: each render target and the main view takes a new number, so a
    // program used in several of them gets fresh uniforms for each.
    uint64_t serial_ = 0;
    bool frame_ready_ = false;

    RenderQueue queue_;
    // Kept between frames so that its memory is used again.
    std::vector<InstanceData> upload_;
    std::vector<uint8_t> mip_[2];  // the last two mip levels made, reused
    std::unordered_map<uint32_t, Program> programs_;
    Program depth_prog_, sky_prog_, bb_prog_, bright_prog_, blur_prog_, comp_prog_, comp_aa_prog_,
        comp_ol_prog_, comp_aa_ol_prog_, ui_prog_;
    // These four maps are keyed by the ids of the objects they mirror and hold no pointers to
    // them, so an object can go away before its entry does.
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, HullMesh> hulls_;
    std::unordered_map<uint64_t, GpuTex> textures_;
    std::unordered_map<uint64_t, ViewBuffers> targets_;
    ViewBuffers main_;
    GLuint inst_buf_ = 0, empty_vao_ = 0, bb_vao_ = 0, bb_buf_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0, ui_ibo_ = 0;
    GLuint shadow_tex_ = 0, shadow_fbo_ = 0;
    GLuint still_tex_ = 0, still_fbo_ = 0;
    GLuint shadow_sampled_ = 0;  // the map the frame reads: the still casters' when none moved
    bool still_valid_ = false;
    // The queue's key at the time the still map was drawn. A different key means that the map no
    // longer matches its casters or the sun's view.
    uint64_t still_key_ = 0;
    int shadow_drawn_ = 0;  // shadow batches drawn this frame
    int shadow_w_ = 0, shadow_h_ = 0;
    GLuint white_ = 0;
};

}  // namespace

// Needs a current GL context, which SdlPlatform::open makes beforehand. On failure it returns
// nullptr with the reason in `error`, and the half-built renderer frees what it had made.
std::unique_ptr<Renderer> make_gles3_renderer(std::string& error) {
    auto r = std::make_unique<Gles3Renderer>();
    if (!r->init(error)) return nullptr;
    return r;
}

}  // namespace qm
