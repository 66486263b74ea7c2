// The six screens: their rows, texts, button colours and what their presses do.
#include "game/state/costumes.h"
#include "game/state/data_meta.h"
#include "meta_fixture.h"

namespace js = qm::js;

using ScreenTest = MetaFixture;

TEST_F(ScreenTest, ShopPricesAtTheIncomeFloor) {
    // The money figures below hold only at this rate: the pouch is 600 s of income, 10 min × 25 =
    // 250, and the chest 3600 s, 60 min × 25 = 1500. If the rate changes, the test stops here
    // instead of failing on each text.
    ASSERT_DOUBLE_EQ(g.income_per_min(), 25.0);
    meta->on_action("shop");
    ASSERT_EQ(panel().id, "shop");
    EXPECT_EQ(panel().title, "🛒 SHOP");
    const auto& rows = panel().rows;
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0].title, "Daily Gift");
    EXPECT_EQ(rows[0].sub, g.money(100) + " + 🦪 2  ·  Free money every day");
    EXPECT_EQ(rows[0].button.text, "FREE");
    EXPECT_TRUE(rows[0].highlight);
    EXPECT_EQ(rows[1].title, "Silver Chest");
    EXPECT_EQ(rows[1].sub, "~" + g.money(200) + "  ·  🦪 1-3  ·  👕 ×1");
    EXPECT_EQ(rows[1].button.text, "🦪 15");
    EXPECT_EQ(rows[2].button.text, "🦪 45");
    EXPECT_EQ(rows[3].title, "Magic Chest");
    EXPECT_EQ(rows[3].button.text, "🦪 120");
    EXPECT_EQ(rows[4].title, "Money Pouch");
    EXPECT_EQ(rows[4].sub, g.money(250) + "  ·  " + g.fmt_dur(600));
    EXPECT_EQ(rows[5].title, "Money Chest");
    EXPECT_EQ(rows[5].sub, g.money(1500) + "  ·  " + g.fmt_dur(3600));
    EXPECT_EQ(rows[6].title, "3rd Builder");
    EXPECT_EQ(rows.back().title, "2× Earnings (5 min)");
    EXPECT_EQ(rows.back().button.text, "🦪 8");
    // Screens the harbour does not have yet are not offered.
    EXPECT_EQ(row("Harbour Decorations"), nullptr);
    EXPECT_EQ(row("Daily Login"), nullptr);
}

TEST_F(ScreenTest, PearlGatesGreyAndRefuse) {
    // One pearl short of the Silver Chest's price of 15, so the grey button and the refusal are
    // tested right at the limit.
    pearls(14);
    meta->on_action("shop");
    const hud::PanelRow* silver = row("Silver Chest");
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->button.bg, Hud::C_GREY);
    EXPECT_EQ(row("Money Pouch")->button.bg, Hud::C_GREEN);
    hud->press_row(row_index("Silver Chest"));
    EXPECT_EQ(last_toast(), "Not enough pearls");
    EXPECT_EQ(hud->toasts().back().kind, "bad");
    EXPECT_EQ(sounds.back(), "deny");
    EXPECT_FALSE(hud->rewards_open());
    // A refused press must leave the balance untouched, not only show the toast.
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 14);

    // Exactly the price is enough: the check must not demand more than 15.
    pearls(15);
    meta->on_action("shop");
    hud->press_row(row_index("Silver Chest"));
    EXPECT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Silver Chest");
    finish_reveal();

    // Coins for pearls: granted and shown under the pack's name.
    pearls(5);
    // Read after the chest's reveal, so coins the chest may have paid do not count towards the 250
    // of the pouch.
    const int64_t coins = js::i64(g.s, "coins", 0);
    meta->on_action("shop");
    hud->press_row(row_index("Money Pouch"));
    EXPECT_EQ(js::i64(g.s, "coins", 0) - coins, 250);
    EXPECT_EQ(hud->reveal().title, "Money Pouch");
    finish_reveal();
    pearls(8);
    meta->on_action("shop");
    // The row's full title is "2× Earnings (5 min)"; row_index finds it by the first part. The
    // five minutes are the 300 s expected below.
    hud->press_row(row_index("2× Earnings"));
    EXPECT_NEAR(g.boost_left(), 300, 1);
}

TEST_F(ScreenTest, DailyGiftOnceADay) {
    const int64_t coins = js::i64(g.s, "coins", 0), p = js::i64(g.s, "pearls", 0);
    meta->on_action("shop");
    hud->press_row(0);
    EXPECT_EQ(js::i64(g.s, "coins", 0) - coins, 100);
    EXPECT_EQ(js::i64(g.s, "pearls", 0) - p, 2);
    EXPECT_EQ(hud->reveal().title, "Daily Gift");
    // A second press on the same rows does nothing.
    const hud::PanelModel stale = panel();
    // The reveal of the first claim has to be gone before the stale press, otherwise the check
    // that no reveal is open would fail on the old one.
    finish_reveal();
    // The callback may be empty, and calling an empty std::function throws, hence the test before
    // the call.
    if (stale.rows[0].cb) stale.rows[0].cb();
    EXPECT_EQ(js::i64(g.s, "coins", 0) - coins, 100);
    EXPECT_FALSE(hud->rewards_open());

    step(60);
    meta->on_action("shop");
    // daily_t is the moment the gift returns, so the button counts down the difference to the
    // current time.
    EXPECT_EQ(panel().rows[0].button.text, Hud::_clock(js::num(g.s, "daily_t", 0) - now()));
    EXPECT_EQ(panel().rows[0].button.bg, Hud::C_GREY);
    EXPECT_FALSE(panel().rows[0].highlight);
    hud->press_row(0);
    EXPECT_FALSE(hud->rewards_open());
    // With the 60 s above, this goes past a full day after the claim, so the gift must be free
    // again.
    step(86400, 60);
    meta->on_action("shop");
    EXPECT_EQ(panel().rows[0].button.text, "FREE");
}

TEST_F(ScreenTest, ThirdBuilderIsBoughtOnce) {
    // Enough for two purchases at 300 each. After the first, 400 remain, so when the second press
    // takes nothing it is because the builder is owned, not because pearls are lacking.
    pearls(700);
    meta->on_action("shop");
    const size_t i = row_index("3rd Builder");
    ASSERT_LT(i, panel().rows.size());
    // Copied out of the row, because the purchase refills the panel and removes the row that holds
    // the original.
    auto press = panel().rows[i].cb;
    press();
    EXPECT_TRUE(js::boolean(g.s, "builder3", false));
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 400);
    EXPECT_EQ(last_toast(), "👷 Your 3rd builder is on the job!");
    EXPECT_EQ(owner->refreshes, 1);
    EXPECT_EQ(row("3rd Builder"), nullptr) << "the row leaves at once";
    press();  // the old row, pressed again
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 400);
}

TEST_F(ScreenTest, NightWatchmanRowWaitsForFullAutomation) {
    owner->screens = {"watchman", "decor", "calendar"};
    // The shop is reopened on each call, since its rows are decided when it is filled and would
    // not notice a new hire.
    auto has_row = [&] {
        meta->on_action("shop");
        return row("Night Watchman") != nullptr;
    };
    EXPECT_FALSE(has_row());
    const char* hires[] = {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"};
    // Hires are added one by one and stay, so the row has to be absent after each of the first
    // four and appear with the fifth.
    for (int k = 0; k < 5; ++k) {
        g.s["up"][hires[k]] = 1;
        EXPECT_EQ(has_row(), k == 4) << hires[k];
    }
    EXPECT_EQ(row("Night Watchman")->button.text, "0/4");
    EXPECT_EQ(row("Night Watchman")->sub, "Earnings while your phone is off: 1%");
    // Four is the top level: the counter 0/4 becomes MAX and the share goes from 1% to 5%.
    g.s["guard"] = 4;
    meta->on_action("shop");
    EXPECT_EQ(row("Night Watchman")->button.text, "MAX");
    EXPECT_EQ(row("Night Watchman")->sub, "Earnings while your phone is off: 5%");
    hud->press_row(row_index("Night Watchman"));
    EXPECT_EQ(owner->opened.back(), "watchman");
    meta->on_action("shop");
    EXPECT_EQ(row("Harbour Decorations")->sub,
              "Lasting decorations for pearls: all sales go up · now +0.0%");
    // Offered here because the owner's screens include "calendar"; with the fixture's default
    // screens the shop leaves the row out.
    EXPECT_NE(row("Daily Login"), nullptr);
}

TEST_F(ScreenTest, MissionsAndTheirBonus) {
    g.refresh_missions();
    // A reference into the live state, so the done flag written by a claim can be read through it.
    qm::Json& list = g.s["missions"]["list"];
    ASSERT_EQ(list.size(), 3u);
    // A target of 0 is met without any progress, which makes a mission claimable at once. The
    // million below keeps the third one out of reach.
    list[0]["n"] = 0;
    list[1]["n"] = 0;
    list[2]["n"] = 1000000;
    meta->on_action("missions");
    ASSERT_EQ(panel().id, "missions");
    EXPECT_EQ(panel().title, "📜 Daily Missions");
    EXPECT_EQ(panel().rows[0].kind, hud::RowKind::Text);
    EXPECT_EQ(panel().rows[0].title, "Refreshes daily · new missions in " + g.fmt_dur(14 * 3600));
    // One heading, three missions and the bonus: missions are rows 1 to 3 and the bonus is row 4.
    ASSERT_EQ(panel().rows.size(), 5u);
    EXPECT_EQ(panel().rows[1].state, "ready");
    EXPECT_EQ(panel().rows[3].state, "open");

    const int64_t p = js::i64(g.s, "pearls", 0);
    hud->press_row(1);
    EXPECT_TRUE(js::boolean(list[0], "done", false));
    EXPECT_EQ(owner->fest, 5);
    // The payout is compared with the mission's own pearls field, because the generated missions
    // need not all pay the same.
    EXPECT_EQ(js::i64(g.s, "pearls", 0), p + js::i64(list[0], "pearls", 0));
    finish_reveal();
    EXPECT_EQ(panel().id, "missions") << "the screen is filled again after the claim";
    hud->press_row(2);
    finish_reveal();

    // Refers to a row of the current fill, so it is used only up to the next opening of the
    // screen; later checks read panel() again.
    const hud::PanelRow& bonus = panel().rows[4];
    EXPECT_EQ(bonus.title, "Finish them all: Gold Chest!");
    EXPECT_EQ(bonus.sub, "Gold Chest");
    EXPECT_EQ(bonus.bar.text, "2 / 3");
    EXPECT_EQ(bonus.state, "open");
    EXPECT_FALSE(hud->press_row(4));

    // Lowering the target does not change the row already shown. The screen is opened again so
    // that row 3 becomes claimable.
    list[2]["n"] = 0;
    meta->on_action("missions");
    hud->press_row(3);
    finish_reveal();
    EXPECT_EQ(panel().rows[4].state, "ready") << "after the third claim it turns green";
    hud->press_row(4);
    EXPECT_TRUE(js::boolean(g.s["missions"], "bonus", false));
    EXPECT_EQ(hud->reveal().title, "Gold Chest");
    finish_reveal();
    meta->on_action("missions");
    EXPECT_EQ(panel().rows[4].state, "done");
}

TEST_F(ScreenTest, CaptainsRecruitAndLevelUp) {
    // Replaces the feature list, leaving the captains as the only feature in it.
    g.s["feat"] = qm::Json::array({"captains"});
    meta->on_action("captains");
    ASSERT_EQ(panel().id, "captains");
    EXPECT_EQ(panel().title, "⚓ Captains");
    const hud::PanelRow& first = panel().rows[1];
    EXPECT_EQ(first.title, "Rod Captain Riza  ·  Common");
    EXPECT_EQ(first.sub, "Rare fish chance +8%");
    EXPECT_EQ(first.button.text, "Recruit");
    EXPECT_EQ(first.button.bg, Hud::C_GREY);
    EXPECT_EQ(first.bar.text, "🃏 0 / 1");
    hud->press_row(1);
    EXPECT_EQ(last_toast(), "🃏 0 / 1");
    EXPECT_EQ(hud->toasts().back().kind, "bad");
    EXPECT_EQ(sounds.back(), "deny");

    // Level 0 with the single card that recruiting needs, where the row before showed 0 / 1.
    g.s["capt"]["olta"] = qm::Json{{"lv", 0}, {"cards", 1}};
    meta->on_action("captains");
    EXPECT_EQ(panel().rows[1].button.bg, Hud::C_GREEN);
    hud->press_row(1);
    EXPECT_EQ(g.capt_lv("olta"), 1);
    EXPECT_EQ(hud->banner().title, "🎣 Rod Captain Riza");
    EXPECT_EQ(hud->banner().sub, "Lv 1  ·  Rare fish chance +8%");
    // Fetched anew, since the press has refilled the rows. The effect grows by 8% a level, so
    // level 1 offers 8% → 16%.
    const hud::PanelRow& up = panel().rows[1];
    EXPECT_EQ(up.title, "Rod Captain Riza  ·  Lv 1");
    EXPECT_EQ(up.sub, "Rare fish chance +8%  →  +16%");
    EXPECT_EQ(up.button.text, "Upgrade");
    EXPECT_TRUE(up.highlight);

    // At the top level there is nothing left to buy: the bar says MAX and the row carries no
    // button.
    g.s["capt"]["olta"] = qm::Json{{"lv", Data::CAPT_MAX}, {"cards", 0}};
    meta->on_action("captains");
    EXPECT_EQ(panel().rows[1].bar.text, "MAX");
    EXPECT_FALSE(panel().rows[1].has_button);
}

TEST_F(ScreenTest, LabTimingCostAndFinishNow) {
    pearls(20);
    meta->on_action("lab");
    ASSERT_EQ(panel().id, "lab");
    const auto& research = Data::RESEARCH();
    const std::string first(research[0].id), second(research[1].id);
    ASSERT_TRUE(hud->press_row(1));
    EXPECT_EQ(sounds.back(), "buy");
    EXPECT_EQ(js::str(g.s["rjob"], "id", ""), first);
    // The first research costs 3 pearls: 20 - 3 = 17.
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 17);
    EXPECT_NEAR(g.research_left(), 180, 0.01);
    const hud::PanelRow& running = panel().rows[1];
    EXPECT_EQ(running.bar.text, "⏱ 3:00");
    EXPECT_EQ(running.button.text, "⚡ 🦪 2");
    EXPECT_TRUE(running.highlight);
    // A waiting row gives its duration on a line of its own, while the running row has the
    // countdown in its bar.
    EXPECT_NE(panel().rows[2].sub.find("\n⏱ " + g.fmt_dur(180)), std::string::npos);
    EXPECT_EQ(panel().rows[2].button.bg, Hud::C_GREY) << "one research at a time";

    hud->press_row(2);
    EXPECT_EQ(last_toast(), "One research at a time");
    EXPECT_EQ(js::str(g.s["rjob"], "id", ""), first);

    // Finish now at the price of the press.
    step(120);
    // The running row's button now means finish now. Of the 180 s, 120 have passed, and the 60
    // left still cost 2 pearls: 17 - 2 = 15.
    hud->press_row(1);
    EXPECT_EQ(g.rlvl(first), 1);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 15) << "60 s left cost 2 pearls";
    EXPECT_EQ(hud->banner().title, "Research complete!");
    EXPECT_NE(hud->banner().sub.find(" → 1"), std::string::npos);
    EXPECT_EQ(panel().id, "lab");
    // The badge is refreshed by the controller's update, not by the press, so a short step is
    // needed before reading it.
    step(0.1);
    EXPECT_EQ(hud->side("lab")->badge, "!");

    // Time runs out on its own: the banner comes and the open lab is filled again.
    hud->press_row(2);
    EXPECT_EQ(js::str(g.s["rjob"], "id", ""), second);
    // The second research also takes 180 s, so this passes its end by one second. Nothing reopens
    // the lab here: the new level in the row proves that it refilled itself.
    step(181);
    EXPECT_EQ(g.rlvl(second), 1);
    EXPECT_EQ(panel().rows[2].title, g.nm(research[1]) + "  1/" + std::to_string(research[1].max));

    pearls(0);
    meta->on_action("lab");
    hud->press_row(1);
    EXPECT_EQ(last_toast(), "Not enough pearls");
}

TEST_F(ScreenTest, AlbumListsUnlockedHarboursAndMissingSpecies) {
    const Data::Region& r1 = Data::region("r1");
    // Three of the eight species in normal and all eight in shiny: one variant unfinished, one
    // complete.
    for (int k = 0; k < 3; ++k) g.s["album"][std::string(r1.pool[size_t(k)]) + ":normal"] = 1;
    for (std::string_view f : r1.pool) g.s["album"][std::string(f) + ":shiny"] = 1;
    meta->on_action("album");
    ASSERT_EQ(panel().id, "album");
    // Only the complete shiny set counts towards the +10%; the normal set, at 3 of 8, adds nothing
    // yet.
    EXPECT_EQ(panel().rows[0].title,
              "Collect every species of a region in the same variant: permanent income bonus "
              "(now +10%).");
    EXPECT_EQ(panel().rows[1].title, "🏝 " + g.nm(r1));
    const hud::PanelRow& normal = panel().rows[2];
    EXPECT_EQ(normal.title, "Normal  ·  +5%");
    EXPECT_EQ(normal.bar.text, "3 / 8");
    std::string want = "Missing: ";
    // Five species are missing, but the row names the first four, pool entries 3 to 6, and ends
    // with an ellipsis.
    for (int k = 3; k < 7; ++k) want += (k > 3 ? ", " : "") + g.fname(r1.pool[size_t(k)]);
    EXPECT_EQ(normal.sub, want + "…");
    const hud::PanelRow& shiny = panel().rows[3];
    EXPECT_EQ(shiny.title, "Shiny ✨  ·  +10%");
    EXPECT_EQ(shiny.sub, "✓ +10% income");
    EXPECT_TRUE(shiny.highlight);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(panel().rows[6].title.rfind("🏆 Records: ", 0), 0u);
    EXPECT_NE(panel().rows[6].title.find(" —"), std::string::npos);
    EXPECT_EQ(panel().rows.size(), 7u) << "only the unlocked harbour";

    g.s["unlocked"] = qm::Json::array({"r1", "r2"});
    meta->on_action("album");
    // Each harbour takes six rows: its heading, four variants and the records. With the intro that
    // is 1 + 2 × 6 = 13, and the second heading lands on row 7.
    EXPECT_EQ(panel().rows.size(), 13u);
    EXPECT_EQ(panel().rows[7].title, "🌊 " + g.nm(Data::region("r2")));
}

TEST_F(ScreenTest, WardrobeOrdersCardsAndWears) {
    g.s["costumes"] = qm::Json{{"beanie", 2}, {"sunglasses", 1}};
    meta->on_action("wardrobe");
    ASSERT_EQ(panel().id, "wardrobe");
    // Two beanies count once, so three owned pieces make 2/24. Owning gives no bonus by itself; it
    // appears below once the beanie is worn.
    EXPECT_EQ(panel().rows[0].title, "2/24  ·  Outfit bonus: +0% earnings");
    EXPECT_EQ(panel().rows[1].title, "Hats");
    const auto& hats = panel().rows[2].cards;
    ASSERT_FALSE(hats.empty());
    EXPECT_EQ(hats[0].rec.id, "beanie") << "owned common before anything not owned";
    EXPECT_EQ(hats[0].rec.foot, "WEAR  ×2");
    EXPECT_EQ(hats[1].rec.r, 3) << "then the rarest first";
    EXPECT_EQ(hats[1].rec.foot, "Legendary");
    // Starts at 2 because card 0 is the owned common hat, placed ahead of rarer ones; from card 1
    // on, rarity may only stay equal or fall.
    for (size_t k = 2; k < hats.size(); ++k) EXPECT_LE(hats[k].rec.r, hats[k - 1].rec.r);
    EXPECT_EQ(panel().rows[3].title, "Face");
    EXPECT_EQ(panel().rows.back().title, "Drops from chests, the sea and fishing");

    // Taken as a baseline, so that any dressing done before the press does not matter.
    const int dressed = owner->dresses;
    hud->press_row(2, 0);
    EXPECT_EQ(js::str(g.s["wear"], "hat", ""), "beanie");
    EXPECT_EQ(sounds.back(), "buy");
    EXPECT_EQ(owner->dresses, dressed + 1);
    EXPECT_EQ(panel().rows[0].title, "2/24  ·  Outfit bonus: +2% earnings");
    EXPECT_EQ(panel().rows[2].cards[0].rec.foot, "✓ WORN");
    EXPECT_TRUE(panel().rows[2].cards[0].rec.worn);
    hud->press_row(2, 0);
    EXPECT_EQ(js::str(g.s["wear"], "hat", "?"), "") << "pressing the worn costume takes it off";

    // The count shows that a refusal plays exactly one sound; checking the last sound alone would
    // miss a second one before it.
    const size_t n_sounds = sounds.size();
    hud->press_row(2, 1);  // a legendary hat not owned
    EXPECT_EQ(last_toast(), "Drops from chests, the sea and fishing");
    EXPECT_EQ(sounds.size(), n_sounds + 1);
    EXPECT_EQ(sounds.back(), "deny");
    EXPECT_EQ(js::str(g.s["wear"], "hat", "?"), "");
}

TEST_F(ScreenTest, SideActionsOpenTheirScreensAndWaitForTheReveal) {
    struct Case {
        const char* what;
        const char* panel;
    };
    for (const Case& c : {Case{"shop", "shop"}, Case{"missions", "missions"},
                          Case{"captains", "captains"}, Case{"lab", "lab"}, Case{"album", "album"},
                          Case{"wardrobe", "wardrobe"}, Case{"map", "worldmap"}}) {
        meta->on_action(c.what);
        EXPECT_EQ(hud->panel_open, c.panel) << c.what;
        // Both closes run for every case, so each action starts with nothing open and a panel left
        // from the previous case cannot pass for the new one.
        meta->close_map();
        hud->close_panel();
    }
    meta->on_action("story");
    EXPECT_TRUE(owner->opened.empty()) << "no letters screen yet";
    // The same action is passed to the owner once the owner lists the screen.
    owner->screens = {"story"};
    meta->on_action("story");
    ASSERT_EQ(owner->opened.size(), 1u);

    // The loop closed its last panel, so a panel_open that stays empty shows that the shop request
    // was dropped.
    meta->_open_chest("wood");
    meta->on_action("shop");
    EXPECT_EQ(hud->panel_open, "") << "ignored while the reveal shows";
}
