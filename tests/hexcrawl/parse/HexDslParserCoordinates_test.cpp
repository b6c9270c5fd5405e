/*
 * Checks the small readers behind coordinates: a step written as a direction word and a count, a
 * strict 32-bit integer, and the table of direction words. Both readers give an empty optional on
 * bad input, so the tests list accepted and refused texts side by side.
 */
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace quorvel::hexcrawl {
namespace {

using Step = hexcrawl::HexGeometry::Step;

// The step is the direction's unit step times the count, so a negative count walks the opposite
// way: r -2 equals l 2. Control characters count as blanks, but the two-byte no-break space does
// not. Its literal is split because the digit 3 would otherwise extend the hex escape.
TEST(HexDslParserCoordinates, ParseStep) {
    struct Case { const char* text; std::optional<Step> step; };
    const std::vector<Case> cases{
        {"br 3", Step{0, 3}},      {"tl 2", Step{0, -2}},     {"r -2", Step{-2, 0}},
        {"bl 0", Step{0, 0}},      {" \x01tr\t\v+4\n", Step{4, -4}}, {"l   5", Step{-5, 0}},
        {"BR 3", std::nullopt},    {"br", std::nullopt},      {"br 3 4", std::nullopt},
        {"br x", std::nullopt},    {"", std::nullopt},        {"br 2147483648", std::nullopt},
        {"br 3.0", std::nullopt},  {"up 1", std::nullopt},    {"br -", std::nullopt},
        {"br\xC2\xA0" "3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(HexDslParser::parseStep(c.text), c.step) << "'" << c.text << "'";
    // 32-bit arithmetic wraps on purpose.
    EXPECT_EQ(HexDslParser::parseStep("l -2147483648"), (Step{std::numeric_limits<std::int32_t>::min(), 0}));
}

// A sign and leading zeros are fine, but blanks are not trimmed, and values outside the range are
// refused instead of wrapped.
TEST(HexDslParserCoordinates, ParseInt32) {
    EXPECT_EQ(HexDslParser::parseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(HexDslParser::parseInt32("+2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(HexDslParser::parseInt32("007"), 7);
    for (const char* bad : {"2147483648", "-2147483649", "99999999999999999999", "", "+", "1 ", "\xD9\xA3"})
        EXPECT_EQ(HexDslParser::parseInt32(bad), std::nullopt) << bad;
}

TEST(HexDslParserCoordinates, SixDirectionWordsOneStepEach) {
    EXPECT_EQ(HexDslParser::directions.size(), 6u);
    // A set drops repeats, so its size of 6 at the end proves the words distinct.
    std::set<std::string_view> words;
    for (const auto& direction : HexDslParser::directions) {
        words.insert(direction.word);
        // Each direction leads to a neighbour: one hex away.
        EXPECT_EQ(hexcrawl::HexGeometry::distance(0, 0, direction.step.dq, direction.step.dr), 1) << direction.word;
    }
    EXPECT_EQ(words.size(), 6u);
}

} // namespace
} // namespace quorvel::hexcrawl
