// The lines both parsers read: blank lines and comments that decide nothing are left out, every other
// line keeps its place; a description of many such lines costs no memory for them.
#include "quorvel/model/DescriptionLines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dungeon/parse/DslParserTestSupport.hpp"
#include "hexcrawl/parse/HexDslParserTest.hpp"
#include "CountingAllocator.hpp"

using namespace quorvel::counting;

namespace quorvel::model {
namespace {

using Lines = std::vector<std::pair<std::string, std::int64_t>>;

Lines handedOn(std::string_view text, DescriptionLines::ImportLines imports) {
    // Spaces count twice, a tab after them once: the dungeon parser's order.
    DescriptionLines source(text, imports, [](std::string_view line) {
        std::size_t n = line.find_first_not_of(' ');
        return 2 * n + (line[n] == '\t' ? 1 : 0);
    });
    Lines out;
    std::string_view line;
    std::int64_t place = 0;
    while (source.next(line, place)) out.emplace_back(std::string(line), place);
    return out;
}

TEST(DescriptionLines, BlankLinesAndImportsAreLeftOutWithTheirPlacesKept) {
    const std::string text = "map dungeon\r\n\r\n  \t\n\xE2\x80\xA8\nimport a/b as c\n  room a 1x1\rimport\n";
    // The dungeon parser takes import lines out before it counts; a malformed one is no import.
    EXPECT_EQ(handedOn(text, DescriptionLines::ImportLines::Uncounted),
              (Lines{{"map dungeon", 0}, {"  room a 1x1", 4}, {"import", 5}}));
    // The hexcrawl parser counts them as blank lines.
    EXPECT_EQ(handedOn(text, DescriptionLines::ImportLines::Blank),
              (Lines{{"map dungeon", 0}, {"  room a 1x1", 5}, {"import", 6}}));
    EXPECT_EQ(handedOn("", DescriptionLines::ImportLines::Blank), Lines{});
}

TEST(DescriptionLines, OnlyCommentsIndentedLessThanTheRestOfTheirRunAreKept) {
    const std::string text = "    # a\n\n      # deeper: left out\n  \t# b\n  # c\n  # same as c: left out\n"
                             "\t# d\n# e\n    # left out\nroom a 1x1\n    # f\n";
    EXPECT_EQ(handedOn(text, DescriptionLines::ImportLines::Blank),
              (Lines{{"    # a", 0}, {"  \t# b", 3}, {"  # c", 4}, {"\t# d", 6}, {"# e", 7}, {"room a 1x1", 9},
                     {"    # f", 10}}));
}

// Where comment lines do decide something, the dungeon parser reads what it always read.
TEST(DescriptionLines, CommentsThatEndBlocksOrSetTheirIndentationStillDoSo) {
    using namespace dungeon::test;
    // A less indented comment after a deeper one ends the room block, in either order.
    const ParseError ended{"'label:' is indented but has no declaration above it", 0, 6, 1, "label"};
    EXPECT_EQ(failed(body({"room r 2x2", "  label: A", "    # deeper", "# top", "  label: B"})), ended);
    EXPECT_EQ(failed(body({"room r 2x2", "  label: A", "# top", "    # deeper", "  label: B"})), ended);
    // A comment's spaces count in the indentation a layer block loses.
    EXPECT_EQ(failed(body({"layer A", "    room r 2x2", "  # note", "    label: X"})),
              (ParseError{"indented line with no declaration above it: room r 2x2", 0, 3, 1, ""}));
    // After the layer's two spaces, a tab still indents; nothing else does.
    EXPECT_EQ(manual(parsed(body({"layer A", "  room r 2x2", "  \t# tab", "    label: X"}))).rooms.at(0).label, "X");
    EXPECT_EQ(failed(body({"layer A", "  room r 2x2", "  # plain", "  \t# tab", "    label: X"})).line, 6);
    EXPECT_EQ(failed(body({"layer A", "  room r 2x2", "  \t# tab", "  # plain", "    label: X"})).line, 6);
}

TEST(DescriptionLines, HexcrawlCommentsThatEndBlocksOrSetTheirIndentationStillDoSo) {
    using namespace hexcrawl::parsetest;
    // A comment at the block's own indentation ends the hex's properties.
    EXPECT_EQ(errorOf(withHeader("country: C\n  hex 1,1\n    # deep\n  # here\n    terrain: forest\n")),
              at("indented line with no declaration above it: terrain: forest", 6, "terrain: forest"));
    EXPECT_EQ(mapOf(withHeader("country: C\n  hex 1,1\n    # deep\n    terrain: forest\n")).hexes.at(0).terrain,
              Terrain::Forest);
}

// The most heap a parse holds beyond what was held before it, in bytes.
template <class Parse>
std::size_t peakOf(Parse parse) {
    const std::size_t before = held.load();
    peak = before;
    parse();
    return peak.load() - before;
}

TEST(DescriptionLines, ManyBlankAndCommentLinesCostNoMemory) {
    const std::size_t lines = 1 << 18;
    // The parsers' patterns are compiled on first use: not counted.
    (void)dungeon::DslParser::parse("map dungeon\nroom a 3x3\n  label: A\n");
    (void)hexcrawl::HexDslParser::parse("map hexcrawl\nhex 0,0\n  terrain: forest\n");
    for (const std::string filler : {"\n", "   \r\n", "# note\n", "  # a\n# b\n"}) {
        std::string fill;
        fill.reserve(lines * filler.size());
        for (std::size_t i = 0; i < lines; ++i) fill += filler;
        const std::string dungeon = "map dungeon\nroom a 3x3\n" + fill + "room b 3x3\n  label: B\n";
        const std::string hexcrawl = "map hexcrawl\nhex 0,0\n" + fill + "hex 1,1\n  terrain: forest\n";
        const std::size_t small = peakOf([] { (void)dungeon::DslParser::parse("map dungeon\nroom a 3x3\nroom b 3x3\n"); });
        const std::size_t smallHex = peakOf([] { (void)hexcrawl::HexDslParser::parse("map hexcrawl\nhex 0,0\nhex 1,1\n"); });
        const std::size_t big = peakOf([&] {
            auto map = dungeon::DslParser::parse(dungeon);
            ASSERT_TRUE(map);
            EXPECT_EQ(map->source.get<DungeonMapSource::Manual>().rooms.at(1).label, "B");
        });
        const std::size_t bigHex = peakOf([&] {
            auto map = hexcrawl::HexDslParser::parse(hexcrawl);
            ASSERT_TRUE(map);
            EXPECT_EQ(map->hexes.at(1).terrain, Terrain::Forest);
        });
        // What the lines between the rooms or hexes add: a few bytes at most, never some per line.
        EXPECT_LT(big, small + 4096) << filler;
        EXPECT_LT(bigHex, smallHex + 4096) << filler;
    }
}

TEST(DescriptionLines, ALongBlockOfRepeatedPropertiesKeepsOneValue) {
    std::string dungeon = "map dungeon\nroom a 3x3\n";
    std::string hexcrawl = "map hexcrawl\nhex 0,0\n";
    for (int i = 0; i < 1 << 16; ++i) {
        const std::string line = "  label: a label too long to be kept inside its string " + std::to_string(i) + "\n";
        dungeon += line;
        hexcrawl += line;
    }
    (void)dungeon::DslParser::parse("map dungeon\nroom a 3x3\n  label: A\n");
    const std::size_t held = peakOf([&] {
        auto map = dungeon::DslParser::parse(dungeon);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->source.get<DungeonMapSource::Manual>().rooms.at(0).label,
                  "a label too long to be kept inside its string 65535");
    });
    EXPECT_LT(held, std::size_t{64} << 10);
    const std::size_t heldHex = peakOf([&] { ASSERT_TRUE(hexcrawl::HexDslParser::parse(hexcrawl)); });
    EXPECT_LT(heldHex, std::size_t{64} << 10);
}

TEST(DescriptionLines, KeysNoReaderLooksAtAreNotKept) {
    // Any key of a hexcrawl property block that is neither read nor an icon is ignored.
    std::string text = "import sets/runes as rune\nmap hexcrawl\n  blur: off\n";
    for (int i = 0; i < 1 << 16; ++i) text += "  unread key number " + std::to_string(i) + ": a value\n";
    text += "hex 1,1\n";
    for (int i = 0; i < 1 << 16; ++i) text += "  other key " + std::to_string(i) + ": a value\n";
    text += "  terrain: hills\n  rune.tower: 2\n";
    (void)hexcrawl::HexDslParser::parse("map hexcrawl\nhex 0,0\n  terrain: forest\n");
    const std::size_t held = peakOf([&] {
        auto map = hexcrawl::HexDslParser::parse(text);
        ASSERT_TRUE(map);
        EXPECT_FALSE(map->blur);
        ASSERT_EQ(map->hexes.size(), 1u);
        EXPECT_EQ(map->hexes[0].terrain, Terrain::Hills);
        EXPECT_EQ(map->hexes[0].icons, (std::vector<HexIcon>{{"runes", "tower", FeatureSize{2, 2}}}));
    });
    EXPECT_LT(held, std::size_t{64} << 10);
}

} // namespace
} // namespace quorvel::model
