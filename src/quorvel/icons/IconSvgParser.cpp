#include "quorvel/icons/IconSvgParser.hpp"

#include "quorvel/icons/IconMarkup.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::icons::IconSvgParser {

namespace {

// The view box is copied into our own markup, so it must be what SVG allows there: four numbers.
// Spaces and tabs only between them: a form feed is not allowed in XML, and the view box is one line
// of the cache file, so a line feed would cut it.
bool isFourNumbers(std::string_view viewBox) {
    static const support::Regex four(
        R"([ \t]*(?:[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?(?:[ \t]*,[ \t]*|[ \t]+)){3})"
        R"([+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?[ \t]*)");
    return four.matches(viewBox);
}

} // namespace

std::optional<FetchedIcon> parse(std::string_view text) {
    static const support::Regex viewBoxRe(viewBoxPattern);
    static const support::Regex bodyRe(bodyPattern);
    auto viewBox = viewBoxRe.search(text);
    if (!viewBox || viewBox->view(1).empty() || !isFourNumbers(viewBox->view(1))) return std::nullopt;
    auto element = bodyRe.search(text);
    if (!element) return std::nullopt;
    std::string_view body = support::trimControlAndSpace(element->view(1));
    if (body.empty()) return std::nullopt;
    auto cleaned = IconMarkup::clean(element->view(0), body);
    if (!cleaned) return std::nullopt;
    return FetchedIcon{viewBox->str(1), std::move(*cleaned)};
}

} // namespace quorvel::icons::IconSvgParser
