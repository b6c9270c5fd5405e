// The block writer against the string forms it stands in for: the same bytes for every number and
// text, however the pieces fall across the edges of its buffer.
#include "quorvel/furniture/SvgText.hpp"

#include "quorvel/support/Numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvel::furniture {
namespace {

using namespace SvgText;

std::vector<double> tableOfDoubles() {
    using limits = std::numeric_limits<double>;
    std::vector<double> values{0.0, -0.0, limits::quiet_NaN(), limits::infinity(), -limits::infinity(), limits::max(),
                               limits::min(), limits::denorm_min(), 0.05, 0.15, 0.25, 0.005, 0.045, 1.25, 2.675,
                               9.95, 99.995, 2147483647.0, 2147483647.5, 2147483648.0, -2147483648.0,
                               -2147483648.5, -2147483649.0, 1e15, 1e21, 1e300, 123456789.987654321};
    for (int k = -2000; k <= 2000; ++k) {
        values.push_back(k * 0.5);
        values.push_back(k * 0.05);
        values.push_back(k * 0.005);
        values.push_back(k * 7.5 + 0.25);
    }
    std::mt19937_64 bits(151226);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 4000; ++i) {
        values.push_back(coordinate(bits));
        values.push_back(coordinate(bits) * std::pow(10.0, exponent(bits)));
    }
    return values;
}

// Writes each value in every form through one writer and through the string functions, with a
// piece of text of varying length in between so the numbers fall on every spot of the buffer.
TEST(SvgTextBlockWriter, NumbersMatchTheStringForms) {
    std::string written, expected;
    {
        BlockWriter out(written);
        std::size_t i = 0;
        for (const double v : tableOfDoubles()) {
            const std::string gap(i++ % 37, 'x');
            out << AsInt{v} << ' ' << OneDecimal{v} << ' ' << TwoDecimals{v} << ' ' << Shortest{v} << gap
                << Int{support::saturateToInt64(v)};
            expected += intText(v) + ' ' + f1(v) + ' ' + f2(v) + ' ' + support::shortestDouble(v) + gap +
                        std::to_string(support::saturateToInt64(v));
        }
        for (std::int64_t n : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                               std::int64_t{0}, std::int64_t{-1}}) {
            out << Int{n};
            expected += std::to_string(n);
        }
    }
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

// Whole numbers through the short paths (below 10 000) and the long one, written directly and as a
// text written once, against std::to_string.
TEST(SvgTextBlockWriter, IntegersMatchToString) {
    std::vector<std::int64_t> values;
    for (std::int64_t v = -100000; v <= 100000; ++v) values.push_back(v);
    for (std::int64_t p = 1; p <= std::numeric_limits<std::int64_t>::max() / 10; p *= 10) {
        for (std::int64_t v : {p - 1, p, p + 1}) values.push_back(v), values.push_back(-v);
    }
    values.push_back(std::numeric_limits<std::int64_t>::max());
    values.push_back(std::numeric_limits<std::int64_t>::min());
    std::string written, expected;
    {
        BlockWriter out(written);
        for (const std::int64_t v : values) {
            const NumberText once(v);
            out << Int{v} << ',' << once << ';';
            expected += std::to_string(v) + ',' + std::to_string(v) + ';';
            ASSERT_EQ(std::string_view(once), std::to_string(v));
        }
    }
    EXPECT_TRUE(written == expected);
}

TEST(SvgTextBlockWriter, AppendedNumbersMatchTheStringForms) {
    for (const double v : tableOfDoubles()) {
        std::string a = "<", b = "<", c = "<";
        appendIntText(a, v);
        appendF1(b, v);
        appendF2(c, v);
        ASSERT_EQ(a, "<" + intText(v)) << v;
        ASSERT_EQ(b, "<" + f1(v)) << v;
        ASSERT_EQ(c, "<" + f2(v)) << v;
    }
}

TEST(SvgTextBlockWriter, EscapedTextMatchesEsc) {
    const std::vector<std::string> texts = {"",
                                            "Room 12",
                                            "Hall & <kitchen> \"upper\"",
                                            "tab\there",
                                            "line\nbreak\rand\r\n",
                                            std::string("nul\0byte", 8),
                                            "\x01\x1f\x7f",
                                            "Äpfel über Straße",
                                            "\xEF\xBF\xBE\xEF\xBF\xBF",
                                            "bad \xC3 byte \xFF end",
                                            "emoji \xF0\x9F\x90\x89",
                                            "it's 'quoted'",
                                            std::string(3000, 'a') + "&",
                                            std::string(2500, 'b')};
    for (const std::string& text : texts) {
        std::string written = "[";
        {
            BlockWriter out(written);
            out << Escaped{text} << ']';
        }
        EXPECT_EQ(written, "[" + esc(text) + "]") << text.substr(0, 40);
    }
}

// Texts longer than the buffer, and taking back what was written after a mark that lies before the
// last block appended, inside it or in the buffer.
TEST(SvgTextBlockWriter, LongTextsAndTakingBack) {
    std::string written = "start:";
    std::string expected = "start:";
    {
        BlockWriter out(written);
        for (std::size_t length : {0u, 1u, 1023u, 1024u, 1025u, 5000u, 10u}) {
            const std::string piece(length, static_cast<char>('a' + length % 26));
            out << piece << '|';
            expected += piece + '|';
        }
        EXPECT_EQ(out.size(), expected.size());
        for (std::size_t keep : {expected.size() - 3, expected.size() - 2000, std::size_t{6}}) {
            out << std::string(1500, 'z');
            out.shrinkTo(keep);
            expected.resize(keep);
            EXPECT_EQ(out.size(), keep);
            out << "tail";
            expected += "tail";
        }
    }
    EXPECT_EQ(written, expected);
}

} // namespace
} // namespace quorvel::furniture
