#pragma once
// Point lists of the dungeon language, such as "(2,3)-(e 4)-(s 2)": absolute points and steps from
// the point before. Parsing, the shape check, and grid numbers written back as text.
#include "quorvel/model/GridPoint.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::model::GridPoints {

// The points in the order written, or the message about the first bad piece.
std::expected<std::vector<GridPoint>, std::string> parse(std::string_view text);

// The polygon of a shape: two points become the four corners of their rectangle, a closing point
// repeating the first is dropped; fails when fewer than three different points remain or the
// polygon has no area. `text` is the list as written, used only in messages.
std::expected<std::vector<GridPoint>, std::string> shape(std::string_view text, std::vector<GridPoint> points);

// A whole x as integer digits ("3", "-7", "0" for -0.0; saturating beyond the 64-bit range),
// any other x as its shortest round-trip text ("2.5", "1.0E-4").
std::string formatNumber(double x);

// One piece between the separators: absolute "x,y" or a step "word distance" from the last point.
std::expected<GridPoint, std::string> parsePoint(std::string_view piece, const std::vector<GridPoint>& pointsSoFar);

// The step (dx, dy) of a direction word in any letter case ("n", "north", "up", "ne", ...).
std::optional<std::pair<int, int>> direction(std::string_view word);

std::vector<GridPoint> rectangleCorners(std::vector<GridPoint> points);
std::vector<GridPoint> dropClosingPoint(std::vector<GridPoint> points);
// The shoelace area of the closed polygon.
double area(const std::vector<GridPoint>& points);

} // namespace quorvel::model::GridPoints
