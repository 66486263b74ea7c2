#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "support/temp_dir.h"

namespace {
bool parse(std::vector<const char*> args, Options& o, std::string& err) {
    args.insert(args.begin(), "quaymora");
    return parse_options(static_cast<int>(args.size()), args.data(), o, err);
}
}  // namespace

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
        EXPECT_EQ("--night=" + o.value("--night"), good);
    }
}

TEST(Executable, BadNightExitsWithTwoAndOneLine) {
    TempDir d;
    const std::string out = d.file("err.txt");
    std::string cmd = QM_EXE;
    cmd += " --headless --frames=1 --data-dir=" + d.path() + " --night=abc 2>" + out;
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    std::string text;
    ASSERT_TRUE(qm::files::read(out, text));
    EXPECT_NE(text.find("--night"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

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

TEST(Options, BadSwitchesGiveOneLineErrors) {
    for (const char* bad : {"--frames=", "--frames=ten", "--frames=-1", "--frames=1e3", "--dt=0",
                            "--dt=nan", "--seed=-4", "--size=450", "--size=10x10", "--lang=fr",
                            "--lang=", "--screenshot=x.jpg", "--data-dir=", "--bogus", "--headless=1",
                            "--region=", "--autotest=yes", "--night=", "--night=abc",
                            "--night=1.5", "--night=-0.1", "--night=nan", "--night=0.5x"}) {
        Options o;
        std::string err;
        EXPECT_FALSE(parse({bad}, o, err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
        EXPECT_EQ(err.find('\n'), std::string::npos) << bad;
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
    EXPECT_NEAR(qm::js::num(qm::js::parse(text)["stats"], "play", 0), 33.3, 0.05);
}

TEST(Executable, BadSwitchExitsWithTwo) {
    std::string cmd = QM_EXE;
    cmd += " --frames=abc 2>/dev/null";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}
