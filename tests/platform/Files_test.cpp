/*
 * Runs the file helpers and TempFile against the real file system and checks contents, error texts
 * and what is left on disk. Failures come back as values that test false and carry a message, so
 * the tests read error() instead of catching exceptions. TempFile is followed through its whole
 * life: created, written, closed, moved and deleted when its owner goes out of scope.
 */
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/TempFile.hpp"
#include "platform/TestFolder.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using ::testing::HasSubstr;

using namespace quorvel::platform;
using quorvel::testing::TestFolder;

TEST(Files, WriteThenReadBytesExactly) {
    TestFolder dir;
    // The length is given because the string would otherwise end at the NUL. CR LF would show
    // newline translation, and 0xFF is never valid in UTF-8, so the bytes must pass through
    // undecoded.
    std::string bytes("a\r\nb\0c\xff", 7);
    ASSERT_TRUE(writeTextFile(dir / "f.txt", bytes));
    EXPECT_EQ(readFile(dir / "f.txt").value(), bytes);
    // Five bytes over seven: without truncation the old "c" and 0xFF would still follow "short".
    ASSERT_TRUE(writeTextFile(dir / "f.txt", "short"));
    EXPECT_EQ(readFile(dir / "f.txt").value(), "short");
    EXPECT_TRUE(exists(dir / "f.txt"));
    EXPECT_TRUE(exists(dir.path().string()));
}

TEST(Files, FailuresAreMessagesNamingThePath) {
    TestFolder dir;
    auto missing = readFile(dir / "nope.txt");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Cannot read " + (dir / "nope.txt") + ": No such file or directory");
    EXPECT_FALSE(readFile(dir.path().string()));  // a folder is not readable as a file
    auto unwritable = writeTextFile(dir / "no/such/folder.txt", "x");
    ASSERT_FALSE(unwritable);
    EXPECT_THAT(unwritable.error(), HasSubstr("Cannot write "));
    // Opening this device succeeds and only writing out the bytes fails. With buffered output that
    // may come as late as the flush or close, so those results count too.
    EXPECT_FALSE(writeTextFile("/dev/full", "x"));  // a full device must not look like success
    EXPECT_FALSE(exists(dir / "nope.txt"));
}

TEST(Files, CreateDirectoriesMakesParents) {
    TestFolder dir;
    ASSERT_TRUE(createDirectories(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    // A folder that is already there is success; a file standing at the path or in the middle of
    // it is not.
    EXPECT_TRUE(createDirectories(dir / "a/b/c"));
    ASSERT_TRUE(writeTextFile(dir / "file", ""));
    EXPECT_FALSE(createDirectories(dir / "file"));
    EXPECT_FALSE(createDirectories(dir / "file/sub"));
}

TEST(Files, AtomicReplaceLeavesNoTemporaryBehind) {
    TestFolder dir;
    ASSERT_TRUE(writeTextFile(dir / "icon.svg", "old"));
    ASSERT_TRUE(replaceFileAtomically(dir / "icon.svg", "new content"));
    EXPECT_EQ(readFile(dir / "icon.svg").value(), "new content");
    EXPECT_FALSE(replaceFileAtomically(dir / "missing/icon.svg", "x"));
    // A temporary file left beside icon.svg would make this count 2.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Files, SameFileSeesThroughNamesAndLinks) {
    TestFolder dir;
    ASSERT_TRUE(writeTextFile(dir / "map.txt", "map dungeon"));
    ASSERT_TRUE(writeTextFile(dir / "other.txt", "map dungeon"));
    std::filesystem::create_symlink("map.txt", dir.path() / "soft.txt");
    // A hard link has a path of its own that resolves to itself, so comparing resolved paths would
    // miss it; both names share one inode. other.txt has the same content but is another file, so
    // content decides nothing.
    std::filesystem::create_hard_link(dir.path() / "map.txt", dir.path() / "hard.txt");
    const std::string map = dir / "map.txt";
    const struct {
        std::string output;
        bool same;
    } cases[] = {
        {map, true},
        {dir / "./map.txt", true},
        {dir / "sub/../map.txt", true},  // resolved, though "sub" is not there
        {dir / "soft.txt", true},
        {dir / "hard.txt", true},
        {dir / "other.txt", false},
        {dir / "new.svg", false},
        {dir.path().string(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(sameFile(map, c.output), c.same) << c.output;
    // Equal names are not enough: with no file there, nothing is the same.
    EXPECT_FALSE(sameFile(dir / "missing.txt", dir / "missing.txt"));
    EXPECT_FALSE(sameFile("/dev/null", "/dev/null"));  // only a regular file can be lost
}

TEST(Files, FileUriIsAbsoluteAndEscaped) {
    EXPECT_EQ(fileUri("/tmp/quorvel-ab12.svg"), "file:///tmp/quorvel-ab12.svg");
    // A bare "#" would start the URI's fragment and a bare "%" an escape, so both are encoded.
    // Beyond ASCII each UTF-8 byte is escaped by itself: C3 A9 becomes %C3%A9.
    EXPECT_EQ(fileUri("/tmp/a b#%.svg"), "file:///tmp/a%20b%23%25.svg");
    EXPECT_EQ(fileUri("/tmp/\xc3\xa9"), "file:///tmp/%C3%A9");
    std::string relative = fileUri("x.svg");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u);
    EXPECT_EQ(relative.substr(relative.size() - 6), "/x.svg");
}

TEST(TempFile, ExclusivePrivateAndDeleted) {
    TestFolder dir;
    // Kept outside the block so that the name can still be looked up after the TempFile is
    // destroyed.
    std::string path;
    {
        auto temp = TempFile::createIn(dir.path().string(), "quorvel-", ".svg");
        ASSERT_TRUE(temp);
        path = temp->path();
        EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.path());
        std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(name.rfind("quorvel-", 0), 0u);
        EXPECT_EQ(name.substr(name.size() - 4), ".svg");
        // Longer than prefix and suffix together, so something was put between them to tell the
        // names apart.
        EXPECT_GT(name.size(), std::string("quorvel-.svg").size());
        struct stat info{};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_TRUE(temp->write("<svg/>"));
        ASSERT_TRUE(temp->close());
        EXPECT_EQ(readFile(path).value(), "<svg/>");
        auto other = TempFile::createIn(dir.path().string(), "quorvel-", ".svg");
        ASSERT_TRUE(other);
        EXPECT_NE(other->path(), path);
        // Both objects are destroyed at the end of the block. The moved-from one must not take the
        // file away early, and the new owner must still delete it, which the empty folder below
        // shows.
        TempFile moved = std::move(*other);
        EXPECT_TRUE(exists(moved.path()));
    }
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(TempFile::createIn(dir / "missing", "quorvel-", ".svg"));
}

TEST(TempFile, DefaultsToTheSystemTemporaryFolder) {
    auto temp = TempFile::create("quorvel-", ".svg");
    ASSERT_TRUE(temp);
    EXPECT_EQ(std::filesystem::path(temp->path()).parent_path(), std::filesystem::path(temporaryFolder()));
}
