#include "quorvel/support/LocaleFree.hpp"

#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace quorvel::support::LocaleFree {
namespace {

const support::Regex& pattern() {
    static const support::Regex re(patternText);
    return re;
}

// Applies one of ICU's full case mappings over the root locale.
template <class Mapper>
std::string mapCase(const std::string& text, Mapper mapper) {
    std::u16string src = support::toUtf16(text);
    std::u16string dst(src.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t len = mapper(dst.data(), static_cast<int32_t>(dst.size()), src.data(),
                             static_cast<int32_t>(src.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            dst.assign(static_cast<std::size_t>(len), u'\0');
            continue;
        }
        if (U_FAILURE(status)) return text;  // cannot happen for valid UTF-16; keep the text as it is
        dst.resize(static_cast<std::size_t>(len));
        return support::fromUtf16(dst);
    }
    return text;
}

// Unsigned magnitude of a signed 64-bit value, defined for INT64_MIN too.
std::uint64_t magnitude(std::int64_t a) {
    return a < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

// a / 10^width written with width decimals ("-" for a negative a), in one stack buffer and one append.
template <int width>
void appendFixedScaled(std::string& out, std::int64_t a) {
    constexpr std::uint64_t scale = width == 1 ? 10 : 100;
    const std::uint64_t b = magnitude(a);
    // Sign, up to 20 whole digits, the point and the decimals.
    char buf[1 + 20 + 1 + width];
    char* p = buf;
    if (a < 0) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, b / scale).ptr;
    *p++ = '.';
    std::uint64_t fraction = b % scale;
    for (int i = width - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(buf, static_cast<std::size_t>(p + width - buf));
}

// An integer in decimal, through a stack buffer (20 digits and a sign at most).
template <class Integer>
void appendInteger(std::string& out, Integer v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

// Digit i after the decimal point of the exact decimal value that d spells ('0' past its end).
char fractionDigit(const support::ShortestDigits& d, std::size_t i) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) + d.pointPosition;
    return at >= 0 && static_cast<std::size_t>(at) < d.count ? d.digits[static_cast<std::size_t>(at)] : '0';
}

} // namespace

void appendOrdinaryText(std::string& out, const FormatArg& arg) {
    struct Visitor {
        std::string& out;
        void operator()(std::int64_t v) const { appendInteger(out, v); }
        void operator()(std::uint64_t v) const { appendInteger(out, v); }
        void operator()(double v) const { support::appendShortestDouble(out, v); }
        void operator()(char32_t c) const { support::appendUtf8(out, c); }
        void operator()(const std::string& s) const { out += s; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
    };
    std::visit(Visitor{out}, arg.value);
}

std::string ordinaryText(const FormatArg& arg) {
    std::string out;
    appendOrdinaryText(out, arg);
    return out;
}

void appendArgument(std::string& out, const FormatArg& arg, int n) {
    if (const auto* v = std::get_if<std::int64_t>(&arg.value)) return appendDecimals(out, static_cast<double>(*v), n);
    if (const auto* v = std::get_if<std::uint64_t>(&arg.value)) return appendDecimals(out, static_cast<double>(*v), n);
    if (const auto* v = std::get_if<double>(&arg.value)) return appendDecimals(out, *v, n);
    if (const auto* v = std::get_if<char32_t>(&arg.value)) return appendDecimals(out, static_cast<double>(*v), n);
    throw std::invalid_argument("not a number: " + ordinaryText(arg));
}

void appendPart(std::string& out, const FormatArg& arg, std::string_view part) {
    // Cheap pre-test: a part that does not start with '%' can never match the pattern.
    if (!part.empty() && part.front() == '%') {
        if (auto m = pattern().fullMatch(part)) {
            appendArgument(out, arg, m->view(1) == "1" ? 1 : 2);
            out += m->view(2);
            return;
        }
    }
    appendOrdinaryText(out, arg);
    out += part;
}

std::string format(std::span<const std::string_view> parts, std::span<const FormatArg> args) {
    std::string out;
    if (parts.empty()) return out;
    out += parts[0];
    std::size_t pairs = std::min(args.size(), parts.size() - 1);
    for (std::size_t i = 0; i < pairs; ++i) appendPart(out, args[i], parts[i + 1]);
    return out;
}

std::string format(std::initializer_list<std::string_view> parts, std::initializer_list<FormatArg> args) {
    return format(std::span<const std::string_view>(parts.begin(), parts.size()),
                  std::span<const FormatArg>(args.begin(), args.size()));
}

std::string format(const std::vector<std::string>& parts, const std::vector<FormatArg>& args) {
    std::vector<std::string_view> views(parts.begin(), parts.end());
    return format(std::span<const std::string_view>(views), std::span<const FormatArg>(args));
}

void appendDecimals(std::string& out, double x, int n) {
    if (!std::isfinite(x)) return support::appendShortestDouble(out, x);
    const std::size_t keep = n < 0 ? 0 : static_cast<std::size_t>(n);
    if (std::signbit(x)) out += '-';
    const support::ShortestDigits d = support::shortestDigits(std::fabs(x));

    // The whole digits of the exact decimal value ("0" below 1), then the kept fraction digits.
    const std::size_t start = out.size();
    if (d.pointPosition <= 0) {
        out += '0';
    } else {
        const auto whole = static_cast<std::size_t>(d.pointPosition);
        out.append(d.digits.data(), std::min(whole, d.count));
        if (whole > d.count) out.append(whole - d.count, '0');
    }
    for (std::size_t i = 0; i < keep; ++i) out += fractionDigit(d, i);

    // Half up on the decimal digits: only the first dropped digit decides; a carry out of the
    // leading digit adds a new "1" in front.
    if (fractionDigit(d, keep) >= '5') {
        std::size_t i = out.size();
        while (i > start && out[i - 1] == '9') out[--i] = '0';
        if (i > start) ++out[i - 1];
        else out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), '1');
    }
    if (keep > 0) out.insert(out.end() - static_cast<std::ptrdiff_t>(keep), '.');
}

std::string formatDecimals(double x, int n) {
    std::string out;
    appendDecimals(out, x, n);
    return out;
}

void appendOneDecimal(std::string& out, double x) { appendFixedScaled<1>(out, support::roundHalfUp(x * 10.0)); }

void appendTwoDecimals(std::string& out, double x) { appendFixedScaled<2>(out, support::roundHalfUp(x * 100.0)); }

std::string formatOneDecimal(double x) {
    std::string out;
    appendOneDecimal(out, x);
    return out;
}

std::string formatTwoDecimals(double x) {
    std::string out;
    appendTwoDecimals(out, x);
    return out;
}

std::string lower(std::string_view s) {
    std::string text(s);
    std::replace(text.begin(), text.end(), 'I', 'i');
    if (isAscii(text)) {
        for (char& c : text) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
    return mapCase(text, u_strToLower);
}

std::string upper(std::string_view s) {
    std::string text(s);
    std::replace(text.begin(), text.end(), 'i', 'I');
    if (isAscii(text)) {
        for (char& c : text) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    return mapCase(text, u_strToUpper);
}

} // namespace quorvel::support::LocaleFree
