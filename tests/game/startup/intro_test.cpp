// The start-up screen's phases without a window: the splash, the loading bar, the update
// prompts, the mode choice and the hand-over, with a stand-in for the update client.
#include "game/startup/intro.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/platform/input.h"
#include "engine/render/draw2d.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/startup/updater.h"
#include "game/state/game_state.h"
#include "support/temp_dir.h"

namespace {

struct FakeUpdates : UpdateStatus {
    std::string st = "off";
    double prog = 0;
    qm::Json rem = qm::Json::object();
    int checks = 0, restarts = 0, apks = 0;
    const std::string& state() const override { return st; }
    double progress() const override { return prog; }
    const qm::Json& remote() const override { return rem; }
    void check(Game*) override { ++checks; }
    void restart() override { ++restarts; }
    void open_apk() override { ++apks; }
};

constexpr double DT = 1.0 / 60;

struct IntroTest : testing::Test {
    TempDir dir;
    std::unique_ptr<Game> game;
    FakeUpdates up;
    int loads = 0, shows = 0;
    // What the prepare callback reports; false plays a harbour that fails to load.
    bool load_ok = true;
    std::unique_ptr<Intro> intro;

    void SetUp() override {
        GameEnv env;
        env.data_dir = dir.path();
        env.resource_dir = QM_TEST_RESOURCE_DIR;
        env.device_lang = "en";
        // Starts without reading a save, so each test begins with a new game's state.
        env.load = false;
        env.has_seed = true;
        game = std::make_unique<Game>(env);
    }
    void make(std::vector<std::pair<std::string, std::string>> args = {}, bool go = false) {
        Intro::Config c;
        c.args = std::move(args);
        c.go = go;
        c.seed = 3;
        c.shots_dir = dir.file("shots");
        intro = std::make_unique<Intro>(*game, &up, c,
                                        Intro::Host{[this] {
                                                        ++loads;
                                                        return load_ok;
                                                    },
                                                    [this] { ++shows; }});
    }
    // Runs whole frames and stops early once the screen has finished. The 1e-9 absorbs rounding in
    // the summed time: step(0.5) is 30 frames, not 31, and step(DT) exactly one. Each frame is
    // also drawn, so the drawing code runs in every phase passed through.
    void step(double seconds) {
        for (double t = 0; t < seconds - 1e-9 && !intro->finished(); t += DT) {
            intro->update(DT);
            qm::DrawList2D list;
            intro->draw(list);
        }
    }
    // The press alone, without a release, is enough to skip the splash.
    void tap() {
        qm::InputEvent e;
        e.type = qm::InputType::MouseDown;
        e.finger = 1;
        e.x = 200, e.y = 400;
        intro->input(e);
    }
    // Gives nullptr both when no widget has that name and when the widget is not a button. Look it
    // up at each use, since prompts come and go with the phase.
    qm::ui::Button* button(const char* name) {
        return dynamic_cast<qm::ui::Button*>(intro->ui().root().find(name));
    }
};

}  // namespace

TEST_F(IntroTest, AutomatedRunsGoStraightToTheHarbourWithoutACheck) {
    for (const char* run : {"--autotest", "--playtest"}) {
        // The counters belong to the fixture, so they are cleared for each run.
        loads = shows = 0;
        up.checks = 0;
        make({{run, ""}});
        EXPECT_EQ(intro->phase(), "go") << run;
        // A single frame prepares the harbour, shows it and finishes the screen.
        step(DT);
        EXPECT_EQ(loads, 1) << run;
        EXPECT_EQ(shows, 1) << run;
        EXPECT_TRUE(intro->finished()) << run;
        EXPECT_EQ(up.checks, 0) << run;
    }
    // The configuration flag leads to the same phase as the two arguments.
    make({}, true);  // no window or a counted run
    EXPECT_EQ(intro->phase(), "go");
}

TEST_F(IntroTest, TheSplashLasts2Point4SecondsAndATapSkipsIt) {
    make();
    EXPECT_EQ(up.checks, 1) << "the update check starts with the splash";
    step(1.0);
    EXPECT_EQ(intro->phase(), "logo");
    EXPECT_EQ(loads, 0) << "nothing is prepared while the emblem still moves";
    step(0.5);
    EXPECT_EQ(loads, 1) << "prepared in the splash's still second";
    // 1.0 + 0.5 + 0.85 = 2.35 seconds, still inside the splash; the next 0.1 crosses 2.4.
    step(0.85);
    EXPECT_EQ(intro->phase(), "logo");
    step(0.1);
    EXPECT_EQ(intro->phase(), "loading");

    make();
    loads = 0;
    // Tapped well before the moment when the unskipped splash would have prepared the harbour, so
    // the load counted below comes from the skip.
    step(0.2);
    tap();
    EXPECT_EQ(intro->phase(), "loading");
    step(DT);
    EXPECT_EQ(loads, 1) << "a skipped splash prepares at once";
    const double shown = intro->shown();
    tap();  // a tap later does nothing
    EXPECT_EQ(intro->phase(), "loading");
    EXPECT_DOUBLE_EQ(intro->shown(), shown);
}

TEST_F(IntroTest, AFastLoadStillShowsTheBarClimbingAndWaitingAt92) {
    make();
    tap();
    step(0.5);
    // The bar climbs about 0.9 per second, so it needs slightly over a second to reach 0.92 even
    // when the load is instant.
    EXPECT_NEAR(intro->shown(), 0.45, 0.02);
    EXPECT_EQ(intro->bar_label(), std::to_string(int(intro->shown() * 100)) + "%");
    step(0.45);
    EXPECT_EQ(intro->phase(), "loading") << "at least about a second of loading screen";
    EXPECT_EQ(shows, 0);
    // The cap of 60 frames turns a bar that never completes into a failed check instead of an
    // endless loop.
    int frames = 0;
    while (intro->phase() == "loading" && frames++ < 60) step(DT);
    EXPECT_EQ(intro->phase(), "done");
    EXPECT_EQ(shows, 1);
    EXPECT_LE(intro->shown(), 0.92 + 1e-9);
    // The hand-over: frame i of 24 shows 92 + 8 i / 24 %, then a 0.35 s fade, then gone.
    EXPECT_EQ(intro->bar_label(), "92%");
    // Stops one frame short of 100%, so the two checks pin the hand-over's length to the frame.
    step(22 * DT);
    EXPECT_EQ(intro->bar_label(), "99%");
    step(DT);
    EXPECT_EQ(intro->bar_label(), "100%");
    EXPECT_FALSE(intro->finished());
    // Longer than the 0.35 second fade, so the screen must have finished.
    step(0.4);
    EXPECT_TRUE(intro->finished());
}

TEST_F(IntroTest, CheckingDownloadingAndReadyHoldTheScreenOthersClearIt) {
    // The states with nothing to wait for, a failed check among them, must not keep the player out
    // of the game. 1.3 seconds is past the minimum loading time.
    for (const char* st : {"off", "failed", "none"}) {
        up.st = st;
        make();
        tap();
        step(1.3);
        EXPECT_EQ(intro->phase(), "done") << st;
    }
    up.st = "checking";
    make();
    tap();
    // Far past the minimum loading time, so it is the running check that holds the screen.
    step(3);
    EXPECT_EQ(intro->phase(), "loading");
    EXPECT_EQ(intro->bar_label(), "Checking for updates…");
    // The same Intro goes on: it must notice the new state by itself.
    up.st = "none";
    step(0.1);
    EXPECT_EQ(intro->phase(), "done") << "the check ended";

    up.st = "downloading";
    up.prog = 0.4;
    // The build number appears in the tip, and the progress of 0.4 as 40% in the label.
    up.rem = qm::Json{{"build", 7}};
    make();
    tap();
    step(3);
    EXPECT_EQ(intro->phase(), "loading");
    EXPECT_EQ(intro->bar_label(), "Updating… 40%");
    EXPECT_EQ(intro->tip(), "Downloading the new version (7)");

    // The download ends while its screen is up, and the prompt has to appear without a new Intro.
    up.st = "ready";
    step(0.1);
    EXPECT_EQ(intro->tip(), "New version ready! ✓");
    ASSERT_NE(button("prompt_main"), nullptr);
    EXPECT_EQ(button("prompt_main")->text(), "Restart the game");
    EXPECT_EQ(button("prompt_later"), nullptr) << "a downloaded package cannot wait";
    step(5);
    EXPECT_EQ(intro->phase(), "loading") << "the game waits for the restart";
    button("prompt_main")->pressed.emit();
    EXPECT_EQ(up.restarts, 1);
}

TEST_F(IntroTest, AnAppUpdateCanBePutOffWithLater) {
    up.st = "apk";
    make();
    tap();
    step(2);
    EXPECT_EQ(intro->phase(), "loading");
    EXPECT_EQ(intro->tip(), "A new version of the app is out.\nDownload it and tap \"Install\".");
    ASSERT_NE(button("prompt_main"), nullptr);
    button("prompt_main")->pressed.emit();
    EXPECT_EQ(up.apks, 1);
    // Opening the download does not settle the prompt: "later" is still on offer afterwards.
    ASSERT_NE(button("prompt_later"), nullptr);
    // The state stays "apk" throughout, so it is this press that lets the game start.
    button("prompt_later")->pressed.emit();
    intro->ui().flush();
    step(0.2);
    EXPECT_EQ(intro->phase(), "done");
}

TEST_F(IntroTest, TheModeChoiceComesOnlyWhenTheAquariumWasOpened) {
    make();
    tap();
    step(1.3);
    EXPECT_EQ(intro->phase(), "done");
    // Without an opened aquarium the screen goes straight on and leaves no mark.
    EXPECT_FALSE(game->has_mark("start_aq"));

    for (bool aquarium : {false, true}) {
        // Clears the mark so that each pass proves its own choice: the aquarium sets it, the
        // harbour leaves it unset.
        game->clear_mark("start_aq");
        game->s["aq"] = qm::Json{{"open", true}};
        // The part above has already shown the harbour once.
        shows = 0;
        make();
        tap();
        step(1.3);
        ASSERT_EQ(intro->phase(), "choose");
        EXPECT_FALSE(intro->bar_visible());
        EXPECT_EQ(intro->tip(), "Where to, Captain?");
        step(2);
        EXPECT_EQ(shows, 0) << "the choice waits for the player";
        ASSERT_NE(button("choose_aquarium"), nullptr);
        EXPECT_EQ(button("choose_harbour")->text(), "🎣 QUAYMORA");
        EXPECT_EQ(button("choose_aquarium")->text(), "🐠 AQUARIUM");
        button(aquarium ? "choose_aquarium" : "choose_harbour")->pressed.emit();
        EXPECT_EQ(intro->phase(), "done");
        EXPECT_TRUE(intro->bar_visible());
        // No frame runs between the press and this check: the choice itself shows the harbour.
        EXPECT_EQ(shows, 1);
        EXPECT_EQ(game->has_mark("start_aq"), aquarium);
    }
}

TEST_F(IntroTest, AFailedPreparationFallsBackToADirectLoad) {
    // The first call compares 1 <= 0 and fails, the second 0 <= 0 and succeeds. make() cannot play
    // this, as its callback gives the same load_ok each time. The callback refers to this local,
    // and the make() further down replaces the Intro before the local goes out of scope.
    int fails = 1;
    Intro::Config c;
    c.seed = 3;
    intro = std::make_unique<Intro>(*game, &up, c,
                                    Intro::Host{[&] {
                                                    ++loads;
                                                    return fails-- <= 0;
                                                },
                                                [this] { ++shows; }});
    tap();
    step(DT);
    EXPECT_EQ(loads, 2) << "the direct load right after the failed one";
    step(1.3);
    EXPECT_EQ(intro->phase(), "done");
    EXPECT_EQ(shows, 1);

    // Two attempts are the limit, both within the same frame.
    load_ok = false;  // both fail: the screen steps aside instead of hanging on the bar
    loads = 0;
    make();
    tap();
    step(DT);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(intro->finished());
}

TEST_F(IntroTest, IntroshotTakesTwoPicturesAndNeverPreparesTheHarbour) {
    make({{"--introshot", ""}});
    std::vector<std::string> shots;
    // Runs its own loop instead of step(), because a picture request has to be collected after
    // each update. take_shot() gives an empty string when none is due. 400 frames, under 7
    // seconds, bound the wait for wants_quit().
    for (int i = 0; i < 400 && !intro->wants_quit(); ++i) {
        intro->update(DT);
        if (std::string s = intro->take_shot(); !s.empty()) shots.push_back(s);
    }
    EXPECT_TRUE(intro->wants_quit());
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0], dir.file("shots/intro_13.png"));
    EXPECT_EQ(shots[1], dir.file("shots/intro_29.png"));
    // The run ends by asking to quit, without preparing or showing the harbour.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(shows, 0);
    EXPECT_LT(intro->time(), 3.0);
}

// The tips are a table rather than inline texts, so the translation test of the inline texts
// does not see them: every language file must still carry each one.
TEST(IntroTips, EveryTipIsTranslated) {
    for (const char* lang : {"de", "es", "pt", "id", "ru", "ar"}) {
        std::string text;
        std::string name = "i18n/";
        name.append(lang).append(".json");
        // A language file that cannot be read ends the test here, since there would be nothing to
        // look the tips up in.
        ASSERT_TRUE(qm::files::read(qm::files::join(QM_TEST_RESOURCE_DIR, name), text));
        const qm::Json t = qm::js::parse(text);
        // The English text is the key in the language file, so rewording a tip means renaming its
        // key in all six files.
        for (const auto& [tr, en] : Intro::TIPS)
            EXPECT_TRUE(t.contains(std::string(en))) << lang << ": " << en;
    }
}
