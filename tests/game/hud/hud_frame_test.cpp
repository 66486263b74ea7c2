// The frame of the HUD: clock texts, large text, the side bar by lighthouse level, badges,
// the wallet's rolling number, the safe area.
#include <cmath>

#include "hud_fixture.h"

// Checks the standing parts of a Hud: its clock texts, text sizes, side buttons, badges, wallet
// and safe area. Most side bar tests set a lighthouse level with light, which also hands the
// freshly opened features to layout_side, then step time and look at which buttons show, pop or
// carry a badge. Wallet tests change the coins in the game state and call update_wallet frame by
// frame until the shown number catches up. Settings that matter at construction are tested by
// building the HUD again with make.
TEST(HudClock, Table) {
    struct Case {
        double sec;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {-5, "0:00"},
        {59.2, "1:00"},
        {59, "0:59"},
        {3599.5, "1:00:00"},
        {3661, "1:01:01"},
        {36000, "10:00:00"},
        {600, "10:00"},
        {std::nan(""), "0:00"},
        {1e300, "2500000000000:00:00"},
    };
    // Part seconds round up, so 59.2 reads 1:00 and 3599.5 becomes 3600 s, which switches to the
    // form with hours. Negative and NaN input read as zero. Huge input is capped: 2500000000000
    // hours are 9e15 seconds.
    for (const auto& c : cases) EXPECT_EQ(Hud::_clock(c.sec), c.text) << c.sec;
}

TEST_F(HudFixture, LargeTextGrowsOnlySmallTexts) {
    EXPECT_EQ(hud->text_px(22), 22);
    g.s["big_text"] = true;
    // The HUD is rebuilt after the flag is set, so this covers one that starts with large text. 22
    // and 24 gain 4 px, while 28 stays as it is.
    make();
    EXPECT_EQ(hud->text_px(22), 26);
    EXPECT_EQ(hud->text_px(24), 28);
    EXPECT_EQ(hud->text_px(28), 28);
}

TEST_F(HudFixture, LevelOneShowsNoSideButtonAndNoChestBar) {
    light(1);
    for (auto n : {"free", "missions", "story", "shop", "orders", "boat", "aquarium", "more",
                   "wardrobe", "captains", "map", "lab", "trophy"})
        EXPECT_FALSE(hud->side(n)->visible) << n;
    EXPECT_FALSE(hud->chest_bar_visible());
}

// "free" and "shop" are still closed and leave no gap, so the four visible buttons stand at 150,
// 262, 374 and 486. The check at 0.1 s falls in the middle of the pop, when the scale is still
// below 1.
TEST_F(HudFixture, LevelTwoStacksAndPopsByOwnName) {
    light(2);
    run(0.1);
    std::vector<std::string> shown;
    for (auto n : {"free", "missions", "story", "shop", "orders", "boat", "aquarium", "more"})
        if (hud->side(n)->visible) shown.push_back(n);
    EXPECT_EQ(shown, (std::vector<std::string>{"missions", "story", "orders", "more"}));
    // Stacked from 150 px in 112 px steps, captions 76 px below their buttons.
    EXPECT_FLOAT_EQ(hud->side("missions")->pos.y, 150);
    EXPECT_FLOAT_EQ(hud->side("story")->pos.y, 262);
    EXPECT_FLOAT_EQ(hud->side("orders")->pos.y, 374);
    EXPECT_FLOAT_EQ(hud->side("more")->pos.y, 486);
    EXPECT_FLOAT_EQ(hud->side("more")->caption_pos.y, 562);
    // Only the button whose own name opened pops; "story" and "orders" just appear.
    EXPECT_LT(hud->side("missions")->scale, 1.0f);
    EXPECT_FLOAT_EQ(hud->side("story")->scale, 1.0f);
    EXPECT_FLOAT_EQ(hud->side("orders")->scale, 1.0f);
    EXPECT_FLOAT_EQ(hud->side("more")->scale, 1.0f);
    EXPECT_TRUE(hud->chest_bar_visible());
    run(0.5);
    EXPECT_FLOAT_EQ(hud->side("missions")->scale, 1.0f);
    // The drawer's trophy hangs on "missions" but waits behind the closed drawer.
    EXPECT_FALSE(hud->side("trophy")->visible);
}

TEST_F(HudFixture, LevelThreePopsFreeAndShopButNotBoat) {
    light(2);
    // A full second lets the pops of level 2 finish; otherwise "missions" could still be below
    // full size in the checks for level 3.
    run(1);
    light(3);
    run(0.1);
    EXPECT_LT(hud->side("free")->scale, 1.0f);
    EXPECT_LT(hud->side("shop")->scale, 1.0f);
    EXPECT_TRUE(hud->side("boat")->visible);
    EXPECT_FLOAT_EQ(hud->side("boat")->scale, 1.0f);
    EXPECT_FLOAT_EQ(hud->side("missions")->scale, 1.0f);
    EXPECT_FLOAT_EQ(hud->side("free")->pos.y, 150);
}

// The new button is out of sight in the closed drawer, so "more" pops in its place.
TEST_F(HudFixture, WardrobeWithDrawerClosedPopsMore) {
    light(3);
    run(1);
    light(4);  // wardrobe
    run(0.1);
    EXPECT_LT(hud->side("more")->scale, 1.0f);
    EXPECT_FALSE(hud->side("wardrobe")->visible);
}

TEST_F(HudFixture, WardrobeWithDrawerOpenPopsItself) {
    light(3);
    hud->press_side("more");
    ASSERT_TRUE(hud->side_open);
    EXPECT_EQ(hud->side("more")->icon, "✕");
    run(1);
    light(4);
    run(0.1);
    EXPECT_TRUE(hud->side("wardrobe")->visible);
    EXPECT_LT(hud->side("wardrobe")->scale, 1.0f);
    EXPECT_FLOAT_EQ(hud->side("more")->scale, 1.0f);
}

TEST_F(HudFixture, DrawerButtonsCloseTheDrawerMainButtonsDoNot) {
    light(8);
    std::vector<std::string> sent;
    hud->meta_action.connect([&](const std::string& w, const qm::Json& a) {
        sent.push_back(w);
        EXPECT_TRUE(a.is_null());
    });
    hud->press_side("more");
    EXPECT_TRUE(hud->side("map")->visible);
    hud->press_side("shop");
    EXPECT_TRUE(hud->side_open);
    hud->press_side("map");
    EXPECT_FALSE(hud->side_open);
    EXPECT_EQ(hud->side("more")->icon, "☰");
    EXPECT_FALSE(hud->side("map")->visible);
    // Opening the drawer with "more" sends no action, so only the two real choices arrive, in the
    // order pressed.
    EXPECT_EQ(sent, (std::vector<std::string>{"shop", "map"}));
}

TEST_F(HudFixture, MoreBadgeFollowsTheDrawerBadgesFlags) {
    light(5);
    hud->update_lab_badge("!");
    // The lab button is hidden in the closed drawer, yet its badge is what "more" announces.
    EXPECT_FALSE(hud->side("lab")->badge_visible);
    EXPECT_TRUE(hud->side("more")->badge_visible);
    EXPECT_EQ(hud->side("more")->badge, "!");
    hud->press_side("more");
    EXPECT_FALSE(hud->side("more")->badge_visible);
    EXPECT_TRUE(hud->side("lab")->badge_visible);
    hud->press_side("more");
    hud->update_lab_badge("");
    EXPECT_FALSE(hud->side("more")->badge_visible);
    // The trophy count alone is enough to light "more", and going back to 0 puts it out again.
    hud->update_trophy_badge(2);
    EXPECT_TRUE(hud->side("more")->badge_visible);
    hud->update_trophy_badge(0);
    EXPECT_FALSE(hud->side("more")->badge_visible);
    // Below the lab's level the drawer holds no lab: an affordable research is no news there.
    g.s["feat"] = qm::Json::array();
    light(2);
    hud->update_lab_badge("!");
    EXPECT_TRUE(hud->side("more")->visible);
    EXPECT_FALSE(hud->side("more")->badge_visible);
}

// A badge set while its button is hidden is remembered: the 3 given at level 1 appears at level 2
// without a second update, and the boat's "!" given at level 2 appears at level 3.
TEST_F(HudFixture, BadgesHideWithTheirButtons) {
    light(1);
    hud->update_missions_badge(3);
    EXPECT_FALSE(hud->side("missions")->badge_visible);
    light(2);
    EXPECT_TRUE(hud->side("missions")->badge_visible);
    EXPECT_EQ(hud->side("missions")->badge, "3");
    hud->update_job_badges(2, true);
    EXPECT_EQ(hud->side("orders")->badge, "2");
    EXPECT_TRUE(hud->side("orders")->badge_visible);
    light(3);
    EXPECT_TRUE(hud->side("boat")->badge_visible);
    EXPECT_EQ(hud->side("boat")->badge, "!");
    hud->update_story_badge(true);
    EXPECT_TRUE(hud->side("story")->badge_visible);
    hud->update_missions_badge(0);
    EXPECT_FALSE(hud->side("missions")->badge_visible);
}

TEST_F(HudFixture, FreeButtonCountsDownGreyAndStill) {
    light(3);
    hud->update_side(0, 125, 0);
    EXPECT_EQ(hud->side("free")->caption, "2:05");
    EXPECT_FLOAT_EQ(hud->side("free")->grey, 0.85f);
    EXPECT_FALSE(hud->side("free")->badge_visible);
    // 200 frames are about 3.3 s, longer than two wiggle periods of 1.5 s, so a wiggle during the
    // countdown would be caught.
    for (int i = 0; i < 200; ++i) {
        hud->update(1.0 / 60);
        hud->update_side(0, 125, 0);
        EXPECT_FLOAT_EQ(hud->side("free")->angle, 0.0f);
    }
    // Still pressable: the meta controller answers.
    std::string sent;
    hud->meta_action.connect([&](const std::string& w, const qm::Json&) { sent = w; });
    hud->press_side("free");
    EXPECT_EQ(sent, "free");
}

TEST_F(HudFixture, FreeButtonWigglesEveryOtherPeriod) {
    light(3);
    bool moved_in_odd = false, moved_in_even = false;
    for (int i = 0; i < 6 * 60; ++i) {
        hud->update(1.0 / 60);
        hud->update_side(2, 0, 0);
        // The cast drops the fraction: at 2.0 s, 2000 / 1500 gives period 1, which is odd, so the
        // button may move. Six seconds cover periods 0 to 3, two of each kind.
        long long period = (long long)(hud->time() * 1000 / 1500);
        if (std::fabs(hud->side("free")->angle) > 1e-4f)
            (period % 2 ? moved_in_odd : moved_in_even) = true;
        EXPECT_LE(std::fabs(hud->side("free")->angle), 0.06f + 1e-6f);
    }
    EXPECT_TRUE(moved_in_odd);
    EXPECT_FALSE(moved_in_even);
    EXPECT_EQ(hud->side("free")->caption, "FREE");
    EXPECT_EQ(hud->side("free")->badge, "2");
}

TEST_F(HudFixture, BoostPill) {
    hud->update_side(0, 0, 0);
    EXPECT_FALSE(hud->wallet().boost_visible);
    hud->update_side(0, 0, 61);
    EXPECT_TRUE(hud->wallet().boost_visible);
    EXPECT_EQ(hud->wallet().boost_text, "⚡ ×2  1:01");
}

TEST_F(HudFixture, WalletRollsUpFromZeroAndBumps) {
    g.s["coins"] = 1000;
    const double dt = 1.0 / 60;
    hud->update_wallet(dt);
    // First frame: a sixth of the way and one bump.
    EXPECT_NEAR(hud->wallet().shown, 1000 * 10 * dt, 1e-6);
    EXPECT_EQ(hud->wallet().bumps, 1);
    double last = hud->wallet().shown;
    int frames = 1;
    // The exact comparison works because the number jumps to its goal once the gap is under a
    // coin: after 37 frames about 1.18 is left, after 38 about 0.98. The limit of 600 frames keeps
    // a number that never arrives from hanging the test.
    while (hud->wallet().shown != 1000 && frames < 600) {
        hud->update(dt);
        hud->update_wallet(dt);
        EXPECT_GE(hud->wallet().shown, last);
        last = hud->wallet().shown;
        ++frames;
    }
    EXPECT_EQ(hud->wallet().shown, 1000);
    // The gap shrinks by a sixth per frame until it is under a coin: 38 frames.
    EXPECT_EQ(frames, 38);
    // One bump per 0.35 s while it rises.
    EXPECT_GE(hud->wallet().bumps, 2);
    EXPECT_LE(hud->wallet().bumps, 3);
    EXPECT_EQ(hud->wallet().coins, g.money(1000));
    // Spending rolls down without a bump.
    int bumps = hud->wallet().bumps;
    g.s["coins"] = 10;
    for (int i = 0; i < 60; ++i) hud->update_wallet(dt);
    EXPECT_EQ(hud->wallet().shown, 10);
    EXPECT_EQ(hud->wallet().bumps, bumps);
}

TEST_F(HudFixture, WalletBillionRollsWithinAboutTwoSeconds) {
    g.s["coins"] = 1e9;
    g.s["pearls"] = 1234;
    double t = 0;
    // The gap closes by a fixed share per frame, so a million times more coins take only three
    // times as long: about 114 frames, or 1.9 s.
    while (hud->wallet().shown != 1e9 && t < 5) {
        hud->update(1.0 / 60);
        hud->update_wallet(1.0 / 60);
        t += 1.0 / 60;
    }
    EXPECT_LT(t, 2.5);
    EXPECT_GT(hud->wallet().bumps, 4);
    EXPECT_EQ(hud->wallet().pearls, Game::fmt(1234));
}

TEST_F(HudFixture, WalletBumpScale) {
    g.s["coins"] = 500;
    // Even this short step raises the number by 500 × 10 × 0.001 = 5 coins, which starts a bump.
    // The scale then climbs to 1.12 at 0.08 s before falling back to 1.
    hud->update_wallet(0.001);
    hud->update(0.04);
    EXPECT_NEAR(hud->wallet().scale, 1.06f, 0.01f);
    hud->update(0.04);
    EXPECT_NEAR(hud->wallet().scale, 1.12f, 0.01f);
    hud->update(0.3);
    EXPECT_FLOAT_EQ(hud->wallet().scale, 1.0f);
}

TEST_F(HudFixture, IdleIncomePill) {
    hud->set_idle_income(0);
    EXPECT_FALSE(hud->wallet().idle_visible);
    hud->set_idle_income(2.5);
    EXPECT_TRUE(hud->wallet().idle_visible);
    EXPECT_EQ(hud->wallet().idle_text, "🌍 +" + g.money(2.5) + "/s");
    hud->set_idle_income(-1);
    EXPECT_FALSE(hud->wallet().idle_visible);
}

TEST_F(HudFixture, SettingsAndPlusButtonsByTouch) {
    std::vector<std::string> meta, settings;
    hud->meta_action.connect([&](const std::string& w, const qm::Json&) { meta.push_back(w); });
    hud->settings_action.connect([&](const std::string& w) { settings.push_back(w); });
    qm::DrawList2D dl;
    hud->draw(dl);
    // Settings: top right.
    EXPECT_TRUE(tap(1080 - 70, 80));
    EXPECT_EQ(settings, (std::vector<std::string>{"open"}));
    // The coin pill's "+" sits at the right end of the first pill, before the shop is open.
    glm::vec2 num = hud->wallet_coin_target() + glm::vec2(40, -10);
    bool hit = false;
    for (float x = num.x + 150; x < num.x + 300 && !hit; x += 6) {
        // A touch may be taken without sending an action, so the scan goes on until one arrives.
        // Stopping there leaves exactly one "shop" in the list.
        if (tap(x, num.y + 30)) hit = !meta.empty();
    }
    EXPECT_EQ(meta, (std::vector<std::string>{"shop"}));
}

TEST_F(HudFixture, SafeAreaInsetsTheRootOnPhonesOnly) {
    HudEnv env{1080, 2340};
    env.safe_x = 0;
    env.safe_y = 90;
    env.safe_w = 1080;
    env.safe_h = 2340 - 90 - 60;
    make(env);
    EXPECT_FLOAT_EQ(hud->panel_top(), 2340 - 960);
    env.phone = true;
    make(env);
    // The root loses 90 px at the top and 60 at the bottom; the panel rests on its bottom.
    EXPECT_FLOAT_EQ(hud->panel_top(), 2340 - 150 - 960);
    // A safe area of zero width changes nothing.
    env.safe_w = 0;
    make(env);
    EXPECT_FLOAT_EQ(hud->panel_top(), 2340 - 960);
}
