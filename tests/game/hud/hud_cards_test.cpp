// Goal card, hint card, chest bar, action card, toasts, banner, floating texts and coins.
#include <cmath>

#include "engine/scene/camera.h"
#include "hud_fixture.h"

// Drives the cards, bars and messages of a Hud and reads back the state it exposes. A test feeds
// the HUD through calls such as set_goal or toast, steps its time by hand with run, and compares
// texts, colours, scales and alphas. The lengths given to run add up, so the order of calls
// decides how old a message is at a check. Press tests draw the HUD once before they tap it. Tests
// on world positions use a second fixture with a camera.
TEST_F(HudFixture, GoalCardTitleAndBar) {
    struct Case {
        double a, b;
        bool money;
        std::string title;
        double max, value;
    } cases[] = {
        {3, 10, false, "GOAL   3 / 10", 10, 3},
        {0, 1, false, "GOAL", 1, 0},            // b = 1: no a-of-b part
        {0, 0, false, "GOAL", 1, 0},            // b = 0: the bar's maximum is 1
        {12, 5, false, "GOAL   12 / 5", 5, 5},  // a above b: the real a, a full bar
        {-4, 10, false, "GOAL   -4 / 10", 10, 0},
        {5, -3, false, "GOAL", 1, 0},  // a negative total: an empty bar, no NaN
        {1500, 20000, false, "GOAL   1.5K / 20K", 20000, 1500},
    };
    // The bar's value is held between 0 and its maximum while the title keeps the real numbers: -4
    // of 10 reads "-4 / 10" over a bar at 0.
    for (const auto& c : cases) {
        hud->set_goal("Goal", "Catch fish", c.a, c.b, c.money);
        EXPECT_EQ(hud->goal().title, c.title) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(hud->goal().bar_max, c.max);
        EXPECT_DOUBLE_EQ(hud->goal().bar_value, c.value);
        EXPECT_EQ(hud->goal().text, "Catch fish");
    }
    hud->set_goal("bigGoal", "Earn", 10, 300, true);
    EXPECT_EQ(hud->goal().title, "BIGGOAL   " + g.money(10) + " / " + g.money(300));
}

TEST_F(HudFixture, GoalTitleCapitalsFollowTheLanguage) {
    g.s["lang"] = "tr";
    // Both numbers are 0, so the title is the heading alone. A Turkish small i must become İ, with
    // its dot.
    hud->set_goal("hedef ipucu", "x", 0, 0);
    EXPECT_EQ(hud->goal().title, "HEDEF İPUCU");
    g.s["lang"] = "en";
    hud->set_goal("hint", "x", 0, 0);
    EXPECT_EQ(hud->goal().title, "HINT");
}

// The first hint is 7.3 s old when the second replaces it, and on its old clock it would have
// ended long before the next check. Counted from the second, the hint is opaque at 8.2 s, fading
// at 8.5 s and gone at 8.75 s.
TEST_F(HudFixture, HintShowsForEightSecondsAndANewOneRestarts) {
    hud->show_hint("Walk to the crate");
    EXPECT_EQ(hud->hint().heading, "💡 TIP");
    EXPECT_EQ(sounds.back(), "ting");
    EXPECT_TRUE(hud->hint().visible);
    EXPECT_FLOAT_EQ(hud->hint().scale, 0.7f);
    run(0.3);
    EXPECT_NEAR(hud->hint().scale, 1.0f, 1e-3);
    run(7.0);
    hud->show_hint("Second");
    EXPECT_EQ(hud->hint().text, "Second");
    run(8.2);
    EXPECT_TRUE(hud->hint().visible);
    EXPECT_FLOAT_EQ(hud->hint().alpha, 1.0f);
    run(0.3);
    EXPECT_LT(hud->hint().alpha, 1.0f);
    run(0.25);
    EXPECT_FALSE(hud->hint().visible);
}

TEST_F(HudFixture, HintPressHidesIt) {
    hud->show_hint("Tap me");
    run(0.5);
    qm::DrawList2D dl;
    hud->draw(dl);
    // The hint sits in the lower middle, 600 px wide; scan up from the bottom for it.
    bool hidden = false;
    for (float y = 2340 - 50; y > 900 && !hidden; y -= 20) {
        tap(540, y);
        hidden = !hud->hint().visible;
    }
    EXPECT_TRUE(hidden);
}

// restyles counts how often a slot was styled anew. Slot 0 goes from empty to unlocking to ready
// and ends at 3, while slot 1 stays empty and keeps its 1, even though its neighbours change in
// the same call.
TEST_F(HudFixture, ChestBarRestylesOnChangeOnly) {
    light(2);
    std::vector<hud::ChestSlot> empty(4, {"", "empty", ""});
    hud->update_chests(empty);
    for (const auto& s : hud->chest_slots()) {
        EXPECT_EQ(s.restyles, 1);  // the first update always draws
        EXPECT_EQ(s.pic, nullptr);
        EXPECT_FLOAT_EQ(s.fill.a, 0.08f);
    }
    hud->update_chests(empty);
    for (const auto& s : hud->chest_slots()) EXPECT_EQ(s.restyles, 1);

    std::vector<hud::ChestSlot> info = {{"gold", "unlocking", "12:00"},
                                        {"", "empty", ""},
                                        {"wood", "locked", "TAP"},
                                        {"magic", "ready", "OPEN"}};
    hud->update_chests(info);
    const auto& s0 = hud->chest_slots()[0];
    EXPECT_EQ(s0.fill, Hud::chest_col("gold"));
    EXPECT_EQ(s0.border, Hud::chest_col("gold").darkened(0.55f));
    EXPECT_EQ(s0.border_w, 3);
    EXPECT_EQ(s0.text, "12:00");
    EXPECT_EQ(s0.pic, hud->icons.chest("gold"));
    EXPECT_EQ(hud->chest_slots()[1].restyles, 1);
    const auto& s3 = hud->chest_slots()[3];
    EXPECT_EQ(s3.border, Hud::C_GREEN);
    EXPECT_EQ(s3.border_w, 5);

    // Unlocking → ready: green border, pulse, ready text.
    info[0] = {"gold", "ready", "OPEN"};
    hud->update_chests(info);
    EXPECT_EQ(hud->chest_slots()[0].restyles, 3);
    EXPECT_EQ(hud->chest_slots()[0].border, Hud::C_GREEN);
    // lo and hi start outside the pulse's range, so the first frame replaces both. One second of
    // frames must reach both ends of the swing.
    float lo = 2, hi = 0;
    for (int i = 0; i < 60; ++i) {
        hud->update(1.0 / 60);
        lo = std::min(lo, hud->chest_slots()[0].pic_scale);
        hi = std::max(hi, hud->chest_slots()[0].pic_scale);
        EXPECT_FLOAT_EQ(hud->chest_slots()[2].pic_scale, 1.0f);
    }
    EXPECT_NEAR(hi, 1.05f, 0.005f);
    EXPECT_NEAR(lo, 0.95f, 0.005f);
}

// Slots past the end of the list count as empty, so an empty list also clears slot 0, which was
// filled before.
TEST_F(HudFixture, ChestBarToleratesShortListsAndUnknownKinds) {
    hud->update_chests({{"gold", "locked", "A"}});
    EXPECT_EQ(hud->chest_slots()[0].text, "A");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(hud->chest_slots()[size_t(i)].drawn.state, "empty");
        EXPECT_EQ(hud->chest_slots()[size_t(i)].pic, nullptr);
    }
    hud->update_chests({});
    EXPECT_EQ(hud->chest_slots()[0].pic, nullptr);
    // An unknown kind is drawn in the wood colour with the generic chest's picture.
    hud->update_chests({{"plastic", "locked", ""}});
    EXPECT_EQ(hud->chest_slots()[0].fill, Hud::chest_col("wood"));
    EXPECT_NE(hud->chest_slots()[0].pic, nullptr);
}

TEST_F(HudFixture, ChestSlotPressSendsItsIndex) {
    light(2);
    hud->update_chests(
        {{"wood", "locked", "A"}, {"", "empty", ""}, {"", "empty", ""}, {"silver", "locked", "B"}});
    std::vector<int> got;
    hud->meta_action.connect([&](const std::string& w, const qm::Json& a) {
        if (w == "chest") got.push_back(a.get<int>());
    });
    qm::DrawList2D dl;
    hud->draw(dl);
    // The bar is centred at the bottom: 4 slots of 128 px, 12 apart.
    const float left = (1080 - (4 * 128 + 3 * 12 + 28)) / 2.0f + 14;
    const float y = 2340 - 30 - 140 + 13 + 57;
    // The bar is 4 × 128 + 3 × 12 + 28 = 576 px wide, so it begins at x = 252 and its first slot
    // at 266. The taps hit the slot centres at 330, 470, 610 and 750; the empty slots 1 and 2 send
    // their index too.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(tap(left + i * 140 + 64, y));
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3}));
}

// The coin sign in the price turns into the button's picture: "● 120" gives Coin and "120", while
// "OPEN" gives no picture. The ready flag changes the background but does not block the press.
TEST_F(HudFixture, ActionCardPriceAndColour) {
    hud->show_card("🏪", "Stall", "3 upgrades", "● 120", false);
    EXPECT_TRUE(hud->card().visible);
    EXPECT_EQ(hud->card().button.pic, hud::PricePic::Coin);
    EXPECT_EQ(hud->card().button.text, "120");
    EXPECT_EQ(hud->card().bg, Hud::C_SEA);
    int pressed = 0;
    hud->action_pressed.connect([&] { ++pressed; });
    qm::DrawList2D dl;
    hud->draw(dl);
    // Not ready, still pressable: find the button on the card's right side.
    for (float y = 2340 - 50; y > 1700 && !pressed; y -= 10) tap(1080 / 2.0f + 330 - 110, y);
    EXPECT_EQ(pressed, 1);
    hud->show_card("🏪", "Stall", "", "OPEN", true);
    EXPECT_EQ(hud->card().bg, Hud::C_GREEN);
    EXPECT_EQ(hud->card().button.pic, hud::PricePic::None);
    hud->open_panel("st:stall", "Stall");
    EXPECT_FALSE(hud->card().visible);
}

TEST_F(HudFixture, ToastsLiveThreeSecondsAtMostThreeShow) {
    hud->toast("one");
    run(0.15);
    EXPECT_NEAR(hud->toasts()[0].alpha, 1.0f, 0.02f);
    hud->toast("two", "good");
    hud->toast("three", "gold");
    hud->toast("four", "bad");
    ASSERT_EQ(hud->toasts().size(), 3u);
    EXPECT_EQ(hud->toasts()[0].text, "two");
    EXPECT_EQ(hud->toasts()[2].text, "four");
    EXPECT_EQ(hud->toasts()[0].color, Hud::C_GREEN_DK);
    EXPECT_EQ(hud->toasts()[1].color, Hud::C_GOLD_DK);
    EXPECT_EQ(hud->toasts()[2].color, Hud::C_CORAL_DK);
    // The three toasts left were added in the same moment and age together: still listed at 2.8 s,
    // gone at 3.05 s.
    run(2.8);
    EXPECT_EQ(hud->toasts().size(), 3u);
    EXPECT_LT(hud->toasts()[0].alpha, 1.0f);
    run(0.25);
    EXPECT_TRUE(hud->toasts().empty());
    hud->toast("plain");
    EXPECT_EQ(hud->toasts()[0].color, Hud::C_BLUE_DK);
    EXPECT_FLOAT_EQ(hud->toasts()[0].scale, 0.7f);
}

// Closing a panel does not move the column; adding a toast does. Its top is 2340 - 470 = 1870
// without a panel and moves up while the shop is open.
TEST_F(HudFixture, ToastColumnClearsAnOpenPanel) {
    hud->toast("home");
    const float home = 2340 - 470;
    EXPECT_FLOAT_EQ(hud->toast_column_top(), home);
    hud->open_panel("shop", "Shop");
    hud->toast("a longer toast that still fits on one line");
    hud->toast("second");
    hud->toast("third, which pushes the first one out");
    // Top at least 200 px above the panel, and the whole column above the panel's edge.
    const float col_top = hud->toast_column_top();
    EXPECT_LE(col_top, hud->panel_top() - 200);
    qm::DrawList2D dl;
    hud->draw(dl);
    EXPECT_GT(col_top, 0);
    hud->close_panel();
    EXPECT_FLOAT_EQ(hud->toast_column_top(), col_top);  // stays until the next toast
    hud->toast("back home");
    EXPECT_FLOAT_EQ(hud->toast_column_top(), home);
}

TEST_F(HudFixture, BannerTimingAndReplacement) {
    hud->show_banner("LEVEL UP", "Stall 2");
    EXPECT_EQ(hud->banner().color, Hud::C_GOLD);
    run(0.15);
    EXPECT_NEAR(hud->banner().alpha, 1.0f, 0.05f);
    run(1.5);
    hud->show_banner("NEW", "", Hud::C_GREEN);
    EXPECT_EQ(hud->banner().title, "NEW");
    EXPECT_EQ(hud->banner().sub, "");
    EXPECT_EQ(hud->banner().color, Hud::C_GREEN);
    // The replacement holds a full spell from now and does not pop again.
    EXPECT_FLOAT_EQ(hud->banner().alpha, 1.0f);
    // Counted from the first banner this is 3.75 s, past its end, so a visible banner proves the
    // time was restarted.
    run(2.1);
    EXPECT_TRUE(hud->banner().visible);
    run(0.5);
    EXPECT_FALSE(hud->banner().visible);
    hud->show_banner("Solo");
    run(2.5);
    EXPECT_TRUE(hud->banner().visible);
    run(0.1);
    EXPECT_FALSE(hud->banner().visible);
}

// The camera at (0, 10, 10) looks at the origin, which therefore lands in the middle of the canvas
// at (540, 1170), while (0, 20, 20) lies behind it. The HUD gets a pointer to cam, and tests set
// it to null to go without a camera.
struct HudCameraFixture : HudFixture {
    qm::Camera cam;
    HudCameraFixture() {
        cam.position = {0, 10, 10};
        cam.look_at({0, 0, 0});
        hud->camera = &cam;
    }
};

TEST_F(HudCameraFixture, FloatingTextRisesFadesAndGoes) {
    hud->float_text({0, 0, 0}, "+5", Hud::C_GOLD, 40);
    ASSERT_EQ(hud->floats().size(), 1u);
    auto f = hud->floats()[0];
    EXPECT_NEAR(f.pos.x, 540, 1);
    EXPECT_NEAR(f.pos.y, 1170, 1);
    EXPECT_FLOAT_EQ(f.scale, 0.4f);
    run(0.5);
    EXPECT_FLOAT_EQ(hud->floats()[0].alpha, 1.0f);
    // At 1.1 s the climb of 90 px is finished while the fade still runs; the text is gone by 1.63
    // s.
    run(0.6);
    EXPECT_NEAR(hud->floats()[0].rise, 90, 0.5);
    EXPECT_LT(hud->floats()[0].alpha, 0.6f);
    run(0.52);
    EXPECT_TRUE(hud->floats().empty());
    // Behind the camera, or without one: nothing.
    hud->float_text({0, 20, 20}, "x");
    EXPECT_TRUE(hud->floats().empty());
    hud->camera = nullptr;
    hud->float_text({0, 0, 0}, "x");
    EXPECT_TRUE(hud->floats().empty());
}

TEST_F(HudCameraFixture, FlyingCoinsArriveOneAfterAnother) {
    hud->fly_coins({0, 0, 0}, 4);
    ASSERT_EQ(hud->coins().size(), 4u);
    const glm::vec2 dest = hud->wallet_coin_target();
    // A coin starts within 30 px of the projected point, passes a middle point 40 to 130 px
    // higher, then flies to the wallet. Its index adds 0.04 s to that second leg.
    for (size_t i = 0; i < 4; ++i) {
        const auto& c = hud->coins()[i];
        EXPECT_LE(std::fabs(c.start.x - 540), 30.0f);
        EXPECT_LE(std::fabs(c.start.y - 1170), 30.0f);
        EXPECT_LE(std::fabs(c.mid.x - c.start.x), 70.0f);
        EXPECT_GE(c.start.y - c.mid.y, 40.0f);
        EXPECT_LE(c.start.y - c.mid.y, 130.0f);
        EXPECT_DOUBLE_EQ(c.leg2, 0.45 + 0.04 * double(i));
        EXPECT_EQ(c.dest, dest);
    }
    run(0.25);
    for (const auto& c : hud->coins()) EXPECT_NEAR(glm::distance(c.pos, c.mid), 0, 15.0f);
    // With a first leg of about 0.25 s, coin 0 lands near 0.70 s and coin 1 near 0.74 s. run steps
    // whole frames, so 15 + 28 of them make 0.717 s, when one coin has landed. Eight more reach
    // 0.85 s, past the last coin's 0.82 s.
    run(0.46);
    EXPECT_EQ(hud->coins().size(), 3u);
    run(0.125);
    EXPECT_EQ(hud->coins().size(), 0u);
    // Behind the camera nothing flies; an explicit screen point needs no camera.
    hud->fly_coins({0, 20, 20}, 3);
    EXPECT_TRUE(hud->coins().empty());
    hud->camera = nullptr;
    hud->fly_coins({0, 0, 0}, 3, glm::vec2(100, 200));
    ASSERT_EQ(hud->coins().size(), 3u);
    EXPECT_LE(std::fabs(hud->coins()[0].start.x - 100), 30.0f);
}

TEST_F(HudFixture, CoinsLandOnTheWalletPicture) {
    // fly_coins uses this same point as its destination, so a shift in the wallet's layout has to
    // carry the target along.
    glm::vec2 d = hud->wallet_coin_target();
    // Left of the number, on the coin picture of the top pill.
    EXPECT_GT(d.x, 22);
    EXPECT_LT(d.x, 22 + 16 + 57.2f);
    EXPECT_GT(d.y, 24);
    EXPECT_LT(d.y, 24 + 40);
}
