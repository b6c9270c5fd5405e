// A captured output can be bounded: what a program writes beyond the limit is never held in memory.
#include "quorvel/platform/Process.hpp"

#include <gtest/gtest.h>

using namespace quorvel::platform;

TEST(ProcessOutputLimit, OutputUpToTheLimitIsKeptWhole) {
    for (std::size_t limit : {5u, 6u, 100u}) {
        auto result = runProcess({"printf", "%s", "hello"}, OutputMode::Capture, ErrorMode::PassThrough, ProcessOptions{.outputLimit = limit});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->output, "hello");
        EXPECT_FALSE(result->outputCut) << limit;
    }
}

TEST(ProcessOutputLimit, OutputBeyondTheLimitIsCutAndTheProgramStopped) {
    auto small = runProcess({"printf", "%s", "hello"}, OutputMode::Capture, ErrorMode::PassThrough, ProcessOptions{.outputLimit = 4});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->output, "hell");
    EXPECT_TRUE(small->outputCut);
    // A program that would write for ever ends on the closed pipe.
    auto endless = runProcess({"yes"}, OutputMode::Capture, ErrorMode::Discard, ProcessOptions{.outputLimit = 100000});
    ASSERT_TRUE(endless);
    EXPECT_TRUE(endless->outputCut);
    EXPECT_EQ(endless->output.size(), 100000u);
    EXPECT_EQ(endless->output.substr(0, 4), "y\ny\n");
    EXPECT_NE(endless->exitStatus, 0);
}
