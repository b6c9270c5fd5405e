#include "quorvel/icons/IconSvgParser.hpp"

#include "quorvel/icons/IconMarkup.hpp"
#include "quorvel/support/Regex.hpp"

namespace quorvel::icons::IconSvgParser {

namespace {

// The view box is copied into our own markup, so it must be what SVG allows there: four numbers,
// with spaces (or a comma) between them. The XML parser has already turned tabs and line breaks
// written in the attribute into spaces; one written as a character reference is refused, since the
// map's own attribute would read it as a space again (and a line feed would cut the cache file's
// first line).
bool isFourNumbers(std::string_view viewBox) {
    static const support::Regex four(
        R"( *(?:[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?(?: *, *| +)){3})"
        R"([+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)? *)");
    return four.matches(viewBox);
}

} // namespace

std::optional<FetchedIcon> parse(std::string_view text) {
    auto icon = IconMarkup::read(text);
    if (!icon || !icon->viewBox || !isFourNumbers(*icon->viewBox) || icon->body.empty()) return std::nullopt;
    return FetchedIcon{std::move(*icon->viewBox), std::move(icon->body)};
}

} // namespace quorvel::icons::IconSvgParser
