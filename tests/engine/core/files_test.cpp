#include "engine/core/files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

using namespace qm;

TEST(Files, EveryStepReportsWhetherItHappened) {
    TempDir d;
    std::string a = d.file("a.txt"), b = d.file("b.txt"), c = d.file("c.txt");
    std::string text;
    EXPECT_FALSE(files::read(a, text));
    ASSERT_TRUE(files::write(a, "hello"));
    ASSERT_TRUE(files::read(a, text));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(files::copy(a, b));
    EXPECT_TRUE(files::rename(b, c));
    EXPECT_FALSE(files::exists(b));
    EXPECT_TRUE(files::read(c, text));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(files::remove(c));
    EXPECT_TRUE(files::remove(c));  // already gone counts as done
    EXPECT_FALSE(files::rename(c, b));
    EXPECT_FALSE(files::copy(c, b));
    EXPECT_FALSE(files::write(d.file("no/such/dir/x"), "x"));
    EXPECT_TRUE(files::make_dirs(d.file("x/y/z")));
    EXPECT_TRUE(files::is_dir(d.file("x/y/z")));
}

TEST(Files, SafeComponentsOnly) {
    for (const char* ok : {"save.json", "de", "game-1.pck", "shots_01"})
        EXPECT_TRUE(files::safe_component(ok)) << ok;
    for (const char* bad : {"", "..", ".hidden", "a/b", "a\\b", "x y", "tr\n", "\xc3\xa7"})
        EXPECT_FALSE(files::safe_component(bad)) << bad;
    EXPECT_EQ(files::join("a/", "b"), "a/b");
    EXPECT_EQ(files::join("a", "b"), "a/b");
}
