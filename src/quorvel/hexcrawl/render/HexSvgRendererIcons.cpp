// Point-of-interest icons of single hexes, their symbols, and hex and region labels.
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/furniture/Palette.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;
using support::shortestDouble;

// Draws what stands on a single hex: its icons and its label. poiId makes an id from an icon's set
// and name, poiSymbol writes the symbol under the id held by its table entry, and poiMarker looks
// the icon up in the table and refers to that same id. hexIcons and hexLabel share the space of a
// hex, each checking whether the other has something to draw: icons move up for a label, and the
// label moves down for icons.
bool idChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// One "_" per UTF-16 unit of each character replaced.
void appendSanitised(std::string& out, std::string_view text) {
    // nextCodePoint moves i past the character it reads, which is what ends the loop.
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = support::nextCodePoint(text, i);
        if (idChar(c)) out += static_cast<char>(c);
        else out += c > 0xFFFF ? "__" : "_";
    }
}

std::string one(double v) { return support::LocaleFree::formatOneDecimal(v); }

} // namespace

// Different names can give the same id: "a.b" and "a_b" both become "a_b". Markers therefore take
// the id from the table entry and do not call this again.
std::string poiId(std::string_view set, std::string_view name) {
    std::string id = "poi-";
    appendSanitised(id, set);
    id += '-';
    appendSanitised(id, name);
    return id;
}

std::string poiSymbol(const IconEntry& entry) {
    // The color attribute sets what currentColor means inside the symbol, so icon parts painted
    // that way come out dark.
    return "<symbol id=\"" + entry.id + "\" viewBox=\"" + entry.icon.viewBox + "\" color=\"#1a1a1a\">" + entry.icon.body +
           "</symbol>";
}

std::string poiMarker(Vec2 point, const HexIcon& icon, const IconTable& icons) {
    const double w = icon.size.width * k::iconUnit;
    const double h = icon.size.height * k::iconUnit;
    if (const IconEntry* entry = icons.find(icon.set, icon.name)) {
        // The circle comes first so that it lies behind the icon. Its radius is half the longer
        // side plus 15%: an icon of 20 by 10 gets 11.5.
        return "<circle cx=\"" + one(point.x) + "\" cy=\"" + one(point.y) + "\" r=\"" + one(std::max(w, h) * 0.5 * 1.15) +
               "\" fill=\"" + std::string(k::paper) + "\" stroke=\"" + std::string(furniture::Palette::brown) +
               "\" stroke-width=\"1.2\"/>\r\n<use href=\"#" + entry->id + "\" x=\"" + one(point.x - w * 0.5) +
               "\" y=\"" + one(point.y - 0.5 * h) + "\" width=\"" + shortestDouble(w) + "\" height=\"" +
               shortestDouble(h) + "\"/>";
    }
    // An icon missing from the table still shows: a dashed box of the same size with the icon's
    // name in it.
    const double bx = point.x - w * 0.5;
    const double by = point.y - 0.5 * h;
    return "<rect x=\"" + one(bx) + "\" y=\"" + one(by) + "\" width=\"" + shortestDouble(w) + "\" height=\"" +
           shortestDouble(h) +
           "\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.8\" stroke-dasharray=\"3,2\"/>\r\n<text x=\"" +
           one(bx + w * 0.5) + "\" y=\"" + one(by + 0.5 * h) +
           "\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#999\" font-size=\"6\" font-family=\"" +
           std::string(k::labelFont) + "\">" + escape(icon.name) + "</text>";
}

std::string hexIcons(const Hex& hex, const IconTable& icons) {
    if (hex.icons.empty()) return "";
    Vec2 point = hexcrawl::HexGeometry::center(hex.q, hex.r, k::hexSize);
    // y grows downwards, so this lifts the icons to make room for the label. All icons of a hex
    // share this one point, and later ones are drawn over earlier ones.
    if (hex.label) point.y -= 8;
    std::string out;
    for (std::size_t i = 0; i < hex.icons.size(); ++i) {
        if (i > 0) out += '\n';
        out += poiMarker(point, hex.icons[i], icons);
    }
    return out;
}

std::int32_t labelFontSize(std::string_view label, std::int32_t span) {
    if (span <= k::labelSpanThreshold) return k::labelSize;
    std::size_t units = support::utf16Length(label);
    // Keeps an empty label from dividing by zero below.
    if (units < 2) units = 1;
    // Grows with the span, but stays short enough for the text to fit in 70% of the span's width
    // (a character about 0.72 of the font size wide), and no larger than the largest label.
    const double bySpan = static_cast<double>(std::int64_t{span} * k::labelSize) / k::labelSpanThreshold;
    // A label of 10 units is taken to be 7.2 font sizes wide, and that width is set equal to 70%
    // of the span.
    const double byWidth = ((span * 0.7) * k::hexWidth) / (static_cast<double>(units) * 0.72);
    const double size = std::min(k::largestLabel, std::min(bySpan, byWidth));
    // A long label may work out smaller than the normal size; it is then raised to that size and
    // can take more than 70% of the span.
    return std::max<std::int32_t>(k::labelSize, support::saturateToInt32(size));
}

std::string hexLabel(const Hex& hex, double factor) {
    if (!hex.label) return "";
    const std::int32_t fontSize = labelFontSize(*hex.label, hex.labelSpan);
    const Vec2 centre = hexcrawl::HexGeometry::center(hex.q, hex.r, k::hexSize);
    // Below the hex's icons, lower still as the text grows.
    const double below = ((factor - 1) * k::labelSize) * 0.5 + (centre.y + 16);
    const std::string head = "<text";
    // The pieces are cut inside attribute values: this one ends with y still open, and the next
    // begins with the closing quote. They fit together only in the order used below.
    const std::string attrs = " x=\"" + one(centre.x) + "\" y=\"";
    const std::string common =
        "\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"" + std::string(k::textColor) + "\" stroke=\"" +
        std::string(k::haloColor) + "\" stroke-width=\"";
    // With paint-order the halo is painted before the fill, so a wide stroke does not eat into the
    // letters.
    const std::string paint = "\" stroke-linejoin=\"round\" paint-order=\"stroke\" font-weight=\"bold\" font-size=\"";
    const std::string font = "\" font-family=\"" + std::string(k::labelFont) + "\"";
    // Also taken by labels with a large span whose size came out at the normal one; they get no
    // region-label class.
    if (fontSize == k::labelSize) {
        const double y = hex.icons.empty() ? centre.y : below;
        return head + attrs + one(y) + common + num(k::haloWidth * factor) + paint + num(k::labelSize * factor) + font +
               ">" + escape(*hex.label) + "</text>";
    }
    // Halo, spacing and offset follow the scaled size. At 40 the halo is at least 6 wide, the
    // letter spacing is 4, and a label under icons moves 24 further down.
    const double scaledSize = fontSize * factor;
    const double y = hex.icons.empty() ? centre.y : below + (factor * fontSize) * 0.6;
    return head + " class=\"region-label\"" + attrs + one(y) + common +
           one(std::max(k::haloWidth * factor, 0.15 * scaledSize)) + paint + num(scaledSize) + font +
           " letter-spacing=\"" + one(scaledSize / 10) + "\">" + escape(*hex.label) + "</text>";
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
