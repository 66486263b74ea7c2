// The executable as a newcomer meets it: the intro pictures, a machine without a display, and
// one without a sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {
// std::system returns a wait status rather than an exit code, so it is unpacked here. A shell that
// did not exit normally gives -1, which equals neither the 0 nor the 1 expected below.
int sh(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
std::string exe() {
    return std::string(QM_EXE);
}
}  // namespace

TEST(StartupRun, IntroshotWritesTwoPicturesAndLeavesTheSaveAlone) {
    TempDir d;
    const std::string save = "{\"v\": 1, \"coins\": 4321}";
    ASSERT_TRUE(qm::files::write(d.file("save.json"), save));
    // Assignments in front of the command reach only the child, so the test's own environment
    // stays as it was.
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    cmd.append(exe()).append(" --introshot --data-dir=").append(d.path());
    cmd.append(" >/dev/null 2>").append(d.file("err"));
    ASSERT_EQ(sh(cmd), 0);
    for (const char* name : {"shots/intro_13.png", "shots/intro_29.png"}) {
        std::string png;
        ASSERT_TRUE(qm::files::read(d.file(name), png)) << name;
        // A PNG begins with byte 0x89 and then these letters, hence offset 1.
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    }
    std::string after;
    ASSERT_TRUE(qm::files::read(d.file("save.json"), after));
    EXPECT_EQ(after, save);
    EXPECT_FALSE(qm::files::exists(d.file("save.json.bak")));
}

TEST(StartupRun, WithoutADisplayItSaysHowToRunHeadlessAndExitsOne) {
    TempDir d;
    // SDL_VIDEODRIVER is unset too, because a driver forced by the surrounding environment, such
    // as offscreen, would let the program run without a display.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    cmd.append(exe()).append(" --data-dir=").append(d.path());
    cmd.append(" >/dev/null 2>").append(d.file("err"));
    EXPECT_EQ(sh(cmd), 1);
    std::string err;
    ASSERT_TRUE(qm::files::read(d.file("err"), err));
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // The first newline must also be the last character. Empty output would pass, as size() - 1
    // wraps round to npos, but the check for --headless fails on it.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_FALSE(qm::files::exists(d.file("save.json")));
}

TEST(StartupRun, NoSoundCardIsSilenceWithoutTheSoundLibrarysLines) {
    TempDir d;
    // The system's own audio driver choice, on a machine that may have no card at all.
    std::string cmd = "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen ";
    cmd.append(exe()).append(" --frames=3 --data-dir=").append(d.path());
    cmd.append(" >/dev/null 2>").append(d.file("err"));
    EXPECT_EQ(sh(cmd), 0);
    std::string err;
    ASSERT_TRUE(qm::files::read(d.file("err"), err));
    EXPECT_EQ(err, "");
}
