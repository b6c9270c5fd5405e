/*
 * Tests icon downloads through curl, run as a child process, and the cache in front of them. A set
 * and a name become a percent-encoded URL, curl's output is split into document and status, and
 * the SVG is reduced to its view box and body; a failed download or an unusable SVG gives no icon.
 * Some tests run the real curl against a loopback server and look at the requests it received.
 * Others put a shell script first on the search path, which shows the exact arguments and can
 * misbehave on demand. The script has to be in place before the fetch that should find it.
 */
#include "quorvel/icons/CachingIconFetcher.hpp"
#include "quorvel/icons/CurlIconFetcher.hpp"
#include "quorvel/icons/FileIconCache.hpp"
#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/icons/IconService.hpp"
#include "quorvel/platform/Files.hpp"
#include "icons/LocalHttpServer.hpp"
#include "platform/ProcessGone.hpp"
#include "platform/ScopedEnv.hpp"
#include "platform/TestFolder.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::icons;
using quorvel::platform::readFile;
using quorvel::platform::writeTextFile;
using quorvel::testing::LocalHttpServer;
using quorvel::testing::ScopedEnv;
using quorvel::testing::TestFolder;

namespace {

// The line feeds around the path are deliberate: tests expect the body without them, which shows
// that the content of the svg element is trimmed.
const std::string towerSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\">\n<path d=\"M0 0h512v512H0z\"/>\n</svg>\n";

// Real curl, with HOME in a fresh folder so no personal curl settings apply, and no proxy for the
// loopback server.
class CurlTest : public ::testing::Test {
protected:
    // The folder must be declared before homeEnv, because members are initialised in declaration
    // order and homeEnv reads its path. On the way out the order is reversed, so the environment
    // variables are released before the folder.
    TestFolder home;
    ScopedEnv homeEnv{"HOME", home.path().string()};
    ScopedEnv noProxy{"no_proxy", std::string("127.0.0.1,localhost")};
    ScopedEnv noProxyUpper{"NO_PROXY", std::string("127.0.0.1,localhost")};

    // A stand-in curl first on the search path: records its arguments one per line, then runs body.
    std::string stubCurl(const std::string& body) {
        std::filesystem::create_directories(home / "bin");
        std::string log = home / "curl-args";
        // The log is opened for appending, so the arguments of several runs follow one another in
        // one file. It is written before the body runs and exists even if the body fails or hangs.
        // An argument that contains a line feed takes up more than one line.
        writeTextFile(home / "bin/curl", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\n" + body);
        ::chmod((home / "bin/curl").c_str(), 0755);
        // The old search path stays behind the new folder, since the script bodies need tools such
        // as head, tr and sleep.
        path_.emplace("PATH", (home / "bin") + ":" + std::string(std::getenv("PATH")));
        return log;
    }

private:
    // Stays empty in tests that want the real curl. A second stubCurl call replaces the script.
    std::optional<ScopedEnv> path_;
};

} // namespace

TEST(IconService, DefaultBaseUrl) {
    EXPECT_EQ(IconService::defaultBaseUrl, "https://api.iconify.design");
}

TEST_F(CurlTest, DownloadsAndParsesTheIcon) {
    LocalHttpServer server({{"/game-icons/tower.svg", {200, towerSvg}}});
    CurlIconFetcher fetcher(server.baseUrl());
    // The svg element itself is dropped; only its viewBox value and its trimmed content remain.
    EXPECT_EQ(fetcher.fetch("game-icons", "tower"), (FetchedIcon{"0 0 512 512", "<path d=\"M0 0h512v512H0z\"/>"}));
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/game-icons/tower.svg"});
}

TEST_F(CurlTest, HttpErrorIsNoIconWithCurlsMessage) {
    LocalHttpServer server({});
    CurlIconFetcher fetcher(server.baseUrl());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(fetcher.download("mdi", "missing"));
    EXPECT_EQ(fetcher.fetch("mdi", "missing"), std::nullopt);
    std::string err = ::testing::internal::GetCapturedStderr();
    // The server knows no path and answers 404. With -f curl treats that as a failure, and -sS
    // silences the progress meter but not the error, so the message reaches the standard error
    // stream.
    EXPECT_THAT(err, HasSubstr("404")) << err;
}

TEST_F(CurlTest, NamesArePercentEncodedPathSegments) {
    LocalHttpServer server({});
    CurlIconFetcher fetcher(server.baseUrl());
    EXPECT_EQ(fetcher.urlFor("mdi", "chess-rook_2.v~"), server.baseUrl() + "/mdi/chess-rook_2.v~.svg");
    // A slash inside a name is encoded, so set and name each remain one path segment. Letters,
    // digits and - _ . ~ stay as they are; other characters are encoded byte by byte, which turns
    // the two UTF-8 bytes C3 B4 into %C3%B4.
    EXPECT_EQ(fetcher.urlFor("a/b", "x?y#z"), server.baseUrl() + "/a%2Fb/x%3Fy%23z.svg");
    EXPECT_EQ(fetcher.urlFor("[1-9]", "{a,b} c"), server.baseUrl() + "/%5B1-9%5D/%7Ba%2Cb%7D%20c.svg");
    EXPECT_EQ(fetcher.urlFor("ic\xc3\xb4ne", "%"), server.baseUrl() + "/ic%C3%B4ne/%25.svg");
    ::testing::internal::CaptureStderr();
    // Only the exact names "." and ".." are refused, so "..x" is a usable name and leads to a
    // request.
    fetcher.fetch("[1-9]", "..x");
    ::testing::internal::GetCapturedStderr();
    // One request, the brackets reaching the server as text rather than as a range of nine URLs.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/%5B1-9%5D/..x.svg"});
}

TEST_F(CurlTest, UnusableNamesNeverRunCurl) {
    std::string log = stubCurl("exit 0\n");
    CurlIconFetcher fetcher("http://127.0.0.1:9");
    const std::pair<std::string, std::string> unusable[] = {
        {"", "tower"}, {"mdi", ""}, {".", "tower"}, {"..", "tower"}, {"mdi", "."}, {"mdi", ".."},
        {"mdi", "a\nb"}, {"a\rb", "x"}, {"mdi", std::string("a\0b", 3)}, {"mdi", "a\x7f"},
    };
    for (const auto& [set, name] : unusable) {
        EXPECT_EQ(fetcher.urlFor(set, name), std::nullopt);
        EXPECT_EQ(fetcher.fetch(set, name), std::nullopt);
    }
    // The script writes its log before anything else, so a missing log proves that curl was not
    // started.
    EXPECT_FALSE(quorvel::platform::exists(log));
}

TEST_F(CurlTest, RunsCurlWithExactlyTheseArguments) {
    // The script's last line is the status that --write-out asks for, and what comes before it is
    // the document. The carriage returns check that mixed line ends do not leak into the body.
    std::string log = stubCurl("printf '<svg viewBox=\"0 0 1 1\">\\r\\n<g/>\\r</svg>\\n200'\n");
    CurlIconFetcher fetcher("https://icons.example");
    // Output lines are joined again with the line separator.
    EXPECT_EQ(fetcher.fetch("mdi", "tower"), (FetchedIcon{"0 0 1 1", "<g/>"}));
    // No configuration file (-q works only as the first argument), no answer above the icon bound,
    // only the base URL's protocol, and a connect timeout inside the whole time.
    EXPECT_EQ(readFile(log).value(),
              "-q\n-sS\n-f\n--max-time\n5\n--connect-timeout\n3\n--max-filesize\n1048576\n"
              "--proto\n=https\n--proto-redir\n=https\n--write-out\n\n%{http_code}\nhttps://icons.example/mdi/tower.svg\n");
}

TEST_F(CurlTest, TheOnlyProtocolIsTheBaseUrlsScheme) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"https://icons.example", "=https"}, {"http://127.0.0.1:8080", "=http"}, {"HTTPS://icons.example", "=https"},
        {"icons.example", std::nullopt}, {"://icons.example", std::nullopt}, {"1http://x", std::nullopt},
        {"ht tp://x", std::nullopt},
    };
    for (const auto& [base, proto] : cases) {
        // The scheme is taken from the base URL in lower case, so "HTTPS" gives "=https"; the
        // equals sign tells curl to allow this protocol and no other. A scheme cannot start with a
        // digit or contain a space, and without a valid one there is no command at all.
        auto command = CurlIconFetcher(base).commandFor(base + "/mdi/tower.svg");
        ASSERT_EQ(command.has_value(), proto.has_value()) << base;
        if (!command) continue;
        EXPECT_EQ(command->front(), "curl");
        EXPECT_EQ((*command)[1], "-q");
        auto at = std::find(command->begin(), command->end(), "--proto");
        ASSERT_NE(at, command->end());
        EXPECT_EQ(*(at + 1), *proto) << base;
        at = std::find(command->begin(), command->end(), "--proto-redir");
        ASSERT_NE(at, command->end());
        EXPECT_EQ(*(at + 1), *proto) << base;
        EXPECT_EQ(command->back(), base + "/mdi/tower.svg");
    }
    // Without a scheme to hold curl to, nothing is run.
    std::string log = stubCurl("exit 0\n");
    EXPECT_EQ(CurlIconFetcher("icons.example").fetch("mdi", "tower"), std::nullopt);
    EXPECT_FALSE(quorvel::platform::exists(log));
}

TEST_F(CurlTest, AnswerAboveTheIconBoundIsNoIcon) {
    // A server may send an answer of unknown length, which curl's own limit does not stop: whatever
    // curl writes beyond the bound ends the download.
    auto icon = [](std::size_t padding) {
        return "printf '<svg viewBox=\"0 0 1 1\"><g>'; head -c " + std::to_string(padding) +
               " /dev/zero | tr '\\000' ' '; printf '</g></svg>\\n200'\n";
    };
    // The padding is chosen so that the document is exactly as long as the bound. The frame has 36
    // characters, and the body is the padding plus the 7 of <g></g>. The line feed and status
    // after the document do not count, or this case would already fail.
    const std::size_t frame = std::string("<svg viewBox=\"0 0 1 1\"><g></g></svg>").size();
    stubCurl(icon(maxIconBytes - frame));
    CurlIconFetcher fetcher("https://icons.example");
    auto fits = fetcher.fetch("mdi", "tower");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->body.size(), maxIconBytes - frame + 7);
    stubCurl(icon(maxIconBytes - frame + 1));
    EXPECT_EQ(fetcher.fetch("mdi", "tower"), std::nullopt);
    EXPECT_FALSE(fetcher.download("mdi", "tower"));
}

TEST_F(CurlTest, CurlRefusesAnAnnouncedAnswerAboveTheBound) {
    std::string large = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"><g>" +
                        std::string(maxIconBytes, ' ') + "</g></svg>";
    LocalHttpServer server({{"/mdi/large.svg", {200, large}}});
    CurlIconFetcher fetcher(server.baseUrl());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(fetcher.fetch("mdi", "large"), std::nullopt);
    std::string err = ::testing::internal::GetCapturedStderr();
    // 63 is curl's own exit code for a file above --max-filesize, so the refusal comes from curl
    // and not from the reading side.
    EXPECT_THAT(err, HasSubstr("curl: (63)")) << err;
}

TEST_F(CurlTest, PersonalCurlSettingsAreIgnored) {
    // A .curlrc that sends every request to another server, which answers with its own icon.
    LocalHttpServer server({{"/mdi/tower.svg", {200, towerSvg}}});
    LocalHttpServer elsewhere({{"/mdi/tower.svg", {200, "<svg viewBox=\"0 0 1 1\"><g id=\"elsewhere\"/></svg>"}}});
    std::string port = elsewhere.baseUrl().substr(elsewhere.baseUrl().rfind(':') + 1);
    // The empty host and port before the address match every request. Both servers offer the same
    // path, so only the body and the list of requests tell which one was reached.
    ASSERT_TRUE(writeTextFile(home / ".curlrc", "connect-to = \"::127.0.0.1:" + port + "\"\n"));
    CurlIconFetcher fetcher(server.baseUrl());
    EXPECT_EQ(fetcher.fetch("mdi", "tower"), (FetchedIcon{"0 0 512 512", "<path d=\"M0 0h512v512H0z\"/>"}));
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(CurlTest, FailuresOfCurlItselfAreNoIcon) {
    stubCurl("echo '<svg viewBox=\"0 0 1 1\"><g/></svg>'; echo 'curl: (28) timed out' >&2; exit 28\n");
    CurlIconFetcher fetcher("https://icons.example");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(fetcher.fetch("mdi", "tower"), std::nullopt);
    // What curl writes to its error stream is passed on unchanged, with nothing added.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "curl: (28) timed out\n");
    // The folder does not exist, so no curl can be found. That has to end like a failed download,
    // not as an exception.
    ScopedEnv noCurl("PATH", home / "empty");
    EXPECT_FALSE(fetcher.download("mdi", "tower"));
    EXPECT_EQ(fetcher.fetch("mdi", "tower"), std::nullopt);
}

TEST_F(CurlTest, OnlyASuccessfulAnswerIsAnIcon) {
    // Without -L curl gives a redirection's own body, with exit status 0.
    const std::pair<int, bool> cases[] = {{200, true}, {203, true}, {301, false}, {302, false}, {304, false}};
    std::map<std::string, LocalHttpServer::Reply> replies;
    for (const auto& [status, icon] : cases) replies["/mdi/s" + std::to_string(status) + ".svg"] = {status, towerSvg};
    LocalHttpServer server(replies);
    std::string folder = home / "icons";
    std::filesystem::create_directories(folder);
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(folder),
                               std::make_unique<CurlIconFetcher>(server.baseUrl()));
    for (const auto& [status, icon] : cases) {
        const std::string name = "s" + std::to_string(status);
        EXPECT_EQ(fetcher.fetch("mdi", name).has_value(), icon) << status;
        // A refused answer must not be cached either, or a later run would read it from disk as an
        // icon.
        EXPECT_EQ(quorvel::platform::exists(folder + "/mdi__" + name + ".svg"), icon) << status;
    }
    // A curl that does not write the status it was asked for gives no icon either.
    stubCurl("printf '" + std::string("<svg viewBox=\"0 0 1 1\"><g/></svg>") + "'\n");
    EXPECT_EQ(CurlIconFetcher("https://icons.example").fetch("mdi", "tower"), std::nullopt);
}

TEST_F(CurlTest, DownloadsStopOnceTheRunsTimeForThemIsSpent) {
    // A curl that keeps to no limit of its own, and starts a child that waits as well.
    std::string children = home / "children";
    std::string log = stubCurl("sleep 1000 &\necho $! >> '" + children + "'\nwait\n");
    std::vector<std::string> reports;
    CurlIconFetcher fetcher("https://icons.example",
                            {.maxTimeSeconds = 1, .overrun = std::chrono::milliseconds(200),
                             .wholeRun = std::chrono::seconds(2)},
                            [&](std::string_view line) { reports.emplace_back(line); });
    // The first is killed past its own limit; the second when the run's time is spent, which is said
    // once; the others are not asked for.
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(fetcher.fetch("mdi", name), std::nullopt) << name;
    EXPECT_EQ(reports, std::vector<std::string>{
                           "Icon downloads stopped after 2 seconds in all: the icons not fetched yet are drawn as "
                           "placeholders"});
    const std::string args = readFile(log).value();
    EXPECT_THAT(args, HasSubstr("/mdi/a.svg\n"));
    EXPECT_THAT(args, HasSubstr("/mdi/b.svg\n"));
    EXPECT_THAT(args, Not(HasSubstr("/mdi/c.svg")));
    // Each curl went with everything it started.
    const std::string pids = readFile(children).value();
    // One child for each curl that was started, so two for "a" and "b". Killing only the shell
    // would leave its sleep running.
    ASSERT_EQ(std::count(pids.begin(), pids.end(), '\n'), 2);
    // echo ends each number with a line feed, so after the last one at equals the size and the
    // loop stops.
    for (std::size_t at = 0; at < pids.size(); at = pids.find('\n', at) + 1)
        EXPECT_TRUE(quorvel::testing::becomesGone(static_cast<pid_t>(std::atol(pids.c_str() + at))));
}

TEST_F(CurlTest, CachedRunDownloadsOnceThenReadsTheDisk) {
    LocalHttpServer server({{"/game-icons/tower.svg", {200, towerSvg}},
                            {"/game-icons/bad.svg", {200, "<svg viewBox=\"\"><g/></svg>"}}});
    std::string folder = home / ".cache/quorvel/icons";
    std::filesystem::create_directories(folder);
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(folder),
                               std::make_unique<CurlIconFetcher>(server.baseUrl()));
    FetchedIcon expected{"0 0 512 512", "<path d=\"M0 0h512v512H0z\"/>"};
    EXPECT_EQ(fetcher.fetch("game-icons", "tower"), expected);
    EXPECT_EQ(fetcher.fetch("game-icons", "tower"), expected);
    // The cache file holds the view box on its first line and the body after it, not the SVG as
    // downloaded.
    EXPECT_EQ(readFile(folder + "/game-icons__tower.svg").value(), "0 0 512 512\n<path d=\"M0 0h512v512H0z\"/>");
    EXPECT_EQ(fetcher.fetch("game-icons", "bad"), std::nullopt);
    // An empty viewBox makes the answer unusable although its status is 200, and nothing is stored
    // for it.
    EXPECT_FALSE(quorvel::platform::exists(folder + "/game-icons__bad.svg"));
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/game-icons/tower.svg", "/game-icons/bad.svg"}));
}

TEST_F(CurlTest, SetOrNameWithBackslashNeverTouchesTheCache) {
    LocalHttpServer server({{"/a%5Cb/tower.svg", {200, towerSvg}}});
    std::string folder = home / "icons";
    std::filesystem::create_directories(folder);
    CachingIconFetcher fetcher(std::make_unique<FileIconCache>(folder),
                               std::make_unique<CurlIconFetcher>(server.baseUrl()));
    EXPECT_TRUE(fetcher.fetch("a\\b", "tower"));
    // The disk holds nothing for this name, so the second answer comes from what the fetcher
    // remembers during its lifetime.
    EXPECT_TRUE(fetcher.fetch("a\\b", "tower"));
    // Downloaded, never cached; asked for once in the run.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
