/*
 * Reads single setting values into model types, giving nothing for text that does not fit or, for
 * sizes and placements, a default. Numbers go through DslNumbers, and side words through DslWords.
 * parsePlacement cuts its text into words, has parsePlacementWord judge them, and joins the size
 * of one with the position of the other; a word that is neither side nor cell ends in
 * parseFeatureSize.
 */
#include "quorvel/model/DslValues.hpp"

#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslWords.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::model::DslValues {

// The number and word readers of the description languages (DslNumbers, DslText).
using DslText::lowerWord;
using DslNumbers::parseFiniteDecimal;
using DslNumbers::parseWholeInt;
using DslText::tightenCommas;
using DslText::words;

std::optional<MapScale> parseScale(std::string_view text) {
    // Built once and kept for later calls. The unit runs up to the next white space, so a corner
    // must stand apart from it: "10m br" has unit "m" and a corner, "10mbr" only the unit "mbr".
    static const support::Regex scalePattern(R"(^(\d+(?:\.\d+)?)\s*([^\s\d][^\s]*)\s*(\S+)?$)");
    auto m = scalePattern.fullMatch(support::trim(text));
    if (!m) return std::nullopt;
    // So many digits that they overflow are no scale.
    auto value = parseFiniteDecimal(m->view(1));
    if (!value) return std::nullopt;
    Corner corner = Corner::TopLeft;
    if (m->has(3)) {
        auto c = parseCornerWord(m->view(3));
        // A third word that is no corner refuses the whole scale instead of falling back to the
        // top left.
        if (!c) return std::nullopt;
        corner = *c;
    }
    return MapScale{*value, m->str(2), corner};
}

// These words differ from those of DslWords::corner, which reads "nw" or "north-west"; neither
// reader accepts the other's.
std::optional<Corner> parseCornerWord(std::string_view word) {
    std::string w = lowerWord(word);
    if (w == "top-left" || w == "tl") return Corner::TopLeft;
    if (w == "top-right" || w == "tr") return Corner::TopRight;
    if (w == "bottom-left" || w == "bl") return Corner::BottomLeft;
    if (w == "bottom-right" || w == "br") return Corner::BottomRight;
    return std::nullopt;
}

std::optional<Compass> parseCompass(std::string_view text) {
    auto parts = words(support::trim(text));
    // An empty value is a valid compass with the default corner and no turn.
    if (parts.empty()) return Compass{Corner::TopRight, 0.0};
    if (parts.size() == 1) {
        if (auto c = parseCornerWord(parts[0])) return Compass{*c, 0.0};
        // A non-finite angle would turn the rose by NaN: no compass.
        if (auto angle = parseFiniteDecimal(parts[0])) return Compass{Corner::TopRight, *angle};
        return std::nullopt;
    }
    if (parts.size() == 2) {
        auto c = parseCornerWord(parts[0]);
        if (!c) return std::nullopt;
        std::string_view number = parts[1];
        constexpr std::string_view degree = "\u00B0";
        // The degree sign takes more than one byte in UTF-8, so its full size is removed.
        if (number.ends_with(degree)) number.remove_suffix(degree.size());
        auto angle = parseFiniteDecimal(number);
        if (!angle) return std::nullopt;
        return Compass{*c, *angle};
    }
    return std::nullopt;
}

std::optional<double> parseOpacity(std::string_view text) {
    std::string_view t = support::trim(text);
    std::optional<double> value;
    if (t.ends_with('%')) {
        t.remove_suffix(1);
        // Trimmed again, so that "50 %" reads as 0.5 just like "50%".
        value = parseFiniteDecimal(support::trim(t));
        if (value) *value /= 100.0;
    } else {
        value = parseFiniteDecimal(t);
    }
    if (!value) return std::nullopt;
    // Values out of range are clamped, not refused: "150%" gives 1 and "-0.2" gives 0. Negative
    // zero fails the comparison too and becomes plain 0.
    double v = *value > 0.0 ? *value : 0.0;
    return v < 1.0 ? v : 1.0;
}

std::optional<bool> parseSwitch(std::string_view text) {
    std::string w = lowerWord(support::trim(text));
    if (w == "true" || w == "on" || w == "yes") return true;
    if (w == "false" || w == "off" || w == "no") return false;
    return std::nullopt;
}

std::optional<BackgroundStyle> parseBackground(std::string_view text) {
    // Not trimmed here, unlike in parseSwitch, so the caller passes the bare word.
    std::string w = lowerWord(text);
    if (w == "plain") return BackgroundStyle::Plain;
    if (w == "hatch") return BackgroundStyle::Hatch;
    if (w == "shadow-edge") return BackgroundStyle::ShadowEdge;
    return std::nullopt;
}

std::optional<LabelStyle> parseLabelStyle(std::string_view text) {
    std::string w = lowerWord(text);
    if (w == "legend") return LabelStyle::Legend;
    if (w == "inline") return LabelStyle::Inline;
    if (w == "none") return LabelStyle::Hidden;
    return std::nullopt;
}

FeatureSize parseFeatureSize(std::string_view text) {
    std::string_view t = support::trim(text);
    if (t.empty()) return FeatureSize::unit;
    std::size_t x = t.find('x');
    if (x != std::string_view::npos) {
        auto width = parseWholeInt(support::trim(t.substr(0, x)));
        auto height = parseWholeInt(support::trim(t.substr(x + 1)));
        // Each side falls back on its own: "2x" is 2 by 1 and "ax3" is 1 by 3. Zero and negative
        // sides pass through, so a caller that needs a range must check it.
        return FeatureSize{width.value_or(1), height.value_or(1)};
    }
    if (auto n = parseWholeInt(t)) return FeatureSize{*n, *n};
    return FeatureSize::unit;
}

std::pair<FeatureSize, FeaturePosition> parsePlacementWord(std::string_view word) {
    std::string_view w = support::trim(word);
    if (auto side = DslWords::side(w)) return {FeatureSize::unit, FeaturePosition::Side{*side}};
    std::size_t comma = w.find(',');
    if (comma != std::string_view::npos) {
        auto column = parseWholeInt(support::trim(w.substr(0, comma)));
        auto row = parseWholeInt(support::trim(w.substr(comma + 1)));
        // Both halves must read. A broken cell such as "3,b" goes on to the size reader and ends
        // as the unit size with an automatic position.
        if (column && row) return {FeatureSize::unit, FeaturePosition::At{*column, *row}};
    }
    return {parseFeatureSize(w), FeaturePosition::Auto{}};
}

std::pair<FeatureSize, FeaturePosition> parsePlacement(std::string_view text) {
    // Tightening makes a cell written "3 , 4" one word, so "3 , 4 2x1" splits into two. The parts
    // are views into tight, which must therefore stay alive while they are used.
    std::string tight = tightenCommas(support::trim(text));
    auto parts = words(tight);
    if (parts.size() == 2) {
        auto a = parsePlacementWord(parts[0]);
        auto b = parsePlacementWord(parts[1]);
        bool aAuto = a.second.is<FeaturePosition::Auto>();
        bool bAuto = b.second.is<FeaturePosition::Auto>();
        // An Auto position marks a word that was not read as a side or cell. For "2x2 n" the first
        // word gives the size and the second the side; the next line covers the reverse order.
        if (aAuto && !bAuto) return {a.first, b.second};
        if (!aAuto && bAuto) return {b.first, a.second};
    }
    // Reached by one word, by three or more, and by two words of the same sort. The whole text is
    // then read as one word, so "n s" gives the unit size and an automatic position.
    return parsePlacementWord(text);
}

} // namespace quorvel::model::DslValues
