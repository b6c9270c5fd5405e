#pragma once
// The parser of dungeon and building descriptions ("map dungeon", "map building").
#include <expected>
#include <string_view>

#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/ParseError.hpp"

namespace quorvel::dungeon::DslParser {

// The whole text of a description into its map, or the first error with its document line.
std::expected<model::DungeonMap, model::ParseError> parse(std::string_view text);

} // namespace quorvel::dungeon::DslParser
