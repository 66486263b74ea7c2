// The panel: opening, closing, the shade, the price-text rule and the seven row kinds, pressed
// through their models and with fingers.
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/state/costumes.h"
#include "hud_fixture.h"

// Exercises the HUD panel from two sides: the row models it exposes through panel().rows, and the
// presses that reach those rows through press_row or a simulated finger. A typical test opens a
// panel, appends rows, compares their models with expected text and colours, then presses and
// watches a callback or signal. Finger tests first ask row_button_center for a point, so they also
// depend on layout and scroll. Rows outlive closing, which is why tests that reuse a panel clear
// the list themselves. The price-text rule needs no HUD and is checked on its own.
TEST(HudPriceText, Rule) {
    // A price picture is split off when its mark opens the string and a space follows. "● 120"
    // becomes Coin with "120", while "●120" lacks the space and "⚡ 🦪 5" starts with another mark,
    // so both stay whole with None. A mark and space with nothing after them still give the
    // picture and an empty text.
    struct Case {
        const char* in;
        hud::PricePic pic;
        const char* text;
    } cases[] = {
        {"🦪 8", hud::PricePic::Pearl, "8"},
        {"● 120", hud::PricePic::Coin, "120"},
        {"🪙 3.5K", hud::PricePic::Coin, "3.5K"},
        {"⚡ 🦪 5", hud::PricePic::None, "⚡ 🦪 5"},
        {"●120", hud::PricePic::None, "●120"},
        {"FREE", hud::PricePic::None, "FREE"},
        {"", hud::PricePic::None, ""},
        {"🦪 ", hud::PricePic::Pearl, ""},
    };
    for (const auto& c : cases) {
        auto p = hud::price_text(c.in);
        // The input is streamed into the failure message so that a broken case in the table names
        // itself.
        EXPECT_EQ(p.pic, c.pic) << c.in;
        EXPECT_EQ(p.text, c.text) << c.in;
    }
}

TEST_F(HudFixture, MakeButtonAndPriceText) {
    auto b = hud->make_button("GO", Hud::C_GREEN, Hud::C_GREEN_DK);
    EXPECT_EQ(b.size, 30);
    EXPECT_EQ(b.fg, qm::ui::WHITE);
    EXPECT_EQ(b.shown.pic, hud::PricePic::None);
    // One call replaces picture, text and font size together: "🦪 15" is split by the price-text
    // rule and 26 overrides the default size of 30 seen above.
    Hud::set_price_text(b, "🦪 15", 26);
    EXPECT_EQ(b.shown.pic, hud::PricePic::Pearl);
    EXPECT_EQ(b.shown.text, "15");
    EXPECT_EQ(b.size, 26);
}

TEST_F(HudFixture, OpenRetitlesWithoutPopAndCloseKeepsRows) {
    EXPECT_EQ(hud->panel_open, "");
    hud->open_panel("shop", "Shop");
    EXPECT_EQ(hud->panel_open, "shop");
    // The pop clock starts at zero on the first opening; the age check further down relies on it
    // running on from here.
    EXPECT_DOUBLE_EQ(hud->panel_pop_age(), 0);
    hud->add_text_row("hello");
    run(0.5);
    hud->open_panel("missions", "Missions");
    EXPECT_EQ(hud->panel_open, "missions");
    EXPECT_EQ(hud->panel().title, "Missions");
    // The clock has run for 0.5 s by now. A second pop would have set the age back to zero, so a
    // value above 0.4 shows that switching panels changes just the name and title.
    EXPECT_GT(hud->panel_pop_age(), 0.4);  // no second pop
    // Opening does not clear; closing does not either.
    EXPECT_EQ(hud->panel().rows.size(), 1u);
    hud->close_panel();
    EXPECT_EQ(hud->panel_open, "");
    EXPECT_FALSE(hud->panel().visible);
    EXPECT_EQ(hud->panel().rows.size(), 1u);
    hud->clear_list();
    EXPECT_TRUE(hud->panel().rows.empty());
}

TEST_F(HudFixture, ShadeClosesExceptTheWelcomeBack) {
    hud->open_panel("shop", "Shop");
    EXPECT_TRUE(tap(540, 500));
    EXPECT_EQ(hud->panel_open, "");
    hud->open_panel("offline", "Welcome back");
    run(0.3);  // popped in
    // The tap is still consumed although the panel stays open, so it does not fall through to the
    // world behind the shade.
    EXPECT_TRUE(tap(540, 500));
    EXPECT_EQ(hud->panel_open, "offline");
    // Its own close button still works.
    EXPECT_TRUE(tap(1080 - 36 - 38, hud->panel_top() + 22 + 38));
    // The tap landed at x = 1080 - 36 - 38 = 1006, 60 below the top of the sheet. Taking y from
    // panel_top() keeps the point right when the sheet's height changes.
    EXPECT_EQ(hud->panel_open, "");
}

// One row per state or edge case. The models are read back by index, so r[0] to r[9] follow the
// order of the add calls; inserting a row in the middle shifts the checks after it.
TEST_F(HudFixture, UpgradeRowStates) {
    hud->open_panel("st:stall", "Stall");
    hud->clear_list();
    hud->add_upgrade_row("shelfCap", "🧺", "Shelf", "Lv 3", "8 → 10", "More packs", "afford", 120,
                         "");
    hud->add_upgrade_row("a", "🧺", "A", "", "d", "desc", "poor", 900, "");
    // The pair feeds the progress bar: 30 of 120 is read back below as "25%".
    hud->add_upgrade_row("b", "🧺", "B", "", "d", "desc", "building", 7, "", {30, 120});
    hud->add_upgrade_row("c", "🧺", "C", "", "d", "desc", "busy", 0, "");
    hud->add_upgrade_row("d", "🧺", "D", "", "d", "desc", "nobuilder", 0, "");
    hud->add_upgrade_row("e", "🧺", "E", "", "d", "desc", "locked", 0, "Lighthouse 3", {3, 10});
    // A locked row with a total of zero has no progress to show, so it gets no bar, unlike the row
    // above, whose {3, 10} reads "3 / 10".
    hud->add_upgrade_row("f", "🧺", "F", "", "d", "desc", "locked", 0, "Soon", {0, 0});
    hud->add_upgrade_row("g", "🧺", "G", "", "d", "desc", "max", 0, "");
    hud->add_upgrade_row("h", "🧺", "H", "", "d", "desc", "building", 7, "", {500, 120});
    hud->add_upgrade_row("i", "🧺", "I", "", "d", "desc", "building", 7, "", {-5, 120});
    const auto& r = hud->panel().rows;
    ASSERT_EQ(r.size(), 10u);
    // The change and the description share one line, joined by a dot. The blocked states below put
    // their reason on a second line instead.
    EXPECT_EQ(r[0].sub, "8 → 10  ·  More packs");
    EXPECT_EQ(r[0].button.bg, Hud::C_GREEN);
    EXPECT_EQ(r[0].button.shown.text, g.money(120));
    EXPECT_EQ(r[0].lvl_txt, "Lv 3");
    EXPECT_FALSE(r[0].dimmed);
    EXPECT_EQ(r[1].button.bg, Hud::C_GREY);
    // Grey is a look, not a lock: a row the player cannot afford stays pressable, and its press
    // still sends the upgrade's id.
    EXPECT_TRUE(r[1].button.enabled);
    EXPECT_EQ(r[2].bar.text, "25%");
    EXPECT_EQ(r[2].button.shown.text, "⏩ SPEED UP");
    EXPECT_EQ(r[2].button.size, 22);
    EXPECT_EQ(r[3].sub, "desc\n🔨 Another upgrade is being built here");
    EXPECT_FALSE(r[3].has_button);
    EXPECT_EQ(r[4].sub, "desc\n👷 All builders are busy · start this when one is free");
    EXPECT_EQ(r[5].icon, "🔒");
    EXPECT_TRUE(r[5].dimmed);
    EXPECT_EQ(r[5].sub, "desc\n🔒 Lighthouse 3");
    EXPECT_TRUE(r[5].has_bar);
    EXPECT_EQ(r[5].bar.text, "3 / 10");
    EXPECT_FALSE(r[6].has_bar);
    EXPECT_TRUE(r[7].dimmed);
    EXPECT_EQ(r[7].right_title, "✓ MAX");
    EXPECT_FALSE(r[7].has_button);
    // A build clock past its end, or before its start, still reads 0..100 %.
    EXPECT_EQ(r[8].bar.text, "100%");
    EXPECT_EQ(r[9].bar.text, "0%");
    // The value is checked as well as the text, because a clamped "0%" label could hide a negative
    // bar length.
    EXPECT_GE(r[9].bar.value, 0);
}

TEST_F(HudFixture, ProgressTextButtonAndOfferRows) {
    hud->open_panel("lab", "Lab");
    int presses = 0;
    // An empty bar text makes the row write its own count, "3 / 10". The false before the action
    // turns the button grey without taking the action away.
    hud->add_progress_row("🔬", "Nets", "Bigger nets", 3, 10, "", "🦪 5", false,
                          [&] { ++presses; });
    hud->add_progress_row("🔬", "Idle", "", 4, 0, "ignored", "", false, nullptr, true);
    hud->add_text_row("Heading", 30);
    hud->add_button_row("GO", Hud::C_CORAL, Hud::C_CORAL_DK, [&] { ++presses; });
    hud->add_offer_row(
        nullptr, "🎁", "Chest", "3 items", "🦪 15", false, [&] { ++presses; }, true);
    hud->add_offer_row(hud->icons.chest("gold"), "", "Info", "only", "", true, nullptr);
    const auto& r = hud->panel().rows;
    EXPECT_EQ(r[0].bar.text, "3 / 10");
    EXPECT_EQ(r[0].button.shown.pic, hud::PricePic::Pearl);
    EXPECT_EQ(r[0].button.bg, Hud::C_GREY);
    EXPECT_FALSE(r[1].has_bar);  // b = 0: no bar, whatever the bar text
    EXPECT_FALSE(r[1].has_button);
    // The final true in the add call gives the row its green box; the zero total and the missing
    // button have no part in it.
    EXPECT_EQ(r[1].box_fill, qm::ui::Color::hex(0xE9FFE6));
    EXPECT_EQ(r[1].box_border, Hud::C_GREEN);
    EXPECT_EQ(r[2].kind, hud::RowKind::Text);
    EXPECT_FALSE(r[2].has_box);
    EXPECT_EQ(r[3].button.h, 92);
    EXPECT_EQ(r[4].box_fill, qm::ui::Color::hex(0xFFE9A8));
    // Offer buttons go through the price-text rule too, so the pearl mark is gone from the text.
    EXPECT_EQ(r[4].button.shown.text, "15");
    EXPECT_FALSE(r[5].has_button);
    EXPECT_NE(r[5].tex, nullptr);
    // Grey buttons still call their action: the screen decides.
    for (size_t i : {0u, 3u, 4u}) EXPECT_TRUE(hud->press_row(i));
    // Row 5 was added with an empty button text and no action, so there is nothing to press and
    // the call reports false. The total of 3 comes from rows 0, 3 and 4.
    EXPECT_FALSE(hud->press_row(5));
    EXPECT_EQ(presses, 3);
}

TEST_F(HudFixture, MissionRows) {
    hud->open_panel("missions", "Missions");
    int claims = 0;
    // Progress beyond the goal is cut to it: 7 of 5 reads "5 / 5" with a full bar and counts as
    // ready to claim.
    hud->add_mission_row("🐟", "Catch", 7, 5, false, "+50", [&] { ++claims; });
    hud->add_mission_row("🐟", "Sell", 2, 5, false, "+50", [&] { ++claims; });
    hud->add_mission_row("🐟", "Done", 5, 5, true, "+50", [&] { ++claims; });
    const auto& r = hud->panel().rows;
    EXPECT_EQ(r[0].state, "ready");
    EXPECT_EQ(r[0].bar.text, "5 / 5");
    EXPECT_DOUBLE_EQ(r[0].bar.value, r[0].bar.max);
    EXPECT_EQ(r[0].bar.fill, Hud::C_GREEN);
    EXPECT_TRUE(r[0].button.enabled);
    EXPECT_EQ(r[0].button.shown.text, "CLAIM");
    EXPECT_EQ(r[1].state, "open");
    EXPECT_FALSE(r[1].button.enabled);
    EXPECT_EQ(r[1].bar.fill, Hud::C_GOLD);
    EXPECT_FALSE(r[2].has_button);
    EXPECT_EQ(r[2].right_title, "✓ Claimed");
    EXPECT_TRUE(hud->press_row(0));
    // Unlike a grey upgrade button, the button of an unfinished mission is really disabled, so the
    // press is refused and claims stays at 1.
    EXPECT_FALSE(hud->press_row(1));  // not pressable before the task is done
    EXPECT_EQ(claims, 1);
    // With a finger too: the disabled button swallows the tap without claiming.
    glm::vec2 p;
    ASSERT_TRUE(hud->row_button_center(1, p));
    tap(p.x, p.y);
    ASSERT_TRUE(hud->row_button_center(0, p));
    tap(p.x, p.y);
    // One claim came from press_row and one from the finger on row 0. The test's action does not
    // refill the list, so the same row can be claimed twice here.
    EXPECT_EQ(claims, 2);
}

TEST_F(HudFixture, CostumeGridCards) {
    hud->open_panel("wardrobe", "Wardrobe");
    hud->add_costume_grid({{"cap", 1, 1, true, "Cap", "Worn"},
                           {"crown", 3, 0, false, "Crown", "Locked"},
                           {"odd", 99, 2, false, "Odd", "x"}});
    // The whole grid is a single row; its costumes are cards inside it, so a press needs a card
    // index as well as a row index.
    const auto& c = hud->panel().rows[0].cards;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].border, Hud::C_GOLD);
    EXPECT_EQ(c[0].border_w, 7);
    EXPECT_EQ(c[0].name, "Cap");
    EXPECT_EQ(c[0].foot_color, Hud::C_GOLD);
    // The crown's count of 0 hides its name and draws it as a silhouette, whatever name was passed
    // in.
    EXPECT_EQ(c[1].name, "???");
    EXPECT_TRUE(c[1].silhouette);
    EXPECT_EQ(c[1].fill, qm::ui::Color::hex(0x56606B));
    EXPECT_EQ(c[1].border, Hud::C_OUT);
    // A rarity beyond the table takes the last row's colour rather than reading past it.
    EXPECT_EQ(c[2].fill, qm::ui::Color::hex(Costumes::rarity(3).colour));
    std::vector<std::string> worn;
    hud->meta_action.connect([&](const std::string& w, const qm::Json& a) {
        if (w == "wear") worn.push_back(a.get<std::string>());
    });
    glm::vec2 p;
    // The third argument picks the card, here the crown. Its tap sends "wear" even though it shows
    // as a silhouette, so whoever receives the signal has to decide whether it may be worn.
    ASSERT_TRUE(hud->row_button_center(0, p, 1));
    tap(p.x, p.y);
    EXPECT_TRUE(hud->press_row(0, 0));
    // The grid has three cards, so index 5 is refused instead of reading past the end.
    EXPECT_FALSE(hud->press_row(0, 5));
    EXPECT_EQ(worn, (std::vector<std::string>{"crown", "cap"}));
}

TEST_F(HudFixture, ARowActionMayCloseAndRefillThePanel) {
    hud->open_panel("shop", "Shop");
    int second = 0;
    std::function<void()> refill = [&] {
        // This removes the row whose own action is still running. The press code must therefore
        // not touch that row again once the action returns.
        hud->clear_list();
        hud->add_button_row("again", Hud::C_GREEN, Hud::C_GREEN_DK, [&] { ++second; });
        hud->close_panel();
    };
    hud->add_button_row("refill", Hud::C_GREEN, Hud::C_GREEN_DK, refill);
    glm::vec2 p;
    ASSERT_TRUE(hud->row_button_center(0, p));
    EXPECT_TRUE(tap(p.x, p.y));
    EXPECT_EQ(hud->panel_open, "");
    // The row added by the action survives the close, so the next opening shows "again" without
    // another refill.
    EXPECT_EQ(hud->panel().rows.size(), 1u);
    run(0.1);
    hud->open_panel("shop", "Shop");
    ASSERT_TRUE(hud->row_button_center(0, p));
    tap(p.x, p.y);
    EXPECT_EQ(second, 1);
}

// The upgrade signal fires when the finger goes down, not when it lifts. The handler rebuilds the
// list in the middle of the press, so the hold cannot be tied to the row that was touched.
TEST_F(HudFixture, UpgradeButtonActsOnDownAndHoldsUntilRelease) {
    std::vector<std::string> ids;
    hud->upgrade_pressed.connect([&](const std::string& id) {
        ids.push_back(id);
        // The station panel refills its list on every purchase.
        hud->clear_list();
        hud->add_upgrade_row("crateCap", "📦", "Crate", "", "d", "x", "afford", 10, "");
    });
    hud->open_panel("st:crate", "Crate");
    hud->add_upgrade_row("crateCap", "📦", "Crate", "", "d", "x", "afford", 10, "");
    glm::vec2 p;
    ASSERT_TRUE(hud->row_button_center(0, p));
    EXPECT_TRUE(down(p.x, p.y, 3));
    EXPECT_EQ(ids, (std::vector<std::string>{"crateCap"}));
    EXPECT_TRUE(hud->upgrade_held());
    run(0.2);  // the list was rebuilt under the finger
    EXPECT_TRUE(hud->upgrade_held());
    up(p.x, p.y, 3);
    EXPECT_FALSE(hud->upgrade_held());
    EXPECT_EQ(ids.size(), 1u);  // nothing more on release

    // A hold also ends when the panel closes.
    ASSERT_TRUE(hud->row_button_center(0, p));
    // This second press adds another id, which the count of 3 at the end includes.
    down(p.x, p.y, 4);
    EXPECT_TRUE(hud->upgrade_held());
    hud->close_panel();
    EXPECT_FALSE(hud->upgrade_held());
    up(p.x, p.y, 4);
    // A poor row still sends its id.
    hud->open_panel("st:crate", "Crate");
    // Closing kept the affordable crate row, so without this the poor row would come second and
    // press_row(0) would hit the wrong one.
    hud->clear_list();
    hud->add_upgrade_row("crateCap", "📦", "Crate", "", "d", "x", "poor", 10, "");
    EXPECT_TRUE(hud->press_row(0));
    EXPECT_EQ(ids.size(), 3u);
    // A row pressed without a finger (tests, the automatic player) holds until any finger lets
    // go, so a hold can never outlive every touch.
    EXPECT_TRUE(hud->upgrade_held());
    // Finger 7 never went down in this test; its release is enough to end a hold that no finger
    // started.
    up(10, 10, 7);
    EXPECT_FALSE(hud->upgrade_held());
}

TEST_F(HudFixture, LeavePanel) {
    int quits = 0;
    hud->open_leave_panel([&] { ++quits; });
    EXPECT_EQ(hud->panel_open, "quit");
    EXPECT_EQ(hud->panel().title, "Leave?");
    const auto& r = hud->panel().rows;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].title, "Your business keeps working while you are away.");
    EXPECT_EQ(r[0].size, 26);
    EXPECT_EQ(r[1].button.text, "STAY");
    EXPECT_EQ(r[2].button.text, "QUIT");
    EXPECT_EQ(r[2].button.bg, Hud::C_CORAL);
    // QUIT runs the action handed to open_leave_panel, so what quitting means is left to the
    // caller.
    hud->press_row(2);
    EXPECT_EQ(quits, 1);
    hud->press_row(1);
    EXPECT_EQ(hud->panel_open, "");
}

TEST_F(HudFixture, ScrollPositionCanBeReadAndSet) {
    hud->open_panel("shop", "Shop");
    // Thirty rows make the list long enough to scroll by 400, which pushes row 0 out of the window
    // while row 4 is still in it.
    for (int i = 0; i < 30; ++i)
        hud->add_offer_row(nullptr, "🎁", "Offer", "sub", "● 5", true, nullptr);
    qm::DrawList2D dl;
    hud->draw(dl);
    hud->set_list_scroll(400);
    hud->draw(dl);
    hud->update(0.016);
    // The offset must survive both a draw and an update, so neither may pull it back.
    EXPECT_FLOAT_EQ(hud->list_scroll(), 400);
    // The first row is now above the list's window and cannot be pressed.
    glm::vec2 p;
    // False means that p holds no usable point. Tests that tap check this result first, or they
    // would press somewhere else.
    EXPECT_FALSE(hud->row_button_center(0, p));
    EXPECT_TRUE(hud->row_button_center(4, p));
}

TEST_F(HudFixture, BorrowedStylesForOtherViews) {
    auto* top = hud->layer(Hud::Layer::Top);
    ASSERT_NE(top, nullptr);
    auto* b = hud->add_button(top, hud->make_button("GO", Hud::C_SEA, Hud::C_SEA_DK));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "GO");
    EXPECT_FLOAT_EQ(b->hold_scale, 0.94f);
    EXPECT_EQ(b->style[qm::ui::Button::Disabled].bg, Hud::C_OFF);
    EXPECT_EQ(b->style[qm::ui::Button::Normal].border[3], 10);
    // The last border shrinks from 10 to 4 while pressed, so the two styles must be changed
    // together to keep the effect.
    EXPECT_EQ(b->style[qm::ui::Button::Pressed].border[3], 4);
    auto* t = hud->add_title(top, "Map", 22);
    EXPECT_EQ(t->outline(), 10);
    EXPECT_EQ(t->font_size(), 22);
    g.s["big_text"] = true;
    make();
    // The layer is looked up again after make() instead of reusing the earlier pointer. With
    // big_text on, the requested size of 22 becomes 26.
    t = hud->add_title(hud->layer(Hud::Layer::Top), "Map", 22);
    EXPECT_EQ(t->font_size(), 26);
    // A missing parent gives a null label back, so callers must check the result before using it.
    EXPECT_EQ(hud->add_label(nullptr, "x"), nullptr);
}
