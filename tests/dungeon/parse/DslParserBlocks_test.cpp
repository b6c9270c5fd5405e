#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quorvel/support/Regex.hpp"

namespace quorvel::dungeon {
namespace {

using DslParser::KeyValue;
using DslParser::splitKeyValue;

// The reading the block readers had before the plain scan: the pattern itself.
std::optional<KeyValue> byPattern(std::string_view line) {
    static const support::Regex pattern(R"(^([^:]+):(.*)$)");
    auto m = pattern.fullMatch(line);
    if (!m) return std::nullopt;
    return KeyValue{m->view(1), m->view(2)};
}

TEST(DslParserBlocks, KeyValueLines) {
    struct Case {
        std::string line;
        std::optional<KeyValue> expected;
    };
    const std::vector<Case> cases = {
        {"label: Room 1", KeyValue{"label", " Room 1"}},
        {"label:", KeyValue{"label", ""}},
        {"a:b:c", KeyValue{"a", "b:c"}},
        {"  spaced key  :  v  ", KeyValue{"  spaced key  ", "  v  "}},
        {"::", std::nullopt},
        {":value", std::nullopt},
        {"", std::nullopt},
        {"no colon", std::nullopt},
        {"x:", KeyValue{"x", ""}},
        {"key:\r", KeyValue{"key", "\r"}},
        {"ke\ny:v", KeyValue{"ke\ny", "v"}},           // the key may hold a line feed
        {"key:v\nw", std::nullopt},                    // the value may not
        {"key:\n", std::nullopt},
        {std::string("k\0y:v\0", 6), KeyValue{std::string_view("k\0y", 3), std::string_view("v\0", 2)}},
        {"\x7F:\x01", KeyValue{"\x7F", "\x01"}},
        {"étage: 2", KeyValue{"étage", " 2"}},
        {"game.chest: 2x1 s", KeyValue{"game.chest", " 2x1 s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        EXPECT_EQ(splitKeyValue(c.line), c.expected);
        EXPECT_EQ(byPattern(c.line), c.expected);
    }
}

TEST(DslParserBlocks, KeyValueScanReadsAsThePatternOnTrickyLines) {
    std::vector<std::string> lines = {"\xFF:a", "a:\xFF", "\xC3:\xA9", "a\xC3\xA9:b", "a:\xED\xA0\x80", "\xC0\x80:x",
                                      "a:\xF4\x90\x80\x80", "\xEF\xBF\xBD:\xEF\xBF\xBD", "\xE2\x80\x83:\n"};
    // Every byte in the key and in the value, alone and next to a colon.
    for (int b = 0; b < 256; ++b) {
        const std::string c(1, static_cast<char>(b));
        for (std::string line : {c, c + ":", ":" + c, "k" + c + ":v", "k:" + c, c + c + ":" + c + c}) lines.push_back(line);
    }
    // Random lines over the pieces that matter (a fixed generator: the same lines each run).
    const std::vector<std::string> pieces = {":", "a", " ", "\t", "\n", "\r", std::string(1, '\0'), "\xC3\xA9",
                                             "\xC3", "\x80", "\xFF", "\xE2\x80\x83", "#", "\""};
    std::uint32_t state = 2024;
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        for (int k = 0; k < n % 9; ++k) {
            state = state * 1103515245u + 12345u;
            line += pieces[(state >> 16) % pieces.size()];
        }
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        auto fast = splitKeyValue(line);
        auto slow = byPattern(line);
        ASSERT_EQ(fast, slow) << ::testing::PrintToString(line);
        // The same bytes of the line, not only equal texts.
        if (fast) {
            ASSERT_EQ(fast->value.data(), slow->value.data()) << ::testing::PrintToString(line);
        }
    }
}

} // namespace
} // namespace quorvel::dungeon
