#include "quorvel/icons/FileIconCache.hpp"
#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/platform/Files.hpp"
#include "platform/TestFolder.hpp"
#include "platform/PermissionBits.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using ::testing::HasSubstr;
using ::testing::Not;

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
        {"0 0 1 1\n<g/>\n<g/>\n", FetchedIcon{"0 0 1 1", "<g/>\n<g/>"}},
        {"0 0 1 1\n<text>\xff</text>", FetchedIcon{"0 0 1 1", "<text>\xef\xbf\xbd</text>"}},
        {"no line feed at all", std::nullopt},
        // A stored icon is checked as a download is: what the parser would not give is a miss.
        {"0 0 1 1\n", std::nullopt},
        {"0 0 1 1\r\n<g/>", std::nullopt},
        {"0 0 24 24\" onload=\"alert(1)\n<g/>", std::nullopt},
        {"\" onload=\"alert(1)\n<g/>", std::nullopt},
        {"0 0 1 1\n<g/></svg><svg onload=\"alert(1)\"><g/>", std::nullopt},
        {"0 0 1 1\n<g><path/>", std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeTextFile(dir / "icons__tower.svg", c.content));
        auto got = cache.get("icons", "tower");
        ASSERT_TRUE(got) << c.content;
        EXPECT_EQ(*got, c.expected) << c.content;
    }
    // What the cleaning drops from a download is dropped from a stored icon too.
    ASSERT_TRUE(writeTextFile(dir / "icons__tower.svg", "0 0 1 1\n<g onclick=\"alert(1)\"/><script>alert(1)</script>"));
    auto cleaned = cache.get("icons", "tower");
    ASSERT_TRUE(cleaned && *cleaned);
    EXPECT_EQ((*cleaned)->viewBox, "0 0 1 1");
    EXPECT_THAT((*cleaned)->body, HasSubstr("<g"));
    EXPECT_THAT((*cleaned)->body, Not(HasSubstr("onclick")));
    EXPECT_THAT((*cleaned)->body, Not(HasSubstr("script")));
}

TEST(FileIconCache, MissingOrOddEntriesAreMisses) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    EXPECT_EQ(cache.get("icons", "absent").value(), std::nullopt);
    std::filesystem::create_directory(dir / "icons__folder.svg");
    EXPECT_EQ(cache.get("icons", "folder").value(), std::nullopt);
    // A FIFO is a miss at once: opening it does not wait for a writer.
    ASSERT_EQ(::mkfifo((dir / "icons__fifo.svg").c_str(), 0600), 0);
    EXPECT_EQ(cache.get("icons", "fifo").value(), std::nullopt);
}

TEST(FileIconCache, SymbolicLinksAreNeverFollowed) {
    TestFolder dir;
    std::filesystem::create_directory(dir / "cache");
    FileIconCache cache(dir / "cache");
    // A sound icon outside the folder, which a followed link would hand out as the cached one.
    ASSERT_TRUE(writeTextFile(dir / "outside.svg", "0 0 1 1\n<path id=\"outside\"/>"));
    std::filesystem::create_symlink(dir / "outside.svg", dir / "cache/icons__link.svg");
    std::filesystem::create_symlink("../outside.svg", dir / "cache/icons__relative.svg");
    std::filesystem::create_symlink(dir / "missing.svg", dir / "cache/icons__dangling.svg");
    for (const char* name : {"link", "relative", "dangling"}) EXPECT_EQ(cache.get("icons", name).value(), std::nullopt) << name;

    // Storing replaces the link itself; the file it pointed to stays as it was.
    ASSERT_TRUE(cache.put("icons", "link", {"0 0 2 2", "<g/>"}));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "cache/icons__link.svg"));
    EXPECT_EQ(readFile(dir / "cache/icons__link.svg").value(), "0 0 2 2\n<g/>");
    EXPECT_EQ(readFile(dir / "outside.svg").value(), "0 0 1 1\n<path id=\"outside\"/>");
}

TEST(FileIconCache, FilesAboveTheIconBoundAreMisses) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    // view box, line feed, "<g>", spaces, "</g>": a sound icon of exactly the given size.
    auto iconOfSize = [](std::size_t size) {
        const std::string head = "0 0 1 1\n<g>", tail = "</g>";
        return head + std::string(size - head.size() - tail.size(), ' ') + tail;
    };
    ASSERT_TRUE(writeTextFile(dir / "icons__fits.svg", iconOfSize(maxIconBytes)));
    ASSERT_TRUE(writeTextFile(dir / "icons__large.svg", iconOfSize(maxIconBytes + 1)));
    auto fits = cache.get("icons", "fits");
    ASSERT_TRUE(fits && *fits);
    EXPECT_EQ((*fits)->body.size(), maxIconBytes - 8);
    EXPECT_EQ(cache.get("icons", "large").value(), std::nullopt);
}

TEST(FileIconCache, EveryIconHasAFileOfItsOwn) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    // The plain form for every ordinary set, so caches written before stay valid.
    EXPECT_EQ(cache.fileFor("game-icons", "tower"), dir / "game-icons__tower.svg");
    EXPECT_EQ(cache.fileFor("a", "b__c"), dir / "a__b__c.svg");
    EXPECT_EQ(cache.fileFor("_a_b", "_c_"), dir / "_a_b___c_.svg");
    EXPECT_FALSE(cache.confuses("a", "b__c"));
    EXPECT_FALSE(cache.confuses("_a_b", "_c_"));
    // A set the first "__" of the file name would not end has no file: "a__b" + "c" would be read
    // back as "a" + "b__c", and "a_" + "b" as "a" + "_b".
    for (const std::string set : {"a__b", "a_", "__", "_", "a___b"}) {
        EXPECT_TRUE(cache.confuses(set, "c")) << set;
        EXPECT_EQ(cache.fileFor(set, "c"), std::nullopt) << set;
        EXPECT_TRUE(cache.put(set, "c", {"0 0 1 1", "<g/>"}));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    ASSERT_TRUE(cache.put("a", "b__c", {"0 0 1 1", "<path id=\"a-b__c\"/>"}));
    EXPECT_EQ(cache.get("a__b", "c").value(), std::nullopt);
    EXPECT_EQ(cache.get("a", "b__c").value(), (FetchedIcon{"0 0 1 1", "<path id=\"a-b__c\"/>"}));
}

TEST(FileIconCache, UnreadableFileIsAFailure) {
    TestFolder dir;
    FileIconCache cache(dir.path().string());
    ASSERT_TRUE(writeTextFile(dir / "a__b.svg", "0 0 1 1\n<g/>"));
    ::chmod((dir / "a__b.svg").c_str(), 0);
    const auto failure = quorvel::testing::underPermissionBits([&]() -> std::string {
        const auto got = cache.get("a", "b");
        return got ? "read" : got.error();
    });
    EXPECT_EQ(failure, "Cannot read " + (dir / "a__b.svg") + ": Permission denied");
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
