// The sea event's schedule, its phases, the taps on its targets and its rewards.
#include "game/sea/storm.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/effects.h"
#include "engine/scene/scene.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/workers.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/data_sea.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

using qm::Json;
using qm::vec3;

namespace {

constexpr Hud::Color STORM_BANNER = Hud::Color::hex(0x9FB4D6);
constexpr Hud::Color PHOTO_TEXT = Hud::Color::hex(0xFFE27A);
constexpr uint32_t TAG_FILL = 0xFFE27A, TAG_DONE = 0x7CF07C, TAG_OUTLINE = 0x10304A;
constexpr int STORM_TAG_FONT = 64;
constexpr float STORM_TAG_BOB = 0.15f;
constexpr int HIT_PARTICLES = 16;
constexpr int MONSOON_GIFTS = 6;
constexpr int STORM_GIFTS = 3;
constexpr double GIFT_WAIT = 2.0, GIFT_EVERY = 0.5;

qm::Color storm_col(uint32_t rgb) {
    return qm::hex(rgb);
}

}  // namespace

Storm::Storm(Harbour& h) : h_(h), g_(h.game()), hud_(h.hud()) {
    // Neither list outgrows this: fades_ holds one entry at most for each of the seven channels,
    // and an event has at most four targets, the ice floes.
    fades_.reserve(8);
    boats_.reserve(8);
}

Storm::~Storm() {
    // The fishers and hand fishing outlive this controller by a few rows of teardown: they must
    // not ask it anything once it is gone.
    if (workers_) workers_->storm_halts = nullptr;
    if (fishing_) fishing_->sea_luck = nullptr;
    qm::Scene& sc = h_.scene();
    for (Target& tg : boats_)
        if (qm::Node* n = tg.tag.node()) sc.queue_free(n);
    for (qm::NodeHandle n : floes_) sc.queue_free(n);
    for (qm::NodeHandle n : whales_) sc.queue_free(n);
    sc.queue_free(weather_);
}

void Storm::start() {
    kind_ = std::string(g_.sea_kind());
    g_.schedule_first_sea_event();
    const qm::Scene& sc = h_.scene();
    // weather_off fades back to these fog values, so they are read before an event can change
    // them. The sun's value is used only when there is no Night to ask.
    fog_begin0_ = sc.env.fog.begin;
    fog_end0_ = sc.env.fog.end;
    fog_density0_ = sc.env.fog.density;
    sun0_ = sc.sun.energy;
    // Both hooks capture this, which is why the destructor clears them. The luck hook answers 1
    // outside the event, because luck() itself does not look at the phase.
    workers_ = h_.find<Workers>();
    if (workers_) workers_->storm_halts = [this] { return halts_fishers(); };
    fishing_ = h_.find<HandFishing>();
    if (fishing_) fishing_->sea_luck = [this] { return active() ? luck() : 1.0; };
}

// ---- state ------------------------------------------------------------------------------------

bool Storm::all_tied() const {
    return std::all_of(boats_.begin(), boats_.end(), [](const Target& t) { return t.tied; });
}

bool Storm::halts_fishers() const {
    // Storm, monsoon and fog targets take no taps once the event runs, so one left undone holds
    // the fishers for its whole length. With ice the hold ends as soon as the last floe is broken.
    return kind_ != "whales" && active() && !all_tied();
}

double Storm::luck() const {
    return kind_ == "whales" ? 3.0 : 2.0;
}

bool Storm::taps_in_warning() const {
    // The answer sets the warning's length, the phase in which try_tap listens and whether the
    // tags are hidden when the event starts. Any kind not named here counts as tapped during the
    // warning.
    return kind_ != "ice" && kind_ != "whales";
}

std::string_view Storm::phase_name() const {
    switch (phase_) {
        case Phase::Warn:
            return "warn";
        case Phase::Event:
            return "storm";
        default:
            return "calm";
    }
}

// ---- frame ------------------------------------------------------------------------------------

void Storm::step(double dt) {
    // The negated comparison also catches NaN, which would otherwise stay in clock_ and t_ for
    // good.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    clock_ += dt;
    // Fades run in every phase, because the way back to normal light starts in end_event and plays
    // out during the calm.
    step_fades(dt);
    switch (phase_) {
        case Phase::Calm:
            wash_up(dt);
            if (g_.sea_event_due()) warn();
            return;
        case Phase::Warn:
            t_ -= dt;
            update_tags();
            update_pill(false);
            if (t_ <= 0.0) start_event();
            return;
        case Phase::Event:
            t_ -= dt;
            step_weather(dt);
            update_tags();
            update_pill(false);
            if (t_ <= 0.0) end_event();
            return;
    }
}

void Storm::skip(double sec) {
    if (!(sec > 0.0) || !std::isfinite(sec)) return;
    // The clamp keeps one skip from crossing two phases: 300 s skipped with 150 s of warning left
    // give 0, and the next step starts an event with its full 70 s.
    if (phase_ != Phase::Calm) t_ = std::max(0.0, t_ - sec);
    if (gifts_due_ > 0) gift_t_ = std::max(0.0, gift_t_ - sec);
}

void Storm::warn() {
    if (phase_ != Phase::Calm) return;
    phase_ = Phase::Warn;
    t_ = taps_in_warning() ? WARN : WARN_SHORT;
    boats_.clear();
    photos_ = 0;
    if (kind_ == "storm" || kind_ == "monsoon") {
        // The builder's own list of moored boats: a model that is missing or renamed still
        // stands there as a target, so it can never hand out a reward for nothing.
        if (World* w = h_.world()) {
            for (qm::NodeHandle b : w->boats) {
                // This counts the targets added, so a handle that no longer resolves does not use
                // up one of the three places.
                if (int(boats_.size()) >= MOORED_TARGETS) break;
                if (qm::Node* n = h_.scene().get(b)) add_target(n, 1, 2.6f);
            }
        }
    } else if (kind_ == "fog") {
        if (World* w = h_.world(); w && w->lighthouse) add_target(w->lighthouse, FOG_TAPS, 6.4f);
    }
    hud_.show_banner(text(Slot::Warn), text(Slot::Sub), STORM_BANNER);
    sound("ting");
    update_tags();
    update_pill(true);
}

void Storm::start_event() {
    phase_ = Phase::Event;
    t_ = LAST;
    // The tags go but the targets stay in boats_, because end_event still judges them through
    // all_tied.
    if (taps_in_warning())
        for (Target& tg : boats_) tg.tag.set_visible(false);
    // This adds the floes or whales as targets, so it comes before the forced pill update that
    // counts them.
    weather_on();
    hud_.show_banner(text(Slot::Now), text(Slot::Sub), STORM_BANNER);
    g_.buzz(80);
    update_pill(true);
}

void Storm::end_event() {
    phase_ = Phase::Calm;
    hud_.set_storm("");
    pill_sec_ = -1;
    weather_off();
    qm::Scene& sc = h_.scene();
    // The tags hang from the scene root and not from their targets, so freeing the floes and
    // whales would not take them along.
    for (Target& tg : boats_)
        if (qm::Node* n = tg.tag.node()) sc.queue_free(n);

    // One photo is enough with whales; the other kinds need every target done. This must be read
    // before photos_ and boats_ are cleared below.
    const bool success = kind_ == "whales" ? photos_ > 0 : all_tied();
    Meta* meta = h_.find<Meta>();
    if (success) {
        Json rewards = g_.sea_event_rewards(kind_);
        g_.grant(rewards);
        h_.events.festival.emit(Data::SEA_FESTIVAL_POINTS);
        g_.add_stat("seaev", 1);
        const std::string title = text(Slot::Safe);
        qm::ImageRef chest = hud_.icons.chest("silver");
        if (meta)
            meta->_reveal(title, chest, rewards, [meta] { meta->_after_rewards(); });
        else
            hud_.show_rewards(title, chest, rewards);
        h_.events.changed.emit();
    } else {
        hud_.toast(text(Slot::Lost), "bad");
    }
    hud_.toast("🌈 " + text(Slot::Done), "gold");
    // The gifts wash up one by one once the news has been read: all at once, their own notices
    // would push the event's out of the toast column before anyone saw them.
    gifts_due_ = kind_ == "monsoon" ? MONSOON_GIFTS : STORM_GIFTS;
    // With three gifts and no skips they come about 2.0, 2.5 and 3.0 s into the calm.
    gift_t_ = GIFT_WAIT;

    for (qm::NodeHandle n : floes_) sc.queue_free(n);
    for (qm::NodeHandle n : whales_) sc.queue_free(n);
    floes_.clear();
    whales_.clear();
    photos_ = 0;
    boats_.clear();
    g_.schedule_next_sea_event();
}

void Storm::wash_up(double dt) {
    if (gifts_due_ <= 0) return;
    gift_t_ -= dt;
    if (gift_t_ > 0.0) return;
    // A frame releases one gift at most and overshot time is not carried over, so after a long
    // skip the next gift still waits its half second. Without Meta the count runs down all the
    // same.
    gift_t_ = GIFT_EVERY;
    --gifts_due_;
    if (Meta* meta = h_.find<Meta>()) meta->_spawn_gift();
}

void Storm::update_pill(bool force) {
    if (phase_ == Phase::Calm) return;
    const long long sec = (long long)std::ceil(std::max(0.0, t_));
    const int done =
        int(std::count_if(boats_.begin(), boats_.end(), [](const Target& t) { return t.tied; }));
    // The warning and the event call this each frame, but the text is rebuilt only when the whole
    // second or the count changes. A phase change passes force, since the wording changes even if
    // the numbers do not.
    if (!force && sec == pill_sec_ && done == pill_done_) return;
    pill_sec_ = sec;
    pill_done_ = done;
    std::string s = text(phase_ == Phase::Warn ? Slot::Pill : Slot::Now);
    s += "  ";
    s += Hud::_clock(t_);
    // Ice and whales have no targets yet during the warning, and the other kinds drop their count
    // once the event runs and taps no longer help.
    const bool count = phase_ == Phase::Warn ? !boats_.empty() : !taps_in_warning();
    if (count && !boats_.empty()) {
        s += "   ✓ ";
        s += std::to_string(done) + "/" + std::to_string(boats_.size());
    }
    hud_.set_storm(s);
}

void Storm::add_target(qm::Node* n, int need, float y) {
    Target tg;
    tg.node = n->handle();
    tg.need = need;
    tg.y = y;
    tg.at = n->world_position();
    tg.tag =
        Label3D(h_.scene(), h_.scene().root(), tg.at + vec3(0, y, 0), STORM_TAG_FONT, "storm_tag");
    tg.tag.set_colors(storm_col(TAG_FILL), storm_col(TAG_OUTLINE));
    tg.tag.set_text(text(Slot::Tag));
    boats_.push_back(std::move(tg));
}

void Storm::update_tags() {
    const float bob = STORM_TAG_BOB * float(std::sin(5.0 * clock_));
    for (Target& tg : boats_) {
        // When the node is gone tg.at keeps its last place, so a broken floe's tag stays where the
        // floe was.
        if (qm::Node* n = h_.scene().get(tg.node)) tg.at = n->world_position();
        if (qm::Node* l = tg.tag.node())
            l->set_position(tg.at + vec3(0, tg.y + (tg.tied ? 0.0f : bob), 0));
    }
}

// ---- taps -------------------------------------------------------------------------------------

bool Storm::try_tap(glm::vec2 px) {
    const Phase tap_phase = taps_in_warning() ? Phase::Warn : Phase::Event;
    if (phase_ != tap_phase) return false;
    const float reach = kind_ == "whales" ? TAP_PX_WHALES : TAP_PX;
    const float lift = kind_ == "fog" ? 4.0f : 1.5f;
    // The first open target within reach in list order wins, not the nearest. Since done targets
    // are passed over, a tap near two boats goes to the second once the first is tied.
    for (Target& tg : boats_) {
        if (tg.tied) continue;
        qm::Node* n = h_.scene().get(tg.node);
        if (!n) continue;
        const vec3 at = n->world_position() + vec3(0, lift, 0);
        glm::vec2 s;
        if (!h_.to_screen(at, s) || glm::length(s - px) > reach) continue;
        hit(tg, at);
        return true;
    }
    return false;
}

void Storm::hit(Target& tg, const vec3& at) {
    tg.taps += 1;
    const std::vector<qm::Color> colours = {storm_col(0x7CF07C), storm_col(0xFFFFFF)};
    if (World* w = h_.world())
        w->burst(at, colours, HIT_PARTICLES);
    else
        qm::fx::burst(h_.scene(), at, colours);
    sound("pick");
    g_.buzz(25);
    // The lighthouse needs three taps: its tag shows 1/3, then 2/3, and the third tap goes on to
    // mark it done. Targets that need one tap never enter this branch.
    if (tg.taps < tg.need) {
        tg.tag.set_text(text(Slot::Tag) + " " + std::to_string(tg.taps) + "/" +
                        std::to_string(tg.need));
        return;
    }
    tg.tied = true;
    tg.tag.set_text(g_.t("tied"));
    tg.tag.set_colors(storm_col(TAG_DONE), storm_col(TAG_OUTLINE));
    qm::Scene& sc = h_.scene();
    if (kind_ == "ice") {
        // The target stays in boats_ as tied after its floe is freed, so the pill and all_tied go
        // on counting it.
        if (qm::Node* n = sc.get(tg.node)) {
            if (World* w = h_.world())
                w->burst(n->world_position() + vec3(0, 0.3f, 0),
                         {storm_col(0xFFFFFF), storm_col(0xCFEAFA)}, 22);
            sc.queue_free(n);
        }
    } else if (kind_ == "whales") {
        photos_ += 1;
        const int64_t coins = g_.whale_photo_coins();
        g_.grant(Json::array({Json{{"type", "coins"}, {"n", coins}}}));
        hud_.float_text(at, "📷 +" + g_.money(double(coins)), PHOTO_TEXT, 40);
        g_.add_stat("whales", 1);
        h_.events.changed.emit();
    }
    update_pill(true);
}

void Storm::sound(const char* name) const {
    if (hud_.play_sound) hud_.play_sound(name);
}
