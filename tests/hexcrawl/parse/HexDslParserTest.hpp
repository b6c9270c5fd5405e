/*
 * Runs descriptions through the parser and reduces the outcome to plain values that the suites
 * compare. A wrong outcome is recorded as a non-fatal failure and an empty value is returned, so
 * the calling test carries on.
 */
#pragma once
// Helpers for the hexcrawl parser suites.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "quorvel/hexcrawl/parse/HexDslParser.hpp"

#include <expected>

namespace quorvel::hexcrawl::parsetest {

using namespace model;

inline std::expected<HexcrawlMap, ParseError> parseText(const std::string& text) {
    return HexDslParser::parse(text);
}

// The description "map hexcrawl" followed by the given lines.
inline std::string withHeader(const std::string& body) { return "map hexcrawl\n" + body; }

// After a failed parse the map is empty, so callers assert the size before they index into it.
inline HexcrawlMap mapOf(const std::string& text) {
    auto result = parseText(text);
    EXPECT_TRUE(result.has_value()) << "unexpected error at line " << (result ? 0 : result.error().line) << ": "
                                    << (result ? "" : result.error().message);
    return result ? *result : HexcrawlMap{};
}

inline ParseError errorOf(const std::string& text) {
    auto result = parseText(text);
    EXPECT_FALSE(result.has_value()) << "parsed without error: " << text;
    return result ? ParseError{} : result.error();
}

// Fixes the second field at 0 and the fourth at 1; an omitted token means an empty one is
// expected.
inline ParseError at(std::string message, int line, std::string token = {}) {
    return ParseError{std::move(message), 0, line, 1, std::move(token)};
}

// Keeps map order, so comparisons check the order of the cells too.
inline std::vector<std::pair<int, int>> coords(const std::vector<Hex>& hexes) {
    std::vector<std::pair<int, int>> out;
    for (const auto& h : hexes) out.emplace_back(h.q, h.r);
    return out;
}

// A table row: a description, and the error it must give.
struct ErrorCase {
    const char* name;
    std::string text;
    ParseError expected;
};

inline void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        // Lasts for one row, so a failure names its own case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.text), c.expected);
    }
}

} // namespace quorvel::hexcrawl::parsetest
