#pragma once
// Numbers into text and case changes of keywords and labels, independent of the user's locale
// (no decimal comma, no Turkish dotless i).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace quorvel::support {

// One argument of LocaleFree::format: an integer, a double, a character, a text or a Boolean.
struct FormatArg {
    std::variant<std::int64_t, std::uint64_t, double, char32_t, std::string, bool> value;

    FormatArg(bool b) : value(b) {}
    FormatArg(char c) : value(static_cast<char32_t>(static_cast<unsigned char>(c))) {}
    FormatArg(char16_t c) : value(static_cast<char32_t>(c)) {}
    FormatArg(char32_t c) : value(c) {}
    FormatArg(double d) : value(d) {}
    FormatArg(float f) : value(static_cast<double>(f)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                 !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>)
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) value = static_cast<std::int64_t>(v);
        else value = static_cast<std::uint64_t>(v);
    }
    FormatArg(std::string s) : value(std::move(s)) {}
    FormatArg(std::string_view s) : value(std::string(s)) {}
    FormatArg(const char* s) : value(std::string(s)) {}
};

namespace LocaleFree {

// A literal part that, as a whole, matches this pattern writes the argument before it with one
// or two decimals: "%\.([12])f(.*)".
inline constexpr std::string_view patternText = R"(%\.([12])f(.*))";

// parts[0], then each argument followed by the next part. A part that begins with "%.1f" or
// "%.2f" (and holds no line feed) writes the argument before it with that many decimals and drops
// the mark; every other argument is written in its ordinary text. Surplus parts or arguments are
// ignored. A mark after a text or Boolean argument throws std::invalid_argument.
std::string format(std::span<const std::string_view> parts, std::span<const FormatArg> args);
std::string format(std::initializer_list<std::string_view> parts, std::initializer_list<FormatArg> args);
std::string format(const std::vector<std::string>& parts, const std::vector<FormatArg>& args);

// Appends one argument and the literal part after it (the step of format).
void appendPart(std::string& out, const FormatArg& arg, std::string_view part);

// The ordinary text of an argument: integers in decimal, doubles as their shortest round-trip text,
// texts as they are, "true"/"false", a character as itself.
std::string ordinaryText(const FormatArg& arg);
void appendOrdinaryText(std::string& out, const FormatArg& arg);
// The text of a number or character (its code value) with n decimals; throws
// std::invalid_argument "not a number: <text>" for anything else.
void appendArgument(std::string& out, const FormatArg& arg, int n);

// Fixed-point text with n decimals (1 or 2), rounding half up on the digits of the shortest decimal
// text of |x|; "-" for every negative x and for -0.0; "NaN", "Infinity", "-Infinity" unchanged.
std::string formatDecimals(double x, int n);
void appendDecimals(std::string& out, double x, int n);

// floor(x * 10 + 0.5) (resp. x * 100) as a 64-bit integer, saturating (NaN gives 0), written with one
// (resp. two) decimals; never "-0.0".
std::string formatOneDecimal(double x);
std::string formatTwoDecimals(double x);
// The same texts appended to out, without a temporary string: the writers of long paths use these.
void appendOneDecimal(std::string& out, double x);
void appendTwoDecimals(std::string& out, double x);

// Every "I" to "i", then the Unicode default lower-case mapping (U+0130 to "i" U+0307, final sigma).
std::string lower(std::string_view s);
// Every "i" to "I", then the Unicode default full upper-case mapping (sharp s to "SS").
std::string upper(std::string_view s);

} // namespace LocaleFree
} // namespace quorvel::support
