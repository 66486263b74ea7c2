// The night's light in 15-second steps, the lanterns, the watchman's walk, and his screen.
#include "game/sea/night.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/meta/meta_text.h"
#include "game/sea/storm.h"
#include "game/view/actor.h"
#include "game/view/sea_view.h"
#include "game/view/world.h"

using qm::vec3;

namespace {

// What the night blends the scene toward at full darkness, and the dusk's sunset glow.
constexpr uint32_t NIGHT_SKY = 0x0B1636, SUNSET = 0xFF9A5A, NIGHT_HORIZON = 0x2A3B6B;
constexpr uint32_t MOON_SUN = 0x9DB4FF;
const qm::Color NIGHT_TINT = {0.42f, 0.5f, 0.82f, 1.0f};
constexpr float SUNSET_SHARE = 0.6f;
// Each drop is the fraction lost at full darkness, so at k = 1 the ambient light keeps 45 %, the
// exposure 62 % and the sun 32 % of the starting value.
constexpr float NIGHT_AMBIENT_DROP = 0.55f, NIGHT_EXPOSURE_DROP = 0.38f, NIGHT_SUN_DROP = 0.68f;
constexpr float LAMP_GLOW = 2.6f;
// The lighthouse burns by day too; at night it burns brighter and its beams turn.
constexpr float BEACON_DAY = 2.0f;
constexpr float BEAM_TURN = 0.6f;  // rad per second
constexpr float BEAMS_FROM = 0.05f;
// Measured against the darkness last applied, not last seen, so slow drift still adds up: with
// 0.300 applied, 0.306 is skipped and 0.311 is applied.
constexpr double NIGHT_K_STEP = 0.01;
constexpr float NIGHT_TINT_FROM = 0.01f;
constexpr int HUT_TAG_FONT = 60;
constexpr float HUT_TAG_BOB = 0.08f;
constexpr float LANTERN_R = 0.22f;
constexpr Hud::Color GUARD_BANNER = Hud::Color::hex(0x9DB4FF);

qm::Color night_col(uint32_t rgb) {
    return qm::hex(rgb);
}

qm::Color night_blend(const qm::Color& a, const qm::Color& b, float k) {
    // Without the clamp, a k outside 0 to 1 would push the colour past a or b.
    return a + (b - a) * std::clamp(k, 0.0f, 1.0f);
}

std::string guard_pct(double share) {
    return std::to_string(meta_text::whole_pct(share));
}

}  // namespace

Night::Night(Harbour& h) : h_(h), g_(h.game()), hud_(h.hud()) {
    qm::Scene& sc = h_.scene();
    // Six lantern posts, one lamp material for them all (their glow moves together), and the
    // hut with its own lamp over the door.
    qm::MaterialRef lamp = sea_view::lamp_material();
    // The shared lantern material must stay first in the list, because lamp_glow() reads the front
    // entry.
    lamps_.push_back(lamp);
    for (const glm::vec2& p : LANTERNS) {
        qm::Node* post = sea_view::lantern(sc, {p.x, 0.0f, p.y}, lamp);
        nodes_.push_back(post->handle());
        pools_.push_back(sea_view::light_pool(sc, post, {0, 0.04f, 0}, 2.6f)->handle());
        // Both ends are the same point, so the post's extent comes from LANTERN_R alone; the hut
        // below is given two different ends, x from 4.45 to 5.15.
        obstacles_.push_back({p.x, p.y, p.x, p.y, LANTERN_R});
    }
    qm::MaterialRef door_lamp = sea_view::lamp_material();
    lamps_.push_back(door_lamp);
    qm::Node* hut = sea_view::hut(sc, {HUT.x, 0.0f, HUT.y}, door_lamp);
    nodes_.push_back(hut->handle());
    pools_.push_back(sea_view::light_pool(sc, hut, {-0.28f, 0.05f, 1.4f}, 1.8f)->handle());
    obstacles_.push_back({HUT.x - 0.35, HUT.y, HUT.x + 0.35, HUT.y, 0.75});
    tag_ = Label3D(sc, sc.root(), {HUT.x, TAG_Y, HUT.y}, HUT_TAG_FONT, "guard_tag");
    tag_.set_text("🌙");
}

Night::~Night() {
    // The host was handed the address of this member in start(), so it has to let go of it before
    // the vector is destroyed.
    h_.remove_obstacles(&obstacles_);
    qm::Scene& sc = h_.scene();
    for (qm::NodeHandle n : nodes_) sc.queue_free(n);
    sc.queue_free(beams_);
    if (qm::Node* n = tag_.node()) sc.queue_free(n);
    if (guard_) guard_->remove();
}

void Night::start() {
    qm::Scene& sc = h_.scene();
    storm_ = h_.find<Storm>();
    h_.add_obstacles(&obstacles_);
    // These starting values must be read before anything here lights the scene. Each later blend
    // starts from them and writes over the scene's own fields; reading them back after that would
    // darken an already darkened scene.
    sky_ = sc.env.background == qm::Background::Sky;
    sky_top0_ = sc.env.sky.top;
    sky_horizon0_ = sc.env.sky.horizon;
    ambient0_ = sc.env.ambient_energy;
    exposure0_ = sc.env.exposure;
    sun0_ = sc.sun.energy;
    sun_color0_ = sc.sun.color;
    // Without a world or a lighthouse lamp the beams and the beacon keep their defaults, and the
    // checks in apply_lighting() and step() pass over them.
    if (World* w = h_.world(); w && w->lamp) {
        beams_ = sea_view::beams(sc, w->lamp->position())->handle();
        if (w->lamp->mesh) beacon_ = w->lamp->mesh->material;
    }
    // This comes after the starting light is stored, since _spawn_guard() may itself apply the
    // lighting from it.
    if (level() > 0) _spawn_guard();
    apply_lighting(true);
}

// ---- light ------------------------------------------------------------------------------------

double Night::sun_energy() const {
    // Until the first lighting k_ is -1; the max turns that into 0, which gives the full starting
    // sun instead of one brighter than it.
    return sun0_ * (1.0 - NIGHT_SUN_DROP * std::max(k_, 0.0));
}

float Night::lamp_glow() const {
    return lamps_.empty() ? 0.0f : lamps_.front()->emission_energy;
}

void Night::apply_lighting(bool force) {
    const double dk = darkness();
    if (!force && k_ >= 0.0 && std::fabs(dk - k_) < NIGHT_K_STEP) return;
    k_ = dk;
    const float k = float(dk);
    qm::Scene& sc = h_.scene();
    qm::Environment& env = sc.env;
    if (sky_) {
        env.sky.top = night_blend(sky_top0_, night_col(NIGHT_SKY), k);
        // The sine is 0 at both ends and 1 at k = 0.5, so the sunset shows only in between. At k =
        // 0.5 the horizon goes 60 % of the way to the sunset colour, then k * k takes it 25 % of
        // the way to the night horizon.
        const qm::Color dusk =
            night_blend(sky_horizon0_, night_col(SUNSET), SUNSET_SHARE * std::sin(qm::PI * k));
        env.sky.horizon = night_blend(dusk, night_col(NIGHT_HORIZON), k * k);
        // The distant fog is the horizon's colour: it darkens with it.
        env.fog.color = env.sky.horizon;
    }
    env.ambient_energy = ambient0_ * (1.0f - NIGHT_AMBIENT_DROP * k);
    env.exposure = exposure0_ * (1.0f - NIGHT_EXPOSURE_DROP * k);
    // A sea event dims the sun itself and gives it back to this value when it ends.
    if (!storm_ || storm_->phase() == Storm::Phase::Calm) sc.sun.energy = float(sun_energy());
    // Unlike its strength, the sun's colour is set during a sea event as well.
    sc.sun.color = night_blend(sun_color0_, night_col(MOON_SUN), k);
    env.tint =
        k > NIGHT_TINT_FROM ? night_blend({1, 1, 1, 1}, NIGHT_TINT, k) : qm::Color{1, 1, 1, 1};
    for (const qm::MaterialRef& m : lamps_) m->emission_energy = LAMP_GLOW * k;
    // Runs from 2.0 by day to 4.6 at full darkness.
    if (beacon_) beacon_->emission_energy = BEACON_DAY + LAMP_GLOW * k;
    for (qm::NodeHandle p : pools_)
        if (qm::Node* n = sc.get(p)) {
            n->visible = k > NIGHT_TINT_FROM;
            n->modulate = {k, k, k, 1.0f};
        }
    if (qm::Node* b = sc.get(beams_)) {
        b->visible = k > BEAMS_FROM;
        b->modulate = {k, k, k, k};
    }
}

// ---- frame ------------------------------------------------------------------------------------

void Night::step(double dt) {
    // Written as a negated comparison so that NaN is caught too. A single NaN or infinity added to
    // clock_ would stay there and spoil the tag's bob and the beams' angle from then on.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    clock_ += dt;
    refresh_t_ -= dt;
    if (refresh_t_ <= 0.0) {
        // The timer restarts from the full interval without carrying over the excess, so a frame
        // of 40 seconds brings one lighting, not two.
        refresh_t_ = REFRESH;
        apply_lighting();
    }
    if (qm::Node* l = tag_.node())
        l->set_position({HUT.x, TAG_Y + HUT_TAG_BOB * float(std::sin(2.5 * clock_)), HUT.y});
    // The angle comes from the running clock, not from the previous angle, so a full turn takes
    // about 10.5 seconds whatever the frame rate.
    if (qm::Node* b = h_.scene().get(beams_); b && b->visible)
        b->set_yaw(BEAM_TURN * float(clock_));
    walk(dt);
}

void Night::walk(double dt) {
    if (!guard_) return;
    if (!is_night()) {
        // He turns to the front only once move_to() reports arrival. The patrol index is left
        // alone by day, so the next night he heads for the point he was last walking to.
        if (guard_->move_to(HUT_DOOR.x, HUT_DOOR.y, WALK_DAY, dt)) guard_->face = 0.0f;
    } else {
        const glm::vec2 p = PATROL[patrol_i_ % PATROL.size()];
        if (guard_->move_to(p.x, p.y, WALK_NIGHT, dt)) patrol_i_ = (patrol_i_ + 1) % PATROL.size();
    }
    guard_->tick(dt, false);
}

void Night::_spawn_guard() {
    // pay() calls this after each promotion, so an existing watchman must be kept.
    if (guard_) return;
    qm::Scene& sc = h_.scene();
    guard_ = std::make_unique<Actor>(sc);
    guard_->setup("g");
    guard_->set_position({PATROL[0].x, 0.0f, PATROL[0].y});
    patrol_i_ = 0;
    if (guard_->node) {
        qm::Node* lamp = sea_view::hand_lamp(sc, guard_->node);
        lamp->set_position({0.42f, 0.8f, 0.18f});
        pools_.push_back(
            sea_view::light_pool(sc, guard_->node, {0.3f, 0.05f, 0.2f}, 1.6f)->handle());
        // Forced because the darkness may not have moved since the last lighting, and the pool
        // just added would otherwise keep its initial look until it did.
        apply_lighting(true);
    }
}

// ---- taps and the screen ------------------------------------------------------------------------

bool Night::try_tap(glm::vec2 px) {
    glm::vec2 s;
    // The test order matters: s is only used once to_screen() has succeeded.
    if (!h_.to_screen({HUT.x, HUT_TAP_Y, HUT.y}, s) || glm::length(s - px) > HUT_TAP_PX)
        return false;
    fill();
    return true;
}

void Night::fill() {
    const int lv = level();
    hud_.open_panel(std::string(PANEL), "🌙 " + g_.L("Gece Bekçisi", "Night Watchman"));
    // The list is emptied first because pay() fills the same screen again after a purchase.
    hud_.clear_list();
    hud_.add_text_row(g_.L("Telefon kapalıyken limanın, bekçinin gözetiminde normal gelirinin "
                           "sadece küçük bir kısmını kazanır. Bekçiyi iyi öde, payı artsın.",
                           "While your phone is off, the harbour only earns a small share of its "
                           "normal income, under the watchman's eye. Pay him well and the share "
                           "grows."),
                      22);
    std::string now = meta_text::percent_fill(
        g_.L("Şu an: kapalıyken %%%d", "Now: %d%% while away"), {guard_pct(offline_eff())});
    now += "   ·   ";
    now += is_night() ? "🌙 " + g_.L("Gece: nadir balık ×1,5", "Night: rare fish ×1.5")
                      : "☀ " + g_.L("Gündüz", "Daytime");
    hud_.add_text_row(now, 26);

    const std::string name = g_.L("Bekçi Necmi", "Watchman Ned");
    // At the top level the row is a full bar with no action, and the return keeps guard_cost()
    // from being asked for a level beyond the last.
    if (lv >= GUARD_MAX) {
        hud_.add_progress_row(
            "🏮", name + "  ·  " + std::to_string(lv) + "/" + std::to_string(GUARD_MAX),
            g_.L("En iyi bekçi: kapalıyken %5", "The best watchman: 5% while away"), 1, 1,
            g_.t("max"), "", false, nullptr, true);
        return;
    }
    // Read past the watchman's table never: the level shown and priced is below its top.
    const Game::GuardCost c = guard_cost(lv);
    const int64_t coins = qm::js::i64(g_.s, "coins", 0);
    const int64_t pearls = qm::js::i64(g_.s, "pearls", 0);
    const std::string title =
        lv == 0 ? g_.L("Bekçi tut", "Hire a watchman")
                : name + "  ·  " + std::to_string(lv) + "/" + std::to_string(GUARD_MAX);
    // The shares are worked out from the level, 1 % → 2 % at level 0, and not asked of
    // offline_eff(). If the rule in Game changes, this text and the fixed 5 % above must change
    // with it.
    std::string sub =
        meta_text::percent_fill(g_.L("Kapalıyken %%%d → %%%d", "While away %d%% → %d%%"),
                                {std::to_string(lv + 1), std::to_string(lv + 2)});
    sub += "\n" + g_.money(double(c.coins)) + "  +  🦪 " + std::to_string(c.pearls);
    // The bar follows coins alone and is capped at the price, so 5000 coins against a price of
    // 3000 show as 3000 of 3000. The button needs enough pearls as well, so a full bar can still
    // have a disabled button.
    hud_.add_progress_row("🏮", title, sub, double(std::min(coins, c.coins)), double(c.coins), "",
                          g_.L("ÖDE", "PAY"), coins >= c.coins && pearls >= c.pearls,
                          [this] { pay(); });
}

void Night::pay() {
    // Priced again now: the income may have moved since the screen was filled.
    if (!g_.raise_guard()) {
        hud_.toast(g_.L("Bekçinin parası yetmiyor", "Not enough to pay the watchman"), "bad");
        if (hud_.play_sound) hud_.play_sound("deny");
        return;
    }
    _spawn_guard();
    if (hud_.play_sound) hud_.play_sound("fanfare");
    hud_.show_banner(
        "🏮 " + g_.L("Bekçi Necmi", "Watchman Ned"),
        meta_text::percent_fill(g_.L("Kapalıyken kazanç %%%d", "Earnings while away %d%%"),
                                {guard_pct(offline_eff())}),
        GUARD_BANNER);
    // Listeners are told and the state is saved only after a successful payment; the refill comes
    // last so that the row shows the new level and its next price.
    h_.events.changed.emit();
    h_.save();
    fill();
}
