/*
 * Checks how a corridor's list of segments becomes pixels, calling the engine's detail functions
 * directly with results worked out by hand. Segment lengths count squares of 30 px, y grows
 * downwards, and the points run from a wall of the first room to the wall of the second. The
 * rectangles are laid around those points, while pathTarget goes the other way and finds where the
 * next room must stand for the path to fit.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;
using model::WallSide;
namespace LE = LayoutEngine;

using Rects = std::vector<CorridorRect>;

model::Connection pathed(std::vector<model::PathSegment> path, int width = 1) {
    model::Connection c = connect("a", "b", width);
    c.path = std::move(path);
    return c;
}

TEST(Paths, OneSegmentEndsOnTheFacingWall) {
    const auto c = pathed({seg(WallSide::East, 2)});
    const RenderedRoom a = placed("a", 0, 0, 90, 90), b = placed("b", 150, 0, 90, 90);
    EXPECT_EQ(LE::pathPoints(c, a, b), (std::vector<Vec2>{{90, 45}, {150, 45}}));
    // The corridor is 30 px wide around y = 45 and reaches 3 px into both rooms: from 90 - 3 = 87
    // to 150 + 3 = 153, so 66 long.
    EXPECT_EQ(LE::pathRects(c, a, b), (Rects{{87, 30, 66, 30, true, false}}));
    // The other room further away: the last point still moves onto its wall.
    EXPECT_EQ(LE::pathPoints(c, a, placed("b", 300, 0, 90, 90)).back(), (Vec2{300, 45}));
    // Its wall behind the second-to-last point: the walked position stays.
    EXPECT_EQ(LE::pathPoints(c, a, placed("b", 30, 200, 90, 90)).back(), (Vec2{150, 45}));
}

TEST(Paths, TwoSegmentsAddHalfTheWidthAtTheTurn) {
    const auto c = pathed({seg(WallSide::East, 2), seg(WallSide::South, 1)});
    const RenderedRoom a = placed("a", 0, 0, 90, 90), b = placed("b", 120, 120, 90, 90);
    EXPECT_EQ(LE::pathPoints(c, a, b), (std::vector<Vec2>{{90, 45}, {165, 45}, {165, 120}}));
    // The first leg ends at x = 90 + 60 + 15 = 165, and its rectangle goes 15 px further, to 180,
    // to fill the corner. Only the ends at a room reach out by 3 px.
    EXPECT_EQ(LE::pathRects(c, a, b), (Rects{{87, 30, 93, 30, true, false}, {150, 30, 30, 93, false, false}}));
}

TEST(Paths, ASegmentWithItsOwnWidth) {
    const auto c = pathed({seg(WallSide::East, 1), seg(WallSide::East, 2, 2), seg(WallSide::East, 1)});
    const RenderedRoom a = placed("a", 0, 0, 90, 90), b = placed("b", 400, 0, 90, 90);
    const auto p = LE::pathPoints(c, a, b);
    EXPECT_EQ(p, (std::vector<Vec2>{{90, 45}, {135, 45}, {195, 45}, {400, 45}}));
    const auto rects = LE::pathRects(c, a, b);
    EXPECT_EQ(rects[1], (CorridorRect{105, 15, 120, 60, true, false}));  // reaches 30 px past each point
    EXPECT_EQ(rects[0], (CorridorRect{87, 30, 63, 30, true, false}));
    // The segment's own width of 4 would add 60 instead of 15.
    EXPECT_EQ(LE::segmentTravel(3, 30, seg(WallSide::East, 1, 4), 0), 45);  // the connection's half width
}

TEST(Paths, StartOnTheUpperCellOfATwoSquareWall) {
    // The middle of this 60 px wall, y = 30, is a grid line, so the start moves up to the centre
    // of a square. The 90 px wall below needs no such step.
    const Vec2 start = LE::pathStart({45, 30}, 90, 60, {seg(WallSide::East, 1)}, 30);
    EXPECT_EQ(start, (Vec2{90, 15}));
    EXPECT_EQ(LE::pathStart({45, 30}, 90, 60, {seg(WallSide::North, 1)}, 30), (Vec2{45, 0}));
}

TEST(Paths, NegativeLengthsGiveNoNegativeSizes) {
    const auto c = pathed({seg(WallSide::East, -3)});
    for (const CorridorRect& r : LE::pathRects(c, placed("a", 0, 0, 90, 90), placed("b", -300, 0, 90, 90))) {
        EXPECT_GE(r.w, 0);
        EXPECT_GE(r.h, 0);
    }
}

TEST(Paths, TargetsAndOffsets) {
    const model::Room a = room("a", 3, 3), b = room("b", 2, 2);
    const auto c = pathed({seg(WallSide::East, 2)});
    // From a's centre (45, 45): start (90, 45), travel 60, b's half width 30, and b moved down 15 px so
    // the corridor meets it on a whole cell.
    EXPECT_EQ(LE::pathTarget(c, "a", {45, 45}, a, b), (Vec2{180, 60}));
    // Walked backwards from b: West from b's left wall.
    EXPECT_EQ(LE::pathTarget(c, "b", {180, 60}, b, a), (Vec2{45, 45}));
    EXPECT_EQ(LE::explicitOffset(c, a, b), (Vec2{135, 15}));
    EXPECT_FALSE(LE::explicitOffset(connect("a", "b"), a, b));

    model::Connection north = connect("a", "b");
    north.direction = WallSide::North;
    north.length = 1;
    const model::Room two = room("x", 2, 2);
    const double a270 = 270.0 / 180 * 3.141592653589793;
    // The cosine of 270 degrees is not exactly 0 in floating point, so x is built from the same
    // expression.
    EXPECT_EQ(LE::directionOffset(north, two, two, WallSide::North), (Vec2{90 * std::cos(a270), 90 * std::sin(a270)}));
    EXPECT_EQ(LE::directionOffset(north, two, two, WallSide::North).y, -90);
    EXPECT_EQ(LE::directionAngle(&north, "a", WallSide::North), 270);
    EXPECT_EQ(LE::directionAngle(&north, "b", WallSide::North), 90);
    // Without a connection the room counts as the far end, and the side is reversed.
    EXPECT_EQ(LE::directionAngle(nullptr, "a", WallSide::East), 180);
}

TEST(Paths, ExtentAlong) {
    const model::Room r = room("r", 3, 1);
    // Half the room is 45 x 15: a slanted angle gives the half diagonal, and 540 is treated as
    // 180.
    EXPECT_EQ(LE::extentAlong(r, 45), std::sqrt(45.0 * 45.0 + 15.0 * 15.0));
    EXPECT_EQ(LE::extentAlong(r, -90), 15);
    EXPECT_EQ(LE::extentAlong(r, 540), 45);
}

} // namespace
} // namespace quorvel::dungeon
