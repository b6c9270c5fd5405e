// The command line of the built program: help, wrong arguments and their messages, exit statuses.
#include "RunQuorvel.hpp"

#include <gtest/gtest.h>

using namespace quorvel::testing;

namespace {

// Runs the built program with help requests and wrong arguments, and compares status and streams
// with fixed texts. The usage text comes from a data file, read once and kept for later calls, and
// the tests match it byte for byte, CR LF included. Other tests vary the home folder or break
// standard output, to show which of these troubles fail a help run and which do not.
const std::string& usageText() {
    static const std::string text = readFileBytes(dataFile("usage.txt"));
    return text;
}

} // namespace

TEST(CliOptions, HelpPrintsTheUsageExactlyAndReadsNothing) {
    ASSERT_EQ(usageText().size(), 1527u);  // the fixture itself keeps its CR LF line ends
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-h"}, {"--help"}, {"-h", "-i", "missing.txt"}, {"missing.txt", "--help"}, {"-h", "--url", "-h"}}) {
        // Standard input holding \xff is refused when it is read, so status 0 shows that it was
        // left alone; missing.txt among the arguments shows the same for files.
        const auto r = runQuorvel(args, {.stdinBytes = "\xff not read"});
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.out, usageText());
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliOptions, WrongArgumentsGiveMessageThenUsage) {
    struct Case { std::vector<std::string> args; std::string message; };
    // A -h does not excuse an unknown option on either side of it. An option word is not taken as
    // a value, so "-o --url" lacks one. With three plain arguments the message lists all three,
    // not just the last.
    const std::vector<Case> cases = {
        {{"-h", "-x"}, "Unknown option: -x"},
        {{"-x", "-h"}, "Unknown option: -x"},
        {{"-"}, "Unknown option: -"},
        {{"--input=map.txt"}, "Unknown option: --input=map.txt"},
        {{"-i"}, "Missing value for -i"},
        {{"-o", "--url"}, "Missing value for -o"},
        {{"--base-url"}, "Missing value for --base-url"},
        {{"a", "b", "c"}, "Unexpected extra argument(s): a b c"},
        {{"-i", "x", "y"}, "Unexpected argument 'y': the input is already set by -i"},
        {{"-o", "o.svg", "in.txt", "extra.svg"}, "Unexpected argument 'extra.svg': the output is already set by -o"},
    };
    for (const auto& c : cases) {
        const auto r = runQuorvel(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        // The usage text keeps its CR LF ends; the separator after it leaves an empty line.
        EXPECT_EQ(r.err, c.message + "\n" + usageText() + "\n");
    }
}

TEST(CliOptions, SetUpMakesNoFolderBeforeAnIconIsStored) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"-h"}, {"-x"}}) {
        TempFolder home;
        runQuorvel(args, {.home = home.path() / "new" / "home"});
        EXPECT_FALSE(std::filesystem::exists(home.path() / "new" / "home" / ".cache"));
    }
}

TEST(CliOptions, HomeThatCannotHoldTheCacheIsNoFailure) {
    TempFolder home;
    // A plain file in the place of .cache makes it impossible to create a folder there or beneath
    // it.
    writeFileBytes(home.path() / ".cache", "a file, not a folder");
    const auto r = runQuorvel({"--help"}, {.home = home.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, usageText());
}

TEST(CliOptions, HelpOnAFullOrClosedStandardOutputFails) {
    const auto full = runQuorvel({"-h"}, {.stdoutPath = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Cannot write to standard output: No space left on device\n");
    // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process.
    // Status 1 with a message needs that signal to be held off.
    const auto closed = runQuorvel({"-h"}, {.stdoutIsBrokenPipe = true});
    EXPECT_EQ(closed.status, 1);  // not killed by the pipe signal
    EXPECT_EQ(closed.err, "Cannot write to standard output: Broken pipe\n");
}
