#pragma once
// Text helpers shared by every subsystem. Text is UTF-8 std::string throughout; characters are code points.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::support {

// Lines end at LF, CR LF or a lone CR; a break at the very end starts no further line.
// An empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);

// The same lines one at a time, front to back, without a list of them: a description of many short
// lines is walked in constant memory.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // The next line; false after the last one.
    bool next(std::string_view& line);
    // Lines handed out so far, so the line last handed out has the 0-based index taken() - 1.
    std::size_t taken() const { return taken_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t taken_ = 0;
};

// The Unicode white-space test used for trimming, blank tests and splitting: tab, LF, VT, FF, CR,
// U+001C..U+001F and the Unicode space/line/paragraph separators except U+00A0, U+2007, U+202F.
// Not the regex \s.
bool isWhiteSpace(char32_t c);
// The same test for an ASCII code (below 0x80), answered without asking the Unicode tables.
constexpr bool isAsciiWhiteSpace(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20); }
// The trims of a text that begins (ends) with white space or a byte of 0x80 or more.
std::string_view trimStartDecoding(std::string_view text);
std::string_view trimEndDecoding(std::string_view text);
// An ASCII byte above the space is no white space: most texts need no trimming and are answered here.
// Whether every byte is ASCII (below 0x80).
inline bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
inline bool isAsciiAboveSpace(char c) { return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80; }
inline std::string_view trimStart(std::string_view text) {
    return text.empty() || isAsciiAboveSpace(text.front()) ? text : trimStartDecoding(text);
}
inline std::string_view trimEnd(std::string_view text) {
    return text.empty() || isAsciiAboveSpace(text.back()) ? text : trimEndDecoding(text);
}
inline std::string_view trim(std::string_view text) { return trimEnd(trimStart(text)); }
bool isBlank(std::string_view text);
// Pieces between runs of white space; no empty pieces.
std::vector<std::string_view> splitAtWhiteSpace(std::string_view text);
// Removes the codes U+0000..U+0020 at both ends (and nothing else).
std::string_view trimControlAndSpace(std::string_view text);
// Drops one leading and one trailing double quote, each where present.
std::string_view unquote(std::string_view text);

// Code points. Input is expected to be valid UTF-8; a malformed byte counts as one U+FFFD.
std::u32string toCodePoints(std::string_view utf8);
void appendUtf8(std::string& out, char32_t c);
std::size_t codePointCount(std::string_view utf8);
// The first n characters, never cut inside a character.
std::string_view firstCodePoints(std::string_view utf8, std::size_t n);
// The decoding of nextCodePoint (below) for a byte of 0x80 or more at i, or for i at the end (0).
char32_t nextMultiByteCodePoint(std::string_view utf8, std::size_t& i);
// Decodes the code point at byte offset i (advancing i); malformed bytes give U+FFFD. ASCII bytes,
// most of every description, are their own code points and are answered here.
inline char32_t nextCodePoint(std::string_view utf8, std::size_t& i) {
    if (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) return static_cast<char32_t>(utf8[i++]);
    return nextMultiByteCodePoint(utf8, i);
}

// UTF-16, where a count or hash is defined over UTF-16 units.
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);   // lone surrogates become U+FFFD
std::size_t utf16Length(std::string_view utf8);

// Raw bytes to UTF-8 text, each malformed sequence replaced by U+FFFD.
std::string decodeUtf8Lossy(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// Escapes text for SVG: "&", "<", ">" and the double quote become "&amp;", "&lt;", "&gt;" and "&quot;";
// apostrophes stay. Characters XML forbids (U+0000..U+0008, U+000B, U+000C, U+000E..U+001F,
// U+FFFE, U+FFFF) become U+FFFD so every picture stays well-formed.
std::string escapeXml(std::string_view text);
// The characters XML 1.0 forbids: U+0000..U+0008, U+000B, U+000C, U+000E..U+001F, U+FFFE, U+FFFF.
// (A surrogate cannot come out of UTF-8 decoding: a byte sequence for one decodes to U+FFFD.)
bool isXmlForbidden(char32_t c);
// The first of them in the text, as "U+000C"; empty when there is none.
std::string firstXmlForbidden(std::string_view text);
// Whether escapeXml gives the text back as it is; answered for printable ASCII without the four
// escaped characters, so a false may also mean only "not sure".
bool isOwnXmlEscape(std::string_view text);

} // namespace quorvel::support
