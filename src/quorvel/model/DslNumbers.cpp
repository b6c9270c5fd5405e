/*
 * Checks number text against a fixed grammar before converting it, and gives nothing for text that
 * does not fit. The two whole-number readers share parseWhole and differ only in the limits they
 * pass. parseDecimal walks the literal with scan to prove its shape, lets std::from_chars convert
 * it, and turns to outOfRange when the value does not fit a double. parseFiniteDecimal filters
 * that result. No state is kept between calls.
 */
#include "quorvel/model/DslNumbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <unicode/uchar.h>

#include "quorvel/support/Text.hpp"

namespace quorvel::model::DslNumbers {

namespace {

// Reads a signed whole number with the given bounds; Unicode decimal digits count.
std::optional<std::int64_t> parseWhole(std::string_view text, std::int64_t min, std::int64_t max) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    // The largest magnitude allowed for this sign. Negating min itself would overflow for the
    // 64-bit minimum, so one is added before the negation and again after it: -2147483648 gives
    // 2147483647 + 1 = 2147483648.
    const std::uint64_t bound = negative ? std::uint64_t(-(min + 1)) + 1 : std::uint64_t(max);
    std::uint64_t magnitude = 0;
    while (i < text.size()) {
        // The call moves i past the whole code point, so the loop has no step of its own.
        UChar32 c = static_cast<UChar32>(support::nextCodePoint(text, i));
        if (!u_isdigit(c)) return std::nullopt;
        int digit = u_charDigitValue(c);
        if (digit < 0 || digit > 9) return std::nullopt;
        // Tested before the multiplication, so magnitude never passes the bound and cannot wrap.
        // With bound 2147483647 and magnitude 214748364, a 7 passes (2147483640 / 10 = 214748364)
        // but an 8 is refused (2147483639 / 10 = 214748363). The subtraction needs a bound of at
        // least 9, which both callers give.
        if (magnitude > (bound - std::uint64_t(digit)) / 10) return std::nullopt;
        magnitude = magnitude * 10 + std::uint64_t(digit);
    }
    if (!negative) return static_cast<std::int64_t>(magnitude);
    // Zero leaves here because magnitude - 1 below would wrap.
    if (magnitude == 0) return 0;
    // The magnitude of the 64-bit minimum does not fit std::int64_t, so one is taken off before
    // the cast and again after the negation.
    return -static_cast<std::int64_t>(magnitude - 1) - 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Scans digits from i; returns how many.
std::size_t scan(std::string_view s, std::size_t& i, bool (*accept)(char)) {
    std::size_t start = i;
    while (i < s.size() && accept(s[i])) ++i;
    return i - start;
}

// A literal that std::from_chars found out of range: overflow or underflow, told apart by the place
// of its first significant digit and its exponent. `digitWeight` is the exponent step of one digit
// (1 for decimal digits and a decimal exponent, 4 for hexadecimal digits and a binary exponent).
double outOfRange(std::string_view literal, char exponentMark, long long digitWeight, bool negative) {
    long long exponent = 0;
    std::size_t e = literal.find_first_of(exponentMark == 'e' ? "eE" : "pP");
    if (e != std::string_view::npos) {
        std::size_t j = e + 1;
        bool expNegative = false;
        if (j < literal.size() && (literal[j] == '+' || literal[j] == '-')) expNegative = literal[j++] == '-';
        for (; j < literal.size(); ++j) {
            // Digits are ignored once the exponent reaches 1000000000, so a very long exponent
            // cannot overflow long long.
            if (exponent < 1000000000LL) exponent = exponent * 10 + (literal[j] - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    long long intDigits = 0;
    long long leadingZeros = 0;
    bool seenPoint = false, seenNonZero = false;
    for (char c : literal.substr(0, e)) {
        if (c == '.') { seenPoint = true; continue; }
        if (!seenPoint) {
            // Zeros in front of the first significant digit do not count: "007" has one integer
            // digit.
            if (seenNonZero || c != '0') { seenNonZero = true; if (intDigits < 1000000000LL) ++intDigits; }
        } else if (!seenNonZero) {
            if (c == '0') { if (leadingZeros < 1000000000LL) ++leadingZeros; } else seenNonZero = true;
        }
    }
    // Places the first significant digit relative to the point. "1e400" gives 1 + 400 = 401, so
    // infinity; "0.001e-400" gives -400 - 2 = -402, so zero. This is a rough measure, but doubles
    // overflow and underflow far from magnitude 0, so its sign is enough.
    long long magnitude = intDigits > 0 ? intDigits * digitWeight + exponent : exponent - leadingZeros * digitWeight;
    double v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

} // namespace

std::optional<std::int32_t> parseWholeInt(std::string_view text) {
    auto v = parseWhole(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!v) return std::nullopt;
    // parseWhole has kept the value within 32 bits, so the cast loses nothing.
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int64_t> parseWholeLong(std::string_view text) {
    return parseWhole(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

std::optional<double> parseDecimal(std::string_view text) {
    std::string_view s = support::trimControlAndSpace(text);
    std::size_t i = 0;
    bool negative = false;
    // std::from_chars takes no plus sign, so the sign comes off here and is applied to the result.
    // A second sign, as in "+-5", then stands where a digit or point must be and is refused.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string_view rest = s.substr(i);
    // These two words are matched in exact case; "nan" or "inf" goes on to the digit scan and
    // fails there. A sign before NaN has no effect.
    if (rest == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (rest == "Infinity") return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    std::size_t j = 0;
    bool hex = rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    std::string_view body;
    if (hex) {
        j = 2;
        std::size_t intDigits = scan(rest, j, isHexDigit);
        std::size_t fracDigits = 0;
        if (j < rest.size() && rest[j] == '.') {
            ++j;
            fracDigits = scan(rest, j, isHexDigit);
        }
        if (intDigits + fracDigits == 0) return std::nullopt;
        // The binary exponent is required: "0x1.8p1" is 1.5 * 2 = 3, while "0x1.8" is no number.
        if (j >= rest.size() || (rest[j] != 'p' && rest[j] != 'P')) return std::nullopt;
        ++j;
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
        if (scan(rest, j, isDigit) == 0) return std::nullopt;
        // Begins after "0x", because std::from_chars reads hexadecimal digits without a prefix.
        body = rest.substr(2, j - 2);
    } else {
        std::size_t intDigits = scan(rest, j, isDigit);
        std::size_t fracDigits = 0;
        if (j < rest.size() && rest[j] == '.') {
            ++j;
            fracDigits = scan(rest, j, isDigit);
        }
        // "5." and ".5" pass, a point alone does not.
        if (intDigits + fracDigits == 0) return std::nullopt;
        if (j < rest.size() && (rest[j] == 'e' || rest[j] == 'E')) {
            ++j;
            if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
            if (scan(rest, j, isDigit) == 0) return std::nullopt;
        }
        body = rest.substr(0, j);
    }
    // The suffix stays out of body, where it would stop std::from_chars early. In a hexadecimal
    // literal the exponent is scanned with isDigit, so the "f" of "0x1p3f" is left for this test
    // and the value is 8.
    if (j < rest.size() && (rest[j] == 'f' || rest[j] == 'F' || rest[j] == 'd' || rest[j] == 'D')) ++j;
    if (j != rest.size()) return std::nullopt;

    double value = 0.0;
    auto format = hex ? std::chars_format::hex : std::chars_format::general;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, format);
    // The error code does not say whether the value was too large or too small, so the literal is
    // measured again.
    if (ec == std::errc::result_out_of_range) {
        return hex ? outOfRange(body, 'p', 4, negative) : outOfRange(body, 'e', 1, negative);
    }
    if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> parseFiniteDecimal(std::string_view text) {
    auto v = parseDecimal(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

} // namespace quorvel::model::DslNumbers
