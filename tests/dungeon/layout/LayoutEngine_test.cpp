/*
 * Runs LayoutEngine::layout on small map descriptions and checks the RenderedMap it returns.
 * Descriptions count in grid squares, while rooms, doors, walls and bounds come back in pixels at
 * 30 to a square, with 20 pixels left around the outermost geometry. Most tests pin rooms or use
 * extras alone so that the numbers can be worked out by hand; the rest compare two layouts, or a
 * layout with the helpers it should agree with. Rendered lists can be shorter than the described
 * ones, so elements refer to their source by index.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/model/GridPaths.hpp"
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/LayerSelection.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/dungeon/layout/Passages.hpp"
#include "quorvel/dungeon/layout/PictureExtent.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;
using model::GridPos;
using model::WallSide;
namespace LE = LayoutEngine;

// Builds a map whose rooms and connections are given outright. Notes, extras and the remaining
// header settings keep their defaults, and tests set them on the returned map before laying it
// out.
model::DungeonMap manual(std::vector<model::Room> rooms, std::vector<model::Connection> cs = {},
                       model::MapType type = model::MapType::Dungeon) {
    model::DungeonMap m;
    m.meta.mapType = type;
    m.source = model::DungeonMapSource::Manual{std::move(rooms), std::move(cs)};
    return m;
}

TEST(LayoutEngine, EmptyMapsKeepTheDefaultBounds) {
    const RenderedMap d = LE::layout(manual({}));
    EXPECT_EQ(d, withPicture(LE::EmptyRenderedMap));
    // The picture leaves 60 pixels on every side of the default box: 400 + 2 * 60 = 520 and 300 +
    // 2 * 60 = 420.
    EXPECT_EQ(d.picture, (PixelBox{-60, -60, 520, 420}));
    EXPECT_EQ(d.width, 400);
    EXPECT_EQ(d.height, 300);
    // With no labels or background set in the header, the map type decides them.
    const RenderedMap b = LE::layout(manual({}, {}, model::MapType::Building));
    EXPECT_EQ(b.labelStyle, model::LabelStyle::Inline);
    EXPECT_EQ(b.background, model::BackgroundStyle::Plain);
    EXPECT_EQ(b.mapType, model::MapType::Building);
    // Having nothing to draw must not lose the header: its settings are carried into the default
    // box.
    model::DungeonMap withHeader = manual({});
    withHeader.meta.labels = model::LabelStyle::Hidden;
    withHeader.meta.background = model::BackgroundStyle::ShadowEdge;
    withHeader.meta.compass = model::Compass{model::Corner::BottomLeft, 30};
    withHeader.meta.scale = model::MapScale{5, "ft", model::Corner::TopLeft};
    withHeader.meta.coords = true;
    const RenderedMap h = LE::layout(withHeader);
    EXPECT_EQ(h.labelStyle, model::LabelStyle::Hidden);
    EXPECT_EQ(h.background, model::BackgroundStyle::ShadowEdge);
    EXPECT_EQ(h.compass, withHeader.meta.compass);
    EXPECT_EQ(h.scale, withHeader.meta.scale);
    EXPECT_TRUE(h.coords);
}

TEST(LayoutEngine, BoundsOfASingleRoom) {
    const RenderedMap m = LE::layout(manual({room("r", 4, 3, GridPos{0, 0})}));
    ASSERT_EQ(m.rooms.size(), 1u);
    EXPECT_EQ(m.rooms[0].x, 0);
    EXPECT_EQ(m.rooms[0].label, "r");
    // The room covers 4 * 30 = 120 by 3 * 30 = 90 pixels, and the margin of 20 on both sides makes
    // 160 by 130.
    EXPECT_EQ(m.x, -20);
    EXPECT_EQ(m.y, -20);
    EXPECT_EQ(m.width, 160);
    EXPECT_EQ(m.height, 130);
}

// Connection 1 names an unknown room and connection 3 joins a room to itself, so neither is
// routed. The survivors keep their place in the description, so a corridor's index can differ from
// its position in the list.
TEST(LayoutEngine, SkippedConnectionsKeepTheirNumbers) {
    const RenderedMap m = LE::layout(manual({room("a", 2, 2), room("b", 2, 2), room("c", 2, 2)},
                                            {connect("a", "b"), connect("a", "nowhere"), connect("b", "c"),
                                             connect("c", "c")}));
    ASSERT_EQ(m.corridors.size(), 2u);
    EXPECT_EQ(m.corridors[0].index, 0);
    EXPECT_EQ(m.corridors[1].index, 2);
    // Each routed corridor adds two doors, its from end before its to end, so doors 2 and 3 belong
    // to connection 2.
    ASSERT_EQ(m.doors.size(), 4u);
    EXPECT_EQ(m.doors[0].connectionIndex, 0);
    EXPECT_EQ(m.doors[2].connectionIndex, 2);
    EXPECT_EQ(m.doors[3].connectionIndex, 2);
    EXPECT_EQ(m.doors[3].toRoom, "c");
}

// Kept notes stay in order here and hold the rendered room itself, not just its name, which is why
// the comparison is with a whole room.
TEST(LayoutEngine, NotesOfMissingRoomsAreDropped) {
    model::DungeonMap m = manual({room("a", 2, 2)});
    m.notes = {{"a", WallSide::North, "one"}, {"ghost", WallSide::East, "lost"}, {"a", WallSide::South, "two"}};
    const RenderedMap r = LE::layout(m);
    ASSERT_EQ(r.notes.size(), 2u);
    EXPECT_EQ(r.notes[0].text, "one");
    EXPECT_EQ(r.notes[1].text, "two");
    EXPECT_EQ(r.notes[1].room, r.rooms[0]);
    EXPECT_EQ(r.notes[1].side, WallSide::South);
}

// The layout hands the renderer every note in its box and the picture around them, and a choice of
// layers settles them again for what is left.
TEST(LayoutEngine, NotesAndThePictureAreSettledAgainForAChoiceOfLayers) {
    model::Room b = room("b", 2, 2);
    b.layer = "B";
    model::DungeonMap description = manual({room("a", 2, 2), b});
    description.meta.labels = model::LabelStyle::Legend;
    description.notes = {{"b", WallSide::North, "far above"}, {"a", WallSide::South, "below"}};
    const RenderedMap laid = LE::layout(description);
    ASSERT_EQ(laid.notes.size(), 2u);
    // The note described second comes first once the notes are settled, so a note's position in
    // this list is no index into the description.
    EXPECT_EQ(laid.notes[0].text, "below");
    EXPECT_EQ(laid, withPicture(laid));
    // The legend takes 14 pixels for each room and 14 more: 14 * 3 for two rooms, 14 * 2 when only
    // a is left.
    EXPECT_EQ(laid.plan.height, static_cast<std::int64_t>(laid.height + 120 + 14 * 3 + 30));

    const RenderedMap onlyA = filterLayers(laid, {});
    ASSERT_EQ(onlyA.notes.size(), 1u);
    EXPECT_EQ(onlyA.plan.height, static_cast<std::int64_t>(laid.height + 120 + 14 * 2 + 30));
    // Settling an already settled map changes nothing, so equality shows that filterLayers has
    // done it.
    EXPECT_EQ(onlyA, withPicture(onlyA));
}

// Without rooms the bounds come from the extras and the default 400 by 300 box plays no part. The
// wall runs from 0 to 60 along y = 0, giving 60 + 40 = 100 by 0 + 40 = 40.
TEST(LayoutEngine, ExtrasAloneGiveTheBounds) {
    model::DungeonMap m = manual({});
    m.extras.walls = {model::ThickWall{{{0, 0}, {2, 0}}, std::nullopt, std::nullopt, 0}};
    const RenderedMap r = LE::layout(m);
    EXPECT_EQ(r.x, -20);
    EXPECT_EQ(r.y, -20);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.height, 40);
    ASSERT_EQ(r.walls.size(), 1u);
    EXPECT_EQ(r.walls[0].points, (std::vector<Vec2>{{0, 0}, {60, 0}}));

    model::DungeonMap d = manual({});
    d.extras.doors = {model::FreeDoor{{1, 0}, {1, 2}, {}, {}, {}, {}, false}};
    const RenderedMap rd = LE::layout(d);
    // An upright door at x = 30 has no width of its own, so the box starts at 30 - 20 = 10 and is
    // 40 wide.
    EXPECT_EQ(rd.x, 10);
    EXPECT_EQ(rd.y, -20);
    EXPECT_EQ(rd.width, 40);
    EXPECT_EQ(rd.height, 100);
}

TEST(LayoutEngine, ExtrasWidenTheRoomBounds) {
    model::DungeonMap m = manual({room("r", 4, 3, GridPos{0, 0})});
    m.extras.stairways = {model::Stairway{{{10, 10}, {11, 10}, {11, 11}}, WallSide::East, std::nullopt}};
    const RenderedMap r = LE::layout(m);
    EXPECT_EQ(r.x, -20);
    // The left edge still comes from the room at 0 and the right one from the stairway at 11 * 30
    // = 330, with 20 added on each side.
    EXPECT_EQ(r.width, 330 + 20 + 20);
    EXPECT_EQ(r.height, 330 + 20 + 20);
    EXPECT_EQ(r.stairways[0].points[2], (Vec2{330, 330}));
    EXPECT_EQ(r.stairways[0].up, WallSide::East);
}

TEST(LayoutEngine, LayersInOrderAndOpacities) {
    std::vector<model::Room> rooms{room("a", 2, 2), room("b", 2, 2)};
    rooms[0].layer = "A";
    rooms[1].layer = "B";
    model::DungeonMap m = manual(rooms);
    m.extras.layers = {{"B", 0.5}, {"B", 0.8}};
    m.extras.walls = {model::ThickWall{{{0, 0}, {2, 0}, {2, 2}}, "C", std::nullopt, 0}};
    const RenderedMap r = LE::layout(m);
    // Declared layers lead, listed once however often they are declared; layers found only on
    // elements follow, here the room's A before the wall's C.
    EXPECT_EQ(r.layers, (std::vector<std::string>{"B", "A", "C"}));
    // The later declaration of B wins, and layers that are never declared get no opacity entry.
    EXPECT_EQ(r.layerOpacity, (std::map<std::string, double>{{"B", 0.8}}));
}

TEST(LayoutEngine, WallsKnowTheRoomsAfterThem) {
    model::DungeonMap m = manual({room("a", 2, 2), room("b", 2, 2), room("c", 2, 2)});
    // The last field counts the rooms described before the wall: 1 leaves b and c after it, while
    // 7 is beyond the three rooms and leaves none.
    m.extras.walls = {model::ThickWall{{{0, 0}, {1, 0}, {1, 1}}, std::nullopt, std::nullopt, 1},
                      model::ThickWall{{{0, 0}, {1, 0}, {1, 1}}, std::nullopt, std::nullopt, 7}};
    const RenderedMap r = LE::layout(m);
    EXPECT_EQ(r.walls[0].roomsAfter, (std::set<std::string>{"b", "c"}));
    EXPECT_TRUE(r.walls[1].roomsAfter.empty());
    EXPECT_EQ(r.walls[1].index, 1);

    // In a generated map the walls have no place among described rooms, so the set stays empty
    // even with a count of 1.
    model::DungeonMap g;
    g.source = model::DungeonMapSource::Generated{4, std::nullopt, 5};
    g.extras.walls = m.extras.walls;
    const RenderedMap rg = LE::layout(g);
    EXPECT_TRUE(rg.walls[0].roomsAfter.empty());
}

// Corridors, doors and stairways are each counted from 0, whatever their layer. A free door keeps
// -1 as its connection index, which tells it from a corridor's door.
TEST(LayoutEngine, ExtrasAreNumberedInTheirOwnLists) {
    model::DungeonMap m = manual({room("a", 2, 2)});
    model::FreeCorridor fc;
    fc.path = model::GridPath{{{10, 10}, {12, 10}}, 1};
    fc.climb = false;
    m.extras.corridors = {fc, fc};
    m.extras.doors = {model::FreeDoor{{20, 0}, {21, 0}, {}, {}, {}, "L", false}, model::FreeDoor{{20, 5}, {21, 5}, {}, {}, {}, {}, false}};
    m.extras.stairways = {model::Stairway{{{5, 5}, {6, 6}}, WallSide::North, {}}};
    const RenderedMap r = LE::layout(m);
    ASSERT_EQ(r.freeCorridors.size(), 2u);
    EXPECT_EQ(r.freeCorridors[1].index, 1);
    EXPECT_EQ(r.freeCorridors[1].climb, std::optional<bool>(false));
    EXPECT_EQ(r.freeCorridors[1].path, fc.path);
    EXPECT_EQ(r.stairways[0].index, 0);
    ASSERT_EQ(r.doors.size(), 2u);
    EXPECT_EQ(r.doors[0].freeDoorIndex, 0);
    EXPECT_EQ(r.doors[1].freeDoorIndex, 1);
    EXPECT_EQ(r.doors[1].connectionIndex, -1);
    EXPECT_EQ(r.layers, (std::vector<std::string>{"L"}));
}

TEST(LayoutEngine, PassageEndDoorsComeLast) {
    model::DungeonMap m = manual({room("a", 3, 3, GridPos{0, 0}), room("b", 3, 3, GridPos{6, 0})}, {connect("a", "b")});
    model::FreeCorridor fc;
    fc.path = model::GridPath{{{1, 6}, {1, 3}}, 1};  // from below up to room a
    m.extras.corridors = {fc};
    m.extras.doors = {model::FreeDoor{{20, 0}, {21, 0}, {}, {}, {}, {}, false}};
    const RenderedMap r = LE::layout(m);
    ASSERT_EQ(r.doors.size(), 4u);
    EXPECT_EQ(r.doors[0].connectionIndex, 0);
    EXPECT_EQ(r.doors[2].freeDoorIndex, 0);
    // The pair names free corridor 0 and, with false, the end at the path's last point (1, 3),
    // which touches the underside of room a. The door sits at the middle of column 1, x = 45, on
    // the room's edge at y = 90.
    EXPECT_EQ(r.doors[3].passageEnd, std::pair(0, false));
    EXPECT_EQ(r.doors[3].at, (Vec2{45, 90}));
    // The passages are laid out with the rest, layer by layer as they are drawn.
    ASSERT_EQ(r.passages.size(), 1u);
    EXPECT_EQ(r.passages, Passages::layerNetworks(r));
    // The path covers rows 3 to 6 of column 1, both ends included.
    EXPECT_EQ(r.passagesOf(std::nullopt).cells.size(), 4u);
}

TEST(LayoutEngine, GeneratedMapsAreExpanded) {
    model::DungeonMap g;
    g.source = model::DungeonMapSource::Generated{8, std::string("cave"), std::nullopt};
    const RenderedMap r = LE::layout(g);
    // Leaving the last field unset must give the same rooms as passing 42 here. The final
    // comparison then shows that a generated map is laid out just like its expansion given by
    // hand.
    const auto expanded = dungeon::DungeonGenerator::generate(8, 42);
    EXPECT_EQ(r.rooms.size(), expanded.rooms.size());
    EXPECT_EQ(r.corridors.size(), expanded.connections.size());
    EXPECT_EQ(r.rooms[0].name, "entrance");
    EXPECT_EQ(r, LE::layout(manual(expanded.rooms, expanded.connections)));
}

// Zero and negative values are raised to one square, 30 pixels; otherwise rooms and corridor
// pieces could come out empty or with negative sizes.
TEST(LayoutEngine, SizesAndWidthsBelowOneSquareAreTakenAsOne) {
    std::vector<model::Room> rooms{room("a", 0, -3), room("b", 2, 2)};
    const RenderedMap r = LE::layout(manual(rooms, {connect("a", "b", 0), connect("b", "a", -2)}));
    for (const RenderedRoom& room : r.rooms) {
        EXPECT_GT(room.width, 0);
        EXPECT_GT(room.height, 0);
    }
    EXPECT_EQ(r.rooms[0].width, 30);
    for (const RenderedDoor& d : r.doors) EXPECT_EQ(d.span, 30);
    for (const RenderedCorridor& c : r.corridors)
        for (const CorridorRect& p : c.rects) {
            EXPECT_GT(p.w, 0);
            EXPECT_GT(p.h, 0);
        }
}

// The door's centre is at, and each end lies half the span away along the angle: with 60 at 90
// degrees, 30 pixels above and below (30, 30).
TEST(LayoutEngine, DoorEnds) {
    RenderedDoor d;
    d.at = {30, 30};
    d.span = 60;
    d.angle = 90;
    EXPECT_EQ(LE::doorEnds(d), (std::array<Vec2, 2>{Vec2{30, 0}, Vec2{30, 60}}));
    d.angle = 0;
    EXPECT_EQ(LE::doorEnds(d), (std::array<Vec2, 2>{Vec2{0, 30}, Vec2{60, 30}}));
}

TEST(LayoutEngine, FreeCorridorBoundsAreThoseOfTheirOutline) {
    // The cases cover bends, a single point, a repeated point with width 0, and a wide path
    // reaching negative coordinates.
    const std::vector<model::GridPath> paths{{{{0, 0}, {5, 0}, {5, 4}, {2, 4}}, 2}, {{{3, 3}}, 1}, {{{1, 1}, {1, 1}}, 0},
                                           {{{4, 0}, {4, -6}, {0, -6}, {0, -2}}, 3}};
    for (const model::GridPath& path : paths) {
        model::DungeonMap m = manual({});
        model::FreeCorridor fc;
        fc.path = path;
        m.extras.corridors = {fc};
        const RenderedMap r = LE::layout(m);
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        // The path's points alone would miss the corridor's width. The single point (3, 3) covers
        // pixels 90 to 120, so the box starts at 70 and is 70 wide.
        for (const model::GridPoint& p : model::GridPaths::outline(model::GridPaths::cells(path))) {
            x0 = std::min(x0, p.x * 30 - 20);
            x1 = std::max(x1, p.x * 30 + 20);
            y0 = std::min(y0, p.y * 30 - 20);
            y1 = std::max(y1, p.y * 30 + 20);
        }
        EXPECT_EQ(r.x, x0);
        EXPECT_EQ(r.y, y0);
        EXPECT_EQ(r.width, x1 - x0);
        EXPECT_EQ(r.height, y1 - y0);
    }
}

// Two behaviours built as they are defined, though they can give a poor picture.
TEST(LayoutEngine, LeftoverRoomsAreMeasuredFromTheLargestCentre) {
    const RenderedMap r = LE::layout(manual({room("a", 20, 2), room("b", 1, 1)}));
    const RenderedRoom& a = r.rooms[0];
    const RenderedRoom& b = r.rooms[1];
    // With its centre at 200, the one-square room b spans 185 to 215, well within the 600 pixels
    // of a.
    EXPECT_EQ(b.x + b.width / 2, 200);
    EXPECT_TRUE(b.x > a.x && b.x + b.width < a.x + a.width);  // b lands inside the wide room a
}

TEST(LayoutEngine, BoundsCountRoomsNotRoutedCorridors) {
    model::Connection c = connect("a", "b");
    c.path = {seg(WallSide::North, 3), seg(WallSide::East, 4), seg(WallSide::South, 3)};
    const RenderedMap r = LE::layout(manual({room("a", 2, 2, GridPos{0, 0}), room("b", 2, 2)}, {c}));
    // Starting from 0, the top of room a, only pieces above the room lower this value. The path
    // climbs three squares, about 90 pixels, against a margin of 20.
    double top = 0;
    for (const CorridorRect& p : r.corridors[0].rects) top = std::min(top, p.y);
    EXPECT_LT(top, r.y);  // the corridor's top runs outside the map's box
}

// Comparing whole maps catches results that depend on state left by an earlier run or on an
// unstable order; forty rooms give such differences room to show.
TEST(LayoutEngine, SameMapSameLayout) {
    const auto source = dungeon::DungeonGenerator::generate(40, 77);
    const model::DungeonMap m = manual(source.rooms, source.connections);
    EXPECT_EQ(LE::layout(m), LE::layout(m));
}

} // namespace
} // namespace quorvel::dungeon
