/*
 * Checks the document level of the hexcrawl parser: the header line and its title, the key and
 * value lines indented below it, import lines, and the step from the header into the body. Short
 * texts are parsed and compared field by field or by their single error, whose line is counted in
 * the whole text, with comments and imports included. The last test reads a complete description
 * from the test data and checks that titles, styles, hexes and routes come out together.
 */
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"

#include "hexcrawl/parse/HexDslParserTest.hpp"

#include <fstream>
#include <iterator>

namespace quorvel::hexcrawl {

using namespace model;
namespace {

using namespace parsetest;

// Begins with the quote that closes the bad value. The unnamed namespace keeps it apart from the
// constant of the same name in the blocks test.
const std::string factorTail = "' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)";

TEST(HexDslParserDocument, DocumentAndHeaderErrors) {
    expectErrors({
        {"empty text", "", at("Empty document", 1)},
        {"only blanks, comments and imports", "\n   \n# note\nimport sets/runes as r\n", at("Empty document", 1)},
        {"dungeon header", "# a map\n\nmap dungeon", at("Expected 'map hexcrawl' but got: map dungeon", 3)},
        {"header cut to 40 characters", "  map hexagons of the very long northern kingdom of Vel  ",
         at("Expected 'map hexcrawl' but got: map hexagons of the very long northern k", 1)},
        {"capital letter", "Map hexcrawl", at("Expected 'map hexcrawl' but got: Map hexcrawl", 1)},
        {"glued word", "map hexcrawl-x", at("Expected 'map hexcrawl' but got: map hexcrawl-x", 1)},
        {"malformed import below a wrong header", "map dungeon\nimport runes\n",
         at("Invalid import (expected 'import <path> as <alias>'): import runes", 2)},
        {"malformed import below a good header", "map hexcrawl\nhex 1,1\nimport a as b c",
         at("Invalid import (expected 'import <path> as <alias>'): import a as b c", 3)},
        {"header block line without colon", "map hexcrawl\n  blur off\n",
         at("expected 'key: value' but got: blur off", 2, "blur off")},
    });
}

TEST(HexDslParserDocument, ImportLinesKeepLineNumbers) {
    EXPECT_EQ(errorOf("import a/b as b\nimport c as c\nmap hexcrawl\n  blur: maybe\n"),
              at("blur: invalid value 'maybe' (expected on/off or true/false)", 4, "maybe"));
}

TEST(HexDslParserDocument, Titles) {
    struct Case { std::string header; std::optional<std::string> title; };
    // Without quotes the outer blanks go and the inner ones stay; inside quotes all blanks stay.
    // An empty pair of quotes gives an empty title, which differs from having no title at all. A
    // quote that is never closed is simply dropped.
    const std::vector<Case> cases{
        {"map hexcrawl The North", "The North"},
        {"map hexcrawl \"The North\"", "The North"},
        {"map  hexcrawl\tThe  North  ", "The  North"},
        {"map hexcrawl", std::nullopt},
        {"map hexcrawl   ", std::nullopt},
        {"map hexcrawl \"\"", ""},
        {"map hexcrawl \" Vel \"", " Vel "},
        {"map hexcrawl \"Vel", "Vel"},
    };
    for (const auto& c : cases) EXPECT_EQ(mapOf(c.header).title, c.title) << c.header;
}

TEST(HexDslParserDocument, DefaultsOfAnEmptyHeader) {
    // These are the values of every key a description leaves out, so changing one changes existing
    // maps. Blur starts on, coords off.
    const HexcrawlMap map = mapOf("map hexcrawl\n");
    EXPECT_TRUE(map.hexes.empty());
    EXPECT_TRUE(map.edges.empty());
    EXPECT_TRUE(map.layers.empty());
    EXPECT_FALSE(map.compass.has_value());
    EXPECT_FALSE(map.scale.has_value());
    EXPECT_TRUE(map.blur);
    EXPECT_FALSE(map.coords);
    EXPECT_EQ(map.topology, Topology::Plane);
    EXPECT_EQ(map.turn, 0.0);
    EXPECT_EQ(map.lineWidth, 1.0);
    EXPECT_EQ(map.textSize, 1.0);
    EXPECT_TRUE(map.countryStyles.empty());
}

TEST(HexDslParserDocument, HeaderValues) {
    // Values ignore case, and "Globe" is another word for the sphere. Keys do not ignore case:
    // "Blur: maybe" is passed over as an unknown key like "colour", or its bad value would be an
    // error. The blank line and the indented comment do not end the block.
    const HexcrawlMap map = mapOf(
        "map hexcrawl\n  blur: OFF\n\n  # a comment inside the block\n  coords: yes\n  topology: Globe\n"
        "  turn: 90\xC2\xB0\n  line-width: 150%\n  text-size: .5\n  Blur: maybe\n  colour: red\n");
    EXPECT_FALSE(map.blur);
    EXPECT_TRUE(map.coords);
    EXPECT_EQ(map.topology, Topology::Sphere);
    EXPECT_EQ(map.turn, 90.0);
    EXPECT_EQ(map.lineWidth, 1.5);
    EXPECT_EQ(map.textSize, 0.5);
    EXPECT_EQ(mapOf("map hexcrawl\n  blur: off\n  blur: on\n").blur, true);  // the last one wins
    EXPECT_EQ(mapOf("map hexcrawl\n  topology: \"torus\"\n").topology, Topology::Torus);
}

TEST(HexDslParserDocument, TurnValues) {
    struct Case { const char* value; std::optional<double> turn; };
    // One degree sign may follow, with or without a blank, but not two. Angles are kept as written
    // and not wrapped, so 450 stays 450. A number too small for a double becomes 0, while one too
    // large is refused, as are NaN, infinity and hexadecimal. Unlike a factor, a turn may have a
    // sign, an exponent or a trailing point.
    const std::vector<Case> cases{
        {"90", 90.0},        {"90\xC2\xB0", 90.0}, {"90 \xC2\xB0", 90.0}, {"450", 450.0},  {"-45.5", -45.5},
        {"1e2", 100.0},      {"+7.", 7.0},         {"1e-400", 0.0},       {"east", std::nullopt},
        {"NaN", std::nullopt}, {"Infinity", std::nullopt}, {"1e400", std::nullopt}, {"0x10", std::nullopt},
        {"90d", std::nullopt}, {"90\xC2\xB0\xC2\xB0", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(HexDslParser::parseTurn(c.value), c.turn);
    }
    // In the header, an unreadable turn becomes an error instead of falling back to 0.
    EXPECT_EQ(errorOf("map hexcrawl\n  turn: east"),
              at("turn: invalid value 'east' (expected an angle in degrees, like 90)", 2, "east"));
}

TEST(HexDslParserDocument, HeaderKeyErrorsInTableOrder) {
    expectErrors({
        {"blur", "map hexcrawl\n  blur: maybe",
         at("blur: invalid value 'maybe' (expected on/off or true/false)", 2, "maybe")},
        {"blur before turn whatever the order", "map hexcrawl\n  turn: east\n  blur: maybe",
         at("blur: invalid value 'maybe' (expected on/off or true/false)", 3, "maybe")},
        {"coords, empty value", "map hexcrawl\n  coords:",
         at("coords: invalid value '' (expected on/off or true/false)", 2, "coords")},
        {"topology", "map hexcrawl\n  topology: cube",
         at("topology: unknown value 'cube' (expected plane, sphere or torus)", 2, "cube")},
        {"quoted value: raw token", "map hexcrawl\n  topology: \"cube\"",
         at("topology: unknown value 'cube' (expected plane, sphere or torus)", 2, "\"cube\"")},
        {"line-width", "map hexcrawl\n  line-width: thick",
         at("line-width: invalid value 'thick" + factorTail, 2, "thick")},
        {"text-size", "map hexcrawl\n  text-size: 0", at("text-size: invalid value '0" + factorTail, 2, "0")},
    });
}

TEST(HexDslParserDocument, CompassAndScaleNeverFail) {
    // Unlike the other header keys, these two are left unset when their value can't be read.
    const HexcrawlMap map = mapOf("map hexcrawl\n  compass: over there\n  scale: lots\n");
    EXPECT_FALSE(map.compass.has_value());
    EXPECT_FALSE(map.scale.has_value());
}

TEST(HexDslParserDocument, TheBodyFollowsTheHeaderBlock) {
    const HexcrawlMap map = mapOf("# world\nmap hexcrawl Vel\n  coords: on\nhex 1,2\n  terrain: hills\n");
    ASSERT_EQ(map.hexes.size(), 1u);
    EXPECT_EQ(map.hexes[0].terrain, Terrain::Hills);
    EXPECT_TRUE(map.coords);
    EXPECT_EQ(errorOf("map hexcrawl\nhex 1,2\n  terrain: lava\r\n").line, 3);
    EXPECT_EQ(errorOf("map hexcrawl\rhex 1,2\r  terrain: lava").line, 3);
}

TEST(HexDslParserDocument, SameTextSameMap) {
    const std::string text =
        "import sets/game-icons as imp\nmap hexcrawl\n  turn: 10\ncountry: Vel\n  line-width: 2\n  zone (0,0) (3,3)\n"
        "    terrain: forest\n    label: Deepwood\n    imp.tree: n\nlayer Night\n  road: (0,0) (5,-2)\n";
    const HexcrawlMap a = mapOf(text);
    const HexcrawlMap b = *HexDslParser::parse(text);
    EXPECT_EQ(a, b);
    // Two empty maps would be equal as well, so the comparison only counts if the text produced
    // hexes and routes.
    EXPECT_FALSE(a.hexes.empty());
    EXPECT_FALSE(a.edges.empty());
}

} // namespace
} // namespace quorvel::hexcrawl

namespace quorvel::hexcrawl {
namespace {

TEST(HexDslParserDocument, AWholeDescription) {
    // Binary mode hands the file's line ends to the parser unchanged on every platform.
    std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/hexparse/vel.txt", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const HexcrawlMap map = parsetest::mapOf(text);
    EXPECT_EQ(map.title, "The Valley of Vel");
    EXPECT_EQ(map.topology, Topology::Torus);
    EXPECT_EQ(map.turn, 15.0);
    EXPECT_TRUE(map.coords);
    EXPECT_EQ(map.lineWidth, 1.2);
    EXPECT_EQ(map.countryStyles.at("Vel"), (ElementSize{1.0, 1.2}));
    EXPECT_EQ(map.layers, (std::vector<LayerSpec>{{"Night", 0.6}}));
    // 20 meadow hexes, the keep, and the forest triangle (6,0) (9,0) (6,3).
    ASSERT_EQ(map.hexes.size(), 20u + 1u + 10u);
    // Hexes keep the order of the text, so index 20 is the first one after the 20 meadow hexes.
    // The triangle has four hexes on a side: 4 + 3 + 2 + 1 = 10, and the last of them ends the
    // list.
    EXPECT_EQ(map.hexes[20].label, "Keep of Vel");
    EXPECT_EQ(map.hexes[20].icons, (std::vector<HexIcon>{{"lorc", "tower", {1, 1}}}));
    EXPECT_EQ(map.hexes.back().country, std::nullopt);
    EXPECT_TRUE(map.hexes.back().hidePoi);
    int castles = 0;
    for (const Hex& h : map.hexes) {
        if (h.order == 0) {
            EXPECT_EQ(h.country, std::optional<CountryAssign>(CountryAssign{CountryAssign::In{"Vel"}}));
        }
        // Adds 1 for each icon named castle; the whole map must hold exactly one.
        for (const auto& icon : h.icons) castles += icon.name == "castle";
    }
    EXPECT_EQ(castles, 1);
    // River 5 + 3 steps, road 3 + 4 steps, all in the night layer.
    ASSERT_EQ(map.edges.size(), 15u);
    // Routes keep the order of the text too, so the river's steps come first and the road's last.
    EXPECT_EQ(map.edges.front().name, "Silverrun");
    EXPECT_EQ(map.edges.back().name, "Old King's Way");
    for (const HexEdge& e : map.edges) EXPECT_EQ(e.layer, "Night");
}

} // namespace
} // namespace quorvel::hexcrawl
