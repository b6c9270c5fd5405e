/*
 * Checks how turning a map by an angle moves its hexes and edges sideways within their rows and
 * sets the stored turn back to 0. Small helpers build hexes, edges and one-row maps, and the tests
 * compare the turned copy with positions worked out by hand. On a sphere or torus each row shifts
 * by its own width times angle/360, rounded and wrapped around, while a plane stays as it is.
 * Hexes keep their index in the vector, so a test can follow one hex by its position there.
 */
#include "quorvel/hexcrawl/geometry/HexWorldDetail.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace quorvel;
using model::Hex;
using model::HexcrawlMap;
using model::HexEdge;
using model::Terrain;
using model::Topology;

namespace {

Hex hex(int q, int r, std::optional<Terrain> t = Terrain::Plains) {
    Hex h;
    h.q = q;
    h.r = r;
    h.terrain = t;
    return h;
}

HexEdge edge(int q1, int r1, int q2, int r2) {
    HexEdge e;
    e.q1 = q1;
    e.r1 = r1;
    e.q2 = q2;
    e.r2 = r2;
    return e;
}

// The turn is only stored in the map here. The tests also pass the angle to HexWorld::turn, and
// that argument sets the shift, as the tests that leave map.turn alone show.
HexcrawlMap rowMap(Topology topology, double turn, int width = 10, int r = 0) {
    HexcrawlMap map;
    map.topology = topology;
    map.turn = turn;
    for (int q = 0; q < width; ++q) map.hexes.push_back(hex(q, r));
    return map;
}

std::vector<int> qsOf(const HexcrawlMap& map) {
    std::vector<int> qs;
    for (const Hex& h : map.hexes) qs.push_back(h.q);
    return qs;
}

} // namespace

TEST(HexWorld, APlaneMapKeepsItsHexesAndLosesItsTurn) {
    HexcrawlMap map = rowMap(Topology::Plane, 45);
    map.edges.push_back(edge(0, 0, 1, 0));
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, 45);
    EXPECT_EQ(turned.turn, 0.0);
    EXPECT_EQ(turned.hexes, map.hexes);
    EXPECT_EQ(turned.edges, map.edges);
}

// 10 * 90 / 360 = 2.5 rounds up to 3, so q 2 goes to 5 and q 8 to 11, which wraps to 1.
TEST(HexWorld, ASphereRowOfTenTurnedNinetyShiftsByThree) {
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(rowMap(Topology::Sphere, 90), 90);
    EXPECT_EQ(turned.turn, 0.0);
    EXPECT_EQ(turned.hexes[8].q, 1);
    EXPECT_EQ(turned.hexes[2].q, 5);
    EXPECT_EQ(turned.hexes[8].r, 0);
}

// Halves round towards positive infinity, also below zero: -90 on 10 cells is -2.5, which becomes
// -2 and wraps to 8. Full turns give 0, and so do NaN and infinity.
TEST(HexWorld, ShiftsFollowTheAngleRoundedHalfUp) {
    struct Case {
        double angle;
        std::int64_t width;
        std::int64_t shift;
    };
    for (const Case c : {Case{90, 10, 3}, Case{0.1, 10, 0}, Case{360, 10, 0}, Case{720, 10, 0}, Case{-360, 10, 0},
                         Case{-90, 10, 8}, Case{270, 10, 8}, Case{90, 4, 1}, Case{std::nan(""), 10, 0},
                         Case{std::numeric_limits<double>::infinity(), 10, 0}}) {
        // The shift comes from the angle and the row handed to rowShift, so the turning can start
        // from an empty set of rows.
        const hexcrawl::HexWorld::Turning turning({}, c.angle);
        EXPECT_EQ(turning.rowShift({0, 0, c.width}), c.shift) << c.angle << " on " << c.width;
    }
}

TEST(HexWorld, TinyTurnsChangeNothingButTheTurn) {
    const HexcrawlMap map = rowMap(Topology::Sphere, 0.1);
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, 0.1);
    EXPECT_EQ(turned.hexes, map.hexes);
    EXPECT_EQ(turned.turn, 0.0);
}

// With a shift of 3 the ends 6 and 7 land on 9 and 0, at opposite ends of the row, so that edge
// can no longer be drawn between neighbours and goes. The ends 2 and 3 stay adjacent as 5 and 6.
TEST(HexWorld, EdgesAcrossTheSeamAreDroppedOthersMove) {
    HexcrawlMap map = rowMap(Topology::Sphere, 90);
    map.edges = {edge(6, 0, 7, 0), edge(2, 0, 3, 0)};
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, 90);
    ASSERT_EQ(turned.edges.size(), 1u);
    EXPECT_EQ(turned.edges[0], edge(5, 0, 6, 0));
}

// 7 * 120 / 360 = 2.33 gives a shift of 2. The second edge would join 6 and 0, so the comparison
// covers a dropped edge too.
TEST(HexWorld, TorusTurnsLikeASphere) {
    HexcrawlMap sphere = rowMap(Topology::Sphere, 120, 7);
    HexcrawlMap torus = rowMap(Topology::Torus, 120, 7);
    sphere.edges = torus.edges = {edge(0, 0, 1, 0), edge(4, 0, 5, 0)};
    HexcrawlMap a = hexcrawl::HexWorld::turn(sphere, 120);
    const HexcrawlMap b = hexcrawl::HexWorld::turn(torus, 120);
    a.topology = Topology::Torus;
    EXPECT_EQ(a, b);
}

TEST(HexWorld, RowsWidthsDifferAndHexesWithoutTerrainOutsideTheSpanStay) {
    HexcrawlMap map;
    map.topology = Topology::Sphere;
    for (int q = 0; q < 4; ++q) map.hexes.push_back(hex(q, 1));
    for (int q = 0; q < 10; ++q) map.hexes.push_back(hex(q, 0));
    map.hexes.push_back(hex(12, 0, std::nullopt));  // east of the row's last terrain hex
    map.hexes.push_back(hex(5, 0, std::nullopt));   // inside the span
    map.hexes.push_back(hex(3, 7, std::nullopt));   // a row without terrain hexes
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, 90);
    // Row 1 is 4 wide and shifts by 1, row 0 is 10 wide and shifts by 3. Among the hexes without
    // terrain, 5 lies inside the span and moves to 8, while 12 and the 3 of row 7 stay put.
    EXPECT_EQ(qsOf(turned), (std::vector<int>{1, 2, 3, 0, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 12, 8, 3}));
}

TEST(HexWorld, AnEdgeIntoARowWithoutTerrainKeepsThatEnd) {
    HexcrawlMap map = rowMap(Topology::Sphere, 90);
    map.edges = {edge(2, 0, 2, -1)};
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, 90);
    ASSERT_EQ(turned.edges.size(), 1u);
    EXPECT_EQ(turned.edges[0], edge(5, 0, 2, -1));
}

// When no hex has terrain, the spans come from all hexes: width 4, shift 1, so the last one wraps
// to 0.
TEST(HexWorld, WithoutAnyTerrainAllHexesMakeTheRows) {
    HexcrawlMap map;
    map.topology = Topology::Sphere;
    for (int q = 0; q < 4; ++q) map.hexes.push_back(hex(q, 0, std::nullopt));
    EXPECT_EQ(qsOf(hexcrawl::HexWorld::turn(map, 90)), (std::vector<int>{1, 2, 3, 0}));
}

TEST(HexWorld, ARowSpanningTheWholeIntRangeTurnsWithoutOverflow) {
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    HexcrawlMap map;
    map.topology = Topology::Sphere;
    map.hexes = {hex(lo, 0), hex(hi, 0)};
    const auto rows = hexcrawl::HexWorld::rows(map.hexes);
    // The width is one more than the largest 32-bit unsigned value, so it needs 64 bits.
    EXPECT_EQ(rows.at(0).width, std::int64_t{1} << 32);
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, 180);
    // half of 2^32 cells: each end moves to the middle of the span
    EXPECT_EQ(turned.hexes[0].q, 0);
    EXPECT_EQ(turned.hexes[1].q, -1);
}

// With no hexes there are no rows, so the edges stay even on a torus, and the NaN turn still
// becomes 0.
TEST(HexWorld, AMapWithoutHexesIsReturnedWithTurnZero) {
    HexcrawlMap map;
    map.topology = Topology::Torus;
    map.turn = std::nan("");
    map.edges = {edge(0, 0, 1, 0)};
    const HexcrawlMap turned = hexcrawl::HexWorld::turn(map, map.turn);
    EXPECT_EQ(turned.turn, 0.0);
    EXPECT_EQ(turned.edges, map.edges);
}
