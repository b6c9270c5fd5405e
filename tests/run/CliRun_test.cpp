// Whole runs of the built program on small descriptions: parse errors, the editor link, output names.
#include "RunQuorvel.hpp"

#include <gtest/gtest.h>

using namespace quorvel::testing;

TEST(CliRun, ParseErrorIsReportedWithItsLineAndNoLink) {
    for (const std::string breaks : {"\n", "\r\n", "\r"}) {
        const std::string text = "# a comment" + breaks + "map dungeon" + breaks + breaks + "bogus line" + breaks;
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"--url"}, {"-o", "m.svg"}}) {
            TempFolder work;
            const auto r = runQuorvel(args, {.stdinBytes = text, .workDir = work.path()});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "Parse error at line 4: Unexpected: bogus line\n");
            EXPECT_FALSE(std::filesystem::exists(work.path() / "m.svg"));
        }
    }
}

TEST(CliRun, ControlCharactersInMessagesAreShownAsEscapes) {
    // A room name that would set the terminal's title and clear its screen, echoed by the error.
    const std::string name = "\x1b]0;owned\x07\x1b[2J";
    const auto parse = runQuorvel({}, {.stdinBytes = "map dungeon\nroom " + name + " 3x3\nroom " + name + " 3x3\n"});
    EXPECT_EQ(parse.status, 1);
    EXPECT_EQ(parse.err, "Parse error at line 3: Duplicate room id '\\x1b]0;owned\\x07\\x1b[2J'\n");
    const auto hex = runQuorvel({}, {.stdinBytes = "map hexcrawl\n\x7fhex\t\xc2\x9b" "2J\n"});
    EXPECT_EQ(hex.err, "Parse error at line 2: Unexpected: \\x7fhex\t\\u009b2J\n");

    // Paths are shown the same way; the files themselves keep their names.
    TempFolder work;
    const auto written = runQuorvel({"-o", "map\x1b[2J\xff.svg"}, {.stdinBytes = "map dungeon\nroom a 3x3\n", .workDir = work.path()});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.err, "Written to map\\x1b[2J\\xff.svg\n");
    EXPECT_TRUE(std::filesystem::exists(work.path() / "map\x1b[2J\xff.svg"));
    const auto missing = runQuorvel({"in\r\n\x9b.txt"});
    EXPECT_EQ(missing.err, "Cannot open input file 'in\\x0d\\x0a\\x9b.txt': No such file or directory\n");
}
