/*
 * Checks how a connection between two placed rooms becomes corridor pieces and doors: straight, as
 * a Z when the door shifts differ, as an L between fixed rooms, or along a given path. Small
 * helpers for centre lines and shapes are tested first, then whole layouts, mostly through route,
 * which also compares the two ways of getting the pieces. The expected numbers rest on a 30 px
 * cell, a corridor of width 1 being 30 px wide, and on pieces reaching 3 px into the rooms they
 * join. A rectangle lists x, y, width, height, whether it runs horizontally, and whether it is the
 * cross piece of a Z.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;
using model::RoomShape;
using model::WallSide;
namespace LE = LayoutEngine;

using Rects = std::vector<CorridorRect>;

// Lays out one connection with index -1. With fixed set, all the given rooms count as fixed,
// blockers included, which is what allows an L; otherwise none do.
RenderedCorridor route(const model::Connection& c, const std::vector<RenderedRoom>& rooms, bool fixed) {
    LE::FixedIds ids;
    if (fixed)
        for (const RenderedRoom& r : rooms) ids.insert(r.name);
    const RoomTable table(rooms);
    RenderedCorridor corridor = LE::layOutConnection(c, -1, table, ids).corridor;
    // Placement asks for the pieces alone: they are the laid-out corridor's.
    EXPECT_EQ(LE::connectionPieces(c, table, ids), corridor.rects);
    return corridor;
}

TEST(Corridors, SnapCentreLine) {
    EXPECT_EQ(LE::snapCentreLine(60, 0, 120, 60), 60);
    // In a span from 0 to 120 a 60 px corridor can be centred on 30, 60 or 90 and still cover
    // whole cells. 75 lies halfway between 60 and 90.
    EXPECT_EQ(LE::snapCentreLine(75, 0, 120, 60), 60);  // an exact half goes to the smaller line
    EXPECT_EQ(LE::snapCentreLine(45, 0, 20, 30), 45);   // too narrow: unchanged
    EXPECT_EQ(LE::snapCentreLine(44, 0, 120, 45), 44);  // not a whole number of cells
    // The possible lines for 30 px are 15, 45, 75 and 105, so 105 is the last that fits.
    EXPECT_EQ(LE::snapCentreLine(500, 0, 120, 30), 105);  // clamped into the span
}

TEST(Corridors, SpanCentre) {
    // One spare cell below puts the corridor on 30..60, hence 45 and not the true middle, 60.
    EXPECT_EQ(LE::spanCentre(0, 120, 30), 45);  // three spare cells: one low, two high
    EXPECT_EQ(LE::spanCentre(0, 90, 30), 45);
    EXPECT_EQ(LE::spanCentre(0, 20, 30), 10);  // no room for the corridor
    const RenderedRoom circle = placed("c", 0, 0, 120, 60, RoomShape::Circular{});
    // A circular room takes the true middle, 60, where a rectangular one of the same size takes
    // the whole-cell line, 45.
    EXPECT_EQ(LE::doorCoordinate(circle, 0, 120, 30), 60);
    EXPECT_EQ(LE::doorCoordinate(placed("r", 0, 0, 120, 60), 0, 120, 30), 45);
}

TEST(Corridors, StraightShapeRules) {
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    // Centres exactly w apart in y: joined horizontally.
    EXPECT_TRUE(LE::straightShape(a, placed("b", 200, 30, 90, 90), 30).is<LE::Shape::Horizontal>());
    EXPECT_TRUE(LE::straightShape(a, placed("b", 30, 200, 90, 90), 30).is<LE::Shape::Vertical>());
    // Sharing neither rows nor columns: the larger (less negative) overlap, middle of the gap.
    const RenderedRoom s = placed("a", 0, 0, 60, 60);
    // The gap is 60 px between the columns (60..120) and 90 px between the rows (60..150). The
    // overlaps are -60 and -90, so the columns win and the corridor runs vertically at x 90, the
    // middle of their gap.
    EXPECT_EQ(LE::straightShape(s, placed("b", 120, 150, 60, 60), 30), (LE::Shape{LE::Shape::Vertical{90}}));
}

TEST(Corridors, StraightBetweenFixedRoomsSharingABand) {
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    // Shared rows exactly w high.
    const auto c = route(connect("a", "b"), {a, placed("b", 150, 60, 90, 90)}, true);
    // The gap runs from x 90 to 150. With 3 px into each room the piece starts at 87 and is 60 + 6
    // = 66 long.
    EXPECT_EQ(c.rects, (Rects{{87, 60, 66, 30, true, false}}));
    EXPECT_EQ(c.from, "a");
    EXPECT_EQ(c.index, -1);
    // A band of rows 30..90 puts the corridor in the middle whole cell.
    EXPECT_EQ(route(connect("a", "b"), {a, placed("b", 150, 30, 90, 90)}, true).rects,
              (Rects{{87, 30, 66, 30, true, false}}));
}

TEST(Corridors, LRouteWhenTheBandIsOnePixelTooNarrow) {
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    // The shared rows are 61..90, 29 px, one short of the corridor's 30.
    const RenderedRoom b = placed("b", 150, 61, 90, 90);
    // Equal hit counts: horizontal first.
    const auto c = route(connect("a", "b"), {a, b}, true);
    // The first leg leaves a on rows 30..60 and runs to x 210, the far edge of the second. The
    // second starts at the same y 30 and ends 3 px inside b, at 64. Both cover the corner square,
    // so the bend has no notch.
    EXPECT_EQ(c.rects, (Rects{{87, 30, 123, 30, true, false}, {180, 30, 30, 34, false, false}}));
    const auto doors = LE::layOutConnection(connect("a", "b"), -1, RoomTable({a, b}), {"a", "b"}).doors;
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0].at, (Vec2{90, 45}));
    // A door in an upright wall has angle 90 and one in a level wall 0. Facing is a sign along the
    // axis the corridor crosses the wall on: here -1 points back into a, and 1 below points down
    // into b.
    EXPECT_EQ(doors[0].angle, 90);
    EXPECT_EQ(doors[0].facing, -1);
    EXPECT_EQ(doors[1].at, (Vec2{195, 61}));
    EXPECT_EQ(doors[1].angle, 0);
    EXPECT_EQ(doors[1].facing, 1);
    // A room in the way of the horizontal-first legs: vertical first wins.
    const auto v = route(connect("a", "b"), {a, b, placed("c", 100, 20, 60, 40)}, true);
    // Room c covers x 100..160 and y 20..60, right across the horizontal leg on rows 30..60. Going
    // down first puts the long leg on rows 90..120, below c.
    EXPECT_EQ(v.rects, (Rects{{30, 87, 30, 33, false, false}, {30, 90, 123, 30, true, false}}));
    // Not both fixed: a straight corridor instead.
    EXPECT_EQ(route(connect("a", "b"), {a, b}, false).rects.size(), 1u);
}

TEST(Corridors, CircularRoomsUseTheStraightShapeNotTheSpanMiddle) {
    const RenderedRoom b = placed("b", 150, 0, 90, 180);
    EXPECT_EQ(route(connect("a", "b"), {placed("a", 0, 0, 90, 120), b}, true).rects,
              (Rects{{87, 30, 66, 30, true, false}}));
    EXPECT_EQ(route(connect("a", "b"), {placed("a", 0, 0, 90, 120, RoomShape::Circular{}), b}, true).rects,
              (Rects{{87, 60, 66, 30, true, false}}));
}

TEST(Corridors, DoorShiftsMakeAZ) {
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    const RenderedRoom b = placed("b", 150, 0, 90, 90);
    model::Connection c = connect("a", "b");
    c.fromDoor.position = 1;
    // Without a to door both ends shift alike: one piece.
    EXPECT_EQ(route(c, {a, b}, false).rects, (Rects{{87, 60, 66, 30, true, false}}));
    c.toDoor = model::DoorSpec::defaultSpec;
    EXPECT_EQ(route(c, {a, b}, false).rects,
              (Rects{{87, 60, 18, 30, true, false}, {90, 30, 30, 60, false, true}, {105, 30, 48, 30, true, false}}));
    const auto doors = LE::layOutConnection(c, -1, RoomTable({a, b}), {}).doors;
    EXPECT_EQ(doors[0].at, (Vec2{90, 75}));
    EXPECT_EQ(doors[1].at, (Vec2{150, 45}));
}

// The same routing along either axis: a case mirrored in the diagonal gives the mirrored pieces and doors.
RenderedRoom mirrored(RenderedRoom r) {
    // Swaps the position and size but leaves the shape alone, so it suits the plain rectangles
    // used below and not a half disc, whose side would have to turn too.
    std::swap(r.x, r.y);
    std::swap(r.width, r.height);
    return r;
}

// The direction flips with the axes, while a cross piece remains a cross piece.
CorridorRect mirrored(CorridorRect r) { return CorridorRect{r.y, r.x, r.h, r.w, !r.horizontal, r.jog}; }

TEST(Corridors, BothAxesRouteAlike) {
    struct Case {
        RenderedRoom a, b;
        int fromShift, toShift;
        double centreLine;
    };
    const Case cases[] = {
        {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90), 1, 0, 45},      // a Z
        {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90), 0, 0, 45},      // one piece
        {placed("a", 150, 30, 90, 120), placed("b", 0, 0, 60, 60), 2, 1, 60},   // a Z the other way
        {placed("a", 0, 0, 90, 90), placed("b", 150, 61, 90, 90), 0, 0, 0},     // apart on both axes
        {placed("a", 200, 200, 60, 90), placed("b", 0, 0, 90, 60), 1, 0, 0},
    };
    for (const Case& k : cases) {
        model::Connection c = connect("a", "b");
        c.fromDoor.position = k.fromShift;
        // The to door is set even for a shift of 0. Without one, that end would follow the from
        // door's shift, and the Z cases would come out as one piece.
        c.toDoor = model::DoorSpec{std::nullopt, model::DoorType::Open, model::DoorSwing::Default, k.toShift, false};
        const RenderedRoom a2 = mirrored(k.a), b2 = mirrored(k.b);
        Rects across, upright, flipped;
        LE::appendRectsAlong(across, c, k.a, k.b, k.centreLine, LE::Axis::X);
        LE::appendRectsAlong(upright, c, a2, b2, k.centreLine, LE::Axis::Y);
        for (const CorridorRect& r : across) flipped.push_back(mirrored(r));
        // The pieces must match in order as well as in size, since whole lists are compared.
        EXPECT_EQ(upright, flipped) << k.a.x;
        const auto doors = LE::straightDoors(c, k.a, k.b, LE::Shape{LE::Shape::Horizontal{k.centreLine}});
        const auto mirrorDoors = LE::straightDoors(c, a2, b2, LE::Shape{LE::Shape::Vertical{k.centreLine}});
        ASSERT_EQ(mirrorDoors.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(mirrorDoors[i].at, (Vec2{doors[i].at.y, doors[i].at.x})) << k.a.x;
            EXPECT_EQ(mirrorDoors[i].angle, 0) << k.a.x;
            // Facing is measured along the corridor's own axis, so mirroring leaves it unchanged
            // while the angle turns.
            EXPECT_EQ(mirrorDoors[i].facing, doors[i].facing) << k.a.x;
        }
        for (LE::Axis first : {LE::Axis::X, LE::Axis::Y}) {
            const LE::Axis other = first == LE::Axis::X ? LE::Axis::Y : LE::Axis::X;
            const LE::LRoute route = LE::lRoute(c, k.a, k.b, 30, first);
            // The mirrored rooms must start along the other axis to give the mirror image of the
            // same L.
            const LE::LRoute mirror = LE::lRoute(c, a2, b2, 30, other);
            ASSERT_EQ(mirror.rects.size(), 2u);
            EXPECT_EQ(mirror.rects[0], mirrored(route.rects[0])) << k.a.x;
            EXPECT_EQ(mirror.rects[1], mirrored(route.rects[1])) << k.a.x;
            ASSERT_EQ(mirror.doors.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(mirror.doors[i].at, (Vec2{route.doors[i].at.y, route.doors[i].at.x})) << k.a.x;
                EXPECT_EQ(mirror.doors[i].angle, route.doors[i].angle == 0 ? 90 : 0) << k.a.x;
                EXPECT_EQ(mirror.doors[i].facing, route.doors[i].facing) << k.a.x;
            }
        }
    }
}

TEST(Corridors, DoorShiftClampsAndCentresOnNarrowRooms) {
    model::Connection c = connect("a", "b", 2);
    c.fromDoor.position = 5;
    c.toDoor = model::DoorSpec::defaultSpec;
    // The from room is narrower than the corridor: its end is the room's middle.
    const auto rects = route(c, {placed("a", 0, 0, 30, 90), placed("b", 0, 150, 120, 90)}, false).rects;
    ASSERT_EQ(rects.size(), 3u);
    // The corridor is 60 px wide and the room 30, so the shift of 5 has no slack to use. The line
    // stays at 15 and the piece starts at -15, sticking out on both sides.
    EXPECT_EQ(rects[0].x, 15 - 30);
    // A shift beyond the wall keeps the corridor inside the room.
    c.fromDoor.position = 9;
    const auto clamped = LE::straightDoors(c, placed("a", 0, 0, 120, 90), placed("b", 0, 150, 120, 90),
                                           LE::Shape{LE::Shape::Vertical{60}});
    EXPECT_EQ(clamped[0].at, (Vec2{90, 90}));
}

TEST(Corridors, PiecesOfOnePixelOrLessAreDropped) {
    // A length of exactly 1 is dropped and 1.5 is kept.
    EXPECT_TRUE(LE::corridorPiece(LE::Axis::X, 0, 0, 1.0, 30, false).empty());
    EXPECT_EQ(LE::corridorPiece(LE::Axis::Y, 0, 0, 1.5, 30, true), (Rects{{0, 0, 30, 1.5, false, true}}));
    // Rooms overlapping by 5 px: the Z's legs are half a pixel long and only the cross piece is left.
    model::Connection c = connect("a", "b");
    c.fromDoor.position = 1;
    c.toDoor = model::DoorSpec::defaultSpec;
    EXPECT_EQ(route(c, {placed("a", 0, 0, 90, 90), placed("b", 0, 85, 90, 90)}, false).rects,
              (Rects{{30, 72.5, 60, 30, true, true}}));
}

TEST(Corridors, LRouteLegsNeverHaveNegativeSizes) {
    // A corridor wider than the room it enters, whose door lies inside the other room's rows.
    const RenderedRoom a = placed("a", 0, 0, 90, 300);
    const RenderedRoom b = placed("b", 150, 180, 90, 30);
    const RenderedRoom blocker = placed("c", 100, 100, 30, 30);  // in the way of horizontal first
    const auto rects = route(connect("a", "b", 2), {a, b, blocker}, true).rects;
    // The vertical leg starts at y 297, 3 px above a's lower wall, but the other leg's near edge
    // is higher up, at 225. The signed length would be -72, so the piece has to be written from
    // its upper end: y 225, height 72.
    EXPECT_EQ(rects, (Rects{{0, 225, 60, 72, false, false}, {0, 165, 153, 60, true, false}}));
}

TEST(Corridors, TrimmedAtCurvedWalls) {
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    const RenderedRoom disc = placed("b", 150, 0, 90, 150, RoomShape::HalfDisc{WallSide::West});
    const auto rects = route(connect("a", "b"), {a, disc}, false).rects;
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 87);
    EXPECT_DOUBLE_EQ(rects[0].w, 66 + DiscGeometry::maxInset(disc, WallSide::West, 45, 30));
    // The disc's curve belongs to an ellipse with half-axes 90 and 75. On row 30, the corridor
    // edge furthest from the centre row 75, the curve is 90 - 90 * 0.8 = 18 px in from the box.
    // The piece grows by that much so that its corner still meets the wall. This fixed number also
    // checks maxInset, which the line above merely repeats.
    EXPECT_NEAR(rects[0].w, 66 + 18, 1e-9);
    const auto doors = LE::layOutConnection(connect("a", "b"), -1, RoomTable({a, disc}), {}).doors;
    // The door sits on the centre line, row 45, where the curve is closer to the box: 30 / 75 =
    // 0.4, and 1 - 0.16 = 0.84.
    EXPECT_NEAR(doors[1].at.x, 150 + 90 - 90 * std::sqrt(0.84), 1e-9);
    // Leaving a half disc through its flat side changes nothing.
    const RenderedRoom flat = placed("a", 0, 0, 90, 90, RoomShape::HalfDisc{WallSide::West});
    EXPECT_EQ(route(connect("a", "b"), {flat, placed("b", 150, 0, 90, 90)}, false).rects,
              (Rects{{87, 30, 66, 30, true, false}}));
}

TEST(Corridors, CorridorBlockedByRoomsInTheWay) {
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    const RenderedRoom b = placed("b", 300, 0, 90, 90);
    const model::Connection c = connect("a", "b");
    std::vector<CorridorRect> pieces;
    // The corridor crosses x 90..300 on rows 30..60, and c stands in the middle of it. Room b
    // isn't in the table; it is handed over separately.
    const RoomTable blocking({a, placed("c", 150, 0, 60, 90)});
    EXPECT_TRUE(LE::corridorHitsAny(c, a, b, blocking, pieces));
    const RoomTable clear({a, placed("c", 150, 200, 60, 90)});
    EXPECT_FALSE(LE::corridorHitsAny(c, a, b, clear, pieces));
    // Its own rooms may be entered by the 3 px inset, not run through.
    EXPECT_FALSE(LE::corridorHitsRoom(c, {{87, 30, 216, 30, true, false}}, a));
    // Starting at x 70, the piece runs 20 px into a, well past the 3 px inset.
    EXPECT_TRUE(LE::corridorHitsRoom(c, {{70, 30, 216, 30, true, false}}, a));
}

TEST(Corridors, PiecesAloneAreThoseOfTheLaidOutCorridor) {
    model::Connection shifted = connect("a", "b");
    shifted.fromDoor.position = 1;
    shifted.toDoor = model::DoorSpec::defaultSpec;
    model::Connection path = connect("a", "b", 2);
    path.path = {seg(WallSide::East, 2), seg(WallSide::South, 3, 1)};
    struct Case {
        const char* name;
        model::Connection connection;
        std::vector<RenderedRoom> rooms;
        bool fixed;
    };
    const std::vector<Case> cases{
        {"straight", connect("a", "b"), {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90)}, false},
        {"z", shifted, {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90)}, false},
        {"l around a room",
         connect("a", "b"),
         {placed("a", 0, 0, 90, 90), placed("b", 150, 61, 90, 90), placed("c", 100, 20, 60, 40)},
         true},
        {"path", path, {placed("a", 0, 0, 90, 90), placed("b", 150, 150, 90, 90)}, false},
        {"disc", connect("a", "b"),
         {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 150, RoomShape::HalfDisc{WallSide::West})},
         false},
        {"circles pinned", connect("a", "b", 2),
         {placed("a", 0, 0, 120, 120, RoomShape::Circular{}), placed("b", 300, 200, 90, 90, RoomShape::Circular{})},
         true},
    };
    for (const Case& c : cases) {
        // The comparison inside route carries no message of its own; the trace names the case when
        // it fails.
        SCOPED_TRACE(c.name);
        // Two empty lists would compare equal, so the pieces must also exist for the comparison to
        // mean anything.
        EXPECT_FALSE(route(c.connection, c.rooms, c.fixed).rects.empty());  // route compares the two
    }
}

TEST(Corridors, TheLaidOutCorridorCarriesTheConnection) {
    model::Connection c = connect("a", "b");
    c.layer = "upper";
    c.fromDoor.doorType = model::DoorType::Locked;
    c.items = {model::RoomFeature::Ladder{model::StairDir::Up, {}, 0}};
    const RoomTable rooms({placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90)});
    // An index other than the -1 used above shows that the number reaches both the corridor and
    // its doors.
    const auto laid = LE::layOutConnection(c, 7, rooms, {});
    const RenderedCorridor& r = laid.corridor;
    EXPECT_EQ(r.index, 7);
    ASSERT_EQ(laid.doors.size(), 2u);
    EXPECT_EQ(laid.doors[0].connectionIndex, 7);
    EXPECT_EQ(r.layer, c.layer);
    // The corridor's door type comes from the from door; this connection sets no other.
    EXPECT_EQ(r.doorType, model::DoorType::Locked);
    EXPECT_EQ(r.features, c.items);
}

} // namespace
} // namespace quorvel::dungeon
