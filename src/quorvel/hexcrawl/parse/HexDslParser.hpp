#pragma once
// The hexcrawl description parser: the text of a "map hexcrawl" description to a HexcrawlMap, or the
// first ParseError. Stateless; every limit of the language (model/HexcrawlLimits.hpp) has its own
// message.
#include <expected>
#include <string_view>

#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/model/ParseError.hpp"

namespace quorvel::hexcrawl::HexDslParser {

std::expected<model::HexcrawlMap, model::ParseError> parse(std::string_view text);

} // namespace quorvel::hexcrawl::HexDslParser
