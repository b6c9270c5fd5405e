// Coordinates and relative steps as text: the integer rule of both, and the direction words.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"
#include "quorvel/support/Numbers.hpp"

namespace quorvel::hexcrawl {

using namespace model;

namespace {

namespace HexGeometry = hexcrawl::HexGeometry;

// The white space between the two words of a step: the ASCII blank and the five control breaks.
bool isStepSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text without the control codes and blanks (U+0000 to U+0020) at either end.
std::string_view trimLowCodes(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    return text.substr(begin, end - begin);
}

} // namespace

std::optional<std::int32_t> HexDslParser::parseInt32(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // One past the largest magnitude is the most negative value; beyond it nothing fits.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<HexGeometry::Step> HexDslParser::parseStep(std::string_view text) {
    const std::string_view trimmed = trimLowCodes(text);
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < trimmed.size() && !isStepSpace(trimmed[end])) ++end;
        words.push_back(trimmed.substr(start, end - start));
        if (words.size() > 2) return std::nullopt;
        if (end == trimmed.size()) break;
        while (end < trimmed.size() && isStepSpace(trimmed[end])) ++end;
        start = end;
    }
    if (words.size() != 2) return std::nullopt;
    const auto direction = std::find_if(directions.begin(), directions.end(),
                                        [&](const Direction& d) { return d.word == words[0]; });
    if (direction == directions.end()) return std::nullopt;
    const auto count = parseInt32(words[1]);
    if (!count) return std::nullopt;
    return HexGeometry::Step{support::wrapToInt32(static_cast<std::int64_t>(direction->step.dq) * *count),
                             support::wrapToInt32(static_cast<std::int64_t>(direction->step.dr) * *count)};
}

} // namespace quorvel::hexcrawl
