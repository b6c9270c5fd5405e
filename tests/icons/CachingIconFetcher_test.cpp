/*
 * Follows an icon lookup through CachingIconFetcher: answers already given in this run come first,
 * then the cache, then the underlying fetcher, whose icon is put into the cache. Apart from one
 * test with a failing cache, a real FileIconCache works on a temporary folder, while a counting
 * fetcher stands in for the download. Its call count shows which stage answered.
 */
#include "quorvel/icons/CachingIconFetcher.hpp"
#include "quorvel/icons/FileIconCache.hpp"
#include "quorvel/platform/Files.hpp"
#include "platform/TestFolder.hpp"

#include <gtest/gtest.h>

using namespace quorvel::icons;
using quorvel::testing::TestFolder;

namespace {

// Gives the same answer whatever set and name are asked for, so an expected result says nothing
// about the names passed; nullopt plays an icon that cannot be had.
class CountingFetcher final : public IconFetcher {
public:
    explicit CountingFetcher(std::optional<FetchedIcon> answer) : answer(std::move(answer)) {}
    std::optional<FetchedIcon> fetch(const std::string&, const std::string&) override {
        ++calls;
        return answer;
    }
    std::optional<FetchedIcon> answer;
    int calls = 0;
};

// Reports an error from both operations, which differs from a miss: a miss would be a successful
// result holding nullopt.
class BrokenCache final : public IconCache {
public:
    std::expected<std::optional<FetchedIcon>, std::string> get(const std::string&, const std::string&) override {
        return std::unexpected(std::string("unreadable"));
    }
    std::expected<void, std::string> put(const std::string&, const std::string&, const FetchedIcon&) override {
        ++puts;
        return std::unexpected(std::string("unwritable"));
    }
    int puts = 0;
};

const FetchedIcon tower{"0 0 24 24", "<path/>"};

} // namespace

TEST(CachingIconFetcher, HitNeedsNoDownload) {
    TestFolder dir;
    // The stored icon differs from what the fetcher would answer, so the result itself shows where
    // it came from.
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "icons__tower.svg", "0 0 1 1\n<g/>"));
    auto underlying = std::make_unique<CountingFetcher>(tower);
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference stays valid as long as the caching fetcher owns it.
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(dir.path().string()), std::move(underlying));
    EXPECT_EQ(fetcher.fetch("icons", "tower"), (FetchedIcon{"0 0 1 1", "<g/>"}));
    EXPECT_EQ(counter.calls, 0);
}

TEST(CachingIconFetcher, MissDownloadsStoresAndThenHits) {
    TestFolder dir;
    // Without a line feed the file cannot be split into view box and body, so it counts as a miss
    // and is overwritten.
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "icons__tower.svg", "no line feed"));
    auto underlying = std::make_unique<CountingFetcher>(tower);
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(dir.path().string()), std::move(underlying));
    EXPECT_EQ(fetcher.fetch("icons", "tower"), tower);
    EXPECT_EQ(quorvel::platform::readFile(dir / "icons__tower.svg").value(), "0 0 24 24\n<path/>");
    EXPECT_EQ(fetcher.fetch("icons", "tower"), tower);
    EXPECT_EQ(counter.calls, 1);
}

TEST(CachingIconFetcher, NoIconIsNotStoredAndAskedOnce) {
    TestFolder dir;
    auto underlying = std::make_unique<CountingFetcher>(std::nullopt);
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(dir.path().string()), std::move(underlying));
    // A map that uses one unreachable icon everywhere pays for one download attempt, not one per use.
    for (int use = 0; use < 2000; ++use) EXPECT_EQ(fetcher.fetch("icons", "gone"), std::nullopt);
    EXPECT_EQ(counter.calls, 1);
    // The missing icon is remembered in the fetcher object only; nothing on disk would stop a
    // later run from asking again.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CachingIconFetcher, EachDistinctIconIsAskedForOnce) {
    TestFolder dir;
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "icons__cached.svg", "0 0 1 1\n<g/>"));
    auto underlying = std::make_unique<CountingFetcher>(tower);
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(dir.path().string()), std::move(underlying));
    // The pairs "a" + "bc" and "ab" + "c" both join to "abc", and "A" differs from "a" by case
    // alone, so a key built carelessly would merge them. Four icons are distinct; one is on disk,
    // which leaves three downloads.
    const std::pair<std::string, std::string> asked[] = {
        {"icons", "cached"}, {"a", "bc"}, {"ab", "c"}, {"icons", "cached"}, {"a", "bc"}, {"ab", "c"}, {"A", "bc"}};
    for (const auto& [set, name] : asked) EXPECT_TRUE(fetcher.fetch(set, name)) << set << " " << name;
    EXPECT_EQ(counter.calls, 3);
    // A hit is remembered too: the disk is not read again.
    std::filesystem::remove(dir / "icons__cached.svg");
    EXPECT_EQ(fetcher.fetch("icons", "cached"), (FetchedIcon{"0 0 1 1", "<g/>"}));
    EXPECT_EQ(counter.calls, 3);
}

TEST(CachingIconFetcher, UnsoundCacheFileIsReplacedByTheDownload) {
    TestFolder dir;
    // The quote in the view box line makes the entry unacceptable, although the line feed and the
    // body are in order.
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "icons__tower.svg", "0 0 24 24\" onload=\"alert(1)\n<g/>"));
    auto underlying = std::make_unique<CountingFetcher>(tower);
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(dir.path().string()), std::move(underlying));
    EXPECT_EQ(fetcher.fetch("icons", "tower"), tower);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(quorvel::platform::readFile(dir / "icons__tower.svg").value(), "0 0 24 24\n<path/>");
}

TEST(CachingIconFetcher, IconTheCacheWouldConfuseIsNoIcon) {
    TestFolder dir;
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "a__b__c.svg", "0 0 1 1\n<path id=\"a-b__c\"/>"));
    auto underlying = std::make_unique<CountingFetcher>(tower);
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(dir.path().string()), std::move(underlying));
    // "a__b" + "c" would share the file of "a" + "b__c": it is neither read, downloaded nor stored.
    EXPECT_EQ(fetcher.fetch("a__b", "c"), std::nullopt);
    // The file would be "x___c.svg", whose first "__" ends the set at "x" and leaves "_c" as the
    // name.
    EXPECT_EQ(fetcher.fetch("x_", "c"), std::nullopt);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(fetcher.fetch("a", "b__c"), (FetchedIcon{"0 0 1 1", "<path id=\"a-b__c\"/>"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CachingIconFetcher, CacheFailuresOnlyCostADownload) {
    auto cache = std::make_unique<BrokenCache>();
    BrokenCache& broken = *cache;
    auto underlying = std::make_unique<CountingFetcher>(tower);
    CountingFetcher& counter = *underlying;
    CachingIconFetcher fetcher(std::move(cache), std::move(underlying));
    EXPECT_EQ(fetcher.fetch("icons", "tower"), tower);
    // The second icon also comes back as the tower because the fetcher ignores names; what matters
    // is that it costs a call of its own.
    EXPECT_EQ(fetcher.fetch("icons", "gate"), tower);
    EXPECT_EQ(fetcher.fetch("icons", "tower"), tower);
    EXPECT_EQ(counter.calls, 2);
    // One attempt to store per downloaded icon: the third fetch is answered from memory and does
    // not try the failed write again.
    EXPECT_EQ(broken.puts, 2);
}
