/*
 * Checks how a compiled pattern matches a whole text, reports its groups and finds repeated hits,
 * and how the options change what a space class or a dot accepts.
 */
#include "quorvel/support/Regex.hpp"

#include <gtest/gtest.h>

using namespace quorvel::support;

TEST(Regex, WholeMatchAndGroups) {
    Regex re(R"(room\s+(\S+)(?:\s+(\d+))?)");
    auto m = re.fullMatch("room  hall");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->str(1), "hall");
    // An optional group that took no part reports as absent, although the whole match succeeded.
    EXPECT_FALSE(m->has(2));
    EXPECT_FALSE(re.fullMatch("room hall x"));
    EXPECT_TRUE(re.matches("room a 12"));
}

TEST(Regex, SpaceClasses) {
    Regex dungeon(R"(a\sb)");
    Regex hex(R"(a\sb)", {.spaces = Spaces::Hexcrawl});
    Regex hexClass(R"(a[\s,]b)", {.spaces = Spaces::Hexcrawl});
    EXPECT_FALSE(dungeon.matches("a\vb"));
    EXPECT_TRUE(hex.matches("a\vb"));
    EXPECT_TRUE(hexClass.matches("a\vb"));
    EXPECT_TRUE(hexClass.matches("a,b"));
    EXPECT_FALSE(Regex(R"(a\Sb)", {.spaces = Spaces::Hexcrawl}).matches("a\vb"));
}

TEST(Regex, DotAndLongLines) {
    EXPECT_FALSE(Regex("a.b").matches("a\nb"));
    EXPECT_TRUE(Regex("a.b", {.dotAll = true}).matches("a\nb"));
    std::string longLine(1 << 20, 'a');
    // A million repetitions of a group would exhaust the stack of a matcher that recurses once per
    // repetition.
    EXPECT_TRUE(Regex("(a|b)*").matches(longLine));
    // The letter is two bytes in UTF-8, so the dot has to take a code point.
    EXPECT_TRUE(Regex(".").matches("é"));
}

TEST(Regex, SearchAll) {
    Regex re(R"(\d+)");
    auto all = re.searchAll("a1b22c333");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].str(0), "333");
    EXPECT_EQ(all[2].position, 6u);
    EXPECT_THROW(Regex("("), std::invalid_argument);
}
