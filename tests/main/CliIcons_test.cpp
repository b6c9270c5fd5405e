// The run's icon fetcher: the disk cache under HOME answers first, curl is asked on a miss, and a
// failed download only leaves the icon out.
#include "RunQuorvel.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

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
    EXPECT_NE(r.out.find("viewBox=\"0 0 24 24\"><path id=\"cached-tower\" d=\"M0 0h24v24H0z\"/></svg>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST(CliIcons, MissingIconIsAskedOfCurlAndAFailureIsNoFailureOfTheRun) {
    TempFolder home, bin;
    const auto calls = stubCurl(bin.path());
    const auto r = runQuorvel({}, {.stdinBytes = description, .home = home.path(),
                                   .extraEnv = {"PATH=" + bin.path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("<svg"), std::string::npos);
    EXPECT_EQ(r.err, "curl: (22) stub failure\n");  // curl's own error output reaches the user
    EXPECT_EQ(readFileBytes(calls), "-sS\n-f\n--max-time\n5\nhttps://api.iconify.design/game-icons/tower.svg\n");
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / ".cache" / "quorvel" / "icons"));
}
