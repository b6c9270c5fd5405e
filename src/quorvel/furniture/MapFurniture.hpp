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

// The document's view box.
struct ViewBox {
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const ViewBox&) const = default;
};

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
