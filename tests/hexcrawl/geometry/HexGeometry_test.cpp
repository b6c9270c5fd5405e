/*
 * Pins the arithmetic of a pointy-topped hex grid in axial coordinates q and r, where the third
 * coordinate is s = -q - r. It goes from centres and corners through rounding and distance to the
 * lines, zones and polygon fills that return lists of cells. Lists are compared in order unless
 * asSet drops it, so the order of traversal is part of what is checked. Many floating-point
 * results are compared exactly, so rearranging a formula can fail a test. Several tests also use
 * the ends of the 32-bit range, where plain int arithmetic would overflow.
 */
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/geometry/HexGeometryDetail.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvel::hexcrawl {

using support::Vec2;
namespace {

namespace HG = HexGeometry;
using Cells = std::vector<HG::Coord>;

// Keeps the given order, so a comparison with its result also checks the order in which cells are
// produced.
Cells cells(std::initializer_list<std::pair<int, int>> list) {
    Cells out;
    for (auto [q, r] : list) out.push_back({q, r});
    return out;
}

// Drops order and duplicates, for cases where just the covered cells matter.
std::set<std::pair<int, int>> asSet(const Cells& c) {
    std::set<std::pair<int, int>> out;
    for (const auto& h : c) out.insert({h.q, h.r});
    return out;
}

// With y growing downwards, x is size * sqrt(3) * (q + r / 2) and y is size * 1.5 * r. For (0,1)
// at size 30 that gives 25.98 and 45; for (-1,2) the two parts of x cancel.
TEST(HexGeometry, CentresOfKnownHexes) {
    EXPECT_EQ(HG::center(0, 0, 30), (Vec2{0, 0}));
    EXPECT_EQ(HG::center(1, 0, 30), (Vec2{51.96152422706631, 0}));
    EXPECT_EQ(HG::center(0, 1, 30), (Vec2{25.980762113533157, 45}));
    EXPECT_DOUBLE_EQ(HG::center(-1, 2, 30).x, 0.0);
    EXPECT_EQ(HG::center(-1, 2, 30).y, 90.0);
}

TEST(HexGeometry, CentresOfCoordinatesBeyond32Bits) {
    // The lowest int is written as a subtraction because 2147483648 on its own does not fit a
    // 32-bit int.
    for (const auto& [q, r] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {-7, 3}, {2147483647, -2147483647 - 1}})
        EXPECT_EQ(HG::centerAt(q, r, 30), HG::center(q, r, 30)) << q << "," << r;
    const double far = 4294967296.0;  // 2^32
    // 2^32 fits no 32-bit coordinate, so a conversion to int on the way would show. The factors
    // stand in a fixed order because the comparison is exact.
    EXPECT_EQ(HG::centerAt(far, 0, 30).x, far * 1.7320508075688772 * 30);
    EXPECT_EQ(HG::centerAt(0, -far, 30).y, -far * 1.5 * 30);
}

// Corner i lies at 60 * i - 30 degrees, so corner 1 is at 30 degrees, corner 2 at the bottom and
// corner 5 at the top. The rounding errors of sine and cosine stay in the result:
// -14.999999999999998 is expected, not -15.
TEST(HexGeometry, CornersAreNotSnapped) {
    const auto c = HG::corners({0, 0}, 30);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].y, -14.999999999999998);
    EXPECT_EQ(c[2].x, 1.83697019872103e-15);
    EXPECT_EQ(c[2].y, 30.0);
    EXPECT_LT(c[5].y, -29.99);  // top
    for (int i = 0; i < 6; ++i) EXPECT_EQ(HG::corner({0, 0}, 30, i), c[static_cast<std::size_t>(i)]);
    const auto moved = HG::corner({10, 20}, 30, 1);
    EXPECT_DOUBLE_EQ(moved.x, 10 + 30 * std::cos(M_PI / 6));
    EXPECT_DOUBLE_EQ(moved.y, 20 + 15);
}

// Going to the centre and back must return the same hex for 169 hexes around the origin, negative
// coordinates included, at the default size and at 50.
TEST(HexGeometry, PixelToHexOfEveryCentreIsThatHex) {
    for (int q = -6; q <= 6; ++q) {
        for (int r = -6; r <= 6; ++r) {
            const Vec2 c = HG::center(q, r, HG::size);
            EXPECT_EQ(HG::pixelToHex(c.x, c.y), (HG::Coord{q, r})) << q << "," << r;
            const Vec2 big = HG::center(q, r, 50);
            EXPECT_EQ(HG::pixelToHex(big.x, big.y, 50), (HG::Coord{q, r}));
        }
    }
    // The border between the first two hexes of the row lies between x 20 and x 40; at a size of
    // 30 it would be at half of 51.96, about 25.98.
    EXPECT_EQ(HG::pixelToHex(20, 0), (HG::Coord{0, 0}));
    EXPECT_EQ(HG::pixelToHex(40, 0), (HG::Coord{1, 0}));
}

// Rounding three coordinates separately can break the rule that they sum to zero, so the one with
// the largest error is recomputed from the other two. Here x is replaced when its error is
// strictly larger than both others, otherwise y when its error exceeds that of z, otherwise z.
// Changing a strict comparison would move points that lie exactly on a border to another hex.
TEST(HexGeometry, CubeRoundTiesFavourRecomputingZThenY) {
    // dy = dz = 0.5 > dx: z recomputed.
    EXPECT_EQ(HG::cubeRound(1, -0.5, -0.5), (HG::CubeInt{1, 0, -1}));
    // dx largest: x recomputed.
    EXPECT_EQ(HG::cubeRound(0.6, -0.3, -0.3), (HG::CubeInt{0, 0, 0}));
    // dy largest: y recomputed.
    EXPECT_EQ(HG::cubeRound(0.3, -0.6, 0.3), (HG::CubeInt{0, 0, 0}));
    // dx = dz > dy: z recomputed.
    EXPECT_EQ(HG::cubeRound(0.5, -0.9, 0.5), (HG::CubeInt{1, -1, 0}));
    // Halves round toward positive infinity.
    EXPECT_EQ(HG::cubeRound(-0.5, 0.5, 0), (HG::CubeInt{0, 0, 0}));
    // No undefined behaviour far outside the range.
    const auto huge = HG::cubeRound(1e300, -1e300, std::nan(""));
    // Converting a double outside the int range is undefined in C++, so the value has to be
    // clamped first; 1e300 becomes the largest int.
    EXPECT_EQ(huge.x, std::numeric_limits<std::int32_t>::max());
}

// The distance is the largest change among q, r and s. From (0,0) to (1,1) q and r change by 1 but
// s by 2, so the answer is 2.
TEST(HexGeometry, Distances) {
    struct Case { int q1, r1, q2, r2, d; };
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{0, 0, 2, -1, 2}, Case{0, 0, 1, 1, 2}, Case{3, -4, -2, 1, 5},
                          Case{-5, 0, 5, 0, 10}}) {
        EXPECT_EQ(HG::distance(c.q1, c.r1, c.q2, c.r2), c.d) << c.q1 << "," << c.r1 << " " << c.q2 << "," << c.r2;
        EXPECT_EQ(HG::distance(c.q2, c.r2, c.q1, c.r1), c.d);
    }
    constexpr int lo = std::numeric_limits<std::int32_t>::min();
    constexpr int hi = std::numeric_limits<std::int32_t>::max();
    // The true distance is 2^32 - 1, which no int holds, so the largest int stands for it.
    EXPECT_EQ(HG::distance(lo, 0, hi, 0), hi);  // saturated, defined
}

TEST(HexGeometry, Lines) {
    EXPECT_EQ(HG::line(4, -2, 4, -2), cells({{4, -2}}));
    // The midpoint (1,-0.5) lies exactly between two hexes. The tie rule tested above settles it:
    // rounding (1, -0.5, -0.5) gives x 1 and z -1, hence (1,-1).
    EXPECT_EQ(HG::line(0, 0, 2, -1), cells({{0, 0}, {1, -1}, {2, -1}}));
    EXPECT_EQ(HG::line(0, 0, 1, 1), cells({{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(HG::line(0, 0, 3, 0), cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    const auto longLine = HG::line(-7, 3, 5, -9);
    // A line has one cell more than its distance, here 12 + 1 = 13, and the loop below checks that
    // neighbouring entries are one step apart.
    ASSERT_EQ(longLine.size(), static_cast<std::size_t>(HG::distance(-7, 3, 5, -9)) + 1);
    EXPECT_EQ(longLine.front(), (HG::Coord{-7, 3}));
    EXPECT_EQ(longLine.back(), (HG::Coord{5, -9}));
    for (std::size_t i = 1; i < longLine.size(); ++i)
        EXPECT_EQ(HG::distance(longLine[i - 1].q, longLine[i - 1].r, longLine[i].q, longLine[i].r), 1);
}

TEST(HexGeometry, ParallelogramZones) {
    EXPECT_EQ(HG::zoneCells(0, 0, 2, 1, HG::ZoneAxis::QR), cells({{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    // The two corners have s = 0 and s = -3, so three values of q meet four of s and give 12
    // cells. Within a q the cells run by rising s, which is why r falls from 3 to 0.
    EXPECT_EQ(HG::zoneCells(0, 0, 2, 1, HG::ZoneAxis::QS),
              cells({{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}, {1, -1}, {2, 1}, {2, 0}, {2, -1}, {2, -2}}));
    EXPECT_EQ(HG::zoneCells(0, 0, 2, 1, HG::ZoneAxis::RS),
              cells({{3, 0}, {2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}, {-1, 1}}));
    for (auto axis : HG::zoneAxisValues) {
        EXPECT_EQ(HG::zoneCells(5, -3, 5, -3, axis), cells({{5, -3}})) << name(axis);
        // With equal corners the rectangle still examines 9 cells, although it returns one.
        EXPECT_EQ(HG::zoneLoopArea(5, -3, 5, -3, axis), axis == HG::ZoneAxis::Rectangle ? 9 : 1);
        // The corners' order does not matter.
        EXPECT_EQ(asSet(HG::zoneCells(0, 0, 3, -2, axis)), asSet(HG::zoneCells(3, -2, 0, 0, axis))) << name(axis);
    }
}

// In steps of one hex width, a centre's x is q + r / 2, and the corners span 0 to 3. Row 0 holds q
// 0 to 3, row 1 holds 0 to 2 and row 2 holds -1 to 2, 11 cells together. (3,0) and (-1,2) lie
// exactly on the sides and would be lost to a strict comparison or a small rounding error.
TEST(HexGeometry, RectangleZoneIncludesCentresOnItsSides) {
    const Cells expected = cells({{-1, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}});
    EXPECT_EQ(HG::zoneCells(0, 0, 2, 2, HG::ZoneAxis::Rectangle), expected);
    EXPECT_EQ(HG::zoneCells(2, 2, 0, 0, HG::ZoneAxis::Rectangle), expected);
}

TEST(HexGeometry, ZoneLoopAreaCountsTheCellsExamined) {
    EXPECT_EQ(HG::zoneLoopArea(0, 0, 2, 1, HG::ZoneAxis::QR), 6);
    EXPECT_EQ(HG::zoneLoopArea(0, 0, 2, 1, HG::ZoneAxis::QS), 12);
    EXPECT_EQ(HG::zoneLoopArea(0, 0, 2, 1, HG::ZoneAxis::RS), 8);
    // A thin corner box can still span a huge area.
    EXPECT_EQ(HG::zoneLoopArea(0, 0, 99999, 0, HG::ZoneAxis::QS), 100000LL * 100000LL);
    EXPECT_GT(HG::zoneLoopArea(0, 0, 0, 99999, HG::ZoneAxis::Rectangle), 1'000'000'000LL);
    constexpr int lo = std::numeric_limits<std::int32_t>::min();
    constexpr int hi = std::numeric_limits<std::int32_t>::max();
    // The product of the two ranges is beyond 64 bits, so it has to saturate. A wrapped value
    // could look small to a caller that limits the area.
    EXPECT_EQ(HG::zoneLoopArea(lo, lo, hi, hi, HG::ZoneAxis::QS), std::numeric_limits<std::int64_t>::max());
}

TEST(HexGeometry, ZoneCellsOutsideTheIntegerRangeAreLeftOut) {
    constexpr int lo = std::numeric_limits<std::int32_t>::min();
    // s reaches 2^31 here, so some (q, -q - s) fall below the range.
    const auto c = HG::zoneCells(0, lo, 3, lo, HG::ZoneAxis::QS);
    // For q 0 to 3 the cells still in range number 4, 3, 2 and 1. At q = 1, for instance, s = 2^31
    // would need r = -2^31 - 1, so that cell is left out and not wrapped round.
    EXPECT_EQ(c.size(), 10u);
    EXPECT_EQ(c.back(), (HG::Coord{3, lo}));
}

TEST(HexGeometry, PolygonFill) {
    // Fewer than three corners make no polygon, so not even the corners themselves are returned.
    EXPECT_TRUE(HG::polygonFill(cells({{0, 0}, {5, 5}})).empty());
    EXPECT_TRUE(HG::polygonFill({}).empty());
    const Cells triangle = HG::polygonFill(cells({{0, 0}, {4, 0}, {0, 4}}));
    Cells expected;
    for (int q = 0; q <= 4; ++q)
        for (int r = 0; r + q <= 4; ++r) expected.push_back({q, r});
    EXPECT_EQ(triangle, expected);
    EXPECT_EQ(HG::polygonFill(cells({{0, 4}, {4, 0}, {0, 0}})), expected);  // the other way round
    // Three corners on one line enclose nothing, yet the cells on the edges count as part of the
    // fill.
    EXPECT_EQ(HG::polygonFill(cells({{0, 0}, {2, 0}, {4, 0}})), cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // A concave ring: the notch stays empty.
    const auto notch = asSet(HG::polygonFill(cells({{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}})));
    // The notch's own corner belongs to the ring and stays filled. (1,3) lies on the edge from
    // (2,2) to (0,4), while (2,3) is in the open part above the corner.
    EXPECT_TRUE(notch.contains({2, 2}));
    EXPECT_FALSE(notch.contains({2, 3}));
    EXPECT_TRUE(notch.contains({1, 3}));
}

// Differences between these corners reach 2^32 - 1, and a product of two of them exceeds a signed
// 64-bit integer, so the test for lying on a line needs wider or otherwise careful arithmetic.
TEST(HexGeometry, OnSegmentAndInsidePolygonAtTheRangeEnds) {
    constexpr int lo = std::numeric_limits<std::int32_t>::min();
    constexpr int hi = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(HG::onSegment(0, 0, {lo, lo}, {hi, hi}));
    EXPECT_FALSE(HG::onSegment(0, 1, {lo, lo}, {hi, hi}));
    EXPECT_TRUE(HG::onSegment(hi, hi, {lo, lo}, {hi, hi}));
    EXPECT_TRUE(HG::onSegment(-1, -1, {lo, lo}, {hi, hi}));
    EXPECT_FALSE(HG::onSegment(hi, lo, {lo, lo}, {hi, hi}));
    // The slanted side holds the cells with q + r = -1. (-10,-10) sums to -20 and is inside, while
    // (0,0) misses the side by one.
    EXPECT_TRUE(HG::insidePolygon(cells({{lo, lo}, {hi, lo}, {lo, hi}}), -10, -10));
    EXPECT_FALSE(HG::insidePolygon(cells({{lo, lo}, {hi, lo}, {lo, hi}}), 0, 0));
    EXPECT_FALSE(HG::insidePolygon(cells({{0, 0}, {1, 0}}), 0, 0));
}

// The coordinates choose an angle in whole degrees and the last argument is the length of the
// shift, so the same hex gets the same shift on each call. The angles are not symmetric: q = 1
// gives 113 degrees and q = -1 gives 15.
TEST(HexGeometry, JitterAngles) {
    EXPECT_EQ(HG::jitter(0, 0, 2.5), (Vec2{2.5, 0}));
    struct Case { int q, r, degrees; };
    for (const Case& c : {Case{1, 0, 113}, Case{0, 1, 111}, Case{-1, 0, 15}}) {
        const double a = (c.degrees / 180.0) * M_PI;
        EXPECT_EQ(HG::jitter(c.q, c.r, 2.0), (Vec2{std::cos(a) * 2.0, std::sin(a) * 2.0})) << c.q << "," << c.r;
    }
    // The angle does not matter here, just that extreme coordinates still give a finite vector of
    // the asked length.
    const auto extreme = HG::jitter(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 1);
    EXPECT_NEAR(std::hypot(extreme.x, extreme.y), 1.0, 1e-12);
}

TEST(HexGeometry, CoordLessAndTables) {
    EXPECT_TRUE(HG::coordLess(0, 5, 1, -5));
    // Equal cells must compare false: std::sort and the ordered containers need a strict order.
    EXPECT_FALSE(HG::coordLess(1, 2, 1, 2));
    EXPECT_TRUE(HG::coordLess(1, 1, 1, 2));
    EXPECT_FALSE(HG::coordLess(1, 2, 1, 1));
    // Each edge joins the two corners nearest the neighbour's centre.
    for (const auto& e : HG::edgeCorners) {
        const Vec2 n = HG::center(e.step.dq, e.step.dr, HG::size);
        const Vec2 a = HG::corner({0, 0}, HG::size, e.from);
        const Vec2 b = HG::corner({0, 0}, HG::size, e.to);
        // The middle of a shared edge lies halfway between the two centres, so doubling it must
        // land on the neighbour's centre. A wrong pair of corners in the table fails here.
        EXPECT_NEAR((a.x + b.x) / 2 * 2, n.x, 1e-9);
        EXPECT_NEAR((a.y + b.y) / 2 * 2, n.y, 1e-9);
    }
    EXPECT_EQ(name(HG::ZoneAxis::Rectangle), "Rectangle");
    EXPECT_EQ(name(HG::zoneAxisValues[1]), "QS");
}

} // namespace
} // namespace quorvel::hexcrawl
