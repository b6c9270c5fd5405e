#pragma once
// Turns a downloaded SVG document into an icon: its view box and the markup inside the root element.
#include "quorvel/icons/FetchedIcon.hpp"

#include <optional>
#include <string_view>

namespace quorvel::icons::IconSvgParser {

// Nothing when the document is not well-formed XML with an svg root element (see IconMarkup::read),
// when the root's view box is missing or not four numbers, or when the body is empty. The body keeps
// only what IconAllowList allows; a body with nothing to drop, that needs no namespace declared by the
// root, is kept byte for byte.
//
// What this gives is stable: the document <svg xmlns="http://www.w3.org/2000/svg" viewBox="VB">BODY</svg>
// made from an icon it gave parses to that same icon.
std::optional<FetchedIcon> parse(std::string_view text);

} // namespace quorvel::icons::IconSvgParser
