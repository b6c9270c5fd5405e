/*
 * Follows roads, paths and rivers from single edges to SVG. edgeChains joins consecutive edges
 * that belong together, styleEdgeChain turns a chain into points, and roads draws each chain as a
 * cased dashed line or, for a river, as a widening ribbon. pathLabels then names the routes.
 * Colours come from ColorKeywords, and a chain whose colour is refused falls back to the default
 * of its kind.
 */
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "quorvel/hexcrawl/render/ColorKeywords.hpp"
#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
namespace R = quorvel::hexcrawl::HexSvgRenderer;

TEST(ColorKeywords, KeywordsPatternsAndFailures) {
    // Keywords match whatever their case and surrounding spaces, and give the map's own shade.
    // Other plain names, hex colours and colour functions pass through unchanged. The rest gives
    // nullopt, since the text ends up inside an SVG attribute, where a quote would close it.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Red", "#c0392b"},        {"  grey ", "#777777"},  {"BLACK", "#1a1a1a"},       {"purple", "#7d3c98"},
        {"teal", "teal"},          {"#abc", "#abc"},        {"#12", std::nullopt},      {"#123456789", std::nullopt},
        {"rgb(1, 2, 3)", "rgb(1, 2, 3)"}, {"hsla(10,20%,30%,0.5)", "hsla(10,20%,30%,0.5)"},
        {"url(#x)", std::nullopt}, {"red;stroke:blue", std::nullopt}, {"", std::nullopt}, {"\"red\"", std::nullopt}};
    for (const auto& [text, colour] : cases) EXPECT_EQ(ColorKeywords::resolve(text), colour) << text;
}

TEST(HexSvgRendererRoads, AMapWithoutEdgesHasNoRoadsAndNoLabels) {
    EXPECT_EQ(R::roads(mapOf({hex(0, 0)})), "");
    EXPECT_EQ(R::pathLabels(mapOf({hex(0, 0)})), "");
}

TEST(HexSvgRendererRoads, AOneStepRoadIsACasingAndADashedStroke) {
    // The casing is 1.8 wider than the stroke (2 + 1.8 = 3.8) and is written first, so that it
    // lies beneath the line.
    EXPECT_EQ(R::roads(mapOf({}, {edge(0, 0, 1, 0)})),
              "<g class=\"road-casings\" stroke=\"#f3ead6\" stroke-opacity=\"0.55\" stroke-linejoin=\"round\" "
              "stroke-linecap=\"round\" fill=\"none\">\n"
              "<path d=\"M0.0,0.0 L52.0,0.0\" stroke-width=\"3.8\"/>\n"
              "</g>\n"
              "<path d=\"M0.0,0.0 L52.0,0.0\" stroke=\"#8b6f47\" stroke-width=\"2\" stroke-dasharray=\"6,3\" "
              "stroke-linejoin=\"round\" stroke-linecap=\"round\" fill=\"none\"/>");
    HexEdge path = edge(0, 0, 1, 0, EdgeKind::Path);
    path.lineWidth = 2.0;
    HexcrawlMap map = mapOf({}, {path});
    // A path is 1 wide before scaling, so the casing is (1 + 1.8) * 2 = 5.6 and the stroke 2.
    EXPECT_THAT(R::roads(map), HasSubstr("stroke-width=\"5.6\"/>"));
    EXPECT_THAT(R::roads(map), HasSubstr("stroke=\"#777777\" stroke-width=\"2\" stroke-dasharray=\"4,6\""));
}

TEST(HexSvgRendererRoads, InnerVerticesAreJitteredByHex) {
    // Two steps give three vertices. Only the middle one is moved, by 2.5 units, here about 0.98
    // to the left and 2.30 down; the ends stay exactly on their hex centres.
    const auto chains = R::edgeChains(route(0, 0, 2, EdgeKind::Road));
    ASSERT_EQ(chains.size(), 1u);
    const auto styled = R::styleEdgeChain(mapOf({}), chains[0]);
    ASSERT_EQ(styled.points.size(), 3u);
    // jitter(1, 0) points at 113 degrees
    EXPECT_NEAR(styled.points[1].x, 51.96152422706631 + 2.5 * std::cos(113.0 / 180.0 * std::numbers::pi), 1e-9);
    EXPECT_NEAR(styled.points[1].y, 2.5 * std::sin(113.0 / 180.0 * std::numbers::pi), 1e-9);
    EXPECT_EQ(styled.points[0], (quorvel::support::Vec2{0, 0}));
}

TEST(HexSvgRendererRoads, ALineWidthOfTwoDoublesARoad) {
    HexEdge e = edge(0, 0, 1, 0);
    e.lineWidth = 2.0;
    e.name = "Old Way";
    const HexcrawlMap map = mapOf({}, {e});
    const std::string roads = R::roads(map);
    EXPECT_THAT(roads, HasSubstr("stroke-width=\"7.6\"/>"));
    EXPECT_THAT(roads, HasSubstr("stroke-width=\"4\" stroke-dasharray=\"12,6\""));
    // The label keeps clear of the thicker line: 10 above it, against 8 for a road of normal
    // width.
    EXPECT_THAT(R::pathLabels(map), HasSubstr("x=\"26.0\" y=\"-10.0\""));
}

TEST(HexSvgRendererRoads, AOneStepRiverIsARibbonOfEighteenPointsAndTwoCircles) {
    const HexcrawlMap map = mapOf({}, {edge(0, 0, 1, 0, EdgeKind::River)});
    const std::string river = R::roads(map);
    EXPECT_THAT(river, Not(HasSubstr("road-casings")));
    ASSERT_EQ(river.rfind("<polygon points=\"", 0), 0u);
    // The opening text up to the first quote is 17 characters long, so the search from 17 finds
    // the quote that closes the point list.
    const std::string points = river.substr(0, river.find('"', 17));
    // One comma per point: nine along each bank.
    EXPECT_EQ(count(points, ","), 18u);
    // The circles round off the ends with half the width there: 3 / 2 = 1.5 at the source and
    // about 3.63 / 2 = 1.8 at the mouth.
    EXPECT_THAT(river,
        HasSubstr("\" fill=\"#4a90b8\"/>\n<circle cx=\"0.0\" cy=\"0.0\" r=\"1.5\" fill=\"#4a90b8\"/>\n"
                         "<circle cx=\"52.0\" cy=\"0.0\" r=\"1.8\" fill=\"#4a90b8\"/>"));
    // The first left point lies half a width to the left of the flow (below, for a river running east).
    EXPECT_THAT(river, HasSubstr("<polygon points=\"0.0,1.5 "));
    // The outline runs down the left bank and returns along the right one, so its last point lies
    // opposite the first.
    EXPECT_THAT(river, HasSubstr(" 0.0,-1.5\" fill="));
}

// The width grows from 3 to 0.3 of a hex width over 20 steps and then stays there. Eleven points
// are ten steps, so half of the growth; 26 points are past the limit. The line width scales the
// result, and a single point has the starting width.
TEST(HexSvgRendererRoads, RiversWidenTowardsTheMouth) {
    const double full = 0.3 * 51.96152422706631;
    EXPECT_DOUBLE_EQ(R::riverWidths(26, 1.0).back(), full);
    EXPECT_DOUBLE_EQ(R::riverWidths(11, 1.0).back(), 3.0 + (full - 3.0) / 2);
    EXPECT_DOUBLE_EQ(R::riverWidths(2, 1.0).back(), 3.0 + (full - 3.0) / 20);
    EXPECT_DOUBLE_EQ(R::riverWidths(11, 2.0).front(), 6.0);
    EXPECT_DOUBLE_EQ(R::riverWidths(1, 1.0).front(), 3.0);
}

TEST(HexSvgRendererRoads, ChainsSplitWhereRoutesDifferOrBreak) {
    // The first two edges agree in everything and form one chain. The next connects to them but
    // differs in colour, the one after it in order, and the last starts at a hex where the
    // previous one does not end.
    std::vector<HexEdge> edges = route(0, 0, 2, EdgeKind::Road, 1);
    HexEdge red = edge(2, 0, 3, 0, EdgeKind::Road, 1);
    red.color = "red";
    edges.push_back(red);
    edges.push_back(edge(3, 0, 4, 0, EdgeKind::Road, 2));   // another declaration
    edges.push_back(edge(9, 9, 10, 9, EdgeKind::Road, 2));  // does not connect
    const auto chains = R::edgeChains(edges);
    ASSERT_EQ(chains.size(), 4u);
    EXPECT_EQ(chains[0].size(), 2u);
    EXPECT_EQ(R::chainColor(chains[1].front()), "#c0392b");
    HexEdge odd = edge(0, 0, 1, 0);
    odd.color = "#12";
    // A colour that cannot be resolved gives the brown of an ordinary road.
    EXPECT_EQ(R::chainColor(odd), "#8b6f47");
}

TEST(HexSvgRendererRoads, ARouteIsNamedOnceOnItsLongestChain) {
    std::vector<HexEdge> edges;
    for (HexEdge e : route(0, 0, 1, EdgeKind::Road, 3)) edges.push_back(e);
    // Both road pieces have order 3 and will get the same name, so they count as one route and
    // share one label. The river is added last but has order 1.
    for (HexEdge e : route(5, 5, 3, EdgeKind::Road, 3)) edges.push_back(e);
    for (HexEdge e : route(0, 9, 1, EdgeKind::River, 1)) edges.push_back(e);
    for (HexEdge& e : edges) e.name = e.kind == EdgeKind::River ? "Sil & Wen" : "North Road";
    const std::string labels = R::pathLabels(mapOf({}, edges));
    EXPECT_EQ(count(labels, "<text"), 2u);
    EXPECT_LT(labels.find("Sil &amp; Wen"), labels.find("North Road"));  // by declaration order
    EXPECT_THAT(labels, HasSubstr("fill=\"#4a90b8\""));
}

TEST(HexSvgRendererRoads, LabelsNeverReadUpsideDown) {
    // This edge runs west, at 180 degrees, so the text is turned by half a circle to 0 and still
    // sits above the line.
    HexEdge west = edge(1, 0, 0, 0);
    west.name = "W";
    EXPECT_EQ(R::pathLabel(mapOf({}), {west}),
              "<text class=\"path-label\" x=\"26.0\" y=\"-8.0\" transform=\"rotate(0.0 26.0 -8.0)\" text-anchor=\"middle\" "
              "dominant-baseline=\"middle\" fill=\"#8b6f47\" stroke=\"#fff\" stroke-width=\"3\" stroke-linejoin=\"round\" "
              "paint-order=\"stroke\" font-style=\"italic\" font-size=\"9\" font-family=\"Palatino Linotype, Book "
              "Antiqua, Palatino, Georgia, serif\">W</text>");
    HexEdge down = edge(0, 0, -1, 2);  // straight down
    down.name = "S";
    const std::string label = R::pathLabel(mapOf({}), {down});
    // Exactly 90 degrees is not turned over. The shift of 8 turns with the text, so the label
    // moves to the right of the line instead of above it.
    EXPECT_THAT(label, HasSubstr("x=\"8.0\" y=\"45.0\" transform=\"rotate(90.0 8.0 45.0)\""));
}
