#pragma once
// Compass rose, scale bar and grid coordinate labels, drawn the same way over maps of either kind.
#include "quorvel/model/MapRecords.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/support/Vec2.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::render::MapFurniture {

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

std::string compass(const dsl::Compass& compass, const ViewBox& viewBox, const Style& style);
// segmentPx: pixels of one square or hex; squareWord: "square" or "hex".
std::string scaleBar(const dsl::MapScale& scale, const ViewBox& viewBox, double segmentPx,
                     const std::string& squareWord, const Style& style);
// "" when no label is left after keeping clear of the given points.
std::string gridCoordinates(const std::vector<double>& columnXs, double columnLabelY,
                            const std::vector<double>& rowYs, double rowLabelX,
                            const std::vector<layout::Vec2>& keepClear, double clearance, const Style& style);
layout::Vec2 cornerAnchor(dsl::Corner corner, const ViewBox& viewBox, double inset);

// Pieces, exposed for tests and for the renderers.
std::string compassNeedle(std::int32_t degrees, const Style& style);
std::string compassLetter(const std::string& letter, double degrees, double compassAngle, const Style& style);
std::int32_t scaleSegments(double value);
bool isNiceLength(double x);
std::string scaleBarSegment(std::int32_t i, double left, double anchorY, double segmentPx, const Style& style);
std::string lengthText(double x);
// Bijective base-26 letters: 0 gives "A", 25 "Z", 26 "AA".
std::string columnLetters(std::int64_t i);

} // namespace quorvel::render::MapFurniture
