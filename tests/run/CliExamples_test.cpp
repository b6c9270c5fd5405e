// Both roads end in a well-formed picture: the bundled examples and a small hexcrawl map.
#include "RunQuorvel.hpp"
#include "SvgDocument.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::testing;

namespace {

// The shell's `command -v` exits with 0 only when it finds the program, so a machine without the
// converter skips the PNG check instead of failing it.
bool haveRsvgConvert() { return ::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

} // namespace

TEST(CliExamples, EveryBundledExampleDraws) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUORVEL_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".txt") continue;
        ++seen;
        TempFolder work;
        const auto r = runQuorvel({entry.path().string(), "-o", "out.svg"}, {.workDir = work.path()});
        EXPECT_EQ(r.status, 0) << entry.path() << ": " << r.err;
        // The message repeats the path as given on the command line, while the file itself lands
        // in the run's working folder.
        EXPECT_EQ(r.err, "Written to out.svg\n");
        const std::string svg = readFileBytes(work.path() / "out.svg");
        EXPECT_TRUE(isSvgDocument(svg)) << entry.path();
        if (haveRsvgConvert()) {
            // The single quotes keep a temporary path with spaces in it one shell argument.
            const std::string command = "rsvg-convert -o '" + (work.path() / "out.png").string() + "' '" +
                                        (work.path() / "out.svg").string() + "' 2>/dev/null";
            EXPECT_EQ(::system(command.c_str()), 0) << entry.path();
        }
    }
    // Without this bound, a folder with no .txt files would pass, as the loop would check nothing.
    EXPECT_GE(seen, 2);
}

TEST(CliExamples, HexcrawlRoadDrawsAndNamesTheFileAfterTheTitle) {
    TempFolder work;
    // An output of "./" names a folder, so the file name comes from the map's title: "Green Vale"
    // gives "Green Vale.svg".
    const auto r = runQuorvel({"-i", dataFile("vale.txt"), "-o", "./"}, {.workDir = work.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Written to ./Green Vale.svg\n");
    EXPECT_TRUE(isSvgDocument(readFileBytes(work.path() / "Green Vale.svg")));
    const auto piped = runQuorvel({}, {.stdinBytes = readFileBytes(dataFile("vale.txt"))});
    EXPECT_EQ(piped.status, 0);
    // Standard output carries the same bytes as the file plus one closing newline, which the file
    // does not get.
    EXPECT_EQ(piped.out, readFileBytes(work.path() / "Green Vale.svg") + "\n");
}

TEST(CliExamples, DescriptionTextGoesIntoThePictureEscaped) {
    // Characters XML forbids and markup characters in a title or label never break the picture.
    TempFolder work;
    // XML 1.0 allows neither U+0001 nor U+000B, even as a character reference, so escaping alone
    // cannot keep them in a well-formed picture.
    writeFileBytes(work.path() / "in.txt",
                   "map dungeon \"<b>&\x01\"\n\nroom a 3x3\n  label: x</text><script>\x0b\"'\n");
    const auto r = runQuorvel({"in.txt"}, {.workDir = work.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(isSvgDocument(r.out));
    EXPECT_THAT(r.out, Not(HasSubstr("<script>")));
}

TEST(CliExamples, GeneratedDungeonDrawsTheSameEveryRun) {
    const std::string text = "map dungeon \"Gen\"\ngenerate dungeon rooms: 12 seed: 7\n";
    const auto first = runQuorvel({}, {.stdinBytes = text});
    const auto second = runQuorvel({}, {.stdinBytes = text});
    // Only the seed differs, 8 instead of 7, so a different picture shows that the seed reaches
    // the generator.
    const auto other = runQuorvel({}, {.stdinBytes = "map dungeon \"Gen\"\ngenerate dungeon rooms: 12 seed: 8\n"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(isSvgDocument(first.out));
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out, other.out);
    // The generated rooms are drawn: far more than the empty map's picture.
    const auto empty = runQuorvel({}, {.stdinBytes = "map dungeon \"Gen\"\n"});
    // The margin of 1000 bytes keeps a small difference, such as a few attributes, from passing
    // for drawn rooms.
    EXPECT_GT(first.out.size(), empty.out.size() + 1000);
}
