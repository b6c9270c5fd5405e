/*
 * Checks how terrain and the hex grid become SVG paths. Adjacent hexes of one terrain merge into a
 * region with a single outline, and the regions are painted in order of terrain rank. With blur
 * on, each region gets a soft halo beneath its fill. The grid is written side by side on smaller
 * maps and as a repeated pattern tile on large ones, and the last test pins the hex count where
 * that changes.
 */
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
namespace R = quorvel::hexcrawl::HexSvgRenderer;

namespace {

std::string bodyOf(const HexcrawlMap& map) {
    const HexGrid grid(map.hexes);
    DocumentBuffer out;
    R::body(out, map, grid);
    return out.take();
}

// The six neighbours of (0,0) without the centre, which gives a region with a hole.
std::vector<Hex> ring(Terrain t) {
    std::vector<Hex> hexes;
    for (auto [dq, dr] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}})
        hexes.push_back(hex(dq, dr, t));
    return hexes;
}

} // namespace

TEST(HexSvgRendererTerrain, ColoursRanksAndDarkening) {
    EXPECT_EQ(R::terrainColor(Terrain::Ocean), "#4a90b8");
    EXPECT_EQ(R::terrainColor(Terrain::Mists), "#d6d6e0");
    EXPECT_EQ(R::terrainRank(Terrain::Mists), 0);
    EXPECT_EQ(R::terrainRank(Terrain::Mountains), 18);
    // Each channel is scaled, rounded to the nearest whole number and capped at 255: 4a is 74, and
    // 74 * 0.72 = 53.28 gives 35 in hex, while 90 is 144 and 103.68 rounds up to 68.
    EXPECT_EQ(R::darken("#4a90b8", 0.72), "#356884");
    EXPECT_EQ(R::darken("#e8e4b0", 0.72), "#a7a47f");
    EXPECT_EQ(R::darken("#ffffff", 2.0), "#ffffff");
}

TEST(HexSvgRendererTerrain, ASharpPlainsHexIsOneOutlinedPolygon) {
    HexcrawlMap map = mapOf({hex(0, 0)});
    map.blur = false;
    EXPECT_EQ(bodyOf(map),
              "<path class=\"sharp-region\" d=\"M26.0,-15.0L26.0,15.0L0.0,30.0L-26.0,15.0L-26.0,-15.0L0.0,-30.0Z\" "
              "fill=\"#e8e4b0\" fill-rule=\"evenodd\" stroke=\"#a7a47f\" stroke-width=\"1.6\" stroke-opacity=\"0.45\"/>");
    // A map without hexes draws nothing, not even an empty path.
    EXPECT_EQ(bodyOf({}), "");
}

// The outer edge and the hole each close with their own Z. Both stand in one path, since the
// even-odd rule leaves the centre unfilled only when the two loops belong together.
TEST(HexSvgRendererTerrain, ARingIsOnePathWithTwoLoops) {
    HexcrawlMap map = mapOf(ring(Terrain::Forest));
    map.blur = false;
    const std::string sharp = bodyOf(map);
    EXPECT_EQ(count(sharp, "<path"), 1u);
    EXPECT_EQ(count(sharp, "Z"), 2u);
    map.blur = true;
    const std::string soft = bodyOf(map);
    // The halo is written first, then a line break, then the fill, so cutting at the first break
    // separates the two.
    const auto lf = soft.find('\n');
    ASSERT_NE(lf, std::string::npos);
    const std::string halo = soft.substr(0, lf);
    const std::string inner = soft.substr(lf + 1);
    EXPECT_EQ(halo.rfind("<path d=\"M ", 0), 0u);
    EXPECT_THAT(halo,
        HasSubstr("\" fill=\"#677d4d\" fill-rule=\"evenodd\" opacity=\"0.4\" filter=\"url(#terrainSoften)\"/>"));
    EXPECT_THAT(inner,
        HasSubstr("\" fill=\"#8fae6b\" fill-rule=\"evenodd\" stroke=\"#677d4d\" stroke-width=\"1.6\" stroke-opacity=\"0.45\"/>"));
    EXPECT_EQ(count(halo, "Z"), 2u);
    EXPECT_EQ(count(inner, "Z"), 2u);
}

// The mountains come first in the map but are painted last. The hex without terrain gets no path,
// so five hexes give four.
TEST(HexSvgRendererTerrain, RegionsArePaintedByRankThenInRegionOrder) {
    HexcrawlMap map = mapOf({hex(0, 0, Terrain::Mountains), hex(5, 0, Terrain::Forest), hex(10, 0, Terrain::Forest),
                             hex(15, 0, Terrain::Ocean), hex(20, 0, std::nullopt)});
    map.blur = false;
    const std::string body = bodyOf(map);
    EXPECT_EQ(count(body, "<path"), 4u);
    const std::size_t ocean = body.find("#4a90b8");
    // Regions of the same colour are told apart by their first corner: the hex at q = 5 has its
    // centre at x = 259.8, and its corner 26 further right is at 285.8. For q = 10 that is 545.6.
    const std::size_t forest1 = body.find("M285.8");
    const std::size_t forest2 = body.find("M545.6");
    const std::size_t mountains = body.find("#a9a9a9");
    EXPECT_LT(ocean, forest1);
    EXPECT_LT(forest1, forest2);
    EXPECT_LT(forest2, mountains);
}

TEST(HexSvgRendererTerrain, TheGridDrawsEverySharedSideOnce) {
    const std::vector<Hex> one{hex(0, 0)};
    EXPECT_EQ(R::gridPath(HexGrid(one)),
              "<path class=\"hex-grid\" d=\"M26.0,-15.0L26.0,15.0L0.0,30.0L-26.0,15.0L-26.0,-15.0L0.0,-30.0L26.0,-15.0\" "
              "fill=\"none\" stroke=\"#4a3a20\" stroke-width=\"0.45\" stroke-opacity=\"0.33\"/>");
    // The second hex skips its west side, which the first drew, and moves to its next corner.
    const std::vector<Hex> two{hex(0, 0), hex(1, 0, std::nullopt)};
    const std::string grid = R::gridPath(HexGrid(two));
    EXPECT_THAT(grid,
        HasSubstr("L26.0,-15.0M77.9,-15.0L77.9,15.0L52.0,30.0L26.0,15.0M26.0,-15.0L52.0,-30.0L77.9,-15.0\""))
        << grid;
    EXPECT_EQ(R::gridPath(HexGrid(std::vector<Hex>{})), "");
}

// 3969 + 30 = 3999 hexes still get explicit grid lines; the 4000th switches to the tile.
TEST(HexSvgRendererTerrain, LargeMapsUseThePatternTileWithAFullPrecisionWidth) {
    HexcrawlMap small = mapOf(block(63, 63));  // 3969 hexes
    for (int i = 0; i < 30; ++i) small.hexes.push_back(hex(100 + i, 0));
    ASSERT_EQ(small.hexes.size(), 3999u);
    const std::string explicitGrid = renderMap(small);
    EXPECT_THAT(explicitGrid, HasSubstr("<path class=\"hex-grid\" d=\"M"));
    EXPECT_THAT(explicitGrid, Not(HasSubstr("<pattern")));
    small.hexes.push_back(hex(200, 0));
    const std::string tiled = renderMap(small);
    // The tile is one hex wide, 30 times the square root of 3, and two rows high, 2 * 45. Rounded
    // to 52.0 it would drift by about 0.04 per repeat, nearly 4 units after 100 columns. The
    // rounded corners inside it do no such harm, as each tile starts afresh.
    EXPECT_THAT(tiled,
        HasSubstr("<pattern id=\"hexGridTile\" patternUnits=\"userSpaceOnUse\" width=\"51.96152422706631\" "
                         "height=\"90.0\"><path d=\"M-52.0,-120.0L-26.0,-105.0L-26.0,-75.0L-52.0,-60.0M"));
    EXPECT_THAT(tiled, HasSubstr("<path class=\"hex-grid\" d=\"M"));
    EXPECT_THAT(tiled,
        HasSubstr("\" fill=\"url(#hexGridTile)\" fill-rule=\"evenodd\" stroke=\"#4a3a20\" stroke-width=\"0.45\" "
                         "stroke-opacity=\"0.33\"/>"));

    const HexGrid grid(small.hexes);
    // The suffix goes into both the pattern's id and the fill that refers to it; if they differed,
    // the fill would find no pattern.
    const std::string layerTile = R::gridTile(grid, "-2");
    EXPECT_THAT(layerTile, HasSubstr("<pattern id=\"hexGridTile-2\""));
    EXPECT_THAT(layerTile, HasSubstr("fill=\"url(#hexGridTile-2)\""));
    // Counts only up to the end of the pattern, as the outline after it has moves of its own. Each
    // move draws the three right-hand sides of one hex, and its neighbours supply the other three.
    EXPECT_EQ(count(layerTile.substr(0, layerTile.find("</pattern>")), "M"), 18u);
    EXPECT_THAT(layerTile, HasSubstr("M0.0,-30.0L26.0,-15.0L26.0,15.0L0.0,30.0M"));
}
