// Delivering the picture: standard output, an SVG file, and the failures of both.
#include "RunQuorvel.hpp"

#include "quorvel/run/Cli.hpp"
#include "quorvel/run/RunFailure.hpp"

#include <gtest/gtest.h>

using quorvel::run::Cli;
using quorvel::run::RunFailure;
using namespace quorvel::testing;

// Calls Cli's output functions directly, without starting the program. Success must leave exactly
// the given text in the file and one "Written to" line on standard error; failure must throw a
// RunFailure and leave standard error empty. The check that output and input are different files
// is tried on its own, with an absent path standing for a standard stream.
TEST(CliOutput, FileGetsTheTextExactlyThenWrittenTo) {
    TempFolder dir;
    const auto path = (dir.path() / "m.svg").string();
    writeFileBytes(path, std::string(5000, 'x'));  // an existing file is emptied first
    ::testing::internal::CaptureStderr();
    Cli::writeOutput("<svg>\r\n</svg>", path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Written to " + path + "\n");
    EXPECT_EQ(readFileBytes(path), "<svg>\r\n</svg>");
}

TEST(CliOutput, FileThatCannotBeWrittenIsAFailureWithoutWrittenTo) {
    TempFolder dir;
    std::filesystem::create_directory(dir.path() / "folder");
    // The three paths fail for different reasons: no parent folder, a folder in the file's place,
    // and a device that opens normally but refuses the data, so errors must be noticed after
    // opening too.
    for (const auto& path : {dir.path() / "missing" / "m.svg", dir.path() / "folder", std::filesystem::path("/dev/full")}) {
        ::testing::internal::CaptureStderr();
        try {
            Cli::writeOutput("<svg/>", path.string());
            ADD_FAILURE() << "no failure for " << path;
        } catch (const RunFailure& failure) {
            // Only the part up to the colon is fixed here; the system's reason follows it.
            EXPECT_EQ(std::string(failure.what()).rfind("Cannot write " + path.string() + ": ", 0), 0u)
                << failure.what();
        }
        // The capture has to be ended on each round, before the next one starts.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST(CliOutput, OutputOverTheInputIsRefused) {
    TempFolder dir;
    const auto input = (dir.path() / "map.txt").string();
    writeFileBytes(input, "map dungeon\n");
    try {
        Cli::refuseOutputOverInput(input, input);
        ADD_FAILURE() << "no failure";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Output '" + input + "' is the input file; choose another output");
    }
    EXPECT_NO_THROW(Cli::refuseOutputOverInput(input, (dir.path() / "map.svg").string()));
    EXPECT_NO_THROW(Cli::refuseOutputOverInput(std::nullopt, input));  // standard input is no such file
    EXPECT_NO_THROW(Cli::refuseOutputOverInput(input, std::nullopt));  // standard output
}
