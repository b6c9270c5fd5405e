#pragma once
// Closed contour loops written as SVG path data with one decimal: "M" to the first point, "L" to
// each next one, "Z" to close.
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"

#include <string>
#include <vector>

namespace quorvel::hexcrawl::LoopPath {

// "x,y" with one decimal each.
std::string pointText(support::Vec2 p);
void appendPoint(std::string& out, support::Vec2 p);
// "M" x,y then "L" x,y for each next point, then "Z".
std::string polygon(const TerrainBleed::Loop& loop);
void appendPolygon(std::string& out, const TerrainBleed::Loop& loop);
// The polygon of each loop, one blank between them.
std::string polygons(const std::vector<TerrainBleed::Loop>& loops);

} // namespace quorvel::hexcrawl::LoopPath
