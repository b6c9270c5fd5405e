#include "quorvel/furniture/SvgText.hpp"

#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::furniture::SvgText {

std::int32_t toInt(double v) { return support::saturateToInt32(v); }

std::string intText(double v) { return std::to_string(toInt(v)); }

std::string f1(double v) { return support::LocaleFree::formatDecimals(v, 1); }

std::string f2(double v) { return support::LocaleFree::formatDecimals(v, 2); }

std::string esc(std::string_view text) {
    // Text reaches us decoded, but a stray malformed byte must not make the whole picture unreadable.
    if (!support::isValidUtf8(text)) return support::escapeXml(support::decodeUtf8Lossy(text));
    return support::escapeXml(text);
}

std::string stripMargin(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::size_t next = end;
        if (next < text.size()) {
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        }
        std::size_t first = i;
        while (first < end && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
        if (first < end && text[first] == '|') out.append(text.substr(first + 1, next - first - 1));
        else out.append(text.substr(i, next - i));
        i = next;
    }
    return out;
}

} // namespace quorvel::furniture::SvgText
