/*
 * Starts small real programs through runProcess and checks what comes back: exit status, captured
 * text, a time-out mark, or no result when the program could not start. Most of the programs are
 * shell scripts that script() writes into a TestFolder, so a script lives as long as the test that
 * made it. PATH, the working folder and standard error belong to the whole test process, so a test
 * that changes one puts it back before the next runs.
 */
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/Process.hpp"
#include "platform/ProcessGone.hpp"
#include "platform/ScopedEnv.hpp"
#include "platform/TestFolder.hpp"

#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::platform;
using quorvel::testing::becomesGone;
using quorvel::testing::pidIn;
using quorvel::testing::ScopedEnv;
using quorvel::testing::TestFolder;

namespace {

// Gives the path of a runnable script. The name may lead into a folder, as "sub/tool" does, which
// must exist by then. Without the chmod the file could not be started, the case
// UnstartableProgramsFail relies on.
std::string script(const TestFolder& dir, const std::string& name, const std::string& body) {
    std::string path = dir / name;
    writeTextFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

} // namespace

TEST(Process, ArgumentsReachTheProgramUntouched) {
    // A shell would split, glob or expand these.
    auto result = runProcess({"printf", "%s|", "a b", "*", "$HOME", "; echo no", ""}, OutputMode::Capture,
                             ErrorMode::PassThrough);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitStatus, 0);
    // printf repeats its format for each of the five arguments, so the empty last one shows as the
    // second bar of "||".
    EXPECT_EQ(result->output, "a b|*|$HOME|; echo no||");
}

TEST(Process, ExitStatusAndSignals) {
    TestFolder dir;
    EXPECT_EQ(runProcess({"false"}, OutputMode::Discard, ErrorMode::Discard)->exitStatus, 1);
    EXPECT_EQ(runProcess({script(dir, "seven", "exit 7\n")}, OutputMode::Discard, ErrorMode::Discard)->exitStatus, 7);
    auto killed = runProcess({script(dir, "crash", "kill -9 $$\n")}, OutputMode::Discard, ErrorMode::Discard);
    ASSERT_TRUE(killed);
    // A death by signal is told as 128 plus its number, here 137, so the status alone does not set
    // it apart from a plain exit 137.
    EXPECT_EQ(killed->exitStatus, 128 + 9);
}

TEST(Process, UnstartableProgramsFail) {
    TestFolder dir;
    EXPECT_FALSE(runProcess({"quorvel-no-such-program-xyz"}, OutputMode::Discard, ErrorMode::Discard));
    EXPECT_FALSE(runProcess({dir / "missing"}, OutputMode::Capture, ErrorMode::Discard));
    std::string notExecutable = dir / "plain";
    writeTextFile(notExecutable, "#!/bin/sh\nexit 0\n");
    EXPECT_FALSE(runProcess({notExecutable}, OutputMode::Discard, ErrorMode::Discard));
    EXPECT_FALSE(runProcess({}, OutputMode::Discard, ErrorMode::Discard));
}

TEST(Process, BareNamesAreLookedUpOnlyInAbsoluteFoldersOfThePath) {
    // A "tool" in the working folder and in a folder under it, that leaves a mark when run.
    TestFolder work, bin;
    std::filesystem::create_directory(work / "sub");
    script(work, "tool", "touch ran\n");
    script(work, "sub/tool", "touch ran\n");
    script(bin, "tool", "echo found\n");
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    const std::string absolute = bin.path().string();
    // An empty entry (a colon at either end, or two together) traditionally means the working
    // folder, where a planted tool waits. Such entries and relative ones are passed over without
    // ending the search: in ":" + absolute + "/" the second entry still finds the tool.
    const struct {
        std::string path;
        bool found;
    } cases[] = {
        {"", false}, {":", false}, {":/usr/bin", false}, {"/usr/bin:", false}, {"/usr/bin::/bin", false},
        {".", false}, {"sub", false}, {"./sub:sub/", false},
        {"sub:" + absolute, true}, {":" + absolute + "/", true},
    };
    for (const auto& c : cases) {
        ScopedEnv path("PATH", c.path);
        auto result = runProcess({"tool"}, OutputMode::Capture, ErrorMode::Discard);
        EXPECT_EQ(result.has_value(), c.found) << "PATH=" << c.path;
        if (result) {
            EXPECT_EQ(result->output, "found\n") << "PATH=" << c.path;
        } else {
            EXPECT_EQ(result.error(), "Cannot start tool: No such file or directory");
        }
    }
    // Both planted tools would make "ran" in the folder they were started from, not beside
    // themselves, so this one check covers both.
    EXPECT_FALSE(std::filesystem::exists(work / "ran"));
    // Without PATH, the system's own folders.
    ScopedEnv noPath("PATH", std::nullopt);
    EXPECT_EQ(runProcess({"true"}, OutputMode::Discard, ErrorMode::Discard)->exitStatus, 0);
    // An ASSERT that failed above would return past this line and leave later tests in a deleted
    // folder; the checks in between are therefore EXPECTs.
    std::filesystem::current_path(previous);
}

TEST(Process, StandardInputIsEmptyAndClosed) {
    // cat would wait forever on an open input.
    auto result = runProcess({"cat"}, OutputMode::Capture, ErrorMode::PassThrough);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitStatus, 0);
    EXPECT_EQ(result->output, "");
}

TEST(Process, LargeOutputOnBothStreamsDoesNotBlock) {
    TestFolder dir;
    // Far more than a pipe holds, on both streams at once.
    std::string body = "i=0; while [ $i -lt 2000 ]; do echo 0123456789012345678901234567890123456789012345678901234567890123456789; "
                       "echo 0123456789012345678901234567890123456789012345678901234567890123456789 >&2; i=$((i+1)); done\n";
    std::string noisy = script(dir, "noisy", body);
    testing::internal::CaptureStderr();
    auto result = runProcess({noisy}, OutputMode::Capture, ErrorMode::PassThrough);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result);
    // Each line is 70 digits and a newline, so 142000 bytes per stream. If the output were read
    // only after the program ended, the script would block on a full pipe and never end.
    EXPECT_EQ(result->output.size(), 2000u * 71);
    EXPECT_EQ(err.size(), 2000u * 71);
    auto quiet = runProcess({noisy}, OutputMode::Discard, ErrorMode::Discard);
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->output, "");
}

TEST(Process, StandardErrorPassesThroughOrIsDiscarded) {
    TestFolder dir;
    std::string both = script(dir, "both", "echo out; echo err >&2\n");
    testing::internal::CaptureStderr();
    auto passed = runProcess({both}, OutputMode::Capture, ErrorMode::PassThrough);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "err\n");
    EXPECT_EQ(passed->output, "out\n");
    testing::internal::CaptureStderr();
    auto discarded = runProcess({both}, OutputMode::Capture, ErrorMode::Discard);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(discarded->output, "out\n");
}

TEST(Process, OutputAsTextNormalisesLinesAndBadBytes) {
    EXPECT_EQ(outputAsText(""), "");
    EXPECT_EQ(outputAsText("a"), "a\n");
    EXPECT_EQ(outputAsText("a\r\nb\rc\n\n"), "a\nb\nc\n\n");
    // The byte ff occurs nowhere in UTF-8; it becomes U+FFFD, which takes the three bytes ef bf
    // bd.
    EXPECT_EQ(outputAsText("x\xff"), "x\xef\xbf\xbd\n");
}

namespace {

// Short, but long enough for a loaded machine to start a shell script and its child.
const ProcessOptions shortLimit{.timeLimit = std::chrono::seconds(1), .ownProcessGroup = true};

} // namespace

TEST(ProcessTimeLimit, AProgramPastItsLimitIsKilledWithEverythingItStarted) {
    TestFolder dir;
    // The program prints, starts a child of its own, and waits for ever.
    std::string hang = script(dir, "hang", "echo started\nsleep 1000 &\necho $! > '" + dir / "child" + "'\nwait\n");
    // Capture is the harder mode: the sleep inherits the output pipe and holds it open, so killing
    // the shell alone would leave a reader waiting for the end of output.
    for (OutputMode mode : {OutputMode::Discard, OutputMode::Capture}) {
        auto result = runProcess({hang}, mode, ErrorMode::Discard, shortLimit);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->timedOut);
        EXPECT_EQ(result->exitStatus, 128 + 9);
        EXPECT_EQ(result->output, mode == OutputMode::Capture ? "started\n" : "");
        const pid_t child = pidIn(dir / "child");
        // A missing file gives 0, and since /proc/0/stat does not exist, becomesGone(0) would be
        // true and prove nothing.
        ASSERT_GT(child, 0);
        EXPECT_TRUE(becomesGone(child)) << "the program's own child outlived it";
        // Otherwise the second round could read the first round's child, long gone, and pass by
        // mistake.
        std::filesystem::remove(dir / "child");
    }
}

TEST(ProcessTimeLimit, AProgramWithinItsLimitEndsAsUsual) {
    TestFolder dir;
    std::string seven = script(dir, "seven", "echo out\nexit 7\n");
    for (OutputMode mode : {OutputMode::Discard, OutputMode::Capture}) {
        auto result = runProcess({seven}, mode, ErrorMode::Discard,
                                 ProcessOptions{.timeLimit = std::chrono::minutes(5), .ownProcessGroup = true});
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->timedOut);
        EXPECT_EQ(result->exitStatus, 7);
        EXPECT_EQ(result->output, mode == OutputMode::Capture ? "out\n" : "");
    }
}

TEST(ProcessTimeLimit, OwnProcessGroupOnlyWhenAsked) {
    TestFolder dir;
    // Its pid and its process group: field 5 of /proc/<pid>/stat.
    std::string group = script(dir, "group", "printf '%s %s' $$ $(cut -d' ' -f5 /proc/$$/stat)\n");
    // A group's number is the pid of its leader, so equal numbers mean the program leads its own.
    // $$ names the script's shell even inside $( ), and cutting at spaces works because the name
    // in field 2 has none.
    auto own = runProcess({group}, OutputMode::Capture, ErrorMode::Discard, ProcessOptions{.ownProcessGroup = true});
    ASSERT_TRUE(own);
    auto space = own->output.find(' ');
    ASSERT_NE(space, std::string::npos);
    EXPECT_EQ(own->output.substr(0, space), own->output.substr(space + 1));
    auto shared = runProcess({group}, OutputMode::Capture, ErrorMode::Discard);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->output.substr(shared->output.find(' ') + 1), std::to_string(::getpgrp()));
}
