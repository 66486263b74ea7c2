// The run switches as the executable carries them out: each run without a window ends by itself
// with its lines and exit code 0, saves apart from the player's save, and replays its seed; a
// picture that cannot be written fails the run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {

// Returns the exit code, or -1 when the command did not end normally. Real codes run from 0 to
// 255, so -1 cannot be mistaken for one.
int run_sh(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Compared as text after the run, so a save written again with the same values but other spacing
// would also fail.
const std::string PLAYERS_SAVE = "{\"v\": 1, \"coins\": 4321}";

struct Mode {
    const char* switches;
    std::vector<const char*> lines;  // each must appear
};

// The run's output, after it ran headless over a player's save in a fresh data directory.
struct Ran {
    int code = -1;
    std::string out, save_after;
    bool run_save = false;
};

// Plants the player's save, runs the program and copies what the tests need into Ran, because the
// temporary directory's object ends with this function. The two output streams go to separate
// files, so r.out holds standard output alone. Seed 5 is fixed for all callers.
Ran run_headless(const std::string& switches) {
    TempDir d;
    Ran r;
    qm::files::write(d.file("save.json"), PLAYERS_SAVE);
    const std::string cmd = std::string(QM_EXE) + " --headless --seed=5 " + switches +
                            " --data-dir=" + d.path() + " >" + d.file("out") + " 2>" +
                            d.file("err");
    r.code = run_sh(cmd);
    qm::files::read(d.file("out"), r.out);
    qm::files::read(d.file("save.json"), r.save_after);
    r.run_save = qm::files::exists(d.file("autotest_save.json"));
    return r;
}

class RunModeRun : public ::testing::TestWithParam<Mode> {};

}  // namespace

TEST_P(RunModeRun, EndsByItselfWithItsLinesAndLeavesThePlayersSaveAlone) {
    const Mode& m = GetParam();
    const Ran r = run_headless(m.switches);
    EXPECT_EQ(r.code, 0) << m.switches << "\n" << r.out;
    for (const char* line : m.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line;
    const size_t said = r.out.find("no window, the pictures are skipped");
    EXPECT_NE(said, std::string::npos);
    // The search goes on one character after the first hit, so a second copy is found anywhere
    // later. If there was no first hit, npos + 1 wraps to 0 and the whole text is searched again,
    // which is harmless as the check above has already failed.
    EXPECT_EQ(r.out.find("no window, the pictures are skipped", said + 1), std::string::npos)
        << "said once, also across scene reloads";
    // Two checks cover the first line and the lines after it. A plain search for "SHOT " would
    // also hit "PACK2SHOT sea", which is a wanted line.
    EXPECT_EQ(r.out.rfind("SHOT ", 0), std::string::npos) << "no pictures without a window";
    EXPECT_EQ(r.out.find("\nSHOT "), std::string::npos) << "no pictures without a window";
    EXPECT_EQ(r.save_after, PLAYERS_SAVE);
    EXPECT_TRUE(r.run_save);
}

// The texts are searched for as parts of the output, not whole lines, so many stop before a value,
// as in "REBIRTH stars=". A change to the wording the program prints needs a change here.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunModeRun,
    ::testing::Values(
        Mode{"--towntest",
             {"TOWNTEST plot cannery built=true", "TOWNTEST plot trucks built=true",
              "TOWNTEST plot restaurant built=true", "TOWNTEST loader state=",
              "TOWNTEST truck state after order: ", "TOWNTEST cashier found=true",
              "TOWNTEST done"}},
        Mode{"--aqtest",
             {"AQ unlock open=true", "AQ scrubbed in", "BACK1 ", "BACK3 ", "ACH claimable=",
              "SAVE backup=true temp=false", "SAVE cut-off loaded=", "SAVE newer loaded=true",
              "REBIRTH stars=", "AQTEST DONE"}},
        Mode{"--storeshots --lang=de", {"STORESHOTS size ", "STOREFLOW catches=",
                                        "STORESHOTS DONE store_de"}},
        Mode{"--pack2shot",
             {"PACK2SHOT sea storm ", "PACK2SHOT sea fog targets=1 taps=3 ready=true",
              "PACK2SHOT sea whales ", "PACK2SHOT sea ice ", "PACK2SHOT sea monsoon ",
              "PACK2SHOT done fest="}},
        Mode{"--pack2shot --night=0.8", {"PACK2SHOT night done"}},
        Mode{"--featuretest",
             {"FT start features=", "FT perfect=true", "FT captain ", "FT storm kind=storm tied=true",
              "FT storm over=true", "FT done"}},
        // The long play-through, cut short: its start and its first steps (the whole game is
        // bench/journey.sh).
        Mode{"--journey --frames=9000",
             {"JOURNEY  0.00h scene r1 (light 1", "BOT     2s open free chest",
              "h lighthouse 2 in r1"}},
        Mode{"--perf",
             {"PERF baseline ", "PERF no outlines ", "PERF + no shadows ", "PERF + no glow/adjust ",
              "PERFMESH ", "PERFCPU player ", "PERFCPU style "}}),
    [](const ::testing::TestParamInfo<Mode>& info) {
        // "--pack2shot --night=0.8" → "pack2shot_night08"
        std::string name;
        // Test names may hold only letters, digits and underscores, so blanks become underscores
        // and other signs are dropped: "--journey --frames=9000" gives "journey_frames9000". Two
        // entries must not shrink to the same name.
        for (const char* c = info.param.switches; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
            else if (*c == ' ')
                name += '_';
        return name;
    });

// Both runs start from the same planted save and seed, so a line that depended on the clock or on
// memory addresses would show up as a difference.
TEST(RunModeReplay, TheSameSeedPrintsTheSameLines) {
    const Ran a = run_headless("--featuretest");
    const Ran b = run_headless("--featuretest");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST(RunModeShots, APictureThatCannotBeWrittenIsReportedAndFailsTheRun) {
    TempDir d;
    // A directory where the picture's file should go: nothing can be written there.
    ASSERT_TRUE(qm::files::make_dirs(d.file("voytest.png")));
    // The run needs a window to take pictures, so --headless is left out; SDL's offscreen and
    // dummy drivers let it work without a screen or sound device.
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    cmd.append(QM_EXE).append(" --voytest --seed=2 --data-dir=").append(d.path());
    cmd.append(" >").append(d.file("out")).append(" 2>").append(d.file("err"));
    // Code 1 marks a run that failed, unlike the 0 of the runs above.
    EXPECT_EQ(run_sh(cmd), 1);
    std::string out;
    ASSERT_TRUE(qm::files::read(d.file("out"), out));
    EXPECT_NE(out.find("SHOT FAILED " + d.file("voytest.png")), std::string::npos) << out;
    EXPECT_NE(out.find("VOYTEST 90% got=3 pearls=30 PASS"), std::string::npos) << "the run still says its lines";
}
