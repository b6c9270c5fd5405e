/*
 * Checks how a list of hexes becomes a grid with a canonical order, regions of connected equal
 * terrain, and outlines. Results refer to hexes by their position in the input list, and a later
 * duplicate replaces an earlier one. Regions come from a flood fill and their order and cell order
 * are fixed here, since exact comparisons rely on both. The last test checks that outlines and
 * their path text are computed once and agree, whichever is asked for first.
 */
#include "quorvel/hexcrawl/render/HexGrid.hpp"
#include "quorvel/hexcrawl/render/LoopPath.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using quorvel::model::Hex;
using quorvel::model::Terrain;
using quorvel::hexcrawl::HexGrid;

namespace {

// Forest is the default, so a test names a terrain only where a hex should differ from its
// neighbours.
Hex hex(int q, int r, std::optional<Terrain> t = Terrain::Forest) {
    Hex h;
    h.q = q;
    h.r = r;
    h.terrain = t;
    return h;
}

std::vector<std::pair<int, int>> pairs(const std::vector<int>& qs, const std::vector<int>& rs) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < qs.size(); ++i) out.emplace_back(qs[i], rs[i]);
    return out;
}

using P = std::vector<std::pair<int, int>>;

} // namespace

TEST(HexGrid, CanonicalOrderIsByRowThenColumnInBothForms) {
    const std::vector<Hex> dense{hex(2, 0), hex(0, 1), hex(1, 0)};
    // The result lists input positions and not coordinates: (1,0) is at position 2, (2,0) at 0 and
    // (0,1) at 1.
    EXPECT_EQ(HexGrid(dense).canonicalOrder(), (std::vector<int>{2, 0, 1}));
    // The distant fourth hex forces the sparse form. Its row -5 puts it first despite its large q,
    // and the other three keep the order they had in the dense form.
    const std::vector<Hex> sparse{hex(2, 0), hex(0, 1), hex(1, 0), hex(100000, -5)};
    const HexGrid grid(sparse);
    EXPECT_FALSE(grid.index().dense());
    EXPECT_EQ(grid.canonicalOrder(), (std::vector<int>{3, 2, 0, 1}));
    EXPECT_EQ(grid.allCoords().text(), "Coords(100000,-5 1,0 2,0 0,1)");
}

TEST(HexGrid, ARepeatedCoordinateCountsOnceAtItsLastPosition) {
    const std::vector<Hex> hexes{hex(0, 0), hex(1, 0), hex(0, 0, Terrain::Plains)};
    const HexGrid grid(hexes);
    // Position 0 is dropped. The hex (0,0) is still first in the order but stands for position 2,
    // the plains.
    EXPECT_EQ(grid.canonicalOrder(), (std::vector<int>{2, 1}));
    EXPECT_EQ(grid.index().lookup(0, 0), 2);
}

TEST(HexGrid, ARingOfForestAroundPlainsIsTwoRegions) {
    std::vector<Hex> hexes;
    // The six neighbours of (0,0) each touch the next one around the ring, so the forest is
    // connected without its centre.
    for (auto [dq, dr] : P{{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}}) hexes.push_back(hex(dq, dr));
    hexes.push_back(hex(0, 0, Terrain::Plains));
    const HexGrid grid(hexes);
    const auto& regions = grid.regions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].terrain(), Terrain::Forest);
    EXPECT_EQ(regions[0].size(), 6u);
    EXPECT_EQ(regions[1].terrain(), Terrain::Plains);
    EXPECT_EQ(regions[1].size(), 1u);
    EXPECT_TRUE(regions[0].contains(1, 0));
    EXPECT_FALSE(regions[0].contains(0, 0));
    EXPECT_TRUE(regions[1].contains(0, 0));
    EXPECT_FALSE(regions[1].contains(5, 5));
    // The key lists the cells by row and then by column, not in the order in which the fill
    // reached them.
    EXPECT_EQ(regions[0].key().text(), "Coords(0,-1 1,-1 -1,0 1,0 -1,1 0,1)");
}

TEST(HexGrid, ForestTouchingOnlyThroughPlainsIsTwoRegions) {
    // Both forests have the same terrain but are two steps apart, so they stay separate regions.
    const std::vector<Hex> hexes{hex(0, 0), hex(1, 0, Terrain::Plains), hex(2, 0)};
    const HexGrid grid(hexes);
    const auto& regions = grid.regions();
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].size(), 1u);
    EXPECT_EQ(regions[2].terrain(), Terrain::Forest);
}

TEST(HexGrid, AHexWithoutTerrainIsACellButInNoRegion) {
    // The hex without terrain also breaks the connection between the two forests beside it.
    const std::vector<Hex> hexes{hex(0, 0), hex(1, 0, std::nullopt), hex(2, 0)};
    const HexGrid grid(hexes);
    EXPECT_EQ(grid.regions().size(), 2u);
    EXPECT_TRUE(grid.contains(1, 0));
    EXPECT_EQ(grid.cells().size(), 3u);
    for (const auto& region : grid.regions()) EXPECT_FALSE(region.contains(1, 0));
}

TEST(HexGrid, FloodFillTakesTheLastPushedNeighbourFirst) {
    const std::vector<Hex> hexes{hex(0, 0), hex(1, 0), hex(0, 1)};
    const HexGrid grid(hexes);
    const auto& regions = grid.regions();
    ASSERT_EQ(regions.size(), 1u);
    // From (0,0) the fill pushes (1,0) and then (0,1), and takes the newest first. The cells are
    // stored as they are visited, so a queue in place of the stack would swap the last two.
    EXPECT_EQ(pairs(regions[0].qs(), regions[0].rs()), (P{{0, 0}, {0, 1}, {1, 0}}));
}

TEST(HexGrid, AnEmptyListHasNothing) {
    const std::vector<Hex> none;
    const HexGrid grid(none);
    EXPECT_TRUE(grid.regions().empty());
    EXPECT_TRUE(grid.canonicalOrder().empty());
    EXPECT_EQ(grid.cells().size(), 0u);
}

TEST(HexGrid, TracedOutlinesAreSharedAndTheirTextMatchesTheLoops) {
    // A ring of forest around one hex of water: the forest has an outer loop and a hole.
    std::vector<Hex> hexes{hex(0, 0, Terrain::Water)};
    for (const auto& [q, r] : P{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}) hexes.push_back(hex(q, r));
    // Rebuilds the path text from the loops, one polygon for each, joined by single spaces, as a
    // reference for both orders of calls.
    const auto expectedText = [](const std::vector<quorvel::hexcrawl::TerrainBleed::Loop>& loops) {
        std::string out;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            if (i > 0) out += ' ';
            out += quorvel::hexcrawl::LoopPath::polygon(loops[i]);
        }
        return out;
    };
    // The text asked for first (loops traced and not kept) and after the loops (written from them).
    for (const bool textFirst : {true, false}) {
        const HexGrid grid(hexes);
        // Regions are numbered by their first hex in the list. The water comes first here, so the
        // forest is region 1.
        const auto& forest = grid.regions().at(1);
        const std::string* text = textFirst ? &forest.path() : nullptr;
        const auto& loops = forest.loops();
        if (!text) text = &forest.path();
        ASSERT_EQ(loops.size(), 2u);
        EXPECT_EQ(*text, expectedText(loops));
        EXPECT_EQ(&forest.loops(), &loops);  // traced once
        // Compares addresses and not contents: the text asked for before the loops must still be
        // the same object after they have been traced.
        EXPECT_EQ(&forest.path(), text);
        EXPECT_EQ(grid.outlinePath(), expectedText(grid.outline()));
        // The outline of the whole grid ignores terrain, so the water does not count as a hole and
        // one loop is left.
        EXPECT_EQ(grid.outline().size(), 1u);
    }
}
