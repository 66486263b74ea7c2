// Chest slots, the chest panel, sales and free chests, and the reveal queue.
#include "meta_fixture.h"

namespace js = qm::js;

using ChestTest = MetaFixture;

TEST_F(ChestTest, SalesChestWaitsForTheTimeGateThenComesAtOnce) {
    // Two conditions guard a sales chest: 25 packs since the last one and 180 s since chest_t.
    // Here the packs are there from the start and the clock is not: 80 + 1 + 99 s only just
    // reaches 180, and the 1.5 s after that passes it.
    g.s["chest_t"] = now() - 80;  // the last sales chest came 80 s ago
    sold(25);
    step(1);
    EXPECT_EQ(g.free_slot(), 0) << "25 packs but only 80 s: no chest yet";
    step(99);
    EXPECT_EQ(g.free_slot(), 0);
    step(1.5);
    // free_slot() gives the index of the first empty slot, not a count, so it rises from 0 to 1
    // when the chest lands in slot 0.
    EXPECT_EQ(g.free_slot(), 1) << "the chest comes as soon as 180 s have passed";
    EXPECT_EQ(js::i64(g.s, "chest_sold", 0), 25) << "the count of 25 starts again";
    // The chest may come at any moment of the 1.5 s step, so the tolerance has to be wider than
    // that step.
    EXPECT_NEAR(js::num(g.s, "chest_t", 0), now(), 1.6);
    EXPECT_TRUE(hud->toasts().back().kind == "gold");
    EXPECT_NE(last_toast().find("You won a"), std::string::npos);

    // sold() sets the running total rather than adding to it: 49 - 25 already used = 24, one pack
    // short. The 200 s that follow open the time gate, leaving the sales as the only thing
    // missing.
    sold(49);  // 24 more: not yet
    step(200);
    EXPECT_EQ(g.free_slot(), 1);
    sold(50);
    step(0.2);
    EXPECT_EQ(g.free_slot(), 2);
}

TEST_F(ChestTest, FullSlotsWarnOnceAndSpendTheSales) {
    for (int i = 0; i < 4; ++i) chest(i, "wood");
    sold(25);
    step(0.5);
    EXPECT_TRUE(toasted("Chest slots are full!"));
    EXPECT_EQ(js::i64(g.s, "chest_sold", 0), 25) << "those sales are used up";
    // Gets past the 180 s gate again, so the next 25 sales are really tried against the full
    // slots. chest_sold moving to 50 proves that try, and so that the missing toast is not just a
    // chest that was never due.
    step(181);
    sold(50);
    step(0.5);
    EXPECT_FALSE(toasted("Chest slots are full!")) << "the warning shows once";
    EXPECT_EQ(js::i64(g.s, "chest_sold", 0), 50);

    // A chest from elsewhere does not reset the warning; a scene start does.
    g.s["chests"][0] = qm::Json::object();
    // Opens a chest without using a slot; slot 0 was emptied and is filled again below, so all
    // four are taken when the new scene starts.
    meta->_open_chest("wood");
    finish_reveal();
    chest(0, "wood");
    make();
    sold(75);
    // Opens the time gate without stepping the clock; 75 - 50 = 25 packs are due again.
    g.s["chest_t"] = 0;
    step(0.5);
    EXPECT_TRUE(toasted("Chest slots are full!"));
}

TEST_F(ChestTest, EmptySlotPressNeverCountsBelowZero) {
    sold(30);
    // Without this the step would award a chest and restart the count, and the press would not see
    // 30 packs sold against a need of 25, which is -5 before the clamp.
    g.s["chest_t"] = now();  // the time gate holds the chest back
    step(0.2);
    meta->on_action("chest", 2);
    EXPECT_EQ(last_toast(), "🎁 0 packs to sell → Chests");
    // Total back to 10 with nothing used up: 25 - (10 - 0) = 15 packs to go.
    sold(10);
    g.s["chest_sold"] = 0;
    meta->on_action("chest", 2);
    EXPECT_EQ(last_toast(), "🎁 15 packs to sell → Chests");
}

TEST_F(ChestTest, SlotTextsFollowTheUnlockAndOnlyOneUnlocksAtATime) {
    chest(0, "silver");
    chest(1, "gold");
    auto info = meta->_slot_info();
    EXPECT_EQ(info[0].state, "locked");
    EXPECT_EQ(info[0].text, "🔓 " + g.fmt_dur(300));
    EXPECT_EQ(info[1].text, "🔓 " + g.fmt_dur(1200));
    EXPECT_EQ(info[2].state, "empty");
    EXPECT_EQ(info[2].text, "");

    meta->on_action("chest", 0);
    ASSERT_EQ(panel().id, "chest");
    EXPECT_EQ(panel().title, "Silver Chest");
    const size_t unlock = row_index("🔓 UNLOCK");
    ASSERT_LT(unlock, panel().rows.size());
    ASSERT_TRUE(hud->press_row(unlock));
    EXPECT_EQ(panel().id, "") << "unlocking closes the panel";
    EXPECT_EQ(sounds.back(), "ting");

    info = meta->_slot_info();
    EXPECT_EQ(info[0].state, "unlocking");
    EXPECT_EQ(info[0].text, "⏱ 5:00");
    EXPECT_EQ(info[1].text, g.fmt_dur(1200)) << "no prefix while another chest unlocks";

    meta->on_action("chest", 1);
    EXPECT_NE(row("One chest unlocks at a time"), nullptr);
    // Slot 1 may not start its unlock while slot 0 runs, so the unlock row is replaced by the
    // explanation.
    EXPECT_EQ(row("🔓"), nullptr);
    EXPECT_NE(row("⚡ OPEN"), nullptr) << "opening with pearls is still offered";
    hud->close_panel();

    step(300.5);
    info = meta->_slot_info();
    EXPECT_EQ(info[0].state, "ready");
    EXPECT_EQ(info[0].text, "OPEN!");
    meta->on_action("chest", 0);
    EXPECT_TRUE(hud->rewards_open()) << "a ready chest opens straight from the bar";
    EXPECT_EQ(panel().id, "");
    EXPECT_EQ(meta->_slot_info()[0].state, "empty");
    EXPECT_EQ(g.stat("chests"), 1);
    EXPECT_EQ(owner->fest, 3);
}

TEST_F(ChestTest, OpenNowCostsOfUnstartedChests) {
    struct Case {
        const char* kind;
        int pearls;
    };
    for (const Case& c : {Case{"silver", 3}, Case{"gold", 6}, Case{"magic", 16}}) {
        chest(0, c.kind);
        const std::string text = "⚡ OPEN  🦪 " + std::to_string(c.pearls);
        // One pearl short: grey, refused with a toast, nothing opened.
        pearls(c.pearls - 1);
        meta->on_action("chest", 0);
        const hud::PanelRow* r = row(text);
        ASSERT_NE(r, nullptr) << c.kind;
        EXPECT_EQ(r->button.bg, Hud::C_GREY) << c.kind;
        hud->press_row(row_index(text));
        EXPECT_EQ(last_toast(), "Not enough pearls") << c.kind;
        EXPECT_EQ(sounds.back(), "deny");
        EXPECT_FALSE(hud->rewards_open()) << c.kind;
        EXPECT_EQ(meta->_slot_info()[0].kind, c.kind);
        // Exactly enough: green, and it opens.
        pearls(c.pearls);
        // Opens the panel again so that its row is built from the new pearl balance.
        meta->on_action("chest", 0);
        EXPECT_EQ(row(text)->button.bg, Hud::C_GREEN) << c.kind;
        hud->press_row(row_index(text));
        EXPECT_TRUE(hud->rewards_open()) << c.kind;
        EXPECT_EQ(meta->_slot_info()[0].state, "empty");
        // Actions are ignored while a reveal shows, so the next kind could not open its panel
        // without this.
        finish_reveal();
    }
}

TEST_F(ChestTest, OpenNowChargesThePriceOfThePress) {
    chest(0, "silver", now() + 300);  // 5 minutes left: 3 pearls
    pearls(2);
    meta->on_action("chest", 0);
    EXPECT_NE(row("⚡ OPEN  🦪 3"), nullptr);
    step(200);  // 100 s left: 2 pearls, which the 2 held cover
    // Looked up without the price, since the amount due has changed since the panel opened.
    // Charging the 3 pearls first shown would refuse the 2 held.
    hud->press_row(row_index("⚡ OPEN"));
    EXPECT_TRUE(hud->rewards_open());
    finish_reveal();

    // Ready while the panel stood open: free.
    chest(1, "gold", now() + 10);
    pearls(0);
    meta->on_action("chest", 1);
    step(11);
    hud->press_row(row_index("⚡ OPEN"));
    EXPECT_TRUE(hud->rewards_open()) << "no pearls needed";
}

TEST_F(ChestTest, OpenSlotIgnoresBadIndexesAndEmptySlots) {
    chest(1, "wood");
    const qm::Json before = g.s["chests"];
    // -1, 4 and 99 lie outside the four slots; 0 and 2 are valid but empty. Comparing the whole
    // list also catches a change to the wood chest in slot 1.
    for (int i : {-1, 4, 99, 0, 2}) meta->_open_slot(i);
    EXPECT_EQ(g.s["chests"], before);
    EXPECT_FALSE(hud->rewards_open());
    EXPECT_EQ(g.stat("chests"), 0);
    meta->_open_slot(1);
    EXPECT_TRUE(hud->rewards_open());
    EXPECT_EQ(meta->_slot_info()[1].state, "empty");
    // A damaged slot list (too short) is repaired, never overrun.
    g.s["chests"] = qm::Json::array({qm::Json{{"k", "wood"}, {"at", 0}}});
    finish_reveal();
    // Slot 3 is missing from the one-entry list and must open nothing; slot 0 still holds its
    // chest, so the total goes from 1 to 2, not 3.
    meta->_open_slot(3);
    meta->_open_slot(0);
    EXPECT_EQ(g.stat("chests"), 2);
}

TEST_F(ChestTest, FreeChestCounts) {
    g.s["free_n"] = 0;
    g.s["free_t"] = now() + 600;
    meta->on_action("free");
    EXPECT_EQ(last_toast(), "Free Chest: in " + g.fmt_dur(600));
    EXPECT_FALSE(hud->rewards_open());

    // Two waiting: one is taken and the running timer is left alone.
    g.s["free_n"] = 2;
    step(0.1);
    // Read after the step, so that only the press itself could change the timer before the exact
    // comparison.
    const double t = js::num(g.s, "free_t", 0);
    meta->on_action("free");
    EXPECT_EQ(js::i64(g.s, "free_n", -1), 1);
    EXPECT_DOUBLE_EQ(js::num(g.s, "free_t", 0), t);
    EXPECT_TRUE(hud->rewards_open());
    EXPECT_EQ(g.stat("chests"), 1);
    EXPECT_EQ(owner->saves, 1) << "opening a chest saves";

    // Every action waits while the reveal shows.
    meta->on_action("free");
    EXPECT_EQ(js::i64(g.s, "free_n", -1), 1);
    finish_reveal();
    EXPECT_GE(owner->dresses, 1) << "the reveal's done action re-dresses the character";
    EXPECT_GE(owner->refreshes, 1);
}

TEST_F(ChestTest, RevealsNeverReplaceEachOtherAndKeepTheirDoneActions) {
    meta->_spawn_gift("chest");
    meta->_spawn_gift("chest");
    ASSERT_EQ(meta->gifts().size(), 2u);
    owner->dresses = 0;
    // Two taps within one frame: two chests open, one reveal after the other.
    meta->tap(screen_of(meta->gifts().back()));
    // back() is read afresh: the first tap removed its gift, so this one hits the other.
    meta->tap(screen_of(meta->gifts().back()));
    EXPECT_EQ(meta->gifts().size(), 0u);
    EXPECT_EQ(js::i64(g.s, "gifts", 0), 2);
    EXPECT_TRUE(hud->rewards_open());
    EXPECT_EQ(meta->reveals_waiting(), 1u);
    EXPECT_EQ(g.stat("chests"), 2);

    // One call plays out the shown reveal and the waiting one, as the empty queue and the two
    // dresses below show.
    finish_reveal();
    EXPECT_FALSE(hud->rewards_open());
    EXPECT_EQ(meta->reveals_waiting(), 0u);
    EXPECT_EQ(owner->dresses, 2) << "both reveals ran their done action";
}
