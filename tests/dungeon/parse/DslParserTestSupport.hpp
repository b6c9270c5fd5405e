#pragma once
// Helpers of the dungeon parser tests: descriptions written as one string per line.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "quorvel/dungeon/parse/DslParser.hpp"

namespace quorvel::dungeon::test {

using namespace model;

inline std::string doc(std::initializer_list<std::string_view> lines, std::string_view br = "\n") {
    std::string out;
    for (std::string_view l : lines) {
        out += l;
        out += br;
    }
    return out;
}

// Parses a text that must succeed.
inline DungeonMap parsed(const std::string& text) {
    auto r = DslParser::parse(text);
    EXPECT_TRUE(r.has_value()) << (r ? "" : "line " + std::to_string(r.error().line) + ": " + r.error().message);
    return r ? *r : DungeonMap{};
}

// Parses a text that must fail.
inline ParseError failed(const std::string& text) {
    auto r = DslParser::parse(text);
    EXPECT_FALSE(r.has_value()) << "parsed without error";
    return r ? ParseError{} : r.error();
}

inline const DungeonMapSource::Manual& manual(const DungeonMap& map) {
    static const DungeonMapSource::Manual none;
    auto* m = map.source.getIf<DungeonMapSource::Manual>();
    EXPECT_NE(m, nullptr);
    return m ? *m : none;
}

// A description with a header and the given body lines.
inline std::string body(std::initializer_list<std::string_view> lines) {
    std::string out = "map dungeon\n";
    for (std::string_view l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

} // namespace quorvel::dungeon::test
