/*
 * Exercises how the parser expands a zone, given by two or more corners, into single hexes that
 * share the zone's properties. Two corners span a block whose shape depends on the axis, and three
 * or more outline a polygon. The tests check the exact cells and their order, the limits on box
 * size and polygon work, where a label or icon lands, and which error is reported when several
 * apply.
 */
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"

#include "hexcrawl/parse/HexDslParserTest.hpp"

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"

namespace quorvel::hexcrawl {

using namespace model;
namespace {

using namespace parsetest;
using Coords = std::vector<std::pair<int, int>>;

// The limit is inclusive: a box of exactly 100000 hexes is accepted.
const std::string tooLarge = "zone too large: its bounding box exceeds 100000 hexes";

TEST(HexDslParserZones, Errors) {
    expectErrors({
        {"first corner is a step", withHeader("zone (r 3) (0,0)"), at("zone: can't parse point '(r 3)'", 2, "r 3")},
        {"not a point", withHeader("zone (0,0) ( 1 ; 2 )"), at("zone: can't parse point '(1 ; 2)'", 2, "1 ; 2")},
        {"three numbers", withHeader("zone (0,0) (1,2,3)"), at("zone: can't parse point '(1,2,3)'", 2, "1,2,3")},
        {"out of range", withHeader("zone (0,0) (2147483648,0)"),
         at("zone: can't parse point '(2147483648,0)'", 2, "2147483648,0")},
        {"one corner", withHeader("zone (0,0)"), at("zone needs at least 2 corners, got 1", 2)},
        {"no parentheses", withHeader("zone everywhere"), at("zone needs at least 2 corners, got 0", 2)},
        {"box over the limit", withHeader("zone (0,0) (100,999)\n  axis: qr"), at(tooLarge, 2)},
        {"polygon box over the limit", withHeader("zone (0,0) (1000,0) (0,1000)"), at(tooLarge, 2)},
        {"huge box does not overflow", withHeader("zone (-2147483648,-2147483648) (2147483647,2147483647)"),
         at(tooLarge, 2)},
        {"switch", withHeader("zone (0,0) (1,1)\n  hide-terrain: maybe"),
         at("zone: hide-terrain: invalid value 'maybe' (expected on/off or true/false)", 3, "maybe")},
        {"hide-poi", withHeader("zone (0,0) (1,1)\n  hide-poi: 2"),
         at("zone: hide-poi: invalid value '2' (expected on/off or true/false)", 3, "2")},
        {"axis", withHeader("zone (0,0) (1,1)\n  axis: diagonal"),
         at("zone: axis: unknown value 'diagonal' (expected qr, qs, rs or rectangle)", 3, "diagonal")},
        {"terrain before axis", withHeader("zone (0,0) (1,1)\n  axis: diagonal\n  terrain: lava"),
         at("zone: unknown terrain 'lava' (expected one of badlands, coast, desert, farmland, forest, glacier, "
            "grassland, hills, jungle, marsh, mists, mountains, ocean, plains, swamp, tundra, volcanic, wasteland, "
            "water)",
            4, "lava")},
        {"factor before icons", withHeader("zone (0,0) (1,1)\n  x.y: 1\n  line-width: 0"),
         at("zone: line-width: invalid value '0' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)", 4,
            "0")},
        {"icon alias", withHeader("zone (0,0) (1,1)\n  x.y: 1"),
         at("zone: 'x.y': no import declares the alias 'x' (add: import <path> as x)", 3, "x.y")},
        {"property checks come before the corners", withHeader("zone (0,0)\n  axis: up"),
         at("zone: axis: unknown value 'up' (expected qr, qs, rs or rectangle)", 3, "up")},
    });
}

// With s = -q - r, the corner (2,1) has s = -3. The qs span therefore takes q from 0 to 2 and s
// from -3 to 0, which makes 12 cells, and r falls as s rises; rs takes r from 0 to 1 with the same
// s, which makes 8. Without an axis the zone is an upright rectangle as seen on the map: rows 0
// and 2 hold 4 cells, and row 1, shifted by half a hex, holds 3.
TEST(HexDslParserZones, SpansByAxis) {
    struct Case { const char* text; Coords cells; };
    // The order of the two corners, the case of the axis word, and quotes or blanks around it make
    // no difference. The three corners in a line come out as 5 cells although the axis is qs,
    // which would span 25 between the outer two, so the axis has no effect on a polygon.
    const std::vector<Case> cases{
        {"zone (0,0) (2,1)\n  axis: qr", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {"zone (2,1) (0,0)\n  axis: QR", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {"zone (0,0) (2,1)\n  axis: qs",
         {{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}, {1, -1}, {2, 1}, {2, 0}, {2, -1}, {2, -2}}},
        {"zone (0,0) (2,1)\n  axis: \" rs \"", {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}, {-1, 1}}},
        {"zone (0,0) (2,2)",
         {{-1, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}},
        {"zone (0,0) (2,2)\n  axis: Rectangle",
         {{-1, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}},
        {"zone from ( 0 , 0 ) to (2,\t1)\n  axis: qr", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {"zone (0,0) - (br 1)\n  axis: qr", {{0, 0}, {0, 1}}},
        {"zone (0,0) (2,0) (4,0)\n  axis: qs", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"zone (5,5) (5,5)", {{5, 5}}},
    };
    for (const auto& c : cases) EXPECT_EQ(coords(mapOf(withHeader(c.text)).hexes), c.cells) << c.text;
}

TEST(HexDslParserZones, StepsFromThePreviousCorner) {
    namespace HG = hexcrawl::HexGeometry;
    // A step counts from the corner just before it: (r 3) leads from (0,0) to (3,0), and (bl 2)
    // from there to (1,2). The expected cells come from the geometry code, so this test pins the
    // reading of corners and not the fill rule.
    Coords expected;
    for (const auto& c : HG::polygonFill({{0, 0}, {3, 0}, {1, 2}})) expected.emplace_back(c.q, c.r);
    EXPECT_EQ(coords(mapOf(withHeader("zone (0,0) (r 3) (bl 2)")).hexes), expected);
    EXPECT_EQ(coords(mapOf(withHeader("zone (0,0) (3,0) (1,2)")).hexes), expected);
    // Direction words are case-sensitive: "(R 3)" is not a step, nor a point.
    EXPECT_EQ(errorOf(withHeader("zone (0,0) (R 3)")).message, "zone: can't parse point '(R 3)'");
}

TEST(HexDslParserZones, AreaLimit) {
    EXPECT_EQ(mapOf(withHeader("zone (0,0) (99,999)\n  axis: qr")).hexes.size(), 100000u);
    // The span's own box is held to the limit too, not only the corners' box.
    expectErrors({
        {"rectangle of one column", withHeader("zone (0,0) (0,99999)"), at(tooLarge, 2)},
        {"qs of one row", withHeader("zone (0,0) (99999,0)\n  axis: qs"), at(tooLarge, 2)},
        {"rs of one column", withHeader("zone (0,0) (0,99999)\n  axis: rs"), at(tooLarge, 2)},
        {"rectangle of the largest box", withHeader("zone (0,0) (99,999)"), at(tooLarge, 2)},
    });
    EXPECT_EQ(mapOf(withHeader("zone (0,0) (99999,0)\n  axis: qr")).hexes.size(), 100000u);
}

TEST(HexDslParserZones, PolygonWorkIsBoundedOverTheDescription) {
    // Each corner of a polygon tests every cell of its box once.
    auto polygon = [](int rounds) {
        std::string text = "zone";
        for (int i = 0; i < rounds; ++i) text += " (0,0) (99,0) (99,999)";
        return text + "\n";
    };
    // 334 rounds give 1002 corners, and each tests the 100 * 1000 cells of the box, so the work is
    // 100200000 tests. With 333 rounds it would be 99900000, still under the limit.
    EXPECT_EQ(errorOf(withHeader(polygon(334))),
              at("too many zone cells to examine: the zones' boxes would take more than 100000000 cell tests", 2));
}

TEST(HexDslParserZones, SharedValues) {
    const HexcrawlMap map = mapOf(withHeader(
        "layer Night\n  country: Vel\n    zone (0,0) (1,0)\n      axis: qr\n      terrain: Marsh\n"
        "      hide-terrain: off\n      hide-poi: yes\n      hide-paths: on\n      text-size: 50%\n"
        "    zone (5,5) (5,6)\n      axis: qr\n      country: None\n      layer: Day\n"));
    ASSERT_EQ(map.hexes.size(), 4u);
    // The first zone takes country and layer from the enclosing blocks. Both of its cells carry
    // declaration number 0, as the layer block takes no number of its own.
    for (std::size_t i = 0; i < 2; ++i) {
        const Hex& h = map.hexes[i];
        EXPECT_EQ(h.terrain, Terrain::Marsh);
        EXPECT_EQ(h.country, std::optional<CountryAssign>(CountryAssign{CountryAssign::In{"Vel"}}));
        EXPECT_EQ(h.layer, "Night");
        EXPECT_FALSE(h.hideTerrain);
        EXPECT_TRUE(h.hidePoi);
        EXPECT_TRUE(h.hidePaths);
        EXPECT_EQ(h.textSize, 0.5);
        EXPECT_EQ(h.order, 0);
        EXPECT_FALSE(h.label.has_value());
    }
    // The zone's own country and layer replace those of the blocks. "None" is stored as an
    // explicit Clear, which differs from a hex with no country value at all. The remaining fields
    // show the defaults: terrain is hidden, points of interest are not.
    for (std::size_t i = 2; i < 4; ++i) {
        const Hex& h = map.hexes[i];
        EXPECT_EQ(h.country, std::optional<CountryAssign>(CountryAssign{CountryAssign::Clear{}}));
        EXPECT_EQ(h.layer, "Day");
        EXPECT_TRUE(h.hideTerrain);
        EXPECT_FALSE(h.hidePoi);
        EXPECT_FALSE(h.terrain.has_value());
        EXPECT_FALSE(h.textSize.has_value());
        EXPECT_EQ(h.order, 1);
    }
}

// One cell carries the label, the middle of the box: (0+4)/2 = 2 and (0+2)/2 = 1. The 5 by 3 zone
// gives it a span of 3, while the row of 6 by 1 gives 1, so a long row alone doesn't widen the
// label.
TEST(HexDslParserZones, LabelAnchorAndSpan) {
    const HexcrawlMap map = mapOf(withHeader("zone (0,0) (4,2)\n  axis: qr\n  label: Fens"));
    ASSERT_EQ(map.hexes.size(), 15u);
    for (const Hex& h : map.hexes) {
        const bool anchor = h.q == 2 && h.r == 1;
        EXPECT_EQ(h.label, anchor ? std::optional<std::string>("Fens") : std::nullopt) << h.q << "," << h.r;
        EXPECT_EQ(h.labelSpan, anchor ? 3 : 1);
    }
    const HexcrawlMap row = mapOf(withHeader("zone (-3,0) (2,0)\n  axis: qr\n  label: Road"));
    ASSERT_EQ(row.hexes.size(), 6u);
    EXPECT_EQ(row.hexes[3].label, "Road");  // the middle of -3 and 2 truncates toward zero
    EXPECT_EQ(row.hexes[3].q, 0);
    EXPECT_EQ(row.hexes[3].labelSpan, 1);
}

// From (4,2), the cells (2,2), (3,1) and (4,0) are all 2 steps away, and (2,2) comes first in cell
// order. An icon with only a size, or with no value, goes to the middle of the box, also (2,2).
// The key a.b.c fits two aliases and yields an icon for each.
TEST(HexDslParserZones, IconPlacement) {
    const HexcrawlMap map = mapOf(
        "import sets/towers as t\nimport a as a\nimport ab as a.b\nmap hexcrawl\n"
        "zone (0,0) (4,0) (0,4)\n  t.keep: east\n  t.well: 2x2\n  t.mill: 0,0\n  a.b.c: 9,9\n  a.d:\n");
    std::map<std::pair<int, int>, std::vector<HexIcon>> icons;
    for (const Hex& h : map.hexes)
        if (!h.icons.empty()) icons[{h.q, h.r}] = h.icons;
    // East of the triangle, (4, 2), lies outside it, and so does (9, 9): the nearest cell, first in
    // cell order, takes the icon. Aliases come in string order, so "a" gives b.c before "a.b" gives c.
    const std::map<std::pair<int, int>, std::vector<HexIcon>> expected{
        {{0, 0}, {{"towers", "mill", {1, 1}}}},
        {{0, 4}, {{"a", "b.c", {1, 1}}, {"ab", "c", {1, 1}}}},
        {{2, 2}, {{"a", "d", {1, 1}}, {"towers", "keep", {1, 1}}, {"towers", "well", {2, 2}}}},
    };
    EXPECT_EQ(icons, expected);
}

TEST(HexDslParserZones, DeclarationNumbers) {
    const HexcrawlMap map = mapOf(withHeader("zone (0,0) (1,1)\nzone (3,3) (3,4)\n  axis: qr\nhex 9,9\n"));
    std::vector<int> orders;
    for (const Hex& h : map.hexes) orders.push_back(h.order);
    // The last three hexes are the second zone's two cells and the single hex. All before them
    // belong to the first zone, so its cell count needn't be spelled out here.
    std::vector<int> expected(map.hexes.size() - 3, 0);
    expected.insert(expected.end(), {1, 1, 2});
    EXPECT_EQ(orders, expected);
}

} // namespace
} // namespace quorvel::hexcrawl
