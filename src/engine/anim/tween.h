#pragma once
// Property tweens and one-shot timers, driven by the frame time the game loop hands them, so a
// headless test steps them exactly like a real frame does.
//
// A tween animates a `Target`: any object's property reached through a getter and a setter,
// with an `alive` check. The tween does not know what the object is (a 2D control, a scene
// node behind a weak handle, a plain float); it only asks `alive` before every write and dies
// quietly, without running its later callbacks, once the object is gone.
//
// Steps run one after another; a step added after `parallel()` runs together with the step
// before it, and `set_parallel()` makes every following step join the current group. Time left
// over when a step ends flows into the next one, so a sequence ends at the sum of its
// durations whatever the frame rate.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace qm::anim {

enum class Trans : uint8_t { Linear, Sine, Quad, Cubic, Quart, Expo, Back, Elastic };
enum class Ease : uint8_t { In, Out, InOut };

// The eased fraction for a linear fraction t in [0, 1]. Back overshoots (goes past 1 on the
// way out) by the classic 1.70158 factor, about 10 %.
float ease(Trans trans, Ease e, float t);

// Up to four floats: a position, a scale, a colour.
struct Value {
    std::array<float, 4> v{0, 0, 0, 0};
    int n = 1;
    Value() = default;
    Value(float x) : v{x, 0, 0, 0}, n(1) {}  // NOLINT: a float is a one-component value
    Value(std::initializer_list<float> xs) {
        n = 0;
        for (float x : xs)
            if (n < 4) v[size_t(n++)] = x;
    }
    float operator[](int i) const { return v[size_t(i)]; }
};

// A property of some object that may disappear.
struct Target {
    std::function<bool()> alive;  // empty: always alive
    int n = 1;                    // components, 1 to 4
    std::function<void(float*)> get;
    std::function<void(const float*)> set;

    bool is_alive() const { return !alive || alive(); }
};

// A float reached through a getter and a setter.
Target float_target(std::function<bool()> alive, std::function<float()> get,
                    std::function<void(float)> set);
// A float variable that outlives the tween (tests, simple effects).
Target var_target(float* v, std::function<bool()> alive = {});
// An object held by a weak pointer: alive while the pointer is.
template <class T>
std::function<bool()> alive_while(const std::weak_ptr<T>& w) {
    return [w] { return !w.expired(); };
}

class Tween {
public:
    Tween& prop(Target target, Value to, float duration, Trans trans = Trans::Linear,
                Ease e = Ease::InOut);
    // The start value of the last `prop` (otherwise read from the target when the step starts).
    Tween& from(Value start);
    // `to` of the last `prop` is added to the start instead of replacing it.
    Tween& relative();
    Tween& wait(float seconds);
    Tween& call(std::function<void()> fn);
    Tween& parallel();
    Tween& set_parallel(bool on = true);
    // Repeat the whole sequence: n times in all, 0 = for ever.
    Tween& loops(int n = 0);
    // The tween dies (without its remaining callbacks) once this returns false.
    Tween& bind(std::function<bool()> alive);

    void kill() { dead_ = true; }
    bool running() const { return !dead_ && !finished_; }
    bool finished() const { return finished_; }
    int loops_done() const { return loops_done_; }

    // Advances by dt seconds; false once the tween is over (finished or killed).
    bool step(float dt);

private:
    enum class Kind : uint8_t { Prop, Wait, Call };
    struct Tweener {
        Kind kind = Kind::Wait;
        Target target;
        Value to, start;
        bool has_from = false, rel = false, started = false, done = false;
        float duration = 0, t = 0;
        Trans trans = Trans::Linear;
        Ease e = Ease::InOut;
        std::function<void()> fn;
    };
    struct Group {
        std::vector<Tweener> items;
    };
    Tweener& add(Tweener t);
    bool targets_dead() const;
    void reset_loop();

    std::vector<Group> groups_;
    size_t current_ = 0;
    bool join_next_ = false, all_parallel_ = false;
    int loops_ = 1, loops_done_ = 0;
    bool dead_ = false, finished_ = false;
    std::vector<std::function<bool()>> bound_;
};
using TweenRef = std::shared_ptr<Tween>;

// Owns the running tweens and steps them every frame.
class Tweens {
public:
    // A new tween that starts on the next update.
    TweenRef create();
    void update(float dt);
    void kill_all();
    size_t count() const { return list_.size(); }

private:
    std::vector<TweenRef> list_;
    std::vector<TweenRef> added_;  // created during an update: start with the next one
    bool updating_ = false;
};

// One-shot timers: a call after a delay, also on the frame time.
class Timers {
public:
    // Calls `fn` once `seconds` have passed (on the update that reaches it). With `alive`
    // given, the call is dropped once it returns false. Returns an id for `cancel`.
    int after(float seconds, std::function<void()> fn, std::function<bool()> alive = {});
    void cancel(int id);
    void update(float dt);
    size_t count() const { return list_.size(); }
    void clear() { list_.clear(); }

private:
    struct Timer {
        int id;
        double left;
        std::function<void()> fn;
        std::function<bool()> alive;
        bool cancelled = false;
    };
    std::vector<Timer> list_;
    int next_id_ = 0;
    bool updating_ = false;
};

}  // namespace qm::anim
