#pragma once
// Number helpers shared project-wide: the shortest round-trip double text and saturating conversions.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quorvel::support {

// The shortest text that reads back as the same double, always with a decimal point:
// "3.0", "12.5", "-0.0"; exponent form below 0.001 (zero aside) and from 10^7 on: "1.0E-4", "1.0E21".
// Non-finite values: "NaN", "Infinity", "-Infinity".
std::string shortestDouble(double value);
// shortestDouble, appended to out without a temporary string.
void appendShortestDouble(std::string& out, double value);

// The shortest round-trip digits of a finite, non-negative double: value = 0.d1d2...dn x 10^pointPosition,
// no leading zero except for 0 itself ("0", point position 1). The writers of fixed and shortest
// text all start from these.
struct ShortestDigits {
    // A double never needs more than 17 significant digits to read back.
    static constexpr std::size_t maxDigits = 17;
    std::array<char, maxDigits> digits{};
    std::size_t count = 0;
    int pointPosition = 0;  // digits before the decimal point; zero or negative below 0.1
};
ShortestDigits shortestDigits(double nonNegativeFinite);

// Double to integer as a truncating cast, but defined for every input: NaN gives 0, values beyond the
// range give the nearest bound. Inline because every coordinate the renderers write passes here.
inline std::int32_t saturateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
inline std::int64_t saturateToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}
// 64-bit to 32-bit, clamped to the bounds.
std::int32_t clampToInt32(std::int64_t value);
// 64-bit to 32-bit keeping the low 32 bits (two's complement wrap-around). Only for formulas that
// are meant to wrap: the hexcrawl language does its coordinate arithmetic (a relative step added to
// a corner, a step count times a direction, a cube coordinate rebuilt from the other two) in 32
// bits, so a sum past the range comes back from the other end instead of failing or saturating.
std::int32_t wrapToInt32(std::int64_t value);

// From 2^52 on every double is a whole number; below it the whole part fits a 64-bit integer.
inline constexpr double allDoublesWhole = 0x1p52;

// std::floor, bit for bit (signed zeros, NaN and infinities too), without the call into the maths
// library it costs on a plain x86-64 build (no SSE4.1 rounding instruction): below 2^52 the
// truncating conversion to a 64-bit integer is exact, and the result carries the sign of its
// argument. Inline because the noise of soft maps calls it millions of times.
inline double quickFloor(double t) {
    if (!(std::fabs(t) < allDoublesWhole)) return std::floor(t);
    const double towardZero = static_cast<double>(static_cast<std::int64_t>(t));
    return std::copysign(towardZero > t ? towardZero - 1.0 : towardZero, t);
}

// floor(value + 0.5) as a 64-bit integer, saturating: halves round up, toward positive infinity.
std::int64_t roundHalfUp(double value);

} // namespace quorvel::support
