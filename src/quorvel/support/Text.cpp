/*
 * Cuts, trims, decodes, re-encodes and checks UTF-8 text. Almost everything that looks at
 * characters walks a byte offset forward through nextCodePoint, which answers ASCII itself and
 * leaves other bytes to ICU, where malformed input becomes U+FFFD. Functions returning string_view
 * hand out parts of the caller's buffer, which must stay alive as long as they are used. Runs of
 * plain bytes are passed over eight at a time where whole descriptions are read.
 */
#include "quorvel/support/Text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstring>

namespace quorvel::support {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    LineReader reader(text);
    for (std::string_view line; reader.next(line);) lines.push_back(line);
    return lines;
}

// pos_ is the start of the next line, just past the last break. "a\r\nb" gives "a" and leaves pos_
// at 3, then "b" with pos_ at 4, the size, so the third call returns false.
bool LineReader::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const char* begin = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    const char* p = begin;
    for (;;) {
        // Eight bytes at a time while none of them is below 0x0E (LF is 0x0A, CR 0x0D): the test
        // is exact about whether such a byte is in the word.
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highBits = 0x8080808080808080ULL;
        for (std::uint64_t word; end - p >= 8; p += 8) {
            std::memcpy(&word, p, 8);
            // Subtracting 0x0E sets a byte's high bit if the byte was smaller, and ~word drops
            // bytes that had it set already. LF: 0x0A - 0x0E wraps to 0xFC, a hit; "A": 0x41 -
            // 0x0E = 0x33, none. A tab is a hit too, so the byte loop below has the final say.
            if (((word - 0x0E * ones) & ~word & highBits) != 0) break;
        }
        const char* stop = end - p >= 8 ? p + 8 : end;
        while (p != stop && *p != '\n' && *p != '\r') ++p;
        // Reaching stop before the end means the small byte was no line break, a tab for example;
        // the word scan then resumes after these eight bytes.
        if (p != stop || p == end) break;
    }
    line = std::string_view(begin, static_cast<std::size_t>(p - begin));
    pos_ = static_cast<std::size_t>(p - text_.data());
    if (p != end) {
        ++pos_;
        if (*p == '\r' && p + 1 != end && p[1] == '\n') ++pos_;
    }
    ++taken_;
    return true;
}

bool isWhiteSpace(char32_t c) {
    if (c < 0x80) return isAsciiWhiteSpace(static_cast<unsigned char>(c));
    return c <= 0x10FFFF && u_isWhitespace(static_cast<UChar32>(c));
}

// Advances i by at least one byte on malformed input too, so decoding loops end. At the end of the
// text it returns 0 and leaves i alone, which is why callers test i against the size first.
char32_t nextMultiByteCodePoint(std::string_view s, std::size_t& i) {
    UChar32 c;
    int32_t idx = static_cast<int32_t>(i);
    // Texts longer than 2 GiB are rejected before this point; guard anyway.
    if (i >= s.size()) return 0;
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(s.data()), idx, static_cast<int32_t>(s.size()), c);
    i = static_cast<std::size_t>(idx);
    return static_cast<char32_t>(c);
}

namespace {

// The end of the run of ASCII bytes from i: eight bytes at a time, as a whole description is checked
// before it is read.
std::size_t asciiRunEnd(std::string_view s, std::size_t i) {
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    while (i + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & highBits) break;
        i += 8;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// Byte offset of the start of the code point that ends just before `end`.
std::size_t previousStart(std::string_view s, std::size_t end) {
    // Needs end > 0. A UTF-8 sequence has at most three continuation bytes, so going back stops
    // there. In malformed text the result is only a candidate, which the caller confirms by
    // decoding forward.
    std::size_t i = end - 1;
    std::size_t steps = 0;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && steps < 3) { --i; ++steps; }
    return i;
}

} // namespace

std::string_view trimStartDecoding(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (!isAsciiWhiteSpace(b)) break;
            ++i;
            continue;
        }
        std::size_t j = i;
        if (!isWhiteSpace(nextMultiByteCodePoint(s, j))) break;
        i = j;
    }
    return s.substr(i);
}

std::string_view trimEndDecoding(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        // An ASCII byte is a whole character: no continuation byte comes before it in its sequence.
        const unsigned char b = static_cast<unsigned char>(s[end - 1]);
        if (b < 0x80) {
            if (!isAsciiWhiteSpace(b)) break;
            --end;
            continue;
        }
        std::size_t start = previousStart(s, end);
        std::size_t j = start;
        char32_t c = nextCodePoint(s, j);
        // The character must end exactly at end. U+3000 (E3 80 80) does and is trimmed. For a
        // space followed by a stray 0x80, start falls on the space and j stops one byte short;
        // without this test both bytes would be dropped as one space.
        if (j != end || !isWhiteSpace(c)) break;
        end = start;
    }
    return s.substr(0, end);
}

bool isBlank(std::string_view s) { return trimStart(s).empty(); }

std::vector<std::string_view> splitAtWhiteSpace(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    std::size_t start = std::string_view::npos;
    while (i < s.size()) {
        std::size_t at = i;
        char32_t c = nextCodePoint(s, i);
        if (isWhiteSpace(c)) {
            // The piece ends at the first byte of the white space, not at i, which is already past
            // it.
            if (start != std::string_view::npos) { parts.push_back(s.substr(start, at - start)); start = std::string_view::npos; }
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) parts.push_back(s.substr(start));
    return parts;
}

std::string_view trimControlAndSpace(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

std::string_view unquote(std::string_view s) {
    if (!s.empty() && s.front() == '"') s.remove_prefix(1);
    // Emptiness is tested again because a text of one lone quote is used up by the line above.
    if (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

std::u32string toCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes: U+20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t codePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) nextCodePoint(s, i);
    return n;
}

std::string_view firstCodePoints(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k) nextCodePoint(s, i);
    return s.substr(0, i);
}

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = nextCodePoint(s, i);
        // Beyond 16 bits a surrogate pair is needed: U+1F600 becomes D83D DE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only a lead directly followed by a trail is joined. A lead at the end, or a trail by
        // itself, falls to the next branch.
        if (U16_IS_LEAD(c) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
            c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, s[i + 1]));
            ++i;
        } else if (U16_IS_SURROGATE(c)) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) n += nextCodePoint(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t run = asciiRunEnd(bytes, i);
        out.append(bytes.substr(i, run - i));
        i = run;
        if (i == bytes.size()) break;
        std::size_t at = i;
        char32_t c = nextCodePoint(bytes, i);
        if (c == 0xFFFD && !(i - at == 3 && bytes.substr(at, 3) == "\xEF\xBF\xBD")) out += "\xEF\xBF\xBD";
        else out.append(bytes.substr(at, i - at));
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        i = asciiRunEnd(bytes, i);
        if (i == bytes.size()) break;
        std::size_t at = i;
        char32_t c = nextCodePoint(bytes, i);
        // A real U+FFFD in the input decodes to the same value as an error, so the bytes decide.
        // Length alone would not do: a four-byte sequence cut short can also span three bytes.
        if (c == 0xFFFD && !(i - at == 3 && bytes.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

bool isOwnXmlEscape(std::string_view s) {
    // Where char is signed, bytes of 0x80 and up are negative and fail c < 0x20; where it is
    // unsigned they fail c >= 0x7F.
    for (const char c : s)
        if (c < 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"') return false;
    return true;
}

bool isXmlForbidden(char32_t c) { return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF; }

std::string firstXmlForbidden(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = nextCodePoint(s, i);
        if (!isXmlForbidden(c)) continue;
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string out = "U+";
        // Four digits are enough, as no forbidden code exceeds 0xFFFF. For 0x0C the shifts 12, 8,
        // 4 and 0 give 0, 0, 0, C.
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        return out;
    }
    return "";
}

std::string escapeXml(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        std::size_t at = i;
        char32_t c = nextCodePoint(s, i);
        // Each continue goes on with the for loop, skipping the copy below, so an escaped
        // character is not written a second time.
        switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            default: break;
        }
        // A malformed byte decodes to U+FFFD too; writing that instead of the byte keeps the picture UTF-8.
        if (isXmlForbidden(c) || c == 0xFFFD) out += "\xEF\xBF\xBD";
        else out.append(s.substr(at, i - at));
    }
    return out;
}

} // namespace quorvel::support
