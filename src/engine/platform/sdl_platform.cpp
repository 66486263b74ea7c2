#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/platform/platform.h"
#include "engine/platform/sdl_events.h"

namespace qm {

namespace {

#ifdef __EMSCRIPTEN__
// The page's safe area (a phone's notch and rounded corners) as it reaches into the canvas, in
// canvas pixels: 0 top, 1 right, 2 bottom, 3 left. The page keeps an element padded by the
// browser's safe-area insets; without it every inset is 0.
EM_JS(double, qm_web_safe_inset, (int side), {
    var probe = document.getElementById('qm-safe');
    var canvas = Module['canvas'];
    if (!probe || !canvas || !canvas.clientWidth) return 0;
    var st = getComputedStyle(probe);
    var r = canvas.getBoundingClientRect();
    var inset = [parseFloat(st.paddingTop) - r.top,
                 parseFloat(st.paddingRight) - (window.innerWidth - r.right),
                 parseFloat(st.paddingBottom) - (window.innerHeight - r.bottom),
                 parseFloat(st.paddingLeft) - r.left][side];
    if (!(inset > 0)) return 0;
    return inset * canvas.width / canvas.clientWidth;
});
#endif

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const PlatformConfig& cfg) : Platform(cfg) {}

    ~SdlPlatform() override {
        renderer_.reset();  // GL objects go while the context still exists
        if (ctx_) SDL_GL_DeleteContext(ctx_);
        if (win_) SDL_DestroyWindow(win_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool open(std::string& error) {
        SDL_SetHint(SDL_HINT_VIDEO_EXTERNAL_CONTEXT, "0");
        // A phone's back key arrives as a key press instead of closing the app.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        // The 3D view has its own depth buffer; the window only receives finished pictures.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // SDL falls back to a window nobody can see when there is no display; only a caller
        // who asked for that driver (pictures, tests) gets it.
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const char* driver = SDL_GetCurrentVideoDriver();
        if ((!asked || !*asked) && driver &&
            (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            error =
                "no display to open a window on; run with --headless (no window), or with "
                "SDL_VIDEODRIVER=offscreen for pictures without a screen";
            return false;
        }
        win_ = SDL_CreateWindow(cfg_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                cfg_.width, cfg_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!win_) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        ctx_ = SDL_GL_CreateContext(win_);
        if (!ctx_) {
            error = std::string("cannot create an OpenGL ES 3 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(win_, ctx_);
#ifndef __EMSCRIPTEN__
        // In a browser the page's frame callback paces the frames; there is no swap interval.
        SDL_GL_SetSwapInterval(cfg_.fps_cap > 0 ? 1 : 0);
#endif
        SDL_GL_GetDrawableSize(win_, &w_, &h_);
        read_safe_area();
        translator_.set_window_size(w_, h_);
        std::string why;
        renderer_ = make_gles3_renderer(why);
        if (!renderer_) {
            error = "cannot start the renderer: " + why;
            return false;
        }
        renderer_->settings.render_scale = cfg_.render_scale;
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    bool headless() const override { return false; }

    void present() override {
        SDL_GL_SwapWindow(win_);
#ifdef __EMSCRIPTEN__
        // No sleep in a browser: the page shows the frame when the callback returns, and the
        // callback comes at the display's rate; a cap of 30 or less (low graphics) takes every
        // second display frame. Set from inside a frame, where the browser's loop exists.
        const int every = cfg_.fps_cap > 0 && cfg_.fps_cap <= 30 ? 2 : 1;
        if (every != raf_every_) {
            emscripten_set_main_loop_timing(EM_TIMING_RAF, every);
            raf_every_ = every;
        }
#else
        if (cfg_.fps_cap > 0 && !cfg_.fixed_step) {
            // Sleep off what is left of the frame; SDL's swap may already have waited for vsync.
            double budget = 1.0 / cfg_.fps_cap;
            double spent =
                double(SDL_GetPerformanceCounter() - last_) / double(SDL_GetPerformanceFrequency());
            if (spent < budget)
                std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
#endif
    }

    bool open_url(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }

protected:
    void pump(std::vector<InputEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translator_.translate(e, out);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(win_, &w, &h);
        if ((w != w_ || h != h_) && w > 0 && h > 0) {
            InputEvent r;
            r.type = InputType::Resize;
            r.w = w, r.h = h;
            out.push_back(r);
            translator_.set_window_size(w, h);
            read_safe_area();
        }
    }

    double measure_frame() override {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - last_) / double(SDL_GetPerformanceFrequency());
        last_ = now;
        if (cfg_.fixed_step) return cfg_.step;
        // The very first frame and a stall are the game's to cap; only nonsense is cut here.
        return std::clamp(dt, 0.0, 10.0);
    }

private:
    void read_safe_area() {
#ifdef __EMSCRIPTEN__
        SafeArea a;
        a.top = float(qm_web_safe_inset(0));
        a.right = float(qm_web_safe_inset(1));
        a.bottom = float(qm_web_safe_inset(2));
        a.left = float(qm_web_safe_inset(3));
        set_safe_area(a);
#endif
    }

    SDL_Window* win_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    int raf_every_ = 1;  // display frames per game frame in a browser
    SdlEventTranslator translator_;
    uint64_t last_ = 0;
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(const PlatformConfig& cfg, std::string& error) {
    auto p = std::make_unique<SdlPlatform>(cfg);
    if (!p->open(error)) return nullptr;
    return p;
}

}  // namespace qm
