// Sea events in the real harbour: the schedule, the warning and the event, taps on the targets,
// what they do to the fishers and the catch, the rewards, and an event cut by a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/harbour/hand_fishing.h"
#include "game/harbour/workers.h"
#include "game/meta/meta.h"
#include "sea_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

// A harbour whose lighthouse allows events, with the event due on the next frame.
void due_now(SeaHarbour& h) {
    h.light(3);
    h.game->s["storm_at"] = h.play() + 0.05;
}

}  // namespace

TEST(Storm, ARunFromWarningToSuccessByTaps) {
    SeaHarbour h;
    Storm& s = h.storm();
    ASSERT_EQ(s.kind(), "storm");
    const int64_t coins = h.coins(), pearls = h.pearls();
    due_now(h);
    h.frame(0.1);
    ASSERT_EQ(s.phase(), Storm::Phase::Warn);
    EXPECT_NEAR(s.left(), Storm::WARN, 0.2);
    EXPECT_EQ(h.hud().banner().title, h.game->t("stormWarn"));
    EXPECT_NE(std::find(h.sounds.begin(), h.sounds.end(), "ting"), h.sounds.end());
    // The first harbour's two moored boats, each waiting for one tap under its tag.
    ASSERT_EQ(s.targets().size(), 2u);
    EXPECT_EQ(s.targets()[0].tag.text(), "⚓ TIE UP");
    EXPECT_NE(h.hud().storm_text().find("✓ 0/2"), std::string::npos) << h.hud().storm_text();

    h.tap_target(0);
    EXPECT_TRUE(s.targets()[0].tied);
    EXPECT_EQ(s.targets()[0].tag.text(), "✓");
    EXPECT_NE(h.hud().storm_text().find("✓ 1/2"), std::string::npos) << h.hud().storm_text();
    h.tap_target(1);
    EXPECT_TRUE(s.all_tied());

    h.run_phase();
    ASSERT_EQ(s.phase(), Storm::Phase::Event);
    EXPECT_EQ(h.hud().banner().title, h.game->t("stormNow"));
    EXPECT_TRUE(s.raining());
    EXPECT_FALSE(s.halts_fishers());
    // The storm dims the picture over two seconds.
    h.run(2.5, 0.1);
    EXPECT_NEAR(h.scene->env.adjust.brightness, 0.68f, 1e-4);

    h.run_phase();
    ASSERT_EQ(s.phase(), Storm::Phase::Calm);
    EXPECT_FALSE(s.raining());
    EXPECT_EQ(h.hud().storm_text(), "");
    EXPECT_EQ(h.game->stat("seaev"), 1);
    EXPECT_EQ(h.pearls(), pearls + 2);
    EXPECT_GE(h.coins(), coins + 200);
    EXPECT_EQ(h.festival, 20);
    ASSERT_TRUE(h.hud().rewards_open());
    EXPECT_EQ(h.hud().reveal().title, h.game->t("stormSafe"));
    EXPECT_TRUE(h.toasted("🌈 " + h.game->t("stormDone")));
    // The next one 20 to 30 minutes of play from now; the light comes back, and three gifts
    // wash up one after another.
    EXPECT_GE(h.game->storm_at(), h.play() + 1199.9);
    EXPECT_LE(h.game->storm_at(), h.play() + 1800.1);
    EXPECT_EQ(s.gifts_due(), 3);
    h.run(4, 0.1);
    EXPECT_EQ(h.main->find<Meta>()->gifts().size(), 3u);
    EXPECT_NEAR(h.scene->env.adjust.brightness, 1.0f, 1e-4);
    EXPECT_NEAR(h.scene->sun.energy, h.night().sun_energy(), 1e-4);
}

TEST(Storm, UntiedBoatsHoldTheFishersForTheWholeEvent) {
    SeaHarbour h;
    Storm& s = h.storm();
    Workers& crew = *h.main->find<Workers>();
    ASSERT_TRUE(crew.storm_halts);
    due_now(h);
    h.frame(0.1);
    ASSERT_EQ(s.phase(), Storm::Phase::Warn);
    EXPECT_FALSE(crew.storm_halts());  // a warning holds nobody
    h.tap_target(0);
    h.run_phase();
    ASSERT_EQ(s.phase(), Storm::Phase::Event);
    EXPECT_TRUE(crew.storm_halts());
    // The tags are gone and taps in the event itself do nothing.
    EXPECT_FALSE(s.targets()[1].tag.visible());
    const glm::vec2 p = h.target_point(1);
    EXPECT_FALSE(s.try_tap(p));
    h.tap(p);
    EXPECT_FALSE(s.targets()[1].tied);
    h.run(60, 0.1);
    EXPECT_TRUE(crew.storm_halts());
    h.run_phase();
    ASSERT_EQ(s.phase(), Storm::Phase::Calm);
    EXPECT_FALSE(crew.storm_halts());
    EXPECT_EQ(h.game->stat("seaev"), 0);
    EXPECT_FALSE(h.hud().rewards_open());
    EXPECT_TRUE(h.toasted(h.game->t("stormLost")));
    EXPECT_TRUE(h.toasted("🌈 " + h.game->t("stormDone")));
    EXPECT_EQ(h.festival, 0);
}

TEST(Storm, LuckOnlyWhileTheEventRuns) {
    SeaHarbour h;
    Storm& s = h.storm();
    HandFishing& f = *h.main->find<HandFishing>();
    ASSERT_TRUE(f.sea_luck);
    EXPECT_DOUBLE_EQ(f.sea_luck(), 1.0);
    s.warn();
    EXPECT_DOUBLE_EQ(f.sea_luck(), 1.0);
    h.run_phase();
    ASSERT_TRUE(s.active());
    EXPECT_DOUBLE_EQ(s.luck(), 2.0);
    EXPECT_DOUBLE_EQ(f.sea_luck(), 2.0);
    h.run_phase();
    EXPECT_DOUBLE_EQ(f.sea_luck(), 1.0);
}

TEST(Storm, NoEventBeforeTheLighthouseReachesThree) {
    SeaHarbour h;
    Storm& s = h.storm();
    // The first event is scheduled 15 minutes of play from the first start.
    EXPECT_NEAR(h.game->storm_at(), h.play() + 900, 1.0);
    h.light(2);
    h.game->s["stats"]["play"] = 50000.0;
    h.run(5, 0.1);
    EXPECT_EQ(s.phase(), Storm::Phase::Calm);
    h.light(3);
    h.frame(0.1);
    EXPECT_EQ(s.phase(), Storm::Phase::Warn);
}

TEST(Storm, OneTapServesTheFirstTargetOnly) {
    SeaHarbour h;
    Storm& s = h.storm();
    s.warn();
    ASSERT_EQ(s.targets().size(), 2u);
    // The second boat drifts onto the first: one tap there ties the first in the list only.
    qm::Node* a = h.scene->get(s.targets()[0].node);
    qm::Node* b = h.scene->get(s.targets()[1].node);
    b->set_position(a->position());
    const glm::vec2 p = h.target_point(0);
    EXPECT_TRUE(s.try_tap(p));
    EXPECT_TRUE(s.targets()[0].tied);
    EXPECT_FALSE(s.targets()[1].tied);
    EXPECT_TRUE(s.try_tap(p));
    EXPECT_TRUE(s.targets()[1].tied);
    // Nothing left to serve: the tap goes on to the next handler.
    EXPECT_FALSE(s.try_tap(p));
    EXPECT_FALSE(s.try_tap({-500.0f, -500.0f}));
}

TEST(Storm, AHarbourWithoutBoatsGetsThroughUnharmed) {
    SeaHarbour h;
    Storm& s = h.storm();
    h.main->world()->boats.clear();
    s.warn();
    EXPECT_TRUE(s.targets().empty());
    EXPECT_TRUE(s.all_tied());
    EXPECT_EQ(h.hud().storm_text().find("✓"), std::string::npos) << h.hud().storm_text();
    h.run_phase();
    EXPECT_FALSE(s.halts_fishers());
    h.run_phase();
    EXPECT_EQ(h.game->stat("seaev"), 1);
}

TEST(Storm, AMissingBoatModelIsStillABoatToTie) {
    // The builder names its boats: a model file that is missing (or renamed) puts a placeholder
    // in the boat's place, and the storm still asks for it to be tied.
    SeaHarbour h;
    World& w = *h.main->world();
    w.boats.clear();
    w.boat("watercraft/not-a-model.glb", {-7.5f, -0.35f, -11.5f}, 0.6f);
    ASSERT_EQ(w.boats.size(), 1u);
    Storm& s = h.storm();
    s.warn();
    ASSERT_EQ(s.targets().size(), 1u);
    EXPECT_FALSE(s.all_tied());
    h.run_phase();
    EXPECT_TRUE(s.halts_fishers());
    h.run_phase();
    EXPECT_EQ(h.game->stat("seaev"), 0);
}

TEST(Storm, EveryHarbourHasBoatsForItsStorm) {
    for (const char* rid : {"r1", "r2", "r3", "r4", "r5"}) {
        SeaHarbour h(rid);
        ASSERT_EQ(js::str(h.game->s, "cur", ""), rid);
        const World& w = *h.main->world();
        EXPECT_FALSE(w.boats.empty()) << rid;
        for (qm::NodeHandle b : w.boats) EXPECT_TRUE(h.scene->alive(b)) << rid;
        EXPECT_NE(w.lighthouse, nullptr) << rid;
    }
}

TEST(Storm, AStormCrossingASaveAndRestartWarnsAfresh) {
    SeaHarbour h;
    due_now(h);
    h.frame(0.1);
    ASSERT_EQ(h.storm().phase(), Storm::Phase::Warn);
    h.tap_target(0);
    const double at = h.game->storm_at();
    h.main->save();
    EXPECT_DOUBLE_EQ(js::num(h.on_disk(), "storm_at", 0), at);

    // The game closes mid-warning and comes back: only "storm_at" survived, in the past, so the
    // first frame warns again with every boat untied.
    h.game = h.make(true);
    h.restart();
    EXPECT_EQ(h.storm().phase(), Storm::Phase::Calm);
    EXPECT_DOUBLE_EQ(h.game->storm_at(), at);
    h.frame(0.1);
    ASSERT_EQ(h.storm().phase(), Storm::Phase::Warn);
    EXPECT_NEAR(h.storm().left(), Storm::WARN, 0.2);
    ASSERT_EQ(h.storm().targets().size(), 2u);
    EXPECT_FALSE(h.storm().targets()[0].tied);
}

TEST(Storm, TheFogWantsThreeTapsOnTheLighthouse) {
    SeaHarbour h("r2");
    Storm& s = h.storm();
    ASSERT_EQ(s.kind(), "fog");
    const float begin = h.scene->env.fog.begin, end = h.scene->env.fog.end;
    due_now(h);
    h.frame(0.1);
    ASSERT_EQ(s.targets().size(), 1u);
    EXPECT_EQ(s.targets()[0].node, h.main->world()->lighthouse->handle());
    EXPECT_EQ(s.targets()[0].tag.text(), "🔦 LIGHT");
    h.tap_target(0);
    EXPECT_EQ(s.targets()[0].tag.text(), "🔦 LIGHT 1/3");
    h.tap_target(0);
    EXPECT_EQ(s.targets()[0].tag.text(), "🔦 LIGHT 2/3");
    EXPECT_FALSE(s.targets()[0].tied);
    h.tap_target(0);
    EXPECT_EQ(s.targets()[0].tag.text(), "✓");
    EXPECT_TRUE(s.all_tied());

    h.run_phase();
    ASSERT_TRUE(s.active());
    EXPECT_FALSE(s.raining());
    h.run(3, 0.1);
    EXPECT_NEAR(h.scene->env.fog.begin, 0.0f, 1e-4);
    EXPECT_NEAR(h.scene->env.fog.end, 24.0f, 1e-4);
    EXPECT_NEAR(h.scene->env.fog.density, 0.75f, 1e-4);
    EXPECT_NEAR(h.scene->env.haze.a, 0.5f, 1e-4);
    h.run_phase();
    EXPECT_EQ(h.game->stat("seaev"), 1);
    EXPECT_EQ(h.hud().reveal().title, "The lighthouse shone, every boat came home!");
    h.run(3, 0.1);
    EXPECT_NEAR(h.scene->env.fog.begin, begin, 1e-3);
    EXPECT_NEAR(h.scene->env.fog.end, end, 1e-3);
    EXPECT_NEAR(h.scene->env.haze.a, 0.0f, 1e-4);
}

TEST(Storm, IceFloesComeWithTheEventAndBreakingThemFreesTheFishers) {
    SeaHarbour h("r4");
    Storm& s = h.storm();
    ASSERT_EQ(s.kind(), "ice");
    due_now(h);
    h.frame(0.1);
    ASSERT_EQ(s.phase(), Storm::Phase::Warn);
    EXPECT_NEAR(s.left(), Storm::WARN_SHORT, 0.2);
    EXPECT_TRUE(s.targets().empty());
    h.run_phase();
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(s.raining());  // snow
    ASSERT_EQ(s.targets().size(), 4u);
    EXPECT_EQ(s.floes(), 4u);
    EXPECT_TRUE(s.halts_fishers());
    EXPECT_NE(h.hud().storm_text().find("✓ 0/4"), std::string::npos) << h.hud().storm_text();
    for (size_t i = 0; i < 4; ++i) {
        const qm::NodeHandle floe = s.targets()[i].node;
        EXPECT_TRUE(s.halts_fishers());
        h.tap_target(i);
        EXPECT_TRUE(s.targets()[i].tied) << i;
        h.frame(0.1);
        EXPECT_FALSE(h.scene->alive(floe)) << i;
    }
    // The last floe broken in the event lets the fishers go back at once.
    EXPECT_FALSE(s.halts_fishers());
    h.run_phase();
    EXPECT_EQ(h.game->stat("seaev"), 1);
    EXPECT_EQ(s.floes(), 0u);
}

TEST(Storm, WhalesPayForEachPhotoAndNeverHoldTheFishers) {
    SeaHarbour h("r3");
    Storm& s = h.storm();
    ASSERT_EQ(s.kind(), "whales");
    due_now(h);
    h.frame(0.1);
    EXPECT_NEAR(s.left(), Storm::WARN_SHORT, 0.2);
    h.run_phase();
    ASSERT_TRUE(s.active());
    ASSERT_EQ(s.whales(), 3u);
    EXPECT_FALSE(s.halts_fishers());
    EXPECT_DOUBLE_EQ(s.luck(), 3.0);
    // They swim.
    const qm::vec3 before = h.scene->get(s.targets()[0].node)->position();
    h.run(1, 0.1);
    EXPECT_GT(glm::length(h.scene->get(s.targets()[0].node)->position() - before), 0.2f);

    const int64_t coins = h.coins();
    h.tap_target(0);
    EXPECT_EQ(s.photos(), 1);
    EXPECT_EQ(h.game->stat("whales"), 1);
    EXPECT_GE(h.coins(), coins + 150);
    ASSERT_FALSE(h.hud().floats().empty());
    EXPECT_EQ(h.hud().floats().back().text.rfind("📷 +", 0), 0u);
    EXPECT_FALSE(s.halts_fishers());
    // One photo is enough for the reward.
    h.run_phase();
    EXPECT_EQ(h.game->stat("seaev"), 1);
    EXPECT_EQ(s.whales(), 0u);
    EXPECT_EQ(s.photos(), 0);
}

TEST(Storm, TheMonsoonLeavesSixGifts) {
    SeaHarbour h("r5");
    Storm& s = h.storm();
    ASSERT_EQ(s.kind(), "monsoon");
    s.warn();
    ASSERT_EQ(s.targets().size(), 3u);
    EXPECT_EQ(s.targets()[0].tag.text(), "⚓ TIE UP");
    for (size_t i = 0; i < 3; ++i) h.tap_target(i);
    h.run_phase();
    EXPECT_TRUE(s.raining());
    h.run_phase();
    EXPECT_EQ(h.game->stat("seaev"), 1);
    EXPECT_TRUE(h.toasted("🌈 The monsoon has passed: oysters on the beach!"));
    h.run(6, 0.1);
    EXPECT_EQ(h.main->find<Meta>()->gifts().size(), 6u);
}
