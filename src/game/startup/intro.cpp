/*
 * Runs the start-up screen as a state machine driven by update(): the phase string decides which
 * part of a frame's work is done, on widgets that the constructor builds once. A tap or the clock
 * leads to start_loading(); from there update_loading() moves the bar, asks check_clear() whether
 * the updater holds things up, and ends in choose() or hand_over(). The host does the scene work,
 * and its load must succeed before its show is called. While column_ is set, update_loading()
 * leaves the bar alone.
 */
#include "game/startup/intro.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/platform/input.h"
#include "engine/render/draw2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_anim.h"
#include "engine/ui/ui_root.h"
#include "game/startup/brand.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"

namespace ui = qm::ui;
using qm::anim::Ease;
using qm::anim::Trans;
using ui::Color;

namespace {

constexpr Color NAVY = Color::hex(0x061A33);
constexpr Color GOLD = Color::hex(0xFFC83D);
constexpr Color SKY = Color::hex(0x55D6FF);
constexpr Color DEEP = Color::hex(0x0B5F9E);
constexpr Color TITLE_YELLOW = Color::hex(0xFFE27A);
constexpr Color INK = Color::hex(0x0B1A33);
constexpr Color GREEN = Color::hex(0x4CC94F);
constexpr Color GREEN_DK = Color::hex(0x23804A);
constexpr Color BLUE = Color::hex(0x3D7BE0);
constexpr Color TEAL = Color::hex(0x17A3C4);

constexpr float EMBLEM = 360, ICON = 320, BAR_W = 520, BAR_H = 46;

bool intro_is(const std::vector<std::pair<std::string, std::string>>& args, const char* name) {
    for (const auto& [k, v] : args)
        if (k == name) return true;
    return false;
}

ui::StyleBox button_style(Color c) {
    ui::StyleBox s = ui::StyleBox::flat(c, 28);
    s.set_border(4, 4, 4, 10, c.darkened(0.35f));
    s.set_shadow(Color{0, 0, 0, 0.35f}, 10, {0, 6});
    s.set_gloss(0.18f);
    return s;
}

// The common style goes on first and hover and pressed are set over it; in the other order
// set_style_all would wipe them out.
ui::Button* big_button(ui::Control* parent, const std::string& text, Color c, float w, float h) {
    auto* b = parent->add<ui::Button>(text, 36, qm::text::FontRole::Display);
    b->set_style_all(button_style(c));
    b->style[ui::Button::Hover] = button_style(c.lightened(0.06f));
    b->style[ui::Button::Pressed] = button_style(c.darkened(0.08f));
    b->set_outline(8, INK);
    b->look.color = ui::WHITE;
    b->look.outline_color = INK;
    b->hold_scale = 0.96f;
    b->custom_min = {w, h};
    b->size = {w, h};
    return b;
}

}  // namespace

// In the "go" phase it returns before build(), so the widget pointers stay null and the updater is
// not asked. Otherwise tip_index_ has to be chosen before build(), which reads the tip's text
// through it.
Intro::Intro(Game& game, UpdateStatus* updater, Config cfg, Host host)
    : g_(game), up_(updater), cfg_(std::move(cfg)), host_(std::move(host)) {
    ui_ = std::make_unique<ui::UiRoot>();
    ui_->set_design_size(1080, 1920);
    ui_->set_window(cfg_.view_w, cfg_.view_h);
    // 2. Automated runs skip every screen and make no update check.
    if (cfg_.go || intro_is(cfg_.args, "--autotest") || intro_is(cfg_.args, "--playtest")) {
        phase_ = "go";
        return;
    }
    introshot_ = intro_is(cfg_.args, "--introshot");
    qm::Rng rng(cfg_.seed ^ 0x7123u);
    tip_index_ = int(rng.next_u32() % TIPS.size());
    // 3. The splash and the hidden loading screen; the update check starts with them.
    build();
    if (up_) up_->check(&g_);
}

Intro::~Intro() = default;

void Intro::build() {
    built_ = true;
    ui::Control& root = ui_->root();
    const qm::ui::Vec2 c = ui_->canvas_size();
    const float W = c.x, H = c.y;

    // ---- the loading screen (beneath, hidden until the splash ends) ----
    auto* load = root.add<ui::Panel>(ui::StyleBox::flat(SKY).set_gradient(DEEP));
    load->name = "loading";
    load->set_full_rect();
    load->visible = false;
    load->modulate.a = 0;
    loading_ = load;
    icon_ = load->add<ui::TextureRect>(brand::icon(512), ui::TextureRect::Fit::Keep);
    icon_->name = "icon";
    // Kept as the rest height, because update_loading() sets the icon's y afresh from it. On a
    // canvas 1920 high the icon spans 440 to 760, the title starts at 790, the bar at 940 and the
    // tip at 1020.
    icon_y_ = H * 0.5f - 520;
    icon_->set_rect(W * 0.5f - ICON * 0.5f, icon_y_, ICON, ICON);
    icon_->pivot_center = true;
    auto* title = load->add<ui::Label>(TITLE, 64, qm::text::FontRole::Display);
    title->name = "title";
    title->set_color(TITLE_YELLOW);
    title->set_outline(18, INK);
    title->set_shadow(Color{0, 0, 0, 0.35f}, {0, 6});
    title->h_align = ui::HAlign::Center;
    title->set_rect(0, H * 0.5f - 170, W, 90);
    bar_ = load->add<ui::ProgressBar>();
    bar_->name = "bar";
    bar_->track = ui::StyleBox::flat(INK, BAR_H * 0.5f);
    bar_->track.set_border(5, INK);
    bar_->fill = ui::StyleBox::flat(GREEN, (BAR_H - 10) * 0.5f);
    bar_->fill.set_border(0, 0, 0, 7, GREEN_DK);
    bar_->fill.set_gloss(0.22f);
    bar_->label_size = 28;
    bar_->label_outline = 7;
    bar_->set_label("0%");
    bar_->set_rect(W * 0.5f - BAR_W * 0.5f, H * 0.5f - 20, BAR_W, BAR_H);
    tip_ =
        load->add<ui::Label>(g_.L(TIPS[size_t(tip_index_)].first, TIPS[size_t(tip_index_)].second),
                             26, qm::text::FontRole::Body);
    tip_->name = "tip";
    tip_->set_wrap(true);
    tip_->set_color(ui::WHITE);
    tip_->set_shadow(Color{0, 0, 0, 0.45f}, {0, 2});
    tip_->h_align = ui::HAlign::Center;
    tip_->set_rect(W * 0.5f - 380, H * 0.5f + 60, 760, 120);
    auto* line = load->add<ui::Label>(MAKER_LINE, 24, qm::text::FontRole::Display);
    line->name = "maker_line";
    line->set_color(Color{1, 1, 1, 0.8f});
    line->h_align = ui::HAlign::Center;
    line->set_rect(0, H - 110, W, 40);

    // ---- the splash, over it ----
    auto* splash = root.add<ui::Panel>(ui::StyleBox::flat(NAVY));
    splash->name = "splash";
    splash->set_full_rect();
    splash_ = splash;
    emblem_ = splash->add<ui::TextureRect>(brand::emblem(360), ui::TextureRect::Fit::Keep);
    emblem_->name = "emblem";
    emblem_->set_rect(W * 0.5f - EMBLEM * 0.5f, H * 0.5f - 190 - EMBLEM * 0.5f, EMBLEM, EMBLEM);
    emblem_->pivot_center = true;
    emblem_->scale = {0.2f, 0.2f};
    emblem_->rotation = -0.6f;
    maker_ = splash->add<ui::Label>(MAKER, 92, qm::text::FontRole::Display);
    maker_->name = "maker";
    maker_->set_color(ui::WHITE);
    maker_->h_align = ui::HAlign::Center;
    maker_->set_rect(0, H * 0.5f + 40, W, 120);
    maker_->pivot_center = true;
    maker_->modulate.a = 0;
    maker_->scale = {0.8f, 0.8f};
    maker_sub_ = splash->add<ui::Label>(MAKER_SUB, 44, qm::text::FontRole::Display);
    maker_sub_->name = "maker_sub";
    maker_sub_->set_color(GOLD);
    maker_sub_->h_align = ui::HAlign::Center;
    maker_sub_->set_rect(0, H * 0.5f + 170, W, 60);
    maker_sub_->modulate.a = 0;

    // The pop, then the name, then "G A M E S"; the loading screen comes at the end.
    auto tw = tweens_.create();
    // Steps run one after another and parallel() joins the step before it: the pop takes 0 to 0.7
    // s, the name 0.7 to 1.0 s and the line under it 1.0 to 1.3 s. That ends before STILL at 1.35
    // s, so the load falls on a still picture; a longer step here needs a later STILL.
    tw->prop(ui::tw::scale(emblem_), {1.0f, 1.0f}, float(POP), Trans::Back, Ease::Out);
    tw->parallel().prop(ui::tw::rotation(emblem_), 0.0f, float(POP), Trans::Back, Ease::Out);
    tw->prop(ui::tw::opacity(maker_), 1.0f, float(TEXT_FADE));
    tw->parallel().prop(ui::tw::scale(maker_), {1.0f, 1.0f}, float(TEXT_FADE), Trans::Quad,
                        Ease::Out);
    tw->prop(ui::tw::opacity(maker_sub_), 1.0f, float(TEXT_FADE));
}

void Intro::resize(int w, int h) {
    cfg_.view_w = w;
    cfg_.view_h = h;
    ui_->set_window(w, h);
}

bool Intro::input(const qm::InputEvent& e) {
    if (phase_ == "go" || finished_) return false;
    using qm::InputType;
    if (e.type == InputType::Resize) {
        resize(e.w, e.h);
        // Reported as unused, so that whatever else handles events can learn of the new size too.
        return false;
    }
    // A tap or a click anywhere cuts the splash short; nothing cuts the loading short.
    if (phase_ == "logo" && (e.type == InputType::TouchDown || e.type == InputType::MouseDown)) {
        start_loading();
        return true;
    }
    ui_->input(e);
    // The screen covers the harbour while it is up: nothing reaches what lies beneath.
    return true;
}

void Intro::start_loading() {
    // Both a tap and the clock lead here; the phase check lets the first one win and keeps a
    // second fade from starting.
    if (phase_ != "logo") return;
    phase_ = "loading";
    loading_->visible = true;
    auto tw = tweens_.create();
    tw->prop(ui::tw::opacity(loading_), 1.0f, float(FADE));
    tw->call([this] { splash_->visible = false; });
}

// Makes the first attempt at the harbour and records how it went. load_tried_ is set before the
// call, so update() does not repeat it; a failure is left in load_failed_ for update_loading() to
// retry.
void Intro::prepare() {
    load_tried_ = true;
    if (introshot_) {
        // --introshot ends before the harbour: nothing is made (so nothing can save), and the
        // bar climbs as if it had been.
        loaded_ = true;
        return;
    }
    // loaded_ lets the bar rise and by_host_ permits show: they differ under --introshot, where
    // the bar climbs though there is no harbour. A missing load callback counts as a failure.
    loaded_ = by_host_ = host_.load && host_.load();
    load_failed_ = !loaded_;
}

void Intro::update(double dt) {
    if (finished_) return;
    t_ += dt;
    warm_ = false;
    // An automated run does it all in one update: prepare, show, finish. It finishes even when the
    // load failed, with harbour_shown() then still false.
    if (phase_ == "go") {
        if (!load_tried_) prepare();
        if (by_host_ && host_.show) {
            host_.show();
            shown_harbour_ = true;
        }
        finished_ = true;
        return;
    }
    tweens_.update(float(dt));
    if (phase_ == "logo" && t_ >= SPLASH) start_loading();
    // Waits for 1.35 s during the splash; after a tap the phase has left "logo", so the load comes
    // in the next update, however early the tap.
    if (!load_tried_ && (phase_ != "logo" || t_ >= STILL)) {
        prepare();
        if (by_host_ && !warmed_) warm_ = warmed_ = true;
    }
    if (phase_ == "loading") update_loading(dt);
    // handover_frame_ is -1 until hand_over() sets it to 0, then it counts updates, not seconds.
    // The bar covers its last 8 % in 24 of them: at frame 12, f is 0.92 + 0.08 * 12 / 24 = 0.96,
    // and at frame 24 it is 1. Then the whole root fades, and the end of that tween sets
    // finished_.
    if (handover_frame_ >= 0 && handover_frame_ < HANDOVER_FRAMES) {
        ++handover_frame_;
        const double f = HOLD + (1 - HOLD) * double(handover_frame_) / HANDOVER_FRAMES;
        bar_->value = float(f * 100);
        bar_->set_label(pct(f));
        if (handover_frame_ == HANDOVER_FRAMES && !fading_out_) {
            fading_out_ = true;
            auto tw = tweens_.create();
            tw->prop(ui::tw::opacity(&ui_->root()), 0.0f, float(FADE));
            tw->call([this] { finished_ = true; });
        }
    }
    if (introshot_) {
        if (shots_taken_ < SHOT_AT.size() && t_ >= SHOT_AT[shots_taken_]) {
            const int n = int(std::lround(SHOT_AT[shots_taken_] * 10));
            shot_due_ = qm::files::join(cfg_.shots_dir, "intro_" + std::to_string(n) + ".png");
            ++shots_taken_;
        } else if (shots_taken_ == SHOT_AT.size() && shot_due_.empty()) {
            // Waits until take_shot() has emptied shot_due_, so the run does not end with the last
            // path uncollected.
            quit_ = true;
        }
    }
    ui_->update(float(dt));
}

// Rounds down, so 100% appears when the bar is full. The tiny addition makes up for binary
// fractions: 0.29 * 100 comes out just below 29 and would otherwise read 28%.
std::string Intro::pct(double f) const {
    return std::to_string(int(std::floor(f * 100 + 1e-9))) + "%";
}

// True when the updater gives no reason to wait, which includes states not named here.
// update_loading() calls it right after setting its own percentage, so a label set here replaces
// that one.
bool Intro::check_clear() {
    const std::string st = up_ ? up_->state() : "off";
    if (st == "checking") {
        bar_->set_label(g_.L("Güncelleme kontrol ediliyor…", "Checking for updates…"));
        return false;
    }
    if (st == "downloading") {
        const double p = up_->progress();
        bar_->value = float(p * 100);
        bar_->set_label(g_.L("Güncelleniyor…", "Updating…") + " " + pct(p));
        tip_->set_text(g_.L("Yeni sürüm indiriliyor", "Downloading the new version") + " (" +
                       std::to_string(qm::js::i64(up_->remote(), "build", 0)) + ")");
        return false;
    }
    if (st == "ready") {
        prompt(
            g_.L("Yeni sürüm hazır! ✓", "New version ready! ✓"),
            g_.L("Oyunu yeniden başlat", "Restart the game"), [this] { up_->restart(); }, "");
        return false;
    }
    if (st == "apk" && !later_) {
        prompt(
            g_.L("Uygulamanın yeni sürümü var.\nİndirip \"Yükle\"ye dokun.",
                 "A new version of the app is out.\nDownload it and tap \"Install\"."),
            g_.L("İndir", "Download"), [this] { up_->open_apk(); }, g_.L("Sonra", "Later"));
        return false;
    }
    return true;
}

void Intro::update_loading(double dt) {
    // 1. The icon floats and rocks.
    icon_->pos.y = icon_y_ + 14.0f * float(std::sin(3 * t_));
    icon_->rotation = 0.05f * float(std::sin(2 * t_));
    // 2-3. The bar rises at most 90 % a second and waits at 92 % until the hand-over. Under a
    // prompt or the choice it keeps counting, so the hand-over follows them without a wait.
    const double real = loaded_ ? 1.0 : 0.0;
    // Until the load is done, real * HOLD is 0 and keeps the bar at 0; afterwards it climbs to
    // 0.92 in about 0.92 / 0.9 = 1.02 s.
    shown_ = std::min(real * HOLD, shown_ + RISE * dt);
    if (column_) return;  // a prompt or the choice is up: the bar stays as it was left
    bar_->value = float(shown_ * 100);
    bar_->set_label(pct(shown_));
    const bool clear = check_clear();
    // check_clear() may just have put up a prompt; then neither the hand-over nor the retry below
    // runs.
    if (column_) return;
    // 4. Ready, loaded and clear: the choice, or straight to the hand-over.
    if (shown_ >= HOLD - 1e-9 && loaded_ && clear) {
        if (qm::js::boolean(qm::js::at(g_.s, "aq"), "open", false))
            choose();
        else
            hand_over();
        return;
    }
    // 5. A failed preparation: the harbour is made directly, as the last resort.
    if (load_failed_) {
        // Cleared first, and load is called directly instead of through prepare(), which would set
        // the flag again: so there is one retry, not one in every frame.
        load_failed_ = false;
        loaded_ = by_host_ = host_.load && host_.load();
        if (!loaded_) {
            // Nothing to hand over to: leave the way open rather than hang on the bar.
            finished_ = true;
        }
    }
}

void Intro::prompt(const std::string& text, const std::string& main, std::function<void()> on_main,
                   const std::string& later) {
    if (column_) return;  // made once; a second request is ignored
    bar_->value = 100;
    bar_->set_label("");
    tip_->set_text(text);
    const qm::ui::Vec2 c = ui_->canvas_size();
    auto* col = loading_->add<ui::Control>();
    col->name = "prompt";
    col->set_rect(c.x * 0.5f - 230, c.y * 0.5f + 220, 460, 220);
    column_ = col;
    auto* b = big_button(col, main, GREEN, 460, 92);
    b->name = "prompt_main";
    b->set_rect(0, 0, 460, 92);
    b->pressed.connect([fn = std::move(on_main)] {
        if (fn) fn();
    });
    if (!later.empty()) {
        auto* l = big_button(col, later, BLUE, 460, 92);
        l->name = "prompt_later";
        l->set_rect(0, 116, 460, 92);
        l->pressed.connect([this] {
            // later_ makes check_clear() pass "apk" from now on, and the null column_ lets
            // update_loading() go on. The column is queued for freeing instead of deleted on the
            // spot, because this call comes from a button inside it.
            later_ = true;
            column_->visible = false;
            column_->queue_free();
            column_ = nullptr;
        });
    }
}

void Intro::choose() {
    phase_ = "choose";
    bar_->visible = false;
    tip_->set_text(g_.L("Nereye gidelim, Kaptan?", "Where to, Captain?"));
    const qm::ui::Vec2 c = ui_->canvas_size();
    auto* col = loading_->add<ui::Control>();
    col->name = "choice";
    col->set_rect(c.x * 0.5f - 260, c.y * 0.5f + 200, 520, 240);
    column_ = col;
    auto pick = [this](bool aquarium) {
        // hand_over() sets the phase to "done", so a second press on either button does nothing.
        if (phase_ != "choose") return;
        // Set before hand_over() calls show, so the mark is already there when the harbour is put
        // in place.
        if (aquarium) g_.set_mark("start_aq", true);
        column_->visible = false;
        bar_->visible = true;
        hand_over();
    };
    auto* h = big_button(col, std::string("🎣 ") + TITLE, GREEN, 520, 100);
    h->name = "choose_harbour";
    h->set_rect(0, 0, 520, 100);
    h->pressed.connect([pick] { pick(false); });
    auto* a = big_button(col, "🐠 " + g_.L("AKVARYUM", "AQUARIUM"), TEAL, 520, 100);
    a->name = "choose_aquarium";
    a->set_rect(0, 128, 520, 100);
    a->pressed.connect([pick] { pick(true); });
}

// Puts the harbour in place first and then starts the frame counter, so the scene is there beneath
// when the screen fades. Without a real load, as under --introshot, show is skipped and the bar
// still runs to its end.
void Intro::hand_over() {
    phase_ = "done";
    if (!loaded_) prepare();
    if (by_host_ && host_.show && !shown_harbour_) {
        host_.show();
        shown_harbour_ = true;
    }
    handover_frame_ = 0;
}

void Intro::draw(qm::DrawList2D& out) {
    if (phase_ == "go" || finished_) return;
    ui_->layout();
    ui_->draw(out);
}

std::string Intro::take_shot() {
    std::string s;
    s.swap(shot_due_);
    return s;
}

// The null checks here and below serve the "go" phase, where build() never ran.
std::string Intro::bar_label() const {
    return bar_ ? bar_->label() : "";
}
std::string Intro::tip() const {
    return tip_ ? tip_->text() : "";
}
bool Intro::bar_visible() const {
    return bar_ && bar_->visible;
}
