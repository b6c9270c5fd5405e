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
