// Input routing without a renderer: which control gets a tap, stop / pass / ignore, the z-order,
// transformed and clipped controls, deferred removal inside a press handler, and release
// delivery to whoever tracks a finger.
#include <gtest/gtest.h>

#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll.h"
#include "engine/ui/ui_root.h"

using namespace qm::ui;
using qm::InputEvent;
using qm::InputType;

namespace {

// A window the size of the canvas, so window and canvas pixels agree.
struct Fixture {
    UiRoot ui;
    Fixture() { ui.set_window(1080, 1920); }
    bool touch(InputType t, float x, float y, int finger = 0) {
        InputEvent e;
        e.type = t;
        e.x = x;
        e.y = y;
        e.finger = finger;
        return ui.input(e);
    }
    bool down(float x, float y, int f = 0) { return touch(InputType::TouchDown, x, y, f); }
    bool move(float x, float y, int f = 0) { return touch(InputType::TouchMove, x, y, f); }
    bool up(float x, float y, int f = 0) { return touch(InputType::TouchUp, x, y, f); }
    bool tap(float x, float y, int f = 0) {
        const bool a = down(x, y, f);
        up(x, y, f);
        return a;
    }
    Button* button(Control* parent, float x, float y, float w, float h) {
        auto* b = parent->add<Button>("");
        b->set_rect(x, y, w, h);
        return b;
    }
};

}  // namespace

TEST(UiInput, TheTopmostControlThatTakesInputGetsTheTap) {
    Fixture f;
    Control& root = f.ui.root();
    auto* below = f.button(&root, 100, 100, 300, 300);
    auto* above = f.button(&root, 200, 200, 300, 300);
    auto* label_like = root.add<Control>();  // Ignore: invisible to input
    label_like->set_rect(0, 0, 1080, 1920);
    int b = 0, a = 0;
    below->pressed.connect([&] { ++b; });
    above->pressed.connect([&] { ++a; });
    f.ui.layout();

    EXPECT_TRUE(f.tap(250, 250));  // the overlap: the later child is on top
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(f.tap(150, 150));  // only the lower one is there
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(f.tap(900, 1500));  // open ground: the world gets it

    // Bringing the lower one to the front changes who gets the overlap.
    below->move_to_front();
    f.tap(250, 250);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(a, 1);
    // A hidden control is not there for input.
    below->visible = false;
    f.tap(250, 250);
    EXPECT_EQ(a, 2);
}

TEST(UiInput, PassLetsTheEventOnAndIgnoreIsTransparent) {
    Fixture f;
    Control& root = f.ui.root();
    auto* card = root.add<Panel>();  // Stop: a card never lets a tap through
    card->set_rect(0, 0, 500, 500);
    auto* catcher = root.add<Control>();
    catcher->set_rect(600, 0, 400, 400);
    catcher->filter = InputFilter::Pass;
    int seen = 0;
    catcher->gui_input.connect([&](const PointerEvent& e) {
        if (e.type == PointerEvent::Down) ++seen;
    });
    auto* ghost = root.add<Panel>();
    ghost->set_rect(0, 0, 1080, 300);
    ghost->filter = InputFilter::Ignore;
    f.ui.layout();

    EXPECT_TRUE(f.tap(100, 400));   // the card stops it
    EXPECT_FALSE(f.tap(700, 350));  // the pass-through layer sees it and the world still gets it
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(f.tap(100, 100));  // the ignoring layer over the card changes nothing
    // A Pass child inside a Stop parent: the parent ends the bubbling.
    auto* inner = card->add<Control>();
    inner->set_rect(10, 10, 50, 50);
    inner->filter = InputFilter::Pass;
    EXPECT_TRUE(f.tap(20, 20));
}

TEST(UiInput, RotatedScaledAndClippedControlsAreHitWhereTheyAreDrawn) {
    Fixture f;
    Control& root = f.ui.root();
    auto* b = f.button(&root, 400, 400, 200, 100);
    b->pivot_center = true;
    b->rotation = 1.5707963f;  // now 100 wide and 200 tall about (500, 450)
    f.ui.layout();
    EXPECT_EQ(f.ui.hit_test({500, 540}), b);
    EXPECT_EQ(f.ui.hit_test({420, 450}), nullptr);
    b->rotation = 0;
    b->scale = {0.5f, 0.5f};  // 100 × 50 about the centre
    EXPECT_EQ(f.ui.hit_test({420, 450}), nullptr);
    EXPECT_EQ(f.ui.hit_test({460, 440}), b);

    // A row scrolled out of its list cannot be tapped through the list's edge.
    auto* sc = root.add<Scroll>();
    sc->set_rect(0, 1000, 500, 200);
    auto* list = sc->add<VBox>(0);
    auto* first = list->add<Button>("");
    first->custom_min = {100, 150};
    auto* second = list->add<Button>("");
    second->custom_min = {100, 150};
    f.ui.layout();
    sc->set_scroll(100);
    f.ui.layout();
    EXPECT_EQ(f.ui.hit_test({50, 1020}), first);
    EXPECT_EQ(f.ui.hit_test({50, 960}), nullptr);  // above the list: clipped away
    EXPECT_EQ(f.ui.hit_test({50, 1100}), second);
}

TEST(UiInput, AButtonMayFreeItselfAndItsListInsideItsOwnHandler) {
    Fixture f;
    auto* list = f.ui.root().add<VBox>(0);
    list->set_rect(0, 0, 400, 0);
    std::vector<Button*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* b = list->add<Button>("");
        b->custom_min = {400, 100};
        rows.push_back(b);
    }
    Weak<Button> old(rows[1]);
    int refills = 0, new_clicks = 0;
    // As a screen refresh does: the press clears the list and adds new rows at once.
    rows[1]->down.connect([&](int) {
        ++refills;
        list->clear_children();
        for (int i = 0; i < 3; ++i) {
            auto* b = list->add<Button>("");
            b->custom_min = {400, 100};
            b->pressed.connect([&] { ++new_clicks; });
        }
    });
    f.ui.layout();
    EXPECT_TRUE(f.down(50, 150));
    EXPECT_EQ(refills, 1);
    EXPECT_FALSE(old);  // gone for handles at once
    f.ui.layout();
    EXPECT_EQ(list->children().size(), 3u);  // the old rows were removed after the handler
    // The release belongs to the freed row: the new row under the finger does not get a click.
    EXPECT_TRUE(f.up(50, 150));
    EXPECT_EQ(new_clicks, 0);
    f.tap(50, 150);
    EXPECT_EQ(new_clicks, 1);
}

TEST(UiInput, ReleasesReachWhoeverTracksTheFinger) {
    Fixture f;
    Control& root = f.ui.root();
    auto* buy = f.button(&root, 0, 0, 300, 100);
    bool holding = false;
    // Hold-to-buy: the down starts buying and listens for the end of this finger's touch.
    buy->down.connect([&](int finger) {
        holding = true;
        f.ui.on_release(finger, [&](Vec2) { holding = false; });
        buy->queue_free();  // the list is refilled under the finger
    });
    f.ui.layout();
    f.down(100, 50, 3);
    EXPECT_TRUE(holding);
    f.move(600, 600, 3);
    EXPECT_TRUE(holding);
    f.up(600, 600, 3);
    EXPECT_FALSE(holding);

    // A touch the world took stays the world's even when a panel opens under it.
    EXPECT_FALSE(f.down(500, 900, 0));
    EXPECT_TRUE(f.ui.world_tracks(0));
    auto* panel = root.add<Panel>();
    panel->set_rect(0, 700, 1080, 1220);
    int panel_events = 0;
    panel->gui_input.connect([&](const PointerEvent&) { ++panel_events; });
    f.ui.layout();
    EXPECT_FALSE(f.move(520, 900, 0));  // moves still go to the world
    EXPECT_FALSE(f.up(520, 900, 0));    // and so does the release
    EXPECT_EQ(panel_events, 0);

    // A press on a control that then hides: its release still goes to it, not to the world.
    auto* b = f.button(&root, 0, 300, 200, 100);
    int ups = 0, clicks = 0;
    b->up.connect([&](int) { ++ups; });
    b->pressed.connect([&] { ++clicks; });
    f.ui.layout();
    EXPECT_TRUE(f.down(50, 350, 1));
    b->visible = false;
    EXPECT_TRUE(f.up(50, 350, 1));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);  // released inside its rectangle
}

TEST(UiInput, ButtonStatesAndClicks) {
    Fixture f;
    auto* b = f.button(&f.ui.root(), 0, 0, 200, 100);
    int clicks = 0, downs = 0;
    b->pressed.connect([&] { ++clicks; });
    b->down.connect([&](int) { ++downs; });
    f.ui.layout();
    EXPECT_EQ(b->state(), Button::Normal);
    f.down(50, 50);
    EXPECT_EQ(b->state(), Button::Pressed);
    EXPECT_EQ(b->child_offset().y, 6);
    f.move(500, 500);  // slid off: not pressed-looking, and no click on release
    EXPECT_EQ(b->state(), Button::Normal);
    f.up(500, 500);
    EXPECT_EQ(clicks, 0);
    f.tap(50, 50);
    EXPECT_EQ(clicks, 1);
    // Disabled: the press still arrives (the listener decides), the click does not.
    b->disabled = true;
    f.tap(50, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(b->state(), Button::Disabled);
    // A second finger on a held button changes nothing.
    b->disabled = false;
    f.down(50, 50, 0);
    f.down(60, 60, 1);
    f.up(60, 60, 1);
    EXPECT_EQ(clicks, 1);
    f.up(50, 50, 0);
    EXPECT_EQ(clicks, 2);
    // Mouse hover.
    InputEvent mv;
    mv.type = InputType::MouseMove;
    mv.x = 50;
    mv.y = 50;
    f.ui.input(mv);
    EXPECT_EQ(b->state(), Button::Hover);
    // Held buttons shrink to their hold scale and come back.
    b->hold_scale = 0.94f;
    f.down(50, 50);
    f.ui.update(0.1f);
    EXPECT_FLOAT_EQ(b->press_scale, 0.94f);
    f.up(50, 50);
    f.ui.update(0.04f);
    EXPECT_NEAR(b->press_scale, 0.97f, 1e-4f);
    f.ui.update(0.1f);
    EXPECT_FLOAT_EQ(b->press_scale, 1.0f);
}

TEST(UiInput, DraggingAListScrollsItAndCancelsTheRowUnderTheFinger) {
    Fixture f;
    auto* sc = f.ui.root().add<Scroll>();
    sc->set_rect(0, 0, 500, 400);
    auto* list = sc->add<VBox>(0);
    std::vector<Button*> rows;
    int clicks = 0, ups = 0;
    for (int i = 0; i < 10; ++i) {
        auto* b = list->add<Button>("");
        b->custom_min = {500, 100};
        b->pressed.connect([&] { ++clicks; });
        b->up.connect([&](int) { ++ups; });
        rows.push_back(b);
    }
    f.ui.layout();
    f.down(100, 350);
    f.move(100, 345);  // below the threshold: still the row's
    EXPECT_EQ(f.ui.tracker(0), rows[3]);
    f.move(100, 300);
    EXPECT_EQ(f.ui.tracker(0), sc);  // the list took the finger over
    EXPECT_EQ(ups, 1);               // and the row's hold ended
    f.move(100, 150);
    EXPECT_NEAR(sc->scroll(), 200 - 14, 0.5f);  // 200 px of drag, less the threshold
    f.up(100, 150);
    EXPECT_EQ(clicks, 0);
    // Dragging on the list's own background scrolls too, and is held at the ends.
    f.down(100, 100);
    f.move(100, 1000);
    f.up(100, 1000);
    EXPECT_FLOAT_EQ(sc->scroll(), 0);
    // A plain tap on a row is still a click.
    f.tap(100, 50);
    EXPECT_EQ(clicks, 1);
}
