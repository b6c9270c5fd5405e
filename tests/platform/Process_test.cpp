#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/Process.hpp"
#include "platform/TestFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quorvel::platform;
using quorvel::testing::TestFolder;

namespace {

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
    EXPECT_EQ(result->output, "a b|*|$HOME|; echo no||");
}

TEST(Process, ExitStatusAndSignals) {
    TestFolder dir;
    EXPECT_EQ(runProcess({"false"}, OutputMode::Discard, ErrorMode::Discard)->exitStatus, 1);
    EXPECT_EQ(runProcess({script(dir, "seven", "exit 7\n")}, OutputMode::Discard, ErrorMode::Discard)->exitStatus, 7);
    auto killed = runProcess({script(dir, "crash", "kill -9 $$\n")}, OutputMode::Discard, ErrorMode::Discard);
    ASSERT_TRUE(killed);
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
    EXPECT_EQ(outputAsText("x\xff"), "x\xef\xbf\xbd\n");
}
