/*
 * Checks the command line at two levels: most tests hand switches to parse_options in the same
 * process and look at the Options it fills, while the Executable tests start the real program
 * through the shell. Those judge it by its exit code, its error output and the save it leaves. A
 * refused switch has to give a single line of error and, from the program, exit code 2. Every test
 * makes its own Options or temporary directory, so the tests can run in any order.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "support/temp_dir.h"

namespace {
// Puts a program name in front, because argv[0] is not a switch and the first real one would
// otherwise sit in its place. The list is taken by value, so the caller's copy stays as it was. No
// null pointer follows the last entry, so the count is what ends the list.
bool parse(std::vector<const char*> args, Options& o, std::string& err) {
    args.insert(args.begin(), "quaymora");
    return parse_options(static_cast<int>(args.size()), args.data(), o, err);
}
}  // namespace

// Gives the switches together, so it also shows that one does not disturb another. Some land in
// fields of their own, while --region and --pacetable are read back by name through value() and
// has().
TEST(Options, GoodSwitches) {
    Options o;
    std::string err;
    ASSERT_TRUE(parse({"--headless", "--frames=1000", "--dt=0.05", "--seed=42", "--data-dir=/tmp/x",
                       "--size=600x1300", "--screenshot=a.png", "--region=r3", "--pacetable"},
                      o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 1000);
    EXPECT_DOUBLE_EQ(o.dt, 0.05);
    EXPECT_TRUE(o.has_seed);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.data_dir, "/tmp/x");
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 1300);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.value("--region"), "r3");
    EXPECT_TRUE(o.has("--pacetable"));
}

TEST(Options, NightTakesADarknessFromZeroToOne) {
    for (const char* good : {"--night=0", "--night=1", "--night=0.25", "--night=1.0"}) {
        Options o;
        std::string err;
        ASSERT_TRUE(parse({good}, o, err)) << good << ": " << err;
        // The value must come back as the text that was typed: "1.0" may not turn into "1", which
        // a round trip through a number could do.
        EXPECT_EQ("--night=" + o.value("--night"), good);
    }
}

TEST(Executable, BadNightExitsWithTwoAndOneLine) {
    TempDir d;
    const std::string out = d.file("err.txt");
    std::string cmd = QM_EXE;
    cmd += " --headless --frames=1 --data-dir=" + d.path() + " --night=abc 2>" + out;
    const int rc = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so this check must come first.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    std::string text;
    ASSERT_TRUE(qm::files::read(out, text));
    EXPECT_NE(text.find("--night"), std::string::npos) << text;
    // One newline means one finished line: neither a message without its end nor a second
    // complaint after the first.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// Both orders are tried because a parser that let the last switch win would pass one of them. The
// final part shows that --en does work when it stands alone.
TEST(Options, LangWinsOverEnInEitherOrder) {
    for (auto args : {std::vector<const char*>{"--en", "--lang=de"}, {"--lang=de", "--en"}}) {
        Options o;
        std::string err;
        ASSERT_TRUE(parse(args, o, err));
        EXPECT_EQ(o.lang, "de");
    }
    Options o;
    std::string err;
    ASSERT_TRUE(parse({"--en"}, o, err));
    EXPECT_EQ(o.lang, "en");
}

// Every value is plain decimal digits (a point only where a fraction makes sense) within its
// range; anything else, and every switch this build does not act on, is one line and no run.
TEST(Options, SwitchValuesArePlainDecimalsWithinTheirRanges) {
    // One row per switch: the argument, whether it must be accepted and, if wanted, a look at the
    // result. Many rows sit on either side of a limit, such as 1000000000 frames, which pass, and
    // 1000000001, which do not; a limit that moves needs both rows changed.
    struct Case {
        const char* arg;
        bool ok;
        // Left empty where acceptance is all that matters; the loop tests for that, since calling
        // an empty std::function throws.
        std::function<bool(const Options&)> check = nullptr;
    } cases[] = {
        {"--frames=0", true, [](const Options& o) { return o.frames == 0; }},
        {"--frames=1000000000", true, [](const Options& o) { return o.frames == 1000000000; }},
        {"--frames=1000000001", false},
        {"--frames=+30", false},
        {"--frames= 30", false},
        {"--frames=30 ", false},
        {"--frames=-1", false},
        {"--frames=1e3", false},
        {"--frames=0x10", false},
        {"--frames=ten", false},
        {"--frames=", false},
        {"--dt=0.5", true, [](const Options& o) { return o.dt == 0.5; }},
        {"--dt=1", true, [](const Options& o) { return o.dt == 1.0; }},
        {"--dt=.25", true, [](const Options& o) { return o.dt == 0.25; }},
        {"--dt=0.001", true, [](const Options& o) { return o.dt == 0.001; }},
        {"--dt=0.0009", false},  // so small a step freezes game time
        {"--dt=1e-300", false},
        {"--dt=1.5", false},
        {"--dt= 0.5", false},
        {"--dt=+0.5", false},
        {"--dt=-0.5", false},
        {"--dt=0x1p-3", false},  // a hex float
        {"--dt=5e-2", false},
        {"--dt=0", false},
        {"--dt=nan", false},
        {"--dt=inf", false},
        {"--dt=.", false},
        {"--dt=0.5.1", false},
        {"--seed=42", true, [](const Options& o) { return o.has_seed && o.seed == 42; }},
        {"--seed=18446744073709551615", true,
         [](const Options& o) { return o.seed == 18446744073709551615ull; }},
        {"--seed=18446744073709551616", false},
        {"--seed= -1", false},  // strtoull would wrap it to a huge seed
        {"--seed=-4", false},
        {"--seed=+4", false},
        {"--size=64x64", true, [](const Options& o) { return o.width == 64 && o.height == 64; }},
        {"--size=4096x4096", true, [](const Options& o) { return o.width == 4096; }},
        {"--size=8192x8192", false},  // gigabytes of frame buffer
        {"--size=450", false},
        {"--size=10x10", false},
        {"--size=+450x975", false},
        {"--size=450x 975", false},
        {"--lang=fr", false},
        {"--lang=", false},
        {"--region=r5", true, [](const Options& o) { return o.value("--region") == "r5"; }},
        {"--region=r6", false},
        {"--region=", false},
        {"--screenshot=x.jpg", false},
        {"--data-dir=", false},
        {"--headless=1", false},
        {"--pacetable=yes", false},
        {"--bogus", false},
        {"--server=https://updates.example/qm/", true,
         [](const Options& o) { return o.value("--server") == "https://updates.example/qm/"; }},
        {"--server=http://127.0.0.1:8000/", true},
        {"--server=x", false},
        {"--server=ftp://host/", false},
        {"--server=https://", false},
        {"--server=https://a b/", false},
        {"--updater", true},
        {"--introshot", true},
        {"--autotest", true, [](const Options& o) { return o.has("--autotest"); }},
        // Every run switch is a plain flag.
        {"--towntest", true, [](const Options& o) { return o.has("--towntest"); }},
        {"--perf", true},
        {"--featuretest", true},
        {"--aqtest", true},
        {"--storeshots", true},
        {"--pack2shot", true},
        {"--perf=1", false},
        {"--night=0.5", true, [](const Options& o) { return o.value("--night") == "0.5"; }},
        {"--night=", false},
        {"--night=abc", false},
        {"--night=1.5", false},
        {"--night=-0.1", false},
        {"--night=nan", false},
        {"--night=0.5x", false},
        {"--bntest", true},
        {"--jobshot", true},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a value left by an earlier row cannot satisfy a later check.
        Options o;
        std::string err;
        const bool ok = parse({c.arg}, o, err);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and c.arg in the
        // message tells which row it was.
        EXPECT_EQ(ok, c.ok) << c.arg << ": " << err;
        if (ok && c.check) {
            EXPECT_TRUE(c.check(o)) << c.arg;
        }
        if (!ok) {
            // rfind with position 0 can match only at the very start, so this is a "starts with"
            // test.
            EXPECT_EQ(err.rfind("quaymora: ", 0), 0u) << c.arg;
            // The message has to repeat the whole argument as given, blanks included, as in
            // "--frames= 30".
            EXPECT_NE(err.find(c.arg), std::string::npos) << c.arg;
            // The parser's text carries no newline of its own; the program's printed message is
            // the one that must have exactly one.
            EXPECT_EQ(err.find('\n'), std::string::npos) << c.arg;
        }
    }
}

TEST(Executable, HeadlessFramesLeaveASaveWithThePlayTime) {
    TempDir d;
    std::string cmd = QM_EXE;
    cmd += " --headless --frames=1000 --seed=3 --data-dir=" + d.path();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text;
    ASSERT_TRUE(qm::files::read(d.file("save.json"), text));
    qm::Json s = qm::js::parse(text);
    ASSERT_TRUE(s.is_object());
    EXPECT_NEAR(qm::js::num(s["stats"], "play", 0), 16.7, 0.05);
    // A second run continues from the save.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(qm::files::read(d.file("save.json"), text));
    // 2000 frames in total make 33.3 seconds. A second run that ignored the save would show 16.7
    // again.
    EXPECT_NEAR(qm::js::num(qm::js::parse(text)["stats"], "play", 0), 33.3, 0.05);
}

// Runs the program once for each bad argument, with one frame, so that a wrongly accepted one
// still ends soon. A plain file stands in for a data directory, which cannot be written into as
// one.
TEST(Executable, BadSwitchExitsWithTwo) {
    TempDir d;
    const std::string file = d.file("plain");
    ASSERT_TRUE(qm::files::write(file, "x"));
    // Values the parser cannot judge alone: a data directory must be one the game can write to.
    // And an update server is only taken by a run whose update client is on.
    const std::vector<std::string> args = {"--frames=abc", "--data-dir=/proc/self",
                                           "--data-dir=" + file, "--server=http://127.0.0.1:9/"};
    for (const std::string& arg : args) {
        std::string cmd = QM_EXE;
        // The error file is shared by the runs, but ">" empties it each time, so the count below
        // sees the latest run alone.
        cmd += " --headless --frames=1 " + arg + " 2>" + d.file("err");
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << arg;
        EXPECT_EQ(WEXITSTATUS(rc), 2) << arg;
        // The result of read is not checked here: if t stays empty, the count is 0 and the test
        // fails there.
        const std::string err = [&] {
            std::string t;
            qm::files::read(d.file("err"), t);
            return t;
        }();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(qm::files::exists("/proc/self/save.json"));
}
