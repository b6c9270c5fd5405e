/*
 * Checks the faint terrain pictures that are laid over the map. The picture of a terrain becomes a
 * symbol, regions refer to it with use elements, and large regions can share one repeating pattern
 * instead. Region size and the isMarked rule on 3q + r decide how many pictures a region gets. The
 * first tests pin the pieces and call decorations directly, while the last two go through
 * renderMap to check the size limit and the id suffixes of layers.
 */
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "quorvel/hexcrawl/render/TerrainDecoration.hpp"
#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel;
using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
namespace R = quorvel::hexcrawl::HexSvgRenderer;

namespace {

// The suffix reaches the renderer only when tiles is true; otherwise nullopt is passed and no
// pattern may appear.
std::string decorationsOf(const std::vector<Hex>& hexes, bool tiles = false, std::string suffix = "") {
    const HexGrid grid(hexes);
    return R::decorations(grid, tiles ? std::optional(R::TileOption{suffix}) : std::nullopt);
}

} // namespace

TEST(TerrainDecoration, EveryTerrainHasAOneColourPicture) {
    for (Terrain t : model::terrainValues) {
        const auto& icon = TerrainDecoration::forTerrain(t);
        EXPECT_EQ(icon.viewBox, "0 0 512 512");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(icon.body.rfind("<path fill=\"currentColor\" d=\"M", 0), 0u) << model::name(t);
        EXPECT_EQ(icon.body.substr(icon.body.size() - 3), "\"/>");
        // Four quotes are two attributes, fill and d, which rules out a second colour or a further
        // element.
        EXPECT_EQ(count(icon.body, "\""), 4u);
    }
    EXPECT_NE(TerrainDecoration::forTerrain(Terrain::Plains).body, TerrainDecoration::forTerrain(Terrain::Mists).body);
}

TEST(HexSvgRendererDecorations, IdsSymbolsAndUses) {
    EXPECT_EQ(R::decorationId(Terrain::Plains), "deco-plains");
    EXPECT_EQ(R::decorationId(Terrain::Mists), "deco-mists");
    EXPECT_EQ(R::decorationSymbol(Terrain::Forest),
              "<symbol id=\"deco-forest\" viewBox=\"0 0 512 512\" opacity=\"0.18\">" +
                  TerrainDecoration::forTerrain(Terrain::Forest).body + "</symbol>");
    // The corner is the centre less half of 27.6: 51.96 - 13.8 = 38.16, printed as 38.2.
    EXPECT_EQ(R::decorationUse(Terrain::Hills, {51.96152422706631, 0}),
              "<use href=\"#deco-hills\" x=\"38.2\" y=\"-13.8\" width=\"27.6\" height=\"27.6\"/>");
}

TEST(HexSvgRendererDecorations, SmallRegionsGetOneDecorationNearTheirMiddle) {
    EXPECT_EQ(decorationsOf({hex(0, 0, Terrain::Forest), hex(1, 0, Terrain::Forest), hex(2, 0, Terrain::Forest)}),
              "<use href=\"#deco-forest\" x=\"38.2\" y=\"-13.8\" width=\"27.6\" height=\"27.6\"/>");
    // Five hexes still count as small, while the row of six further down is already treated as
    // large.
    EXPECT_EQ(count(decorationsOf(block(5, 1)), "<use"), 1u);
    EXPECT_EQ(decorationsOf({hex(0, 0, std::nullopt)}), "");
}

TEST(HexSvgRendererDecorations, LargeRegionsAreDecoratedOnMarkedHexes) {
    std::vector<Hex> flower{hex(0, 0)};
    for (auto [dq, dr] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}})
        flower.push_back(hex(dq, dr));
    // For the seven hexes 3q + r runs from -3 to 3, so only the centre, with 0, is a multiple of
    // 7.
    EXPECT_EQ(decorationsOf(flower), "<use href=\"#deco-plains\" x=\"-13.8\" y=\"-13.8\" width=\"27.6\" height=\"27.6\"/>");
    // Six hexes in a row without a marked hex: 3q for q = 1..6 is 3..18, never a multiple of 7.
    std::vector<Hex> thin;
    for (int q = 1; q <= 6; ++q) thin.push_back(hex(q, 0));
    ASSERT_FALSE(R::isMarked(1, 0));
    ASSERT_TRUE(R::isMarked(2, 1));
    // A large region without a marked hex would stay bare, so each of its hexes is decorated
    // instead.
    EXPECT_EQ(count(decorationsOf(thin), "<use"), 6u);
    EXPECT_EQ(count(decorationsOf(thin, true), "<use"), 6u);  // not tiled: it has no marked hex
    EXPECT_TRUE(R::isMarked(-3, 2));
    EXPECT_TRUE(R::isMarked(2147483647, 4));  // 3q + r in 64 bits; wrapped to 32 it would not be
}

TEST(HexSvgRendererDecorations, TilesDrawLargeRegionsThroughOnePatternPerTerrain) {
    std::vector<Hex> hexes = block(10, 10, Terrain::Forest);
    for (Hex h : block(10, 10, Terrain::Hills)) {
        h.q += 30;
        hexes.push_back(h);
    }
    hexes.push_back(hex(-40, 0, Terrain::Forest));
    const std::string tiled = decorationsOf(hexes, true, "-1");
    EXPECT_EQ(count(tiled, "<pattern"), 2u);
    EXPECT_LT(tiled.find("<pattern id=\"deco-forest-tile-1\""), tiled.find("<pattern id=\"deco-hills-tile-1\""));
    // The tile is 7 hex widths by 14 rows (7 * 51.96 and 14 * 45), the smallest upright box after
    // which the marks repeat. Two rows down in the same column is q - 1, r + 2, which changes 3q +
    // r by -1, so it takes seven such steps to come back to a multiple of 7.
    EXPECT_THAT(tiled,
        HasSubstr("<pattern id=\"deco-forest-tile-1\" patternUnits=\"userSpaceOnUse\" width=\"363.73066958946424\" "
                         "height=\"630.0\"><use href=\"#deco-forest\""));
    EXPECT_THAT(tiled, HasSubstr("</pattern>\n<path class=\"decorations\" d=\"M"));
    EXPECT_THAT(tiled, HasSubstr("\" fill=\"url(#deco-forest-tile-1)\" fill-rule=\"evenodd\"/>"));
    // The lone forest hex is drawn by itself, before the patterns.
    EXPECT_EQ(tiled.rfind("<use href=\"#deco-forest\" x=\"-2092.3\"", 0), 0u);
    const std::string plain = decorationsOf(hexes);
    EXPECT_THAT(plain, Not(HasSubstr("<pattern")));
}

TEST(HexSvgRendererDecorations, OnlyMapsOfFourThousandHexesUseTiles) {
    // 63 * 63 = 3969 and 30 more make 3999, one below the limit; the hex added later reaches 4000.
    HexcrawlMap map = mapOf(block(63, 63, Terrain::Forest));
    for (int i = 0; i < 30; ++i) map.hexes.push_back(hex(100 + i, 0, Terrain::Forest));
    ASSERT_EQ(map.hexes.size(), 3999u);
    map.blur = false;
    EXPECT_THAT(renderMap(map), Not(HasSubstr("deco-forest-tile")));
    map.hexes.push_back(hex(200, 0, Terrain::Forest));
    const std::string doc = renderMap(map);
    EXPECT_THAT(doc, HasSubstr("<pattern id=\"deco-forest-tile\""));
    // One symbol per terrain is written, although this map uses forest alone.
    EXPECT_EQ(count(doc, "<symbol id=\"deco-"), 19u);
}

TEST(HexSvgRendererDecorations, TwoLargeLayersGetTheirOwnPatternIds) {
    std::vector<Hex> hexes;
    for (const char* layer : {"west", "east"}) {
        // Each layer has 70 * 60 = 4200 hexes and so passes the tile limit by itself. Ids are
        // shared by the whole SVG document, so without a suffix the second layer's url reference
        // would find the first layer's pattern.
        for (Hex h : block(70, 60, Terrain::Forest)) {
            h.layer = layer;
            if (std::string(layer) == "east") h.q += 200;
            hexes.push_back(h);
        }
    }
    HexcrawlMap map = mapOf(hexes);
    map.blur = false;
    map.layers = {{"west", 0.5}, {"east", 0.5}};
    const std::string doc = renderMap(map);
    EXPECT_THAT(doc, HasSubstr("<pattern id=\"deco-forest-tile-0\""));
    EXPECT_THAT(doc, HasSubstr("<pattern id=\"deco-forest-tile-1\""));
    EXPECT_THAT(doc, HasSubstr("<pattern id=\"hexGridTile-1\""));
}
