#pragma once
// Turns a set of hexes into closed contour loops and, for soft edges, into smoothed curves warped by
// a fixed value noise, so two regions sharing a border wobble along the same line.
#include "quorvel/support/Vec2.hpp"
#include "quorvel/hexcrawl/render/CoordIndex.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::hexcrawl::TerrainBleed {

using support::Vec2;

struct Edge {
    Vec2 start;
    Vec2 end;
    bool operator==(const Edge&) const = default;
};
// The points of one closed contour, the first not repeated at the end.
using Loop = std::vector<Vec2>;

// One side of a hex: the neighbour across it and the corners it runs between.
struct Side {
    std::int32_t dq;
    std::int32_t dr;
    int from;
    int to;
};
// East, south-east, south-west, west, north-west, north-east.
const std::array<Side, 6>& sides();
// Corner i of a hex around its centre at 60i - 30 degrees (y down), size 30.
const std::array<Vec2, 6>& cornerOffsets();
// A corner of hex (q, r): its centre plus the corner offset.
Vec2 hexCorner(std::int32_t q, std::int32_t r, int i);

// How far the outer halo and the body of a soft region lie outside and inside its contour.
double haloOffset();
double bodyOffset();

using InsideTest = std::function<bool(std::int32_t, std::int32_t)>;

// For every cell and each of its sides in table order whose neighbour fails the test, the side as
// an edge running clockwise on screen around its hex.
std::vector<Edge> boundaryEdges(const Coords& cells, const InsideTest& inside);
std::vector<Loop> traceLoops(const std::vector<Edge>& edges);

// Corner cutting, resampling, warping (weight min(1, cells / 7), 1 without a count) and relaxing.
std::vector<Vec2> softContour(const Loop& loop, std::optional<std::size_t> cellCount);
std::vector<Vec2> offsetLoop(const std::vector<Vec2>& points, double distance);
// "M " mid, then "Q " groups, then "Z"; "" for two points or fewer.
std::string smoothPath(const std::vector<Vec2>& points);

} // namespace quorvel::hexcrawl::TerrainBleed
