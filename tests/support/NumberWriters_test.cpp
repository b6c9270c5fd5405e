// The in-place number writers against the string-building ones they replaced, on a large table of
// doubles: every bit pattern class (random bits give NaNs, infinities and subnormals), coordinates,
// the halves where each rounding decides, their neighbours, and the saturation bounds.
#include "support/NumberWritersReference.hpp"

#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace quorvel::support;

namespace {

std::vector<double> tableOfDoubles() {
    using limits = std::numeric_limits<double>;
    std::vector<double> values{0.0, -0.0, limits::quiet_NaN(), -limits::quiet_NaN(), limits::infinity(),
                               -limits::infinity(), limits::max(), limits::min(), limits::denorm_min(),
                               limits::epsilon(), 1e-3, 1e7, 9999999.999999998, 0.00099999999999999, 1e21,
                               1e22, 1e23, 9.223372036854776e17, 9.223372036854776e18, 9.223372036854775e17,
                               0x1p52, 0x1p53, 0x1p63, 0x1p64, 5e-324, 1.7976931348623157e308};
    // The exponents overrun the range of a double at both ends, so the powers include zeros and
    // infinities besides the subnormals.
    for (int e = -330; e <= 310; ++e) values.push_back(std::pow(10.0, e));
    // Halves of the whole numbers, of the tenths and of the hundredths, and 9s that carry.
    for (int k = -30000; k <= 30000; ++k) {
        // A division gives the double nearest to the exact half, while the products with 0.05 and
        // 0.005 below can land one step beside it, so both forms are in the table.
        values.push_back(k / 2.0);
        values.push_back(k / 20.0);
        values.push_back(k / 200.0);
        values.push_back(k * 0.05);
        values.push_back(k * 0.005);
        values.push_back(k + 0.95);
        values.push_back(k + 0.995);
        values.push_back(k * 0.1 + 0.0499999999);
    }
    // The seed is fixed, so a failing value turns up again on the next run with the same standard
    // library.
    std::mt19937_64 bits(20261226);
    std::uniform_real_distribution<double> coordinate(-50000.0, 50000.0);
    std::uniform_real_distribution<double> small(-2.0, 2.0);
    std::uniform_int_distribution<int> exponent(-340, 320);
    for (int i = 0; i < 60000; ++i) {
        values.push_back(std::bit_cast<double>(bits()));
        values.push_back(coordinate(bits));
        values.push_back(small(bits));
        // Scaling by 10 to the power of -340 to 320 spreads the values over the exponents evenly
        // in decimal terms, which coordinates and small numbers alone would not do.
        values.push_back(small(bits) * std::pow(10.0, exponent(bits)));
    }
    // Each value's neighbours on both sides, and every value negated.
    const std::size_t base = values.size();
    // The step takes every seventh value. The bound was read before the loop, so the added
    // neighbours do not get neighbours of their own.
    for (std::size_t i = 0; i < base; i += 7) {
        values.push_back(std::nextafter(values[i], limits::infinity()));
        values.push_back(std::nextafter(values[i], -limits::infinity()));
    }
    const std::size_t withNeighbours = values.size();
    // This loop appends one value for each it reads, so a bound of values.size() would never be
    // reached.
    for (std::size_t i = 0; i < withNeighbours; ++i) values.push_back(-values[i]);
    return values;
}

const std::vector<double>& table() {
    // Built on first use and then shared by the tests, as it holds about 1.85 million doubles.
    static const std::vector<double> values = tableOfDoubles();
    return values;
}

// Written after a prefix of nines, so a carry that ran past the number's own start would show.
const std::string prefix = "9.9";

} // namespace

TEST(NumberWriters, ShortestDoubleMatchesTheStringBuildingWriter) {
    for (double x : table()) {
        const std::string expected = reference::shortestDouble(x);
        // ASSERT stops at the first mismatch instead of printing one for each value in the table.
        // The bit pattern is printed because it identifies a NaN or a close neighbour that a
        // rounded decimal would not.
        ASSERT_EQ(shortestDouble(x), expected) << std::bit_cast<std::uint64_t>(x);
        std::string out = prefix;
        // The string already holds the prefix, so this also fails if the writer clears or
        // overwrites what was there before.
        appendShortestDouble(out, x);
        ASSERT_EQ(out, prefix + expected) << std::bit_cast<std::uint64_t>(x);
    }
}

TEST(NumberWriters, BinaryRoundedDecimalsMatchTheStringBuildingWriters) {
    for (double x : table()) {
        const std::string one = reference::formatOneDecimal(x);
        const std::string two = reference::formatTwoDecimals(x);
        ASSERT_EQ(LocaleFree::formatOneDecimal(x), one) << std::bit_cast<std::uint64_t>(x);
        ASSERT_EQ(LocaleFree::formatTwoDecimals(x), two) << std::bit_cast<std::uint64_t>(x);
        std::string out = prefix;
        LocaleFree::appendOneDecimal(out, x);
        // The second number starts right behind the first with nothing between them, so a carry
        // that ran too far left would damage the first one's digits.
        LocaleFree::appendTwoDecimals(out, x);
        ASSERT_EQ(out, prefix + one + two) << std::bit_cast<std::uint64_t>(x);
    }
}

TEST(NumberWriters, DecimalRoundedDecimalsMatchTheStringBuildingWriter) {
    // Every value with the one and two decimals the maps use; every fifth with the other widths.
    const std::vector<double>& values = table();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        // A width of -1 must behave like 0, with no point at all. Widths of 17 and 30 are longer
        // than many fractions, so zeros must be added behind the digits.
        const std::vector<int> widths = i % 5 == 0 ? std::vector<int>{-1, 0, 1, 2, 3, 5, 17, 30} : std::vector<int>{1, 2};
        for (int n : widths) {
            const std::string expected = reference::formatDecimals(x, n);
            ASSERT_EQ(LocaleFree::formatDecimals(x, n), expected) << std::bit_cast<std::uint64_t>(x) << " " << n;
            std::string out = prefix;
            LocaleFree::appendDecimals(out, x, n);
            ASSERT_EQ(out, prefix + expected) << std::bit_cast<std::uint64_t>(x) << " " << n;
        }
    }
}

TEST(NumberWriters, ShortestDigitsSpellTheValue) {
    // The position counts the digits before the point: 125 with 2 is 12.5, and 125 with -1 is
    // 0.0125, with one zero after the point. In 1e21 it exceeds the digit count, so 21 zeros
    // follow. Zero is one digit 0 at position 1, and the sum 0.1 + 0.2 needs all 17 digits.
    const struct { double x; const char* digits; int pointPosition; } cases[] = {
        {0.0, "0", 1}, {1.0, "1", 1}, {12.5, "125", 2}, {0.0125, "125", -1},
        {1e21, "1", 22}, {5e-324, "5", -323}, {0.1 + 0.2, "30000000000000004", 0},
    };
    for (const auto& c : cases) {
        const ShortestDigits d = shortestDigits(c.x);
        // The count, not a terminator, marks the end of the digits.
        EXPECT_EQ(std::string(d.digits.data(), d.count), c.digits) << c.x;
        EXPECT_EQ(d.pointPosition, c.pointPosition) << c.x;
    }
}

TEST(NumberWriters, QuickFloorIsTheLibmOne) {
    const auto same = [](double a, double b) {
        return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (double x : table()) {
        ASSERT_TRUE(same(quickFloor(x), std::floor(x))) << std::bit_cast<std::uint64_t>(x);
    }
}

TEST(NumberWriters, RoundHalfUpIsTheSaturatedFloorOfTheHalfUp) {
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The reference one and two
    // decimal writers call roundHalfUp themselves, so this comparison with std::floor is what
    // checks the rounding on its own.
    for (double x : table()) ASSERT_EQ(roundHalfUp(x), saturateToInt64(std::floor(x + 0.5))) << std::bit_cast<std::uint64_t>(x);
}
