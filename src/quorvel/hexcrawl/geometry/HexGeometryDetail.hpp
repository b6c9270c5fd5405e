#pragma once
// The inner steps of the hex geometry, open to tests: cube coordinates and their rounding, and the
// tests of polygon filling.
#include <cstdint>
#include <vector>

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"

namespace quorvel::hexcrawl::HexGeometry {

// Cube coordinates (x, y, z) = (q, s, r).
struct Cube {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const Cube&) const = default;
};
struct CubeInt {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    bool operator==(const CubeInt&) const = default;
};

Cube cube(std::int32_t q, std::int32_t r);
// The nearest hex of a point in cube space: each coordinate rounded, and the one that moved most
// rebuilt from the other two so the three still sum to zero.
CubeInt cubeRound(double x, double y, double z);

// Hex (q, r) lies inside the ring of the points (an odd number of the ring's edges crossed going
// toward larger q along row r, in axial coordinates) or on one of its edges.
bool insidePolygon(const std::vector<Coord>& points, std::int32_t q, std::int32_t r);
bool onSegment(std::int32_t q, std::int32_t r, Coord a, Coord b);

} // namespace quorvel::hexcrawl::HexGeometry
