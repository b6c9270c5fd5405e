/*
 * Pins the edge behaviour of the number helpers: how doubles are written as text, how out-of-range
 * values are clamped to an integer type, and how 64-bit values wrap to 32 bits. The tests share no
 * state, and the larger ones walk a table of inputs and expected results.
 */
#include "quorvel/support/Numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace quorvel::support;

TEST(ShortestDouble, JavaStyleText) {
    // Plain notation holds from 0.001 up to just below 1e7, and exponent form takes over outside
    // it: 9999999.0 stays plain while 1e7 becomes 1.0E7.
    const struct { double v; const char* text; } cases[] = {
        {3.0, "3.0"}, {12.5, "12.5"}, {-0.0, "-0.0"}, {0.0, "0.0"}, {1e-4, "1.0E-4"},
        {1e21, "1.0E21"}, {0.001, "0.001"}, {9999999.0, "9999999.0"}, {1e7, "1.0E7"},
        {1.5e-7, "1.5E-7"}, {123456.789, "123456.789"}, {0.1 + 0.2, "0.30000000000000004"},
        {-2.5e10, "-2.5E10"}, {100.0, "100.0"}, {0.0123, "0.0123"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::denorm_min(), "5.0E-324"},
    };
    // Comparing text tells -0.0 from 0.0 and lets NaN be checked; comparing doubles with == could
    // do neither.
    for (const auto& c : cases) EXPECT_EQ(shortestDouble(c.v), c.text) << c.v;
}

TEST(Saturate, NaNAndBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(saturateToInt32(nan), 0);
    EXPECT_EQ(saturateToInt32(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(saturateToInt32(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(saturateToInt32(-2.9), -2);
    // The fraction is dropped toward zero, so this lands one below the maximum.
    EXPECT_EQ(saturateToInt32(2147483646.9), 2147483646);
    EXPECT_EQ(saturateToInt64(nan), 0);
    EXPECT_EQ(saturateToInt64(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturateToInt64(-1e19), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(saturateToInt64(-7.5), -7);
    EXPECT_EQ(clampToInt32(std::int64_t{1} << 40), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundHalfUp(2.5), 3);
    // Ties go toward positive infinity, unlike std::round, which would give -3.
    EXPECT_EQ(roundHalfUp(-2.5), -2);
}

TEST(WrapToInt32, KeepsTheLow32Bits) {
    struct Case { std::int64_t value; std::int32_t wrapped; };
    const std::vector<Case> cases{
        {0, 0},
        {-5, -5},
        {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, std::numeric_limits<std::int32_t>::min()},
        {std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1, std::numeric_limits<std::int32_t>::max()},
        {(std::int64_t{1} << 32) + 7, 7},
        {-(std::int64_t{1} << 33) - 3, -3},
    };
    // Only the value modulo 2^32 counts: 2^32 + 7 leaves 7.
    for (const auto& c : cases) EXPECT_EQ(wrapToInt32(c.value), c.wrapped) << c.value;
}
