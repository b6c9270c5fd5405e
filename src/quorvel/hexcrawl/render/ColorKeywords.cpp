/*
 * Turns a written colour into one SVG can use: the trimmed text is looked up among the keywords
 * first and tested against the pattern second. The order matters because the pattern also accepts
 * bare letters: "Red" gives the palette's red, while an unlisted "teal" passes as written.
 */
#include "quorvel/hexcrawl/render/ColorKeywords.hpp"

#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/furniture/Palette.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <array>
#include <utility>

namespace quorvel::hexcrawl::ColorKeywords {

std::optional<std::string> resolve(std::string_view text) {
    static const std::array<std::pair<std::string_view, std::string_view>, 11> keywords{{
        {"black", "#1a1a1a"},
        {"white", "#ffffff"},
        {"gray", furniture::Palette::gray},
        {"grey", furniture::Palette::gray},
        {"brown", furniture::Palette::brown},
        {"red", furniture::Palette::red},
        {"blue", furniture::Palette::blue},
        {"green", "#4a7c3f"},
        {"yellow", "#d4b106"},
        {"orange", "#d2691e"},
        {"purple", "#7d3c98"},
    }};
    // Compiled once, on the first call, then shared by later ones.
    static const support::Regex colour{std::string(pattern), support::RegexOptions{.spaces = support::Spaces::Hexcrawl}};
    const std::string_view trimmed = support::trim(text);
    const std::string word = support::LocaleFree::lower(trimmed);
    for (const auto& [key, value] : keywords)
        if (word == key) return std::string(value);
    // Blanks the pattern allows include form and line tabulations, which XML does not.
    if (colour.matches(trimmed) && support::firstXmlForbidden(trimmed).empty()) return std::string(trimmed);
    // Empty or blank text ends here, as each alternative of the pattern needs at least one
    // character.
    return std::nullopt;
}

} // namespace quorvel::hexcrawl::ColorKeywords
