/*
 * Exercises resource lookup, where a mounted in-memory set is asked first and the directory passed
 * by the caller answers for what the set lacks. Only plain relative paths to files are accepted.
 * The mounted set outlives a single call, so the fixture unmounts after each test to keep it out
 * of the next one.
 */
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {
// Every test leaves nothing mounted behind it.
struct Mounted : testing::Test {
    TempDir dir;
    void TearDown() override { qm::res::unmount(); }
};
}  // namespace

TEST_F(Mounted, APackageFileWinsOverTheAppsOwnAndOthersStillCome) {
    ASSERT_TRUE(qm::files::make_dirs(dir.file("i18n")));
    ASSERT_TRUE(qm::files::write(dir.file("i18n/de.json"), "own"));
    ASSERT_TRUE(qm::files::write(dir.file("i18n/ru.json"), "own ru"));
    std::string text;
    ASSERT_TRUE(qm::res::read("i18n/de.json", text, dir.path()));
    EXPECT_EQ(text, "own");

    // i18n/ru.json is left out of the set on purpose, so that reading it has to fall through to
    // the directory.
    auto set = std::make_shared<qm::res::FileSet>();
    set->files["i18n/de.json"] = "packed";
    set->files["legal/new.txt"] = "only in the package";
    qm::res::mount(set);
    ASSERT_TRUE(qm::res::read("i18n/de.json", text, dir.path()));
    EXPECT_EQ(text, "packed");
    ASSERT_TRUE(qm::res::read("i18n/ru.json", text, dir.path()));
    EXPECT_EQ(text, "own ru");
    EXPECT_TRUE(qm::res::exists("legal/new.txt", dir.path()));

    qm::res::unmount();
    ASSERT_TRUE(qm::res::read("i18n/de.json", text, dir.path()));
    EXPECT_EQ(text, "own");
    EXPECT_FALSE(qm::res::exists("legal/new.txt", dir.path()));
}

TEST_F(Mounted, OnlySafeRelativePathsAreLookedUp) {
    ASSERT_TRUE(qm::files::write(dir.file("top.json"), "x"));
    ASSERT_TRUE(qm::files::make_dirs(dir.file("sub")));
    std::string text = "kept";
    // The root is sub, so "../top.json" names a file that exists: it must be refused for its form,
    // not for being missing.
    for (const char* bad : {"../top.json", "/etc/passwd", "sub/../top.json", "sub//x", "", "a\\b",
                            "./top.json", "sub/"})
        EXPECT_FALSE(qm::res::read(bad, text, dir.path() + "/sub")) << bad;
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(qm::res::read("sub", text, dir.path())) << "a directory is no file";
    EXPECT_FALSE(qm::res::exists("sub", dir.path()));
    EXPECT_TRUE(qm::res::read("top.json", text, dir.path()));
}
