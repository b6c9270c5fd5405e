#pragma once
// What the hexcrawl parser takes from the rest of the system: imports, keyword case, topology words
// and the value readers it shares with the dungeon parser. One place, so the parser's own files read
// the same whatever those modules look like.
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/model/Imports.hpp"
#include "quorvel/model/ParseError.hpp"

namespace quorvel::dsl::HexDslLinks {

using AliasMap = Imports::Aliases;

// The error of a malformed import line (index counts from 0), or none.
std::optional<ParseError> invalidImport(std::string_view line, std::size_t index);
bool isImport(std::string_view line);
// The aliases of every import line of the text, a later import of an alias replacing an earlier one.
AliasMap aliases(std::string_view text);
// The message about the first name (in string order) whose alias no import declares, or none.
std::optional<std::string> unresolved(const std::vector<std::string>& names, const AliasMap& aliases);

std::string lower(std::string_view text);
std::optional<Topology> topology(std::string_view word);

std::optional<bool> parseSwitch(std::string_view text);
std::optional<double> parseOpacity(std::string_view text);
FeatureSize parseFeatureSize(std::string_view text);
std::pair<FeatureSize, FeaturePosition> parsePlacement(std::string_view text);
std::optional<Compass> parseCompass(std::string_view text);
std::optional<MapScale> parseScale(std::string_view text);

} // namespace quorvel::dsl::HexDslLinks
