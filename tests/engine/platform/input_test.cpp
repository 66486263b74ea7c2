/*
 * Drives the input path with made-up events and no window. SDL events go through
 * SdlEventTranslator, which appends zero or more InputEvents to a list; Input takes such events
 * one by one, updates its state and raises signals while it does so. Input::begin_frame drops what
 * lasts a single frame, so the tests call it to separate frames. A headless Platform joins the
 * parts: its begin_frame hands injected events to Input and returns the time step for the scene
 * update.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/input_state.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_events.h"
#include "engine/scene/scene.h"

using namespace qm;

namespace {
// Only the type and the key are set; the other fields keep their defaults.
InputEvent key(InputType t, Key k) {
    InputEvent e;
    e.type = t;
    e.key = k;
    return e;
}
// The finger here is already the small index used by Input, not SDL's own id.
InputEvent touch(InputType t, int finger, float x, float y) {
    InputEvent e;
    e.type = t;
    e.finger = finger;
    e.x = x, e.y = y;
    return e;
}
}  // namespace

TEST(Input, KeysArePressedOnceHeldUntilReleasedAndFormAVector) {
    Input in;
    in.begin_frame();
    in.feed(key(InputType::KeyDown, Key::W));
    in.feed(key(InputType::KeyDown, Key::D));
    EXPECT_TRUE(in.key_pressed(Key::W));
    float x, y;
    // Up is negative y, as on the screen: W gives y = -1 and D gives x = 1.
    in.key_vector(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);
    // Ends the frame in which W counts as pressed. W is still held, so the repeated key-down that
    // follows has to be told apart from a new press.
    in.begin_frame();
    in.feed(key(InputType::KeyDown, Key::W));  // key repeat
    EXPECT_FALSE(in.key_pressed(Key::W)) << "a repeat is not a new press";
    EXPECT_TRUE(in.key_held(Key::W));
    // W is still held from the first frame, so y becomes -1 + 1 = 0.
    in.feed(key(InputType::KeyDown, Key::Down));  // W and Down cancel out
    in.key_vector(x, y);
    EXPECT_EQ(y, 0);
    in.feed(key(InputType::KeyUp, Key::W));
    EXPECT_TRUE(in.key_released(Key::W));
    EXPECT_FALSE(in.key_held(Key::W));
    // The release mark lasts for one frame, just like the press.
    in.begin_frame();
    EXPECT_FALSE(in.key_released(Key::W));
}

TEST(Input, FingersAreTrackedByIndexAndFocusLossLetsEverythingGo) {
    Input in;
    in.feed(touch(InputType::TouchDown, 0, 10, 20));
    in.feed(touch(InputType::TouchDown, 1, 300, 400));
    in.feed(touch(InputType::TouchMove, 1, 310, 420));
    ASSERT_EQ(in.touches().size(), 2u);
    ASSERT_NE(in.touch(1), nullptr);
    EXPECT_EQ(in.touch(1)->x, 310);
    // The start stays where the finger went down, at 400, although the move has since brought y to
    // 420.
    EXPECT_EQ(in.touch(1)->start_y, 400);
    in.feed(touch(InputType::TouchUp, 0, 10, 20));
    // Lifting finger 0 does not renumber finger 1. That one is still down when the focus goes,
    // which gives the last check something to clear.
    EXPECT_EQ(in.touch(0), nullptr);
    in.feed(key(InputType::KeyDown, Key::A));
    int lost = 0;
    in.on_focus_lost.connect([&] { ++lost; });
    InputEvent fl;
    fl.type = InputType::FocusLost;
    in.feed(fl);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(in.focused());
    EXPECT_FALSE(in.key_held(Key::A)) << "its release would never arrive";
    EXPECT_TRUE(in.touches().empty());
}

TEST(Input, LifecycleNoticesRaiseTheirSignalsAndFlags) {
    Input in;
    std::vector<std::string> log;
    in.on_back.connect([&] { log.push_back("back"); });
    in.on_pause.connect([&] { log.push_back("pause"); });
    in.on_resume.connect([&] { log.push_back("resume"); });
    in.on_quit.connect([&] { log.push_back("quit"); });
    in.on_resize.connect(
        [&](int w, int h) { log.push_back(std::to_string(w) + "x" + std::to_string(h)); });
    // Resume comes after Pause, which is why paused() is false at the end although a pause was
    // fed.
    for (InputType t : {InputType::Back, InputType::Pause, InputType::Resume, InputType::Quit}) {
        InputEvent e;
        e.type = t;
        in.feed(e);
    }
    InputEvent r;
    r.type = InputType::Resize;
    r.w = 600, r.h = 1300;
    in.feed(r);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "pause", "resume", "quit", "600x1300"}));
    EXPECT_TRUE(in.back_requested());
    EXPECT_TRUE(in.quit_requested());
    EXPECT_FALSE(in.paused());
    in.begin_frame();
    EXPECT_FALSE(in.back_requested()) << "a back request lasts one frame";
    // Unlike the back request, a wish to quit survives begin_frame.
    EXPECT_TRUE(in.quit_requested());
}

TEST(SdlEvents, TranslatesKeysBackTouchAndWindowNotices) {
    SdlEventTranslator tr;
    tr.set_window_size(450, 975);
    std::vector<InputEvent> out;
    // Zeroed so that fields not set here, such as the repeat count, have a known value. The event
    // is used again below, so each case has to reset what the one before it changed.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    tr.translate(e, out);
    // One press of Escape makes two events in this order: the key itself, then the request to go
    // back.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputType::KeyDown);
    EXPECT_EQ(out[0].key, Key::Escape);
    EXPECT_EQ(out[1].type, InputType::Back);
    out.clear();
    e.key.repeat = 1;
    tr.translate(e, out);
    // The repeat still gives the key-down and drops only the back request.
    EXPECT_EQ(out.size(), 1u) << "holding Escape asks to go back once";
    out.clear();
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_AC_BACK;  // the phone's back key
    tr.translate(e, out);
    ASSERT_FALSE(out.empty());
    // Only the last event is checked, so the test does not fix whether a key event comes before
    // it.
    EXPECT_EQ(out.back().type, InputType::Back);

    struct KeyCase {
        SDL_Keycode sym;
        Key key;
    } keys[] = {{SDLK_w, Key::W},       {SDLK_a, Key::A},         {SDLK_s, Key::S},
                {SDLK_d, Key::D},       {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},
                {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_SPACE, Key::Space}};
    for (auto k : keys) {
        out.clear();
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k.sym;
        tr.translate(e, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].key, k.key);
        EXPECT_EQ(out[0].type, InputType::KeyUp);
    }

    // The second field counts only in the SDL_WINDOWEVENT rows; elsewhere it is 0. Three different
    // notices all end up as Quit.
    struct WinCase {
        uint32_t type;
        uint8_t win;
        InputType want;
    } wins[] = {{SDL_QUIT, 0, InputType::Quit},
                {SDL_APP_TERMINATING, 0, InputType::Quit},
                {SDL_APP_WILLENTERBACKGROUND, 0, InputType::Pause},
                {SDL_APP_DIDENTERFOREGROUND, 0, InputType::Resume},
                {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, InputType::FocusLost},
                {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, InputType::FocusGained},
                {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, InputType::Quit}};
    for (auto w : wins) {
        out.clear();
        SDL_Event we{};
        we.type = w.type;
        we.window.event = w.win;
        tr.translate(we, out);
        ASSERT_EQ(out.size(), 1u) << w.type;
        EXPECT_EQ(out[0].type, w.want);
    }

    // A mouse click that SDL made up from a touch is not a second tap.
    out.clear();
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // SDL puts this id on mouse events it derives from touches. The finger event already reports
    // the tap, so passing this on would count it twice.
    m.button.which = SDL_TOUCH_MOUSEID;
    tr.translate(m, out);
    EXPECT_TRUE(out.empty());
    // The same event with the id of a real mouse does come through, and its button number travels
    // in the finger field.
    m.button.which = 0;
    m.button.button = 1;
    m.button.x = 40, m.button.y = 50;
    tr.translate(m, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputType::MouseDown);
    EXPECT_EQ(out[0].finger, 1);
}

TEST(SdlEvents, FingersGetSmallIndicesAndFreeOnesAreReused) {
    SdlEventTranslator tr;
    tr.set_window_size(400, 800);
    std::vector<InputEvent> out;
    // Sends one finger event and returns the index it was given, or -1 if nothing came out. The
    // list is cleared before the call, not after, so the event can still be looked at afterwards.
    auto finger = [&](uint32_t type, int64_t id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        out.clear();
        tr.translate(e, out);
        return out.empty() ? -1 : out[0].finger;
    };
    // SDL gives finger positions as fractions of the window, so 0.5 of 400 and 0.25 of 800 both
    // become 200 pixels.
    EXPECT_EQ(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), 0);
    EXPECT_FLOAT_EQ(out[0].x, 200);
    EXPECT_FLOAT_EQ(out[0].y, 200);
    EXPECT_EQ(finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), 1);
    EXPECT_EQ(finger(SDL_FINGERMOTION, 77, 0.2f, 0.1f), 1);
    // The lifting event still carries index 0; only after it is the index free again.
    EXPECT_EQ(finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), 0);
    // Finger 77 still holds index 1, so the new one gets the freed 0 instead of 2.
    EXPECT_EQ(finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f), 0) << "the lowest free index";
    EXPECT_EQ(finger(SDL_FINGERMOTION, 12345, 0.3f, 0.3f), -1) << "never went down";
}

TEST(Headless, FixedStepInjectedEventsNullRendererAndNoVideo) {
    PlatformConfig cfg;
    cfg.headless = true;
    cfg.step = 0.05;
    std::string err;
    auto p = Platform::create(cfg, err);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->headless());
    EXPECT_FALSE(p->renderer().draws());
    // The headless platform leaves SDL's video part uninitialised, so it can run where there is no
    // display.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Input in;
    int backs = 0;
    in.on_back.connect([&] { ++backs; });
    InputEvent b;
    b.type = InputType::Back;
    p->inject(b);
    // Returns the configured step exactly, not the time that has passed, so a headless run does
    // not depend on the machine's speed. The injected event is delivered during this call.
    EXPECT_DOUBLE_EQ(p->begin_frame(in), 0.05);
    EXPECT_EQ(backs, 1);
    EXPECT_DOUBLE_EQ(p->begin_frame(in), 0.05);
    EXPECT_EQ(backs, 1) << "delivered once";
    // No size was set in this test; 450 by 975 is what the headless platform reports to Input by
    // default.
    EXPECT_EQ(in.window_w(), 450);
    EXPECT_EQ(in.window_h(), 975);
    // The second value is the top edge, as the check below shows.
    SafeArea notch{0, 44, 0, 34};
    p->set_safe_area(notch);
    EXPECT_EQ(p->safe_area().top, 44);
    p->set_render_scale(0.6f);
    EXPECT_FLOAT_EQ(p->render_scale(), 0.6f);
    Image frame;
    EXPECT_FALSE(p->renderer().read_frame(frame)) << "nothing was drawn, nothing is claimed";
}

TEST(Headless, EventHandlersDeferWorkToTheEndOfTheFrame) {
    // A back press handled at once would close a panel in the middle of the frame's updates;
    // the handler queues the work, which runs after every per-frame update of that frame.
    PlatformConfig cfg;
    cfg.headless = true;
    std::string err;
    auto p = Platform::create(cfg, err);
    Scene scene;
    Input in;
    std::vector<std::string> log;
    in.on_back.connect([&] {
        log.push_back("back");
        // Only queued here. The panel entry lands in the log after "update", while the pause
        // handler's "save" is written at once.
        scene.call_deferred([&] { log.push_back("close panel"); });
    });
    in.on_pause.connect([&] { log.push_back("save"); });
    scene.create("harbour")->on_process = [&](Node&, double) { log.push_back("update"); };
    InputEvent back, pause;
    back.type = InputType::Back;
    pause.type = InputType::Pause;
    p->inject(back);
    p->inject(pause);
    // The argument is evaluated first, so both handlers run before the scene begins its update.
    // The deferred work then runs at the end of that same update, not in the next frame.
    scene.update(p->begin_frame(in));
    EXPECT_EQ(log, (std::vector<std::string>{"back", "save", "update", "close panel"}));
    EXPECT_TRUE(in.paused());
}
