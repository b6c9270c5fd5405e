#pragma once
// Pointy-top hexes in axial coordinates (q, r), s = -q - r: the one place where hexes meet pixels.
// Every operation is a pure function of its arguments.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quorvel/support/Vec2.hpp"

namespace quorvel::hexcrawl::HexGeometry {

// One hex in axial coordinates.
struct Coord {
    std::int32_t q = 0;
    std::int32_t r = 0;
    bool operator==(const Coord&) const = default;
};

// An axial step between hexes.
struct Step {
    std::int32_t dq = 0;
    std::int32_t dr = 0;
    bool operator==(const Step&) const = default;
};

// The edge shared with the neighbour at `step` runs from corner `from` to corner `to`.
struct EdgeCorners {
    Step step;
    int from = 0;
    int to = 0;
};

// How two corner hexes span a zone: a parallelogram along two of the three axes (q and r, q and s,
// r and s), or the hexes whose centres lie in the pixel rectangle between the corners' centres.
enum class ZoneAxis { QR, QS, RS, Rectangle };

// Centre-to-corner distance in pixels.
inline constexpr double size = 30.0;

// In the order callers walk the edges of a hex.
inline constexpr std::array<EdgeCorners, 6> edgeCorners{{
    {{1, 0}, 0, 1},
    {{0, 1}, 1, 2},
    {{-1, 1}, 2, 3},
    {{-1, 0}, 3, 4},
    {{0, -1}, 4, 5},
    {{1, -1}, 5, 0},
}};

// The pixel centre of hex (q, r) for hexes of the given size.
support::Vec2 center(std::int32_t q, std::int32_t r, double size);
// The same formula for coordinates held as doubles, which may lie beyond the 32-bit range (a
// column of the coordinate ruler between two far-apart hexes).
support::Vec2 centerAt(double q, double r, double size);
// Corner 0 (upper right) first, clockwise on screen; corner i lies at 60i - 30 degrees.
std::vector<support::Vec2> corners(support::Vec2 centre, double size);
support::Vec2 corner(support::Vec2 centre, double size, std::int32_t i);

// The hex whose area holds the pixel.
Coord pixelToHex(double x, double y);
Coord pixelToHex(double x, double y, double size);

// The number of steps between two hexes.
std::int32_t distance(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2);
// Both ends included; consecutive hexes are neighbours. The caller bounds the distance.
std::vector<Coord> line(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2);

std::vector<Coord> zoneCells(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2, ZoneAxis axis);
// How many cells zoneCells examines for these corners: its callers bound this before calling it.
std::int64_t zoneLoopArea(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2, ZoneAxis axis);

// Hexes inside or on the closed ring of the points; fewer than 3 points give none.
// Examines the points' bounding box, which the caller bounds.
std::vector<Coord> polygonFill(const std::vector<Coord>& points);

// A fixed per-hex offset of the given length, the same on every run.
support::Vec2 jitter(std::int32_t q, std::int32_t r, double length);

// q first, then r.
bool coordLess(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2);

// "QR", "QS", "RS", "Rectangle".
std::string_view name(ZoneAxis axis);
inline constexpr std::array<ZoneAxis, 4> zoneAxisValues{ZoneAxis::QR, ZoneAxis::QS, ZoneAxis::RS,
                                                        ZoneAxis::Rectangle};

} // namespace quorvel::hexcrawl::HexGeometry
