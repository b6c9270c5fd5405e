#pragma once
// The inner steps of the soft contours, open to tests: the pieces of softContour and the value noise
// that warps them.
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"

#include <vector>

namespace quorvel::hexcrawl::TerrainBleed {

// A region of this many cells or more is warped in full; smaller ones in proportion.
inline constexpr int fullWarpCells = 7;
// The distance between the points of a resampled contour.
double spacing();

// The point moved by the noise field, the same wherever it is asked for.
Vec2 warp(Vec2 p);
double noise(double x, double y);
double hash(double a, double b);

std::vector<Vec2> cornerCut(const std::vector<Vec2>& points);
std::vector<Vec2> resample(const std::vector<Vec2>& points);
std::vector<Vec2> relax(const std::vector<Vec2>& points);
double signedArea(const std::vector<Vec2>& points);

} // namespace quorvel::hexcrawl::TerrainBleed
