/*
 * Checks the small computations that finished rooms, corridors and walls make from their own pixel
 * data, without running the layout engine. A corridor can turn itself into a room that spans its
 * pieces, which lets a map list both kinds together.
 */
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include "dungeon/layout/LayoutFixtures.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using model::PathSegment;
using model::RoomShape;
using model::WallSide;

RenderedRoom roomAt(double x, double y, double w, double h, RoomShape shape = RoomShape::Rectangular{}) {
    // Rooms built here share the name "r", which the wall test relies on to match roomsAfter.
    return fixtures::placed("r", x, y, w, h, std::move(shape));
}

TEST(RenderedRoom, PolygonWalksTheContourOfACustomRoom) {
    RenderedRoom r = roomAt(60, 30, 60, 30, RoomShape::Custom{});
    r.contour = {PathSegment{WallSide::East, 2, std::nullopt}, PathSegment{WallSide::South, 1, std::nullopt},
                 PathSegment{WallSide::West, 2, std::nullopt}, PathSegment{WallSide::North, 1, std::nullopt}};
    // Each length counts squares of 30 px from the top left corner, and a closed contour yields
    // its first point again at the end.
    const std::vector<Vec2> expected{{60, 30}, {120, 30}, {120, 60}, {60, 60}, {60, 30}};
    EXPECT_EQ(r.polygon(), expected);
}

TEST(RenderedRoom, PolygonPrefersTheOutlineAndIgnoresContoursOfOtherShapes) {
    RenderedRoom r = roomAt(0, 0, 60, 60, RoomShape::Custom{});
    r.contour = {PathSegment{WallSide::East, 2, std::nullopt}};
    r.outline = {{0, 0}, {60, 0}, {0, 60}};
    EXPECT_EQ(r.polygon(), r.outline);
    RenderedRoom rect = roomAt(0, 0, 60, 60);
    rect.contour = r.contour;
    EXPECT_TRUE(rect.polygon().empty());
}

TEST(RenderedCorridor, ToRoomSnapsEdgesNearGridLines) {
    RenderedCorridor c;
    c.index = 3;
    c.layer = "L";
    // Together the pieces span 57 to 183 and 44 to 76. The edges 3 px off a grid line move to 60
    // and 180, giving a width of 120; those 14 px off stay, giving a height of 32.
    c.rects = {CorridorRect{57, 44, 60, 32, true, false}, CorridorRect{100, 44, 83, 32, true, false}};
    const RenderedRoom r = c.toRoom();
    EXPECT_EQ(r.name, "corridor#3");
    EXPECT_EQ(r.label, "");
    EXPECT_EQ(r.x, 60);
    EXPECT_EQ(r.y, 44);
    EXPECT_EQ(r.width, 120);
    EXPECT_EQ(r.height, 32);
    EXPECT_TRUE(r.shape.is<RoomShape::Rectangular>());
    EXPECT_EQ(r.layer, std::optional<std::string>("L"));
    c.index = -2;
    EXPECT_EQ(c.toRoom().name, "corridor#-2");
}

TEST(RenderedMap, AllRoomsAddsCorridorsWithPieces) {
    RenderedMap m;
    m.rooms = {roomAt(0, 0, 30, 30), roomAt(90, 0, 30, 30)};
    m.rooms[1].name = "b";
    RenderedCorridor c0;
    c0.index = 0;
    c0.rects = {CorridorRect{27, 0, 33, 30, true, false}, CorridorRect{60, 0, 33, 30, true, false}};
    RenderedCorridor c2;
    // No pieces are added to this one, so it yields no room in the list.
    c2.index = 2;
    m.corridors = {c0, c2};
    const auto all = m.allRooms();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "r");
    EXPECT_EQ(all[1].name, "b");
    EXPECT_EQ(all[2].name, "corridor#0");
}

TEST(RenderedWall, CutsOnlyRoomsAfterItWhoseEdgeItCrosses) {
    RenderedWall w;
    // The first stretch runs along y = 30 from x = 30 to 60, so it crosses a left edge at 45. A
    // room starting at x = 60 and ending at y = 30 shares just the corner point with it.
    w.points = {{30, 30}, {60, 30}, {60, 60}};
    w.roomsAfter = {"r"};
    EXPECT_FALSE(w.cuts(roomAt(0, 0, 120, 120)));  // wholly inside
    EXPECT_TRUE(w.cuts(roomAt(45, 0, 120, 120)));  // crosses the left edge
    RenderedRoom before = roomAt(45, 0, 120, 120);
    before.name = "other";
    EXPECT_FALSE(w.cuts(before));
    EXPECT_FALSE(w.cuts(roomAt(60, 0, 30, 30)));  // only touches
}

TEST(RenderedFreeCorridor, ClimbsUpUnlessToldOtherwise) {
    RenderedFreeCorridor c;
    EXPECT_TRUE(c.climbsUp());
    c.climb = false;
    EXPECT_FALSE(c.climbsUp());
}

} // namespace
} // namespace quorvel::dungeon
