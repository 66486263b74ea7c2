// The sea event's weather: rain and snow over the player, the fog bank and its haze, the ice
// floes and the whales, and the light of the scene fading into the event and back out of it.
#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "game/host/harbour.h"
#include "game/sea/night.h"
#include "game/sea/storm.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/sea_view.h"
#include "game/view/style.h"
#include "game/view/world.h"

using qm::vec3;

namespace {

// Rain of a storm or monsoon and snow of an ice jam: colour and speed of the drops.
const qm::Color RAIN_DROP = {0.85f, 0.92f, 1.0f, 0.55f};
constexpr float RAIN_SPEED = 22.0f;
const qm::Color SNOW_FLAKE = {1.0f, 1.0f, 1.0f, 0.9f};
constexpr float SNOW_SPEED = 3.0f;
// Where the weather hangs from the player: above and a little toward the sea.
const vec3 WEATHER_AT = {0.0f, 14.0f, -4.0f};
// The storm's light: the picture darkens and the sun weakens; the fog bank closes in.
constexpr float STORM_BRIGHTNESS = 0.68f;
constexpr float STORM_SUN = 0.45f;
constexpr double SEA_STORM_FADE = 2.0;
constexpr float FOG_BRIGHTNESS = 0.88f;
constexpr float FOG_END = 24.0f;
constexpr float FOG_DENSITY = 0.75f;
const qm::Color FOG_HAZE = {0.9f, 0.93f, 0.96f, 0.0f};
constexpr float FOG_HAZE_ALPHA = 0.5f;
constexpr double SEA_FOG_FADE = 2.5;
constexpr double SEA_END_FADE = 2.5;
// A stormy sea: the water's colour is multiplied toward slate.
const qm::Color SEA_STORM = {0.58f, 0.66f, 0.78f, 1.0f};
// Ice floes sit just under the water line and bob gently.
constexpr float FLOE_Y = -0.05f;
constexpr float FLOE_BOB = 0.06f;
// Whales circle their centres: radii, depth, a slow rise and fall, and their speed.
constexpr float WHALE_RX = 2.6f, WHALE_RZ = 1.6f, WHALE_Y = -0.3f, WHALE_RISE = 0.25f;
constexpr float WHALE_TURN = 0.35f;
constexpr float WHALE_PHASE = 2.1f;
// They swim head first along their circles, so their length lies along the circle; at full size
// their tails would cross the beach of the smaller islands.
constexpr float WHALE_SCALE = 0.75f;

}  // namespace

void Storm::weather_on() {
    qm::Scene& sc = h_.scene();
    if (kind_ == "storm" || kind_ == "monsoon") {
        weather_ = sea_view::weather(sc, RAIN_DROP, RAIN_SPEED)->handle();
        fade(Channel::Brightness, STORM_BRIGHTNESS, SEA_STORM_FADE);
        fade(Channel::Sun, STORM_SUN * sc.sun.energy, SEA_STORM_FADE);
        fade(Channel::Sea, 1.0f, SEA_STORM_FADE);
    } else if (kind_ == "fog") {
        fade(Channel::FogBegin, 0.0f, SEA_FOG_FADE);
        fade(Channel::FogEnd, FOG_END, SEA_FOG_FADE);
        fade(Channel::FogDensity, FOG_DENSITY, SEA_FOG_FADE);
        fade(Channel::Brightness, FOG_BRIGHTNESS, SEA_FOG_FADE);
        sc.env.haze = FOG_HAZE;
        fade(Channel::Haze, FOG_HAZE_ALPHA, SEA_FOG_FADE);
    } else if (kind_ == "ice") {
        weather_ = sea_view::weather(sc, SNOW_FLAKE, SNOW_SPEED)->handle();
        for (const glm::vec2& p : ICE) {
            qm::Node* f = sea_view::floe(sc, {p.x, FLOE_Y, p.y}, p.x);
            Style::get().bob(f, FLOE_BOB, float(g_.rng.range(0.9, 1.3)));
            floes_.push_back(f->handle());
            add_target(f, 1, 1.6f);
        }
    } else if (kind_ == "whales") {
        swim_ = 0;
        for (size_t i = 0; i < WHALES.size(); ++i) {
            qm::Node* w = sea_view::whale(sc);
            w->set_scale(WHALE_SCALE);
            whales_.push_back(w->handle());
            add_target(w, 1, 2.4f);
        }
        step_weather(0);
        for (Target& tg : boats_)
            if (qm::Node* n = sc.get(tg.node)) tg.at = n->world_position();
    }
    if (qm::Node* n = sc.get(weather_)) {
        const Actor* me = h_.player();
        n->set_position((me ? me->position() : vec3(0)) + WEATHER_AT);
    }
}

void Storm::weather_off() {
    qm::Scene& sc = h_.scene();
    sc.queue_free(weather_);
    weather_ = {};
    fade(Channel::Brightness, 1.0f, SEA_END_FADE);
    fade(Channel::FogBegin, fog_begin0_, SEA_END_FADE);
    fade(Channel::FogEnd, fog_end0_, SEA_END_FADE);
    fade(Channel::FogDensity, fog_density0_, SEA_END_FADE);
    fade(Channel::Sun, float(sun_after()), SEA_END_FADE);
    fade(Channel::Haze, 0.0f, SEA_END_FADE);
    fade(Channel::Sea, 0.0f, SEA_END_FADE);
}

double Storm::sun_after() const {
    // The night decides how strong the sun is now; without it, the sun as the scene began.
    if (const Night* night = h_.find<Night>()) return night->sun_energy();
    return sun0_;
}

void Storm::step_weather(double dt) {
    qm::Scene& sc = h_.scene();
    if (qm::Node* n = sc.get(weather_)) {
        const Actor* me = h_.player();
        n->set_position((me ? me->position() : vec3(0)) + WEATHER_AT);
    }
    if (whales_.empty()) return;
    swim_ += dt;
    for (size_t i = 0; i < whales_.size() && i < WHALES.size(); ++i) {
        qm::Node* w = sc.get(whales_[i]);
        if (!w) continue;
        const float a = WHALE_PHASE * float(i) + WHALE_TURN * float(swim_);
        const glm::vec2 c = WHALES[i];
        w->set_position({c.x + WHALE_RX * std::cos(a), WHALE_Y + WHALE_RISE * std::sin(3.0f * a),
                         c.y + WHALE_RZ * std::sin(a)});
        w->set_yaw(-a);
    }
}

// ---- fades --------------------------------------------------------------------------------------

void Storm::fade(Channel ch, float to, double dur) {
    const float from = current(ch);
    for (Fade& f : fades_)
        if (f.ch == ch) {
            f = {ch, from, to, 0, dur};
            return;
        }
    fades_.push_back({ch, from, to, 0, dur});
}

void Storm::step_fades(double dt) {
    for (size_t i = fades_.size(); i-- > 0;) {
        Fade& f = fades_[i];
        f.t += dt;
        const double k = f.dur > 0 ? std::clamp(f.t / f.dur, 0.0, 1.0) : 1.0;
        const float v = f.from + (f.to - f.from) * float(k);
        if (f.ch == Channel::Sea) {
            set_sea(v);
        } else if (float* p = channel(f.ch)) {
            *p = v;
        }
        if (k >= 1.0) fades_.erase(fades_.begin() + std::ptrdiff_t(i));
    }
}

float* Storm::channel(Channel ch) {
    qm::Scene& sc = h_.scene();
    switch (ch) {
        case Channel::Brightness:
            return &sc.env.adjust.brightness;
        case Channel::Sun:
            return &sc.sun.energy;
        case Channel::FogBegin:
            return &sc.env.fog.begin;
        case Channel::FogEnd:
            return &sc.env.fog.end;
        case Channel::FogDensity:
            return &sc.env.fog.density;
        case Channel::Haze:
            return &sc.env.haze.a;
        case Channel::Sea:
            return &sea_dark_;
    }
    return nullptr;
}

float Storm::current(Channel ch) {
    const float* p = channel(ch);
    return p ? *p : 0.0f;
}

void Storm::set_sea(float v) {
    sea_dark_ = v;
    World* w = h_.world();
    if (!w || !w->sea) return;
    w->sea->modulate = qm::Color{1, 1, 1, 1} * (1.0f - v) + SEA_STORM * v;
}

bool Storm::raining() const {
    return h_.scene().alive(weather_);
}

size_t Storm::floes() const {
    return size_t(std::count_if(floes_.begin(), floes_.end(),
                                [this](qm::NodeHandle n) { return h_.scene().alive(n); }));
}

size_t Storm::whales() const {
    return size_t(std::count_if(whales_.begin(), whales_.end(),
                                [this](qm::NodeHandle n) { return h_.scene().alive(n); }));
}
