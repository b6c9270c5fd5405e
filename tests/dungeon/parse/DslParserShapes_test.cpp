/*
 * Checks the shapes that stand apart from rooms: walls, stairs and free doors. Each starts with a
 * top-level line of points, and indented properties below it can change the result; a width even
 * changes how a wall's points are read. The texts go through the whole parser, and the finished
 * shapes are looked up in the map's extras.
 */
#include "dungeon/parse/DslParserTestSupport.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

TEST(DslParserShapes, Walls) {
    DungeonMap map = parsed(body({"wall: (0,0)-(4,2) # c", "  layer: w", "wall: (2,5)-(e 2)-(s 1)", "  width: 1"}));
    ASSERT_EQ(map.extras.walls.size(), 2u);
    // Without a width the two points are opposite corners of a filled block, so there are four
    // outline points and no path.
    EXPECT_EQ(map.extras.walls[0], (ThickWall{{{0, 0}, {4, 0}, {4, 2}, {0, 2}}, "w", std::nullopt, 0}));
    const ThickWall& path = map.extras.walls[1];
    // With a width the points are a route: (2,5), then 2 east to (4,5), then 1 south to (4,6).
    EXPECT_EQ(path.path, (GridPath{{{2, 5}, {4, 5}, {4, 6}}, 1}));
    // Each path point stands for the square that begins there, so the outline reaches one past the
    // last column and row, to 5 and 7.
    EXPECT_EQ(path.outline, (std::vector<GridPoint>{{2, 5}, {5, 5}, {5, 7}, {4, 7}, {4, 6}, {2, 6}}));
}

TEST(DslParserShapes, WallErrors) {
    for (std::string_view width : {"0", "21", "1.5", "wide"}) {
        EXPECT_EQ(failed(body({"wall: (0,0)-(e 2)", "  width: " + std::string(width)})),
                  (ParseError{"wall: width must be a whole number of squares from 1 to 20, got '" + std::string(width) + "'", 0, 2, 1, ""}));
    }
    EXPECT_EQ(failed(body({"wall: (0,0)-(1,1)", "  height: 2"})),
              (ParseError{"wall: unknown property 'height' (expected layer, width)", 0, 3, 1, "height"}));
    EXPECT_EQ(failed(body({"wall: (0,0)-(1,1)", "  thick"})).message, "wall: expected 'key: value' but got: thick");
    EXPECT_EQ(failed(body({"wall: (0,0)-(4,0)"})).message, "A shape needs two opposite corners or at least three points: (0,0)-(4,0)");
    // The same two points are valid corners without a width; as a path they would run diagonally.
    EXPECT_EQ(failed(body({"wall: (0,0)-(2,2)", "  width: 2"})).message,
              "a path goes along a row or a column: (0,0) to (2,2) is diagonal");
}

TEST(DslParserShapes, EmptyWallPathIsRejected) {
    // A wall of no squares would otherwise reach the picture with no points.
    EXPECT_EQ(failed(body({"wall: ()", "  width: 2"})),
              (ParseError{"A shape needs two opposite corners or at least three points: ()", 0, 2, 1, ""}));
    EXPECT_EQ(failed(body({"wall: ()"})).message, "A shape needs two opposite corners or at least three points: ()");
}

TEST(DslParserShapes, Stairways) {
    // Returns the direction of the only stairway; an empty second argument leaves out the "up:"
    // line, so the direction comes from the shape.
    auto up = [](std::string_view points, std::string_view extra = "") {
        std::string text = body({"stairs: " + std::string(points)});
        if (!extra.empty()) text += "  up: " + std::string(extra) + "\n";
        return parsed(text).extras.stairways.at(0).up;
    };
    // The stairs run along the longer side: 2 by 6 goes north and 6 by 2 goes east. A square goes
    // east unless "up:" says otherwise.
    EXPECT_EQ(up("(0,0)-(2,6)"), WallSide::North);
    EXPECT_EQ(up("(0,0)-(6,2)"), WallSide::East);
    EXPECT_EQ(up("(0,0)-(4,4)"), WallSide::East);
    EXPECT_EQ(up("(0,0)-(4,4)", "Up"), WallSide::North);
    EXPECT_EQ(up("(0,0)-(4,4)", "l"), WallSide::West);
    EXPECT_EQ(parsed(body({"stairs: (4,4)-(6,8)"})).extras.stairways[0].points.size(), 4u);
    EXPECT_EQ(failed(body({"stairs: (0,0)-(4,4)", "  up: top"})).message,
              "stairs: unknown 'up:' direction 'top' (expected north/south/east/west)");
}

TEST(DslParserShapes, FreeDoors) {
    // Door ends may lie on half squares, unlike the outline points of a room. A side as the swing
    // means inside towards that side, and "leaves: 2" sets the last field.
    FreeDoor d = parsed(body({"door: (10.5,7)-(11.5,7)", "  type: Locked", "  swing: N", "  leaves: 2", "  layer: x"}))
                     .extras.doors.at(0);
    EXPECT_EQ(d, (FreeDoor{{10.5, 7}, {11.5, 7}, DoorType::Locked, DoorSwing::Inside, WallSide::North, "x", true}));
    EXPECT_EQ(parsed(body({"door: (1,1)-(1,2)", "  swing: OUT"})).extras.doors.at(0).swing, DoorSwing::Outside);
    const std::string twoPoints = "door: expected two points along one wall line, e.g. (10.5,7)-(11.5,7), got: ";
    for (std::string_view pts : {"(10,7)-(11,8)", "(1,1)", "(1,1)-(2,1)-(3,1)", "(1,1)-(1,1)"})
        EXPECT_EQ(failed(body({"door: " + std::string(pts)})).message, twoPoints + std::string(pts)) << pts;
    // The swing is checked before the type, whatever the order of the lines.
    EXPECT_EQ(failed(body({"door: (1,1)-(2,1)", "  type: trap", "  swing: up"})).message, "door: unknown swing 'up'");
    EXPECT_EQ(failed(body({"door: (1,1)-(2,1)", "  type: trap"})).message, "door type: invalid value 'trap'");
    EXPECT_EQ(failed(body({"door: (1,1)-(2,1)", "  leaves: 3"})).message, "door leaves: invalid value '3'");
    EXPECT_EQ(failed(body({"door: (1,1)-(2,1)", "  wall: n"})).message,
              "door: unknown property 'wall' (expected layer, leaves, swing, type)");
}

} // namespace
} // namespace quorvel::dungeon
