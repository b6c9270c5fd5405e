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

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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

std::string fixedScaled(std::int64_t a, std::uint64_t scale, int width) {
    std::uint64_t b = magnitude(a);
    std::string out = a < 0 ? "-" : "";
    out += std::to_string(b / scale);
    out += '.';
    std::string frac = std::to_string(b % scale);
    out.append(static_cast<std::size_t>(width) - frac.size(), '0');
    out += frac;
    return out;
}

} // namespace

std::string ordinaryText(const FormatArg& arg) {
    struct Visitor {
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(std::uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return support::shortestDouble(v); }
        std::string operator()(char32_t c) const {
            std::string s;
            support::appendUtf8(s, c);
            return s;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(Visitor{}, arg.value);
}

std::string formatArgument(const FormatArg& arg, int n) {
    if (const auto* v = std::get_if<std::int64_t>(&arg.value)) return formatDecimals(static_cast<double>(*v), n);
    if (const auto* v = std::get_if<std::uint64_t>(&arg.value)) return formatDecimals(static_cast<double>(*v), n);
    if (const auto* v = std::get_if<double>(&arg.value)) return formatDecimals(*v, n);
    if (const auto* v = std::get_if<char32_t>(&arg.value)) return formatDecimals(static_cast<double>(*v), n);
    throw std::invalid_argument("not a number: " + ordinaryText(arg));
}

void appendPart(std::string& out, const FormatArg& arg, std::string_view part) {
    // Cheap pre-test: a part that does not start with '%' can never match the pattern.
    if (!part.empty() && part.front() == '%') {
        if (auto m = pattern().fullMatch(part)) {
            out += formatArgument(arg, m->view(1) == "1" ? 1 : 2);
            out += m->view(2);
            return;
        }
    }
    out += ordinaryText(arg);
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

std::string formatDecimals(double x, int n) {
    if (!std::isfinite(x)) return support::shortestDouble(x);
    if (n < 0) n = 0;
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);

    // Shortest digits of |x| as d.ddd e±X; the decimal point stands after exp + 1 digits.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) if (c != '.') digits += c;
    int exp = std::atoi(std::string(sci.substr(e + 1)).c_str());

    // Split into whole digits and fraction digits of the exact decimal value.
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

    // Half up on the decimal digits: only the first dropped digit decides.
    const auto keep = static_cast<std::size_t>(n);
    bool roundUp = frac.size() > keep && frac[keep] >= '5';
    frac.resize(keep, '0');
    if (roundUp) {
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

std::string formatOneDecimal(double x) { return fixedScaled(support::roundHalfUp(x * 10.0), 10, 1); }

std::string formatTwoDecimals(double x) { return fixedScaled(support::roundHalfUp(x * 100.0), 100, 2); }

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
