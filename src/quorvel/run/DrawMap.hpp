#pragma once
// From description text to SVG text, on the road its header picks (dungeon or hexcrawl).
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/ParseError.hpp"
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace quorvel::run {

// The SVG document, or the message that ends the run with status 1 (a parse error, say).
std::expected<std::string, std::string> drawMap(const std::string& text, icons::IconFetcher& fetcher);

// The widths and heights of the map, its rooms and corridor pieces, in squares, for a laid-out map; it
// stops counting once past the language's drawn-span limit, beyond which the run stops with
// tooLargeMessage.
std::int64_t drawnSpan(const dungeon::RenderedMap& map);
std::string tooLargeMessage();

// "Parse error at line <line>: <message>"; the error's other fields are not shown.
std::string parseErrorMessage(const model::ParseError& error);

} // namespace quorvel::run
