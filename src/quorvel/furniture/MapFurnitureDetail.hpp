#pragma once
// The pieces the compass rose, scale bar and grid coordinates are made of, open to tests.
#include "quorvel/furniture/MapFurniture.hpp"

#include <cstdint>
#include <string>

namespace quorvel::furniture::MapFurniture {

// One of the rose's four needles, turned by degrees: an ink half and a paper half.
std::string compassNeedle(std::int32_t degrees, const Style& style);
// A cardinal letter just outside the rose at its bearing, turned with the compass; N is bold.
std::string compassLetter(const std::string& letter, double degrees, double compassAngle, const Style& style);
// The bar's segment count: of 1 to 10, the one nearest 5 whose total is a nice length; else 5.
std::int32_t scaleSegments(double value);
// 1, 2, 2.5, 5 or 10 times a power of ten.
bool isNiceLength(double x);
// Segment i of the bar, ink and paper in turn.
std::string scaleBarSegment(std::int32_t i, double left, double anchorY, double segmentPx, const Style& style);
// A whole length as an integer, any other with one decimal.
std::string lengthText(double x);
// Bijective base-26 letters: 0 gives "A", 25 "Z", 26 "AA".
std::string columnLetters(std::int64_t i);

} // namespace quorvel::furniture::MapFurniture
