#pragma once
// Turns a downloaded SVG document into an icon: its view box and the markup inside the root element.
#include "quorvel/icons/FetchedIcon.hpp"

#include <optional>
#include <string_view>

namespace quorvel::icons::IconSvgParser {

inline constexpr std::string_view viewBoxPattern = R"re(viewBox="([^"]*)")re";
inline constexpr std::string_view bodyPattern = R"re((?s)<svg[^>]*>(.*)</svg>)re";

// Nothing when the view box is missing or not four numbers, the body is empty, or the markup is not
// well-formed XML. Scripts, event handlers and outside references are dropped from the body; a body
// with nothing to drop is kept byte for byte.
std::optional<FetchedIcon> parse(std::string_view text);

} // namespace quorvel::icons::IconSvgParser
