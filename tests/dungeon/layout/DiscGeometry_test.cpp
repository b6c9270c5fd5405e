/*
 * Checks the geometry under room layout: the ellipse arc of a disc-shaped room, how far that arc
 * pulls a wall inward, and where features and wall slots land. Rooms are given in pixels, 30 to a
 * grid cell, with y growing downward. The arc comes first in the chain: wall insets follow the
 * same ellipse, and wall slots shift by the inset. Most expected values are compared exactly, so a
 * change to the angle convention, the rounding or the cell size shows up in several tests at once.
 */
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/FeatureGeometry.hpp"

#include "dungeon/layout/LayoutFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using model::Corner;
using model::FeaturePosition;
using model::RoomShape;
using model::WallSide;

RenderedRoom room(double x, double y, double w, double h, RoomShape shape) {
    return fixtures::placed("r", x, y, w, h, std::move(shape));
}

// A half disc is centred on the middle of the wall opposite its curved side: North gives (10 +
// 120/2, 20 + 60) = (70, 80), with half the width and the full height as radii. A quarter disc is
// centred on the corner opposite its own and uses both full sides, so TopLeft gives (130, 80) with
// radii 120 and 60.
TEST(DiscGeometry, ArcsOfEveryDiscShape) {
    struct Case {
        RoomShape shape;
        // Centre x and y, radius x and y, start angle, sweep; degrees run clockwise on screen
        // because y points down.
        DiscGeometry::Arc arc;
    };
    // Room at (10, 20), 120 x 60.
    const Case cases[] = {
        {RoomShape::HalfDisc{WallSide::North}, {70, 80, 60, 60, 180, 180}},
        {RoomShape::HalfDisc{WallSide::South}, {70, 20, 60, 60, 0, 180}},
        {RoomShape::HalfDisc{WallSide::East}, {10, 50, 120, 30, -90, 180}},
        {RoomShape::HalfDisc{WallSide::West}, {130, 50, 120, 30, 90, 180}},
        {RoomShape::QuarterDisc{Corner::TopLeft}, {130, 80, 120, 60, 180, 90}},
        {RoomShape::QuarterDisc{Corner::TopRight}, {10, 80, 120, 60, 270, 90}},
        {RoomShape::QuarterDisc{Corner::BottomLeft}, {130, 20, 120, 60, 90, 90}},
        {RoomShape::QuarterDisc{Corner::BottomRight}, {10, 20, 120, 60, 0, 90}},
    };
    for (const Case& c : cases) EXPECT_EQ(DiscGeometry::arcFor(room(10, 20, 120, 60, c.shape)), c.arc);
    // No arc comes back for these shapes, Circular included, so the result must be tested before
    // it is dereferenced.
    for (RoomShape s : {RoomShape{RoomShape::Rectangular{}}, RoomShape{RoomShape::Circular{}}, RoomShape{RoomShape::Cave{}},
                        RoomShape{RoomShape::Custom{}}})
        EXPECT_FALSE(DiscGeometry::arcFor(room(0, 0, 60, 60, s)));
}

TEST(DiscGeometry, PointAtRoundsResiduesAwayAndNeverGivesNegativeZero) {
    const auto arc = *DiscGeometry::arcFor(room(0, 0, 120, 60, RoomShape::HalfDisc{WallSide::North}));
    EXPECT_EQ(arc, (DiscGeometry::Arc{60, 60, 60, 60, 180, 180}));
    EXPECT_EQ(arc.pointAt(180), (Vec2{0, 60}));
    EXPECT_EQ(arc.pointAt(270), (Vec2{60, 0}));
    EXPECT_EQ(arc.pointAt(360), (Vec2{120, 60}));
    const Vec2 p = DiscGeometry::Arc{0, 0, 60, 60, 0, 180}.pointAt(270);  // x a tiny negative residue
    // The cosine of 270 degrees is a tiny negative number in floating point, and rounding alone
    // would leave -0.0. That compares equal to 0.0, so the sign bit has to be tested.
    EXPECT_FALSE(std::signbit(p.x));
    // Three decimals with ties to even (62.5 and 187.5 are exact halves).
    EXPECT_EQ((DiscGeometry::Arc{0.0625, 0, 0, 0, 0, 90}.pointAt(0).x), 0.062);
    EXPECT_EQ((DiscGeometry::Arc{0.1875, 0, 0, 0, 0, 90}.pointAt(0).x), 0.188);
}

TEST(DiscGeometry, WallInsetOfAHalfDisc) {
    const RenderedRoom r = room(0, 0, 120, 60, RoomShape::HalfDisc{WallSide::North});
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::North, 60), 0);
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::North, 0), 60);
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::North, 120), 60);
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::North, -500), 60);  // clamped past the ellipse
    for (double t : {0.0, 30.0, 60.0}) EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::South, t), 0);
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::East, 60), 0);
    // A disc curving north bends its East wall too: at y = 0 the arc is at x = 60, which is 60 in
    // from the box edge at 120.
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::East, 0), 60);
    // x = 30 is half a radius from the centre, so the arc rises 60 * sqrt(1 - 0.25), about 51.96,
    // and leaves an inset of about 8.04.
    EXPECT_NEAR(DiscGeometry::wallInset(r, WallSide::North, 30), 60 - 60 * std::sqrt(0.75), 1e-9);
    EXPECT_EQ(DiscGeometry::maxInset(r, WallSide::North, 60, 120), 60);
    // The last argument is a length, not an end coordinate: a stretch of length 0 at the crown has
    // no inset, while one of 120 reaches the full 60.
    EXPECT_EQ(DiscGeometry::maxInset(r, WallSide::North, 60, 0), 0);
}

TEST(DiscGeometry, QuarterDiscCurvesOnlyTowardItsCorner) {
    const RenderedRoom r = room(0, 0, 90, 90, RoomShape::QuarterDisc{Corner::TopLeft});
    EXPECT_GT(DiscGeometry::wallInset(r, WallSide::North, 10), 0);
    EXPECT_GT(DiscGeometry::wallInset(r, WallSide::West, 10), 0);
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::South, 10), 0);
    EXPECT_EQ(DiscGeometry::wallInset(r, WallSide::East, 10), 0);
}

TEST(DiscGeometry, RoomsWithoutArcHaveNoInset) {
    for (RoomShape s : {RoomShape{RoomShape::Rectangular{}}, RoomShape{RoomShape::Circular{}}, RoomShape{RoomShape::Cave{}},
                        RoomShape{RoomShape::Custom{}}})
        for (WallSide side : model::wallSideValues) EXPECT_EQ(DiscGeometry::wallInset(room(0, 0, 60, 60, s), side, 5), 0);
}

TEST(FeatureGeometry, AnchorsAndCells) {
    const RenderedRoom r = room(0, 0, 150, 90, RoomShape::Rectangular{});
    const model::FeatureSize two{2, 2};
    // Two cells make 60 px, so centring gives (150 - 60) / 2 = 45 and (90 - 60) / 2 = 15. A side
    // keeps one of these and sets the other 4 px off the wall, as in 90 - 60 - 4 = 26 for South.
    EXPECT_EQ(FeatureGeometry::featureAnchor(r, two, FeaturePosition::Auto{}), std::pair(45.0, 15.0));
    EXPECT_EQ(FeatureGeometry::featureAnchor(r, two, FeaturePosition::Side{WallSide::South}), std::pair(45.0, 26.0));
    EXPECT_EQ(FeatureGeometry::featureAnchor(r, two, FeaturePosition::Side{WallSide::North}), std::pair(45.0, 4.0));
    EXPECT_EQ(FeatureGeometry::featureAnchor(r, two, FeaturePosition::Side{WallSide::East}), std::pair(86.0, 15.0));
    EXPECT_EQ(FeatureGeometry::featureAnchor(r, two, FeaturePosition::Side{WallSide::West}), std::pair(4.0, 15.0));
    // An explicit cell is taken as it stands: the feature would reach y = 120 in a room 90 high,
    // and it is not pushed back.
    EXPECT_EQ(FeatureGeometry::featureAnchor(r, two, FeaturePosition::At{1, 2}), std::pair(30.0, 60.0));
    // A side does not pull the cell toward its wall; the middle cell of the 5 x 3 grid is used.
    EXPECT_EQ(FeatureGeometry::cellOrigin(r, FeaturePosition::Side{WallSide::North}), std::pair(60.0, 30.0));
    EXPECT_EQ(FeatureGeometry::cellOrigin(r, FeaturePosition::At{0, 0}), std::pair(0.0, 0.0));
}

TEST(FeatureGeometry, WallSlotsFollowCurvedWalls) {
    const RenderedRoom r = room(0, 0, 120, 60, RoomShape::HalfDisc{WallSide::North});
    EXPECT_EQ(FeatureGeometry::wallSlot(r, WallSide::North, 60, 6), (FeatureGeometry::SlotRect{45, 0, 30, 6}));
    const double i = DiscGeometry::wallInset(r, WallSide::North, 30);
    EXPECT_GT(i, 0);
    // The slot stays an upright rectangle, moved down by the inset at its middle (x = 30), not by
    // the larger inset at its left end.
    EXPECT_EQ(FeatureGeometry::wallSlot(r, WallSide::North, 30, 6), (FeatureGeometry::SlotRect{15, i, 30, 6}));
    const RenderedRoom plain = room(0, 0, 120, 60, RoomShape::Rectangular{});
    EXPECT_EQ(FeatureGeometry::wallSlot(plain, WallSide::South, 60, 6), (FeatureGeometry::SlotRect{45, 54, 30, 6}));
    EXPECT_EQ(FeatureGeometry::wallSlot(plain, WallSide::East, 30, 6), (FeatureGeometry::SlotRect{114, 15, 6, 30}));
    EXPECT_EQ(FeatureGeometry::wallSlot(plain, WallSide::West, 30, 6), (FeatureGeometry::SlotRect{0, 15, 6, 30}));
}

TEST(FeatureGeometry, SideAngles) {
    EXPECT_EQ(FeatureGeometry::sideAngle(WallSide::North), 0);
    EXPECT_EQ(FeatureGeometry::sideAngle(WallSide::East), 90);
    EXPECT_EQ(FeatureGeometry::sideAngle(WallSide::South), 180);
    EXPECT_EQ(FeatureGeometry::sideAngle(WallSide::West), 270);
}

} // namespace
} // namespace quorvel::dungeon
