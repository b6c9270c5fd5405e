#pragma once
// Import lines "import <path> as <alias>" and icon names "<alias>.<name>", for both description
// parsers: the alias map, malformed import lines and names whose alias no import declares.
#include "quorvel/model/ParseError.hpp"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::model::Imports {

// Matched against a trimmed line as a whole; group 1 is the path, group 2 the alias.
inline constexpr std::string_view patternText = R"(^import\s+(\S+)\s+as\s+(\S+)$)";

// alias -> icon set; a later import of the same alias replaces an earlier one.
using Aliases = std::map<std::string, std::string, std::less<>>;

struct Import {
    std::string alias;
    std::string iconSet;  // the last "/"-separated part of the path, trailing "/" ignored

    bool operator==(const Import&) const = default;
};

struct Extracted {
    Aliases aliases;
    std::vector<std::string> rest;  // the other lines, unchanged, in order

    bool operator==(const Extracted&) const = default;
};

// The trimmed line matches the import pattern.
bool isImport(std::string_view line);
// The alias and icon set of an import line; none for any other line.
std::optional<Import> parseImport(std::string_view line);
// The icon set of an import path: "runes" for "runes", "sets/runes" and "sets/runes/". A path of
// only "/" characters gives the empty set.
std::string iconSetOf(std::string_view path);

Extracted extract(std::span<const std::string_view> lines);
Extracted extract(std::span<const std::string> lines);

// The error of a line whose trimmed text is "import" or starts with "import " but is not a
// well-formed import (line = index + 1); none for every other line.
std::optional<ParseError> invalidImport(std::string_view line, std::size_t index);
// One error per malformed import line, in line order.
std::vector<ParseError> errors(std::span<const std::string_view> lines);
std::vector<ParseError> errors(std::span<const std::string> lines);

// The alias of an icon name: the text before its first "."; none without a ".".
std::optional<std::string_view> aliasOf(std::string_view name);
// The message about one name whose alias is not declared.
std::string unresolvedMessage(std::string_view name, std::string_view alias);

// The message about the first name, in plain character-code order, that has an alias no import
// declares; none when every such alias is declared. Names without "." are never reported.
template <class Names>
std::optional<std::string> unresolved(const Names& names, const Aliases& aliases) {
    std::optional<std::string_view> first;
    for (const auto& n : names) {
        const std::string_view name(n);
        const auto alias = aliasOf(name);
        if (!alias || aliases.contains(*alias)) continue;
        if (!first || name < *first) first = name;  // char_traits order: unsigned bytes = code points
    }
    if (!first) return std::nullopt;
    return unresolvedMessage(*first, *aliasOf(*first));
}
inline std::optional<std::string> unresolved(std::initializer_list<std::string_view> names, const Aliases& aliases) {
    return unresolved<std::initializer_list<std::string_view>>(names, aliases);
}

} // namespace quorvel::model::Imports
