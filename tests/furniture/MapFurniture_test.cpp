/*
 * Pins the SVG text of a map's compass, scale bar and grid coordinates, together with the small
 * calculations behind them: corner anchors, segment counts, length texts and column letters. The
 * main cases compare a whole element byte for byte, so attribute order, decimals and even the sign
 * of a zero count as behaviour; the others look for single fragments. The tests share one constant
 * style and a counting helper and can run in any order. A last test fixes some palette colours.
 */
#include "quorvel/furniture/MapFurnitureDetail.hpp"
#include "quorvel/furniture/Palette.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using ::testing::HasSubstr;
using ::testing::Not;

namespace quorvel::furniture {
namespace {

using model::Corner;
namespace MF = MapFurniture;

// The values differ from one another, so an expected string shows which one was used: "#333" and
// "white" alternate in needles and bar segments, "#1a1a1a" and SANS mark the main labels, and
// SERIF appears in the scale bar's caption.
const MF::Style style{"#333", "white", "#1a1a1a", "SANS", "SERIF", 9};

// Moves on by one character after a hit, so overlapping hits count: "aa" occurs twice in "aaa". An
// empty piece gives the text's length plus one.
std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The inset goes inwards on both axes: for the top right of a 400 wide box, x is 400 - 34 = 366
// and y is 34.
TEST(MapFurniture, CornerAnchorInsetsFromEachCorner) {
    const MF::ViewBox box{0, 0, 400, 300};
    EXPECT_EQ(MF::cornerAnchor(Corner::TopRight, box, 34), (support::Vec2{366, 34}));
    EXPECT_EQ(MF::cornerAnchor(Corner::BottomLeft, box, 30), (support::Vec2{30, 270}));
    // A box that does not start at zero shows that its origin is added: -60 + 10 = -50 and -50 +
    // 10 = -40.
    EXPECT_EQ(MF::cornerAnchor(Corner::TopLeft, MF::ViewBox{-60, -50, 100, 100}, 10), (support::Vec2{-50, -40}));
    EXPECT_EQ(MF::cornerAnchor(Corner::BottomRight, box, 30), (support::Vec2{370, 270}));
}

TEST(MapFurniture, CompassAtAngleZero) {
    const std::string c = MF::compass(model::Compass{Corner::TopRight, 0.0}, MF::ViewBox{0, 0, 400, 300}, style);
    // Two mirrored halves, one dark and one light, form a point 20 units long. The text ends with
    // the closing tag of the rotate group that the expected string opens before each copy.
    const std::string needle =
        "<polygon points=\"0,-20.0 -4.5,0 0,0\" fill=\"#333\" stroke=\"#333\" stroke-width=\"0.6\"/>"
        "<polygon points=\"0,-20.0 4.5,0 0,0\" fill=\"white\" stroke=\"#333\" stroke-width=\"0.6\"/></g>";
    // Starts with the quote that closes the y attribute and stops before the tag's end, so that N
    // can add its bold weight and the other letters can close at once.
    const std::string letterTail = "\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"#1a1a1a\" "
                                   "font-size=\"9\" font-family=\"SANS\"";
    // The group turned by the compass angle closes after the fourth needle, and the letters follow
    // outside it. E has y "-0.0": a tiny negative rounding error keeps its sign when printed, and
    // the comparison expects exactly that.
    const std::string expected =
        "<g class=\"compass\" transform=\"translate(366.0,34.0)\"><circle r=\"11.0\" fill=\"none\" stroke=\"#333\" "
        "stroke-width=\"0.6\"/><g transform=\"rotate(0.0)\">"
        "<g transform=\"rotate(0)\">" + needle + "<g transform=\"rotate(90)\">" + needle +
        "<g transform=\"rotate(180)\">" + needle + "<g transform=\"rotate(270)\">" + needle + "</g>" +
        "<text x=\"0.0\" y=\"-27.0" + letterTail + " font-weight=\"bold\">N</text>" +
        "<text x=\"27.0\" y=\"-0.0" + letterTail + ">E</text>" +
        "<text x=\"0.0\" y=\"27.0" + letterTail + ">S</text>" +
        "<text x=\"-27.0\" y=\"0.0" + letterTail + ">W</text></g>";
    EXPECT_EQ(c, expected);
    EXPECT_EQ(count(c, "font-weight"), 1u);
}

TEST(MapFurniture, CompassTurnsNeedlesButKeepsLettersUpright) {
    const std::string c45 = MF::compass(model::Compass{Corner::TopLeft, 45.0}, MF::ViewBox{0, 0, 400, 300}, style);
    EXPECT_THAT(c45, HasSubstr("<g transform=\"rotate(45.0)\">"));
    // N moves along a circle of radius 27 instead of being rotated: 27 times the sine of 45
    // degrees is 19.09, printed as 19.1, to the right and up. A positive angle therefore turns
    // clockwise on the page.
    EXPECT_THAT(c45, HasSubstr("<text x=\"19.1\" y=\"-19.1\""));
    EXPECT_THAT(c45, HasSubstr("translate(34.0,34.0)"));
    const std::string cm30 = MF::compass(model::Compass{Corner::TopLeft, -30.0}, MF::ViewBox{0, 0, 400, 300}, style);
    // A negative angle is written as given and not turned into 330.
    EXPECT_THAT(cm30, HasSubstr("<g transform=\"rotate(-30.0)\">"));
}

// The wanted result is a bar whose total is a nice length. For 25, five segments would give 125
// but four give 100, so the answer is 4; for 5, five segments already give 25. Where no nice total
// is found, as for 3, 6, 30, zero or a negative value, it falls back to 5.
TEST(MapFurniture, ScaleSegmentsPreferANiceTotalNearFive) {
    struct Case { double value; int segments; };
    for (const Case c : {Case{5, 5}, Case{25, 4}, Case{1.25, 4}, Case{3, 5}, Case{6, 5}, Case{30, 5}, Case{0, 5},
                         Case{-2, 5}, Case{2.5, 4}, Case{1, 5}, Case{0.1, 5}}) {
        EXPECT_EQ(MF::scaleSegments(c.value), c.segments) << c.value;
    }
}

TEST(MapFurniture, NiceLengths) {
    EXPECT_TRUE(MF::isNiceLength(100));
    EXPECT_TRUE(MF::isNiceLength(0.25));
    EXPECT_TRUE(MF::isNiceLength(5000));
    EXPECT_FALSE(MF::isNiceLength(30));
    // Zero, negative and non-finite lengths have no usable power of ten to be measured against, so
    // they must be refused and not end in a false match.
    EXPECT_FALSE(MF::isNiceLength(0));
    EXPECT_FALSE(MF::isNiceLength(-10));
    EXPECT_FALSE(MF::isNiceLength(std::nan("")));
    EXPECT_FALSE(MF::isNiceLength(std::numeric_limits<double>::infinity()));
}

TEST(MapFurniture, LengthText) {
    EXPECT_EQ(MF::lengthText(30), "30");
    EXPECT_EQ(MF::lengthText(25.5), "25.5");
    // The value rounds to zero at one decimal but keeps its minus sign. Whole numbers take the
    // form without decimals.
    EXPECT_EQ(MF::lengthText(-0.04), "-0.0");
}

TEST(MapFurniture, ScaleBarTopLeft) {
    const std::string bar =
        MF::scaleBar(model::MapScale{5, "ft", Corner::TopLeft}, MF::ViewBox{0, 0, 400, 300}, 30, "square", style);
    // Built in a loop because the segments differ just in x, which grows by the cell size of 30,
    // and in the fill, which starts dark and alternates.
    std::string segments;
    int i = 0;
    for (const char* x : {"20.0", "50.0", "80.0", "110.0", "140.0"}) {
        segments += std::string("<rect x=\"") + x + "\" y=\"28.0\" width=\"30\" height=\"4\" fill=\"" +
                    (i++ % 2 == 0 ? "#333" : "white") + "\" stroke=\"#333\" stroke-width=\"0.8\"/>";
    }
    // The bar runs from 20 to 20 + 5 * 30 = 170, where the total 5 * 5 = 25 ft stands. The caption
    // is centred under it at (20 + 170) / 2 = 95.
    const std::string expected =
        "<g class=\"scale-bar\">" + segments +
        "<text x=\"20.0\" y=\"24.0\" text-anchor=\"middle\" fill=\"#1a1a1a\" font-size=\"9\" font-family=\"SANS\">0</text>"
        "<text x=\"170.0\" y=\"24.0\" text-anchor=\"middle\" fill=\"#1a1a1a\" font-size=\"9\" font-family=\"SANS\">25 ft</text>"
        "<text x=\"95.0\" y=\"43.0\" text-anchor=\"middle\" fill=\"#555\" font-size=\"8\" font-family=\"SERIF\" "
        "font-style=\"italic\">1 square = 5 ft</text></g>";
    EXPECT_EQ(bar, expected);
}

TEST(MapFurniture, ScaleBarOnTheRightEndsBeyondItsAnchor) {
    const std::string bar =
        MF::scaleBar(model::MapScale{5, "ft", Corner::TopRight}, MF::ViewBox{0, 0, 400, 300}, 30, "square", style);
    // On the right the bar is laid out backwards from its end: 380 - 5 * 30 = 230. It stops 20
    // short of the box's edge, as the left one starts 20 inside it.
    EXPECT_THAT(bar, HasSubstr("<rect x=\"230.0\""));
    EXPECT_THAT(bar, HasSubstr("<text x=\"380.0\" y=\"24.0\""));
}

TEST(MapFurniture, ScaleBarCaptionAndEscaping) {
    const std::string km =
        MF::scaleBar(model::MapScale{2.5, "km", Corner::BottomLeft}, MF::ViewBox{0, 0, 400, 300}, 25.5, "hex", style);
    EXPECT_THAT(km, HasSubstr(">1 hex = 2.5 km</text>"));
    EXPECT_THAT(km, HasSubstr(">10 km</text>"));
    EXPECT_THAT(km, HasSubstr("width=\"25.5\""));
    // 2.5 km takes four segments, since 4 * 2.5 = 10 is nice and 5 * 2.5 = 12.5 is not.
    EXPECT_EQ(count(km, "<rect"), 4u);
    const std::string odd =
        MF::scaleBar(model::MapScale{5, "a&b<c\"", Corner::TopLeft}, MF::ViewBox{0, 0, 400, 300}, 30, "square", style);
    // The unit is free text that appears in both the end label and the caption, so both places
    // must escape it.
    EXPECT_THAT(odd, HasSubstr(">25 a&amp;b&lt;c&quot;</text>"));
    EXPECT_THAT(odd, HasSubstr(">1 square = 5 a&amp;b&lt;c&quot;</text>"));
}

// The letters have no zero digit, so this is not plain base 26: after Z at 25 comes AA, and the 26
// single letters plus 676 pairs put AAA at index 702.
TEST(MapFurniture, ColumnLetters) {
    EXPECT_EQ(MF::columnLetters(0), "A");
    EXPECT_EQ(MF::columnLetters(25), "Z");
    EXPECT_EQ(MF::columnLetters(26), "AA");
    EXPECT_EQ(MF::columnLetters(27), "AB");
    EXPECT_EQ(MF::columnLetters(701), "ZZ");
    EXPECT_EQ(MF::columnLetters(702), "AAA");
}

// Columns take letters from their x positions at a shared y, rows take numbers from 1 at a shared
// x. Row numbers are anchored at their end so that longer ones grow away from the map.
TEST(MapFurniture, GridCoordinates) {
    const std::string g = MF::gridCoordinates({15, 45}, -10, {15}, -8, {}, 0.0, style);
    EXPECT_EQ(g,
              "<g class=\"grid-coords\">"
              "<text x=\"15.0\" y=\"-10.0\" text-anchor=\"middle\" fill=\"#777\" font-size=\"8\" font-family=\"SANS\">A</text>"
              "<text x=\"45.0\" y=\"-10.0\" text-anchor=\"middle\" fill=\"#777\" font-size=\"8\" font-family=\"SANS\">B</text>"
              "<text x=\"-8.0\" y=\"15.0\" text-anchor=\"end\" dominant-baseline=\"central\" fill=\"#777\" "
              "font-size=\"8\" font-family=\"SANS\">1</text></g>");
}

TEST(MapFurniture, GridCoordinatesKeepClearAndKeepTheirIndices) {
    // The label at exactly the clearance is dropped; the next one keeps its own letter.
    const std::string g = MF::gridCoordinates({0, 40, 80}, 0, {}, 0, {support::Vec2{0, 0}}, 40.0, style);
    EXPECT_THAT(g, Not(HasSubstr(">A<")));
    EXPECT_THAT(g, Not(HasSubstr(">B<")));
    EXPECT_THAT(g, HasSubstr(">C<"));
    // With no label left the result is an empty string, not an empty group. In the next check both
    // labels sit at (0,0), about 1.4 from the point to avoid and well within the clearance of 40.
    EXPECT_EQ(MF::gridCoordinates({}, 0, {}, 0, {}, 0, style), "");
    EXPECT_EQ(MF::gridCoordinates({0}, 0, {0}, 0, {support::Vec2{1, 1}}, 40, style), "");
}

TEST(Palette, ColoursAndEdgeColours) {
    EXPECT_EQ(Palette::red, "#c0392b");
    EXPECT_EQ(Palette::white, "white");
    EXPECT_EQ(Palette::edgeColor(model::EdgeKind::Road), "#8b6f47");
    EXPECT_EQ(Palette::edgeColor(model::EdgeKind::Path), "#777777");
    EXPECT_EQ(Palette::edgeColor(model::EdgeKind::River), "#4a90b8");
}

} // namespace
} // namespace quorvel::furniture
