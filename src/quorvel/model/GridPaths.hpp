#pragma once
// Paths of whole squares along rows and columns (free corridors, walls drawn along a path): building
// them from parsed points, their squares, and the outline of a set of squares.
#include "quorvel/model/GridPoint.hpp"

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::model::GridPaths {

// The squares x0 <= x < x1, y0 <= y < y1.
struct Box {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    // x outer, y inner, both ascending.
    std::vector<GridPos> cells() const;

    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b);

// Checks that the points are whole squares, each step along a row or a column; the width is kept
// as it is.
std::expected<GridPath, std::string> fromPoints(const std::vector<GridPoint>& points, int width);

// The points without consecutive repeats.
std::vector<GridPos> points(const GridPath& path);
// One rectangle per step (one for a single point), each w x w block wide (w = width, at least 1).
std::vector<Box> boxes(const GridPath& path);
// Every square the path covers at its width.
std::set<GridPos> cells(const GridPath& path);

// The corner points of the outer boundary of the piece holding the top-most, left-most square,
// clockwise on the picture, as a closed polygon without a repeated last point. Holes and pieces
// that touch it only at a corner are left out.
std::vector<GridPoint> outline(const std::set<GridPos>& cells);

// Helpers of outline. Corners are kept in 64 bits: a corner lies one past its square.
struct Corner64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto operator<=>(const Corner64&) const = default;
};
struct CellEdge {
    Corner64 from;
    Corner64 to;
};
// The boundary edges of the set, clockwise around it: for each square top, right, bottom, left,
// kept where the square across is not in the set.
std::vector<CellEdge> cellEdges(const std::set<GridPos>& cells);
// 0 for a right turn from heading h to direction d, 1 straight on, 2 a left turn.
int turn(Corner64 h, Corner64 d);
// The walk from the start corner, preferring right turns; the corners visited, in order.
std::vector<Corner64> traceLoop(const std::map<Corner64, std::vector<Corner64>>& edgesFrom, Corner64 start);

} // namespace quorvel::model::GridPaths
