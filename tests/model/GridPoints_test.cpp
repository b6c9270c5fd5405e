/*
 * Covers the text form of point lists, from reading to checking them as a shape and printing
 * numbers. Parsing turns relative steps into absolute points, each counted from the point before,
 * or returns a message about the first bad piece. The shape step takes those points together with
 * the original text, which it needs only for its messages here.
 */
#include "quorvel/model/GridPoints.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvel::model;
using Points = std::vector<GridPoint>;

TEST(GridPointsParse, AbsoluteAndRelativePoints) {
    // y grows downwards, so south adds to it. A diagonal step moves its full length along both
    // axes: ne 1.5 from (2,3) gives (3.5, 1.5). Direction words ignore case, and empty pieces at
    // the end are dropped.
    const struct { const char* text; Points points; } cases[] = {
        {"(2,3)-(e 4)-(s 2)", {{2, 3}, {6, 3}, {6, 5}}},
        {"(2,3) - (ne 1.5)", {{2, 3}, {3.5, 1.5}}},
        {"(-1,-2)-(W 2)", {{-1, -2}, {-3, -2}}},
        {"  (0,0)-(4,4) \t", {{0, 0}, {4, 4}}},
        {"( 1.25 , 2 )-(Up 1)-(northWest 2)-(sw 1)", {{1.25, 2}, {1.25, 1}, {-0.75, -1}, {-1.75, 0}}},
        {"()", {}},
        {"()-()", {}},
        {"(2,3)-()", {{2, 3}}},
    };
    for (const auto& c : cases) {
        auto r = GridPoints::parse(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error();
        EXPECT_EQ(*r, c.points) << c.text;
    }
}

TEST(GridPointsParse, MessagesOfTheFirstBadPiece) {
    // An empty piece is an error when a point follows it, though it is dropped at the end. Text is
    // split only where a closing and an opening bracket surround a single dash, so "(2,3)--(4,5)"
    // stays one piece and is quoted whole. In the last case the quoted text stops after 40
    // characters.
    const struct { const char* text; const char* message; } cases[] = {
        {"(e 4)-(2,3)", "The first point must be absolute, e.g. (2,3), not (e 4)"},
        {"(x 4)", "The first point must be absolute, e.g. (2,3), not (x 4)"},
        {"(2,3)-(x 4)", "Unknown direction 'x' in (x 4)"},
        {"(2,3)-(north-east 4)", "Invalid point: (north-east 4)"},
        {"(2,3)-(e -4)", "Invalid point: (e -4)"},
        {"(2,3)-(e4)", "Invalid point: (e4)"},
        {"(+2,3)", "Invalid point: (+2,3)"},
        {"(2.,3)", "Invalid point: (2.,3)"},
        {"(1e3,3)", "Invalid point: (1e3,3)"},
        {"(2,3)--(4,5)", "Invalid point: (2,3)--(4,5)"},
        {"()-(2,3)", "Invalid point: ()"},
        {"(2,3)-(  q  )-(x 1)", "Invalid point: (q)"},
        {"(2,3)-(4,5", "Expected points like (2,3)-(e 4)-(s 2) but got: (2,3)-(4,5"},
        {"2,3", "Expected points like (2,3)-(e 4)-(s 2) but got: 2,3"},
        {"", "Expected points like (2,3)-(e 4)-(s 2) but got: "},
        {"(", "Expected points like (2,3)-(e 4)-(s 2) but got: ("},
        {"(0,0)-(1,1)-(2,2)-(3,3)-(4,4)-(5,5)-(6,6)-(7,7", "Expected points like (2,3)-(e 4)-(s 2) but got: (0,0)-(1,1)-(2,2)-(3,3)-(4,4)-(5,5)-(6,6"},
    };
    for (const auto& c : cases) {
        auto r = GridPoints::parse(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error(), c.message) << c.text;
    }
}

TEST(GridPointsParse, CutsQuotedTextAtCharactersNotBytes) {
    auto r = GridPoints::parse(std::string(39, 'x') + "\u00e9\u00e9");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Expected points like (2,3)-(e 4)-(s 2) but got: " + std::string(39, 'x') + "\u00e9");
}

TEST(GridPointsParse, OutOfRangeNumbersBecomeTheNearestDouble) {
    const std::string big(400, '9');
    // The second point holds a fraction too small for a double, which becomes 0, and a negative
    // zero, which compares equal to 0.
    auto r = GridPoints::parse("(" + big + ",-" + big + ")-(0.000" + std::string(400, '0') + "1,-0)");
    ASSERT_TRUE(r);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ((*r)[0], (GridPoint{inf, -inf}));
    EXPECT_EQ((*r)[1], (GridPoint{0.0, 0.0}));
    // A huge step north leaves x alone instead of making it NaN.
    auto n = GridPoints::parse("(3,4)-(n " + big + ")");
    ASSERT_TRUE(n);
    EXPECT_EQ((*n)[1], (GridPoint{3.0, -inf}));
}

TEST(GridPointsShape, RectanglesClosingPointsAndFailures) {
    // The parse result is dereferenced unchecked, so this helper is only for text that parses.
    auto shapeOf = [](const char* text) { return GridPoints::shape(text, *GridPoints::parse(text)); };
    // Two opposite corners become a full rectangle starting at the smallest x and y, whichever
    // corner was written first.
    EXPECT_EQ(*shapeOf(" (0,0)-(4,4) "), (Points{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    EXPECT_EQ(*shapeOf("(4,4)-(0,0)"), (Points{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    EXPECT_EQ(*shapeOf("(0,0)-(4,0)-(4,4)-(0,0)"), (Points{{0, 0}, {4, 0}, {4, 4}}));
    // Repeated points other than the closing one stay.
    EXPECT_EQ(*shapeOf("(0,0)-(4,0)-(4,0)-(4,4)"), (Points{{0, 0}, {4, 0}, {4, 0}, {4, 4}}));

    const std::string needs = "A shape needs two opposite corners or at least three points: ";
    // The closing point is removed before counting. That leaves (0,0) and (4,0), which share a row
    // and so are not opposite corners.
    EXPECT_EQ(shapeOf("(0,0)-(4,0)-(0,0)").error(), needs + "(0,0)-(4,0)-(0,0)");
    EXPECT_EQ(shapeOf("(0,0)-(4,0)").error(), needs + "(0,0)-(4,0)");
    EXPECT_EQ(shapeOf("(1,1)").error(), needs + "(1,1)");
    EXPECT_EQ(shapeOf("()").error(), needs + "()");
    EXPECT_EQ(shapeOf("(0,0)-(1,1)-(2,2)").error(), "Shape has no area: (0,0)-(1,1)-(2,2)");
}

TEST(GridPointsShape, Area) {
    EXPECT_EQ(GridPoints::area({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 16.0);
    // These points run the other way round from the square above. Their signed sum is -16; half of
    // it without the sign is 8.
    EXPECT_EQ(GridPoints::area({{0, 0}, {0, 4}, {4, 4}}), 8.0);
    EXPECT_EQ(GridPoints::area({}), 0.0);
}

TEST(GridPointsFormat, WholeValuesWithoutPoint) {
    // Whole values print as 64-bit integers and stop at that type's limits, infinity included.
    // This also removes the sign of negative zero. Fractions keep the decimal form, with an
    // exponent for small ones.
    const struct { double x; const char* text; } cases[] = {
        {3.0, "3"}, {-0.0, "0"}, {2.5, "2.5"}, {-7.0, "-7"}, {1e-4, "1.0E-4"}, {1e15, "1000000000000000"},
        {1e19, "9223372036854775807"}, {-1e19, "-9223372036854775808"},
        {std::numeric_limits<double>::infinity(), "9223372036854775807"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(GridPoints::formatNumber(c.x), c.text) << c.x;
}
