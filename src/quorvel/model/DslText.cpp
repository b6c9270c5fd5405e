/*
 * Splits, trims and normalises pieces of description text. splitPattern and words return views
 * into the text they are given, so that text must outlive them, while tightenCommas and lowerWord
 * build new strings. The splitting and comma steps know only the five characters of
 * isPatternSpace; stripTrailing and unquoteValue leave white space to the support functions.
 */
#include "quorvel/model/DslText.hpp"

#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::model::DslText {

bool isPatternSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Room for the words of a usual line at once, so that splitting it allocates only once.
constexpr std::size_t usualWords = 8;

std::vector<std::string_view> splitPattern(std::string_view text) {
    std::vector<std::string_view> parts;
    parts.reserve(usualWords);
    std::size_t i = 0;
    std::size_t start = 0;
    while (i < text.size()) {
        if (isPatternSpace(text[i])) {
            // A text that begins with a space pushes an empty view here, as start and i are both
            // 0: " a  b " gives "", "a", "b".
            parts.push_back(text.substr(start, i - start));
            while (i < text.size() && isPatternSpace(text[i])) ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Pushed even when empty, which happens when the text ends in a space. The loop below removes
    // such words, so an empty or all-space text gives no parts at all.
    parts.push_back(text.substr(start));
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    return parts;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> parts;
    parts.reserve(usualWords);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isPatternSpace(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !isPatternSpace(text[i])) ++i;
        if (i > start) parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

std::string tightenCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Spaces before the comma are already in out and are taken back; those after it are
        // skipped in the input. "3 , 4" becomes "3,4".
        if (c == ',') {
            while (!out.empty() && isPatternSpace(out.back())) out.pop_back();
            out.push_back(',');
            while (i + 1 < text.size() && isPatternSpace(text[i + 1])) ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string_view stripTrailing(std::string_view text) { return support::trimEnd(text); }

std::string_view first40(std::string_view text) { return support::firstCodePoints(text, 40); }

std::string_view unquoteValue(std::string_view text) {
    std::string_view s = support::trim(text);
    if (!s.empty() && s.front() == '"') s.remove_prefix(1);
    // Tested for emptiness again, because a lone quote is used up by the step above.
    if (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

std::string lowerWord(std::string_view text) { return support::LocaleFree::lower(text); }

bool isIndented(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

std::size_t leadingSpaces(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

} // namespace quorvel::model::DslText
