#pragma once
// Number and text forms shared by the dungeon renderer's drawing steps and the map furniture.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::furniture::SvgText {

// Ceiling on the iterations of any loop driven by map geometry (grid lines, steps, cells). The
// parser's coordinate limits keep real maps far below it; it only guards against runaway values.
inline constexpr std::int64_t maxLoopSteps = std::int64_t{1} << 20;

// The double truncated toward zero to a 32-bit integer (NaN gives 0, out of range the nearest bound).
std::int32_t toInt(double v);
std::string intText(double v);
// One and two decimals, locale-free, half up on the shortest text.
std::string f1(double v);
std::string f2(double v);
// Description text made safe for SVG text and attributes.
std::string esc(std::string_view text);

// Cuts the text into lines (each keeping its break); a line whose first character above U+0020 is
// "|" loses everything up to and including that bar.
std::string stripMargin(std::string_view text);

// Joins texts with a separator.
template <typename Range>
std::string join(const Range& parts, std::string_view separator) {
    std::size_t size = 0;
    for (const auto& p : parts) size += std::string_view(p).size() + separator.size();
    std::string out;
    out.reserve(size);
    bool first = true;
    for (const auto& p : parts) {
        if (!first) out += separator;
        out += p;
        first = false;
    }
    return out;
}

} // namespace quorvel::furniture::SvgText
