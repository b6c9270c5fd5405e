#include "quorvel/support/LocaleFree.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace quorvel::support;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}

TEST(LocaleFreeNumbers, TheTwoRoundingsSideBySide) {
    // The value 1.005 tells the roundings apart: its digits give 1.01, but 1.005 x 100 is a double
    // just below 100.5, so scaling gives 1.00. Negative halves differ too: -0.25 becomes -0.3 by
    // digits, while -2.5 rounded up is -2 and gives -0.2. The scaled form passes through an
    // integer, which has no negative zero and no NaN, hence 0.0 in those rows.
    const struct {
        double x;
        const char *dec1, *dec2, *one, *two;
    } cases[] = {
        {0.05, "0.1", "0.05", "0.1", "0.05"},
        {0.15, "0.2", "0.15", "0.2", "0.15"},
        {-0.05, "-0.1", "-0.05", "0.0", "-0.05"},
        {-0.25, "-0.3", "-0.25", "-0.2", "-0.25"},
        {-1.25, "-1.3", "-1.25", "-1.2", "-1.25"},
        {-0.125, "-0.1", "-0.13", "-0.1", "-0.12"},
        {1.005, "1.0", "1.01", "1.0", "1.00"},
        // 2.675 x 100 is exactly 267.5 in doubles, so the binary rounding gives 2.68.
        {2.675, "2.7", "2.68", "2.7", "2.68"},
        {-0.0, "-0.0", "-0.00", "0.0", "0.00"},
        {-0.04, "-0.0", "-0.04", "0.0", "-0.04"},
        {0.07, "0.1", "0.07", "0.1", "0.07"},
        {1.0e-7, "0.0", "0.00", "0.0", "0.00"},
        {kNaN, "NaN", "NaN", "0.0", "0.00"},
        {9.95, "10.0", "9.95", "10.0", "9.95"},
        {99.96, "100.0", "99.96", "100.0", "99.96"},
        {30.0, "30.0", "30.00", "30.0", "30.00"},
        {-0.06, "-0.1", "-0.06", "-0.1", "-0.06"},
        {0.3276, "0.3", "0.33", "0.3", "0.33"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleFree::formatDecimals(c.x, 1), c.dec1) << c.x;
        EXPECT_EQ(LocaleFree::formatDecimals(c.x, 2), c.dec2) << c.x;
        EXPECT_EQ(LocaleFree::formatOneDecimal(c.x), c.one) << c.x;
        EXPECT_EQ(LocaleFree::formatTwoDecimals(c.x), c.two) << c.x;
    }
}

TEST(LocaleFreeNumbers, LargeValuesNeverUseAnExponent) {
    // The shortest digits of 1.0e21 are a single 1, so the other 21 places before the point must
    // be filled with zeros.
    EXPECT_EQ(LocaleFree::formatDecimals(1.0e21, 1), "1000000000000000000000.0");
    EXPECT_EQ(LocaleFree::formatDecimals(1.0e21, 2), "1000000000000000000000.00");
    EXPECT_EQ(LocaleFree::formatDecimals(-1.5e22, 1), "-15000000000000000000000.0");
    EXPECT_EQ(LocaleFree::formatDecimals(kInf, 1), "Infinity");
    EXPECT_EQ(LocaleFree::formatDecimals(-kInf, 2), "-Infinity");
}

TEST(LocaleFreeNumbers, BinaryRoundingSaturatesBeyondTheLongRange) {
    // The scaled value stops at the 64-bit limits. The largest, 9223372036854775807, gives
    // 922337203685477580.7 with its last digit behind the point; the smallest ends in 8.
    EXPECT_EQ(LocaleFree::formatOneDecimal(1.0e300), "922337203685477580.7");
    EXPECT_EQ(LocaleFree::formatOneDecimal(kInf), "922337203685477580.7");
    EXPECT_EQ(LocaleFree::formatOneDecimal(-kInf), "-922337203685477580.8");
    EXPECT_EQ(LocaleFree::formatTwoDecimals(-1.0e300), "-92233720368547758.08");
    EXPECT_EQ(LocaleFree::formatTwoDecimals(kInf), "92233720368547758.07");
}

TEST(LocaleFreeFormat, DecimalMarksApplyOnlyAtTheStartOfTheNextPart) {
    // A mark is consumed and sets the decimals of the argument before it, even of an integer: 7
    // becomes 7.00. Without one, a double keeps its shortest form (7.0) and an integer stays 7.
    EXPECT_EQ(LocaleFree::format({"x=", "%.2f"}, {7}), "x=7.00");
    EXPECT_EQ(LocaleFree::format({"", ""}, {7.0}), "7.0");
    EXPECT_EQ(LocaleFree::format({"", ""}, {7}), "7");
    EXPECT_EQ(LocaleFree::format({"<", "%.1f px", "%.1f"}, {2.25, 3}), "<2.3 px3.0");
    // The space before the mark makes it plain text, so it is printed as it stands. The same
    // happens to %.3f and %.f in the next two checks.
    EXPECT_EQ(LocaleFree::format({"a", " %.1f"}, {1.25}), "a1.25 %.1f");
    EXPECT_EQ(LocaleFree::format({"a", "%.3f"}, {1.25}), "a1.25%.3f");
    EXPECT_EQ(LocaleFree::format({"a", "%.f"}, {1.25}), "a1.25%.f");
    // A line feed after the mark stops "." from covering the part.
    EXPECT_EQ(LocaleFree::format({"", "%.1f\n"}, {1.25}), "1.25%.1f\n");
    // The first part is never examined for a mark.
    EXPECT_EQ(LocaleFree::format({"%.1f", ""}, {1}), "%.1f1");
}

TEST(LocaleFreeFormat, OrdinaryTextsOfEveryArgumentKind) {
    // Being below 0.001, 1.0e-4 takes the exponent form when no mark asks for decimals.
    EXPECT_EQ(LocaleFree::format({"", ",", ",", ",", ",", ",", ""},
                                 {-3, std::int64_t{9000000000}, 1.0e-4, 'c', true, "t"}),
              "-3,9000000000,1.0E-4,c,true,t");
    // Under a mark a character counts as a number, its code, which is 65 for 'A'.
    EXPECT_EQ(LocaleFree::format({"", "%.1f"}, {'A'}), "65.0");
    EXPECT_EQ(LocaleFree::format({"", ""}, {std::string("é")}), "é");
}

TEST(LocaleFreeFormat, SurplusPartsOrArgumentsAreIgnored) {
    // Parts and arguments alternate, starting with a part, and output ends when either runs out:
    // one argument reaches "b" but not "c". With no parts at all, not even the argument is
    // written.
    EXPECT_EQ(LocaleFree::format({"a", "b", "c"}, {1}), "a1b");
    EXPECT_EQ(LocaleFree::format({"a", "b"}, {1, 2, 3}), "a1b");
    EXPECT_EQ(LocaleFree::format(std::initializer_list<std::string_view>{}, {1}), "");
    const std::vector<std::string> parts{"w=", "%.1f"};
    const std::vector<FormatArg> args{2.05};
    EXPECT_EQ(LocaleFree::format(parts, args), "w=2.1");
}

TEST(LocaleFreeFormat, MarkAfterANonNumberIsAProgrammingError) {
    try {
        LocaleFree::format({"", "%.1f"}, {"abc"});
        FAIL() << "expected an exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "not a number: abc");
    }
    EXPECT_THROW(LocaleFree::format({"", "%.1f"}, {FormatArg(false)}), std::invalid_argument);
}

TEST(LocaleFreeCase, KeywordsAndFullMappings) {
    // A result can be longer than its input: U+0130 takes two bytes in UTF-8 and its lower form
    // three. Sigma depends on its place, with a separate form at the end of a word, so letters
    // cannot be mapped one by one without their neighbours.
    const struct { const char *in, *lower, *upper; } cases[] = {
        {"TITLE", "title", "TITLE"},
        {"title", "title", "TITLE"},
        {"Globe", "globe", "GLOBE"},
        {"\u0130", "i\u0307", "\u0130"},          // capital I with dot above
        {"\u0131", "\u0131", "I"},                // dotless i upper-cases to I
        {"\u03A3\u039F\u03A3", "\u03C3\u03BF\u03C2", "\u03A3\u039F\u03A3"},  // final sigma
        {"stra\u00DFe", "stra\u00DFe", "STRASSE"}, // sharp s to SS
        {"\u00C9T\u00C9", "\u00E9t\u00E9", "\u00C9T\u00C9"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleFree::lower(c.in), c.lower) << c.in;
        EXPECT_EQ(LocaleFree::upper(c.in), c.upper) << c.in;
    }
}

TEST(LocaleFreeCase, IndependentOfTheProcessLocale) {
    // A Turkish locale, where available, must not change I/i.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so the name is
    // copied before the change.
    std::string saved = old ? old : "C";
    // If this locale is not installed, the call changes nothing and the checks run under the old
    // one.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_EQ(LocaleFree::lower("TITLE \u00C9"), "title \u00E9");
    EXPECT_EQ(LocaleFree::upper("title \u00E9"), "TITLE \u00C9");
    // Turkish uses a decimal comma, so a writer that followed the locale would give 1,25.
    EXPECT_EQ(LocaleFree::formatDecimals(1.25, 2), "1.25");
    std::setlocale(LC_ALL, saved.c_str());
}
