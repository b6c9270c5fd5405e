/*
 * Checks where doors stand, which way they face, and where a wall still has room for an item.
 * Connection doors come from laying out a connection between placed rooms, free doors from their
 * two grid points alone, and doors on disc-shaped rooms are then moved onto the curve. The search
 * for a free spot reads finished doors, so it depends on their position, angle and span agreeing
 * with the wall they stand in. Its result is compared with a plain stepping search over seeded
 * random rooms.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/support/Rng.hpp"
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;
using model::DoorSwing;
using model::DoorType;
using model::RoomShape;
using model::WallSide;
namespace LE = LayoutEngine;

// Lays out one connection with index -1, the value its doors then carry as their connection index;
// the rooms stay alive for the whole call.
std::vector<RenderedDoor> doorsOf(const model::Connection& c, const std::vector<RenderedRoom>& rooms) {
    return LE::layOutConnection(c, -1, RoomTable(rooms), {}).doors;
}

TEST(Doors, SideBySideRooms) {
    model::Connection c = connect("a", "b");
    c.fromDoor = model::DoorSpec{std::nullopt, DoorType::Secret, DoorSwing::SlideLeft, 0, true};
    c.layer = "L";
    const auto d = doorsOf(c, {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90)});
    ASSERT_EQ(d.size(), 2u);
    for (const RenderedDoor& door : d) {
        // Without a to door both ends take the from door's look.
        EXPECT_EQ(door.doorType, DoorType::Secret);
        EXPECT_EQ(door.swing, DoorSwing::SlideLeft);
        EXPECT_TRUE(door.doubleLeaf);
        // Angle 90 is a door in a vertical wall, 0 one in a horizontal wall.
        EXPECT_EQ(door.angle, 90);
        EXPECT_EQ(door.span, 30);
        EXPECT_EQ(door.fromRoom, "a");
        EXPECT_EQ(door.toRoom, "b");
        EXPECT_EQ(door.layer, c.layer);
        EXPECT_EQ(door.connectionIndex, -1);
        EXPECT_EQ(door.freeDoorIndex, -1);
        EXPECT_FALSE(door.passageEnd);
    }
    EXPECT_EQ(d[0].at, (Vec2{90, 45}));
    // The sign of facing points along the crossing axis into the door's own room: -1 goes left
    // into a, +1 right into b.
    EXPECT_EQ(d[0].facing, -1);
    EXPECT_EQ(d[1].at, (Vec2{150, 45}));
    EXPECT_EQ(d[1].facing, 1);
    const RoomTable rooms({placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90)});
    EXPECT_EQ(LE::layOutConnection(c, 4, rooms, {}).doors[1].connectionIndex, 4);
}

TEST(Doors, FacingByHeading) {
    struct Case {
        RenderedRoom b;
        double angle, fromFacing, toFacing;
        Vec2 from, to;
    };
    // Room a stays put while b moves around it, so the facing signs swap with the heading: going
    // West, a's door sits at x = 0 and faces +1 into a, while b's door at x = -60 faces -1.
    const RenderedRoom a = placed("a", 0, 0, 90, 90);
    const Case cases[] = {
        {placed("b", -150, 0, 90, 90), 90, 1, -1, {0, 45}, {-60, 45}},    // West
        {placed("b", 0, 150, 90, 90), 0, -1, 1, {45, 90}, {45, 150}},     // South
        {placed("b", 0, -150, 90, 90), 0, 1, -1, {45, 0}, {45, -60}},     // North
        {placed("b", 0, 0, 90, 90), 90, -1, 1, {90, 45}, {0, 45}},        // exactly level: as East
    };
    for (const Case& c : cases) {
        const auto d = doorsOf(connect("a", "b"), {a, c.b});
        EXPECT_EQ(d[0].angle, c.angle);
        EXPECT_EQ(d[0].facing, c.fromFacing);
        EXPECT_EQ(d[1].facing, c.toFacing);
        EXPECT_EQ(d[0].at, c.from);
        EXPECT_EQ(d[1].at, c.to);
    }
}

TEST(Doors, ToDoorHasItsOwnLook) {
    model::Connection c = connect("a", "b");
    c.toDoor = model::DoorSpec{std::nullopt, DoorType::Locked, DoorSwing::Outside, 0, false};
    const auto d = doorsOf(c, {placed("a", 0, 0, 90, 90), placed("b", 150, 0, 90, 90)});
    // The look is handed on in one direction only: a to door does not change the from end, which
    // keeps the default Open.
    EXPECT_EQ(d[0].doorType, DoorType::Open);
    EXPECT_EQ(d[1].doorType, DoorType::Locked);
    EXPECT_EQ(d[1].swing, DoorSwing::Outside);
}

TEST(Doors, PathDoorsAtThePathEnds) {
    model::Connection c = connect("a", "b", 2);
    c.path = {seg(WallSide::West, 2), seg(WallSide::South, 3, 1)};
    const auto d = doorsOf(c, {placed("a", 300, 0, 90, 90), placed("b", 150, 200, 90, 90)});
    // The door is centred on y = 30 and not on the wall's middle at 45, so its 60 px cover y 0 to
    // 60, two whole cells.
    EXPECT_EQ(d[0].at, (Vec2{300, 30}));
    EXPECT_EQ(d[0].angle, 90);
    EXPECT_EQ(d[0].facing, 1);
    EXPECT_EQ(d[0].span, 60);  // the connection's width, also where a segment has its own
    // The last segment runs South and enters b through its top wall, hence angle 0 here against 90
    // at the start.
    EXPECT_EQ(d[1].angle, 0);
    EXPECT_EQ(d[1].at.y, 200);
    EXPECT_EQ(d[1].facing, 1);
    EXPECT_EQ(d[1].span, 60);
}

TEST(Doors, DoorsMoveOntoCurvedWallsOnly) {
    const RenderedRoom disc = placed("b", 150, 0, 90, 150, RoomShape::HalfDisc{WallSide::West});
    RenderedDoor door;
    door.at = {150, 45};
    door.angle = 90;
    // The ellipse is centred on (240, 75) with radii 90 and 75. At y = 45 the inset is 90 * (1 -
    // sqrt(1 - 0.4 * 0.4)), about 7.5, so the door ends up near x = 157.5.
    EXPECT_NEAR(LE::doorAtDisc(door, disc).at.x, 150 + DiscGeometry::wallInset(disc, WallSide::West, 45), 1e-12);
    EXPECT_GT(LE::doorAtDisc(door, disc).at.x, 150);
    door.at = {240, 45};  // the flat side
    EXPECT_EQ(LE::doorAtDisc(door, disc).at, door.at);
    door.at = {150, 45};
    door.angle = 0;  // wrong orientation for that wall
    EXPECT_EQ(LE::doorAtDisc(door, disc).at, door.at);
}

TEST(Doors, FreeDoors) {
    model::FreeDoor f{{2, 3}, {2, 5}, DoorType::Closed, DoorSwing::Default, std::nullopt, "L", true};
    RenderedDoor d = LE::layOutFreeDoor(f);
    // The door is centred between its grid points: x = 2 * 30, y = (3 + 5) / 2 * 30 = 120.
    EXPECT_EQ(d.at, (Vec2{60, 120}));
    EXPECT_EQ(d.angle, 90);
    EXPECT_EQ(d.span, 60);
    EXPECT_EQ(d.facing, 1);
    EXPECT_EQ(d.doorType, DoorType::Closed);
    EXPECT_EQ(d.fromRoom, "");
    EXPECT_EQ(d.connectionIndex, -1);
    // Laying out a free door leaves its index at -1; numberFreeDoor below gives the same door its
    // number.
    EXPECT_EQ(d.freeDoorIndex, -1);
    EXPECT_TRUE(d.doubleLeaf);
    f.swingSide = WallSide::West;
    EXPECT_EQ(LE::layOutFreeDoor(f).facing, -1);
    f.swingSide = WallSide::North;
    // The sign depends on the side alone: North gives -1 even though this door stands in a
    // vertical line.
    EXPECT_EQ(LE::layOutFreeDoor(f).facing, -1);
    f.swingSide = WallSide::East;
    EXPECT_EQ(LE::layOutFreeDoor(f).facing, 1);
    f.to = {5, 4};  // differs in both: measured along x
    d = LE::numberFreeDoor(f, 3);
    EXPECT_EQ(d.angle, 0);
    // Columns 2 to 5 make 3 * 30 = 90; the one row of difference adds nothing.
    EXPECT_EQ(d.span, 90);
    EXPECT_EQ(d.freeDoorIndex, 3);
}

// The point is the middle of the door, which covers half the span to either side of it.
RenderedDoor doorAt(double x, double y, double angle, double span) {
    RenderedDoor d;
    d.at = {x, y};
    d.angle = angle;
    d.span = span;
    return d;
}

TEST(Doors, FreeSpotOnWall) {
    const RenderedRoom r = placed("r", 0, 0, 120, 90);
    EXPECT_EQ(LE::freeSpotOnWall(r, WallSide::North, {}, 30), 60);
    // The door covers 45 to 75, so a 30 px item fits centred at 30 or at 90. Both are equally far
    // from the middle, and the tie goes to the right.
    EXPECT_EQ(LE::freeSpotOnWall(r, WallSide::North, {doorAt(60, 0, 0, 30)}, 30), 90);
    // A door in another wall, or standing the wrong way, is ignored.
    EXPECT_EQ(LE::freeSpotOnWall(r, WallSide::North, {doorAt(60, 90, 0, 30), doorAt(60, 0, 90, 30)}, 30), 60);
    // No room at all: the middle.
    EXPECT_EQ(LE::freeSpotOnWall(r, WallSide::North, {doorAt(60, 0, 0, 120)}, 30), 60);
    // Here 90 would run past the wall's end, so the search settles on the other side of the door.
    EXPECT_EQ(LE::freeSpotOnWall(r, WallSide::East, {doorAt(120, 60, 90, 30)}, 30), 30);
    // A door on 30 to 60 leaves 30 px at each end, too little for the item plus the 4 px kept
    // clear at the corners, so the middle comes back although it is taken.
    EXPECT_EQ(LE::freeSpotOnWall(r, WallSide::East, {doorAt(120, 45, 90, 30)}, 30), 45);
    // The door that moved the spot to 90 in the rectangular room has no effect in a circular one.
    EXPECT_EQ(LE::freeSpotOnWall(placed("c", 0, 0, 120, 90, RoomShape::Circular{}), WallSide::North,
                                 {doorAt(60, 0, 0, 30)}, 30),
              60);
}

TEST(Doors, FreeSpotOnAVeryLongWallIsFoundDirectly) {
    const RenderedRoom r = placed("r", 0, 0, 3.0e9, 90);
    std::vector<RenderedDoor> doors;
    for (int i = -20; i <= 20; ++i) doors.push_back(doorAt(1.5e9 + i * 30, 0, 0, 30));
    const double spot = LE::freeSpotOnWall(r, WallSide::North, doors, 30);
    // The doors touch and cover 615 px to either side of the middle, so the nearest centre for a
    // 30 px item is 630 to the right.
    EXPECT_EQ(spot, 1.5e9 + 21 * 30 - 15 + 15 + 0);  // first clear spot right of the run of doors
}

// The wall stepped 5 px at a time, as the candidates are defined.
double steppedSpot(const RenderedRoom& room, WallSide side, const std::vector<RenderedDoor>& doors, double item) {
    const bool h = side == WallSide::North || side == WallSide::South;
    const double start = h ? room.x : room.y, end = h ? room.x + room.width : room.y + room.height;
    const double mid = (start + end) / 2;
    const double line = side == WallSide::North ? room.y
                        : side == WallSide::South ? room.y + room.height
                        : side == WallSide::West  ? room.x
                                                  : room.x + room.width;
    std::vector<std::pair<double, double>> open;
    for (const RenderedDoor& d : doors) {
        const double along = h ? d.at.x : d.at.y, across = h ? d.at.y : d.at.x;
        // A door on a curved wall stands on the arc, so the wall line is shifted by the inset at
        // the door's own position before the two are compared.
        const double inset = DiscGeometry::wallInset(room, side, along);
        const double wl = (side == WallSide::North || side == WallSide::West) ? line + inset : line - inset;
        // The 1 px tolerance absorbs rounding in the door's position, while the angle must match
        // exactly.
        if (std::abs(across - wl) < 1 && start <= along && along <= end && d.angle == (h ? 0.0 : 90.0))
            open.emplace_back(along - d.span / 2, along + d.span / 2);
    }
    for (int k = 0; 5 * k <= (end - start) / 2; ++k) {
        // Right before left at each distance; this order decides ties and has to match
        // freeSpotOnWall.
        for (double x : {mid + 5 * k, mid - 5 * k}) {
            bool ok = x - item / 2 >= start + 4 && x + item / 2 <= end - 4;
            // Touching a door is allowed, overlapping it is not.
            for (const auto& [lo, hi] : open) ok = ok && (x + item / 2 <= lo || x - item / 2 >= hi);
            if (ok) return x;
        }
    }
    // Nothing fits, so the caller gets the middle and cannot tell it from a free one.
    return mid;
}

TEST(Doors, FreeSpotMatchesSteppingAlongTheWall) {
    support::Rng rng(99);
    for (int trial = 0; trial < 3000; ++trial) {
        const double w = 30.0 * (1 + rng.nextInt(12)), h = 30.0 * (1 + rng.nextInt(12));
        // Circular is left out because steppedSpot has no special case for it, whereas
        // freeSpotOnWall returned the middle there despite a door.
        const RoomShape shapes[] = {RoomShape::Rectangular{}, RoomShape::HalfDisc{WallSide::North},
                                    RoomShape::QuarterDisc{model::Corner::BottomRight}};
        const RenderedRoom r = placed("r", 30.0 * rng.nextInt(5) - 60, 30.0 * rng.nextInt(5), w, h, shapes[rng.nextInt(3)]);
        const WallSide side = model::wallSideValues[static_cast<std::size_t>(rng.nextInt(4))];
        const bool horizontal = side == WallSide::North || side == WallSide::South;
        std::vector<RenderedDoor> doors;
        const int n = rng.nextInt(6);
        for (int i = 0; i < n; ++i) {
            // Reaching 10 px past both ends yields some doors beyond the wall, which both searches
            // must ignore.
            const double along = (horizontal ? r.x : r.y) + rng.between(-10, (horizontal ? w : h) + 10);
            const double line = side == WallSide::North ? r.y
                                : side == WallSide::South ? r.y + h
                                : side == WallSide::West  ? r.x
                                                          : r.x + w;
            const double inset = DiscGeometry::wallInset(r, side, along);
            const double across = (side == WallSide::North || side == WallSide::West) ? line + inset : line - inset;
            // A quarter of the spans are arbitrary, so door edges also fall off the 5 px steps.
            const double span = rng.nextInt(4) == 0 ? rng.between(0, 70) : 30.0 * (1 + rng.nextInt(2));
            doors.push_back(horizontal ? doorAt(along, across, 0, span) : doorAt(across, along, 90, span));
        }
        const double item = rng.nextInt(3) == 0 ? rng.between(1, 60) : 30.0;
        // Exact equality holds only while both searches build candidates from the middle in the
        // same way; the fixed seed lets a reported trial be repeated.
        ASSERT_EQ(LE::freeSpotOnWall(r, side, doors, item), steppedSpot(r, side, doors, item)) << "trial " << trial;
    }
}

} // namespace
} // namespace quorvel::dungeon
