#include "quorvel/support/Text.hpp"

#include <gtest/gtest.h>

using namespace quorvel::support;

TEST(SplitLines, AllBreakKinds) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(splitLines("a"), V{"a"});
    EXPECT_EQ(splitLines("a\n"), V{"a"});
    EXPECT_EQ(splitLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("\n\n"), (V{"", ""}));
    EXPECT_EQ(splitLines("a\r\r\nb"), (V{"a", "", "b"}));
}

TEST(WhiteSpace, UnicodeTestNotRegex) {
    EXPECT_TRUE(isWhiteSpace(U' '));
    EXPECT_TRUE(isWhiteSpace(U'\v'));
    EXPECT_TRUE(isWhiteSpace(0x1C));
    EXPECT_TRUE(isWhiteSpace(0x2003));
    EXPECT_TRUE(isWhiteSpace(0x2028));
    EXPECT_FALSE(isWhiteSpace(0xA0));
    EXPECT_FALSE(isWhiteSpace(0x2007));
    EXPECT_FALSE(isWhiteSpace(0x202F));
    EXPECT_FALSE(isWhiteSpace(U'x'));
    EXPECT_EQ(trim("\u2003 a b\t\v"), "a b");
    EXPECT_EQ(trim("\u00A0a\u00A0"), "\u00A0a\u00A0");
    EXPECT_TRUE(isBlank(" \t\u3000"));
    EXPECT_FALSE(isBlank("\u00A0"));
    EXPECT_EQ(splitAtWhiteSpace("  a \u2003bb\tc "), (std::vector<std::string_view>{"a", "bb", "c"}));
    EXPECT_EQ(trimControlAndSpace("\x01 a \u2003"), "a \u2003");
    EXPECT_EQ(unquote("\"x\""), "x");
    EXPECT_EQ(unquote("\""), "");
    EXPECT_EQ(unquote("x\"\""), "x\"");
}

TEST(CodePoints, CountsAndCuts) {
    EXPECT_EQ(codePointCount("aé😀"), 3u);
    EXPECT_EQ(utf16Length("aé😀"), 4u);
    EXPECT_EQ(firstCodePoints("é😀x", 2), "é😀");
    EXPECT_EQ(firstCodePoints("ab", 40), "ab");
    EXPECT_EQ(fromUtf16(toUtf16("a😀é")), "a😀é");
    EXPECT_EQ(toUtf8(toCodePoints("ü😀")), "ü😀");
    EXPECT_EQ(fromUtf16(u"\xD800x"), "\uFFFDx");
}

TEST(Utf8, LossyDecoding) {
    EXPECT_EQ(decodeUtf8Lossy("a\xFF" "b"), "a\uFFFD" "b");
    EXPECT_EQ(decodeUtf8Lossy("\xC3"), "\uFFFD");
    EXPECT_EQ(decodeUtf8Lossy("ok \uFFFD"), "ok \uFFFD");
    EXPECT_TRUE(isValidUtf8("é\uFFFD"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // an encoded surrogate
}

TEST(EscapeXml, ConventionsAndForbiddenCharacters) {
    EXPECT_EQ(escapeXml("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d'");
    EXPECT_EQ(escapeXml(std::string("x\0y\x0B\uFFFE", 7)), "x\uFFFDy\uFFFD\uFFFD");
    EXPECT_EQ(escapeXml("tab\tok"), "tab\tok");
    EXPECT_EQ(escapeXml("bad\xC3<"), "bad\uFFFD&lt;");
}
