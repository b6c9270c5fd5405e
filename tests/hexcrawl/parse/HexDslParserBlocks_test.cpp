#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"

#include "hexcrawl/parse/HexDslParserTest.hpp"

namespace quorvel::hexcrawl {

using namespace model;
namespace {

using namespace parsetest;

// Starts with the closing quote, so a case writes its message up to the bad value and appends
// this: "invalid value '0" + factorTail.
const std::string factorTail = "' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)";
const std::string terrainTail =
    "' (expected one of badlands, coast, desert, farmland, forest, glacier, grassland, hills, jungle, marsh, mists, "
    "mountains, ocean, plains, swamp, tundra, volcanic, wasteland, water)";

TEST(HexDslParserBlocks, BodyErrors) {
    expectErrors({
        {"comment at column 0 ends a block", withHeader("hex 1,1\n# note\n  terrain: forest"),
         at("indented line with no declaration above it: terrain: forest", 4, "terrain: forest")},
        {"indented line at the top", withHeader("# note\n\t hex 1,1"),
         at("indented line with no declaration above it: hex 1,1", 3, "hex 1,1")},
        {"indented line right below the header is a header property", withHeader("\t hex 1,1"),
         at("expected 'key: value' but got: hex 1,1", 2, "hex 1,1")},
        {"comment after a declaration", withHeader("hex 3,4 # keep"), at("Unexpected: hex 3,4 # keep", 2, "hex")},
        {"keywords are case-sensitive", withHeader("Hex 1,2"), at("Unexpected: Hex 1,2", 2, "Hex")},
        {"layer without a name", withHeader("layer"), at("Unexpected: layer", 2, "layer")},
        {"Country", withHeader("Country: x"), at("Unexpected: Country: x", 2, "Country:")},
        {"hex out of range", withHeader("hex 2147483648,0\n  terrain: lava"),
         at("hex coordinates out of range: hex 2147483648,0", 2)},
        {"property without colon", withHeader("hex 1,1\n  terrain forest"),
         at("expected 'key: value' but got: terrain forest", 3, "terrain forest")},
        {"unknown terrain", withHeader("hex 1,1\n  label: x\n  terrain: lava"),
         at("hex: unknown terrain 'lava" + terrainTail, 4, "lava")},
        {"terrain before text size", withHeader("hex 1,1\n  text-size: big\n  terrain: lava"),
         at("hex: unknown terrain 'lava" + terrainTail, 4, "lava")},
        {"text size", withHeader("hex 1,1\n  text-size: 0"), at("hex: text-size: invalid value '0" + factorTail, 3, "0")},
        {"unused line width is still checked", withHeader("hex 1,1\n  line-width: abc"),
         at("hex: line-width: invalid value 'abc" + factorTail, 3, "abc")},
        {"undeclared aliases: first in string order", withHeader("hex 1,1\n  b.x: 1\n  a.y: 1"),
         at("hex: 'a.y': no import declares the alias 'a' (add: import <path> as a)", 4, "a.y")},
        {"country style", withHeader("country: Vel\n  line-width: 300"),
         at("country: line-width: line-width: invalid value '300" + factorTail, 3)},
        {"country style after a good one", withHeader("country: Vel\n  text-size: 2\n  text-size: \"2\""),
         at("country: text-size: text-size: invalid value '\"2\"" + factorTail, 4)},
        {"error inside nested blocks", withHeader("layer a\n  country: b\n    hex 1,1\n      terrain: lava"),
         at("hex: unknown terrain 'lava" + terrainTail, 5, "lava")},
    });
}

TEST(HexDslParserBlocks, HexDeclaration) {
    // The blank line inside the first block does not end it, and the unknown key "other" is passed
    // over without an error.
    const HexcrawlMap map = mapOf(withHeader(
        "hex 3, -4\n  terrain: Forest\n\n  label: \"The Keep\"\n  text-size: 150%\n  line-width: 2\n  other: x\n"
        "hex -2147483648,0\n  label:\n"));
    ASSERT_EQ(map.hexes.size(), 2u);
    const Hex& h = map.hexes[0];
    EXPECT_EQ(h.q, 3);
    EXPECT_EQ(h.r, -4);
    EXPECT_EQ(h.terrain, Terrain::Forest);
    EXPECT_EQ(h.label, "The Keep");
    EXPECT_EQ(h.textSize, 1.5);
    EXPECT_TRUE(h.icons.empty());
    EXPECT_FALSE(h.country.has_value());
    EXPECT_FALSE(h.layer.has_value());
    // The text sets none of the three hide switches, so these are the values a hex gets without
    // them.
    EXPECT_TRUE(h.hideTerrain);
    EXPECT_FALSE(h.hidePoi);
    EXPECT_FALSE(h.hidePaths);
    EXPECT_EQ(h.order, 0);
    EXPECT_EQ(h.labelSpan, 1);
    // The smallest 32-bit coordinate is still accepted, while 2147483648, one past the largest, is
    // refused in BodyErrors.
    EXPECT_EQ(map.hexes[1].q, -2147483648);
    EXPECT_EQ(map.hexes[1].label, "");
    EXPECT_EQ(map.hexes[1].order, 1);
    EXPECT_FALSE(map.hexes[1].terrain.has_value());
}

TEST(HexDslParserBlocks, IconsOfAHex) {
    // An alias stands for the last part of its import path, so imp means the set game-icons. The
    // key a.b.c fits two aliases and gives two icons: b.c from the set a, and c from the set b. A
    // single number counts for both directions (2 becomes {2, 2}), an empty value means {1, 1},
    // and "plain" has no alias in front and gives no icon.
    const HexcrawlMap map = mapOf(
        "import sets/game-icons as imp\nimport x/b as a.b\nimport y/a as a\nmap hexcrawl\n"
        "hex 0,0\n  imp.castle: 2\n  imp.tower:\n  a.b.c: 2x3\n  plain: 4\n");
    ASSERT_EQ(map.hexes.size(), 1u);
    // Sorted, not in the order of the text, where imp.castle comes first.
    const std::vector<HexIcon> expected{
        {"a", "b.c", {2, 3}}, {"b", "c", {2, 3}}, {"game-icons", "castle", {2, 2}}, {"game-icons", "tower", {1, 1}}};
    EXPECT_EQ(map.hexes[0].icons, expected);
}

TEST(HexDslParserBlocks, CountriesAndLayers) {
    // A hex takes the country and layer of the blocks around it unless its own lines name others.
    // NONE in any case means "no country", and the quotes around Elvenwood are not part of the
    // name.
    const HexcrawlMap map = mapOf(withHeader(
        "hex 0,0\n"
        "country: \"Elvenwood\"\n  line-width: 2\n  hex 1,0\n  hex 2,0\n    country: Vel\n"
        "  layer: Night\n    opacity: 40%\n    opacity: 0.8\n    hex 3,0\n      layer: Day\n    hex 4,0\n"
        "country: NONE\n  hex 5,0\n"
        "layer Dim\n  opacity: dim\n  hex 6,0\n    country: none\n"
        "country: Elvenwood\n  text-size: 1.5\n"
        "hex 7,0\n"));
    ASSERT_EQ(map.hexes.size(), 8u);
    const auto in = [](const char* n) { return std::optional<CountryAssign>(CountryAssign{CountryAssign::In{n}}); };
    // Clear is not the same as an empty optional: hex 0 has no country line around it and stays
    // empty, while hexes 5 and 6 were explicitly told to have none.
    const std::optional<CountryAssign> clear = CountryAssign{CountryAssign::Clear{}};
    EXPECT_EQ(map.hexes[0].country, std::nullopt);
    EXPECT_EQ(map.hexes[1].country, in("Elvenwood"));
    EXPECT_EQ(map.hexes[2].country, in("Vel"));
    EXPECT_EQ(map.hexes[3].country, in("Elvenwood"));
    EXPECT_EQ(map.hexes[3].layer, "Day");
    EXPECT_EQ(map.hexes[4].layer, "Night");
    EXPECT_EQ(map.hexes[4].country, in("Elvenwood"));
    EXPECT_EQ(map.hexes[5].country, clear);
    EXPECT_EQ(map.hexes[6].country, clear);
    EXPECT_EQ(map.hexes[6].layer, "Dim");
    EXPECT_EQ(map.hexes[7].layer, std::nullopt);
    // Each hex line here is a declaration of its own, so its order equals its index.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(map.hexes[static_cast<std::size_t>(i)].order, i);
    // The last opacity wins (0.8 over 40%), and the unreadable "dim" falls back to 1.0 without an
    // error. Day is missing because only a layer block adds to this list, not a hex's layer
    // property.
    EXPECT_EQ(map.layers, (std::vector<LayerSpec>{{"Night", 0.8}, {"Dim", 1.0}}));
    ASSERT_EQ(map.countryStyles.size(), 1u);
    // The two Elvenwood blocks are merged: line width 2 from the first, text size 1.5 from the
    // second. Vel has no style line and so no entry.
    EXPECT_EQ(map.countryStyles.at("Elvenwood"), (ElementSize{2.0, 1.5}));
}

TEST(HexDslParserBlocks, OuterLayersComeFirstAndRepeat) {
    // Layer a is listed again for its second block, since names are not merged here as country
    // styles are. The colon is optional, needs no space after it, and trailing blanks are dropped.
    const HexcrawlMap map = mapOf(withHeader("layer a\n  layer b\n    hex 1,1\nlayer: a\nlayer:c  \n"));
    EXPECT_EQ(map.layers, (std::vector<LayerSpec>{{"a", 1.0}, {"b", 1.0}, {"a", 1.0}, {"c", 1.0}}));
    EXPECT_EQ(map.hexes.at(0).layer, "b");
}

TEST(HexDslParserBlocks, StyleLinesCountOnlyAtTheBlocksOwnIndentation) {
    // The deeper line-width belongs to the hex, so it is checked as a hex property and styles nothing.
    const HexcrawlMap map = mapOf(withHeader("country: Vel\n  hex 1,1\n    line-width: 3\n"));
    EXPECT_TRUE(map.countryStyles.empty());
    ASSERT_EQ(map.hexes.size(), 1u);
    // A style line between a hex and its indented properties leaves them to the hex.
    const HexcrawlMap split = mapOf(withHeader("country: Vel\n  hex 1,1\n  text-size: 2\n    terrain: hills\n"));
    EXPECT_EQ(split.hexes.at(0).terrain, Terrain::Hills);
    // The size that is not set stays 1.0.
    EXPECT_EQ(split.countryStyles.at("Vel"), (ElementSize{1.0, 2.0}));
}

TEST(HexDslParserBlocks, DedentByTheSmallestIndentation) {
    // A tab and two spaces: one character goes, so the first hex keeps its one-space-indented block.
    const HexcrawlMap map = mapOf(withHeader("layer L\n\thex 1,1\n  terrain: water\n\thex 2,2\n"));
    ASSERT_EQ(map.hexes.size(), 2u);
    EXPECT_EQ(map.hexes[0].terrain, Terrain::Water);
    // The second hex is back at column 0 after the dedent, so it starts a declaration of its own
    // instead of joining the first hex's block.
    EXPECT_EQ(map.hexes[1].q, 2);
}

TEST(HexDslParserBlocks, BlockLinesAndDedent) {
    using BL = HexDslParser::BodyLine;
    // Blank lines do not count towards the smallest indentation, or the empty one would make it 0
    // and nothing would be cut. Here it is 2, taken from the hex and terrain lines. Characters are
    // cut, not bytes: the line holding a single three-byte space becomes empty instead of keeping
    // a stray byte, and three spaces leave one. Line numbers stay as they were for later errors.
    std::vector<BL> lines{{"  hex 1,1", 2}, {"", 3}, {"\t\tterrain: x", 4}, {"\xE2\x80\x83", 5}, {"   ", 6}};
    HexDslParser::dedentBlock(lines);
    EXPECT_EQ(lines, (std::vector<BL>{{"hex 1,1", 2}, {"", 3}, {"terrain: x", 4}, {"", 5}, {" ", 6}}));
    const std::vector<BL> doc{{" a", 1}, {"", 2}, {"\t b", 3}, {"c", 4}, {" d", 5}};
    HexDslParser::Cursor cursor(doc);
    // The block runs over the blank line and stops at "c", the first text at column 0, which the
    // cursor leaves for the next declaration.
    EXPECT_EQ(HexDslParser::collectBlock(cursor).size(), 3u);
    EXPECT_EQ(cursor.peek().text, "c");
}

TEST(HexDslParserBlocks, BlocksMayNestUpToTheLimit) {
    // Builds one block per level, each indented one space more, with countries on even levels and
    // layers on odd ones, and a hex in the innermost.
    auto nested = [](int depth) {
        std::string body;
        for (int i = 0; i < depth; ++i) body += std::string(static_cast<std::size_t>(i), ' ') + (i % 2 ? "layer L\n" : "country: C\n");
        body += std::string(static_cast<std::size_t>(depth), ' ') + "hex 1,1\n";
        return withHeader(body);
    };
    const HexcrawlMap deep = mapOf(nested(model::HexcrawlLimits::maxBlockDepth));
    ASSERT_EQ(deep.hexes.size(), 1u);
    // Half the levels are layers: 32 of 64.
    EXPECT_EQ(deep.layers.size(), static_cast<std::size_t>(model::HexcrawlLimits::maxBlockDepth / 2));
    // Block i stands on line i + 2, so the 65th block (i = 64) is refused on its own line, 66,
    // before the hex inside it is reached.
    EXPECT_EQ(errorOf(nested(model::HexcrawlLimits::maxBlockDepth + 1)),
              at("country and layer blocks nested too deeply: more than 64 levels", 2 + model::HexcrawlLimits::maxBlockDepth));
}

TEST(HexDslParserBlocks, FactorsAndSwitches) {
    struct Case { const char* text; std::optional<double> factor; };
    // Both ends of the range are included, and blanks are allowed around the number and before the
    // percent sign. Signs, exponents and a trailing point are refused, though ".5" is fine.
    for (const Case& c : {Case{"1.5", 1.5}, Case{"150%", 1.5}, Case{"1%", 0.01}, Case{" 100 ", 100.0},
                          Case{".5", 0.5}, Case{"50 %", 0.5}, Case{"0.01", 0.01}, Case{"5.", std::nullopt},
                          Case{"0.001", std::nullopt}, Case{"101", std::nullopt}, Case{"-1", std::nullopt},
                          Case{"1e1", std::nullopt}, Case{"1 5", std::nullopt}, Case{"", std::nullopt},
                          Case{"%", std::nullopt}}) {
        EXPECT_EQ(HexDslParser::parseFactor(c.text), c.factor) << c.text;
    }
    const std::map<std::string, std::string> values{{"a", " On "}, {"b", "NO"}, {"c", "maybe"}};
    EXPECT_EQ(HexDslParser::switchProp(values, "a", false), true);
    EXPECT_EQ(HexDslParser::switchProp(values, "b", true), false);
    // A missing key gives the fallback; a value that is present but unreadable is an error,
    // whatever the fallback.
    EXPECT_EQ(HexDslParser::switchProp(values, "x", true), true);
    EXPECT_EQ(HexDslParser::switchProp(values, "c", true).error(),
              "c: invalid value 'maybe' (expected on/off or true/false)");
    // This reading turns a bad factor into 1.0 and says nothing, so the error has to come from a
    // separate check.
    EXPECT_EQ(HexDslParser::factorOrOne({{"line-width", "huge"}}, "line-width"), 1.0);
}

TEST(HexDslParserBlocks, LimitsOverTheWholeDescription) {
    const HexDslParser::AliasMap aliases;
    HexDslParser::Document doc{aliases, HexAliasIndex(aliases), {}, {}, {}, {}};
    // Spending each budget exactly to its limit still succeeds. The totals stay in doc, so the
    // single further hex below is refused.
    EXPECT_EQ(HexDslParser::spend(doc, 3, model::HexcrawlLimits::maxTotalHexes, model::HexcrawlLimits::maxTotalRouteSteps,
                                  model::HexcrawlLimits::maxRecordText),
              std::nullopt);
    EXPECT_EQ(HexDslParser::spend(doc, 7, 1, 0, 0),
              at("too many hexes: the description would produce more than 1000000", 7));
    // A fresh document, because the first one has used up its budgets.
    HexDslParser::Document steps{aliases, HexAliasIndex(aliases), {}, {}, {}, {}};
    EXPECT_EQ(HexDslParser::spend(steps, 4, 0, model::HexcrawlLimits::maxTotalRouteSteps + 1, 0),
              at("too many route steps: the description would produce more than 1000000", 4));
    // A long layer name repeated over a big zone would hold gigabytes.
    const std::string longName(1000, 'n');
    // The zone spans 100 by 1000 hexes, well below the limit of a million, but 100000 copies of a
    // 1000-byte name need 100000000 bytes. So the text budget refuses it, at the zone's line.
    EXPECT_EQ(errorOf(withHeader("layer " + longName + "\n  zone (0,0) (99,999)\n    axis: qr\n")),
              at("too much repeated text: the names, labels and icons of all hexes and route steps would exceed "
                 "67108864 bytes",
                 3));
}

} // namespace
} // namespace quorvel::hexcrawl
