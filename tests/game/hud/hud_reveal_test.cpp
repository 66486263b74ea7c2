// The reward reveal (chest stages, taps, texts) and the virtual joystick.
#include <cmath>

#include "game/state/costumes.h"
#include "hud_fixture.h"

using qm::Json;

namespace {
// Starting from an explicit array keeps a list of one entry an array, which the reveal needs: it
// treats a bare object as having no entries.
Json list(std::initializer_list<Json> e) {
    Json a = Json::array();
    for (const auto& x : e) a.push_back(x);
    return a;
}
}  // namespace

// With a chest the first tap opens it and the first entry appears by itself, so three entries take
// four taps: open, pearls, boost, close.
TEST_F(HudFixture, ChestRevealNeedsOneTapMoreThanEntries) {
    int done = 0;
    hud->open_panel("chest", "Chest");
    Json rw = list({{{"type", "coins"}, {"n", 50}},
                    {{"type", "pearls"}, {"n", 3}},
                    {{"type", "boost"}, {"n", 300}}});
    hud->show_rewards("Gold Chest", hud->icons.chest("gold"), rw, [&] { ++done; });
    EXPECT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->panel_open, "");  // the reveal closes any panel
    // An index of -1 means the chest is still shut and no entry is on show.
    EXPECT_EQ(hud->reveal().index, -1);
    EXPECT_EQ(hud->reveal().hint, "Tap to open");
    run(1.0);
    hud->reveal_tap();  // open
    EXPECT_TRUE(hud->reveal().busy);
    EXPECT_EQ(sounds.back(), "fanfare");
    // Taps during the opening are ignored; the first entry shows when it ends.
    run(0.3);
    hud->reveal_tap();
    hud->reveal_tap();
    EXPECT_EQ(hud->reveal().index, -1);
    // 0.3 s plus 0.36 s is past the end of the opening, while 0.3 s alone was still inside it. A
    // longer opening animation would need these two waits adjusted.
    run(0.36);
    EXPECT_FALSE(hud->reveal().busy);
    EXPECT_EQ(hud->reveal().index, 0);
    EXPECT_EQ(hud->reveal().amount, "+" + g.money(50));
    EXPECT_EQ(hud->reveal().sub, "Money");
    EXPECT_EQ(hud->reveal().stage_pic, hud->coin_tex);
    EXPECT_EQ(hud->reveal().hint, "Tap to continue  (1/3)");
    // Showing the money entry also launches ten flying coins.
    EXPECT_EQ(hud->coins().size(), 10u);
    hud->reveal_tap();
    EXPECT_EQ(hud->reveal().amount, "+3");
    EXPECT_EQ(hud->reveal().sub, "Pearls");
    EXPECT_EQ(hud->reveal().stage_pic, hud->pearl_tex);
    hud->reveal_tap();
    // A boost shows a fixed headline instead of a count; its n is a length of time that fmt_dur
    // turns into text.
    EXPECT_EQ(hud->reveal().amount, "2× EARNINGS!");
    EXPECT_EQ(hud->reveal().sub, "Every sale doubles for " + g.fmt_dur(300));
    EXPECT_EQ(hud->reveal().hint, "Tap to continue  (3/3)");
    EXPECT_EQ(done, 0);
    hud->reveal_tap();
    EXPECT_FALSE(hud->rewards_open());
    EXPECT_EQ(done, 1);
    // A tap after the end must do nothing, or the caller's action would run a second time.
    hud->reveal_tap();
    EXPECT_EQ(done, 1);
}

TEST_F(HudFixture, RevealTapsByFinger) {
    Json rw = list({{{"type", "tokens"}, {"n", 7}}});
    int done = 0;
    // Without a chest picture there is no opening stage: the first entry is on show at once and a
    // single tap finishes the reveal.
    hud->show_rewards("Festival", nullptr, rw, [&] { ++done; });
    EXPECT_EQ(hud->reveal().index, 0);
    EXPECT_EQ(hud->reveal().stage_emoji, "🎟");
    EXPECT_EQ(hud->reveal().hint, "Tap to continue  (1/1)");
    int taps = 0;
    hud->tapped.connect([&](glm::vec2) { ++taps; });
    EXPECT_TRUE(tap(540, 1200));  // anywhere on the layer
    EXPECT_EQ(done, 1);
    EXPECT_EQ(taps, 0);  // the world never saw it
}

TEST_F(HudFixture, RevealEntryTexts) {
    // For a speed-up, m is the length in minutes and n the count. 15 reads "15 min", while 180 is
    // written as whole hours, "3 h".
    Json rw = list({{{"type", "speed"}, {"m", 15}, {"n", 2}},
                    {{"type", "speed"}, {"m", 180}, {"n", 1}},
                    {{"type", "card"}, {"id", "olta"}, {"n", 2}, {"new", true}},
                    {{"type", "costume"}, {"id", "bucket"}, {"new", false}, {"dup", 3}},
                    {{"type", "costume"}, {"id", "bucket"}, {"new", true}},
                    {{"type", "mystery"}, {"n", 4}}});
    hud->show_rewards("Gifts", nullptr, rw);
    EXPECT_EQ(hud->reveal().amount, "+2");
    EXPECT_EQ(hud->reveal().sub, "15 min speed-up");
    EXPECT_EQ(hud->reveal().stage_emoji, "⏩");
    hud->reveal_tap();
    EXPECT_EQ(hud->reveal().sub, "3 h speed-up");
    hud->reveal_tap();
    EXPECT_EQ(hud->reveal().amount, "+2 card");
    EXPECT_EQ(hud->reveal().stage_emoji, "🎣");
    EXPECT_EQ(hud->reveal().sub,
              "Rod Captain Riza  ·  " + std::string(Data::capt_rarity(0).en) + "  ·  NEW!");
    EXPECT_EQ(hud->reveal().sub_color, qm::ui::Color::hex(Data::capt_rarity(0).colour));
    hud->reveal_tap();
    EXPECT_EQ(hud->reveal().amount, "Bucket Hat");
    // A costume that is not new shows what the duplicate was turned into, taken from dup; the next
    // entry is new and shows "NEW!" in the same place.
    EXPECT_EQ(hud->reveal().sub, "Rare  ·  Duplicate → +3 pearls");
    EXPECT_EQ(hud->reveal().stage_pic, hud->icons.costume("bucket"));
    EXPECT_EQ(hud->reveal().sub_color, qm::ui::Color::hex(Costumes::rarity(1).colour));
    hud->reveal_tap();
    EXPECT_EQ(hud->reveal().sub, "Rare  ·  NEW!");
    hud->reveal_tap();
    // An unknown type falls back to a gift and its plain count, so a new kind of reward is still
    // shown.
    EXPECT_EQ(hud->reveal().stage_emoji, "🎁");
    EXPECT_EQ(hud->reveal().amount, "+4");
}

TEST_F(HudFixture, EmptyRevealFinishesAtOnce) {
    int done = 0;
    hud->show_rewards("Nothing", hud->icons.chest("wood"), Json::array(), [&] { ++done; });
    EXPECT_FALSE(hud->rewards_open());
    // The action has already run although no frame has passed, so callers must be ready for it
    // inside show_rewards itself.
    EXPECT_EQ(done, 1);
    // An object is not a list of entries, so it ends at once like the empty array and raises the
    // count from 1 to 2.
    hud->show_rewards("Broken", nullptr, Json::object(), [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(HudFixture, NewRevealDuringOpeningStartsOver) {
    int first = 0, second = 0;
    Json rw = list({{{"type", "pearls"}, {"n", 1}}});
    hud->show_rewards("A", hud->icons.chest("wood"), rw, [&] { ++first; });
    run(0.5);
    hud->reveal_tap();
    run(0.3);
    // 0.3 s into the opening the chest is still busy, which is the moment the second reveal has to
    // interrupt.
    ASSERT_TRUE(hud->reveal().busy);
    hud->show_rewards("B", hud->icons.chest("silver"), rw, [&] { ++second; });
    EXPECT_FALSE(hud->reveal().busy);
    EXPECT_EQ(hud->reveal().index, -1);
    EXPECT_EQ(hud->reveal().title, "B");
    // 0.8 s have now passed since the first chest was tapped, longer than an opening takes. An end
    // timer left over from it would have moved the index to 0.
    run(0.5);  // the old opening's end must not advance the new chest
    EXPECT_EQ(hud->reveal().index, -1);
    hud->reveal_tap();
    run(0.7);
    hud->reveal_tap();
    // The replaced reveal's action is dropped, not run late. Callers cannot count on it when
    // another reveal may take over.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HudFixture, ChestGrowsWobblesThenShakesAndFlashes) {
    Json rw = list({{{"type", "pearls"}, {"n", 1}}});
    hud->show_rewards("A", hud->icons.chest("wood"), rw);
    hud->update(0.01);
    EXPECT_LT(hud->reveal().chest_scale, 0.5f);
    // Lets the growing finish, so that the samples below see the wobble alone.
    run(0.45);
    float lo = 0, hi = 0, rest = 0;
    // One second in steps of 1/120 s, fine enough to catch the peaks of the swing within the 0.005
    // tolerance.
    for (int i = 0; i < 120; ++i) {
        hud->update(1.0 / 120);
        lo = std::min(lo, hud->reveal().chest_angle);
        hi = std::max(hi, hud->reveal().chest_angle);
        // The angle is exactly zero while the chest rests, so adding up those steps measures the
        // pause.
        if (hud->reveal().chest_angle == 0) rest += 1.0f / 120;
    }
    EXPECT_NEAR(hi, 0.08f, 0.005f);
    EXPECT_NEAR(lo, -0.08f, 0.005f);
    EXPECT_GT(rest, 0.3f);  // the 0.6 s pause between wobbles
    hud->reveal_tap();
    float shake = 0, grow = 0, flash = 0;
    // The loop stops as soon as the entry appears. The limit of 80 steps, about 0.67 s, keeps an
    // opening that never ends from hanging the test; the index check below then fails.
    for (int i = 0; i < 80 && hud->reveal().index < 0; ++i) {
        hud->update(1.0 / 120);
        shake = std::max(shake, std::fabs(hud->reveal().chest_angle));
        grow = std::max(grow, hud->reveal().chest_scale);
        flash = std::max(flash, hud->reveal().chest_bright);
    }
    EXPECT_NEAR(shake, 0.18f, 0.01f);
    EXPECT_NEAR(grow, 1.35f, 0.01f);
    EXPECT_GT(flash, 2.7f);
    EXPECT_EQ(hud->reveal().index, 0);
    // The flash must be gone once the entry shows, or the brightness would carry over into the
    // next stage.
    EXPECT_FLOAT_EQ(hud->reveal().chest_bright, 1.0f);
    // The entry pops in from a fifth of its size.
    EXPECT_LT(hud->reveal().stage_scale, 0.5f);
    run(0.4);
    EXPECT_NEAR(hud->reveal().stage_scale, 1.0f, 1e-3);
    EXPECT_NEAR(hud->reveal().amount_scale, 1.0f, 1e-3);
}

// ---- joystick ------------------------------------------------------------------------------

TEST(HudJoystick, VectorsThresholdAndTaps) {
    hud::Joystick j;
    auto o = j.down(0, {500, 500}, 0.0);
    EXPECT_TRUE(o.touched);
    j.move(0, {510, 500});
    // The output is the distance over the radius: 10 px of 90 gives about 0.11. So small a move
    // does not count as steering, and the ring stays hidden.
    EXPECT_NEAR(glm::length(j.output()), 10.0f / 90.0f, 1e-5);
    EXPECT_FALSE(j.ring_visible());
    o = j.up(0, {510, 500}, 0.3);
    EXPECT_TRUE(o.tapped);  // 10 px and 0.3 s is still a tap
    EXPECT_EQ(j.output(), glm::vec2(0));

    j.down(0, {500, 500}, 1.0);
    j.move(0, {700, 500});
    // A drag of 200 px is cut to the 90 px radius: the output has length 1 and the knob stops at
    // 500 + 90 = 590.
    EXPECT_EQ(j.output(), glm::vec2(1, 0));
    EXPECT_EQ(j.knob(), glm::vec2(590, 500));
    EXPECT_TRUE(j.ring_visible());
    j.move(0, {505, 500});  // once moved, always moved
    EXPECT_TRUE(j.moved());
    // The finger lifts 5 px from its start after 0.1 s, near and quick enough for a tap, but the
    // earlier drag rules that out.
    EXPECT_FALSE(j.up(0, {505, 500}, 1.1).tapped);

    j.down(0, {500, 500}, 2.0);
    EXPECT_FALSE(j.up(0, {500, 500}, 2.5).tapped);  // held too long

    j.down(0, {100, 100}, 3.0);
    EXPECT_FALSE(j.down(1, {800, 800}, 3.0).touched);  // a second finger is ignored
    j.move(1, {900, 900});
    EXPECT_EQ(j.output(), glm::vec2(0));
    EXPECT_FALSE(j.up(1, {900, 900}, 3.1).tapped);
    // Finger 0 is still being followed after finger 1 has moved and lifted, so a release must be
    // matched by finger, not just counted.
    EXPECT_TRUE(j.following());
}

TEST_F(HudFixture, JoystickTouchesAndTaps) {
    std::vector<glm::vec2> touches, taps;
    hud->touched.connect([&](glm::vec2 p) { touches.push_back(p); });
    hud->tapped.connect([&](glm::vec2 p) { taps.push_back(p); });
    // Touches on the open world return false, so the HUD leaves them to others even though the
    // stick follows them.
    EXPECT_FALSE(down(400, 1200));
    run(0.3);
    EXPECT_FALSE(up(400, 1200));
    ASSERT_EQ(touches.size(), 1u);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], glm::vec2(400, 1200));
    down(400, 1200);
    run(0.5);
    up(400, 1200);
    EXPECT_EQ(touches.size(), 2u);
    // The touch signal fires as the finger goes down, the tap signal at a quick release. A hold of
    // 0.5 s therefore adds a touch but no tap.
    EXPECT_EQ(taps.size(), 1u);
    // Steering, and a second finger that changes nothing.
    down(400, 1200, 0);
    move(400, 1400, 0);
    // Screen y grows downwards, so dragging down gives +1, cut to length 1 from a drag of 200 px.
    EXPECT_EQ(hud->joy_vec, glm::vec2(0, 1));
    down(800, 600, 1);
    move(900, 600, 1);
    EXPECT_EQ(hud->joy_vec, glm::vec2(0, 1));
    up(900, 600, 1);
    // The third touch is finger 0 going down to steer; finger 1 went down while the stick was
    // taken and sent no signal.
    EXPECT_EQ(touches.size(), 3u);
    up(400, 1400, 0);
    EXPECT_EQ(hud->joy_vec, glm::vec2(0));
}

TEST_F(HudFixture, JoystickIsSilentUnderAPanelAndResetsWhenOneOpens) {
    std::vector<glm::vec2> taps;
    hud->tapped.connect([&](glm::vec2 p) { taps.push_back(p); });
    down(400, 300);
    move(400, 500);
    EXPECT_NE(hud->joy_vec, glm::vec2(0));
    hud->open_panel("shop", "Shop");
    // Opening a panel zeroes the stick at once, without waiting for a frame; otherwise the last
    // direction would stay in force behind the panel.
    EXPECT_EQ(hud->joy_vec, glm::vec2(0));
    up(400, 500);
    // Touches on open ground while a panel is open neither steer nor tap (they land on the
    // shade above the sheet, or are ignored).
    hud->panel_open = "worldmap";  // the map is not a panel but silences the stick too
    hud->close_panel();
    // close_panel empties panel_open, so the name has to be set again after the shop is closed.
    hud->panel_open = "worldmap";
    down(400, 300);
    move(400, 500);
    up(400, 500);
    EXPECT_EQ(hud->joy_vec, glm::vec2(0));
    EXPECT_TRUE(taps.empty());
    // A finger followed when the world map opens lets go on the next frame.
    hud->panel_open = "";
    down(400, 300);
    move(400, 500);
    hud->panel_open = "worldmap";
    // The name was assigned directly, without open_panel, so nothing has reset the stick yet. The
    // update notices it and lets the finger go.
    hud->update(0.016);
    EXPECT_EQ(hud->joy_vec, glm::vec2(0));
    EXPECT_FALSE(hud->joystick().following());
}

TEST_F(HudFixture, JoystickResetsOnRevealAndFocusLoss) {
    down(400, 300);
    move(500, 300);
    EXPECT_NE(hud->joy_vec, glm::vec2(0));
    hud->show_rewards("x", nullptr, list({{{"type", "pearls"}, {"n", 1}}}));
    EXPECT_EQ(hud->joy_vec, glm::vec2(0));
    up(500, 300);
    // The single entry is dismissed so that the reveal no longer takes the touches and the next
    // drag can reach the stick.
    hud->reveal_tap();
    down(400, 300);
    move(500, 300);
    qm::InputEvent e;
    e.type = qm::InputType::FocusLost;
    hud->input(e);
    EXPECT_EQ(hud->joy_vec, glm::vec2(0));
    EXPECT_FALSE(hud->joystick().following());
    // The release that comes later is harmless and a new touch steers again.
    up(500, 300);
    down(400, 300);
    move(400, 400);
    EXPECT_NE(hud->joy_vec, glm::vec2(0));
}

TEST_F(HudFixture, MouseActsAsAFinger) {
    int taps = 0;
    hud->tapped.connect([&](glm::vec2) { ++taps; });
    qm::InputEvent e;
    e.type = qm::InputType::MouseDown;
    // For mouse events this field holds the button number: 1 acts as a finger, while 3 below is
    // ignored.
    e.finger = 1;
    e.x = 400;
    e.y = 1200;
    hud->input(e);
    // The same event is sent again with just its type changed, so the position and time match the
    // press and the release counts as a tap.
    e.type = qm::InputType::MouseUp;
    hud->input(e);
    EXPECT_EQ(taps, 1);
    // Other buttons are not fingers.
    e.finger = 3;
    e.type = qm::InputType::MouseDown;
    hud->input(e);
    e.type = qm::InputType::MouseUp;
    hud->input(e);
    EXPECT_EQ(taps, 1);
}
