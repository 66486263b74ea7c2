#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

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

// What stands at a save's place may be anything: only a regular file is read, and only up to the
// limit, so nothing there can hang the start or fill the memory.
TEST(Files, ReadsOnlyRegularFilesAndOnlyUpToTheLimit) {
    TempDir d;
    std::string text = "kept";
    const std::string fifo = d.file("fifo"), dev = d.file("zero"), big = d.file("big");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dev.c_str()), 0);
    EXPECT_FALSE(files::read(fifo, text));  // returns at once: no writer is waited for
    EXPECT_FALSE(files::read(dev, text));   // a device never ends
    EXPECT_FALSE(files::read(d.path(), text));
    EXPECT_EQ(text, "kept");
    // Writing through a FIFO or a device fails the same way, without waiting for a reader.
    EXPECT_FALSE(files::write(fifo, "x"));
    EXPECT_FALSE(files::write(dev, "x"));
    EXPECT_FALSE(files::copy(dev, d.file("copy")));
    EXPECT_FALSE(files::exists(d.file("copy")));

    ASSERT_TRUE(files::write(big, std::string(1000, 'a'), files::Sync::Yes));
    EXPECT_FALSE(files::read(big, text, 999));
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(files::read(big, text, 1000));
    EXPECT_EQ(text.size(), 1000u);
    // A copy streams, whatever the size.
    ASSERT_TRUE(files::copy(big, d.file("copy")));
    ASSERT_TRUE(files::read(d.file("copy"), text));
    EXPECT_EQ(text, std::string(1000, 'a'));
}

TEST(Files, WritableDirectoriesAreTriedNotGuessed) {
    TempDir d;
    EXPECT_TRUE(files::writable_dir(d.path()));
    EXPECT_FALSE(files::exists(d.file(".quaymora-probe-" + std::to_string(::getpid()))));
    EXPECT_FALSE(files::writable_dir("/proc/self"));
    EXPECT_FALSE(files::writable_dir(d.file("missing")));
    ASSERT_TRUE(files::write(d.file("plain"), "x"));
    EXPECT_FALSE(files::writable_dir(d.file("plain")));
    EXPECT_TRUE(files::sync_dir(d.path()));
    EXPECT_EQ(files::dir_of("/a/b/save.json"), "/a/b");
    EXPECT_EQ(files::dir_of("/save.json"), "/");
    EXPECT_EQ(files::dir_of("save.json"), ".");
}
