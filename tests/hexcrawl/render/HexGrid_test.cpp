#include "quorvel/hexcrawl/render/HexGrid.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using quorvel::model::Hex;
using quorvel::model::Terrain;
using quorvel::hexcrawl::HexGrid;

namespace {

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
    EXPECT_EQ(HexGrid(dense).canonicalOrder(), (std::vector<int>{2, 0, 1}));
    const std::vector<Hex> sparse{hex(2, 0), hex(0, 1), hex(1, 0), hex(100000, -5)};
    const HexGrid grid(sparse);
    EXPECT_FALSE(grid.index().dense());
    EXPECT_EQ(grid.canonicalOrder(), (std::vector<int>{3, 2, 0, 1}));
    EXPECT_EQ(grid.allCoords().text(), "Coords(100000,-5 1,0 2,0 0,1)");
}

TEST(HexGrid, ARepeatedCoordinateCountsOnceAtItsLastPosition) {
    const std::vector<Hex> hexes{hex(0, 0), hex(1, 0), hex(0, 0, Terrain::Plains)};
    const HexGrid grid(hexes);
    EXPECT_EQ(grid.canonicalOrder(), (std::vector<int>{2, 1}));
    EXPECT_EQ(grid.index().lookup(0, 0), 2);
}

TEST(HexGrid, ARingOfForestAroundPlainsIsTwoRegions) {
    std::vector<Hex> hexes;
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
    EXPECT_EQ(regions[0].key().text(), "Coords(0,-1 1,-1 -1,0 1,0 -1,1 0,1)");
}

TEST(HexGrid, ForestTouchingOnlyThroughPlainsIsTwoRegions) {
    const std::vector<Hex> hexes{hex(0, 0), hex(1, 0, Terrain::Plains), hex(2, 0)};
    const HexGrid grid(hexes);
    const auto& regions = grid.regions();
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].size(), 1u);
    EXPECT_EQ(regions[2].terrain(), Terrain::Forest);
}

TEST(HexGrid, AHexWithoutTerrainIsACellButInNoRegion) {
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
    EXPECT_EQ(pairs(regions[0].qs(), regions[0].rs()), (P{{0, 0}, {0, 1}, {1, 0}}));
}

TEST(HexGrid, AnEmptyListHasNothing) {
    const std::vector<Hex> none;
    const HexGrid grid(none);
    EXPECT_TRUE(grid.regions().empty());
    EXPECT_TRUE(grid.canonicalOrder().empty());
    EXPECT_EQ(grid.cells().size(), 0u);
}
