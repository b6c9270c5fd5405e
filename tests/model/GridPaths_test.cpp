/*
 * Follows a path from its corner points to the squares it covers and on to the outline around
 * them. Building a path checks that its points are whole, within the 32-bit grid and joined along
 * rows or columns; each leg then becomes a box, the boxes become a set of cells, and the outline
 * runs around those cells. Box ends are exclusive, and y grows downwards.
 */
#include "quorvel/model/GridPaths.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace quorvel::model;
using GridPaths::Box;
using Cells = std::set<GridPos>;
using Points = std::vector<GridPoint>;

namespace {
// Fills in a path directly, bypassing the checks of fromPoints, so tests can use widths and
// repeated points just as given.
GridPath pathOf(std::vector<GridPos> points, int width) {
    GridPath p;
    p.points = std::move(points);
    p.width = width;
    return p;
}
} // namespace

TEST(GridPathsFromPoints, BuildsAndChecksPaths) {
    auto p = GridPaths::fromPoints({{2, 3}, {6, 3}, {6, 5}}, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, pathOf({{2, 3}, {6, 3}, {6, 5}}, 2));
    EXPECT_EQ(GridPaths::fromPoints({{1, 1}}, 0)->width, 0);  // the width is the parser's to check
    EXPECT_TRUE(GridPaths::fromPoints({}, 1));

    EXPECT_EQ(GridPaths::fromPoints({{2, 3}, {6, 5}}, 1).error(),
              "a path goes along a row or a column: (2,3) to (6,5) is diagonal");
    EXPECT_EQ(GridPaths::fromPoints({{-2, 3}, {-2, 5}, {0, 0}}, 1).error(),
              "a path goes along a row or a column: (-2,5) to (0,0) is diagonal");
    // This path has two faults, a fractional point and a diagonal last leg. The fractional point
    // is the one reported.
    EXPECT_EQ(GridPaths::fromPoints({{2.5, 3}, {6, 3}, {7, 7}}, 1).error(),
              "a path's points must be whole squares, e.g. (2,3)-(e 4)");
    EXPECT_EQ(GridPaths::fromPoints({{1, 1}, {1, 3e9}}, 1).error(),
              "a path's points must lie within the grid, got (1,3000000000)");
}

TEST(GridPaths, PointsBoxesAndCells) {
    const GridPath bent = pathOf({{2, 3}, {6, 3}, {6, 5}}, 2);
    // The width grows to the right and down from the points. The leg from (2,3) to (6,3) with
    // width 2 ends at x 6 + 2 = 8 and y 3 + 2 = 5.
    EXPECT_EQ(GridPaths::boxes(bent), (std::vector<Box>{{2, 3, 8, 5}, {6, 3, 8, 7}}));
    Cells expected;
    for (int x = 2; x <= 7; ++x)
        for (int y = 3; y <= 4; ++y) expected.insert({x, y});
    for (int x = 6; x <= 7; ++x)
        for (int y = 5; y <= 6; ++y) expected.insert({x, y});
    // The boxes share the four squares at the bend. They count once, giving 12 + 8 - 4 = 16.
    EXPECT_EQ(GridPaths::cells(bent), expected);
    EXPECT_EQ(expected.size(), 16u);

    EXPECT_EQ(GridPaths::boxes(pathOf({{4, 4}}, 1)), (std::vector<Box>{{4, 4, 5, 5}}));
    EXPECT_EQ(GridPaths::cells(pathOf({{4, 4}}, 1)), (Cells{{4, 4}}));
    EXPECT_EQ(GridPaths::cells(pathOf({{4, 4}}, 3)).size(), 9u);
    // A width below 1 is treated as 1, so a path with a point still covers a square.
    EXPECT_EQ(GridPaths::boxes(pathOf({{4, 4}}, -2)), (std::vector<Box>{{4, 4, 5, 5}}));

    const GridPath repeated = pathOf({{1, 1}, {1, 1}, {3, 1}}, 1);
    EXPECT_EQ(GridPaths::points(repeated), (std::vector<GridPos>{{1, 1}, {3, 1}}));
    EXPECT_EQ(GridPaths::boxes(repeated), (std::vector<Box>{{1, 1, 4, 2}}));
    EXPECT_TRUE(GridPaths::boxes(pathOf({}, 1)).empty());
    // A path back along itself keeps its repeats apart from consecutive ones.
    EXPECT_EQ(GridPaths::points(pathOf({{1, 1}, {3, 1}, {1, 1}}, 1)).size(), 3u);

    // Cells are listed column by column: y runs fastest.
    EXPECT_EQ((Box{0, 0, 2, 2}.cells()), (std::vector<GridPos>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // Far out, box ends stop at the largest 32-bit integer instead of wrapping.
    EXPECT_EQ(GridPaths::boxes(pathOf({{INT_MAX, 0}}, 2)), (std::vector<Box>{{INT_MAX, 0, INT_MAX, 2}}));
}

TEST(GridPathsOutline, OuterBoundaryOfTheTopLeftPiece) {
    // Each outline starts at the leftmost square of the topmost row and lists only corners, going
    // right first. Holes and other pieces are left out, and squares that touch only at a corner
    // count as separate pieces. In "apart", (5,5) wins over (0,9) because its row is higher,
    // although it lies further right.
    const struct { const char* name; Cells cells; Points outline; } cases[] = {
        {"single", {{0, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"pair", {{0, 0}, {1, 0}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"L", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"corner touch", {{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"ring", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
        {"empty", {}, {}},
        {"apart", {{5, 5}, {0, 9}}, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}},
        {"start row", {{3, -2}, {1, -2}, {1, -1}, {2, -1}, {3, -1}},
         {{1, -2}, {2, -2}, {2, -1}, {3, -1}, {3, -2}, {4, -2}, {4, 0}, {1, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(GridPaths::outline(c.cells), c.outline) << c.name;
}

TEST(GridPathsOutline, OfAPathsSquares) {
    const GridPath bent = pathOf({{2, 3}, {6, 3}, {6, 5}}, 2);
    EXPECT_EQ(GridPaths::outline(GridPaths::cells(bent)),
              (Points{{2, 3}, {8, 3}, {8, 7}, {6, 7}, {6, 5}, {2, 5}}));
}
