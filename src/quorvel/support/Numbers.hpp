#pragma once
// Number helpers shared project-wide: the shortest round-trip double text and saturating conversions.
#include <cstdint>
#include <string>

namespace quorvel::support {

// The shortest text that reads back as the same double, always with a decimal point:
// "3.0", "12.5", "-0.0"; exponent form below 0.001 (zero aside) and from 10^7 on: "1.0E-4", "1.0E21".
// Non-finite values: "NaN", "Infinity", "-Infinity".
std::string shortestDouble(double value);

// Double to integer as a truncating cast, but defined for every input: NaN gives 0, values beyond the
// range give the nearest bound.
std::int32_t saturateToInt32(double value);
std::int64_t saturateToInt64(double value);
// 64-bit to 32-bit, clamped to the bounds.
std::int32_t clampToInt32(std::int64_t value);
// 64-bit to 32-bit keeping the low 32 bits (two's complement wrap-around). Only for formulas that
// are meant to wrap: the hexcrawl language does its coordinate arithmetic (a relative step added to
// a corner, a step count times a direction, a cube coordinate rebuilt from the other two) in 32
// bits, so a sum past the range comes back from the other end instead of failing or saturating.
std::int32_t wrapToInt32(std::int64_t value);

// floor(value + 0.5) as a 64-bit integer, saturating: halves round up, toward positive infinity.
std::int64_t roundHalfUp(double value);

} // namespace quorvel::support
