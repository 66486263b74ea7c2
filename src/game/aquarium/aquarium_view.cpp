// The aquarium view's controls, its finger on the glass and the animation of what moves in the
// tank. The drawing is in aquarium_draw.cpp.
#include "game/aquarium/aquarium_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "game/aquarium/aquarium.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"

namespace ui = qm::ui;
namespace js = qm::js;
namespace k = Aq::key;
using Color = qm::ui::Color;

namespace {

// The top bar spans y 18 to 102, so the info line at 112 starts 10 px below it.
constexpr float AQV_TOP_Y = 18, AQV_TOP_H = 84;
constexpr float AQV_INFO_Y = 112;
constexpr float AQV_GAP = 16;
// Facing runs from -1 to 1, so a full turn at this rate takes half a second.
constexpr double AQV_TURN_RATE = 4.0;  // facing change per second while turning
constexpr float AQV_TURN_FROM = 6.0f;  // px/s sideways before a fish turns
constexpr float AQV_CHASE = 2.2f;      // pellet chase speed over the wandering speed
constexpr float AQV_EASE = 2.0f;       // velocity easing rate per second
constexpr double AQV_SPARK_LIFE = 1.3;
constexpr float AQV_SPARK_RISE = 90.0f;  // px/s
// The bubble count is the base plus a share per filter level: level 2 gives 10 + 6 * 2 = 22.
constexpr int AQV_BUBBLES = 10, AQV_BUBBLES_PER_FILTER = 6;

struct AqvButtonLook {
    Color bg, dk;
};
// Indexed by the same number as buttons_, so the rows must stay in the order of the Btn values.
constexpr AqvButtonLook AQV_BUTTON_LOOK[AquariumView::BUTTONS] = {
    {Hud::C_GREEN, Hud::C_GREEN_DK},       {Hud::C_SEA, Hud::C_SEA_DK},
    {Hud::C_GOLD, Hud::C_GOLD_DK},         {Hud::C_BLUE, Hud::C_BLUE_DK},
    {Hud::C_PURPLE, Color::hex(0x5E2A94)}, {Color::hex(0xFF8A3D), Color::hex(0x9C3D12)},
};

// Squared length is enough to compare distances and saves a square root per pellet.
float aqv_len2(AquariumView::Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

}  // namespace

// Keeps a reference to the aquarium, which must outlive the view. The child controls are made
// later by build(), so the layout and text methods check their pointers before use.
AquariumView::AquariumView(Aquarium& aq) : aq_(aq) {
    name = "aquarium";
    filter = ui::InputFilter::Stop;
    set_full_rect();
    visible = false;
}

AquariumView::~AquariumView() = default;

// ---- geometry ----------------------------------------------------------------------------------

qm::ui::Rect AquariumView::water() const {
    // Until the view has a size of its own, the HUD canvas stands in for it. The minimums of 100
    // and 200 below keep the water from collapsing on a tiny screen.
    const float w = size.x > 0 ? size.x : aq_.hud.canvas_w();
    const float h = size.y > 0 ? size.y : aq_.hud.canvas_h();
    return {WATER_SIDE, WATER_TOP, std::max(100.0f, w - 2 * WATER_SIDE),
            std::max(200.0f, h - WATER_TOP - WATER_BOTTOM)};
}

float AquariumView::sand_y() const {
    const ui::Rect w = water();
    return w.y + w.h - SAND;
}

float AquariumView::length_of(std::string_view species, double growth) {
    return float(Aq::species(species).size * (0.38 + 0.62 * std::clamp(growth, 0.0, 1.0)));
}

// ---- controls ----------------------------------------------------------------------------------

void AquariumView::build() {
    Hud& h = aq_.hud;
    Game& g = aq_.g;
    back_btn_ = h.add_button(this, h.make_button("⚓ " + g.L("LİMAN", "HARBOUR"), Hud::C_SEA,
                                                 Hud::C_SEA_DK, ui::WHITE, 28));
    back_btn_->pressed.connect([this] { aq_.close_view(); });

    title_ = "🐠 " + g.L("AKVARYUM", "AQUARIUM");
    title_label_ = h.add_title(this, title_, 40);

    ui::StyleBox pill = ui::StyleBox::flat(Color::hex(0x0F2347, 0.85f), 40);
    pill.set_border(4, Hud::C_OUT);
    pill.set_margins(12, 6, 16, 6);
    coin_pill_ = add<ui::PanelBox>(pill);
    coin_pill_->filter = ui::InputFilter::Ignore;
    auto* row = coin_pill_->add<ui::HBox>(8);
    auto* pic = row->add<ui::TextureRect>(h.coin_tex);
    pic->custom_min = {44, 44};
    pic->fill_v = ui::SizeFlag::Center;
    coin_label_ = h.add_title(row, "0", 34);
    coin_label_->fill_v = ui::SizeFlag::Center;

    info_label_ = h.add_title(this, "", 26, ui::WHITE, 8);
    info_label_->h_align = ui::HAlign::Center;

    // The buttons start without text; refresh_texts() writes their captions.
    for (int b = 0; b < BUTTONS; ++b) {
        buttons_[size_t(b)] = h.add_button(
            this, h.make_button("", AQV_BUTTON_LOOK[b].bg, AQV_BUTTON_LOOK[b].dk, ui::WHITE, 30));
    }
    buttons_[FEED]->pressed.connect([this] { aq_.feed(); });
    buttons_[CLEAN]->pressed.connect([this] { aq_.toggle_scrub(); });
    buttons_[TILL]->pressed.connect([this] { aq_.collect_till(); });
    buttons_[FISH]->pressed.connect([this] { aq_.fill_fish(); });
    buttons_[SHOP]->pressed.connect([this] { aq_.fill_shop(); });
    buttons_[HELP]->pressed.connect([this] { aq_.fill_help(); });

    // Pebbles and algae spots stay where they are from opening to opening.
    qm::Rng r(0x9EBB1E5ull);
    // The fixed seed gives the same layout only while the draws keep their number and order.
    // Changing the pebble count or the values drawn per pebble would also move the algae, which
    // continue the same sequence.
    pebbles_.clear();
    const Color stones[] = {Color::hex(0xB59B74), Color::hex(0x8C7A63), Color::hex(0xD9C7A4),
                            Color::hex(0x6F8FA0), Color::hex(0xA8866A)};
    for (int i = 0; i < 26; ++i)
        pebbles_.push_back({float(r.randf()), float(r.range(8.0, 44.0)), float(r.range(4.0, 11.0)),
                            stones[r.index(5)]});
    algae_.clear();
    for (int i = 0; i < 16; ++i)
        algae_.push_back(
            {float(r.range(0.03, 0.97)), float(r.range(0.04, 0.9)), float(r.range(26.0, 70.0))});
    place_controls();
}

// Runs from build() and again on every animate(), so the controls follow a changed view size or a
// changed text width. Everything is worked out afresh from the current size, so repeating it does
// no harm.
void AquariumView::place_controls() {
    const float w = size.x > 0 ? size.x : aq_.hud.canvas_w();
    const float h = size.y > 0 ? size.y : aq_.hud.canvas_h();
    if (back_btn_) {
        back_btn_->custom_min = {240, AQV_TOP_H};
        back_btn_->size = back_btn_->custom_min;
        back_btn_->pos = {AQV_GAP + 4, AQV_TOP_Y};
    }
    if (title_label_) {
        const Vec2 ms = title_label_->min_size();
        title_label_->size = ms;
        title_label_->pos = {std::round((w - ms.x) * 0.5f), AQV_TOP_Y + (AQV_TOP_H - ms.y) * 0.5f};
    }
    if (coin_pill_) {
        const Vec2 ms = coin_pill_->min_size();
        coin_pill_->size = ms;
        // Anchored by its right edge, so the pill grows to the left as the coin number gets
        // longer.
        coin_pill_->pos = {w - AQV_GAP - 4 - ms.x, AQV_TOP_Y + (AQV_TOP_H - ms.y) * 0.5f};
    }
    if (info_label_) {
        const Vec2 ms = info_label_->min_size();
        info_label_->size = {w, ms.y};
        info_label_->pos = {0, AQV_INFO_Y};
    }
    // Three columns share the width with four gaps. At w = 720 each is (720 - 64) / 3, about 218.7
    // px. The two rows share the strip under the water with three gaps in the same way.
    const float col_w = (w - 4 * AQV_GAP) / 3.0f;
    const float row_h = (WATER_BOTTOM - 3 * AQV_GAP) / 2.0f;
    for (int b = 0; b < BUTTONS; ++b) {
        ui::Button* btn = buttons_[size_t(b)];
        if (!btn) continue;
        // Buttons fill row by row: number 4 lands in column 1, row 1.
        const int c = b % 3, r = b / 3;
        btn->custom_min = {col_w, row_h};
        btn->size = btn->custom_min;
        btn->pos = {AQV_GAP + float(c) * (col_w + AQV_GAP),
                    h - WATER_BOTTOM + AQV_GAP + float(r) * (row_h + AQV_GAP)};
    }
}

// A point 30 px over the middle of the button's top edge, or the origin when the button has not
// been built.
AquariumView::Vec2 AquariumView::above(Btn b) const {
    const ui::Button* btn = buttons_[size_t(b)];
    if (!btn) return {0, 0};
    return {btn->pos.x + btn->size.x * 0.5f, btn->pos.y - 30};
}

std::string AquariumView::button_text(Btn b) const {
    return btn_text_[size_t(b)];
}

// Rebuilds the texts from the game state but touches a control only when its text differs, so it
// can be called freely after any change.
void AquariumView::refresh_texts() {
    Game& g = aq_.g;
    const qm::Json& a = g.aq();
    const int n = int(js::len(js::at(a, k::FISH)));
    const int eggs = int(js::len(js::at(a, k::EGGS)));
    const double dirt = std::clamp(js::num(a, k::DIRT, 0.0), 0.0, 1.0);
    // The upper limit is inclusive: dirt exactly at DIRTY still reads as cloudy.
    const std::string water = dirt < Aq::CLEAN_BELOW ? g.L("temiz", "clean")
                              : dirt <= Aq::DIRTY    ? g.L("bulanık", "cloudy")
                                                     : g.L("KİRLİ!", "DIRTY!");
    std::string info = "🐟 " + std::to_string(n) + "/" + std::to_string(g.aq_capacity()) +
                       "   🥚 " + std::to_string(eggs) + "   🍤 " +
                       std::to_string(std::max<int64_t>(0, js::i64(a, k::FOOD, 0))) + "   💧 " +
                       water;
    if (const int hungry = g.aq_hungry(); hungry > 0)
        info += "   " + qm::subst(g.L("😟 %d aç", "😟 %d hungry"), {std::to_string(hungry)});
    if (info != info_) {
        info_ = info;
        if (info_label_) info_label_->set_text(info_);
    }
    // Entries follow the Btn order, since the loop below pairs them with buttons_ by index. The
    // till is floored, so 12.9 shows as 12, and a negative amount shows as 0.
    const std::array<std::string, BUTTONS> texts = {
        "🍤 " + g.L("YEM AT", "FEED"),
        aq_.scrubbing() ? "✓ " + g.L("BİTTİ", "DONE") : "🧽 " + g.L("TEMİZLE", "CLEAN"),
        "🎟 +" + g.money(std::floor(std::max(0.0, js::num(a, k::TILL, 0.0)))),
        "📋 " + g.L("BALIKLAR", "FISH"),
        "🛒 " + g.L("MAĞAZA", "SHOP"),
        "❔ " + g.L("NASIL?", "HOW?"),
    };
    for (int b = 0; b < BUTTONS; ++b) {
        if (texts[size_t(b)] == btn_text_[size_t(b)]) continue;
        btn_text_[size_t(b)] = texts[size_t(b)];
        if (buttons_[size_t(b)]) buttons_[size_t(b)]->set_text(btn_text_[size_t(b)]);
    }
    // Makes the next animate() see a different coin count and write the coin label again.
    coins_shown_ = -1;
}

// Drops everything that moves and any touch in progress. With fish_ empty, sync_fish() spawns each
// fish at a new random place; animate() refills the bubbles.
void AquariumView::reset() {
    fish_.clear();
    pellets_.clear();
    sparks_.clear();
    bubbles_.clear();
    finger_ = -1;
    sponge_ = false;
    sync_fish();
}

// ---- the finger on the glass -------------------------------------------------------------------

bool AquariumView::on_pointer(const ui::PointerEvent& e) {
    // One finger is followed at a time. Every event is reported as handled, including those of
    // other fingers.
    switch (e.type) {
        case ui::PointerEvent::Down:
            if (finger_ >= 0) return true;
            finger_ = e.pointer;
            finger_down(e.local);
            return true;
        case ui::PointerEvent::Move:
            if (e.pointer == finger_) finger_move(e.local);
            return true;
        case ui::PointerEvent::Up:
            if (e.pointer == finger_) finger_up(e.local);
            return true;
        case ui::PointerEvent::Cancel:
            // A cancelled touch just lets go of the finger without going through finger_up(), so
            // it never counts as a tap.
            if (e.pointer == finger_) finger_ = -1;
            return true;
    }
    return true;
}

void AquariumView::finger_down(Vec2 p) {
    // When called directly rather than through on_pointer(), no finger is set yet; without one,
    // finger_move() and finger_up() would return at once.
    if (finger_ < 0) finger_ = 0;
    down_at_ = last_at_ = p;
    dragged_ = 0;
    sponge_ = aq_.scrubbing() && water().contains(p);
}

// Adds up the length of the path, not the distance from the start: 30 px out and 30 px back makes
// 60, which counts as dragging even though the finger ended where it began.
void AquariumView::finger_move(Vec2 p) {
    if (finger_ < 0) return;
    const float d = (p - last_at_).length();
    // Updated outside the water too, so a finger coming back in scrubs only for its last step, not
    // for the whole detour.
    last_at_ = p;
    dragged_ += d;
    if (aq_.scrubbing() && water().contains(p)) {
        sponge_ = true;
        aq_.scrub(d);
    }
}

// A tap on the tank is a release in the water, outside scrubbing, after a path no longer than
// PRESS_SLOP. The finger is released first, so the view is ready for a new touch whatever
// press_tank() does.
void AquariumView::finger_up(Vec2 p) {
    if (finger_ < 0) return;
    finger_ = -1;
    sponge_ = false;
    if (aq_.scrubbing() || dragged_ > PRESS_SLOP) return;
    if (water().contains(p)) aq_.press_tank(p.x, p.y);
}

// ---- what moves --------------------------------------------------------------------------------

AquariumView::Vec2 AquariumView::random_goal(float margin) {
    const ui::Rect w = water();
    // The caller passes the fish's length as margin. For a fish too long for the tank, bottom
    // could end up above top; the max on the return line keeps the range in order.
    const float top = w.y + 40 + margin, bottom = sand_y() - 10 - margin * 0.5f;
    return {float(rng_.range(w.x + margin, w.x + w.w - margin)),
            float(rng_.range(top, std::max(top + 1, bottom)))};
}

AquariumView::Swimmer AquariumView::spawn(int64_t uid, std::string_view species, double growth) {
    Swimmer s;
    s.uid = uid;
    s.length = length_of(species, growth);
    s.pos = random_goal(s.length);
    s.goal = random_goal(s.length);
    s.goal_t = rng_.range(3.0, 7.0);
    s.phase = float(rng_.range(0.0, 6.28));
    s.facing = rng_.randf() < 0.5 ? -1.0f : 1.0f;
    return s;
}

// Brings fish_ in line with the saved list, in the same order. Swimmers are matched by uid, so a
// fish that stays keeps its position and speed, a new one is spawned and a missing one is dropped.
void AquariumView::sync_fish() {
    const qm::Json& list = js::at(aq_.g.aq(), k::FISH);
    const size_t n = list.is_array() ? list.size() : 0;
    // The usual case on each frame: same count and same uids in the same order, so nothing is
    // rebuilt.
    bool same = fish_.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = fish_[i].uid == js::i64(list[i], k::F_UID, 0);
    if (same) return;
    std::vector<Swimmer> next;
    next.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const qm::Json& f = list[i];
        const int64_t uid = js::i64(f, k::F_UID, 0);
        auto it = std::find_if(fish_.begin(), fish_.end(),
                               [uid](const Swimmer& s) { return s.uid == uid; });
        next.push_back(it != fish_.end() ? *it
                                         : spawn(uid, js::str(f, k::F_SP, ""), aq_.g.aq_growth(f)));
    }
    fish_ = std::move(next);
}

// Puts a fish at a given point and stops it there. Syncing first lets it find a fish just added to
// the game state. As the goal equals the position, move_fish() picks a new goal on its next step
// unless the fish goes after a pellet.
bool AquariumView::place(int64_t uid, Vec2 at) {
    sync_fish();
    for (Swimmer& s : fish_)
        if (s.uid == uid) {
            s.pos = at;
            s.vel = {0, 0};
            s.goal = at;
            s.goal_t = 7;
            return true;
        }
    return false;
}

void AquariumView::drop_pellets(int n) {
    const ui::Rect w = water();
    for (int i = 0; i < n; ++i) {
        Pellet p;
        // Pellets start 8 to 38 px below the top of the water, at least 40 px from the sides.
        p.pos = {float(rng_.range(w.x + 40, w.x + w.w - 40)),
                 float(w.y + 8 + rng_.range(0.0, 30.0))};
        p.vy = float(rng_.range(30.0, 60.0));
        p.wobble = float(rng_.range(0.0, 6.28));
        pellets_.push_back(p);
    }
}

// Only queues the text; animate() lifts it, ages it and removes it.
void AquariumView::spark(Vec2 at, std::string text, Color color, int size) {
    sparks_.push_back({std::move(text), at, color, size, 0.0});
}

// Relies on sync_fish() having just run, because fish_[i] and list[i] are taken to be the same
// fish.
void AquariumView::move_fish(double dt) {
    Game& g = aq_.g;
    const qm::Json& list = js::at(g.aq(), k::FISH);
    const ui::Rect w = water();
    const float fdt = float(dt);
    bool ate = false;
    for (size_t i = 0; i < fish_.size(); ++i) {
        Swimmer& s = fish_[i];
        const qm::Json& f = js::at(list, i);
        const std::string_view sp = Aq::species(js::str(f, k::F_SP, "")).id;
        s.length = length_of(sp, g.aq_growth(f));
        const float speed = 60.0f + 0.5f * s.length;
        const double full = js::num(f, k::F_FULL, 0.0);

        Vec2 want{0, 0};
        // An index equal to the pellet count means no target. A fish at least 95% full keeps it
        // that way and ignores the food.
        size_t target = pellets_.size();
        if (full < 0.95) {
            float best = 0;
            for (size_t p = 0; p < pellets_.size(); ++p) {
                const float d = aqv_len2(pellets_[p].pos - s.pos);
                // The first pellet is taken whatever its distance; later ones must be strictly
                // nearer, so a tie goes to the earlier pellet.
                if (target == pellets_.size() || d < best) target = p, best = d;
            }
        }
        if (target < pellets_.size()) {
            const Vec2 d = pellets_[target].pos - s.pos;
            const float l = d.length();
            // The check avoids dividing by a distance of almost zero. A fish 100 px long wanders
            // at 110 px/s and chases at 242.
            if (l > 0.01f) want = d * (AQV_CHASE * speed / l);
            // Reach grows with the fish: 40 px at length 100. The pellet is erased at once, so the
            // next fish in the loop cannot eat it too, and it is gone even when aq_eat() returns
            // false.
            if (l < 10.0f + 0.3f * s.length) {
                pellets_.erase(pellets_.begin() + std::ptrdiff_t(target));
                if (g.aq_eat(s.uid)) {
                    spark({s.pos.x, s.pos.y - 0.4f * s.length}, "♥", Color::hex(0xFF6FA8), 34);
                    ate = true;
                }
            }
        } else {
            s.goal_t -= dt;
            const Vec2 d = s.goal - s.pos;
            const float l = d.length();
            // On the step that picks a new goal, want stays zero, so the fish slows slightly
            // before setting off again.
            if (s.goal_t <= 0 || l < 20.0f) {
                s.goal = random_goal(s.length);
                s.goal_t = rng_.range(3.0, 7.0);
            } else {
                want = d * (speed / l);
            }
        }
        // Capped at 1 so that a long frame cannot overshoot the wanted velocity; from half a
        // second up the fish takes it over directly.
        const float ease = std::min(1.0f, AQV_EASE * fdt);
        s.vel = s.vel + (want - s.vel) * ease;
        s.pos = s.pos + s.vel * fdt;
        // Inside the water, above the sand.
        const float mx = 0.5f * s.length + 6.0f;
        const float my = 0.5f * s.length * float(Aq::species(sp).h) + 6.0f;
        s.pos.x = std::clamp(s.pos.x, w.x + mx, w.x + w.w - mx);
        // The inner max keeps the lower bound from exceeding the upper one, which std::clamp
        // requires, when a fish is too tall for the water.
        s.pos.y = std::clamp(s.pos.y, w.y + my, std::max(w.y + my, sand_y() - my));
        // The swim phase advances 4 per second at rest, 12 at wandering speed and at most 16 when
        // chasing.
        s.phase += fdt * (4.0f + 8.0f * std::min(1.5f, s.vel.length() / speed));
        // Slow sideways drift leaves the facing alone, so a nearly still fish does not flip back
        // and forth. The min and max below stop the turn exactly at -1 or 1.
        if (std::fabs(s.vel.x) > AQV_TURN_FROM) {
            const float aim = s.vel.x > 0 ? 1.0f : -1.0f;
            const float step = float(AQV_TURN_RATE * dt);
            s.facing =
                aim > s.facing ? std::min(aim, s.facing + step) : std::max(aim, s.facing - step);
        }
    }
    // Once after the loop rather than per bite, since eating can change the food and hunger shown.
    if (ate) refresh_texts();
}

// One frame of the tank. The fish are synced before they move, and they move before the pellets
// age, so a pellet can still be eaten on the frame it would expire.
void AquariumView::animate(double dt) {
    // Written as a negated test so that NaN is caught along with zero and negative steps. With dt
    // 0 nothing advances, but the controls and fish are still brought up to date.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    t_ += dt;
    place_controls();
    sync_fish();
    move_fish(dt);

    const ui::Rect w = water();
    const float floor_y = sand_y() + 6;
    for (size_t i = 0; i < pellets_.size();) {
        Pellet& p = pellets_[i];
        p.age += dt;
        if (p.age >= PELLET_LIFE) {
            // Erasing shifts the next pellet into slot i, so i must not advance here.
            pellets_.erase(pellets_.begin() + std::ptrdiff_t(i));
            continue;
        }
        // A pellet sinks and sways until it lies 6 px below the sand line. After that it stays put
        // but keeps ageing.
        if (p.pos.y < floor_y) {
            p.pos.y = std::min(floor_y, p.pos.y + p.vy * float(dt));
            p.pos.x += float(std::sin(p.age * 3.0 + p.wobble) * 14.0 * dt);
            p.pos.x = std::clamp(p.pos.x, w.x + 8, w.x + w.w - 8);
        }
        ++i;
    }

    // Bubbles: more with a better filter, rising from the sand and from the filter's outlet.
    const int filter = Aq::filter_level(js::i64(aq_.g.aq(), k::FILTER, 0));
    const size_t want = size_t(AQV_BUBBLES + AQV_BUBBLES_PER_FILTER * filter);
    auto respawn = [&](Bubble& b, bool anywhere) {
        // With a filter, about half the bubbles rise in a narrow column some 60 px from the right
        // edge; the rest start anywhere along the sand.
        const bool outlet = filter > 0 && rng_.randf() < 0.5;
        b.pos.x = outlet ? w.x + w.w - 60 + float(rng_.range(-8.0, 8.0))
                         : float(rng_.range(w.x + 20, w.x + w.w - 20));
        b.pos.y = anywhere ? float(rng_.range(w.y, sand_y())) : sand_y() - 4;
        b.r = float(rng_.range(3.0, 9.0));
        b.speed = float(rng_.range(40.0, 95.0));
        b.phase = float(rng_.range(0.0, 6.28));
    };
    // New bubbles are scattered over the full height, so a fresh tank looks as if it had been
    // running. Those that reach the top restart just above the sand.
    while (bubbles_.size() < want) {
        bubbles_.emplace_back();
        respawn(bubbles_.back(), true);
    }
    if (bubbles_.size() > want) bubbles_.resize(want);
    for (Bubble& b : bubbles_) {
        b.pos.y -= b.speed * float(dt);
        b.pos.x += float(std::sin(t_ * 2.5 + b.phase) * 10.0 * dt);
        if (b.pos.y < w.y + b.r) respawn(b, false);
    }

    for (size_t i = 0; i < sparks_.size();) {
        sparks_[i].age += dt;
        if (sparks_[i].age >= AQV_SPARK_LIFE) {
            sparks_.erase(sparks_.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Over its life of 1.3 s a spark climbs about 117 px.
        sparks_[i].pos.y -= AQV_SPARK_RISE * float(dt);
        ++i;
    }

    const int64_t coins = js::i64(aq_.g.s, "coins", 0);
    // The amount is formatted only when it changes or after refresh_texts() has reset
    // coins_shown_.
    if (coins != coins_shown_) {
        coins_shown_ = coins;
        coins_ = aq_.g.money(double(coins));
        if (coin_label_) coin_label_->set_text(coins_);
    }
}
