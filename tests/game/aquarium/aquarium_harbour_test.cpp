// The aquarium in the real harbour: its row in the table, the back request's order, the 3D view
// left undrawn under it, and its record across a restart.
#include <gtest/gtest.h>

#include "engine/render/draw2d.h"
#include "game/aquarium/aquarium.h"
#include "game/harbour/harbour_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

// aq() dereferences the lookup unchecked, so it relies on the scene having an Aquarium; the first
// test asserts that before anything else uses it.
struct AqHarbour : HarbourFixture {
    Aquarium& aq() { return *main->find<Aquarium>(); }
    Hud& hud() { return main->hud(); }
};

TEST(AquariumHarbour, ItIsARowOfTheHarbourAndItsButtonStaysHiddenWhileSwitchedOff) {
    AqHarbour h;
    ASSERT_NE(h.main->find<Aquarium>(), nullptr);
    // The feature is already unlocked here while the switch is still off, so the switch alone
    // accounts for the change between the two layouts.
    h.game->s["feat"].push_back("aquarium");
    h.hud().layout_side();
    EXPECT_FALSE(h.hud().side("aquarium")->visible);
    h.game->set_aq_enabled(true);
    h.hud().layout_side();
    EXPECT_TRUE(h.hud().side("aquarium")->visible);
}

TEST(AquariumHarbour, BackClosesAPanelFirstThenTheViewThenAsksToLeave) {
    AqHarbour h;
    h.game->set_aq_enabled(true);
    h.run(0.2);
    h.aq().open_view();
    h.frame();
    EXPECT_FALSE(h.main->draws_world());
    // Opens the list on top of the view, giving the back requests below two layers to peel off one
    // at a time.
    h.aq().fill_fish();
    ASSERT_EQ(h.hud().panel_open, "aqlist");

    h.main->on_back();
    EXPECT_EQ(h.hud().panel_open, "");
    EXPECT_TRUE(h.aq().shown());
    h.main->on_back();
    EXPECT_FALSE(h.aq().shown());
    EXPECT_TRUE(h.main->draws_world());
    // Closing the view must use up the whole request; the quit panel may appear only on the next
    // one.
    EXPECT_EQ(h.hud().panel_open, "");
    h.main->on_back();
    EXPECT_EQ(h.hud().panel_open, "quit");
}

TEST(AquariumHarbour, UnderTheViewTheHudDrawsNothingItCoversAndAfterItAllItDidBefore) {
    AqHarbour h;
    h.run(0.2);
    // The last comparison needs a baseline without the chest bar, so it must be hidden from the
    // start.
    ASSERT_FALSE(h.hud().chest_bar_visible());
    qm::DrawList2D before, covered, after;
    h.main->draw_hud(before);
    h.hud().covers_world = true;
    h.main->draw_hud(covered);
    // A bound, not zero, since some drawing may remain: with 4000 vertices before, fewer than 1000
    // may be left.
    EXPECT_LT(covered.verts.size(), before.verts.size() / 4);
    h.hud().covers_world = false;
    h.main->draw_hud(after);
    EXPECT_EQ(after.verts.size(), before.verts.size());
    // The chest bar keeps its own rule: hidden until chests open, then drawn.
    h.game->s["feat"].push_back("chests");
    h.hud().layout_side();
    ASSERT_TRUE(h.hud().chest_bar_visible());
    qm::DrawList2D chests;
    h.main->draw_hud(chests);
    EXPECT_GT(chests.verts.size(), after.verts.size());
}

TEST(AquariumHarbour, TheSideButtonOpensTheView) {
    AqHarbour h;
    h.game->set_aq_enabled(true);
    h.game->s["feat"].push_back("aquarium");
    h.hud().layout_side();
    h.frame();
    h.hud().press_side("aquarium");
    EXPECT_TRUE(h.aq().shown());
}

TEST(AquariumHarbour, TheRecordOutlivesARestartAndTheTankLivesOnMeanwhile) {
    AqHarbour h;
    h.game->set_aq_enabled(true);
    h.game->aq()["open"] = true;
    const int64_t uid = h.aq().add_fish("koi", 100);
    h.run(2.0);
    h.main->save();
    const Json disk = h.on_disk();
    ASSERT_EQ(js::len(js::at(js::at(disk, "aq"), "fish")), 1);
    // The catch-up measures the time away from this stamp, so it has to reach the disk.
    EXPECT_GT(js::num(js::at(disk, "aq"), "t", 0), 0);

    // Two hours away: the start of the next scene lives them through.
    const double age = js::num(h.game->aq()["fish"][0], "age", 0);
    // Only the clock moves and no frame runs, so the added age can come only from the catch-up at
    // start: about 102 seconds becomes about 7302.
    h.clock.advance(7200);
    h.game->load_game();
    h.start();
    EXPECT_EQ(js::i64(h.game->aq()["fish"][0], "uid", 0), uid);
    EXPECT_NEAR(js::num(h.game->aq()["fish"][0], "age", 0), age + 7200, 60);
    // The catch-up moves the stamp to the present, so the same two hours cannot be lived twice.
    EXPECT_NEAR(js::num(h.game->aq(), "t", 0), h.clock.unix_time(), 1e-6);
}

}  // namespace
