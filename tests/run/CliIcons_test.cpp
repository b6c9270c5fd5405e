// The run's icon fetcher: the disk cache under HOME answers first, curl is asked on a miss, and a
// failed download only leaves the icon out.
#include "RunQuorvel.hpp"

#include "quorvel/icons/IconIds.hpp"

#include <sys/stat.h>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::testing;

namespace {

const std::string description =
    "import sets/game-icons as g\n"
    "map dungeon \"Icons\"\n"
    "\n"
    "room hall 4x4 pos: 0,0\n"
    "  g.tower: 1\n";

// A curl stand-in first on PATH that records its arguments and fails like an HTTP error.
std::filesystem::path stubCurl(const std::filesystem::path& folder) {
    const auto script = folder / "curl";
    writeFileBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + (folder / "calls").string() +
                               "\"\necho 'curl: (22) stub failure' >&2\nexit 22\n");
    ::chmod(script.c_str(), 0755);
    return folder / "calls";
}

// A curl stand-in that answers every URL with an icon of its own: a path whose id is the URL with
// every character other than a letter or digit replaced by "-", then the status 200 as curl writes it
// when asked. Appends each URL it is given to "urls".
std::filesystem::path answeringCurl(const std::filesystem::path& folder) {
    const auto script = folder / "curl";
    writeFileBytes(script, "#!/bin/sh\nfor a; do url=$a; done\nprintf '%s\\n' \"$url\" >> \"" +
                               (folder / "urls").string() +
                               "\"\nid=$(printf '%s' \"$url\" | tr -c 'a-zA-Z0-9' '-')\n"
                               "printf '<svg viewBox=\"0 0 1 1\"><path id=\"%s\"/></svg>\\n200' \"$id\"\n");
    ::chmod(script.c_str(), 0755);
    return folder / "urls";
}

std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

TEST(CliIcons, CachedIconIsEmbeddedWithoutADownload) {
    TempFolder home, bin;
    const auto calls = stubCurl(bin.path());
    const auto cache = home.path() / ".cache" / "quorvel" / "icons";
    std::filesystem::create_directories(cache);
    writeFileBytes(cache / "game-icons__tower.svg", "0 0 24 24\n<path id=\"cached-tower\" d=\"M0 0h24v24H0z\"/>");
    const auto r = runQuorvel({}, {.stdinBytes = description, .home = home.path(),
                                   .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0) << r.err;
    // Drawn with ids of its own; the cache keeps the icon as stored.
    const std::string own = quorvel::icons::IconIds::prefixFor("game-icons", "tower");
    EXPECT_THAT(r.out,
        HasSubstr("viewBox=\"0 0 24 24\"><path id=\"" + own + "cached-tower\" d=\"M0 0h24v24H0z\"/></svg>"));
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST(CliIcons, MissingIconIsAskedOfCurlAndAFailureIsNoFailureOfTheRun) {
    TempFolder home, bin;
    const auto calls = stubCurl(bin.path());
    const auto r = runQuorvel({}, {.stdinBytes = description, .home = home.path(),
                                   .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, HasSubstr("<svg"));
    EXPECT_EQ(r.err, "curl: (22) stub failure\n");  // curl's own error output reaches the user
    EXPECT_EQ(readFileBytes(calls),
              "-q\n-sS\n-f\n--max-time\n5\n--connect-timeout\n3\n--max-filesize\n1048576\n--proto\n=https\n"
              "--proto-redir\n=https\n--write-out\n\n%{http_code}\nhttps://api.iconify.design/game-icons/tower.svg\n");
    EXPECT_FALSE(std::filesystem::exists(home.path() / ".cache"));
}

TEST(CliIcons, TheCacheFolderIsMadeOnlyToStoreAnIcon) {
    const std::string noIcons = "map dungeon \"Plain\"\n\nroom hall 4x4 pos: 0,0\n";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string input;
        bool stored;
    } cases[] = {
        {"the usage text", {"--help"}, "", false},
        {"a map without icons", {}, noIcons, false},
        {"a map whose icon is downloaded", {}, description, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home, bin;
        answeringCurl(bin.path());
        const auto r = runQuorvel(c.arguments, {.stdinBytes = c.input, .home = home.path(),
                                                .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(std::filesystem::exists(home.path() / ".cache"), c.stored);
        if (c.stored) {
            EXPECT_TRUE(std::filesystem::exists(home.path() / ".cache" / "quorvel" / "icons" / "game-icons__tower.svg"));
        }
    }
}

TEST(CliIcons, EveryUseOfAMissingIconCostsOneDownloadAttempt) {
    TempFolder home, bin;
    const auto calls = stubCurl(bin.path());
    std::string many = description;
    for (int use = 1; use < 2000; ++use) many += "  g.tower: 1\n";
    const auto r = runQuorvel({}, {.stdinBytes = many, .home = home.path(),
                                   .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "curl: (22) stub failure\n");
    // One run of curl: its arguments, the URL last, recorded once.
    const std::string args = readFileBytes(calls);
    EXPECT_TRUE(args.starts_with("-q\n")) << args;
    EXPECT_EQ(args.find("https://api.iconify.design/game-icons/tower.svg\n"),
              args.size() - std::string("https://api.iconify.design/game-icons/tower.svg\n").size());
    EXPECT_EQ(args.find("-q\n", 1), std::string::npos) << args;
    // Every use still draws its placeholder.
    std::size_t placeholders = 0;
    for (std::size_t at = r.out.find(">tower</text>"); at != std::string::npos; at = r.out.find(">tower</text>", at + 1))
        ++placeholders;
    EXPECT_EQ(placeholders, 2000u);
}

TEST(CliIcons, PlantedCacheFilesAreNotEmbedded) {
    const std::string outsideIcon = "0 0 24 24\n<path id=\"outside-the-cache\"/>";
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path& file, const std::filesystem::path& outside)> plant;
        const char* planted;  // what must not reach the picture
    } cases[] = {
        {"view box breaking out of its attribute",
         [](auto& file, auto&) { writeFileBytes(file, "0 0 24 24\" onload=\"alert(1)\n<path id=\"planted\"/>"); },
         "onload"},
        {"symbolic link to a file outside the cache",
         [](auto& file, auto& outside) { std::filesystem::create_symlink(outside, file); }, "outside-the-cache"},
        {"file above the icon bound",
         [](auto& file, auto&) {
             writeFileBytes(file, "0 0 24 24\n<g id=\"oversized\">" + std::string(std::size_t{1} << 20, ' ') + "</g>");
         },
         "oversized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home, bin;
        stubCurl(bin.path());
        const auto cache = home.path() / ".cache" / "quorvel" / "icons";
        std::filesystem::create_directories(cache);
        writeFileBytes(home.path() / "outside.svg", outsideIcon);
        c.plant(cache / "game-icons__tower.svg", home.path() / "outside.svg");
        const auto r = runQuorvel({}, {.stdinBytes = description, .home = home.path(),
                                       .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, Not(HasSubstr(c.planted)));
        // A miss: asked of curl, which fails here, so the placeholder is drawn.
        EXPECT_EQ(r.err, "curl: (22) stub failure\n");
        EXPECT_THAT(r.out, HasSubstr(">tower</text>"));
        EXPECT_EQ(readFileBytes(home.path() / "outside.svg"), outsideIcon);
    }
}

TEST(CliIcons, PlantedCacheFileIsReplacedByTheDownload) {
    TempFolder home, bin;
    const auto urls = answeringCurl(bin.path());
    const auto cache = home.path() / ".cache" / "quorvel" / "icons";
    std::filesystem::create_directories(cache);
    writeFileBytes(cache / "game-icons__tower.svg", "0 0 24 24\" onload=\"alert(1)\n<g/>");
    const auto r = runQuorvel({}, {.stdinBytes = description, .home = home.path(),
                                   .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string id = "https---api-iconify-design-game-icons-tower-svg";
    const std::string own = quorvel::icons::IconIds::prefixFor("game-icons", "tower");
    EXPECT_THAT(r.out, HasSubstr("viewBox=\"0 0 1 1\"><path id=\"" + own + id + "\"/></svg>"));
    EXPECT_THAT(r.out, Not(HasSubstr("onload")));
    EXPECT_EQ(readFileBytes(cache / "game-icons__tower.svg"), "0 0 1 1\n<path id=\"" + id + "\"/>");
    EXPECT_EQ(lineCount(readFileBytes(urls)), 1u);
}

TEST(CliIcons, TwoIconsNeverShareACacheFile) {
    // Set "a__b" with name "c" and set "a" with name "b__c" were both kept in a__b__c.svg, so whichever
    // came second was drawn with the first one's picture.
    const std::string both =
        "import sets/a__b as p\n"
        "import sets/a as q\n"
        "map dungeon \"Icons\"\n"
        "\n"
        "room hall 4x4 pos: 0,0\n"
        "  p.c: 1\n"
        "  q.b__c: 1\n";
    TempFolder home, bin;
    const auto urls = answeringCurl(bin.path());
    const auto r = runQuorvel({}, {.stdinBytes = both, .home = home.path(),
                                   .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0) << r.err;
    // "a" + "b__c" gets its own picture and keeps the plain cache name; "a__b" + "c", which the cache
    // cannot tell apart from it, is no icon.
    EXPECT_THAT(r.out,
        HasSubstr("<path id=\"" + quorvel::icons::IconIds::prefixFor("a", "b__c") +
                         "https---api-iconify-design-a-b--c-svg\"/>"));
    EXPECT_THAT(r.out, Not(HasSubstr("https---api-iconify-design-a--b-c-svg")));
    EXPECT_THAT(r.out, HasSubstr(">c</text>"));
    EXPECT_EQ(readFileBytes(urls), "https://api.iconify.design/a/b__c.svg\n");
    const auto cache = home.path() / ".cache" / "quorvel" / "icons";
    EXPECT_EQ(readFileBytes(cache / "a__b__c.svg"), "0 0 1 1\n<path id=\"https---api-iconify-design-a-b--c-svg\"/>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 1);
}
