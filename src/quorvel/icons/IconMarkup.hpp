#pragma once
// Downloaded icon markup is code from outside: check it is XML and take out what could run or reach out.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::icons::IconMarkup {

// element is the whole root element as found (its start tag, the body, its end tag); body is the
// trimmed markup between the tags. Parsed without network, DTD loading or entity expansion.
// Drops script, foreignObject and style elements, event-handler attributes (on...) and every href or
// xlink:href that is not a local "#id". Gives body unchanged when nothing was dropped, the cleaned
// markup otherwise, and nothing when the element is not well-formed or nothing is left.
std::optional<std::string> clean(std::string_view element, std::string_view body);

} // namespace quorvel::icons::IconMarkup
