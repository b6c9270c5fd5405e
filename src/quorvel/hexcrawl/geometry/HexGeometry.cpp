/*
 * Converts between axial hex coordinates (q, r) and pixels, and lists the hexes of lines, zones
 * and polygons. Fractional positions are handled as cube coordinates, whose three parts sum to
 * zero, and cubeRound brings them back to a hex for both pixelToHex and line. zoneLoopArea counts
 * the cells that zoneCells would loop over, so the two must keep using the same ranges. Loops over
 * coordinate ranges count in 64 bits, because a 32-bit counter could not step past a range ending
 * at its own maximum.
 */
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/geometry/HexGeometryDetail.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "quorvel/support/Numbers.hpp"

namespace quorvel::hexcrawl {

using support::Vec2;

namespace {

// 128-bit integers are a compiler extension, and the marker keeps pedantic builds from warning
// about them.
__extension__ typedef __int128 Int128;

constexpr double sqrt3 = 1.7320508075688772;
constexpr double halfSqrt3 = 0.8660254037844386;
constexpr double thirdSqrt3 = 0.5773502691896257;
constexpr double minusThird = -0.3333333333333333;
constexpr double twoThirds = 0.6666666666666666;
// Slack in pixels for hex centres that lie on the edge of a zone rectangle, where rounding could
// put them just outside.
constexpr double tolerance = 1e-6;

double radians(double degrees) { return (degrees / 180.0) * std::numbers::pi; }

// floor(v + 0.5), defined for every double.
std::int32_t roundToInt32(double v) { return support::saturateToInt32(std::floor(v + 0.5)); }

bool fitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Box sides are at most 2^33, so their product needs more than 64 bits; saturate.
std::int64_t boxArea(std::int64_t lo1, std::int64_t hi1, std::int64_t lo2, std::int64_t hi2) {
    // The ranges include both ends, hence the + 1: 2 to 4 is three cells.
    const Int128 area = static_cast<Int128>(hi1 - lo1 + 1) * static_cast<Int128>(hi2 - lo2 + 1);
    return area > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max()
                                                           : static_cast<std::int64_t>(area);
}

struct Range {
    std::int64_t lo;
    std::int64_t hi;
};

// Puts two ends in order, so zones may be given from either corner.
Range span(std::int64_t a, std::int64_t b) { return {std::min(a, b), std::max(a, b)}; }

// The pixel rectangle between two hex centres and the box of cells around it.
struct RectangleBox {
    double minX, maxX, minY, maxY;
    // Inclusive bounds, held in 64 bits so that widening them by one cannot overflow at the 32-bit
    // limits.
    std::int64_t q0, q1, r0, r1;
};

RectangleBox rectangleBox(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2) {
    const Vec2 a = HexGeometry::center(q1, r1, HexGeometry::size);
    const Vec2 b = HexGeometry::center(q2, r2, HexGeometry::size);
    RectangleBox box{};
    box.minX = std::min(a.x, b.x);
    box.maxX = std::max(a.x, b.x);
    box.minY = std::min(a.y, b.y);
    box.maxY = std::max(a.y, b.y);
    // All four pixel corners are converted because q depends on both x and y: its extremes can lie
    // at the two corners that are not the given hexes.
    const std::array<HexGeometry::Coord, 4> hexes{
        HexGeometry::pixelToHex(box.minX, box.minY), HexGeometry::pixelToHex(box.minX, box.maxY),
        HexGeometry::pixelToHex(box.maxX, box.minY), HexGeometry::pixelToHex(box.maxX, box.maxY)};
    box.q0 = box.q1 = hexes[0].q;
    box.r0 = box.r1 = hexes[0].r;
    for (const auto& h : hexes) {
        box.q0 = std::min<std::int64_t>(box.q0, h.q);
        box.q1 = std::max<std::int64_t>(box.q1, h.q);
        box.r0 = std::min<std::int64_t>(box.r0, h.r);
        box.r1 = std::max<std::int64_t>(box.r1, h.r);
    }
    // A margin of one cell on every side allows for the rounding of the corners to whole hexes;
    // zoneCells drops the cells that fall outside the rectangle.
    box.q0 -= 1;
    box.q1 += 1;
    box.r0 -= 1;
    box.r1 += 1;
    return box;
}

} // namespace

Vec2 HexGeometry::center(std::int32_t q, std::int32_t r, double size) {
    return centerAt(static_cast<double>(q), static_cast<double>(r), size);
}

// Pointy-top hexes: a step in q moves one hex width (sqrt 3 sizes) east; a step in r moves half a
// width east and 1.5 sizes down.
Vec2 HexGeometry::centerAt(double q, double r, double size) {
    // With size 10, hex (1, 2) has its centre at x = (2 * 0.866 + 1.732) * 10 = 34.64 and y = 30.
    return Vec2{(r * halfSqrt3 + q * sqrt3) * size, (1.5 * r) * size};
}

// Corner 0 is at -30 degrees, the upper right, and the following ones go clockwise on screen
// because y grows downward. The angle is computed in 64 bits, so no index can overflow it.
Vec2 HexGeometry::corner(Vec2 centre, double size, std::int32_t i) {
    const double a = radians(static_cast<double>(60 * static_cast<std::int64_t>(i) - 30));
    return Vec2{std::cos(a) * size + centre.x, std::sin(a) * size + centre.y};
}

std::vector<Vec2> HexGeometry::corners(Vec2 centre, double size) {
    std::vector<Vec2> out;
    out.reserve(6);
    for (std::int32_t i = 0; i < 6; ++i) out.push_back(corner(centre, size, i));
    return out;
}

HexGeometry::Coord HexGeometry::pixelToHex(double x, double y) { return pixelToHex(x, y, size); }

// The inverse of centerAt followed by rounding, so size must not be zero. With size 10, the point
// (34.64, 30) gives fr = 2 and fq = (20 - 10) / 10 = 1, which is hex (1, 2) again.
HexGeometry::Coord HexGeometry::pixelToHex(double x, double y, double size) {
    const double fq = (minusThird * y + x * thirdSqrt3) / size;
    const double fr = (y * twoThirds) / size;
    const CubeInt c = cubeRound(fq, -fq - fr, fr);
    return {c.x, c.z};
}

HexGeometry::Cube HexGeometry::cube(std::int32_t q, std::int32_t r) {
    return {static_cast<double>(q), -static_cast<double>(q) - static_cast<double>(r), static_cast<double>(r)};
}

// Rounding the parts separately can break their zero sum, so the part with the largest rounding
// error is recomputed from the other two. (0.3, 0.45, -0.75) rounds to (0, 0, -1) with errors 0.3,
// 0.45 and 0.25; y is replaced and the result is (0, 1, -1).
HexGeometry::CubeInt HexGeometry::cubeRound(double x, double y, double z) {
    std::int32_t rx = roundToInt32(x);
    std::int32_t ry = roundToInt32(y);
    std::int32_t rz = roundToInt32(z);
    const double dx = std::abs(static_cast<double>(rx) - x);
    const double dy = std::abs(static_cast<double>(ry) - y);
    const double dz = std::abs(static_cast<double>(rz) - z);
    if (dx > dy && dx > dz) {
        rx = support::wrapToInt32(-static_cast<std::int64_t>(ry) - rz);
    } else if (dy > dz) {
        ry = support::wrapToInt32(-static_cast<std::int64_t>(rx) - rz);
    } else {
        rz = support::wrapToInt32(-static_cast<std::int64_t>(rx) - ry);
    }
    return {rx, ry, rz};
}

// One step changes two of the three cube parts by 1, so the distance is half the sum of the
// differences. From (0, 0) to (2, 1) they are 2, 3 and 1, which gives 3. Working in doubles avoids
// overflow, and the result is clamped to the 32-bit range.
std::int32_t HexGeometry::distance(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2) {
    const Cube a = cube(q1, r1);
    const Cube b = cube(q2, r2);
    return roundToInt32((std::abs(a.y - b.y) + std::abs(a.x - b.x) + std::abs(a.z - b.z)) * 0.5);
}

// Takes distance + 1 evenly spaced samples from start to end, both included, and rounds each to a
// hex. From (0, 0) to (2, 1) this gives (0, 0), (1, 0), (1, 1), (2, 1).
std::vector<HexGeometry::Coord> HexGeometry::line(std::int32_t q1, std::int32_t r1, std::int32_t q2,
                                                  std::int32_t r2) {
    const std::int32_t n = distance(q1, r1, q2, r2);
    // Equal ends give a single hex, and returning here keeps the division by n below away from
    // zero.
    if (n <= 0) return {Coord{q1, r1}};
    const Cube a = cube(q1, r1);
    const Cube b = cube(q2, r2);
    std::vector<Coord> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (std::int64_t i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const CubeInt c = cubeRound((b.x - a.x) * t + a.x, (b.y - a.y) * t + a.y, (b.z - a.z) * t + a.z);
        out.push_back({c.x, c.z});
    }
    return out;
}

// From (0, 0) to (2, 1), q spans 3 values, r 2 and s = -q - r 4, so QR gives 6, QS 12 and RS 8.
// For a rectangle this is the size of the surrounding box, so zoneCells may return fewer cells.
std::int64_t HexGeometry::zoneLoopArea(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2,
                                       ZoneAxis axis) {
    const Range q = span(q1, q2);
    const Range r = span(r1, r2);
    const Range s = span(-static_cast<std::int64_t>(q1) - r1, -static_cast<std::int64_t>(q2) - r2);
    switch (axis) {
    case ZoneAxis::QR: return boxArea(q.lo, q.hi, r.lo, r.hi);
    case ZoneAxis::QS: return boxArea(q.lo, q.hi, s.lo, s.hi);
    case ZoneAxis::RS: return boxArea(r.lo, r.hi, s.lo, s.hi);
    case ZoneAxis::Rectangle: {
        const RectangleBox box = rectangleBox(q1, r1, q2, r2);
        return boxArea(box.q0, box.q1, box.r0, box.r1);
    }
    }
    return 0;
}

// Two coordinates run over their ranges and the third follows from q + r + s = 0, so each pair of
// axes gives a differently slanted parallelogram. Cells come out ordered by the outer coordinate,
// then the inner one.
std::vector<HexGeometry::Coord> HexGeometry::zoneCells(std::int32_t q1, std::int32_t r1, std::int32_t q2,
                                                       std::int32_t r2, ZoneAxis axis) {
    std::vector<Coord> out;
    // Cells whose coordinates leave the 32-bit range cannot be hexes of a map and are left out.
    auto add = [&out](std::int64_t q, std::int64_t r) {
        if (fitsInt32(q) && fitsInt32(r)) out.push_back({static_cast<std::int32_t>(q), static_cast<std::int32_t>(r)});
    };
    const Range q = span(q1, q2);
    const Range r = span(r1, r2);
    const Range s = span(-static_cast<std::int64_t>(q1) - r1, -static_cast<std::int64_t>(q2) - r2);
    switch (axis) {
    case ZoneAxis::QR:
        for (std::int64_t a = q.lo; a <= q.hi; ++a)
            for (std::int64_t b = r.lo; b <= r.hi; ++b) add(a, b);
        break;
    case ZoneAxis::QS:
        // Here b is s, so r = -q - s: the pair q = 2, s = -3 gives hex (2, 1). The derived
        // coordinate can leave the 32-bit range even though both ends are inside it, which is why
        // add checks.
        for (std::int64_t a = q.lo; a <= q.hi; ++a)
            for (std::int64_t b = s.lo; b <= s.hi; ++b) add(a, -a - b);
        break;
    case ZoneAxis::RS:
        for (std::int64_t a = r.lo; a <= r.hi; ++a)
            for (std::int64_t b = s.lo; b <= s.hi; ++b) add(-a - b, a);
        break;
    case ZoneAxis::Rectangle: {
        const RectangleBox box = rectangleBox(q1, r1, q2, r2);
        for (std::int64_t a = box.q0; a <= box.q1; ++a) {
            for (std::int64_t b = box.r0; b <= box.r1; ++b) {
                // Must come before the casts below, which would otherwise change the coordinates;
                // add checks only afterwards.
                if (!fitsInt32(a) || !fitsInt32(b)) continue;
                const Vec2 c = center(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), size);
                // A hex belongs to the rectangle when its centre does. The two given hexes lie on
                // the rectangle's own corners, and when both share a row its height is zero, so
                // the tolerance matters.
                if (c.x >= box.minX - tolerance && c.x <= box.maxX + tolerance && c.y >= box.minY - tolerance &&
                    c.y <= box.maxY + tolerance)
                    add(a, b);
            }
        }
        break;
    }
    }
    return out;
}

// Tests every hex of the bounding box, so the work grows with the box's area times the number of
// points. Fewer than three points enclose nothing and give an empty list; the result is ordered by
// q, then r.
std::vector<HexGeometry::Coord> HexGeometry::polygonFill(const std::vector<Coord>& points) {
    std::vector<Coord> out;
    if (points.size() < 3) return out;
    std::int32_t minQ = points[0].q, maxQ = points[0].q, minR = points[0].r, maxR = points[0].r;
    for (const auto& p : points) {
        minQ = std::min(minQ, p.q);
        maxQ = std::max(maxQ, p.q);
        minR = std::min(minR, p.r);
        maxR = std::max(maxR, p.r);
    }
    for (std::int64_t q = minQ; q <= maxQ; ++q) {
        for (std::int64_t r = minR; r <= maxR; ++r) {
            const auto cq = static_cast<std::int32_t>(q);
            const auto cr = static_cast<std::int32_t>(r);
            if (insidePolygon(points, cq, cr)) out.push_back({cq, cr});
        }
    }
    return out;
}

// Counts the edges crossed by a ray toward greater q; an odd number means inside. Axial
// coordinates can be used directly, since the step to pixels keeps straight lines straight. In the
// triangle (0, 0), (4, 0), (0, 4), hex (1, 1) crosses only the slanted edge, at q = 3, and is
// inside.
bool HexGeometry::insidePolygon(const std::vector<Coord>& points, std::int32_t q, std::int32_t r) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Coord& pi = points[i];
        const Coord& pj = points[i == 0 ? n - 1 : i - 1];
        // An edge counts only if exactly one of its ends lies beyond row r. A vertex shared by two
        // edges is thus not counted twice by a ray passing through it, and edges along a row are
        // skipped, so the divisor below is never zero.
        if ((r < pi.r) != (r < pj.r)) {
            // Differences in 64 bits: exact for every pair of 32-bit coordinates.
            const double c = pi.q + (static_cast<double>(static_cast<std::int64_t>(r) - pi.r) *
                                     static_cast<double>(static_cast<std::int64_t>(pj.q) - pi.q)) /
                                        static_cast<double>(static_cast<std::int64_t>(pj.r) - pi.r);
            if (c > q) inside = !inside;
        }
    }
    if (inside) return true;
    // The crossing count treats cells on the outline differently depending on the side, so this
    // second pass makes all of them count as inside.
    for (std::size_t i = 0; i < n; ++i) {
        if (onSegment(q, r, points[i], points[i == 0 ? n - 1 : i - 1])) return true;
    }
    return false;
}

bool HexGeometry::onSegment(std::int32_t q, std::int32_t r, Coord a, Coord b) {
    // 33-bit differences: their products need more than 64 bits to stay exact.
    const Int128 lhs = static_cast<Int128>(static_cast<std::int64_t>(b.q) - a.q) *
                       (static_cast<std::int64_t>(r) - a.r);
    const Int128 rhs = static_cast<Int128>(static_cast<std::int64_t>(b.r) - a.r) *
                       (static_cast<std::int64_t>(q) - a.q);
    // Equal products mean the point is on the line through a and b, and the range checks limit it
    // to the stretch between them. If a and b coincide both products are 0, and the range checks
    // alone demand the same hex.
    return lhs == rhs && std::min(a.q, b.q) <= q && q <= std::max(a.q, b.q) && std::min(a.r, b.r) <= r &&
           r <= std::max(a.r, b.r);
}

// The angle is a hash of the coordinates, so a hex gets the same offset on every call. Unsigned
// multiplication wraps by definition, where signed overflow would be undefined. The offset has the
// given length and a whole-degree direction: hex (0, 0) hashes to 0 and moves straight along x.
Vec2 HexGeometry::jitter(std::int32_t q, std::int32_t r, double length) {
    const std::uint32_t h = ((static_cast<std::uint32_t>(q) * 0x1E3779B1u) ^
                             (static_cast<std::uint32_t>(r) * 0x05EBCA77u)) &
                            0x7FFFFFFFu;
    const double a = radians(static_cast<double>(h % 360u));
    return Vec2{std::cos(a) * length, std::sin(a) * length};
}

// A strict order by q, then r, fit for sorting: (1, 9) comes before (2, 0), and equal hexes are
// not less than each other.
bool HexGeometry::coordLess(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2) {
    return q1 < q2 || (q1 == q2 && r1 < r2);
}

std::string_view HexGeometry::name(ZoneAxis axis) {
    switch (axis) {
    case HexGeometry::ZoneAxis::QR: return "QR";
    case HexGeometry::ZoneAxis::QS: return "QS";
    case HexGeometry::ZoneAxis::RS: return "RS";
    case HexGeometry::ZoneAxis::Rectangle: return "Rectangle";
    }
    // Only a value outside the enumerators gets here.
    return "";
}

} // namespace quorvel::hexcrawl
