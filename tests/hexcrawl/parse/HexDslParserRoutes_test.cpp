/*
 * Exercises how the parser turns road, river and path lines into runs of one-hex edges, and which
 * error it gives when a route or one of its properties can't be read. Each test feeds a short
 * description through the shared parse helpers and compares the resulting edges or the error. The
 * length test also calls the distance function directly, since its largest value could not come
 * from an accepted route.
 */
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"

#include "hexcrawl/parse/HexDslParserTest.hpp"

namespace quorvel::hexcrawl {

using namespace model;
namespace {

using namespace parsetest;

// Flattens each edge to {q1, r1, q2, r2} in map order, so one comparison checks both the cells and
// the direction of travel.
std::vector<std::array<int, 4>> steps(const std::vector<HexEdge>& edges) {
    std::vector<std::array<int, 4>> out;
    for (const auto& e : edges) out.push_back({e.q1, e.r1, e.q2, e.r2});
    return out;
}

TEST(HexDslParserRoutes, Errors) {
    expectErrors({
        {"waypoint out of range", withHeader("road: (2147483648, 0) (0,0)"),
         at("road waypoint out of range: (2147483648, 0) (0,0)", 2)},
        {"route text cut to 40", withHeader("river: (0,0) (1,1) (2,2) (3,3) (4,4) (5,5) (-2147483649,0)"),
         at("river waypoint out of range: (0,0) (1,1) (2,2) (3,3) (4,4) (5,5) (-21", 2)},
        {"one long step", withHeader("road: (0,0) (20001,0)"), at("road too long: more than 20000 hexes", 2)},
        {"the sum of the steps", withHeader("river: (0,0) (10000,0) (0,0) (1,0)"),
         at("river too long: more than 20000 hexes", 2)},
        {"far apart, no overflow", withHeader("path: (-2147483648,-2147483648) (2147483647,2147483647)"),
         at("path too long: more than 20000 hexes", 2)},
        {"line width", withHeader("road: (0,0) (1,0)\n  line-width: thick"),
         at("road: line-width: invalid value 'thick' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)",
            3, "thick")},
        {"text size", withHeader("path: (0,0) (1,0)\n  color: red\n  text-size: 0.001"),
         at("path: text-size: invalid value '0.001' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)",
            4, "0.001")},
        {"factors before waypoints", withHeader("road: (2147483648,0)\n  text-size:"),
         at("road: text-size: invalid value '' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)", 3,
            "text-size")},
        {"colour with a form feed", withHeader("road: (1,2) (6,2)\n  color: rgb(1.\f 20, 30)"),
         at("road: color: invalid character U+000C in 'rgb(1.\xEF\xBF\xBD 20, 30)'", 3, "rgb(1.\f 20, 30)")},
        {"property without colon", withHeader("river: (0,0) (1,0)\n  wide"),
         at("expected 'key: value' but got: wide", 3, "wide")},
        {"kind word is case-sensitive", withHeader("Road: (0,0) (1,0)"), at("Unexpected: Road: (0,0) (1,0)", 2, "Road:")},
    });
}

// The first road gives 2 edges, the river with one waypoint and the path with none give 0, the
// second road gives 1 because its repeated (0,0) adds no step, and the last river gives 2. Its way
// from (0,0) to (1,1) goes through (1,0), not (0,1).
TEST(HexDslParserRoutes, EdgesAlongTheRoute) {
    const HexcrawlMap map = mapOf(withHeader("hex 0,0\nroad: (0,0) (2,0)\nriver: (0,0)\npath: somewhere\nhex 1,1\n"
                                             "road: (0,0) (0,0) (1,0)\nriver:(0,0)(1,1)\n"));
    ASSERT_EQ(map.edges.size(), 5u);
    EXPECT_EQ(steps(map.edges),
              (std::vector<std::array<int, 4>>{{0, 0, 1, 0}, {1, 0, 2, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}}));
    const HexEdge& e = map.edges[0];
    EXPECT_EQ(e.kind, EdgeKind::Road);
    EXPECT_EQ(e.order, 1);
    EXPECT_EQ(e.lineWidth, 1.0);
    EXPECT_EQ(e.textSize, 1.0);
    EXPECT_FALSE(e.color.has_value());
    EXPECT_FALSE(e.layer.has_value());
    EXPECT_FALSE(e.name.has_value());
    // The empty river and path still take their numbers.
    EXPECT_EQ(map.hexes.at(1).order, 4);
    EXPECT_EQ(map.edges[2].order, 5);
    EXPECT_EQ(map.edges[3].kind, EdgeKind::River);
    EXPECT_EQ(map.edges[3].order, 6);
}

TEST(HexDslParserRoutes, WaypointsAmongWords) {
    const HexcrawlMap map = mapOf(withHeader("road: from (0,0) over the ford ( 3 , -1 ) to (6,-1)"));
    // Each leg is 3 steps: the first changes q, r and s by 3, -1 and -2, and the largest change
    // counts.
    ASSERT_EQ(map.edges.size(), 6u);
    EXPECT_EQ(map.edges.front().q1, 0);
    EXPECT_EQ(map.edges[2].q2, 3);
    EXPECT_EQ(map.edges[2].r2, -1);
    EXPECT_EQ(map.edges.back().q2, 6);
    for (std::size_t i = 1; i < map.edges.size(); ++i) {
        EXPECT_EQ(map.edges[i].q1, map.edges[i - 1].q2);
        EXPECT_EQ(map.edges[i].r1, map.edges[i - 1].r2);
    }
}

TEST(HexDslParserRoutes, LengthLimit) {
    EXPECT_EQ(mapOf(withHeader("road: (0,0) (20000,0)")).edges.size(), 20000u);
    EXPECT_EQ(mapOf(withHeader("road: (0,0) (10000,0) (0,0)")).edges.size(), 20000u);
    EXPECT_EQ(HexDslParser::routeLength({{0, 0}, {2, -1}, {1, 1}}), 4);
    // The lowest int is spelled as a subtraction because 2147483648 is no int literal. The
    // distance doesn't fit an int either, so it has to be computed in a wider type.
    EXPECT_EQ(HexDslParser::routeLength({{-2147483647 - 1, 0}, {2147483647, 0}}), 4294967295LL);
    EXPECT_EQ(HexDslParser::routeLength({{5, 5}}), 0);
}

TEST(HexDslParserRoutes, Properties) {
    const HexcrawlMap map = mapOf(withHeader(
        "road: (0,0) (1,0)\n  name: \"Old King's Way\"\n  color: \"dark red\"\n  line-width: 150%\n  text-size: 2\n"
        "  other: x\n"
        "layer Night\n  country: Vel\n    river: (0,0) (1,0)\n      name:\n    path: (0,0) (1,0)\n      layer: roads\n"
        "      name: \"\"\"\"\n"));
    ASSERT_EQ(map.edges.size(), 3u);
    EXPECT_EQ(map.edges[0].name, "Old King's Way");
    EXPECT_EQ(map.edges[0].color, "dark red");
    EXPECT_EQ(map.edges[0].lineWidth, 1.5);
    EXPECT_EQ(map.edges[0].textSize, 2.0);
    EXPECT_EQ(map.edges[1].name, std::nullopt);
    // The river takes its layer from the enclosing block, while the path's own layer property wins
    // over that block.
    EXPECT_EQ(map.edges[1].layer, "Night");
    EXPECT_EQ(map.edges[2].layer, "roads");
    EXPECT_EQ(map.edges[2].name, std::nullopt);  // two pairs of quotes, nothing inside
}

} // namespace
} // namespace quorvel::hexcrawl
