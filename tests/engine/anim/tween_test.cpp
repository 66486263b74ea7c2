// Tweens and timers on the frame time: sequence end times at any frame rate, parallel groups,
// the overshooting ease, loops, killing with the target, and one-shot timers.
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/control.h"
#include "engine/ui/ui_anim.h"
#include "engine/ui/ui_root.h"

using namespace qm::anim;

namespace {

// Steps `tw` with a repeating pattern of frame times until `done` turns true; returns the
// elapsed time at that moment (or -1 after 100 s).
template <class Done>
double run_until(Tweens& tw, const std::vector<float>& dts, Done done) {
    double t = 0;
    for (size_t i = 0; t < 100; ++i) {
        const float dt = dts[i % dts.size()];
        tw.update(dt);
        t += dt;
        if (done()) return t;
    }
    return -1;
}

}  // namespace

TEST(Ease, CurvesHitTheirKnownValues) {
    EXPECT_FLOAT_EQ(ease(Trans::Linear, Ease::In, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(ease(Trans::Quad, Ease::In, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ease(Trans::Quad, Ease::Out, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ease(Trans::Cubic, Ease::In, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(ease(Trans::Cubic, Ease::Out, 0.5f), 0.875f);
    EXPECT_NEAR(ease(Trans::Sine, Ease::InOut, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease(Trans::Sine, Ease::Out, 0.5f), 0.70710678f, 1e-5f);
    for (Trans tr : {Trans::Linear, Trans::Sine, Trans::Quad, Trans::Cubic, Trans::Quart,
                     Trans::Expo, Trans::Back, Trans::Elastic})
        for (Ease e : {Ease::In, Ease::Out, Ease::InOut}) {
            EXPECT_NEAR(ease(tr, e, 0), 0, 1e-3f);
            EXPECT_NEAR(ease(tr, e, 1), 1, 1e-3f);
        }
    // Back-out overshoots by about 10 % and comes back.
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease(Trans::Back, Ease::Out, i / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}

TEST(Tween, SequenceEndsAtTheSumOfItsStepsAtAnyFrameRate) {
    for (const std::vector<float>& dts : {std::vector<float>{1.0f / 60}, std::vector<float>{0.07f},
                                          std::vector<float>{0.013f, 0.05f, 0.1f}}) {
        Tweens tw;
        float x = 0;
        bool done = false;
        double called_at = -1, t = 0;
        tw.create()
            ->prop(var_target(&x), 10.0f, 0.3f)
            .wait(0.2f)
            .prop(var_target(&x), 20.0f, 0.5f, Trans::Quad, Ease::Out)
            .call([&] {
                done = true;
                called_at = t;
            });
        for (size_t i = 0; !done && t < 5; ++i) {
            t += dts[i % dts.size()];
            tw.update(dts[i % dts.size()]);
        }
        ASSERT_TRUE(done);
        // Called on the first update that reaches 1.0 s, with the value exactly at its end.
        EXPECT_GE(called_at, 1.0 - 1e-4);
        EXPECT_LT(called_at - 1.0, dts.size() == 1 ? dts[0] + 1e-4 : 0.1001);
        EXPECT_FLOAT_EQ(x, 20.0f);
        EXPECT_EQ(tw.count(), 0u);
    }
}

TEST(Tween, StepsReadTheirStartWhenTheyBeginAndParallelStepsRunTogether) {
    Tweens tw;
    float a = 0, b = 0;
    double ended = -1;
    auto t = tw.create();
    t->prop(var_target(&a), 1.0f, 0.3f).parallel().prop(var_target(&b), 2.0f, 0.5f);
    t->prop(var_target(&a), 1.0f, 0.2f).relative();  // from wherever a is then: 1 -> 2
    double now = 0;
    t->call([&] { ended = now; });
    for (int i = 0; i < 10; ++i) {
        now += 0.1;
        tw.update(0.1f);
        if (i == 2) {
            EXPECT_FLOAT_EQ(a, 1.0f);            // the short one is done at 0.3 s
            EXPECT_NEAR(b, 2.0f * 0.6f, 1e-5f);  // the long one still running
        }
    }
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_NEAR(ended, 0.7, 1e-6);  // the group ends with its longest member, then 0.2 s
}

TEST(Tween, BackOutOvershootsTheTargetOnTheWay) {
    Tweens tw;
    float s = 0.3f, peak = 0;
    tw.create()->prop(var_target(&s), 1.0f, 0.45f, Trans::Back, Ease::Out);
    for (int i = 0; i < 60; ++i) {
        tw.update(1.0f / 60);
        peak = std::max(peak, s);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(Tween, FromAndLoops) {
    Tweens tw;
    float x = 5;
    int calls = 0;
    tw.create()->prop(var_target(&x), 1.0f, 0.1f).from(0.0f).call([&] { ++calls; }).loops(3);
    tw.update(0.05f);
    EXPECT_NEAR(x, 0.5f, 1e-5f);  // started from 0, not from 5
    run_until(tw, {0.05f}, [&] { return tw.count() == 0; });
    EXPECT_EQ(calls, 3);

    // A wobble that loops for ever keeps going until killed.
    float r = 0;
    auto wob = tw.create();
    wob->prop(var_target(&r), 0.08f, 0.08f)
        .prop(var_target(&r), -0.08f, 0.12f)
        .prop(var_target(&r), 0.0f, 0.08f)
        .wait(0.6f)
        .loops(0);
    for (int i = 0; i < 600; ++i) tw.update(1.0f / 60);
    EXPECT_TRUE(wob->running());
    EXPECT_GE(wob->loops_done(), 10);
    wob->kill();
    tw.update(0.016f);
    EXPECT_EQ(tw.count(), 0u);

    // A loop of steps that take no time does not hang a frame.
    int spins = 0;
    tw.create()->call([&] { ++spins; }).loops(0);
    tw.update(0.016f);
    EXPECT_LE(spins, 3);
    tw.kill_all();
}

TEST(Tween, DiesWithItsTargetWithoutRunningLaterCallbacks) {
    // A plain object behind a weak pointer.
    {
        Tweens tw;
        auto obj = std::make_shared<float>(0.0f);
        std::weak_ptr<float> w = obj;
        bool called = false;
        Target t = float_target(
            alive_while(w), [w] { return *w.lock(); }, [w](float v) { *w.lock() = v; });
        tw.create()->prop(t, 1.0f, 0.5f).call([&] { called = true; });
        tw.update(0.1f);
        obj.reset();
        tw.update(0.1f);
        tw.update(1.0f);
        EXPECT_FALSE(called);
        EXPECT_EQ(tw.count(), 0u);
    }
    // A control freed mid-tween (the usual case: a toast removed by a newer one).
    {
        Tweens tw;
        qm::ui::UiRoot ui;
        auto* c = ui.root().add<qm::ui::Control>();
        bool called = false;
        tw.create()
            ->prop(qm::ui::tw::opacity(c), 0.0f, 0.3f)
            .prop(qm::ui::tw::scale(c), {2.0f, 2.0f}, 0.3f)
            .call([&] { called = true; });
        tw.update(0.2f);
        EXPECT_NEAR(c->modulate.a, 1.0f / 3, 1e-4f);
        c->queue_free();
        tw.update(0.2f);
        ui.flush();
        tw.update(1.0f);
        EXPECT_FALSE(called);
        EXPECT_EQ(tw.count(), 0u);
    }
    // Bound to something else that goes away.
    {
        Tweens tw;
        bool alive = true, called = false;
        float x = 0;
        tw.create()->bind([&] { return alive; }).wait(0.2f).call([&] { called = true; });
        tw.update(0.1f);
        alive = false;
        tw.update(0.2f);
        EXPECT_FALSE(called);
        (void)x;
    }
}

TEST(Tween, ATweenCreatedInACallbackStartsOnTheNextUpdate) {
    Tweens tw;
    float x = 0;
    tw.create()->wait(0.1f).call([&] { tw.create()->prop(var_target(&x), 1.0f, 0.1f); });
    tw.update(0.1f);
    EXPECT_EQ(x, 0.0f);
    tw.update(0.05f);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST(Timers, FireOnceWhenTheirTimeIsReached) {
    Timers tm;
    int a = 0, b = 0, c = 0, nested = 0;
    tm.after(0.5f, [&] { ++a; });
    const int id = tm.after(0.3f, [&] { ++b; });
    bool alive = true;
    tm.after(
        0.2f, [&] { ++c; }, [&] { return alive; });
    tm.after(0.1f, [&] { tm.after(0.0f, [&] { ++nested; }); });
    tm.cancel(id);
    alive = false;
    for (int i = 0; i < 4; ++i) tm.update(0.1f);
    EXPECT_EQ(a, 0);       // 0.4 s
    EXPECT_EQ(nested, 1);  // added at 0.1 s, ran on the following update
    tm.update(0.1f);       // 0.5 s exactly
    EXPECT_EQ(a, 1);
    tm.update(1.0f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(tm.count(), 0u);
}
