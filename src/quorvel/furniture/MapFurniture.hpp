#pragma once
// Compass rose, scale bar and grid coordinate labels, drawn the same way over maps of either kind.
#include "quorvel/model/MapRecords.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/support/Vec2.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::furniture::MapFurniture {

// The look of the furniture; each renderer builds its own.
struct Style {
    std::string ink;
    std::string paper;
    std::string textColor;
    std::string fontFamily;
    std::string captionFontFamily;
    std::int32_t fontSize = 9;

    bool operator==(const Style&) const = default;
};

// The document's view box. 64 bits: a hexcrawl's hexes reach far beyond the 32-bit pixel range,
// and a box cut short there leaves them outside the picture.
struct ViewBox {
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool operator==(const ViewBox&) const = default;
};

// SVG viewers keep coordinates in single floats in places (rsvg-convert places text and uses that
// way, Chromium whole paths): within 2^23 px of the origin a float lands within a quarter pixel of
// the written value, beyond it labels, icons and then hexes drift off their places. A picture whose
// view box leaves this area is refused rather than drawn wrong.
inline constexpr std::int64_t maxDrawnCoordinate = std::int64_t{1} << 23;
bool withinDrawnArea(const ViewBox& box);
// The refusal of a picture that leaves the area; what names the part that does.
std::string tooFarMessage(const std::string& what);

std::string compass(const model::Compass& compass, const ViewBox& viewBox, const Style& style);
// segmentPx: pixels of one square or hex; squareWord: "square" or "hex".
std::string scaleBar(const model::MapScale& scale, const ViewBox& viewBox, double segmentPx,
                     const std::string& squareWord, const Style& style);
// "" when no label is left after keeping clear of the given points.
std::string gridCoordinates(const std::vector<double>& columnXs, double columnLabelY,
                            const std::vector<double>& rowYs, double rowLabelX,
                            const std::vector<support::Vec2>& keepClear, double clearance, const Style& style);
support::Vec2 cornerAnchor(model::Corner corner, const ViewBox& viewBox, double inset);

} // namespace quorvel::furniture::MapFurniture
