#include "quorvel/support/Text.hpp"
#include "support/TextReference.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace quorvel::support;

TEST(SplitLines, AllBreakKinds) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(splitLines("a"), V{"a"});
    EXPECT_EQ(splitLines("a\n"), V{"a"});
    EXPECT_EQ(splitLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("\n\n"), (V{"", ""}));
    // The first \r is a break of its own and the following \r\n is a single one, which leaves one
    // empty line between them.
    EXPECT_EQ(splitLines("a\r\r\nb"), (V{"a", "", "b"}));
}

TEST(WhiteSpace, UnicodeTestNotRegex) {
    EXPECT_TRUE(isWhiteSpace(U' '));
    EXPECT_TRUE(isWhiteSpace(U'\v'));
    EXPECT_TRUE(isWhiteSpace(0x1C));
    EXPECT_TRUE(isWhiteSpace(0x2003));
    EXPECT_TRUE(isWhiteSpace(0x2028));
    // The no-break spaces are not white space under this test, which is why trim leaves U+00A0 in
    // place further down.
    EXPECT_FALSE(isWhiteSpace(0xA0));
    EXPECT_FALSE(isWhiteSpace(0x2007));
    EXPECT_FALSE(isWhiteSpace(0x202F));
    EXPECT_FALSE(isWhiteSpace(U'x'));
    EXPECT_EQ(trim("\u2003 a b\t\v"), "a b");
    EXPECT_EQ(trim("\u00A0a\u00A0"), "\u00A0a\u00A0");
    EXPECT_TRUE(isBlank(" \t\u3000"));
    EXPECT_FALSE(isBlank("\u00A0"));
    EXPECT_EQ(splitAtWhiteSpace("  a \u2003bb\tc "), (std::vector<std::string_view>{"a", "bb", "c"}));
    // Only control characters and the ASCII space go; the wide space U+2003 at the end stays,
    // where trim would remove it.
    EXPECT_EQ(trimControlAndSpace("\x01 a \u2003"), "a \u2003");
    EXPECT_EQ(unquote("\"x\""), "x");
    // A lone quote must not be removed as both the opening and the closing one. In the next case
    // just one of the two trailing quotes goes.
    EXPECT_EQ(unquote("\""), "");
    EXPECT_EQ(unquote("x\"\""), "x\"");
}

TEST(CodePoints, CountsAndCuts) {
    EXPECT_EQ(codePointCount("aé😀"), 3u);
    EXPECT_EQ(utf16Length("aé😀"), 4u);
    EXPECT_EQ(firstCodePoints("é😀x", 2), "é😀");
    EXPECT_EQ(firstCodePoints("ab", 40), "ab");
    EXPECT_EQ(fromUtf16(toUtf16("a😀é")), "a😀é");
    EXPECT_EQ(toCodePoints("ü😀"), U"ü😀");
    EXPECT_EQ(fromUtf16(u"\xD800x"), "\uFFFDx");
}

TEST(Utf8, LossyDecoding) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(decodeUtf8Lossy("a\xFF" "b"), "a\uFFFD" "b");
    EXPECT_EQ(decodeUtf8Lossy("\xC3"), "\uFFFD");
    EXPECT_EQ(decodeUtf8Lossy("ok \uFFFD"), "ok \uFFFD");
    EXPECT_TRUE(isValidUtf8("é\uFFFD"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // an encoded surrogate
}

// Texts said to be their own escaped form are; the others need escaping or are not plain ASCII.
TEST(EscapeXml, OwnEscapeIsAnsweredOnlyForTextsThatStayAsTheyAre) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},       {"Room 12: it's plain", true}, {"a&b", false},   {"a<b", false},
        {"a>b", false},   {"a\"b", false},               {"tab\there", false}, {std::string("x\0y", 3), false},
        {"caf\u00e9", false}, {"\x7F", false},           {"\xFF", false}};
    for (const auto& [text, own] : cases) {
        // A false answer does not promise a change: the text with a tab gets false here, yet
        // escapeXml leaves a tab alone in the next test.
        EXPECT_EQ(isOwnXmlEscape(text), own) << text;
        if (own) {
            EXPECT_EQ(escapeXml(text), text) << text;
        }
    }
}

TEST(EscapeXml, ConventionsAndForbiddenCharacters) {
    EXPECT_EQ(escapeXml("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d'");
    // The length is given because a plain literal would end at the NUL. Four single bytes and the
    // three of U+FFFE make 7, and each of the three characters XML forbids becomes U+FFFD.
    EXPECT_EQ(escapeXml(std::string("x\0y\x0B\uFFFE", 7)), "x\uFFFDy\uFFFD\uFFFD");
    EXPECT_EQ(escapeXml("tab\tok"), "tab\tok");
    // The cut sequence must not swallow the < after it, which still has to be escaped.
    EXPECT_EQ(escapeXml("bad\xC3<"), "bad\uFFFD&lt;");
}

// ---- the ASCII fast paths against the ICU-only reference ----

TEST(WhiteSpace, EveryCodePointAnswersAsTheUnicodeTest) {
    // The loop runs past 0x10FFFF, the last code point, to check that values out of range also
    // answer false.
    for (char32_t c = 0; c <= 0x110010; ++c) ASSERT_EQ(isWhiteSpace(c), reference::isWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
    for (unsigned c = 0; c < 0x80; ++c) ASSERT_EQ(isAsciiWhiteSpace(static_cast<unsigned char>(c)), reference::isWhiteSpace(c)) << c;
}

namespace {

// Texts where an ASCII shortcut could go wrong: white space of both kinds next to each other,
// malformed and cut sequences at either end, lone continuation bytes, ASCII runs that end just
// before, on and after an eight-byte boundary, and the replacement character itself.
std::vector<std::string> trickyTexts() {
    std::vector<std::string> texts = {
        "", " ", "\t\n\v\f\r", "\x1C\x1D\x1E\x1F", "\x1B x \x7F", "\x08" "a" "\x0E",
        "\u2003 a b\t\v", "\u00A0a\u00A0", " \u3000\u2028\u2029 ", "\u2007x\u202F", "\u0085a\u0085", "\u180E",
        "a\x80", "\x80" "a", " \x80 ", "\xC3", " \xC3", "\xC3 ", "\xE2\x80", " \xE2\x80", "\xE2\x80 ",
        "\xF0\x9F\x98", "\xF0\x9F\x98\x80", " \xF0\x9F\x98\x80 ", "\xBF\xBF\xBF\xBF ", " \x80\x80\x80\x80",
        "\xED\xA0\x80", " \xED\xA0\x80 ", "\xC0\x80", "\xF4\x90\x80\x80", "\xFF", "\xFE\xFF",
        "\xEF\xBF\xBD", " \xEF\xBF\xBD ", "x\xEF\xBF", "\xE3\x80\x80\xE3\x80", "\x80\xE3\x80\x80",
        std::string("\0 a\0", 4), "1234567\xC3\xA9", "12345678\xC3\xA9", "123456789\xC3\xA9", "1234567\xC3",
        "12345678\xFF" "abcdefgh", "abcdefghijklmnop\xE2\x80\x83", "\xE2\x80\x83" "abcdefghijklmnop",
        "  room  r1 \u2003 4x4 \u3000 ", "\u2028", "a\u2028b\u2029c\u3000d\u205Fe\u1680f",
    };
    // Every byte alone, and between spaces.
    for (int b = 0; b < 256; ++b) {
        texts.push_back(std::string(1, static_cast<char>(b)));
        // The spaces make both trims and the split run up against the byte from either side.
        texts.push_back(" " + std::string(1, static_cast<char>(b)) + " ");
    }
    // Random short texts over an alphabet of the interesting pieces (a fixed generator: same texts each run).
    const std::vector<std::string> pieces = {" ", "\t", "\v", "\x1F", "a", "#", "\u2003", "\u00A0", "\u3000",
                                             "\xC3", "\x80", "\xE2\x80", "\xF0\x9F\x98\x80", "\xFF", "\xEF\xBF\xBD"};
    std::uint32_t state = 12345;
    for (int n = 0; n < 4000; ++n) {
        std::string text;
        // Lengths cycle from 0 to 11 pieces, so empty texts turn up as well.
        const int count = n % 12;
        for (int k = 0; k < count; ++k) {
            // Unsigned arithmetic wraps modulo 2^32 by definition. The pick uses the upper half of
            // the state because the low bits of such a generator repeat after short periods.
            state = state * 1103515245u + 12345u;
            text += pieces[(state >> 16) % pieces.size()];
        }
        texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST(WhiteSpace, TrimAndSplitMatchTheDecodingReferenceOnTrickyTexts) {
    for (const std::string& text : trickyTexts()) {
        // PrintToString escapes unprintable bytes, so a malformed text can still be read in the
        // failure message.
        SCOPED_TRACE(::testing::PrintToString(text));
        // The same views, not only equal texts: the cut points must be the same bytes.
        ASSERT_EQ(trimStart(text).data(), reference::trimStart(text).data());
        ASSERT_EQ(trimStart(text).size(), reference::trimStart(text).size());
        ASSERT_EQ(trimEnd(text).size(), reference::trimEnd(text).size());
        ASSERT_EQ(trim(text), reference::trimEnd(reference::trimStart(text)));
        ASSERT_EQ(isBlank(text), reference::trimStart(text).empty());
        ASSERT_EQ(splitAtWhiteSpace(text), reference::splitAtWhiteSpace(text));
    }
}

TEST(Utf8, DecodingMatchesTheIcuReferenceOnTrickyTexts) {
    for (const std::string& text : trickyTexts()) {
        SCOPED_TRACE(::testing::PrintToString(text));
        ASSERT_EQ(isValidUtf8(text), reference::isValidUtf8(text));
        ASSERT_EQ(decodeUtf8Lossy(text), reference::decodeUtf8Lossy(text));
        // Starting at each byte also enters sequences in the middle, and the last round starts at
        // the end of the text, where the reference returns 0 without moving.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            std::size_t fast = i, slow = i;
            ASSERT_EQ(static_cast<std::uint32_t>(nextCodePoint(text, fast)),
                      static_cast<std::uint32_t>(reference::nextCodePoint(text, slow)))
                << "at " << i;
            // The same code point is not enough: a different number of consumed bytes would put a
            // caller's next step out of line.
            ASSERT_EQ(fast, slow) << "at " << i;
        }
    }
}

TEST(SplitLines, MatchesTheByteByByteReaderOnTrickyTexts) {
    // Breaks and other bytes below 0x0E at every place of an eight-byte word, long and short lines.
    const std::vector<std::string> pieces = {"\n", "\r", "\r\n", "\n\r", "\t", "\v", "\f", std::string(1, '\0'),
                                             "\x0E", "\x0D\x0D", "a", "abcdefgh", "abcdefghijklmnopq", "\xC3\xA9",
                                             "\xFF", "\x80\x8A\x8D"};
    // The bytes 0x8A and 0x8D among the pieces are \n and \r with the top bit set. A scan of whole
    // words that lost that bit would take them for breaks.
    std::uint32_t state = 77;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (int k = 0; k < n % 14; ++k) {
            state = state * 1103515245u + 12345u;
            text += pieces[(state >> 16) % pieces.size()];
        }
        const auto fast = splitLines(text);
        const auto slow = reference::splitLines(text);
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(fast.size(), slow.size()) << ::testing::PrintToString(text);
        for (std::size_t i = 0; i < fast.size(); ++i) {
            // Empty lines are equal as text wherever they lie, so only the address shows that each
            // was cut at the right place.
            ASSERT_EQ(fast[i].data(), slow[i].data()) << ::testing::PrintToString(text);
            ASSERT_EQ(fast[i].size(), slow[i].size()) << ::testing::PrintToString(text);
        }
    }
}
