#pragma once
// Intro: the start-up screen, the app's first scene. A full-screen 2D layer over everything: the
// maker's splash, then the loading screen with the title, a progress bar and a tip, while the
// harbour scene is prepared behind it; it waits for the update check and lets it prompt the
// player, offers the choice between the harbour and the aquarium when the aquarium was ever
// opened, and finally puts the harbour in place and fades itself out.
//
// Phases: "logo" (the splash; a tap skips it) -> "loading" -> ("choose" ->) "done" (the
// hand-over), or "go" for automated runs, which draws nothing and hands over as soon as the
// harbour is ready. The only thing handed to the harbour is Game's mark "start_aq".
//
// The harbour is prepared on the game thread, like everything else that touches the scene, the
// HUD or the text engine: the intro asks for it at the start of the splash's still second (or at
// once after a tap), where one longer frame cannot be seen, and the app may draw it once beneath
// the opaque splash so its meshes and shaders reach the GPU before the player looks.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/tween.h"

class Game;
class UpdateStatus;
namespace qm {
struct InputEvent;
struct DrawList2D;
namespace ui {
class UiRoot;
class Control;
class Label;
class ProgressBar;
class TextureRect;
class Button;
}  // namespace ui
}  // namespace qm

class Intro {
public:
    static constexpr double SPLASH = 2.4;  // the splash, in all
    static constexpr double POP = 0.7;     // the emblem's pop
    static constexpr double TEXT_FADE = 0.3;
    static constexpr double STILL = 1.35;  // the splash stands still from here: the load's moment
    static constexpr double FADE = 0.35;   // the loading screen in, the whole screen out
    static constexpr double HOLD = 0.92;   // the bar waits here until the hand-over
    static constexpr double RISE = 0.9;    // the bar rises at most this much a second
    static constexpr int HANDOVER_FRAMES = 24;
    // --introshot: two pictures at these times, then quit.
    static constexpr std::array<double, 2> SHOT_AT = {1.3, 2.9};
    static constexpr const char* MAKER = "CORVELLE";
    static constexpr const char* MAKER_SUB = "G  A  M  E  S";
    static constexpr const char* MAKER_LINE = "Corvelle Games";
    static constexpr const char* TITLE = "QUAYMORA";
    // The tips: (Turkish, English).
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> TIPS = {{
        {"İpucu: Kasaya dokunarak parayı uzaktan toplayabilirsin.",
         "Tip: Tap the till to collect the money from afar."},
        {"İpucu: Denizde parlayan şişelere dokun, içinden hediye çıkar!",
         "Tip: Tap the glowing bottles in the sea for a gift!"},
        {"İpucu: Satış yaptıkça sandık kazanırsın.", "Tip: Selling earns you chests."},
        {"İpucu: Kıyafetler her satışa kazanç bonusu verir.",
         "Tip: Outfits add a bonus to every sale."},
        {"İpucu: Günlük görevleri bitir, Altın Sandık kazan!",
         "Tip: Finish the daily missions for a Gold Chest!"},
        {"İpucu: Taşıma bantları taşıyıcılardan çok daha hızlıdır.",
         "Tip: Conveyor belts are much faster than carriers."},
    }};

    // What the app does for the intro.
    struct Host {
        // Prepares the harbour scene without showing it; false when that failed.
        std::function<bool()> load;
        // Makes the prepared harbour the current scene: it runs and draws beneath from now on.
        std::function<void()> show;
    };
    struct Config {
        // The game's switches ("--autotest", "--playtest" and "--introshot" are read here).
        std::vector<std::pair<std::string, std::string>> args;
        int view_w = 450, view_h = 975;
        // Straight to "go" also for runs nobody watches (no window, a counted run).
        bool go = false;
        uint64_t seed = 0;  // picks the tip
        // Where --introshot writes "intro_13.png" and "intro_29.png".
        std::string shots_dir;
    };

    Intro(Game& game, UpdateStatus* updater, Config cfg, Host host);
    ~Intro();
    Intro(const Intro&) = delete;
    Intro& operator=(const Intro&) = delete;

    void update(double dt);
    // True when the intro used the event (it covers the screen while it is up).
    bool input(const qm::InputEvent& e);
    void draw(qm::DrawList2D& out);
    void resize(int w, int h);

    const std::string& phase() const { return phase_; }
    // The intro has removed itself: the app drops it.
    bool finished() const { return finished_; }
    // The harbour is prepared (and whether it is shown yet).
    bool loaded() const { return loaded_; }
    bool harbour_shown() const { return shown_harbour_; }
    // True for one frame once the harbour is prepared and the splash still hides it: the app
    // may draw the harbour beneath once so its first visible frame comes fast.
    bool warm_now() const { return warm_; }
    double time() const { return t_; }
    double shown() const { return shown_; }
    std::string bar_label() const;
    std::string tip() const;
    bool bar_visible() const;
    int tip_index() const { return tip_index_; }

    // --introshot: a picture of the frame just drawn is due at this path ("" none); true once
    // the run should end.
    std::string take_shot();
    bool wants_quit() const { return quit_; }

    qm::ui::UiRoot& ui() { return *ui_; }

private:
    void build();
    void start_loading();
    void prepare();
    void update_loading(double dt);
    bool check_clear();
    void prompt(const std::string& text, const std::string& main, std::function<void()> on_main,
                const std::string& later);
    void choose();
    void hand_over();
    std::string pct(double f) const;

    Game& g_;
    UpdateStatus* up_;
    Config cfg_;
    Host host_;
    std::unique_ptr<qm::ui::UiRoot> ui_;
    qm::anim::Tweens tweens_;
    std::string phase_ = "logo";
    double t_ = 0, shown_ = 0;
    bool built_ = false, load_tried_ = false, loaded_ = false, load_failed_ = false;
    bool by_host_ = false;  // the harbour was really prepared (not so in --introshot)
    bool shown_harbour_ = false, finished_ = false, warm_ = false, warmed_ = false;
    bool later_ = false, fading_out_ = false, introshot_ = false, quit_ = false;
    int handover_frame_ = -1, tip_index_ = 0;
    size_t shots_taken_ = 0;
    std::string shot_due_;

    qm::ui::Control* splash_ = nullptr;
    qm::ui::Control* loading_ = nullptr;
    qm::ui::TextureRect* emblem_ = nullptr;
    qm::ui::Label* maker_ = nullptr;
    qm::ui::Label* maker_sub_ = nullptr;
    qm::ui::TextureRect* icon_ = nullptr;
    qm::ui::ProgressBar* bar_ = nullptr;
    qm::ui::Label* tip_ = nullptr;
    qm::ui::Control* column_ = nullptr;  // the prompt's or the mode choice's buttons
    float icon_y_ = 0;
};
