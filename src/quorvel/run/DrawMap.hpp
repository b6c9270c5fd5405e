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

// A dungeon picture holds about one grid line per square along the width and the height of every room,
// corridor piece and the map itself. Corridors get their length only from the layout, so a few lines
// asking for many corridors between two distant rooms would otherwise draw gigabytes; beyond this sum
// the run stops with tooLargeMessage.
inline constexpr std::int64_t maxDrawnSpan = 500000;
// That sum, in squares, for a laid-out map; it stops counting once past the limit.
std::int64_t drawnSpan(const dungeon::RenderedMap& map);
std::string tooLargeMessage();

// "Parse error at line <line>: <message>"; the error's other fields are not shown.
std::string parseErrorMessage(const model::ParseError& error);

} // namespace quorvel::run
