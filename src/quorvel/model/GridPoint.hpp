#pragma once
// Points and squares of the grid as a description writes them (x east, y south, in squares).
#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <vector>

namespace quorvel::model {

// A point in grid units; fractions allowed. (0,0) is the top-left corner of square (0,0).
// Equality is numeric, so 0.0 equals -0.0.
struct GridPoint {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const GridPoint&) const = default;
};

// A whole square: column and row. Ordered by x, then y, so sets of squares iterate deterministically.
struct GridPos {
    int x = 0;
    int y = 0;

    auto operator<=>(const GridPos&) const = default;
    bool operator==(const GridPos&) const = default;
};

// A band of whole squares along rows and columns. Each point names the square whose top-left corner
// it is; a path of width w covers the w x w block of squares at each point. Built by
// GridPaths::fromPoints.
struct GridPath {
    std::vector<GridPos> points;
    int width = 1;

    bool operator==(const GridPath&) const = default;
};

std::ostream& operator<<(std::ostream& os, const GridPoint& p);
std::ostream& operator<<(std::ostream& os, const GridPos& p);
std::ostream& operator<<(std::ostream& os, const GridPath& p);

} // namespace quorvel::model

template <> struct std::hash<quorvel::model::GridPoint> {
    std::size_t operator()(const quorvel::model::GridPoint& p) const noexcept;
};
template <> struct std::hash<quorvel::model::GridPos> {
    std::size_t operator()(const quorvel::model::GridPos& p) const noexcept;
};

template <> struct std::hash<quorvel::model::GridPath> {
    std::size_t operator()(const quorvel::model::GridPath& p) const noexcept;
};
