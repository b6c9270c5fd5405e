/*
 * Trimming, splitting, validation and lossy decoding all rest on one decoding step that moves an
 * index forward, while line splitting scans raw bytes. The loops end because that step consumes at
 * least one byte whenever the index is inside the text. Returned views point into the caller's
 * text, which must outlive them.
 */
#pragma once
// The white-space and UTF-8 helpers as they were before they learnt an ASCII fast path: every code
// point decoded by ICU and every white-space question asked of ICU. Kept as the reference the fast
// helpers must match on every input. Slow on purpose.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::support::reference {

// The range test comes first because a larger value could turn negative in the cast to the signed
// UChar32.
inline bool isWhiteSpace(char32_t c) { return c <= 0x10FFFF && u_isWhitespace(static_cast<UChar32>(c)); }

// At or past the end this returns 0 and leaves i alone, so a caller must test the bound itself to
// tell that from a real NUL. Malformed input yields U+FFFD and still advances. Sizes must fit in
// int32_t.
inline char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    UChar32 c;
    int32_t idx = static_cast<int32_t>(i);
    if (i >= s.size()) return 0;
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(s.data()), idx, static_cast<int32_t>(s.size()), c);
    i = static_cast<std::size_t>(idx);
    return static_cast<char32_t>(c);
}

// Needs end > 0, or end - 1 would wrap around. Three steps back suffice because a UTF-8 sequence
// has at most four bytes; the result is only a candidate start that the caller must confirm by
// decoding.
inline std::size_t previousStart(std::string_view s, std::size_t end) {
    std::size_t i = end - 1;
    std::size_t steps = 0;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && steps < 3) { --i; ++steps; }
    return i;
}

inline std::string_view trimStart(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i;
        if (!isWhiteSpace(nextCodePoint(s, j))) break;
        i = j;
    }
    return s.substr(i);
}

inline std::string_view trimEnd(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        std::size_t start = previousStart(s, end);
        std::size_t j = start;
        char32_t c = nextCodePoint(s, j);
        // A decode that stops short of end means stray bytes follow. For a space and then 0x80,
        // the candidate is the space, but it ends at 1 and not 2, so nothing is cut.
        if (j != end || !isWhiteSpace(c)) break;
        end = start;
    }
    return s.substr(0, end);
}

inline std::vector<std::string_view> splitAtWhiteSpace(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    // npos means that no word is open; otherwise this is the first byte of the current word.
    std::size_t start = std::string_view::npos;
    while (i < s.size()) {
        std::size_t at = i;
        char32_t c = nextCodePoint(s, i);
        if (isWhiteSpace(c)) {
            if (start != std::string_view::npos) { parts.push_back(s.substr(start, at - start)); start = std::string_view::npos; }
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) parts.push_back(s.substr(start));
    return parts;
}

inline std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t at = i;
        char32_t c = nextCodePoint(bytes, i);
        if (c == 0xFFFD && !(i - at == 3 && bytes.substr(at, 3) == "\xEF\xBF\xBD")) out += "\xEF\xBF\xBD";
        else out.append(bytes.substr(at, i - at));
    }
    return out;
}

inline bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t at = i;
        char32_t c = nextCodePoint(bytes, i);
        // A decoded U+FFFD is ambiguous: it counts as valid only when the bytes consumed are its
        // own three-byte encoding.
        if (c == 0xFFFD && !(i - at == 3 && bytes.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

} // namespace quorvel::support::reference

namespace quorvel::support::reference {

// Lines as the reader handed them out before it looked at eight bytes at a time.
inline std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t p = pos;
        while (p != text.size() && text[p] != '\n' && text[p] != '\r') ++p;
        // The line is stored before its break is skipped, so neighbouring breaks keep their empty
        // lines, while a final break opens no further line.
        lines.push_back(text.substr(pos, p - pos));
        pos = p;
        if (p != text.size()) {
            ++pos;
            if (text[p] == '\r' && p + 1 != text.size() && text[p + 1] == '\n') ++pos;
        }
    }
    return lines;
}

} // namespace quorvel::support::reference
