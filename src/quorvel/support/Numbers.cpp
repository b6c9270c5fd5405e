#include "quorvel/support/Numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvel::support {

ShortestDigits shortestDigits(double a) {
    // Scientific form "d[.ddd]e[+-]xx" in a stack buffer: the mantissa's digits, then the exponent.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    ShortestDigits d;
    const char* p = buf;
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    ++p;  // past 'e'
    const bool negativeExponent = *p == '-';
    ++p;  // past the exponent's sign, which to_chars always writes
    int exponent = 0;
    for (; p != res.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    d.pointPosition = (negativeExponent ? -exponent : exponent) + 1;
    return d;
}

void appendShortestDouble(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (v == 0.0) {
        out += std::signbit(v) ? "-0.0" : "0.0";
        return;
    }
    if (std::signbit(v)) out += '-';
    const double a = std::fabs(v);
    const ShortestDigits d = shortestDigits(a);
    const char* digits = d.digits.data();
    if (a >= 1e-3 && a < 1e7) {
        const int pointPos = d.pointPosition;
        if (pointPos <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-pointPos), '0');
            out.append(digits, d.count);
        } else if (static_cast<std::size_t>(pointPos) >= d.count) {
            out.append(digits, d.count);
            out.append(static_cast<std::size_t>(pointPos) - d.count, '0');
            out += ".0";
        } else {
            const auto whole = static_cast<std::size_t>(pointPos);
            out.append(digits, whole);
            out += '.';
            out.append(digits + whole, d.count - whole);
        }
        return;
    }
    // "d.ddd" (at least one fraction digit) then "E" and the exponent in decimal.
    out += digits[0];
    out += '.';
    if (d.count > 1) out.append(digits + 1, d.count - 1);
    else out += '0';
    out += 'E';
    char exponent[8];
    const auto res = std::to_chars(exponent, exponent + sizeof exponent, d.pointPosition - 1);
    out.append(exponent, static_cast<std::size_t>(res.ptr - exponent));
}

std::string shortestDouble(double v) {
    std::string out;
    appendShortestDouble(out, v);
    return out;
}

std::int32_t clampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t wrapToInt32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

std::int64_t roundHalfUp(double v) {
    const double t = v + 0.5;
    // quickFloor's test written out for an integer result: below 2^52 the truncation toward zero is
    // exact and one less than it is the floor of a negative non-integer, with neither the sign of a
    // zero nor saturation to care for. Soft maps round millions of points.
    if (std::fabs(t) < allDoublesWhole) {
        const auto towardZero = static_cast<std::int64_t>(t);
        return static_cast<double>(towardZero) > t ? towardZero - 1 : towardZero;
    }
    return saturateToInt64(std::floor(t));
}

} // namespace quorvel::support
