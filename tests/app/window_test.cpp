/*
 * Runs the built executable on SDL's offscreen driver and judges it from outside, by exit code,
 * stderr text and the files left in a temporary directory. The tests pass their switches through
 * one shell helper, and the picture size is read straight from the PNG header. Exit code 1 is
 * expected when a screenshot could not be made, 2 when the switches are refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {
int run(const std::string& args, const std::string& err_file) {
    std::string cmd = "SDL_VIDEODRIVER=offscreen " + std::string(QM_EXE) + " " + args + " 2>" +
                      err_file + " >/dev/null";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
uint32_t be32(const std::string& s, size_t at) {
    // The cast through uint8_t stops sign extension: 200 is stored as 00 00 00 C8, and C8 as a
    // signed char would widen to FFFFFFC8.
    auto b = [&](size_t i) { return uint32_t(uint8_t(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
}  // namespace

TEST(Window, ScreenshotOfTheLastFrameAtTheAskedSize) {
    TempDir d;
    std::string png = d.file("shot.png");
    ASSERT_EQ(run("--frames=3 --size=200x320 --screenshot=" + png + " --data-dir=" + d.path(),
                  d.file("err")),
              0);
    std::string data;
    ASSERT_TRUE(qm::files::read(png, data));
    // Width fills bytes 16 to 19 and height 20 to 23, so both reads below need at least 24 bytes.
    ASSERT_GT(data.size(), 24u);
    EXPECT_EQ(data.substr(1, 3), "PNG");
    EXPECT_EQ(be32(data, 16), 200u);
    EXPECT_EQ(be32(data, 20), 320u);
    EXPECT_TRUE(qm::files::exists(d.file("save.json"))) << "the windowed run saves too";
}

TEST(Window, AFailedScreenshotIsReportedNotClaimed) {
    TempDir d;
    std::string err = d.file("err");
    std::string bad = d.file("no/such/dir/shot.png");
    EXPECT_EQ(run("--frames=2 --screenshot=" + bad + " --data-dir=" + d.path(), err), 1);
    std::string text;
    ASSERT_TRUE(qm::files::read(err, text));
    EXPECT_NE(text.find("--screenshot"), std::string::npos) << text;
    EXPECT_FALSE(qm::files::exists(bad));
    // No frame drawn, nothing to write.
    EXPECT_EQ(run("--frames=0 --screenshot=" + d.file("zero.png") + " --data-dir=" + d.path(), err),
              1);
    EXPECT_FALSE(qm::files::exists(d.file("zero.png")));
    // Headless has no renderer: refused up front like any bad switch.
    EXPECT_EQ(
        run("--headless --frames=2 --screenshot=" + d.file("h.png") + " --data-dir=" + d.path(),
            err),
        2);
}
