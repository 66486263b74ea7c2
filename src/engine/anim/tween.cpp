/*
 * Computes eased values over frame time and runs delayed callbacks. The builder calls append steps
 * to groups, whose members run side by side while the groups run in turn; step() spends a frame's
 * time on the current group, writes through the targets' setters and carries the rest forward.
 * Tweens steps its list once per update and drops what is over, and Timers counts down one-shot
 * calls. Callbacks may change these lists during an update, so kill_all() and cancel() only mark
 * entries then, and the update removes them after its pass.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>

namespace qm::anim {
namespace {

constexpr float PI = 3.14159265358979f;

// The "in" form of every curve; out and in-out are built from it.
float ease_in(Trans tr, float t) {
    switch (tr) {
        case Trans::Linear:
            return t;
        case Trans::Sine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Trans::Quad:
            return t * t;
        case Trans::Cubic:
            return t * t * t;
        case Trans::Quart:
            return t * t * t * t;
        case Trans::Expo:
            // The formula gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
            return t <= 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Trans::Back: {
            // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            constexpr float s = 1.70158f;
            return t * t * ((s + 1.0f) * t - s);
        }
        case Trans::Elastic: {
            if (t <= 0 || t >= 1) return t;
            return -std::pow(2.0f, 10.0f * (t - 1.0f)) *
                   std::sin((t - 1.075f) * (2.0f * PI) / 0.3f);
        }
    }
    return t;
}

}  // namespace

// Out is the In curve turned by half a turn, and InOut joins a half-size In to a half-size Out at
// t = 0.5. With Quad, t = 0.25 gives 0.0625 for In, 0.4375 for Out and 0.125 for InOut.
float ease(Trans tr, Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::In:
            return ease_in(tr, t);
        case Ease::Out:
            return 1.0f - ease_in(tr, 1.0f - t);
        case Ease::InOut:
            return t < 0.5f ? 0.5f * ease_in(tr, 2.0f * t)
                            : 1.0f - 0.5f * ease_in(tr, 2.0f - 2.0f * t);
    }
    return t;
}

Target float_target(std::function<bool()> alive, std::function<float()> get,
                    std::function<void(float)> set) {
    Target t;
    t.alive = std::move(alive);
    t.n = 1;
    t.get = [g = std::move(get)](float* out) { out[0] = g(); };
    t.set = [s = std::move(set)](const float* in) { s(in[0]); };
    return t;
}

Target var_target(float* v, std::function<bool()> alive) {
    return float_target(
        std::move(alive), [v] { return *v; }, [v](float x) { *v = x; });
}

// A step opens a new group unless it has a group to join. parallel() is used up by the one step
// that follows it, while set_parallel() holds until it is switched off. The returned reference is
// good only until the next add, which may move the storage.
Tween::Tweener& Tween::add(Tweener t) {
    if (groups_.empty() || !(join_next_ || all_parallel_)) groups_.emplace_back();
    join_next_ = false;
    groups_.back().items.push_back(std::move(t));
    return groups_.back().items.back();
}

Tween& Tween::prop(Target target, Value to, float duration, Trans trans, Ease e) {
    Tweener t;
    t.kind = Kind::Prop;
    t.target = std::move(target);
    t.to = to;
    t.duration = std::max(0.0f, duration);
    t.trans = trans;
    t.e = e;
    add(std::move(t));
    return *this;
}

// Changes the step added last, so it must directly follow its prop(). On an empty tween it does
// nothing, and on a wait or call the value is never read.
Tween& Tween::from(Value start) {
    if (!groups_.empty() && !groups_.back().items.empty()) {
        Tweener& t = groups_.back().items.back();
        t.start = start;
        t.has_from = true;
    }
    return *this;
}

Tween& Tween::relative() {
    if (!groups_.empty() && !groups_.back().items.empty()) groups_.back().items.back().rel = true;
    return *this;
}

Tween& Tween::wait(float seconds) {
    Tweener t;
    t.kind = Kind::Wait;
    t.duration = std::max(0.0f, seconds);
    add(std::move(t));
    return *this;
}

Tween& Tween::call(std::function<void()> fn) {
    Tweener t;
    t.kind = Kind::Call;
    t.fn = std::move(fn);
    add(std::move(t));
    return *this;
}

Tween& Tween::parallel() {
    join_next_ = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    all_parallel_ = on;
    return *this;
}

Tween& Tween::loops(int n) {
    // A negative count becomes 0, which means for ever.
    loops_ = std::max(0, n);
    return *this;
}

Tween& Tween::bind(std::function<bool()> alive) {
    // An empty function is dropped here because targets_dead() calls each entry, and calling an
    // empty std::function throws.
    if (alive) bound_.push_back(std::move(alive));
    return *this;
}

bool Tween::targets_dead() const {
    for (const auto& b : bound_)
        if (!b()) return true;
    return false;
}

// Clearing `started` makes a prop without from() read its start value again, so the next pass
// begins where the target stands by then.
void Tween::reset_loop() {
    current_ = 0;
    for (Group& g : groups_)
        for (Tweener& t : g.items) {
            t.started = false;
            t.done = false;
            t.t = 0;
        }
}

bool Tween::step(float dt) {
    if (dead_ || finished_) return false;
    if (targets_dead()) {
        dead_ = true;
        return false;
    }
    // A negative dt counts as no time, so steps never run backwards.
    float left = std::max(0.0f, dt);
    // A loop whose steps all take no time would spin for ever inside one frame.
    int zero_time_loops = 0;
    while (!dead_) {
        if (current_ >= groups_.size()) {
            ++loops_done_;
            // With the default single pass, a tween that was given no steps finishes here on its
            // first step().
            if (loops_ != 0 && loops_done_ >= loops_) {
                finished_ = true;
                return false;
            }
            if (groups_.empty() || ++zero_time_loops > 1) return true;
            reset_loop();
        }
        // Members are reached by index: a callback may add steps and move the storage.
        float used_max = 0;
        bool all_done = true;
        for (size_t i = 0; i < groups_[current_].items.size() && !dead_; ++i) {
            Tweener& t = groups_[current_].items[i];
            if (t.done) continue;
            if (t.kind == Kind::Call) {
                t.done = true;
                // The callback runs from a copy: it may add steps and move the storage that holds
                // t.fn, and a later loop needs the original again. For the same reason t is not
                // touched after the call.
                if (auto fn = t.fn) fn();
                if (targets_dead()) dead_ = true;
                continue;
            }
            if (t.kind == Kind::Prop) {
                // One lost target ends the whole tween, including group members whose own targets
                // still live. Members already done are skipped above, so their targets are no
                // longer asked.
                if (!t.target.is_alive()) {
                    dead_ = true;
                    break;
                }
                if (!t.started) {
                    t.started = true;
                    // The start is read when the step begins, not when it was added, so it picks
                    // up what earlier steps left in the target. Components the getter does not
                    // write stay 0.
                    if (!t.has_from) {
                        t.start = Value{};
                        t.start.n = t.target.n;
                        if (t.target.get) t.target.get(t.start.v.data());
                    }
                    if (t.rel)
                        for (size_t k = 0; k < 4; ++k) t.to.v[k] += t.start.v[k];
                }
            }
            // Each member draws on the full `left`, since members run side by side; only the
            // longest use is taken off afterwards. With dt = 0.15, a wait of 0.1 uses 0.1 and
            // leaves 0.05 for the next group.
            const float use = std::min(left, t.duration - t.t);
            t.t += use;
            used_max = std::max(used_max, use);
            if (t.t >= t.duration) t.done = true;
            if (t.kind == Kind::Prop) {
                // A zero duration jumps straight to the end value and avoids dividing 0 by 0. Back
                // and Elastic can take f outside 0 to 1, so setters must accept values beyond both
                // ends.
                const float f = t.duration <= 0 ? 1.0f : ease(t.trans, t.e, t.t / t.duration);
                float out[4];
                for (size_t k = 0; k < 4; ++k)
                    out[k] = t.start.v[k] + (t.to.v[k] - t.start.v[k]) * f;
                if (t.target.set) t.target.set(out);
            }
            if (!t.done) all_done = false;
        }
        if (dead_) return false;
        if (!all_done) return true;
        // The group ends with its longest member; what that member did not need of this
        // frame's time flows into the next group.
        left = std::max(0.0f, left - used_max);
        if (used_max > 0) zero_time_loops = 0;
        ++current_;
        if (left <= 0 && current_ < groups_.size()) {
            // Zero-length steps (callbacks, instant sets) that follow run now, not a frame later.
            bool instant = true;
            for (const Tweener& t : groups_[current_].items)
                if (t.kind != Kind::Call && t.duration > 0) instant = false;
            if (!instant) return true;
        }
    }
    return false;
}

TweenRef Tweens::create() {
    auto t = std::make_shared<Tween>();
    // Growing list_ now would let update() reach the new tween in the same pass.
    if (updating_)
        added_.push_back(t);
    else
        list_.push_back(t);
    return t;
}

void Tweens::update(float dt) {
    updating_ = true;
    for (size_t i = 0; i < list_.size(); ++i) {
        TweenRef t = list_[i];  // keeps it alive while its own callback kills it
        if (!t->step(dt)) t->kill();
    }
    updating_ = false;
    std::erase_if(list_, [](const TweenRef& t) { return !t->running(); });
    // Appended after the erase, so a tween killed while it waited in added_ stays in the list
    // until the next update drops it.
    for (auto& t : added_) list_.push_back(std::move(t));
    added_.clear();
}

void Tweens::kill_all() {
    for (auto& t : list_) t->kill();
    for (auto& t : added_) t->kill();
    // During an update the lists must keep their entries, because update() is indexing list_; the
    // killed tweens go when its pass ends.
    if (!updating_) {
        list_.clear();
        added_.clear();
    }
}

int Timers::after(float seconds, std::function<void()> fn, std::function<bool()> alive) {
    // Ids start at 1. A zero or negative delay fires on the next update.
    Timer t{++next_id_, double(std::max(0.0f, seconds)), std::move(fn), std::move(alive)};
    list_.push_back(std::move(t));
    return next_id_;
}

void Timers::cancel(int id) {
    for (Timer& t : list_)
        if (t.id == id) t.cancelled = true;
    // Erasing during an update would shift the entries under its index, so there the mark alone
    // stops the timer.
    if (!updating_) std::erase_if(list_, [](const Timer& t) { return t.cancelled; });
}

void Timers::update(float dt) {
    updating_ = true;
    // Timers added by a callback wait for the next update, like tweens.
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        if (list_[i].cancelled) continue;
        list_[i].left -= dt;
        // The tolerance absorbs rounding from repeated subtraction, which could otherwise leave a
        // tiny remainder and delay the call by a frame.
        if (list_[i].left > 1e-9) continue;
        // Marked before the call so that it fires once at most; `alive` is asked only now, when
        // the timer is due.
        list_[i].cancelled = true;
        if (list_[i].alive && !list_[i].alive()) continue;
        // Moved out first because the callback may add timers, which can relocate the list and the
        // function being run.
        auto fn = std::move(list_[i].fn);
        if (fn) fn();
    }
    updating_ = false;
    std::erase_if(list_, [](const Timer& t) { return t.cancelled; });
}

}  // namespace qm::anim
