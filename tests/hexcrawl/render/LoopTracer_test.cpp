// The flat loop tracer against the reference tracer on a table of shapes: every loop, every point,
// in the same order and bit for bit.
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"
#include "hexcrawl/render/ReferenceLoopTracer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace quorvel::hexcrawl;
using TerrainBleed::Edge;
using TerrainBleed::Vec2;

namespace {

using Cell = std::pair<std::int32_t, std::int32_t>;

// Splits the cells into the parallel q and r lists that Coords takes, and keeps a set beside them
// to answer whether a given cell belongs to the region. The lambda refers to that local set, so
// it's valid only during this call.
std::vector<Edge> edgesAround(const std::vector<Cell>& cells) {
    std::vector<std::int32_t> qs, rs;
    for (const auto& [q, r] : cells) {
        qs.push_back(q);
        rs.push_back(r);
    }
    const std::set<Cell> inside(cells.begin(), cells.end());
    return TerrainBleed::boundaryEdges(Coords(std::move(qs), std::move(rs)),
                                       [&](std::int32_t q, std::int32_t r) { return inside.contains({q, r}); });
}

// All cells within the given distance of (0, 0).
std::vector<Cell> disc(int radius) {
    // In axial coordinates the third cube coordinate is -(q + r), so bounding q + r as well cuts
    // two corners off the rhombus and leaves a hexagon. Radius 2 keeps 19 of the 25 cells.
    std::vector<Cell> out;
    for (int r = -radius; r <= radius; ++r)
        for (int q = -radius; q <= radius; ++q)
            if (std::abs(q) <= radius && std::abs(r) <= radius && std::abs(q + r) <= radius) out.push_back({q, r});
    return out;
}

// Takes the cells by value, so the caller's list stays whole. The order of the rest is kept, and
// cells in gone that aren't in the list have no effect.
std::vector<Cell> without(std::vector<Cell> cells, const std::set<Cell>& gone) {
    std::erase_if(cells, [&](const Cell& c) { return gone.contains(c); });
    return cells;
}

// A random set of cells in a box: islands, holes and pinches of every kind.
std::vector<Cell> speckled(unsigned seed, int side, double density) {
    // The fixed seed repeats the same shape on each run. The standard fixes the numbers of mt19937
    // but not how a distribution uses them, so another standard library may give another shape;
    // the comparison holds for whatever shape comes out.
    std::mt19937 rng(seed);
    std::bernoulli_distribution keep(density);
    std::vector<Cell> out;
    for (int r = 0; r < side; ++r)
        for (int q = 0; q < side; ++q)
            if (keep(rng)) out.push_back({q, r});
    return out;
}

// Random edges between the points of a small lattice: many points with several ways on, duplicate
// edges, dead ends and open chains.
std::vector<Edge> edgeSoup(unsigned seed, std::size_t count, int side) {
    // Both bounds are included, so side 3 gives 4 * 4 = 16 points. Start and end may coincide,
    // which adds edges of no length. Whole coordinates lie ten key steps apart, so different
    // points never share a key.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coord(0, side);
    std::vector<Edge> out;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 a{static_cast<double>(coord(rng)), static_cast<double>(coord(rng))};
        const Vec2 b{static_cast<double>(coord(rng)), static_cast<double>(coord(rng))};
        out.push_back({a, b});
    }
    return out;
}

// Runs both tracers on the same list. A failed ASSERT returns from this function only, so the
// caller's loop still goes on to its next case; the size checks come first because the indexing
// below relies on them.
void expectSameLoops(const std::vector<Edge>& edges, const std::string& name) {
    const auto expected = hextest::referenceTraceLoops(edges);
    const auto actual = TerrainBleed::traceLoops(edges);
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << name << " loop " << i;
        for (std::size_t k = 0; k < expected[i].size(); ++k) {
            // Compared exactly: the loops are written out digit for digit.
            EXPECT_EQ(actual[i][k].x, expected[i][k].x) << name << " loop " << i << " point " << k;
            EXPECT_EQ(actual[i][k].y, expected[i][k].y) << name << " loop " << i << " point " << k;
        }
    }
}

} // namespace

TEST(LoopTracer, MatchesTheReferenceOnHexShapes) {
    const std::vector<Cell> ring = without(disc(2), {{0, 0}});
    const std::vector<Cell> twoHoles = without(disc(4), {{-2, 0}, {2, 0}, {2, -1}});
    // The gap runs from the centre to the rim at distance 2, so the hole is open to the outside
    // and the region has a single loop.
    const std::vector<Cell> pinched = without(disc(2), {{0, 0}, {1, 0}, {2, 0}});
    const std::vector<Cell> holeTouchingTheRim = without(disc(3), {{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    // The six neighbours of (0, 0) go, which leaves the centre as an island, and six more cells at
    // distance 2 give the hole a star shape. Three loops result: rim, hole and island.
    const std::vector<Cell> nested = without(disc(5), {{-1, 0}, {0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1},
                                                       {-2, 0}, {2, 0}, {0, 2}, {0, -2}, {2, -2}, {-2, 2}});
    // The far cells still fit in 32 bits, whose limit is 2147483647, but ten times their map
    // position doesn't, so this case needs the wider point keys.
    const struct {
        std::string name;
        std::vector<Cell> cells;
    } cases[] = {
        {"no cells", {}},
        {"one hex", {{0, 0}}},
        {"two neighbours", {{0, 0}, {1, 0}}},
        {"a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"a disc", disc(3)},
        {"a ring around a hole", ring},
        {"two holes", twoHoles},
        {"a ring opened on one side", pinched},
        {"a hole touching the rim", holeTouchingTheRim},
        {"an island inside a hole", nested},
        {"separate islands", {{0, 0}, {3, 0}, {0, 3}, {-5, 7}}},
        {"far from the origin", {{2000000000, -1000000000}, {2000000001, -1000000000}}},
        {"sparse", speckled(1, 12, 0.3)},
        {"half full", speckled(2, 20, 0.5)},
        {"dense", speckled(3, 30, 0.8)},
    };
    for (const auto& c : cases) expectSameLoops(edgesAround(c.cells), c.name);
}

TEST(LoopTracer, MatchesTheReferenceOnManyRegionsOfOneMap) {
    // A map of several terrains: the edges of each region traced on their own, as the renderer does.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> terrain(0, 3);
    std::vector<std::vector<Cell>> byTerrain(4);
    // Subtracting r / 2 shifts each row back to make an upright block: row 24 starts at q = -12.
    // Each of the 625 cells goes to exactly one terrain, so a border between two terrains is
    // traced in both regions, once from each side.
    for (int r = 0; r < 25; ++r)
        for (int q = 0; q < 25; ++q) byTerrain[static_cast<std::size_t>(terrain(rng))].push_back({q - r / 2, r});
    for (std::size_t t = 0; t < byTerrain.size(); ++t) expectSameLoops(edgesAround(byTerrain[t]), "terrain " + std::to_string(t));
}

// Three hexes meet at a corner of the grid, so a region's outline has just one way on there. These
// lists supply what hex shapes can't: several edges leaving one point, repeats and dead ends.
TEST(LoopTracer, MatchesTheReferenceOnEdgeListsWithChoices) {
    // Two triangles that share (0, 0). Coming back to the start point ends a walk, so this gives
    // two loops of three points and not one of six.
    const std::vector<Edge> bowtie{{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}},
                                   {{0, 0}, {-1, 0}}, {{-1, 0}, {-1, -1}}, {{-1, -1}, {0, 0}}};
    const std::vector<Edge> duplicates{{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}};
    // Ends a little apart that round to the same key: the first listed is the one kept.
    const std::vector<Edge> nearlyEqual{{{0, 0}, {1, 0}}, {{1, 0}, {1, 1.01}}, {{1, 0}, {1, 1.02}}, {{1, 1.01}, {0, 0}}};
    const std::vector<Edge> openChain{{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 1}}};
    // From (1, 0) two edges lead in the same direction, to (2, 0) and (3, 0). On equal turns the
    // first listed wins, so the loop closes through (2, 0); the other edge is left as a two-point
    // piece and dropped.
    const std::vector<Edge> straightOn{{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {3, 0}}, {{2, 0}, {0, 0}}};
    // The soups differ in how crowded their points are: 20 edges on 16 points, 400 on 25, which is
    // 16 ways on from a point on average, and 2000 on 961.
    const struct {
        std::string name;
        std::vector<Edge> edges;
    } cases[] = {
        {"no edges", {}},
        {"a bow tie", bowtie},
        {"duplicate edges", duplicates},
        {"ends that share a key", nearlyEqual},
        {"an open chain", openChain},
        {"two ways straight on", straightOn},
        {"a small soup", edgeSoup(11, 20, 3)},
        {"a crowded soup", edgeSoup(12, 400, 4)},
        {"a wide soup", edgeSoup(13, 2000, 30)},
    };
    for (const auto& c : cases) expectSameLoops(c.edges, c.name);
}
