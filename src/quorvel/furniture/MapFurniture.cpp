/*
 * Builds the compass, scale bar and grid labels as SVG text, returned as strings for the caller to
 * place in its document. No state is kept between calls; each result follows from the arguments.
 * The compass and the scale bar both take their position from cornerAnchor, but the compass draws
 * around its own origin inside a translated group, while the bar and the grid labels are written
 * in document coordinates. The drawing functions do not check the view box themselves:
 * withinDrawnArea is a separate test, and tooFarMessage supplies the text for a refusal.
 */
#include "quorvel/furniture/MapFurnitureDetail.hpp"

#include "quorvel/model/GridPoints.hpp"
#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <cmath>
#include <numbers>

namespace quorvel::furniture::MapFurniture {

namespace {

// How far in from its corner of the view box the compass centre and the scale bar's anchor sit (in
// pixels of the document, whatever the grid).
constexpr double compassInset = 34.0;
constexpr double scaleBarInset = 30.0;
// Distance of the cardinal letters from the compass centre.
constexpr double letterRadius = 27.0;

using SvgText::f1;

bool isLeft(model::Corner c) { return c == model::Corner::TopLeft || c == model::Corner::BottomLeft; }

} // namespace

bool withinDrawnArea(const ViewBox& box) {
    // In 64 bits: the far corner of a box at the bounds of its fields must not wrap.
    const auto inside = [](std::int64_t from, std::int64_t length) {
        // The && chain bounds both operands before they are added, so the sum cannot overflow. A
        // box from -maxDrawnCoordinate with length 2 * maxDrawnCoordinate ends exactly on the
        // limit and passes, as does a zero length.
        return from >= -maxDrawnCoordinate && from <= maxDrawnCoordinate && length >= 0 &&
               length <= 2 * maxDrawnCoordinate && from + length <= maxDrawnCoordinate;
    };
    return inside(box.minX, box.width) && inside(box.minY, box.height);
}

std::string tooFarMessage(const std::string& what) {
    return "The map reaches too far to draw: " + what + " lies more than " + std::to_string(maxDrawnCoordinate) +
           " px from the origin, beyond which SVG viewers no longer place things where they belong";
}

// The inset is measured inward from the chosen corner on both axes, so right and bottom corners
// subtract it.
support::Vec2 cornerAnchor(model::Corner corner, const ViewBox& vb, double inset) {
    const double minX = vb.minX, minY = vb.minY, w = vb.width, h = vb.height;
    switch (corner) {
        case model::Corner::TopLeft: return support::Vec2{minX + inset, minY + inset};
        case model::Corner::TopRight: return support::Vec2{(minX + w) - inset, minY + inset};
        case model::Corner::BottomLeft: return support::Vec2{minX + inset, (minY + h) - inset};
        case model::Corner::BottomRight: return support::Vec2{(minX + w) - inset, (minY + h) - inset};
    }
    // Reached only by a value outside the four enumerators, which is treated as top left.
    return support::Vec2{minX + inset, minY + inset};
}

std::string compassNeedle(std::int32_t degrees, const Style& s) {
    // The two triangles share the edge from the tip at (0,-20) to the centre and differ only in
    // the side their base corner lies on. The rotation is about the local origin, so this must sit
    // in a group already moved to the compass centre.
    std::string out = "<g transform=\"rotate(" + std::to_string(degrees) + ")\"><polygon points=\"0,-20.0 -4.5,0 0,0\" fill=\"";
    out += s.ink;
    out += "\" stroke=\"";
    out += s.ink;
    out += "\" stroke-width=\"0.6\"/><polygon points=\"0,-20.0 4.5,0 0,0\" fill=\"";
    out += s.paper;
    out += "\" stroke=\"";
    out += s.ink;
    out += "\" stroke-width=\"0.6\"/></g>";
    return out;
}

std::string compassLetter(const std::string& letter, double bearing, double compassAngle, const Style& s) {
    // Bearings run clockwise from north, in degrees. East with no compass turn gives theta = pi/2,
    // so x = 27 and y = 0.
    const double theta = ((bearing + compassAngle) / 180.0) * std::numbers::pi;
    const double x = std::sin(theta) * letterRadius;
    // SVG's y axis points down, hence the minus: bearing 0 lands at y = -27, above the centre.
    const double y = letterRadius * (-std::cos(theta));
    std::string out = "<text x=\"" + f1(x) + "\" y=\"" + f1(y) +
                      "\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"";
    out += s.textColor;
    out += "\" font-size=\"" + std::to_string(s.fontSize) + "\" font-family=\"";
    out += s.fontFamily;
    out += '"';
    if (letter == "N") out += " font-weight=\"bold\"";
    out += '>';
    out += letter;
    out += "</text>";
    return out;
}

std::string compass(const model::Compass& c, const ViewBox& vb, const Style& s) {
    const support::Vec2 centre = cornerAnchor(c.corner, vb, compassInset);
    std::string out = "<g class=\"compass\" transform=\"translate(" + f1(centre.x) + "," + f1(centre.y) +
                      ")\"><circle r=\"11.0\" fill=\"none\" stroke=\"";
    out += s.ink;
    // Only the needles are inside this rotated group. The letters come after it closes and have
    // the angle worked into their positions instead, which keeps them upright at any turn.
    out += "\" stroke-width=\"0.6\"/><g transform=\"rotate(" + f1(c.angle) + ")\">";
    for (std::int32_t degrees : {0, 90, 180, 270}) out += compassNeedle(degrees, s);
    out += "</g>";
    out += compassLetter("N", 0, c.angle, s);
    out += compassLetter("E", 90, c.angle, s);
    out += compassLetter("S", 180, c.angle, s);
    out += compassLetter("W", 270, c.angle, s);
    out += "</g>";
    return out;
}

bool isNiceLength(double x) {
    // The negated comparison also turns away NaN, and zero or less must not reach log10.
    if (!(x > 0.0) || !std::isfinite(x)) return false;
    const double powerOfTen = std::pow(10.0, std::floor(std::log10(x)));
    // The quotient normally lies from 1 up to 10, so 25 gives 2.5 and passes. The 10.0 entry
    // catches a value a rounding error below a power of ten, and the tolerance absorbs the error
    // of the multiplication in scaleSegments.
    for (double nice : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (std::fabs(x / powerOfTen - nice) < 1e-9) return true;
    }
    return false;
}

std::int32_t scaleSegments(double value) {
    std::int32_t best = 0;
    for (std::int32_t count = 1; count <= 10; ++count) {
        if (!isNiceLength(count * value)) continue;
        // The strict comparison keeps the smaller count on a tie. For a value of 2.5 the nice
        // totals come at counts 1, 2, 4, 8 and 10, and 4 wins with a total of 10.
        if (best == 0 || std::abs(count - 5) < std::abs(best - 5)) best = count;
    }
    return best == 0 ? 5 : best;
}

std::string lengthText(double x) {
    if (x == std::floor(x)) return std::to_string(support::saturateToInt64(x));
    return f1(x);
}

std::string scaleBarSegment(std::int32_t i, double left, double anchorY, double segmentPx, const Style& s) {
    std::string out = "<rect x=\"" + f1(left + i * segmentPx) + "\" y=\"" + f1(anchorY - 2) + "\" width=\"" +
                      lengthText(segmentPx) + "\" height=\"4\" fill=\"";
    out += (i % 2 == 0) ? s.ink : s.paper;
    out += "\" stroke=\"";
    out += s.ink;
    out += "\" stroke-width=\"0.8\"/>";
    return out;
}

std::string scaleBar(const model::MapScale& scale, const ViewBox& vb, double segmentPx, const std::string& squareWord,
                     const Style& s) {
    const std::int32_t segments = scaleSegments(scale.value);
    const double total = segmentPx * segments;
    const support::Vec2 anchor = cornerAnchor(scale.corner, vb, scaleBarInset);
    // The bar's outer end stays 20 px from the view box's side (inset 30 less 10) in either case.
    // At a right corner the whole length is subtracted, so a longer bar grows inward.
    const double left = isLeft(scale.corner) ? anchor.x - 10 : (10 + anchor.x) - total;
    const std::string size = std::to_string(s.fontSize);

    std::string out = "<g class=\"scale-bar\">";
    for (std::int32_t i = 0; i < segments; ++i) out += scaleBarSegment(i, left, anchor.y, segmentPx, s);

    const std::string labelTail = "\" text-anchor=\"middle\" fill=\"" + s.textColor + "\" font-size=\"" + size +
                                  "\" font-family=\"" + s.fontFamily + "\">";
    out += "<text x=\"" + f1(left) + "\" y=\"" + f1(anchor.y - 6) + labelTail + "0</text>";
    // The unit is free text from the map, so it is escaped together with the number.
    out += "<text x=\"" + f1(total + left) + "\" y=\"" + f1(anchor.y - 6) + labelTail +
           SvgText::esc(model::GridPoints::formatNumber(segments * scale.value) + " " + scale.unit) + "</text>";
    out += "<text x=\"" + f1(left + total * 0.5) + "\" y=\"" + f1(anchor.y + 13) +
           "\" text-anchor=\"middle\" fill=\"#555\" font-size=\"" + std::to_string(s.fontSize - 1) +
           "\" font-family=\"" + s.captionFontFamily + "\" font-style=\"italic\">" +
           SvgText::esc("1 " + squareWord + " = " + model::GridPoints::formatNumber(scale.value) + " " +
                              scale.unit) +
           "</text>";
    out += "</g>";
    return out;
}

std::string columnLetters(std::int64_t i) {
    std::string out;
    // Unsigned so the largest index cannot overflow; a negative index has no letters.
    if (i < 0) return out;
    // Shifted by one because this numbering has no zero digit; each round takes one off again
    // before dividing. Index 27 gives n = 28: 27 % 26 = 1 is 'B', then n = 1 gives 'A' in front,
    // making "AB".
    std::uint64_t n = static_cast<std::uint64_t>(i) + 1;
    while (n > 0) {
        out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return out;
}

std::string gridCoordinates(const std::vector<double>& columnXs, double columnLabelY, const std::vector<double>& rowYs,
                            double rowLabelX, const std::vector<support::Vec2>& keepClear, double clearance,
                            const Style& s) {
    const std::string attrs =
        "fill=\"#777\" font-size=\"" + std::to_string(s.fontSize - 1) + "\" font-family=\"" + s.fontFamily + "\"";
    auto clear = [&](double x, double y) {
        for (const support::Vec2& p : keepClear) {
            // Measured from the label's anchor point, not its extent. A distance equal to the
            // clearance, or NaN, drops the label.
            if (!(std::hypot(p.x - x, p.y - y) > clearance)) return false;
        }
        return true;
    };
    std::string labels;
    const std::string colY = f1(columnLabelY);
    for (std::size_t i = 0; i < columnXs.size(); ++i) {
        // A skipped label still uses up its index, so the remaining letters, and likewise the row
        // numbers below, keep matching their columns and rows.
        if (!clear(columnXs[i], columnLabelY)) continue;
        labels += "<text x=\"" + f1(columnXs[i]) + "\" y=\"" + colY + "\" text-anchor=\"middle\" " + attrs + ">" +
                  columnLetters(static_cast<std::int64_t>(i)) + "</text>";
    }
    const std::string rowX = f1(rowLabelX);
    for (std::size_t i = 0; i < rowYs.size(); ++i) {
        if (!clear(rowLabelX, rowYs[i])) continue;
        labels += "<text x=\"" + rowX + "\" y=\"" + f1(rowYs[i]) + "\" text-anchor=\"end\" dominant-baseline=\"central\" " +
                  attrs + ">" + std::to_string(i + 1) + "</text>";
    }
    if (labels.empty()) return "";
    return "<g class=\"grid-coords\">" + labels + "</g>";
}

} // namespace quorvel::furniture::MapFurniture
