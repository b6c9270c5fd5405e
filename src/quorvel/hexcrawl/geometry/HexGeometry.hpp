#pragma once
// Pointy-top hexes in axial coordinates (q, r), s = -q - r: the one place where hexes meet pixels.
// Every operation is a pure function of its arguments.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quorvel/support/Vec2.hpp"

namespace quorvel::layout {

class HexGeometry {
public:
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

    // The edge shared with the neighbour at `step` runs from corner `from` to corner `to`.
    struct EdgeCorners {
        Step step;
        int from = 0;
        int to = 0;
    };

    // How two corner hexes span a zone.
    enum class ZoneAxis { QR, QS, RS, Rectangle };

    // Centre-to-corner distance in pixels.
    static constexpr double size = 30.0;

    // In the order callers walk the edges of a hex.
    static constexpr std::array<EdgeCorners, 6> edgeCorners{{
        {{1, 0}, 0, 1},
        {{0, 1}, 1, 2},
        {{-1, 1}, 2, 3},
        {{-1, 0}, 3, 4},
        {{0, -1}, 4, 5},
        {{1, -1}, 5, 0},
    }};

    // The pixel centre of hex (q, r) for hexes of the given size.
    static Vec2 center(std::int32_t q, std::int32_t r, double size);
    // The same formula for coordinates held as doubles, which may lie beyond the 32-bit range (a
    // column of the coordinate ruler between two far-apart hexes).
    static Vec2 centerAt(double q, double r, double size);
    // Corner 0 (upper right) first, clockwise on screen; corner i lies at 60i - 30 degrees.
    static std::vector<Vec2> corners(Vec2 centre, double size);
    static Vec2 corner(Vec2 centre, double size, std::int32_t i);

    static Coord pixelToHex(double x, double y);
    static Coord pixelToHex(double x, double y, double size);

    static Cube cube(std::int32_t q, std::int32_t r);
    static CubeInt cubeRound(double x, double y, double z);
    static std::int32_t distance(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2);
    // Both ends included; consecutive hexes are neighbours. The caller bounds the distance.
    static std::vector<Coord> line(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2);

    static std::vector<Coord> zoneCells(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2,
                                        ZoneAxis axis);
    // How many cells zoneCells examines for these corners: its callers bound this before calling it.
    static std::int64_t zoneLoopArea(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2,
                                     ZoneAxis axis);

    // Hexes inside or on the closed ring of the points; fewer than 3 points give none.
    // Examines the points' bounding box, which the caller bounds.
    static std::vector<Coord> polygonFill(const std::vector<Coord>& points);
    static bool insidePolygon(const std::vector<Coord>& points, std::int32_t q, std::int32_t r);
    static bool onSegment(std::int32_t q, std::int32_t r, Coord a, Coord b);

    // A fixed per-hex offset of the given length, the same on every run.
    static Vec2 jitter(std::int32_t q, std::int32_t r, double length);

    // q first, then r.
    static bool coordLess(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2);
};

// "QR", "QS", "RS", "Rectangle".
std::string_view name(HexGeometry::ZoneAxis axis);
inline constexpr std::array<HexGeometry::ZoneAxis, 4> zoneAxisValues{
    HexGeometry::ZoneAxis::QR, HexGeometry::ZoneAxis::QS, HexGeometry::ZoneAxis::RS,
    HexGeometry::ZoneAxis::Rectangle};

} // namespace quorvel::layout
