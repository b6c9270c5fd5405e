#pragma once
// A colour written in a hexcrawl description, as an SVG colour.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::hexcrawl::ColorKeywords {

// "#[0-9a-fA-F]{3,8}|[a-zA-Z]+|(?:rgba?|hsla?)\([0-9.,%\s]+\)", matched against the whole text.
inline constexpr std::string_view pattern = R"(#[0-9a-fA-F]{3,8}|[a-zA-Z]+|(?:rgba?|hsla?)\([0-9.,%\s]+\))";

// The trimmed text: a keyword (any case) gives its colour; a text matching the pattern passes as
// written, unless it holds a character XML forbids; anything else gives none.
std::optional<std::string> resolve(std::string_view text);

} // namespace quorvel::hexcrawl::ColorKeywords
