// The long play-through in the real harbour: frame by frame until the harbour runs by itself an
// hour into the game, a modelled minute a frame afterwards, the end at the time limit, and its
// record carried across a reload.
#include "game/auto/journey.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/render/renderer.h"
#include "game/auto/journey_report.h"
#include "game/harbour/harbour_fixture.h"
#include "game/sea/storm.h"

namespace js = qm::js;

namespace {

// Runs the real harbour with the `--journey` switch and rebuilds it over the same game and scene
// whenever the scene reloads. The printed lines, the quit code and the reload count live in the
// fixture, not in the scene, so they span all the scenes of a test.
struct JourneyHarbour : HarbourFixture {
    JourneyHarbour() : HarbourFixture(std::vector<std::pair<std::string, std::string>>{}) {
        game = make(true);
        launch();
        // Set only after the first launch, so `reloads` counts rebuilds alone and is still 0 after
        // the first start.
        scene->set_builder([this](qm::Scene&) {
            ++reloads;
            launch();
        });
    }
    void launch() {
        // The old scene has to go before the new one is built: assigning from make_unique would
        // construct the new one while the old still lives on the same game.
        main.reset();
        HarbourConfig cfg;
        cfg.args = {{"--journey", ""}};
        // A run still going leaves `code` at -1, which is why the loops below go on while it is
        // negative.
        cfg.quit = [this](int c) { code = c; };
        main = std::make_unique<HarbourScene>(*game, *scene, cfg);
        // Looked up again at each launch, because the previous pointer dies with its scene. Output
        // is hooked up after construction, so `lines` holds what is printed through `out` from
        // then on.
        journey = main->find<Journey>();
        journey->out = [this](const std::string& l) { lines.push_back(l); };
    }
    // Seconds of play, not hours; a missing counter reads as 0.
    double play() const { return js::num(js::at(game->s, "stats"), "play", 0.0); }
    // The harbour as an automated one is: every worker and machine of the chain owned.
    void automate() {
        for (const char* id : {"fisher", "rawCarrier", "packCarrier", "collector", "autoProc"})
            game->s["up"][id] = 1;
    }
    // Matches a part of a line and searches the lines of earlier scenes too, so it tells that
    // something was said, not when.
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
    // The record is already there before the first frame, with the scene's start as its first
    // event.
    const qm::Json& ev = js::at(h.game->mark("journey"), "events");
    ASSERT_FALSE(ev.empty());
    EXPECT_NE(ev[0].get<std::string>().find("scene r1 (light"), std::string::npos);
    // An hour in but not automated: still frame by frame.
    h.game->s["stats"]["play"] = 3700.0;
    // Thirty frames of 0.1 s take play from 3700 to about 3703, under the bound of 3704. A single
    // modelled minute would land far above it.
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
    // The frame's own 0.1 s is counted on top of the modelled minute. The small tolerance covers
    // rounding in a sum of doubles.
    EXPECT_NEAR(h.play() - before, Journey::JUMP + 0.1, 1e-6);
}

TEST(Journey, ARunThatNeverReachesTheLastHarbourEndsAtTheTimeLimit) {
    JourneyHarbour h;
    // The limit is in hours and play in seconds. Starting one second short, about ten frames of
    // 0.1 s cross it; the cap of 100 frames makes a run that never quits fail instead of hang.
    h.game->s["stats"]["play"] = Journey::MAX_HOURS * 3600.0 - 1.0;
    for (int i = 0; i < 100 && h.code < 0; ++i) h.frame(0.1);
    EXPECT_EQ(h.code, 0);
    EXPECT_TRUE(h.said("END time limit"));
    EXPECT_TRUE(h.said("JOURNEY SUMMARY"));
    EXPECT_TRUE(h.said("JOURNEY STATS "));
    // The mark alone is enough to make a later start pick the journey again, so a finished run
    // must not leave it behind.
    EXPECT_FALSE(h.game->has_mark("journey")) << "the run's mark is gone with it";
}

TEST(Journey, ItsRecordSurvivesTheReloadOfATravel) {
    JourneyHarbour h;
    h.frame(0.1);
    // Kept as a number, since the record itself grows while the frames run.
    const size_t events = js::at(h.game->mark("journey"), "events").size();
    ASSERT_GT(events, 0u);
    h.main->reload();
    h.frame(0.1);  // the reload happens at the end of the frame
    h.frame(0.1);
    EXPECT_EQ(h.reloads, 1);
    ASSERT_NE(h.journey, nullptr);
    // Fetched afresh after the reload instead of holding a reference across it.
    const qm::Json& ev = js::at(h.game->mark("journey"), "events");
    EXPECT_GT(ev.size(), events) << "the new scene logs into the same record";
    // The newest event is the new scene's start line, so it was added at the end and the earlier
    // events kept their places.
    EXPECT_NE(ev.back().get<std::string>().find("scene r1"), std::string::npos);
}

TEST(Journey, NoJumpBeforeAnHourOrBeforeTheHarbourRunsByItself) {
    struct Case {
        double play;
        bool automated;
        bool jumps;
    };
    // Each of the first three rows lacks one condition. 3500 s is the near miss: three seconds of
    // running reach only about 3503, still short of the 3600 that make an hour. The last row has
    // both and must jump.
    for (const Case c : {Case{600.0, true, false}, Case{3500.0, true, false}, Case{3700.0, false, false},
                         Case{3700.0, true, true}}) {
        // A new harbour for each row, so that a jump or a record from one cannot carry into the
        // next.
        JourneyHarbour h;
        h.game->s["stats"]["play"] = c.play;
        if (c.automated) h.automate();
        h.run(3.0, 0.1);
        EXPECT_EQ(h.journey->jumping(), c.jumps) << c.play << "s automated=" << c.automated;
    }
}

// Calls the jump directly, with no frame in between, so that ordinary play adds nothing and the
// differences can be compared to the coin.
TEST(Journey, TheJumpCreditsEachSourceExactlyAndFillsTheOrders) {
    JourneyHarbour h;
    h.automate();
    Game& g = *h.game;
    g.s["up"]["fisher"] = 4;
    // An odd wallet far past what a double holds to the coin.
    const int64_t start = int64_t(1) << 60 | 1;
    // Between 2^60 and 2^61 neighbouring doubles lie 256 apart, so a wallet of 2^60 + 1 that
    // passed through a double would lose its last coin and fail the exact check below.
    g.s["coins"] = start;
    // A town that earns, and a far harbour whose chain runs by itself.
    g.s["plots"]["restaurant"] = -1;  // built
    // Another harbour keeps its own upgrade levels under its region; these make
    // other_regions_rate() positive.
    g.s["regions"]["r2"] = qm::Json{{"up", qm::Json{{"fisher", 3}, {"autoProc", 1}, {"rawCarrier", 1},
                                                   {"packCarrier", 1}, {"collector", 1}}}};
    // Three orders for three rules: one for any fish, too large to be filled in one jump; one for
    // a single fish that lacks two; and one that belongs to harbour r2 while the game stands in
    // r1.
    g.s["orders"]["list"] = qm::Json::array({qm::Json{{"sp", ""}, {"n", 100000}, {"got", 0}, {"r", "r1"}},
                                             qm::Json{{"sp", "x"}, {"n", 3}, {"got", 1}, {"r", "r1"}},
                                             qm::Json{{"sp", ""}, {"n", 50}, {"got", 0}, {"r", "r2"}}});
    // All rates are read before the jump, so the expected sums rest on the state it starts from.
    // They are per second; the stall's is packs per second times the average value of a pack.
    const double rate = g.chain_rate(), stall = rate * g.avg_pack_value();
    const double town = g.town_rate(), far = g.other_regions_rate();
    ASSERT_GT(rate, 0.0);
    ASSERT_GT(town, 0.0);
    ASSERT_GT(far, 0.0);
    const double play0 = h.play();
    const int64_t sold0 = g.stat("sold"), earned0 = g.stat("earned");
    auto src = [&](const char* k) { return g.income_by_source[k]; };
    const double sales0 = src("sales"), town0 = src("town"), idle0 = src("idle");

    h.journey->jump(Journey::JUMP);

    EXPECT_DOUBLE_EQ(h.play() - play0, Journey::JUMP);
    // The sum is rounded down once, not source by source. With shares of 10.6, 5.7 and 3.9 the
    // total is 20, while three separate floors would give only 18 and lose two coins.
    const int64_t total = int64_t(std::floor((stall + town + far) * Journey::JUMP));
    // Checked before the value is read, because get<int64_t>() would also convert a floating-point
    // wallet without complaint.
    ASSERT_TRUE(g.s["coins"].is_number_integer());
    EXPECT_EQ(g.s["coins"].get<int64_t>() - start, total) << "every coin, at 2^60 too";
    EXPECT_EQ(g.stat("earned") - earned0, total);
    EXPECT_EQ(int64_t(src("town") - town0), int64_t(std::floor(town * Journey::JUMP)));
    EXPECT_EQ(int64_t(src("idle") - idle0), int64_t(std::floor(far * Journey::JUMP)));
    // The differences are added before the cast, so fractions held in single sources still count
    // towards the total.
    EXPECT_EQ(int64_t(src("sales") - sales0 + src("town") - town0 + src("idle") - idle0), total);
    const int64_t packs = g.stat("sold") - sold0;
    // Packs are whole while the rate is not: 22.2 packs in the minute may count as 22 or 23, but
    // nothing else.
    EXPECT_GE(packs, int64_t(std::floor(rate * Journey::JUMP)));
    EXPECT_LE(packs, int64_t(std::ceil(rate * Journey::JUMP)));
    const qm::Json& list = g.s["orders"]["list"];
    // Every pack sold in the jump counts for the order that takes any fish. This holds only while
    // the sales stay under its 100000.
    EXPECT_EQ(list[0]["got"].get<int64_t>(), packs);
    EXPECT_EQ(list[1]["got"].get<int64_t>(), 3) << "a one-fish order is capped at its count";
    EXPECT_EQ(list[2]["got"].get<int64_t>(), 0) << "another harbour's order is not served here";
}

// Follows one storm through warning, event and calm, with jumps moving the clock and frames
// letting the storm react to it.
TEST(Journey, TheJumpMovesTheSeaEventOnAndHaltedFishersEarnNothing) {
    JourneyHarbour h;
    h.automate();
    Game& g = *h.game;
    g.s["up"]["light"] = 4;
    Storm* storm = h.main->find<Storm>();
    ASSERT_NE(storm, nullptr);
    storm->warn();
    ASSERT_EQ(storm->phase(), Storm::Phase::Warn);
    // A warning of minutes is over after a few modelled minutes, not after hours of play.
    for (int i = 0; i < 4 && storm->phase() == Storm::Phase::Warn; ++i) {
        // The order matters: the jump moves play on by a minute, and the frame after it lets the
        // storm see the new time. The loop stops at the first change of phase, so the event is not
        // jumped over.
        h.journey->jump(Journey::JUMP);
        h.frame(0.1);
    }
    ASSERT_EQ(storm->phase(), Storm::Phase::Event);
    ASSERT_TRUE(storm->halts_fishers()) << "the bot ties no boats";
    const int64_t sold = g.stat("sold");
    // Only the jump runs between the two readings of `sold`, so a pack counted here could come
    // from nothing but the modelled income.
    h.journey->jump(Journey::JUMP);
    EXPECT_EQ(g.stat("sold"), sold) << "no packs while the boats lie untied in the storm";
    for (int i = 0; i < 3 && storm->active(); ++i) {
        h.journey->jump(Journey::JUMP);
        h.frame(0.1);
    }
    EXPECT_EQ(storm->phase(), Storm::Phase::Calm);
    // storm_at() is on the clock of play time, so the difference is the wait in seconds.
    EXPECT_GE(g.storm_at() - h.play(), 1000.0) << "the next event is a proper wait away";
}

TEST(Journey, TheEndReasonsAndWhatTheRunLeavesBehind) {
    struct Case {
        double play, rebirth_ago;  // rebirth_ago < 0: no rebirth
        const char* end;
    };
    // Each row lies one second past its own limit. In the second, play is 720000 s and the rebirth
    // is set AFTER_REBIRTH + 1 seconds before that.
    for (const Case c : {Case{Journey::MAX_HOURS * 3600.0 + 1.0, -1, "END time limit"},
                         Case{200.0 * 3600.0, Journey::AFTER_REBIRTH + 1.0, "END after New Voyage"}}) {
        JourneyHarbour h;
        h.game->s["stats"]["play"] = c.play;
        // A reference into the live marks: the harbour has already started, and the run reads what
        // is written here.
        qm::Json& rec = h.game->marks["journey"];
        if (c.rebirth_ago >= 0) rec["rebirth_at"] = c.play - c.rebirth_ago;
        // One sample for harbour 2, though the run plays in r1. The report must still hold exactly
        // this one for r2, which shows that earlier samples reach the file.
        journey_report::sample(rec, 1.0, 5000.0, 2, 123);
        for (int i = 0; i < 100 && h.code < 0; ++i) h.frame(0.1);
        EXPECT_EQ(h.code, 0) << c.end;
        EXPECT_TRUE(h.said(c.end));
        const std::string dir = qm::files::join(h.game->data_dir(), "journey");
        std::string text;
        ASSERT_TRUE(qm::files::read(qm::files::join(dir, "report.json"), text)) << c.end;
        const qm::Json rep = qm::js::parse(text);
        // Drops the four characters of "END ", so the printed line and the report must give the
        // same reason.
        EXPECT_EQ(js::str(rep, "end", ""), std::string(c.end).substr(4));
        EXPECT_EQ(js::at(js::at(js::at(rep, "harbours"), "r2"), "samples").size(), 1u);
        EXPECT_TRUE(qm::files::exists(qm::files::join(dir, "pacing.png")));
    }
}

TEST(JourneyReport, LinesHarboursAndTheChart) {
    qm::Json rec{{"events", qm::Json::array({" 0.00h scene r1 (light 1, coins 0)", "12.50h UNLOCK r2 for $1K",
                                             "no hour here"})},
                 {"rebirth_at", 20.0 * 3600.0},
                 {"maxed", qm::Json{{"r1", 10.0}}}};
    // These calls take hours, while `rebirth_at` in the record is in seconds; the report gives
    // hours for both.
    journey_report::unlocked(rec, "r1", 0.0);
    journey_report::unlocked(rec, "r2", 12.5);
    journey_report::unlocked(rec, "r2", 30.0);  // travelling back is no second unlock
    journey_report::sample(rec, 1.0, 100.0, 1, 10);
    journey_report::sample(rec, 13.0, 1e6, 2, int64_t(1) << 62);
    const qm::Json rep = journey_report::report(rec, "after New Voyage", 21.0);
    ASSERT_EQ(js::at(rep, "lines").size(), 3u);
    // The hour is split from the text: "12.50h UNLOCK r2 for $1K" becomes 12.5 and the rest of the
    // line.
    EXPECT_DOUBLE_EQ(js::num(js::at(rep, "lines")[1], "h", 0), 12.5);
    EXPECT_EQ(js::str(js::at(rep, "lines")[1], "line", ""), "UNLOCK r2 for $1K");
    // An event without an hour is kept and marked with -1. The fallback here is 0, so the -1 must
    // really be in the report.
    EXPECT_DOUBLE_EQ(js::num(js::at(rep, "lines")[2], "h", 0), -1.0);
    const qm::Json& hs = js::at(rep, "harbours");
    EXPECT_DOUBLE_EQ(js::num(js::at(hs, "r2"), "unlock_h", 0), 12.5);
    EXPECT_DOUBLE_EQ(js::num(js::at(hs, "r1"), "max_h", 0), 10.0);
    // A harbour not yet maxed has null here, which cannot be mistaken for one maxed at hour 0.
    EXPECT_TRUE(js::at(js::at(hs, "r2"), "max_h").is_null());
    EXPECT_EQ(js::i64(js::at(js::at(hs, "r2"), "samples")[0], "coins", 0), int64_t(1) << 62);
    EXPECT_DOUBLE_EQ(js::num(rep, "rebirth_h", 0), 20.0);

    // The chart: its size, and the rebirth's red line where 20 of 21 hours lie.
    qm::Image img;
    journey_report::chart(rec, 21.0, img);
    ASSERT_GT(img.w, 0);
    ASSERT_EQ(img.rgba.size(), size_t(img.w) * img.h * 4);
    int red = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.w + x) * 4];
            // Compares the exact colour, so pixels blended with the background are not counted.
            if (p[0] == 200 && p[1] == 40 && p[2] == 60) ++red;
        }
    EXPECT_GT(red, 50);
    // Nothing to draw is still a picture, never a crash.
    qm::Image empty;
    // With no record and zero hours the time axis has no length, the case where scaling by the
    // hours would divide by zero.
    journey_report::chart(qm::Json::object(), 0.0, empty);
    EXPECT_GT(empty.w, 0);
}

TEST(Journey, TheTankIsCaredForEveryFortyMinutesOfPlay) {
    JourneyHarbour h;
    Game& g = *h.game;
    g.set_aq_enabled(true);
    // A reference to the live tank, so the checks after each run see what the run changed.
    qm::Json& aq = g.aq();
    aq["open"] = true;
    const int64_t a = g.aq_add_fish("japon", 100.0), b = g.aq_add_fish("japon", 100.0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Hungry fish, a dirty tank and a filled till give each part of the care something to do.
    for (qm::Json& f : aq["fish"]) f["full"] = 0.1;
    aq["dirt"] = 0.9;
    aq["till"] = 250.5;
    const int64_t coins = js::i64(g.s, "coins", 0);
    h.run(3.0, 0.1);
    // An exact comparison: the till has been neither emptied nor added to.
    EXPECT_DOUBLE_EQ(js::num(aq, "till", 0), 250.5) << "not before forty minutes";
    h.game->s["stats"]["play"] = h.play() + Journey::AQ_CARE_EVERY;
    h.run(3.0, 0.1);
    for (const qm::Json& f : aq["fish"]) EXPECT_GT(js::num(f, "full", 0), 0.99);  // full, less the seconds since
    EXPECT_FALSE(g.aq_dirty());
    EXPECT_LT(js::num(aq, "till", 0), 1.0);
    // Of 250.5 only the whole 250 coins must arrive; the half may stay in the till, hence the
    // bound of 1 above. It is a lower bound because other income can come in during the same
    // seconds.
    EXPECT_GE(js::i64(g.s, "coins", 0) - coins, 250);
}

TEST(Journey, SavePointsKeepTheRecordAndTheFileFollowsAtTheAutosave) {
    JourneyHarbour h;
    const std::string file = h.game->save_path;
    // Makes sure of the scratch file before anything is removed: this test deletes the file at
    // that path several times.
    ASSERT_NE(file.find("autotest_save.json"), std::string::npos);
    h.frame(0.1);
    qm::files::remove(file);
    // A purchase's save point: the record is brought up to date, the scratch file waits.
    h.game->s["last_save"] = 0.0;
    // The counter rises at a save point even when no file is written, so it cannot stand for a
    // write to disk.
    const int saves = h.main->saves;
    h.main->save();
    EXPECT_EQ(h.main->saves, saves + 1);
    EXPECT_DOUBLE_EQ(js::num(h.game->s, "last_save", -1.0), h.game->now());
    EXPECT_TRUE(js::at(h.game->s, "player").is_array());
    EXPECT_FALSE(qm::files::exists(file));
    // The autosave floor writes it.
    h.run(harbour::AUTOSAVE_EVERY + 0.5, 0.1);
    EXPECT_TRUE(qm::files::exists(file));
    // Quitting, pausing and the run's own last save (its flag gone) write at once.
    qm::files::remove(file);
    h.main->save_to_disk();
    EXPECT_TRUE(qm::files::exists(file));
    qm::files::remove(file);
    h.game->clear_mark("journey");
    // The same call that left the file unwritten above; only the missing mark makes it write now.
    h.main->save();
    EXPECT_TRUE(qm::files::exists(file));
}
