/*
 * Checks how free corridors become a network of grid squares and edges, and which of their ends
 * get a door. Corridors come from freeCorridor and are put on a map by mapWith, whose result goes
 * to network, layerNetworks or endDoors; mergeEdges and pathEnds are also tested on input of their
 * own. Rooms, pieces and doors are placed in pixels, squares and edges in grid units, 30 pixels to
 * a square. endDoors takes the corridor list beside the map, and a door names its corridor by its
 * index there.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/model/GridPaths.hpp"
#include "quorvel/dungeon/layout/PassagesDetail.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;
using model::GridPos;
using model::WallSide;
using Passages::Edge;
using Edges = std::vector<Edge>;

model::FreeCorridor freeCorridor(std::vector<GridPos> points, int width = 1) {
    model::FreeCorridor c;
    c.path = model::GridPath{std::move(points), width};
    return c;
}

RenderedMap mapWith(const std::vector<model::FreeCorridor>& corridors, std::vector<RenderedRoom> rooms = {}) {
    RenderedMap m;
    m.rooms = std::move(rooms);
    // Each rendered corridor carries its position in the list, so the list handed to endDoors with
    // this map has to be in the same order.
    for (std::size_t i = 0; i < corridors.size(); ++i)
        m.freeCorridors.push_back(RenderedFreeCorridor{corridors[i].path, corridors[i].layer, static_cast<int>(i),
                                                       corridors[i].climb});
    return m;
}

TEST(Passages, NoFreeCorridorsNoNetwork) {
    EXPECT_EQ(Passages::network(mapWith({}, {placed("a", 0, 0, 90, 90)})), Passages::Network{});
    EXPECT_TRUE(Passages::endDoors(mapWith({}, {placed("a", 0, 0, 90, 90)}), {}).empty());
}

TEST(Passages, EachLayerIsLaidOutAgainstItsOwnRooms) {
    // One passage on layer L and one without a layer, both running into a room without a layer.
    model::FreeCorridor upper = freeCorridor({{3, 1}, {5, 1}});
    upper.layer = "L";
    // Room a covers columns 0 to 2, so both passages start right against its east side, the line x
    // = 3.
    const RenderedMap m = mapWith({freeCorridor({{3, 0}, {5, 0}}), upper}, {placed("a", 0, 0, 90, 90)});
    const auto networks = Passages::layerNetworks(m);
    ASSERT_EQ(networks.size(), 2u);
    const Passages::Network& own = networks.at(std::nullopt);
    const Passages::Network& layered = networks.at("L");
    EXPECT_EQ(own.cells, (std::set<GridPos>{{3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(own.roomSides, (Edges{{3, 0, 3, 1}}));
    EXPECT_EQ(layered.cells, (std::set<GridPos>{{3, 1}, {4, 1}, {5, 1}}));
    EXPECT_TRUE(layered.roomSides.empty());  // room a is not on layer L
    EXPECT_EQ(m.passagesOf("L"), Passages::Network{});  // the map's record is the layout's to fill
    // A layer whose squares all lie in rooms gives no entry.
    EXPECT_TRUE(Passages::layerNetworks(mapWith({freeCorridor({{0, 0}, {2, 0}})}, {placed("a", 0, 0, 90, 90)})).empty());
}

TEST(Passages, OneRowAlone) {
    const auto net = Passages::network(mapWith({freeCorridor({{0, 0}, {3, 0}})}));
    EXPECT_EQ(net.cells, (std::set<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // An edge is {x1, y1, x2, y2}. The walls come square by square, each in the order north, east,
    // south, west; a side between two passage squares goes into inner instead, and only once.
    const Edges walls{{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 2, 0}, {1, 1, 2, 1}, {2, 0, 3, 0},
                      {2, 1, 3, 1}, {3, 0, 4, 0}, {4, 0, 4, 1}, {3, 1, 4, 1}};
    EXPECT_EQ(net.walls, walls);
    EXPECT_EQ(net.inner, (Edges{{1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 3, 1}}));
    EXPECT_TRUE(net.roomSides.empty());
    // The ten unit walls join into one run for each side of the strip.
    EXPECT_EQ(Passages::mergeEdges(net.walls), (Edges{{0, 0, 4, 0}, {0, 1, 4, 1}, {0, 0, 0, 1}, {4, 0, 4, 1}}));
}

TEST(Passages, RowRunningIntoARoom) {
    const std::vector<model::FreeCorridor> corridors{freeCorridor({{0, 0}, {3, 0}})};
    const RenderedMap m = mapWith(corridors, {placed("a", 120, 0, 90, 90)});
    const auto net = Passages::network(m);
    EXPECT_EQ(net.roomSides, (Edges{{4, 0, 4, 1}}));
    // A side onto a room is taken out of the walls, so it is found in roomSides alone.
    EXPECT_EQ(std::count(net.walls.begin(), net.walls.end(), Edge{4, 0, 4, 1}), 0);
    const auto doors = Passages::endDoors(m, corridors);
    ASSERT_EQ(doors.size(), 1u);
    // The side onto the room runs from (4,0) to (4,1), so its middle is 4 * 30 = 120 across and 15
    // down. The other end, at square (0,0), meets nothing and gets no door.
    EXPECT_EQ(doors[0].at, (Vec2{120, 15}));
    EXPECT_EQ(doors[0].angle, 90);
    EXPECT_EQ(doors[0].span, 30);
    EXPECT_EQ(doors[0].facing, 1);
    // Corridor 0, with false for the last point of its path rather than the first.
    EXPECT_EQ(doors[0].passageEnd, std::pair(0, false));
    EXPECT_EQ(doors[0].fromRoom, "");
}

TEST(Passages, EndsInsideARoomGetNoDoor) {
    const std::vector<model::FreeCorridor> corridors{freeCorridor({{0, 0}, {4, 0}})};
    const RenderedMap m = mapWith(corridors, {placed("a", 120, 0, 90, 90)});
    // The path's last square belongs to the room and leaves the network, so the corridor ends
    // within the room and not against its wall.
    EXPECT_FALSE(Passages::network(m).cells.contains(GridPos{4, 0}));
    EXPECT_TRUE(Passages::endDoors(m, corridors).empty());
}

TEST(Passages, CorridorsMeetingEndToEndShareOneDoor) {
    std::vector<model::FreeCorridor> corridors{freeCorridor({{0, 0}, {3, 0}}), freeCorridor({{4, 0}, {7, 0}})};
    // Both ends lie on the line x = 4. The one door belongs to the end of corridor 0, which
    // specifies none and so gives Open; the Locked door of corridor 1 does not show.
    corridors[1].fromDoor = model::DoorSpec{std::nullopt, model::DoorType::Locked, model::DoorSwing::Default, 0, false};
    const auto doors = Passages::endDoors(mapWith(corridors), corridors);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0].passageEnd, std::pair(0, false));
    EXPECT_EQ(doors[0].doorType, model::DoorType::Open);
}

TEST(Passages, SidesOntoRoutedCorridorsAreLeftOpen) {
    RenderedMap m = mapWith({freeCorridor({{0, 0}, {0, 2}})});
    RenderedCorridor routed;
    routed.rects = {CorridorRect{30, 30, 90, 30, true, false}};  // squares (1,1) .. (3,1)
    m.corridors = {routed};
    const auto net = Passages::network(m);
    // This side lies between passage square (0,1) and routed square (1,1). It has to be missing
    // from all three lists, or something would be drawn across the opening.
    const Edge side{1, 1, 1, 2};
    EXPECT_EQ(std::count(net.walls.begin(), net.walls.end(), side), 0);
    EXPECT_EQ(std::count(net.roomSides.begin(), net.roomSides.end(), side), 0);
    EXPECT_EQ(std::count(net.inner.begin(), net.inner.end(), side), 0);
}

TEST(Passages, OutlineRoomsCoverOnlyTheSquaresInsideTheOutline) {
    RenderedRoom tri = placed("t", 0, 0, 90, 90, model::RoomShape::Custom{});
    tri.outline = {{0, 0}, {90, 0}, {0, 90}};
    // Square (0,1) is the room's; (1,1) lies in its box but outside the outline.
    const auto net = Passages::network(mapWith({freeCorridor({{0, 1}, {2, 1}})}, {tri}));
    EXPECT_EQ(net.cells, (std::set<GridPos>{{1, 1}, {2, 1}}));
    // The slanted edge of the outline runs through the middle of (1,1). That square borders the
    // room to the north, at (1,0), and to the west, at (0,1); square (2,1) has no side onto it,
    // since (2,0) is not covered either.
    EXPECT_EQ(net.roomSides, (Edges{{1, 1, 2, 1}, {1, 1, 1, 2}}));
}

TEST(Passages, CellsOfPiecesRoundToTheGrid) {
    // A passage down column 0 beside a routed piece: its east sides stay open only onto the squares
    // the piece rounds to.
    const auto eastWalls = [](const CorridorRect& piece) {
        RenderedMap m = mapWith({freeCorridor({{0, 0}, {0, 3}})});
        RenderedCorridor routed;
        routed.rects = {piece};
        m.corridors = {routed};
        Edges east;
        for (const Edge& e : Passages::network(m).walls)
            if (e.x1 == 1 && e.x2 == 1) east.push_back(e);
        // Sorting by row keeps the expected lists independent of the order in which network visits
        // the squares.
        std::sort(east.begin(), east.end(), [](const Edge& a, const Edge& b) { return a.y1 < b.y1; });
        return east;
    };
    // The edges are rounded, not the size: 27 and 93 go to columns 1 and 3, 44 and 76 to rows 1
    // and 3. The piece thus covers rows 1 and 2, and only rows 0 and 3 keep their east wall.
    EXPECT_EQ(eastWalls(CorridorRect{27, 44, 66, 32, true, false}), (Edges{{1, 0, 1, 1}, {1, 3, 1, 4}}));
    // Only 6 wide, the piece has both its left edge, 27, and its right edge, 33, rounded to 1. It
    // covers no square, so the whole wall stays.
    EXPECT_EQ(eastWalls(CorridorRect{27, 44, 6, 32, true, false}),
              (Edges{{1, 0, 1, 1}, {1, 1, 1, 2}, {1, 2, 1, 3}, {1, 3, 1, 4}}));
}

TEST(Passages, MergeEdges) {
    // The gap between y = 2 and y = 3 ends the first run.
    EXPECT_EQ(Passages::mergeEdges({{2, 0, 2, 1}, {2, 1, 2, 2}, {2, 3, 2, 4}}), (Edges{{2, 0, 2, 2}, {2, 3, 2, 4}}));
    // A position repeated in a line starts a second run.
    EXPECT_EQ(Passages::mergeEdges({{0, 5, 1, 5}, {0, 5, 1, 5}, {1, 5, 2, 5}}), (Edges{{0, 5, 1, 5}, {0, 5, 2, 5}}));
}

TEST(Passages, PathEnds) {
    // The repeated first point gives no direction, so the start takes its own from (2,2) to (2,6):
    // the path leaves southwards and its start faces North.
    const auto ends = Passages::pathEnds(model::GridPath{{{2, 2}, {2, 2}, {2, 6}, {5, 6}}, 2});
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[0].atStart);
    EXPECT_EQ(ends[0].side, WallSide::North);
    EXPECT_EQ(ends[0].from, (model::GridPoint{2, 2}));
    EXPECT_EQ(ends[0].to, (model::GridPoint{4, 2}));
    EXPECT_EQ(ends[0].beyond, (std::vector<GridPos>{{2, 1}, {3, 1}}));
    // An end takes in a block as long as the passage is wide, here 2 by 2 squares.
    EXPECT_EQ(ends[0].cells, (std::set<GridPos>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
    EXPECT_EQ(ends[1].side, WallSide::East);
    // The last block covers columns 5 and 6, so its outer side is at x = 7.
    EXPECT_EQ(ends[1].from, (model::GridPoint{7, 6}));
    EXPECT_EQ(ends[1].to, (model::GridPoint{7, 8}));
    // The last argument is the neighbouring point of the path, and the end faces away from it:
    // with the neighbour to the north, it faces South.
    EXPECT_EQ(Passages::makeEnd(1, true, {3, 3}, {3, 1}).side, WallSide::South);
    EXPECT_EQ(Passages::makeEnd(1, true, {3, 3}, {5, 3}).side, WallSide::West);
    // A path whose points all coincide has no direction and therefore no ends.
    EXPECT_TRUE(Passages::pathEnds(model::GridPath{{{1, 1}, {1, 1}}, 1}).empty());
}

TEST(Passages, EndDoorSwings) {
    struct Case {
        model::DoorSwing given, swing;
        std::optional<WallSide> side;
    };
    // An Outside door comes back as an Inside one with its facing turned to -1, while a sliding
    // door keeps its kind and the facing 1.
    const Case cases[] = {{model::DoorSwing::Inside, model::DoorSwing::Inside, WallSide::East},
                          {model::DoorSwing::Outside, model::DoorSwing::Inside, WallSide::West},
                          {model::DoorSwing::SlideLeft, model::DoorSwing::SlideLeft, std::nullopt}};
    for (const Case& c : cases) {
        std::vector<model::FreeCorridor> corridors{freeCorridor({{0, 0}, {3, 0}})};
        corridors[0].toDoor = model::DoorSpec{std::nullopt, model::DoorType::Closed, c.given, 0, true};
        corridors[0].layer = "deep";
        const auto doors = Passages::endDoors(mapWith(corridors, {placed("a", 120, 0, 90, 90)}), corridors);
        ASSERT_EQ(doors.size(), 1u);
        EXPECT_EQ(doors[0].swing, c.swing);
        EXPECT_EQ(doors[0].facing, c.side == WallSide::West ? -1 : 1);
        EXPECT_EQ(doors[0].doorType, model::DoorType::Closed);
        EXPECT_TRUE(doors[0].doubleLeaf);
        EXPECT_EQ(doors[0].layer, std::optional<std::string>("deep"));
    }
}

TEST(Passages, AHugeRoomBesideAShortRouteIsCheap) {
    // Squares are tested against the room's geometry, never listed.
    const std::vector<model::FreeCorridor> corridors{freeCorridor({{-3, 0}, {-1, 0}})};
    // The room spans 10^6 by 2 * 10^6 squares, so a list of them would not be practical.
    const RenderedMap m = mapWith(corridors, {placed("big", 0, -3.0e7, 3.0e7, 6.0e7)});
    const auto net = Passages::network(m);
    EXPECT_EQ(net.cells.size(), 3u);
    EXPECT_EQ(net.roomSides, (Edges{{0, 0, 0, 1}}));
    EXPECT_EQ(Passages::endDoors(m, corridors).size(), 1u);
}

} // namespace
} // namespace quorvel::dungeon
