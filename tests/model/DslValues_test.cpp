/*
 * Pins down how single values written in a map description are read, from plain numbers up to
 * words and combinations such as a size with a position. Most readers answer bad text with
 * nullopt, and the tests pair accepted spellings with near misses to fix that border. Feature
 * sizes and placements are the exception: they fall back to a unit size or an automatic position,
 * so a bad value there gives no error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/model/DslWords.hpp"

namespace quorvel::model {
namespace {

using namespace DslNumbers;
using namespace DslValues;

TEST(DslNumbers, WholeNumbers) {
    EXPECT_EQ(parseWholeInt("42"), 42);
    EXPECT_EQ(parseWholeInt("+7"), 7);
    EXPECT_EQ(parseWholeInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(parseWholeInt("2147483647"), INT32_MAX);
    // One past either end of the range gives nullopt; the value neither wraps nor stops at the
    // limit.
    EXPECT_EQ(parseWholeInt("2147483648"), std::nullopt);
    EXPECT_EQ(parseWholeInt("-2147483649"), std::nullopt);
    EXPECT_EQ(parseWholeInt("\u0663\u0664"), 34);   // Arabic-Indic digits count
    EXPECT_EQ(parseWholeInt("\uFF15"), 5);          // fullwidth digit
    // Whole numbers are not trimmed, so a space on either side is enough to refuse them. The last
    // entry is a superscript two, which is not a decimal digit, unlike the Arabic-Indic and
    // fullwidth ones above.
    for (const char* bad : {"", "+", "-", " 4", "4 ", "4.0", "1e3", "x", "0x10", "\u00B2"})
        EXPECT_EQ(parseWholeInt(bad), std::nullopt) << bad;
    EXPECT_EQ(parseWholeLong("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseWholeLong("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseWholeLong("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseWholeLong("-7"), -7);
}

TEST(DslNumbers, DecimalGrammar) {
    struct Case { const char* text; double value; };
    // Spaces and control characters around the number are dropped, and one trailing f or d is
    // allowed. Hexadecimal numbers need a binary exponent: 0x1.8p1 is 1.5 times 2, so 3. A value
    // too small for a double, such as 1e-400, becomes 0 and is no error.
    for (Case c : {Case{"1", 1.0}, {"-2.5", -2.5}, {"+.5", 0.5}, {"5.", 5.0}, {"1e3", 1000.0}, {"1E-2", 0.01},
                   {"2.5f", 2.5}, {"3D", 3.0}, {" \t7\x01", 7.0}, {"0x1.8p1", 3.0}, {"0X10P0", 16.0},
                   {"0x.8p0d", 0.5}, {"1e-400", 0.0}}) {
        auto v = parseDecimal(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // A no-break space is not trimmed, and the words for non-finite values are case-sensitive:
    // "nan" fails where "NaN" below is read.
    for (const char* bad : {"", ".", "e5", "1e", "1e+", "0x1.8", "0x", "1,5", "1.2.3", "nan", "inf", "1ff",
                            "- 1", "1 2", "\u00A01"})
        EXPECT_EQ(parseDecimal(bad), std::nullopt) << bad;
    EXPECT_TRUE(std::isnan(*parseDecimal("NaN")));
    EXPECT_EQ(*parseDecimal("-Infinity"), -INFINITY);
    // Overflow gives infinity here, not nullopt. Callers that cannot use such a value need
    // parseFiniteDecimal, which turns both NaN and overflow into nullopt.
    EXPECT_EQ(*parseDecimal("1e400"), INFINITY);
    EXPECT_EQ(*parseDecimal(std::string(400, '9')), INFINITY);
    EXPECT_EQ(*parseDecimal("-0x1p99999"), -INFINITY);
    EXPECT_EQ(parseFiniteDecimal("NaN"), std::nullopt);
    EXPECT_EQ(parseFiniteDecimal("1e400"), std::nullopt);
    EXPECT_EQ(parseFiniteDecimal("-3"), -3.0);
}

TEST(DslValues, Switches) {
    // Case and surrounding spaces do not matter, but the word must match whole: "y" and "onn" are
    // refused below.
    for (const char* t : {"true", "ON", " Yes "}) EXPECT_EQ(parseSwitch(t), true) << t;
    for (const char* f : {"false", "Off", "NO"}) EXPECT_EQ(parseSwitch(f), false) << f;
    for (const char* bad : {"1", "", "y", "onn"}) EXPECT_EQ(parseSwitch(bad), std::nullopt) << bad;
}

TEST(DslValues, Opacity) {
    EXPECT_EQ(parseOpacity("50%"), 0.5);
    EXPECT_EQ(parseOpacity(" 50 % "), 0.5);
    // The percentage is divided by 100 first and then limited to 0 to 1: 150% becomes 1.5 and ends
    // as 1. Finite values out of range are therefore accepted, not refused.
    EXPECT_EQ(parseOpacity("150%"), 1.0);
    EXPECT_EQ(parseOpacity("-3"), 0.0);
    EXPECT_EQ(parseOpacity("0.25"), 0.25);
    // Non-finite numbers are no opacity (they would otherwise reach the picture as NaN).
    for (const char* bad : {"half", "", "%", "NaN", "Infinity", "NaN%", "1e999"})
        EXPECT_EQ(parseOpacity(bad), std::nullopt) << bad;
}

TEST(DslValues, Compass) {
    // Empty text is a valid compass: the top right corner with no rotation. Either part may be
    // left out, and the missing one takes that default.
    EXPECT_EQ(parseCompass(""), (Compass{Corner::TopRight, 0.0}));
    EXPECT_EQ(parseCompass("bl"), (Compass{Corner::BottomLeft, 0.0}));
    EXPECT_EQ(parseCompass("Top-Left"), (Compass{Corner::TopLeft, 0.0}));
    EXPECT_EQ(parseCompass("30"), (Compass{Corner::TopRight, 30.0}));
    EXPECT_EQ(parseCompass("tr 45\u00B0"), (Compass{Corner::TopRight, 45.0}));
    // The angle is kept as written, neither brought into one turn nor made positive.
    EXPECT_EQ(parseCompass("br  -400.5"), (Compass{Corner::BottomRight, -400.5}));
    for (const char* bad : {"45\u00B0", "45 tr", "nw", "tr 1 2", "tr x", "NaN", "tr Infinity", "tr 1e999"})
        EXPECT_EQ(parseCompass(bad), std::nullopt) << bad;
}

TEST(DslValues, Scale) {
    EXPECT_EQ(parseScale("5 ft"), (MapScale{5.0, "ft", Corner::TopLeft}));
    // The space between number and unit is optional, and the corner is top left unless one follows
    // the unit.
    EXPECT_EQ(parseScale("5ft"), (MapScale{5.0, "ft", Corner::TopLeft}));
    EXPECT_EQ(parseScale("10 m br"), (MapScale{10.0, "m", Corner::BottomRight}));
    EXPECT_EQ(parseScale("2.5 km TR"), (MapScale{2.5, "km", Corner::TopRight}));
    for (const char* bad : {"5", "-5 ft", "5 ft nw", "5 ft br x", "ft", "5 9ft"})
        EXPECT_EQ(parseScale(bad), std::nullopt) << bad;
    // 400 nines overflow to infinity, which is refused as a scale.
    EXPECT_EQ(parseScale(std::string(400, '9') + " ft"), std::nullopt);
}

TEST(DslValues, BackgroundAndLabels) {
    EXPECT_EQ(parseBackground("Shadow-Edge"), BackgroundStyle::ShadowEdge);
    EXPECT_EQ(parseBackground("hatch"), BackgroundStyle::Hatch);
    EXPECT_EQ(parseBackground("dots"), std::nullopt);
    // The keyword for hidden labels is "none"; the enumerator's own name is not accepted, as the
    // last check shows.
    EXPECT_EQ(parseLabelStyle("NONE"), LabelStyle::Hidden);
    EXPECT_EQ(parseLabelStyle("inline"), LabelStyle::Inline);
    EXPECT_EQ(parseLabelStyle("hidden"), std::nullopt);
}

TEST(DslValues, FeatureSize) {
    EXPECT_EQ(parseFeatureSize("2x3"), (FeatureSize{2, 3}));
    EXPECT_EQ(parseFeatureSize(" 2 x 3 "), (FeatureSize{2, 3}));
    EXPECT_EQ(parseFeatureSize("4"), (FeatureSize{4, 4}));
    EXPECT_EQ(parseFeatureSize(""), FeatureSize::unit);
    // Only a lower case x separates the two sides. Without one the text is read as a single
    // number, which "2X3" is not, so the unit size results.
    EXPECT_EQ(parseFeatureSize("2X3"), FeatureSize::unit);
    EXPECT_EQ(parseFeatureSize("x3"), (FeatureSize{1, 3}));
    EXPECT_EQ(parseFeatureSize("2xq"), (FeatureSize{2, 1}));
    // The split is at the first x: 2 is read, while "3x4" is no number and becomes 1. Each side
    // falls back on its own, as in the two lines above.
    EXPECT_EQ(parseFeatureSize("2x3x4"), (FeatureSize{2, 1}));
    // Zero and negative sides pass through unchanged, so code using a size cannot rely on it being
    // positive.
    EXPECT_EQ(parseFeatureSize("-2x0"), (FeatureSize{-2, 0}));
}

TEST(DslValues, Placement) {
    using P = std::pair<FeatureSize, FeaturePosition>;
    EXPECT_EQ(parsePlacement("2x2 n"), (P{{2, 2}, FeaturePosition::Side{WallSide::North}}));
    EXPECT_EQ(parsePlacement("East 2x1"), (P{{2, 1}, FeaturePosition::Side{WallSide::East}}));
    EXPECT_EQ(parsePlacement("3 , 4"), (P{FeatureSize::unit, FeaturePosition::At{3, 4}}));
    EXPECT_EQ(parsePlacement("3, 4 2x2"), (P{{2, 2}, FeaturePosition::At{3, 4}}));
    EXPECT_EQ(parsePlacement("w"), (P{FeatureSize::unit, FeaturePosition::Side{WallSide::West}}));
    // Two sizes are not a placement. The result is what the whole text gives as one size: 2 before
    // the first x, then "2 3x3", which is no number and becomes 1.
    EXPECT_EQ(parsePlacement("2x2 3x3"), (P{{2, 1}, FeaturePosition::Auto{}}));
    EXPECT_EQ(parsePlacement("n s"), (P{FeatureSize::unit, FeaturePosition::Auto{}}));
    EXPECT_EQ(parsePlacement("up"), (P{FeatureSize::unit, FeaturePosition::Auto{}}));
    EXPECT_EQ(parsePlacement("1,2,3"), (P{FeatureSize::unit, FeaturePosition::Auto{}}));
}

TEST(DslWords, Shapes) {
    // A half disc without a direction faces north, and a quarter disc without a corner takes the
    // top right.
    EXPECT_EQ(DslWords::parseShape("half-disc"), RoomShape(RoomShape::HalfDisc{WallSide::North}));
    EXPECT_EQ(DslWords::parseShape("Half-Disc  W"), RoomShape(RoomShape::HalfDisc{WallSide::West}));
    EXPECT_EQ(DslWords::parseShape("half-disc up"), std::nullopt);
    EXPECT_EQ(DslWords::parseShape("quarter-disc"), RoomShape(RoomShape::QuarterDisc{Corner::TopRight}));
    EXPECT_EQ(DslWords::parseShape("quarter-disc southwest"), RoomShape(RoomShape::QuarterDisc{Corner::BottomLeft}));
    // Corner abbreviations that parseCompass accepts are not known here; a quarter disc needs a
    // word such as "southwest".
    EXPECT_EQ(DslWords::parseShape("quarter-disc tr"), std::nullopt);
    EXPECT_EQ(DslWords::parseShape(" CAVE "), RoomShape(RoomShape::Cave{}));
    EXPECT_EQ(DslWords::parseShape("square"), std::nullopt);
    // These counts change with each keyword added or removed, so such a change has to be made here
    // as well.
    EXPECT_EQ(DslWords::shapes().size(), 12u);
    EXPECT_EQ(DslWords::corners().size(), 12u);
    EXPECT_EQ(DslWords::directions().size(), 16u);
    // True means two leaves and false means one; other counts give nullopt.
    EXPECT_EQ(DslWords::parseLeaves(" 2 "), true);
    EXPECT_EQ(DslWords::parseLeaves("1"), false);
    EXPECT_EQ(DslWords::parseLeaves("3"), std::nullopt);
    EXPECT_EQ(DslWords::swing("SLIDE-L"), DoorSwing::SlideLeft);
}

} // namespace
} // namespace quorvel::model
