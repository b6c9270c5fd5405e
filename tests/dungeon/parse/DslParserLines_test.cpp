#include "dungeon/parse/DslParserTestSupport.hpp"

#include "quorvel/dungeon/parse/DslParserDetail.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;
using DslParser::classifyLine;
using DslParser::Line;

TEST(DslParserDriver, EmptyDocuments) {
    for (std::string text : {std::string(""), doc({"", "  ", "# only a comment"}), doc({"import runes as r"}),
                             doc({"import a as b", "", "  import c as d"})}) {
        ParseError e = failed(text);
        EXPECT_EQ(e, (ParseError{"Empty document", 0, 1, 1, ""})) << text;
    }
}

TEST(DslParserDriver, MalformedImportWinsEverywhere) {
    ParseError e = failed(doc({"map dungeon", "bogus line", "", "import runes"}));
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.message, "Invalid import (expected 'import <path> as <alias>'): import runes");
    EXPECT_EQ(failed(doc({"import"})).line, 1);
}

TEST(DslParserDriver, HeaderOnlyGivesAnEmptyManualMap) {
    DungeonMap map = parsed("map dungeon");
    EXPECT_EQ(map.meta.mapType, MapType::Dungeon);
    EXPECT_FALSE(map.meta.title);
    EXPECT_EQ(map.source, DungeonMapSource(DungeonMapSource::Manual{}));
    EXPECT_TRUE(map.notes.empty());
    EXPECT_EQ(map.extras, MapExtras{});
}

TEST(DslParserDriver, Titles) {
    // An unquoted title is trimmed and each inner run of spaces shrinks to one.
    EXPECT_EQ(parsed("map building   Old    Keep  ").meta.title, "Old Keep");
    EXPECT_EQ(parsed("map building \"Old Keep\"").meta.title, "Old Keep");
    // Empty quotes give a title that is set but empty, which differs from a header without a
    // title, where the field holds no value.
    EXPECT_EQ(parsed("map dungeon \"\"").meta.title, "");
    EXPECT_EQ(parsed("map building").meta.mapType, MapType::Building);
}

TEST(DslParserDriver, HeaderErrors) {
    // The header must match exactly: lower case, no colon after the map type and no indentation.
    for (std::string_view header : {"map Dungeon", "map dungeon:", "  map dungeon", "Map dungeon", "room a 4x4"}) {
        ParseError e = failed(doc({header}));
        EXPECT_EQ(e.message, "Expected 'map dungeon' or 'map building' but got: " + std::string(header)) << header;
        EXPECT_EQ(e.line, 1);
    }
    ParseError e = failed(doc({"import runes as r", "", "map cavern"}));
    EXPECT_EQ(e.line, 3);
    // The quoted line is cut to 40 characters: "map " takes 4 of them, which leaves 36 of the 50
    // x.
    EXPECT_EQ(failed(doc({"map " + std::string(50, 'x')})).message,
              "Expected 'map dungeon' or 'map building' but got: map " + std::string(36, 'x'));
}

TEST(DslParserDriver, BodyLines) {
    // Trailing spaces after "connect:" are accepted, so the block opens and then fails for what it
    // lacks. A trailing comment, as in the cases below, makes the line unexpected instead.
    EXPECT_TRUE(DslParser::parse(body({"map building", "connect:   "})).error().message.starts_with("connect: block needs"));
    struct Case { std::string_view line; std::string message; };
    for (Case c : {Case{"map hexcrawl", "Unexpected: map hexcrawl"},
                   Case{"connect: # c", "Unexpected: connect: # c"},
                   Case{"Room a 4x4", "Unexpected: Room a 4x4"},
                   Case{"generate cave", "Unexpected: generate cave"},
                   Case{"layer", "Unexpected: layer"},
                   Case{"note top of a: x", "Unknown note side: top"}}) {
        ParseError e = failed(body({"", c.line}));
        EXPECT_EQ(e, (ParseError{c.message, 0, 3, 1, ""})) << c.line;
    }
}

TEST(DslParserDriver, IndentedLinesWithoutDeclaration) {
    // An indented "key: value" line passes its key on as the error token; plain indented words, as
    // below, leave the token empty.
    EXPECT_EQ(failed(body({"# comment", "  label: x"})), (ParseError{"'label:' is indented but has no declaration above it", 0, 3, 1, "label"}));
    EXPECT_EQ(failed(body({"note n of a: hi", "  stray words"})),
              (ParseError{"indented line with no declaration above it: stray words", 0, 3, 1, ""}));
    // A comment line ends a room block; the indented line after it has no declaration.
    EXPECT_EQ(failed(body({"room a 4x4", "# note", "  label: A"})).line, 4);
    // A blank line does not.
    EXPECT_EQ(manual(parsed(body({"room a 4x4", "", "  label: A"}))).rooms[0].label, "A");
}

TEST(DslParserDriver, LineBreaksOfEveryKindGiveTheSameLines) {
    auto text = [](std::string_view br) { return doc({"map dungeon", "room a 4x4", "", "bad line"}, br); };
    for (std::string_view br : {"\n", "\r\n", "\r"}) EXPECT_EQ(failed(text(br)).line, 4);
    EXPECT_EQ(failed("map dungeon\r\nroom a 4x4\rbad\n").line, 3);
}

TEST(DslParserDriver, IndentedImportsCountInLineNumbers) {
    ParseError e = failed(doc({"map dungeon", "   import runes as r", "room a 4x4", "  zz.icon: 1"}));
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.token, "zz.icon");
    // The import inside the room block is removed, so the label still belongs to the room.
    DungeonMap map = parsed(doc({"map dungeon", "room a 4x4", "  import runes as r", "  r.star: 1"}));
    EXPECT_EQ(manual(map).rooms[0].features.size(), 1u);
}

TEST(DslParserDriver, RepeatedLinesUseTheirOccurrence) {
    // Two identical faulty connect blocks: each reports its own line.
    EXPECT_EQ(failed(body({"room a 1x1", "connect:", "  from: a", "connect:", "  from: a"})).line, 3);
    EXPECT_EQ(failed(body({"connect:", "  to: a", "connect:", "  to: b"})).line, 2);
    EXPECT_EQ(failed(body({"room a 1x1", "connect:", "  from: a", "  to: a", "connect:", "  bad"})).line, 7);
    // A top-level line equal to an earlier block line is reported at the earlier one.
    EXPECT_EQ(failed(body({"room a 4x4", "  label: x", "label: x"})).line, 3);
}

TEST(DslParserDriver, CommentsInsideBlocksCount) {
    ParseError e = failed(body({"room a 4x4", "  # comment", "", "  lable: x"}));
    EXPECT_EQ(e.line, 5);
    EXPECT_EQ(e.token, "lable");
    EXPECT_EQ(e.message, "room: unknown property 'lable' (expected contour, label, label-style, ladder, layer, shape, "
                         "spiral-stairs, stairs, window, or an icon (<alias>.<name>))");
}

TEST(DslParserDriver, SecondHeaderInBodyIsIgnored) {
    // The second header neither changes the map type nor stops the reading: the room after it is
    // still found.
    DungeonMap map = parsed(body({"map building", "room a 2x2"}));
    EXPECT_EQ(map.meta.mapType, MapType::Dungeon);
    EXPECT_EQ(manual(map).rooms.size(), 1u);
}

TEST(DslParserClassify, Kinds) {
    EXPECT_EQ(*classifyLine("   "), DslParser::LineKind(Line::Blank{}));
    EXPECT_EQ(*classifyLine("# x"), DslParser::LineKind(Line::Blank{}));
    EXPECT_EQ(*classifyLine("  a: \"b\" "), DslParser::LineKind(Line::Prop{"a", "b"}));
    EXPECT_EQ(*classifyLine("\t: "), DslParser::LineKind(Line::Prop{"", ""}));
    EXPECT_EQ(*classifyLine("  just words "), DslParser::LineKind(Line::Stray{"just words"}));
    // Side words have aliases and ignore case, so "Up" means north. Note text runs to the end of
    // the line and keeps its "#", while the wall and layer lines below lose their comment.
    EXPECT_EQ(*classifyLine("note Up of hall: # smoke "), DslParser::LineKind(Line::NoteDecl{WallSide::North, "hall", "# smoke"}));
    EXPECT_EQ(*classifyLine("wall: (0,0)-(2,2) # c"), DslParser::LineKind(Line::ShapeDecl{"wall", "(0,0)-(2,2)"}));
    EXPECT_EQ(*classifyLine("layer: \"upper floor\" # c"), DslParser::LineKind(Line::LayerDecl{"upper floor"}));
    EXPECT_EQ(*classifyLine("layer B"), DslParser::LineKind(Line::LayerDecl{"B"}));
    EXPECT_EQ(*classifyLine("connect:  "), DslParser::LineKind(Line::ConnBlockHeader{}));
    // Keywords, unlike side words, are case sensitive.
    EXPECT_EQ(classifyLine("Wall: (0,0)-(2,2)").error(), "Unexpected: Wall: (0,0)-(2,2)");
}

TEST(DslParserBlocks, Dedent) {
    DslParser::Lines in{"    a", "      b", "", "  ", "\tc"};
    // The smallest indentation, here 4, is removed from each line, so "b" keeps 2 spaces. Blank
    // lines are left out of that minimum, or the empty one would make it 0, and they come back
    // empty.
    EXPECT_EQ(DslParser::dedent({"    a", "      b", "", "  "}), (DslParser::Lines{"a", "  b", "", ""}));
    EXPECT_EQ(DslParser::dedent(in), in);  // the tab line counts no spaces
    // With no text to measure, the lines come back unchanged, spaces included.
    EXPECT_EQ(DslParser::dedent({"", " "}), (DslParser::Lines{"", " "}));
}

TEST(DslParserBlocks, KeyedBlockKeepsTheLaterLine) {
    static const DslParser::KeySet keys{"a", "b"};
    auto props = DslParser::parseKeyedBlock({"  a: 1", "", "  a: 2", "not indented", "  b: x"}, 1, "ctx", keys);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->at("a"), (DslParser::PropEntry{"2", 3}));
    EXPECT_EQ(props->at("b"), (DslParser::PropEntry{"x", 5}));
    EXPECT_EQ(DslParser::parseKeyedBlock({"  c: 1"}, 1, "ctx", keys).error(),
              (DslParser::BlockErr{"ctx: unknown property 'c' (expected a, b)", 1, "c"}));
    EXPECT_EQ(DslParser::parseKeyedBlock({"", "  words"}, 0, "ctx", keys).error(),
              (DslParser::BlockErr{"ctx: expected 'key: value' but got: words", 1, ""}));
}

TEST(DslParserAssembly, WallsCountTheRoomsBeforeThem) {
    // Rooms inside a layer count as well: a, b and c come before the second wall, which gives 3.
    DungeonMap map = parsed(body({"wall: (0,0)-(1,1)", "room a 1x1", "layer L", "  room b 1x1", "  room c 1x1",
                                  "wall: (0,0)-(1,1)"}));
    ASSERT_EQ(map.extras.walls.size(), 2u);
    EXPECT_EQ(map.extras.walls[0].roomsBefore, 0);
    EXPECT_EQ(map.extras.walls[1].roomsBefore, 3);
}

TEST(DslParserAssembly, GeneratedSourceDropsRoomsButCountsThem) {
    // The first generate line wins, so 5 rooms and seed 3 stay and the 9 is ignored. The repeated
    // id passes because generated maps skip the room checks, and both rooms still count for the
    // wall.
    DungeonMap map = parsed(body({"room a 1x1", "generate dungeon rooms: 5 seed: 3", "room a 1x1",
                                  "generate dungeon rooms: 9", "wall: (0,0)-(1,1)"}));
    EXPECT_EQ(map.source, DungeonMapSource(DungeonMapSource::Generated{5, std::nullopt, 3}));
    EXPECT_EQ(map.extras.walls[0].roomsBefore, 2);
}

TEST(DslParserAssembly, LayersInOrderOfFirstMention) {
    // A layer takes its place when first named, even by a room or wall property, which gives B, A,
    // C. The later opacity 0.6 replaces 30%, the last "layer A" without one leaves it alone, and
    // layers with no opacity get 1.0.
    DungeonMap map = parsed(body({"room a 1x1", "  layer: B", "layer A", "  opacity: 30%", "wall: (0,0)-(1,1)",
                                  "  layer: C", "layer A", "  opacity: 0.6", "layer A"}));
    EXPECT_EQ(map.extras.layers, (std::vector<LayerSpec>{{"B", 1.0}, {"A", 0.6}, {"C", 1.0}}));
}

} // namespace
} // namespace quorvel::dungeon
