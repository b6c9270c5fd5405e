#include "quorvel/icons/FileIconCache.hpp"
#include "quorvel/platform/Files.hpp"
#include "platform/TestFolder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quorvel::icons;
using quorvel::platform::readFile;
using quorvel::platform::writeTextFile;
using quorvel::testing::TestFolder;

TEST(FileIconCache, ReadsTheFileFormat) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    ASSERT_EQ(cache.fileFor("icons", "tower"), dir / "icons__tower.svg");
    const struct {
        std::string content;
        std::optional<FetchedIcon> expected;
    } cases[] = {
        {"0 0 24 24\n<path d=\"M0 0h24v24H0z\"/>", FetchedIcon{"0 0 24 24", "<path d=\"M0 0h24v24H0z\"/>"}},
        {"0 0 1 1\n", FetchedIcon{"0 0 1 1", ""}},
        {"0 0 1 1\r\n<g/>\n<g/>\n", FetchedIcon{"0 0 1 1\r", "<g/>\n<g/>\n"}},
        {"0 0 1 1\n<text>\xff</text>", FetchedIcon{"0 0 1 1", "<text>\xef\xbf\xbd</text>"}},
        {"no line feed at all", std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeTextFile(dir / "icons__tower.svg", c.content));
        auto got = cache.get("icons", "tower");
        ASSERT_TRUE(got) << c.content;
        EXPECT_EQ(*got, c.expected) << c.content;
    }
}

TEST(FileIconCache, MissingOrOddEntriesAreMisses) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    EXPECT_EQ(cache.get("icons", "absent").value(), std::nullopt);
    std::filesystem::create_directory(dir / "icons__folder.svg");
    EXPECT_EQ(cache.get("icons", "folder").value(), std::nullopt);
}

TEST(FileIconCache, UnreadableFileIsAFailure) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    ASSERT_TRUE(writeTextFile(dir / "a__b.svg", "0 0 1 1\n<g/>"));
    ::chmod((dir / "a__b.svg").c_str(), 0);
    EXPECT_FALSE(cache.get("a", "b"));
}

TEST(FileIconCache, NamesThatCouldLeaveTheFolderHaveNoFile) {
    TestFolder dir;
    std::filesystem::create_directory(dir / "cache");
    FileIconCache cache(dir / "cache");
    // A file the odd names would reach if they were joined as they are.
    ASSERT_TRUE(writeTextFile(dir / "x__y.svg", "0 0 1 1\n<g/>"));
    const std::pair<std::string, std::string> refused[] = {
        {"../x", "y"}, {"x", "../y"}, {"a\\b", "c"}, {"a", "b\\c"}, {"a:b", "c"}, {"a", "b\nc"},
        {"a", std::string("b\0c", 3)}, {"a\x7f", "b"}, {"a", "b\x1f"},
    };
    for (const auto& [set, name] : refused) {
        EXPECT_EQ(cache.fileFor(set, name), std::nullopt) << set << " " << name;
        EXPECT_EQ(cache.get(set, name).value(), std::nullopt);
        EXPECT_TRUE(cache.put(set, name, {"0 0 1 1", "<g/>"}));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cache"));
    EXPECT_TRUE(cache.fileFor("mdi", "chess-rook.v2"));
    EXPECT_TRUE(cache.fileFor("ic\xc3\xb4nes", "tour"));
}

TEST(FileIconCache, PutWritesTheFormatAndReplaces) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    ASSERT_TRUE(cache.put("icons", "tower", {"0 0 24 24", "<path/>\n<g/>"}));
    EXPECT_EQ(readFile(dir / "icons__tower.svg").value(), "0 0 24 24\n<path/>\n<g/>");
    ASSERT_TRUE(cache.put("icons", "tower", {"0 0 1 1", "<g/>"}));
    EXPECT_EQ(readFile(dir / "icons__tower.svg").value(), "0 0 1 1\n<g/>");
    EXPECT_EQ(cache.get("icons", "tower").value(), (FetchedIcon{"0 0 1 1", "<g/>"}));
    // Only the icon itself is left: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIconCache, PutIntoAMissingFolderFails) {
    TestFolder dir;
    FileIconCache cache(dir / "missing");
    EXPECT_FALSE(cache.put("icons", "tower", {"0 0 1 1", "<g/>"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}
