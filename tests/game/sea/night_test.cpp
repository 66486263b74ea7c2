// Night in the real harbour: the light by the clock in 15-second steps, the lanterns, the sun a
// storm borrows, the watchman's screen, hiring, and his walk.
#include <gtest/gtest.h>

#include <cmath>

#include "game/meta/meta.h"
#include "game/state/data_regions.h"
#include "game/view/actor.h"
#include "sea_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Compares what the Night controller reports with what reaches the scene, the HUD panel and the
// save. Each test works on a freshly built SeaHarbour, so no state passes from one to the next. A
// new hour set with at_hour shows in the light after a restart or once enough frames have run for
// the next light step. After writing straight into game->s, the tests restart the harbour or
// refill the panel before they read the result. The panel is read through row_titled and pressed
// through row_index, which match rows by how their titles begin.
constexpr double JAN_2 = 1767225600.0 + 86400.0;  // 2026-01-02 00:00 UTC, local time = UTC

// Sets the clock to an absolute time on that one day: 19:30 is JAN_2 + 68400 + 1800 seconds. A
// later call may therefore move time backwards, as the dusk test does from 19:30 to 7:00.
void at_hour(SeaHarbour& h, int hour, int minute = 0) {
    h.clock.set(JAN_2 + 3600.0 * hour + 60.0 * minute);
}

// Alpha is left out of the comparison. The tolerance is far below one step of an 8-bit channel
// (1/255, about 0.004), so a neighbouring colour value fails.
void expect_colour(const qm::Color& c, uint32_t rgb, const char* what) {
    const qm::Color want = qm::hex(rgb);
    EXPECT_NEAR(c.r, want.r, 1e-4) << what;
    EXPECT_NEAR(c.g, want.g, 1e-4) << what;
    EXPECT_NEAR(c.b, want.b, 1e-4) << what;
}

// A prefix match: rfind with position 0 can match at the start of the title and nowhere else. The
// first matching row wins, and nullptr means none. The pointer leads into the panel's own rows, so
// look the row up again after the panel is refilled.
const hud::PanelRow* row_titled(const Hud& hud, const std::string& start) {
    for (const hud::PanelRow& r : hud.panel().rows)
        if (r.title.rfind(start, 0) == 0) return &r;
    return nullptr;
}

// The same search as row_titled, giving the index press_row needs. Without a match it returns
// rows.size(), one past the last row.
size_t row_index(const Hud& hud, const std::string& start) {
    const auto& rows = hud.panel().rows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].title.rfind(start, 0) == 0) return i;
    return rows.size();
}

}  // namespace

TEST(Night, DayLeavesTheSceneAsItWasBuilt) {
    SeaHarbour h;
    const Night& n = h.night();
    ASSERT_FALSE(n.is_night());
    EXPECT_DOUBLE_EQ(n.applied(), 0.0);
    const qm::Environment& env = h.scene->env;
    EXPECT_EQ(env.tint, qm::Color(1, 1, 1, 1));
    // These daylight values are the bases the forced-night test multiplies by its night factors. A
    // change to the harbour's day light has to be made in both places.
    EXPECT_FLOAT_EQ(h.scene->sun.energy, 1.05f);
    EXPECT_FLOAT_EQ(env.ambient_energy, 0.6f);
    EXPECT_FLOAT_EQ(env.exposure, 0.92f);
    EXPECT_FLOAT_EQ(n.lamp_glow(), 0.0f);
    EXPECT_EQ(n.lamps(), 2u);  // the lanterns' lamp and the hut's
    EXPECT_DOUBLE_EQ(n.luck(), 1.0);
    EXPECT_EQ(n.guard(), nullptr);
}

// The command-line setting brings full night without touching the clock, and it already holds
// before the first frame.
TEST(Night, AForcedNightLightsTheLanterns) {
    SeaHarbour h(SeaHarbour::Args{{"--night", "1"}});
    const Night& n = h.night();
    EXPECT_TRUE(n.is_night());
    EXPECT_DOUBLE_EQ(n.applied(), 1.0);
    EXPECT_DOUBLE_EQ(n.luck(), 1.5);
    const qm::Environment& env = h.scene->env;
    expect_colour(env.sky.top, 0x0B1636, "sky top");
    expect_colour(env.sky.horizon, 0x2A3B6B, "horizon");
    expect_colour(h.scene->sun.color, 0x9DB4FF, "sun colour");
    // Night scales the day's values instead of replacing them: ambient 0.6 * 0.45 = 0.27, exposure
    // 0.92 * 0.62 = 0.5704, sun 1.05 * 0.32 = 0.336.
    EXPECT_NEAR(env.ambient_energy, 0.6f * 0.45f, 1e-5);
    EXPECT_NEAR(env.exposure, 0.92f * 0.62f, 1e-5);
    EXPECT_NEAR(h.scene->sun.energy, 1.05f * 0.32f, 1e-5);
    EXPECT_NEAR(n.sun_energy(), 1.05 * 0.32, 1e-6);
    EXPECT_NEAR(env.tint.r, 0.42f, 1e-5);
    EXPECT_NEAR(env.tint.g, 0.5f, 1e-5);
    EXPECT_NEAR(env.tint.b, 0.82f, 1e-5);
    EXPECT_FLOAT_EQ(n.lamp_glow(), 2.6f);
}

// The checked hours lie on a straight ramp: 19:00 gives 0, 19:30 gives 0.25 and, in the storm
// test, 20:00 gives 0.5. Tint and lamp glow follow the same fraction.
TEST(Night, DuskComesInFifteenSecondSteps) {
    SeaHarbour h;
    at_hour(h, 19);
    h.restart();
    EXPECT_DOUBLE_EQ(h.night().applied(), 0.0);
    at_hour(h, 19, 30);
    h.run(14.0, 0.1);
    EXPECT_DOUBLE_EQ(h.night().applied(), 0.0);  // no light change between steps
    // 14.0 + 1.5 = 15.5 seconds, just past one light step.
    h.run(1.5, 0.1);
    EXPECT_NEAR(h.night().applied(), 0.25, 1e-9);
    // A quarter of the way from 1.0 to 0.82 is 0.955; the lamps are at 0.65 of their full 2.6.
    EXPECT_NEAR(h.scene->env.tint.b, 1.0f + (0.82f - 1.0f) * 0.25f, 1e-5);
    EXPECT_NEAR(h.night().lamp_glow(), 2.6f * 0.25f, 1e-5);
    // The sunset glow is strongest half way: the horizon is no longer the day's.
    const qm::Color day = qm::hex(Data::region_at(0).horizon);
    // Absolute differences are added so that a rise in red cannot cancel a fall in blue.
    EXPECT_GT(
        std::abs(h.scene->env.sky.horizon.r - day.r) + std::abs(h.scene->env.sky.horizon.b - day.b),
        0.05f);
    EXPECT_FALSE(h.night().is_night());
    // At dawn's end the day is back, tint hidden.
    at_hour(h, 7);
    // Slightly longer than one step, so a step falls inside this run wherever the timer stood.
    h.run(15.1, 0.1);
    EXPECT_DOUBLE_EQ(h.night().applied(), 0.0);
    EXPECT_EQ(h.scene->env.tint, qm::Color(1, 1, 1, 1));
}

// The storm dims the sun to 0.45 of the value it had when the storm came. Night keeps its own
// target in sun_energy(), which goes on changing meanwhile and is what the sun must return to.
TEST(Night, AStormBorrowsTheSunAndGivesBackTheNightsValue) {
    SeaHarbour h;
    at_hour(h, 20);
    h.restart();
    ASSERT_NEAR(h.night().applied(), 0.5, 1e-9);
    // Read before the storm starts, because sun_energy() moves on to the full-night value later in
    // the test.
    const float sun_dusk = float(h.night().sun_energy());
    h.storm().warn();
    // The first run_phase ends the warning; the one further down ends the event.
    h.run_phase();
    ASSERT_TRUE(h.storm().active());
    h.run(2.5, 0.1);
    EXPECT_NEAR(h.scene->sun.energy, 0.45f * sun_dusk, 1e-4);
    // Night falls during the storm: the light steps on, the sun stays the storm's.
    at_hour(h, 23);
    h.run(16, 0.1);
    EXPECT_DOUBLE_EQ(h.night().applied(), 1.0);
    EXPECT_NEAR(h.scene->sun.energy, 0.45f * sun_dusk, 1e-4);
    h.run_phase();
    // Time for the sun to fade back. It must arrive at the night's 0.336, not at the dusk value it
    // had when the storm took it.
    h.run(3, 0.1);
    EXPECT_NEAR(h.scene->sun.energy, h.night().sun_energy(), 1e-4);
    EXPECT_NEAR(h.night().sun_energy(), 1.05 * 0.32, 1e-6);
}

TEST(Night, HiringTheWatchman) {
    SeaHarbour h;
    h.game->s["coins"] = 1'000'000;
    h.game->s["pearls"] = 10;
    ASSERT_TRUE(h.main->has_screen("watchman"));
    ASSERT_TRUE(h.main->open_screen("watchman"));
    Hud& hud = h.hud();
    EXPECT_EQ(hud.panel_open, "guard");
    EXPECT_EQ(hud.panel().title, "🌙 Night Watchman");
    EXPECT_NE(row_titled(hud, "While your phone is off"), nullptr);
    ASSERT_NE(row_titled(hud, "Now: 1% while away   ·   ☀ Daytime"), nullptr);
    const hud::PanelRow* hire = row_titled(hud, "Hire a watchman");
    ASSERT_NE(hire, nullptr);
    EXPECT_EQ(hire->sub.rfind("While away 1% → 2%\n", 0), 0u) << hire->sub;
    EXPECT_NE(hire->sub.find("  +  🦪 50"), std::string::npos) << hire->sub;
    // Coins enough, pearls short: the button is grey, and pressing it changes nothing.
    ASSERT_TRUE(hire->has_button);
    EXPECT_EQ(hire->button.bg, Hud::C_GREY);
    hud.press_row(row_index(hud, "Hire a watchman"));
    EXPECT_EQ(h.game->guard_level(), 0);
    EXPECT_TRUE(h.toasted("Not enough to pay the watchman"));
    EXPECT_EQ(h.sounds.back(), "deny");
    // With one of the two prices missing, the other is not taken either.
    EXPECT_EQ(h.coins(), 1'000'000);

    h.game->s["pearls"] = 60;
    // The pearls were written straight into the state, so the panel is filled again to price the
    // button anew, and the row is looked up afresh.
    h.night().fill();
    hire = row_titled(hud, "Hire a watchman");
    ASSERT_NE(hire, nullptr);
    EXPECT_EQ(hire->button.bg, Hud::C_GREEN);
    hud.press_row(row_index(hud, "Hire a watchman"));
    EXPECT_EQ(h.game->guard_level(), 1);
    // The price is 5000 coins and 50 pearls, which leaves 60 - 50 = 10 pearls.
    EXPECT_EQ(h.coins(), 1'000'000 - 5000);
    EXPECT_EQ(h.pearls(), 10);
    EXPECT_NE(h.night().guard(), nullptr);
    EXPECT_EQ(hud.banner().title, "🏮 Watchman Ned");
    EXPECT_EQ(hud.banner().sub, "Earnings while away 2%");
    EXPECT_EQ(h.sounds.back(), "fanfare");
    // No save is called here: hiring itself must write the new level to disk.
    EXPECT_EQ(js::num_int(h.on_disk(), "guard", 0), 1);
    EXPECT_DOUBLE_EQ(h.night().offline_eff(), 0.02);
    // The screen shows the next step.
    EXPECT_NE(row_titled(hud, "Watchman Ned  ·  1/4"), nullptr);
    EXPECT_NE(row_titled(hud, "Now: 2% while away"), nullptr);

    // He is there again after a restart.
    h.restart();
    // restart() keeps the same Game object, so this checks that a rebuilt scene creates him from
    // the level, not that a save loads.
    EXPECT_NE(h.night().guard(), nullptr);
}

// A stored level above the top one counts as the top: 9 must show the same 4/4 and 5% as 4, with
// no button to buy more.
TEST(Night, TheBestWatchmanAndADamagedLevel) {
    for (const Json& lv : {Json(4), Json(9)}) {
        SeaHarbour h;
        h.game->s["guard"] = lv;
        h.night().fill();
        const hud::PanelRow* r = row_titled(h.hud(), "Watchman Ned  ·  4/4");
        ASSERT_NE(r, nullptr) << lv.dump();
        EXPECT_FALSE(r->has_button);
        EXPECT_EQ(r->bar.text, h.game->t("max"));
        EXPECT_EQ(r->sub, "The best watchman: 5% while away");
        EXPECT_NE(row_titled(h.hud(), "Now: 5% while away"), nullptr);
    }
}

TEST(Night, TappingTheHutOpensTheScreen) {
    SeaHarbour h;
    // HUT is a point on the ground plane, so its y is the world's z.
    h.main->player()->set_position({Night::HUT.x, 0, Night::HUT.y - 3.0f});
    h.run(3, 0.1);
    glm::vec2 p;
    ASSERT_TRUE(h.main->to_screen({Night::HUT.x, Night::HUT_TAP_Y, Night::HUT.y}, p));
    ASSERT_GT(p.x, 0.0f);
    ASSERT_LT(p.x, float(h.main->cfg.view_w));
    // The miss comes first, while no panel is open. 150 pixels to the side is too far, while (60,
    // 40), about 72 pixels away, still counts as the hut.
    h.tap(p + glm::vec2(150.0f, 0.0f));
    EXPECT_EQ(h.hud().panel_open, "");
    h.tap(p + glm::vec2(60.0f, 40.0f));
    EXPECT_EQ(h.hud().panel_open, "guard");
}

TEST(Night, TheWatchmanPatrolsAtNightAndKeepsHisHutByDay) {
    SeaHarbour h(SeaHarbour::Args{{"--night", "1"}});
    h.game->s["guard"] = 1;
    // The level was set after the harbour was built, so it is built again. The actor pointer is
    // taken after this, since it belongs to the new scene.
    h.restart();
    const Actor* w = h.night().guard();
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->position().x, Night::PATROL[0].x, 1e-4);
    EXPECT_NEAR(w->position().z, Night::PATROL[0].y, 1e-4);
    // He walks the points in order and starts again from the first.
    std::vector<size_t> seen{h.night().patrol_index()};
    // Records an index when it changes, not once per frame. Seven entries cover all five points
    // and the wrap from 4 to 0; the cap of 1200 frames, 120 seconds, ends the loop if he gets
    // stuck.
    for (int i = 0; i < 1200 && seen.size() < 7; ++i) {
        h.frame(0.1);
        if (h.night().patrol_index() != seen.back()) seen.push_back(h.night().patrol_index());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 2, 3, 4, 0, 1}));

    // By day he goes to his door and stands there.
    h.game->set_mark("force_night", 0.0);
    // Long enough for the next light step to bring the day and for the walk to his door after it.
    h.run(40, 0.1);
    EXPECT_NEAR(w->position().x, Night::HUT_DOOR.x, 0.1);
    EXPECT_NEAR(w->position().z, Night::HUT_DOOR.y, 0.1);
    EXPECT_FALSE(w->moving);
}

TEST(Night, TheShopOffersTheWatchmanOnceTheHarbourRunsByItself) {
    SeaHarbour h;
    Meta& meta = *h.main->find<Meta>();
    meta.fill_shop();
    EXPECT_EQ(row_titled(h.hud(), "Night Watchman"), nullptr);
    // These five helpers at level 1 make the harbour run by itself; before that the shop must have
    // no such row.
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        h.game->s["up"][id] = 1;
    h.game->s["guard"] = 3;
    meta.fill_shop();
    const hud::PanelRow* offer = row_titled(h.hud(), "Night Watchman");
    ASSERT_NE(offer, nullptr);
    // The offer names the next level's share: level 3 is followed by 4%.
    EXPECT_EQ(offer->sub, "Earnings while your phone is off: 4%");
    h.hud().press_row(row_index(h.hud(), "Night Watchman"));
    EXPECT_EQ(h.hud().panel_open, "guard");
    EXPECT_NE(row_titled(h.hud(), "Watchman Ned  ·  3/4"), nullptr);
}

TEST(Night, TheWelcomeBackPanelLeadsToTheWatchman) {
    SeaHarbour h;
    for (const char* id : {"fisher", "autoProc", "rawCarrier", "packCarrier", "collector"})
        h.game->s["up"][id] = 1;
    h.game->s["stats"]["sold"] = 100;
    h.game->s["guard"] = 1;
    // Eight hours away, 28800 seconds, counted back from the fixture's clock. The restart and one
    // frame then bring up the offline panel.
    h.game->s["last_save"] = h.clock.unix_time() - 8 * 3600.0;
    h.restart();
    h.frame(0.05);
    ASSERT_EQ(h.hud().panel_open, "offline");
    EXPECT_NE(row_titled(h.hud(), "🌙 The night watchman kept 2% of your income going."), nullptr);
    // Taken with the panel already open, so the rise below shows that this button collects the
    // earnings as well as opening the watchman's screen.
    const int64_t coins = h.coins();
    ASSERT_TRUE(h.hud().press_row(row_index(h.hud(), "🏮 SEE THE WATCHMAN")));
    EXPECT_GT(h.coins(), coins);
    EXPECT_EQ(h.hud().panel_open, "guard");
    EXPECT_NE(row_titled(h.hud(), "Watchman Ned  ·  1/4"), nullptr);
}
