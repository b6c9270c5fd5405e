/*
 * Writes doubles as decimal text by string handling. The functions shortestDouble and
 * formatDecimals take the shortest round-trip digits from std::to_chars, remove the point and set
 * it again from the exponent. The functions formatOneDecimal and formatTwoDecimals scale the
 * value, round it with roundHalfUp and let fixedScaled split the integer. As roundHalfUp is the
 * library's own, a change to it moves these two along with the writers they are compared with.
 */
#pragma once
// The number writers as they were before they learnt to append in place, kept verbatim as the
// reference the in-place writers must match byte for byte. Slow on purpose: temporary strings
// everywhere.
#include "quorvel/support/Numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quorvel::support::reference {

inline std::string shortestDouble(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Both zeros compare equal to 0.0, so only signbit can keep the minus of -0.0.
    if (v == 0.0) return std::signbit(v) ? "-0.0" : "0.0";
    std::string out = std::signbit(v) ? "-" : "";
    double a = std::fabs(v);
    // A shortest scientific form such as 2.2250738585072014e-308 has 23 characters, so 64 are
    // ample and res.ec needs no check.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    auto e = sci.find('e');
    std::string mant = sci.substr(0, e);
    int exp = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (char c : mant) if (c != '.') digits += c;
    if (a >= 1e-3 && a < 1e7) {
        // The number of digits before the point. For 12.5 the digits are 125 and pointPos is 2;
        // for 0.0125 it is -1, so one zero follows "0."; for 100 the lone digit 1 has pointPos 3
        // and gets two zeros and ".0".
        int pointPos = exp + 1;
        if (pointPos <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-pointPos), '0');
            out += digits;
        } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
            out += digits;
            out.append(static_cast<std::size_t>(pointPos) - digits.size(), '0');
            out += ".0";
        } else {
            out += digits.substr(0, static_cast<std::size_t>(pointPos));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(pointPos));
        }
        return out;
    }
    out += digits[0];
    out += '.';
    // A single digit still gets a fraction, so 1e21 is written 1.0E21.
    out += digits.size() > 1 ? digits.substr(1) : "0";
    out += 'E';
    out += std::to_string(exp);
    return out;
}

inline std::uint64_t magnitude(std::int64_t a) {
    // Subtracting in unsigned arithmetic also works for the smallest int64, giving 2^63, where
    // negating the signed value would overflow.
    return a < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

inline std::string fixedScaled(std::int64_t a, std::uint64_t scale, int width) {
    std::uint64_t b = magnitude(a);
    std::string out = a < 0 ? "-" : "";
    out += std::to_string(b / scale);
    out += '.';
    std::string frac = std::to_string(b % scale);
    // Restores the leading zeros of the remainder: -105 with scale 100 and width 2 gives 1 and 5,
    // written -1.05. The scale must be ten to the power of width, or the subtraction could wrap to
    // a huge count.
    out.append(static_cast<std::size_t>(width) - frac.size(), '0');
    out += frac;
    return out;
}

inline std::string formatDecimals(double x, int n) {
    if (!std::isfinite(x)) return shortestDouble(x);
    if (n < 0) n = 0;
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) if (c != '.') digits += c;
    int exp = std::atoi(std::string(sci.substr(e + 1)).c_str());
    std::string whole, frac;
    int pointPos = exp + 1;
    if (pointPos <= 0) {
        whole = "0";
        frac = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
        whole = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(pointPos));
        frac = digits.substr(static_cast<std::size_t>(pointPos));
    }
    const auto keep = static_cast<std::size_t>(n);
    // Only the first dropped digit decides, and it must be read before resize cuts it off. For
    // 1.005 and two decimals it is the 5, giving 1.01. The sign is set aside, so halves move away
    // from zero.
    bool roundUp = frac.size() > keep && frac[keep] >= '5';
    frac.resize(keep, '0');
    if (roundUp) {
        // The carry runs through the whole part and the fraction as one string. For 9.96 with one
        // decimal, 99 turns into 00, a 1 goes in front, and 100 is split from the right into 10
        // and 0.
        std::string all = whole + frac;
        std::size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            if (i == 0) all.insert(all.begin(), '1');
        }
        whole = all.substr(0, all.size() - keep);
        frac = all.substr(all.size() - keep);
    }
    std::string out = negative ? "-" : "";
    out += whole;
    if (keep > 0) {
        out += '.';
        out += frac;
    }
    return out;
}

inline std::string formatOneDecimal(double x) { return fixedScaled(roundHalfUp(x * 10.0), 10, 1); }
inline std::string formatTwoDecimals(double x) { return fixedScaled(roundHalfUp(x * 100.0), 100, 2); }

} // namespace quorvel::support::reference
