// The browser converts a map without a connection of its own: no name looked up, no update, report or
// sync. Chromium runs here only inside a network namespace of its own (unshare -n), under strace, and
// every connect it makes is checked.
//
// A missing Chromium fails the test rather than skipping it, since the test set-up installs it; set
// QUORVEL_SKIP_BROWSER_TESTS=1 to leave it out on a machine that cannot have it.
#include "RunQuorvel.hpp"
#include "quorvel/run/PngFileCheck.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace quorvel::testing;

namespace {

constexpr const char* chromium = "/usr/bin/chromium";

// Where a connect may go: a local socket, or the loopback addresses.
bool staysOnTheMachine(const std::string& call) {
    if (call.find("sa_family=AF_UNIX") != std::string::npos || call.find("sa_family=AF_NETLINK") != std::string::npos)
        return true;
    if (call.find("sa_family=AF_INET,") != std::string::npos) return call.find("inet_addr(\"127.") != std::string::npos;
    if (call.find("sa_family=AF_INET6") != std::string::npos) {
        if (call.find("\"::1\"") != std::string::npos) return true;
        // Chromium's IPv6 reachability probe: a datagram socket connected (no packet sent, only a route
        // asked of the kernel) to a public address. It runs when the network service starts and no
        // switch turns it off.
        return call.find("\"2001:4860:4860::8888\"") != std::string::npos &&
               call.find("sin6_port=htons(443)") != std::string::npos;
    }
    return false;
}

bool commandWorks(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

} // namespace

TEST(PngBrowserOffline, ChromiumConnectsNowhereButThisMachine) {
    if (std::getenv("QUORVEL_SKIP_BROWSER_TESTS")) GTEST_SKIP() << "QUORVEL_SKIP_BROWSER_TESTS is set";
    ASSERT_EQ(::access(chromium, X_OK), 0) << "chromium is not installed: install it (apt-get install chromium), "
                                              "or set QUORVEL_SKIP_BROWSER_TESTS=1 to leave this test out";
    ASSERT_TRUE(commandWorks("strace -V")) << "strace is not installed (apt-get install strace)";
    // Never outside a namespace without a network: as root unshare -n, otherwise as a mapped root.
    std::string isolate;
    for (const char* candidate : {"unshare -n", "unshare -rn"})
        if (commandWorks(std::string(candidate) + " true")) {
            isolate = candidate;
            break;
        }
    if (isolate.empty()) GTEST_SKIP() << "no network namespace can be made here";

    TempFolder work;
    const auto bin = work.path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(work.path() / "home");
    // The browser alone on quorvel's path; the browser's own start script needs the usual tools.
    writeFileBytes(bin / "chromium", std::string("#!/bin/sh\nPATH=/usr/bin:/bin exec ") + chromium + " \"$@\"\n");
    std::filesystem::permissions(bin / "chromium", std::filesystem::perms::owner_all);
    const auto trace = work.path() / "connects";
    const std::string command = "cd '" + work.path().string() + "' && " + isolate + " strace -f -qq -e trace=connect -o '" +
                                trace.string() +
                                // LeakSanitizer cannot work under a tracer; a sanitizer build still checks the rest.
                                "' env -i ASAN_OPTIONS=detect_leaks=0 HOME='" + (work.path() / "home").string() +
                                "' PATH='" + bin.string() + "' '" + QUORVEL_BINARY + "' '" + dataFile("keep.txt") +
                                "' out.png 2>'" + (work.path() / "stderr").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFileBytes(work.path() / "stderr");
    EXPECT_EQ(readFileBytes(work.path() / "stderr"), "Written to out.png\n");
    EXPECT_TRUE(quorvel::run::checkPngFile((work.path() / "out.png").string()));

    std::istringstream calls(readFileBytes(trace));
    int connects = 0;
    for (std::string line; std::getline(calls, line);) {
        if (line.find("connect(") == std::string::npos) continue;
        ++connects;
        EXPECT_TRUE(staysOnTheMachine(line)) << line;
    }
    // The trace saw the browser at work: it talks to its own helpers over local sockets.
    EXPECT_GT(connects, 0);
}
