#pragma once
// From description text to SVG text, on the road its header picks (dungeon or hexcrawl).
#include "quorvel/icons/IconFetcher.hpp"

#include <expected>
#include <string>

namespace quorvel::main {

// The SVG document, or the message that ends the run with status 1 (a parse error, say).
std::expected<std::string, std::string> drawMap(const std::string& text, icons::IconFetcher& fetcher);

} // namespace quorvel::main
