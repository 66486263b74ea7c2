// The aquarium controller and its view on a fake harbour: the switch, catches and their notices,
// the simulation clock and the badge, the view's buttons, the finger on the glass, the four
// screens and the back request.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/aquarium/aquarium_fixture.h"
#include "game/aquarium/aquarium_seeds.h"

using qm::Json;
namespace js = qm::js;

namespace {

using AqSwitch = AquariumFixture;

TEST_F(AqSwitch, OffThereIsNoButtonNoCatchAndNoClockButTheCatchUpStillRuns) {
    g.set_aq_enabled(false);
    ASSERT_FALSE(Aquarium::enabled(g));
    EXPECT_FALSE(Aquarium::ENABLED);
    // The aquarium is recorded as open and its feature as unlocked, so the switch is the one thing
    // left that can hide the button.
    rec()["open"] = true;
    g.s["feat"].push_back("aquarium");
    const int64_t uid = g.aq_add_fish("neon", 0);
    rec()["t"] = g.now() - 3600;
    // The counter already stands at its limit, so an empty answer from on_catch comes from the
    // switch and not from luck.
    rec()["pity"] = Aq::PITY_ANY;
    // The record has to be ready before this call, since the start itself runs the catch-up. An
    // hour behind adds 3600 / DIRT of dirt.
    make();
    // The time away was lived through at the start.
    EXPECT_NEAR(js::num(rec(), "dirt", 0), 3600 / Aq::DIRT, 1e-12);
    EXPECT_FALSE(hud->side("aquarium")->visible);
    EXPECT_EQ(aq->on_catch({0, 0, 0}), "");
    // The whole record is compared, so the time stamp and the fish must stand still for the 30
    // seconds as well as the dirt.
    const Json before = rec();
    step(30);
    EXPECT_EQ(rec(), before);
    EXPECT_FALSE(hud->side("aquarium")->badge_visible);
    (void)uid;
}

TEST_F(AqSwitch, OnEveryWholeSecondOfPlayIsLived) {
    ASSERT_TRUE(Aquarium::enabled(g));
    rec()["dirt"] = 0.0;
    step(5.55);
    // Five whole seconds are lived out of 5.55. The remaining 0.55 is carried over, not dropped.
    EXPECT_NEAR(js::num(rec(), "dirt", 0), 5 / Aq::DIRT, 1e-12);
    // Stamped when it was lived, within the second.
    EXPECT_NEAR(js::num(rec(), "t", 0), g.now(), 1.0);
    // 0.55 + 0.5 passes the next whole second, so a sixth is lived although this step alone is
    // shorter than one.
    step(0.5);
    EXPECT_NEAR(js::num(rec(), "dirt", 0), 6 / Aq::DIRT, 1e-12);
}

TEST_F(AqSwitch, TheRunHookTurnsTheFeatureOnAndTheWaitIsBounded) {
    g.set_aq_enabled(false);
    g.s["up"]["light"] = 0;  // below the lighthouse level: it can never open
    seed_misses(g, 1);
    // The wait gives up after the given number of tries and reports false, but it leaves the
    // feature switched on, as the next check shows.
    EXPECT_FALSE(aq->catch_until_open(1000));
    EXPECT_TRUE(Aquarium::enabled(g));
    EXPECT_FALSE(js::boolean(rec(), "open", false));

    g.s["up"]["light"] = 1;
    EXPECT_TRUE(aq->catch_until_open());
    EXPECT_TRUE(js::boolean(rec(), "open", false));
    // The loop stops at the fish that opens the aquarium, so a second one must not have been
    // counted.
    EXPECT_LE(js::i64(rec(), "caught", 0), 1);
}

// ---- catches
// -------------------------------------------------------------------------------------

using AqCatches = AquariumFixture;

TEST_F(AqCatches, TheFirstFishOpensTheAquariumWithItsBannerAndButton) {
    EXPECT_FALSE(hud->side("aquarium")->visible);
    // While the aquarium is closed the counter runs to PITY_CLOSED. One short of it, the next
    // catch must bring a fish even when the roll misses.
    rec()["pity"] = Aq::PITY_CLOSED - 1;
    seed_misses(g, 1);
    const std::string sp = aq->on_catch({1, 0, -2});
    // on_catch answers with the species id, or with an empty string when no aquarium fish came up.
    // The texts below are built from that id, as the species is not fixed here.
    ASSERT_NE(sp, "");
    EXPECT_EQ(hud->banner().title, "🐠 AQUARIUM OPEN!");
    EXPECT_EQ(hud->banner().sub,
              "You caught a rare aquarium fish: " + aq->species_name(sp) + ". Tap the 🐠 button!");
    EXPECT_TRUE(hud->side("aquarium")->visible);
    EXPECT_GE(hud->side("aquarium")->pop_start, 0);
    EXPECT_TRUE(heard("fanfare"));
    ASSERT_FALSE(hud->floats().empty());
    EXPECT_EQ(hud->floats().back().text, std::string(Aq::species(sp).icon));
    EXPECT_EQ(hud->floats().back().size, 60);
    EXPECT_EQ(hud->floats().back().color, Hud::Color::hex(Aq::TIER_COL[0]));
}

TEST_F(AqCatches, LaterFishAreAnnouncedAndAFullTankSellsAtOnce) {
    rec()["open"] = true;
    // Once the aquarium is open the limit is PITY_ANY, so the tests for an open tank count from
    // that one.
    rec()["pity"] = Aq::PITY_ANY - 1;
    seed_misses(g, 1);
    const std::string sp = aq->on_catch({0, 0, 0});
    ASSERT_NE(sp, "");
    EXPECT_EQ(hud->banner().title,
              std::string(Aq::species(sp).icon) + " " + aq->species_name(sp) + "!");
    EXPECT_EQ(hud->banner().sub, "Common · went to the aquarium");

    while (js::len(rec()["fish"]) < g.aq_capacity()) g.aq_add_fish("neon", 0);
    rec()["pity"] = Aq::PITY_ANY - 1;
    seed_misses(g, 1);
    const int64_t coins_before = coins();
    // The first catch left its sounds behind. Clearing them, and noting the number of floats, lets
    // the checks below speak for the second catch alone.
    sounds.clear();
    const size_t floats = hud->floats().size();
    const std::string sold = aq->on_catch({0, 0, 0});
    ASSERT_NE(sold, "");
    // The price is read off the purse, and the toast must then name that same amount.
    const int64_t price = coins() - coins_before;
    EXPECT_GT(price, 0);
    EXPECT_TRUE(
        toasted("🐠 Tank full: sold " + aq->species_name(sold) + " +" + g.money(double(price))));
    EXPECT_FALSE(heard("fanfare"));
    // A fish that never enters the tank gets neither fanfare nor floating icon, only the toast
    // with its price.
    EXPECT_EQ(hud->floats().size(), floats);
}

TEST_F(AqCatches, TheHarboursCatchesReachIt) {
    rec()["pity"] = Aq::PITY_CLOSED - 1;
    seed_misses(g, 1);
    // The catch goes through the harbour's signal and not straight into on_catch, so this also
    // proves that the controller listens.
    owner->events.caught.emit(Caught{&owner->actor, true, "raw|istavrit|normal"});
    EXPECT_EQ(js::len(rec()["fish"]), 1);
    // A fisher's catch counts as well.
    rec()["pity"] = Aq::PITY_ANY - 1;
    seed_misses(g, 1);
    // Same actor and same goods as before; just the flag differs.
    owner->events.caught.emit(Caught{&owner->actor, false, "raw|istavrit|normal"});
    EXPECT_EQ(js::len(rec()["fish"]), 2);
}

// ---- the badge
// -----------------------------------------------------------------------------------

TEST_F(AqCatches, TheBadgeCallsForAStarvingFishDirtyWaterOrAFullTillOnlyWhileTheViewIsHidden) {
    rec()["open"] = true;
    g.s["feat"].push_back("aquarium");
    hud->layout_side();
    // The helper takes species, growth as a share of the grown age, sex and fullness. This fish is
    // half grown and fully fed, so nothing calls for the badge yet.
    const int64_t uid = add("japon", 0.5, "f", 1.0);
    step(1.0);
    EXPECT_FALSE(hud->side("aquarium")->badge_visible);
    // The badge follows the record at the next step, so each change below is followed by a second
    // of play.
    for (Json& f : rec()["fish"]) f["full"] = 0.0;
    step(1.0);
    EXPECT_TRUE(hud->side("aquarium")->badge_visible);
    EXPECT_EQ(hud->side("aquarium")->badge, "!");
    aq->open_view();
    step(1.0);
    // The fish is still starving here; the open view alone keeps the badge away.
    EXPECT_FALSE(hud->side("aquarium")->badge_visible);
    aq->close_view();
    // Each cause is removed before the next is set, so every check rests on one of them: first
    // hunger, then dirt, then the till.
    for (Json& f : rec()["fish"]) f["full"] = 1.0;
    rec()["dirt"] = 0.8;
    step(1.0);
    EXPECT_TRUE(hud->side("aquarium")->badge_visible);
    rec()["dirt"] = 0.0;
    rec()["till"] = double(g.aq_shop_cost(5));
    step(1.0);
    EXPECT_TRUE(hud->side("aquarium")->badge_visible);
    rec()["till"] = 0.0;
    step(1.0);
    // With all three causes gone the badge must go out again by itself.
    EXPECT_FALSE(hud->side("aquarium")->badge_visible);
    (void)uid;
}

// ---- the view ----------------------------------------------------------------------------------

using AqView = AquariumFixture;

TEST_F(AqView, OpeningCoversTheHarbourAndTheBackRequestLeavesPanelsToTheHarbour) {
    // The result tells whether the request was used up. With the view closed it was not.
    EXPECT_FALSE(aq->back());
    EXPECT_TRUE(aq->opens("aquarium"));
    owner->open_screen("aquarium");
    ASSERT_TRUE(aq->shown());
    EXPECT_TRUE(hud->covers_world);
    EXPECT_EQ(view().title_text(), "🐠 AQUARIUM");
    step(0.1);
    EXPECT_EQ(view().info_text(), "🐟 0/6   🥚 0   🍤 10   💧 clean");
    EXPECT_EQ(view().button_text(AquariumView::FEED), "🍤 FEED");
    EXPECT_EQ(view().button_text(AquariumView::TILL), "🎟 +" + g.money(0));
    aq->fill_help();
    EXPECT_EQ(hud->panel_open, "aqhelp");
    EXPECT_EQ(hud->panel().rows.size(), 6u);
    // An open panel comes first: the aquarium declines the request and stays open, leaving the
    // panel to the harbour. With the panel closed, the same call shuts the view.
    EXPECT_FALSE(aq->back());
    EXPECT_TRUE(aq->shown());
    hud->close_panel();
    EXPECT_TRUE(aq->back());
    EXPECT_FALSE(aq->shown());
    EXPECT_FALSE(hud->covers_world);
    // The top bar's harbour button closes it as well.
    aq->open_view();
    view().harbour_button()->pressed.emit();
    EXPECT_FALSE(aq->shown());
}

TEST_F(AqView, TheInfoLineTellsTheWaterAndTheHungry) {
    // Of the three fish just this one, at a fullness of 0.1, counts as hungry. The one at 0.9 and
    // the new koi do not.
    add("neon", 0.2, "m", 0.1);
    add("neon", 0.2, "f", 0.9);
    g.aq_add_fish("koi", 0);
    rec()["eggs"] = Json::array({Json{{"sp", "neon"}, {"left", 100.0}, {"x", 0.4}}});
    aq->open_view();
    struct Case {
        double dirt;
        const char* water;
    };
    for (const Case& c : {Case{0.1, "clean"}, Case{0.5, "cloudy"}, Case{0.9, "DIRTY!"}}) {
        rec()["dirt"] = c.dirt;
        // Refreshing the texts directly, without a step, keeps time from passing, so the dirt
        // stays at the value just set.
        view().refresh_texts();
        EXPECT_EQ(view().info_text(),
                  std::string("🐟 3/6   🥚 1   🍤 10   💧 ") + c.water + "   😟 1 hungry");
    }
}

TEST_F(AqView, FeedingDropsPelletsAndTheHungryFishEatThem) {
    // With no food left, feeding drops nothing. It refuses with a toast and a sound and opens the
    // shop, where food can be bought.
    rec()["food"] = 0;
    aq->open_view();
    aq->feed();
    EXPECT_TRUE(toasted("Out of food: buy some in the shop"));
    EXPECT_TRUE(heard("deny"));
    EXPECT_EQ(hud->panel_open, "aqshop");
    hud->close_panel();

    rec()["food"] = 2;
    const int64_t uid = add("japon", 0.5, "f", 0.2);
    add("neon", 0.5, "m", 1.0);
    // The view needs a step to take up the new fish as swimmers before one of them can be placed.
    step(0.1);
    aq->feed();
    EXPECT_EQ(js::i64(rec(), "food", 0), 1);
    // One unit of food makes six pellets.
    EXPECT_EQ(view().pellets().size(), 6u);
    EXPECT_TRUE(heard("click"));
    const double age = js::num(rec()["fish"][0], "age", 0);
    // Put the hungry fish on a pellet: it eats at once.
    const auto pellet = view().pellets().front().pos;
    view().place(uid, pellet);
    // One short frame is enough to eat and leaves little time to drift, so exactly one pellet
    // goes.
    step(0.05, 0.05);
    EXPECT_EQ(view().pellets().size(), 5u);
    // A pellet fills by 0.35: 0.2 + 0.35 = 0.55. The tolerance covers hunger growing during the
    // step.
    EXPECT_NEAR(js::num(rec()["fish"][0], "full", 0), 0.55, 1e-3);
    // Eating also makes the fish older by PELLET_AGE, which is how feeding speeds up growth.
    EXPECT_NEAR(js::num(rec()["fish"][0], "age", 0), age + Aq::PELLET_AGE, 1.0);
    ASSERT_FALSE(view().sparks().empty());
    EXPECT_EQ(view().sparks().back().text, "♥");
    // A full fish leaves the pellets alone; uneaten ones are gone after 25 s.
    step(26, 0.1);
    EXPECT_TRUE(view().pellets().empty());
}

TEST_F(AqView, ScrubbingWipesTheDirtByTheDragLength) {
    rec()["dirt"] = 0.8;
    aq->open_view();
    step(0.1);
    const auto w = view().water();
    const AquariumView::Vec2 at{w.x + 300, w.y + 100};
    // Outside scrub mode a drag does nothing to the glass.
    view().finger_down(at);
    view().finger_move({at.x + 520, at.y});
    view().finger_up({at.x + 520, at.y});
    // At the rate measured below, this drag of 520 would have wiped off 0.2.
    EXPECT_NEAR(js::num(rec(), "dirt", 0), 0.8, 1e-9);

    aq->toggle_scrub();
    EXPECT_TRUE(toasted("Rub the glass with your finger!"));
    EXPECT_EQ(view().button_text(AquariumView::CLEAN), "✓ DONE");
    view().finger_down(at);
    view().finger_move({at.x, at.y + 1300});
    EXPECT_TRUE(view().sponge_shown());
    // A drag of 1300 takes off 0.5, so a full wipe needs 2600.
    EXPECT_NEAR(js::num(rec(), "dirt", 0), 0.3, 1e-6);
    EXPECT_TRUE(aq->scrubbing());
    // The path counts, not the distance from the start: 600 more leaves about 0.07, and the 800
    // after it would take off about 0.31, so the dirt stops at zero.
    view().finger_move({at.x + 600, at.y + 1300});
    view().finger_move({at.x + 600, at.y + 500});
    // The fallback of 1 makes a missing field fail here instead of passing as clean.
    EXPECT_DOUBLE_EQ(js::num(rec(), "dirt", 1), 0.0);
    // Reaching zero ends scrub mode without a second tap on the button, which goes back to its
    // first label.
    EXPECT_FALSE(aq->scrubbing());
    EXPECT_TRUE(toasted("✨ Sparkling clean!"));
    EXPECT_TRUE(heard("ting"));
    EXPECT_EQ(view().button_text(AquariumView::CLEAN), "🧽 CLEAN");
    view().finger_up(at);
    EXPECT_FALSE(view().sponge_shown());
}

TEST_F(AqView, APressOnAFishOpensItsCardAndADragDoesNot) {
    const int64_t young = add("palyaco", 0.5, "m", 0.6);
    aq->open_view();
    step(0.1);
    const auto w = view().water();
    const AquariumView::Vec2 at{w.x + 400, w.y + 800};
    // Swimmers move by themselves, so the fish is put at a known spot before the finger comes
    // down.
    view().place(young, at);
    // Too far from any fish.
    view().finger_down({at.x + 300, at.y});
    view().finger_up({at.x + 300, at.y});
    EXPECT_EQ(hud->panel_open, "");
    // A drag that starts on it.
    view().finger_down(at);
    view().finger_move({at.x + 200, at.y});
    view().finger_up({at.x + 200, at.y});
    EXPECT_EQ(hud->panel_open, "");
    // About 22 units off the fish still counts as a hit, and lifting at the same point makes it a
    // press.
    view().finger_down({at.x + 20, at.y + 10});
    view().finger_up({at.x + 20, at.y + 10});
    ASSERT_EQ(hud->panel_open, "aqfish");
    EXPECT_EQ(hud->panel().title, "🐠 Clownfish ♂");
    ASSERT_EQ(hud->panel().rows.size(), 3u);
    EXPECT_EQ(hud->panel().rows[0].title, "Rare · Young");
    // Half of its 7200 s to go at the heater's speed (none): an hour.
    EXPECT_EQ(hud->panel().rows[0].sub, "Grown in ~" + g.fmt_dur(3600));
    EXPECT_EQ(hud->panel().rows[0].bar.text, "50%");
    EXPECT_EQ(hud->panel().rows[1].title, "Fullness");
    EXPECT_EQ(hud->panel().rows[1].bar.text, "60%");
    // Half of 7200 s is an age of 3600, and the price depends on that age. It is asked for before
    // the sale, while the fish is still there.
    const int64_t price = g.aq_price("palyaco", 3600);
    EXPECT_EQ(hud->panel().rows[2].title, "💰 SELL  " + g.money(double(price)));

    const int64_t before = coins();
    ASSERT_TRUE(hud->press_row(2));
    EXPECT_EQ(coins(), before + price);
    // The card closes with the sale, since its fish is gone.
    EXPECT_EQ(hud->panel_open, "");
    EXPECT_TRUE(toasted("💰 +" + g.money(double(price))));
    EXPECT_TRUE(heard("coin"));
    EXPECT_EQ(js::len(rec()["fish"]), 0);
    EXPECT_EQ(js::i64(rec(), "sold", 0), 1);
    step(0.1);
    EXPECT_TRUE(view().swimmers().empty());
}

TEST_F(AqView, AGrownFishsCardSaysVisitorsComeToSeeIt) {
    // Growth runs on past the grown age, here to 1.2, but the bar below stops at 100%.
    const int64_t uid = add("koi", 1.2, "f", 0.0);
    aq->fill_card(uid);
    EXPECT_EQ(hud->panel().rows[0].title, "Legendary · Adult");
    EXPECT_EQ(hud->panel().rows[0].sub, "Visitors come to see this fish 🎟");
    EXPECT_EQ(hud->panel().rows[0].bar.text, "100%");
    // A card for a fish that is gone closes instead of showing nothing.
    aq->fill_card(uid + 100);
    EXPECT_EQ(hud->panel_open, "");
}

TEST_F(AqView, TheListShowsTheRarestFirstAndSellsFromItsRows) {
    aq->fill_fish();
    ASSERT_EQ(hud->panel_open, "aqlist");
    EXPECT_EQ(hud->panel().title, "📋 My Fish");
    ASSERT_EQ(hud->panel().rows.size(), 1u);
    EXPECT_EQ(hud->panel().rows[0].title, "No fish yet. Keep fishing!");

    add("neon", 0.4, "f", 0.1);
    // Added second but expected first, so the order in which fish were caught cannot pass for the
    // right one.
    add("ejder", 1.5, "m", 0.9);
    // These four bring the tank to its six places, which is what adds the note about a full tank
    // to the egg row.
    for (int i = 0; i < 4; ++i) add("japon", 0.1, "m", 0.5);
    // The egg with more time left is stored first, so the row has to look for the smallest value,
    // 300, and not take the first.
    rec()["eggs"] = Json::array({Json{{"sp", "japon"}, {"left", 700.0}, {"x", 0.1}},
                                 Json{{"sp", "japon"}, {"left", 300.0}, {"x", 0.2}}});
    aq->fill_fish();
    const auto& rows = hud->panel().rows;
    // Six fish and a single row for both eggs.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].title, "Arowana ♂");
    EXPECT_EQ(rows[0].sub, "Legendary · Adult · fed");
    EXPECT_EQ(rows[1].title, "Neon Tetra ♀");
    EXPECT_EQ(rows[1].sub, "Common · Young 40% · HUNGRY");
    EXPECT_EQ(rows[6].title, "🥚 2 · first hatches in " + g.fmt_dur(300) + "  (tank full!)");
    // Ages are in seconds: one and a half times the growing time of tier 2.
    const int64_t price = g.aq_price("ejder", 1.5 * Aq::GROW[2]);
    EXPECT_EQ(rows[0].button.text, g.money(double(price)));
    ASSERT_TRUE(hud->press_row(0));
    // A sale from the list fills it again in place, where the fish card closes. The rows are read
    // afresh from the panel from here on.
    EXPECT_EQ(hud->panel_open, "aqlist");
    EXPECT_EQ(hud->panel().rows.size(), 6u);
    EXPECT_EQ(hud->panel().rows[0].title, "Neon Tetra ♀");
    // With five fish in six places the note about the full tank is gone.
    EXPECT_EQ(hud->panel().rows[5].title, "🥚 2 · first hatches in " + g.fmt_dur(300));
}

TEST_F(AqView, TheTillPaysItsWholeCoins) {
    aq->open_view();
    step(0.1);
    aq->collect_till();
    EXPECT_TRUE(toasted("Visitors want to see adult fish"));
    // The fraction shows the rounding: 40 coins are paid and 0.6 stays in the till for the next
    // time.
    rec()["till"] = 40.6;
    const int64_t before = coins();
    aq->collect_till();
    EXPECT_EQ(coins(), before + 40);
    EXPECT_NEAR(js::num(rec(), "till", 0), 0.6, 1e-9);
    EXPECT_TRUE(heard("coin"));
    ASSERT_FALSE(view().sparks().empty());
    EXPECT_EQ(view().sparks().back().text, "+" + g.money(40));
    EXPECT_GT(owner->refreshes, 0);
}

TEST_F(AqView, TheShopOffersWhatCanStillBeBoughtAndBuysIt) {
    aq->fill_shop();
    ASSERT_EQ(hud->panel_open, "aqshop");
    EXPECT_EQ(hud->panel().title, "🛒 Aquarium Shop");
    const char* titles[] = {"Fish Food ×20", "Bigger Tank",   "Filter 0/3", "Heater 0/3",
                            "Auto Feeder",   "Water Plants",  "Sea Shells", "Sand Castle",
                            "Sunken Ship",   "Treasure Chest"};
    // The order of the rows is fixed by this list as well as their number.
    ASSERT_EQ(hud->panel().rows.size(), std::size(titles));
    for (size_t i = 0; i < std::size(titles); ++i) EXPECT_EQ(hud->panel().rows[i].title, titles[i]);
    EXPECT_EQ(row("Fish Food")->sub, "You have: 10");
    EXPECT_EQ(row("Bigger Tank")->sub, "🐟 6 → 10");
    EXPECT_EQ(row("Sand Castle")->sub, "Ticket income +10%");
    EXPECT_EQ(row("Bigger Tank")->button.text, g.money(60000));

    // Short of coins: told how much, nothing bought.
    g.s["coins"] = 100;
    hud->press_row(row_index("Bigger Tank"));
    EXPECT_TRUE(toasted(g.t("need", {g.money(60000 - 100)})));
    EXPECT_TRUE(heard("deny"));
    EXPECT_EQ(js::i64(rec(), "tank", -1), 0);

    g.s["coins"] = 1000000;
    hud->press_row(row_index("Bigger Tank"));
    EXPECT_EQ(js::i64(rec(), "tank", -1), 1);
    EXPECT_EQ(coins(), 1000000 - 60000);
    EXPECT_EQ(g.stat("spent"), 60000);
    EXPECT_TRUE(heard("buy"));
    // The shop is filled again after a purchase, so the row already offers the next size.
    EXPECT_EQ(row("Bigger Tank")->sub, "🐟 10 → 15");
    hud->press_row(row_index("Treasure Chest"));
    EXPECT_TRUE(g.aq_has_deco("chest"));
    // A decoration can be bought once and its row then disappears. Later rows move up, which is
    // why each press looks up its index by title.
    EXPECT_EQ(row("Treasure Chest"), nullptr);
    hud->press_row(row_index("Fish Food"));
    EXPECT_EQ(row("Fish Food")->sub, "You have: 30");
}

TEST_F(AqView, TheStartScreensChoiceOpensTheViewOnTheFirstFrameEvenSwitchedOff) {
    g.set_aq_enabled(false);
    // The mark has to be set before the controller is made. It is used up on the first step, so
    // the view opens by itself once.
    g.set_mark("start_aq", true);
    make();
    EXPECT_FALSE(aq->shown());
    step(0.1);
    EXPECT_TRUE(aq->shown());
    EXPECT_FALSE(g.has_mark("start_aq"));
    // Its fish still swim.
    g.aq_add_fish("koi", 0);
    step(0.1);
    ASSERT_EQ(view().swimmers().size(), 1u);
    const auto p = view().swimmers()[0].pos;
    step(1.0);
    EXPECT_NE(view().swimmers()[0].pos, p);
}

TEST_F(AqView, SwimmingFishStayInTheWaterAndKeepTheirPlacesThroughASale) {
    // Ten fish, one of each species, all grown and fed. That is more than the starting tank's six,
    // so the helper does not stop at the capacity.
    for (const Aq::Species& sp : Aq::SPECIES) add(std::string(sp.id), 1.0, "m", 1.0);
    aq->open_view();
    step(0.1);
    const auto w = view().water();
    // Twenty seconds of swimming, checked after every frame, so a short trip outside the water is
    // caught too.
    for (int s = 0; s < 200; ++s) {
        step(0.1);
        for (const auto& f : view().swimmers()) {
            ASSERT_GE(f.pos.x, w.x);
            ASSERT_LE(f.pos.x, w.x + w.w);
            ASSERT_GE(f.pos.y, w.y);
            // The lower limit is the top of the sand, not the bottom of the water rectangle.
            ASSERT_LE(f.pos.y, view().sand_y());
            ASSERT_GE(f.facing, -1.0f);
            ASSERT_LE(f.facing, 1.0f);
        }
    }
    // A copy, not a reference, because the sale changes the list it comes from.
    const auto kept = view().swimmers()[5];
    g.aq_sell(view().swimmers()[2].uid);
    // Just long enough for the view to notice the sale, too short for a fish to swim away from its
    // place.
    step(0.0001, 0.0001);
    ASSERT_EQ(view().swimmers().size(), 9u);
    // Removing index 2 moves the fish at index 5 to index 4. Its position must come along, not be
    // drawn anew.
    EXPECT_EQ(view().swimmers()[4].uid, kept.uid);
    EXPECT_NEAR(view().swimmers()[4].pos.x, kept.pos.x, 1.0);
}

}  // namespace
