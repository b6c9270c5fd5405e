#include "dungeon/parse/DslParserTestSupport.hpp"

#include <chrono>

#include "quorvel/model/DungeonLimits.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

TEST(DslParserLimits, CoordinatesAndSizes) {
    // 400 nines are more than a double can hold, so the coordinate reads as Infinity and has to
    // fail the range check like any other number.
    const std::string overflow = "door: (0,0)-(" + std::string(400, '9') + ",0)";
    struct Case { std::initializer_list<std::string_view> lines; ParseError error; };
    for (const Case& c : {
             // A step such as (e 2000000000) is relative, so it is the point reached that gets
             // checked, and the error names the wall's line rather than the width below it.
             Case{{"wall: (0,0)-(e 2000000000)", "  width: 20"},
                  {"wall: points must lie within -10000 to 10000 squares, got (2000000000,0)", 0, 2, 1, ""}},
             Case{{"wall: (0,0)-(10001,0)-(0,5)"}, {"wall: points must lie within -10000 to 10000 squares, got (10001,0)", 0, 2, 1, ""}},
             Case{{"stairs: (-10000.5,0)-(1,1)"}, {"stairs: points must lie within -10000 to 10000 squares, got (-10000.5,0)", 0, 2, 1, ""}},
             Case{{overflow},
                  {"door: points must lie within -10000 to 10000 squares, got (Infinity,0)", 0, 2, 1, ""}},
             Case{{"room v outline: (0,0)-(0,20000)-(5,5)"},
                  {"room 'v': points must lie within -10000 to 10000 squares, got (0,20000)", 0, 2, 1, ""}},
             Case{{"room v outline: (0,0)-(1001,3)"},
                  {"room 'v': width and height must lie within -1000 to 1000 squares, got 1001x3", 0, 2, 1, ""}},
             Case{{"room a 1001x4"}, {"room 'a': width and height must lie within -1000 to 1000 squares, got 1001x4", 0, 2, 1, ""}},
             Case{{"room a 4x-1001"}, {"room 'a': width and height must lie within -1000 to 1000 squares, got 4x-1001", 0, 2, 1, ""}},
             Case{{"room a 4x4 pos: 10001,0"}, {"room 'a': pos must lie within -10000 to 10000 squares, got 10001,0", 0, 2, 1, ""}},
             Case{{"connect:", "  route: (0,0)-(e 10001)"},
                  {"connect: route: points must lie within -10000 to 10000 squares, got (10001,0)", 0, 3, 1, "(0,0)-(e 10001)"}},
             Case{{"room a 1x1", "room b 1x1", "connect:", "  from: a", "  to: b", "  width: 1001"},
                  {"connect: width must lie within -1000 to 1000 squares, got 1001", 0, 7, 1, ""}},
             Case{{"room a 1x1", "room b 1x1", "connect:", "  from: a", "  to: b", "  length: -1001"},
                  {"connect: length must lie within -1000 to 1000 squares, got -1001", 0, 7, 1, ""}},
             Case{{"room a 1x1", "room b 1x1", "connect:", "  from: a", "  to: b", "  path:", "    - e: 2000"},
                  {"path segment: length must lie within -1000 to 1000 squares, got 2000", 0, 8, 1, "2000", }},
             Case{{"room a 1x1", "room b 1x1", "connect:", "  from: a", "  to: b", "  path:", "    - e: 2", "      width: 1001"},
                  {"path segment: width must lie within -1000 to 1000 squares, got 1001", 0, 9, 1, "1001"}},
             Case{{"room a 1x1", "room b 1x1", "connect:", "  from: a", "    door:", "      position: 5000", "  to: b"},
                  {"door position must lie within -1000 to 1000 squares, got 5000", 0, 7, 1, "5000"}},
             Case{{"room a 1x1", "room b 1x1", "connect:", "  from: a", "  to: b", "  stairs: up 2000,0"},
                  {"connect: stairs: sizes and positions must lie within -1000 to 1000 squares", 0, 7, 1, "stairs"}},
             Case{{"room a 4x4", "  label: x", "  stairs: up", "  stairs: up 0,5000"},
                  {"room: stairs: sizes and positions must lie within -1000 to 1000 squares", 0, 4, 1, "stairs"}},
         }) {
        // The message is printed on failure because it tells which case of the loop went wrong.
        EXPECT_EQ(failed(body(c.lines)), c.error) << c.error.message;
    }
    // The limits are inclusive on both sides, for points, sizes and pos alike.
    EXPECT_TRUE(DslParser::parse(body({"wall: (-10000,-10000)-(10000,10000)", "room a 1000x-1000 pos: -10000,10000"})));
}

TEST(DslParserLimits, ContourBeyondLimitsIsReported) {
    // An unreadable contour is dropped silently, but one beyond the limits is an error at its line.
    EXPECT_EQ(failed(body({"room a 4x4", "  shape: custom", "  contour:", "    - east: 4", "    - south: 5000"})),
              (ParseError{"path segment: length must lie within -1000 to 1000 squares, got 5000", 0, 6, 1, "5000"}));
}

TEST(DslParserLimits, OutlineRoomsDropTheirContour) {
    // The same length of 5000 is an error in a custom shape; here the outline gives the shape, and
    // the contour goes without being checked.
    EXPECT_TRUE(DslParser::parse(body({"room v outline: (0,0)-(2,2)", "  contour:", "    - east: 5000"})));
}

TEST(DslParserLimits, IconSizes) {
    // doc adds no header of its own, which leaves room for the import that declares the alias g
    // above the map line.
    ParseError e = failed(doc({"import x as g", "map dungeon", "room a 4x4", "  g.chest: 2000x1"}));
    EXPECT_EQ(e, (ParseError{"room: g.chest: sizes and positions must lie within -1000 to 1000 squares", 0, 4, 1, "g.chest"}));
}

TEST(DslParserLimits, PathSquaresInAll) {
    // Each wall covers 20 x 10020 squares; five of them pass the budget.
    std::string text = "map dungeon\n";
    // One wall covers 20 * 10020 = 200400 squares. Four make 801600, the fifth brings 1002000 and
    // passes the million, and its line is 1 + 4 * 2 + 1 = 10.
    for (int i = 0; i < 5; ++i) text += "wall: (-10000,0)-(0,0)\n  width: 20\n";
    EXPECT_EQ(failed(text), (ParseError{"wall: walls and routes may cover at most 1000000 squares in all", 0, 10, 1, ""}));
    // The last leg runs over the first again. The squares are counted leg by leg, overlaps
    // included: without the repeat the route would stay within the budget.
    std::string route = "map dungeon\nconnect:\n  route: (0,0)-(e 10000)-(s 10000)-(w 10000)-(n 10000)-(e 10000)\n  width: 20\n";
    EXPECT_EQ(failed(route).message, "connect: route: walls and routes may cover at most 1000000 squares in all");
}

TEST(DslParserLimits, ElementCounts) {
    std::string text = "map dungeon\n";
    for (std::int64_t i = 0; i <= model::DungeonLimits::maxElements; ++i) text += "room r" + std::to_string(i) + " 1x1\n";
    ParseError e = failed(text);
    EXPECT_EQ(e, (ParseError{"room 'r10000': a map holds at most 10000 rooms", 0, 10002, 1, ""}));
    std::string doors = "map dungeon\n";
    for (std::int64_t i = 0; i <= model::DungeonLimits::maxElements; ++i) doors += "door: (0,0)-(1,0)\n";
    EXPECT_EQ(failed(doors).message, "door: a map holds at most 10000 free doors");
}

TEST(DslParserLimits, FeatureCount) {
    std::string windows;
    // One room with 50001 windows is within the limit, but two make 100002. The count runs over
    // the whole map, and the error names the room that passes it, not its window line.
    for (int i = 0; i < 50001; ++i) windows += "n,";
    EXPECT_TRUE(DslParser::parse(body({"room a 4x4", "  window: " + windows})));
    EXPECT_EQ(failed(body({"room a 4x4", "  window: " + windows, "room b 4x4", "  window: " + windows})),
              (ParseError{"room 'b': a map holds at most 100000 features and items", 0, 4, 1, ""}));
    // An icon key that begins with several declared aliases gives an icon for each: counted before any
    // icon is built.
    std::string imports, key = "a";
    // The aliases are a, a.a, a.a.a and so on, 400 in all, and the key ends up one part longer
    // than the last of them, so it begins with every alias.
    for (int i = 0; i < 400; ++i) {
        imports += "import s as " + key + "\n";
        key += ".a";
    }
    std::string text = imports + "map dungeon\nroom r 4x4\n";
    // Even at one icon for each alias, 300 lines give 300 * 400 = 120000 icons.
    for (int i = 0; i < 300; ++i) text += "  " + key + ": n, e\n";
    EXPECT_EQ(failed(text).message, "room 'r': a map holds at most 100000 features and items");
}

TEST(DslParserLimits, NonFiniteNumbersAreInvalid) {
    EXPECT_EQ(failed(doc({"map dungeon", "  compass: tr Infinity"})).message, "map header compass: invalid value 'tr Infinity'");
    EXPECT_EQ(failed(doc({"map dungeon", "  compass: NaN"})).message, "map header compass: invalid value 'NaN'");
    // 1e999 is written as a plain number but is too large for a double, so it is refused like the
    // word Infinity.
    EXPECT_EQ(failed(doc({"map dungeon", "  compass: 1e999"})).message, "map header compass: invalid value '1e999'");
    EXPECT_EQ(failed(doc({"map dungeon", "  scale: " + std::string(320, '9') + " ft"})).token, std::string(320, '9') + " ft");
    // A layer opacity that is not finite is no opacity, like any unreadable opacity.
    EXPECT_EQ(parsed(body({"layer A", "  opacity: NaN"})).extras.layers.at(0).opacity, 1.0);
}

TEST(DslParserLimits, HugeSingleLinesNeitherCrashNorHang) {
    const std::string big(1 << 20, 'a');
    // The clock runs over all the parses below together.
    auto start = std::chrono::steady_clock::now();
    // The message quotes only the first 40 characters, so a huge line does not make a huge error.
    EXPECT_EQ(failed(body({big})).message, "Unexpected: " + std::string(40, 'a'));
    std::string points = "wall: (0,0)";
    while (points.size() < (1u << 20)) points += "-(e 0)";
    // Only the failure is asked for here, not its message.
    EXPECT_FALSE(DslParser::parse(body({points})).has_value());
    std::string windows = "room a 4x4\n  window: ";
    while (windows.size() < (1u << 20)) windows += "n,";
    // About 524000 windows fit in the line, over five times the limit.
    EXPECT_EQ(failed(body({windows})).message, "room 'a': a map holds at most 100000 features and items");
    std::string words = "room a 4x4";
    while (words.size() < (1u << 20)) words += " k: v";
    EXPECT_TRUE(DslParser::parse(body({words})));
    // A million unmatched quote marks must not send the header reader back over the line again and
    // again; the header still parses.
    std::string header = "map dungeon " + std::string(1 << 20, '"');
    EXPECT_TRUE(DslParser::parse(header));
    // Not a timed test: a generous bound only catches a runaway.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

} // namespace
} // namespace quorvel::dungeon
