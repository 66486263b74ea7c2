// The long play-through in the real harbour: frame by frame until the harbour runs by itself an
// hour into the game, a modelled minute a frame afterwards, the end at the time limit, and its
// record carried across a reload.
#include "game/auto/journey.h"

#include <gtest/gtest.h>

#include "game/harbour/harbour_fixture.h"

namespace js = qm::js;

namespace {

struct JourneyHarbour : HarbourFixture {
    JourneyHarbour() : HarbourFixture(std::vector<std::pair<std::string, std::string>>{}) {
        game = make(true);
        launch();
        scene->set_builder([this](qm::Scene&) {
            ++reloads;
            launch();
        });
    }
    void launch() {
        main.reset();
        HarbourConfig cfg;
        cfg.args = {{"--journey", ""}};
        cfg.quit = [this](int c) { code = c; };
        main = std::make_unique<HarbourScene>(*game, *scene, cfg);
        journey = main->find<Journey>();
        journey->out = [this](const std::string& l) { lines.push_back(l); };
    }
    double play() const { return js::num(js::at(game->s, "stats"), "play", 0.0); }
    // The harbour as an automated one is: every worker and machine of the chain owned.
    void automate() {
        for (const char* id : {"fisher", "rawCarrier", "packCarrier", "collector", "autoProc"})
            game->s["up"][id] = 1;
    }
    bool said(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    Journey* journey = nullptr;
    std::vector<std::string> lines;
    int code = -1, reloads = 0;
};

}  // namespace

TEST(Journey, PlaysFrameByFrameUntilTheHarbourRunsByItselfAfterAnHour) {
    JourneyHarbour h;
    ASSERT_NE(h.journey, nullptr);
    EXPECT_NE(h.main->find<PlayBot>(), nullptr) << "the automatic player does the hands-on part";
    const qm::Json& ev = js::at(h.game->mark("journey"), "events");
    ASSERT_FALSE(ev.empty());
    EXPECT_NE(ev[0].get<std::string>().find("scene r1 (light"), std::string::npos);
    // An hour in but not automated: still frame by frame.
    h.game->s["stats"]["play"] = 3700.0;
    h.run(3.0, 0.1);
    EXPECT_FALSE(h.journey->jumping());
    EXPECT_LT(h.play(), 3700.0 + 4.0);
    // Automated: the jump starts, and every frame adds a modelled minute.
    h.automate();
    h.run(3.0, 0.1);
    ASSERT_TRUE(h.journey->jumping());
    EXPECT_TRUE(h.said("jumping from here: live income"));
    const double before = h.play();
    h.frame(0.1);
    EXPECT_NEAR(h.play() - before, Journey::JUMP + 0.1, 1e-6);
}

TEST(Journey, ARunThatNeverReachesTheLastHarbourEndsAtTheTimeLimit) {
    JourneyHarbour h;
    h.game->s["stats"]["play"] = Journey::MAX_HOURS * 3600.0 - 1.0;
    for (int i = 0; i < 100 && h.code < 0; ++i) h.frame(0.1);
    EXPECT_EQ(h.code, 0);
    EXPECT_TRUE(h.said("END time limit"));
    EXPECT_TRUE(h.said("JOURNEY SUMMARY"));
    EXPECT_TRUE(h.said("JOURNEY STATS "));
    EXPECT_FALSE(h.game->has_mark("journey")) << "the run's mark is gone with it";
}

TEST(Journey, ItsRecordSurvivesTheReloadOfATravel) {
    JourneyHarbour h;
    h.frame(0.1);
    const size_t events = js::at(h.game->mark("journey"), "events").size();
    ASSERT_GT(events, 0u);
    h.main->reload();
    h.frame(0.1);  // the reload happens at the end of the frame
    h.frame(0.1);
    EXPECT_EQ(h.reloads, 1);
    ASSERT_NE(h.journey, nullptr);
    const qm::Json& ev = js::at(h.game->mark("journey"), "events");
    EXPECT_GT(ev.size(), events) << "the new scene logs into the same record";
    EXPECT_NE(ev.back().get<std::string>().find("scene r1"), std::string::npos);
}
