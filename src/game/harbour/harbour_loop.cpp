#include "game/harbour/harbour_loop.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/audio/mixer.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/mesh/rig.h"
#include "engine/platform/platform.h"
#include "engine/render/draw2d.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/auto/run_modes.h"
#include "game/harbour/harbour_scene.h"
#include "game/startup/intro.h"
#include "game/startup/sfx.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"
#include "game/view/label3d.h"
#include "game/view/actor.h"
#include "game/view/style.h"

// Everything one run of the loop holds between its frames. The lambdas handed to the scene, the
// intro and the updater point into this object, which stays put on the heap for the whole run.
struct HarbourLoop::State {
    Game& game;
    HarbourLoopOptions o;
    bool automated = false;
    std::unique_ptr<qm::Platform> platform;
    std::unique_ptr<Sfx> sfx;
    qm::Scene scene;
    bool quit = false;
    int run_code = 0;
    // Pictures a run asked for during a frame, taken once that frame is drawn.
    std::vector<std::string> shots_due;
    bool shots_failed = false;
    std::unique_ptr<HarbourScene> main;
    bool live = false;
    Updater* updater = nullptr;
    std::unique_ptr<Intro> intro;
    bool unseen = false;
    qm::Input input;
    qm::DrawList2D list, intro_list;
    qm::Image shot;
    bool have_shot = false;
    int64_t frame = 0;
    bool started = false, finished = false;
    int rc = 0;

    State(Game& g, const HarbourLoopOptions& opts) : game(g), o(opts) {}

    // Low graphics: no sun shadows, no edge filter, the 3D at 0.6 of the window's resolution,
    // 30 frames a second. Applied at every build of the harbour, since the settings screen
    // changes the quality and rebuilds it. A counted run steps as fast as it can.
    void apply_graphics() {
        const bool low = qm::js::boolean(game.s, "gfx_low", false);
        platform->set_fps_cap(o.frames >= 0 ? 0 : (low ? 30 : 60));
        platform->set_render_scale(low ? 0.6f : 1.0f);
        Style::apply_graphics(platform->renderer().settings, low);
    }

    void build() {
        main.reset();
        apply_graphics();
        HarbourConfig cfg;
        cfg.args = o.args;
        cfg.view_w = platform->width();
        cfg.view_h = platform->height();
        // The insets a phone reports (none on a desktop window), as the rectangle they leave.
        const qm::SafeArea& sa = platform->safe_area();
        cfg.safe_x = int(sa.left);
        cfg.safe_y = int(sa.top);
        cfg.safe_w = std::max(0, cfg.view_w - int(sa.left + sa.right));
        cfg.safe_h = std::max(0, cfg.view_h - int(sa.top + sa.bottom));
        // A back end that reports insets is a phone's (a browser on a notched phone): only then
        // does the HUD keep to them.
        cfg.phone = sa.left > 0 || sa.top > 0 || sa.right > 0 || sa.bottom > 0;
        cfg.quit = [this](int code) {
            quit = true;
            run_code = code;
        };
        if (!o.headless) {
            cfg.shot = [this](const std::string& path) {
                shots_due.push_back(path);
                return true;
            };
            cfg.renderer = &platform->renderer();
        }
        main = std::make_unique<HarbourScene>(game, scene, cfg);
    }
};

HarbourLoop::HarbourLoop(Game& game, const HarbourLoopOptions& o)
    : st_(std::make_unique<State>(game, o)) {}

HarbourLoop::~HarbourLoop() {
    finish();
}

bool HarbourLoop::start() {
    State& S = *st_;
    const HarbourLoopOptions& o = S.o;
    Game& game = S.game;
    S.started = true;
    for (const auto& [k, v] : o.args) S.automated = S.automated || HarbourScene::is_run_mode(k);

    qm::PlatformConfig pc;
    pc.headless = o.headless;
    // Runs are always a plain portrait window.
    bool introshot = false;
    for (const auto& [k, v] : o.args) introshot = introshot || k == "--introshot";
    // The store's pictures are of a tall phone screen at its own resolution.
    const bool store = runs::active(o.args, game) == "--storeshots";
    pc.width = store ? 1080 : S.automated || introshot ? 450 : o.width;
    pc.height = store ? 2340 : S.automated || introshot ? 975 : o.height;
    pc.step = o.dt;
    // A counted run steps by the fixed time, so the same switches replay the same harbour.
    // So does an automated run without a window: its seed alone decides every line it prints.
    pc.fixed_step = o.frames >= 0 || (S.automated && o.headless);
    pc.fps_cap = o.frames >= 0 ? 0 : (qm::js::boolean(game.s, "gfx_low", false) ? 30 : 60);
    std::string error;
    S.platform = qm::Platform::create(pc, error);
    if (!S.platform) {
        qm::err_line("quaymora: " + error);
        S.rc = 1;
        S.finished = true;
        return false;
    }
    // The settings screen's support mail and privacy page open through the window's system.
    qm::platform::set_url_opener([this](const std::string& url) {
        return st_->platform->open_url(url);
    });

    // The sound lives for the whole run: made before the first scene and kept across every
    // reload, so travel does not restart the music. Automated and diagnostic runs are muted but
    // keep every voice and timer running. Without a window there is no sound card either; a
    // card that cannot be opened leaves the run silent, not broken.
    Sfx::Config sc;
    sc.muted = Sfx::mutes_all(o.argv);
    S.sfx = std::make_unique<Sfx>(game,
                                  o.headless ? std::make_unique<qm::audio::NullAudioDevice>()
                                             : qm::audio::make_sdl_audio_device(),
                                  sc);

    S.scene.set_builder([this](qm::Scene&) { st_->build(); });

    // The start-up screen comes first: it prepares the harbour behind the splash and hands over
    // to it. Runs nobody watches (no window, a counted run, a run mode) go straight through.
    // Until it is handed over the harbour neither runs nor saves.
    Intro::Config ic;
    ic.args = o.args;
    ic.view_w = S.platform->width();
    ic.view_h = S.platform->height();
    ic.go = o.headless || o.frames >= 0 || S.automated;
    // The tip is the screen's own draw: Game's random source replays a seed and stays untouched.
    ic.seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    ic.shots_dir = qm::files::join(game.data_dir(), "shots");
    S.updater = Updater::get();
    if (S.updater) {
        S.updater->quit = [this] { st_->quit = true; };
        S.updater->open_url = [this](const std::string& url) {
            return st_->platform->open_url(url);
        };
    }
    S.intro = std::make_unique<Intro>(game, S.updater, ic,
                                      Intro::Host{[this] {
                                                      st_->build();
                                                      return st_->main != nullptr;
                                                  },
                                                  [this] { st_->live = true; }});

    S.unseen = o.headless && S.automated && o.screenshot.empty();
    Label3D::set_pictures(!S.unseen);
    qm::AnimationPlayer::set_posing(!S.unseen);
    return true;
}

bool HarbourLoop::frame() {
    State& S = *st_;
    const HarbourLoopOptions& o = S.o;
    Game& game = S.game;
    if (!S.started || S.finished) return false;
    if (S.quit || (o.frames >= 0 && S.frame >= o.frames) || (o.stop && *o.stop)) return false;
    qm::Platform* platform = S.platform.get();
    auto& intro = S.intro;
    auto& main = S.main;

    double dt = platform->begin_frame(S.input);
    if (o.run_clock) o.run_clock->advance(dt);
    for (const qm::InputEvent& e : S.input.events()) {
        const bool taken = intro && intro->input(e);
        if (!taken && S.live) main->input(e);
    }
    if (S.input.quit_requested()) S.quit = true;
    if (S.updater) S.updater->poll();
    if (intro) intro->update(dt);
    // A run may play at a multiple of the game's speed.
    if (S.live) dt *= main->speed;
    if (S.live) main->update(dt);
    S.sfx->update(dt);
    if (S.live) {
        const double step = std::min(dt, main->dt_cap);
        S.scene.update(step);
        // The worlds behind the HUD's pictures (the turning icons) show nothing to a run
        // nobody sees.
        if (!S.unseen) qm::RenderTarget::update_all(step);
        Style::get().flush();
    }

    qm::Renderer& r = platform->renderer();
    r.begin_frame(platform->width(), platform->height());
    // Once prepared, the harbour is drawn a first time beneath the opaque splash, so its
    // meshes and shaders reach the GPU before it is seen. A run without a window is seen by
    // nobody and takes no pictures: its frames skip the drawing's work altogether.
    if (!S.unseen && (S.live || (intro && intro->warm_now()))) {
        Style::get().flush();
        // Under a full-screen view (the aquarium) the harbour is not drawn at all: the
        // view is opaque and a phone should not pay for a frame nobody sees.
        if (main->draws_world()) r.draw_scene(S.scene);
        S.list.clear();
        main->draw_hud(S.list);
        r.draw_2d(S.list);
    }
    if (intro) {
        S.intro_list.clear();
        intro->draw(S.intro_list);
        r.draw_2d(S.intro_list);
    }
    r.end_frame();
    // The picture is read before it is shown: after the swap the back buffer is undefined.
    if (!o.screenshot.empty() && (o.frames < 0 || S.frame + 1 == o.frames))
        S.have_shot = r.read_frame(S.shot);
    for (const std::string& path : S.shots_due) {
        qm::Image pic;
        // Only a file that is there counts as taken: a run whose pictures went missing
        // says so on its own lines and ends as failed.
        if (r.read_frame(pic) && qm::write_png(path, pic) && qm::files::exists(path)) {
            qm::log_line("SHOT " + path);
        } else {
            qm::log_line("SHOT FAILED " + path);
            qm::err_line("quaymora: cannot write the picture " + path);
            S.shots_failed = true;
        }
    }
    S.shots_due.clear();
    if (intro) {
        if (const std::string path = intro->take_shot(); !path.empty()) {
            qm::Image pic;
            qm::files::make_dirs(qm::files::join(game.data_dir(), "shots"));
            if (r.read_frame(pic) && qm::write_png(path, pic))
                qm::log_line("SHOT " + path);
            else
                qm::err_line("quaymora: cannot write the picture " + path);
        }
        if (intro->wants_quit()) S.quit = true;
        if (intro->finished() && !S.live && !intro->wants_quit()) {
            qm::err_line("quaymora: the harbour could not be prepared");
            S.quit = true;
            S.run_code = 1;
        }
        if (intro->finished()) intro.reset();
    }
    platform->present();
    ++S.frame;
    return true;
}

bool HarbourLoop::live() const {
    return st_->live && st_->main;
}

bool HarbourLoop::harbour_shown() const {
    return live() && !st_->intro;
}

bool HarbourLoop::player_position(float& x, float& z) const {
    if (!live()) return false;
    Actor* p = st_->main->player();
    if (!p) return false;
    const qm::vec3 v = p->position();
    x = v.x;
    z = v.z;
    return true;
}

int HarbourLoop::saves() const {
    return live() ? st_->main->saves : 0;
}

void HarbourLoop::save_now() {
    if (live()) st_->main->save_to_disk();
}

int HarbourLoop::finish() {
    State& S = *st_;
    if (S.finished) return S.rc;
    S.finished = true;
    const HarbourLoopOptions& o = S.o;
    S.intro.reset();
    if (S.live) S.main->save_to_disk();

    int rc = S.run_code;
    if (rc == 0 && S.shots_failed) rc = 1;
    if (!o.screenshot.empty()) {
        if (!S.have_shot) {
            qm::err_line("quaymora: --screenshot: no frame was drawn (a window is needed)");
            rc = 1;
        } else if (!qm::write_png(o.screenshot, S.shot)) {
            qm::err_line("quaymora: --screenshot: cannot write " + o.screenshot);
            rc = 1;
        }
    }
    S.main.reset();
    qm::platform::set_url_opener(nullptr);
    Style::get().detach(S.scene);
    Label3D::set_pictures(true);
    qm::AnimationPlayer::set_posing(true);
    S.rc = rc;
    return rc;
}

int run_harbour(Game& game, const HarbourLoopOptions& o) {
    HarbourLoop loop(game, o);
    if (loop.start())
        while (loop.frame()) {
        }
    return loop.finish();
}
