/*
 * Checks how a hexcrawl map turns into SVG text, from the formatting of single numbers up to whole
 * documents. One group of tests calls the steps directly: view box, area limit, merging of
 * repeated hexes, filtering of route steps, splitting into layers and the icon table. The other
 * group renders a small map and compares lines or substrings of the result, so exact spelling and
 * line breaks count. Sequence matters in both: a later statement about a hex acts on an earlier
 * one, and items that come later in the document are painted over those before them.
 */
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "quorvel/support/Text.hpp"
#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel;
using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
namespace R = quorvel::hexcrawl::HexSvgRenderer;

namespace {

// Splits at each line feed and keeps the rest as a last entry, so "a\nb" gives two entries and a
// document ending in a line feed would give an empty last one. Tests that expect "</svg>" at the
// back therefore also prove that nothing follows it.
std::vector<std::string> lines(const std::string& doc) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at = doc.find('\n'); at != std::string::npos; at = doc.find('\n', start)) {
        out.push_back(doc.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(doc.substr(start));
    return out;
}

R::ViewBox boxOf(HexcrawlMap map) { return R::computeViewBox(map); }

} // namespace

// A value that is exactly whole is written as digits alone. Others get two decimals and then lose
// one trailing zero: 1.5 becomes "1.50" and then "1.5", while 1.25 stays. 2.999 rounds to "3.00"
// and gives "3.0", not "3", and so does the first double above 3, because neither is whole before
// rounding. NaN must not reach the SVG and comes out as "0.0".
TEST(HexSvgRendererNum, WholeValuesAsDigitsOthersWithTwoDecimalsLessOneZero) {
    const std::vector<std::pair<double, std::string>> cases{
        {3, "3"}, {-2, "-2"}, {1.5, "1.5"}, {1.25, "1.25"}, {2.999, "3.0"}, {1.2, "1.2"}, {0.0, "0"}, {13.5, "13.5"},
        {3.0000000000000004, "3.0"}, {std::nan(""), "0.0"}};
    for (const auto& [x, text] : cases) EXPECT_EQ(R::num(x), text) << x;
}

TEST(HexSvgRendererViewBox, EmptyMapsSingleHexesAndFurnitureMargins) {
    EXPECT_EQ(boxOf({}), (R::ViewBox{0, 0, 400, 300}));
    HexcrawlMap one = mapOf({hex(0, 0)});
    // The hex reaches 25.98 to each side and 30 up and down, and a margin of 40 is added. That
    // makes x -65.98, cut towards zero to -65, and width 51.96 + 80 = 131.96, cut to 131.
    EXPECT_EQ(boxOf(one), (R::ViewBox{-65, -70, 131, 140}));
    one.compass = model::Compass{model::Corner::TopRight, 0.0};
    // A compass at the top adds 50 above the map: y moves from -70 to -120 and the height grows by
    // the same 50. The scale bar below adds another 50 to the height and leaves y alone.
    EXPECT_EQ(boxOf(one), (R::ViewBox{-65, -120, 131, 190}));
    one.scale = model::MapScale{1.0, "mi", model::Corner::BottomLeft};
    EXPECT_EQ(boxOf(one), (R::ViewBox{-65, -120, 131, 240}));
    // Edges widen the box by the centres of both their hexes, also where no hex stands.
    EXPECT_EQ(boxOf(mapOf({}, {edge(0, 0, 1, 0)})), (R::ViewBox{-40, -40, 131, 80}));
}

TEST(HexSvgRendererViewBox, FarHexesAreBoxedWhereTheyStand) {
    // The centre lies at 42000000 * 51.96, so the left edge of 2182383951 is already beyond a
    // signed 32-bit integer. The box has to be computed in wider types, and its size must stay
    // that of a single hex.
    EXPECT_EQ(boxOf(mapOf({hex(42000000, 0)})), (R::ViewBox{2182383951, -70, 131, 140}));
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. Here y is -2147483648 * 45 - 70 = -96636764230.
    EXPECT_EQ(boxOf(mapOf({hex(-2147483647 - 1, -2147483647 - 1)})),
              (R::ViewBox{-167379785470, -96636764230, 131, 140}));
}

TEST(HexSvgRendererArea, MapsBeyondTheDrawnAreaAreRefusedNamingTheirFirstFarPart) {
    const model::Compass topCompass{model::Corner::TopRight, 0.0};
    struct Case {
        const char* name;
        HexcrawlMap map;
        std::optional<std::string> farPart;
    };
    const auto withCompass = [&](HexcrawlMap map) {
        map.compass = topCompass;
        return map;
    };
    // The limit applies to the box with its margins, not to the hex centre. For column 161437 the
    // right edge is near 8388578.6 and fits; one column further it is near 8388630.5 and does not.
    // In the northern case q = 93205 cancels the sideways shift of row -186411, so only the height
    // is tested: its top is -8388565, and the 50 for a compass pushes it over.
    const std::vector<Case> cases{
        {"the farthest hex east", mapOf({hex(161437, 0)}), std::nullopt},
        {"one further", mapOf({hex(0, 0), hex(161438, 0), hex(42000000, 0)}), "hex 161438,0"},
        {"the farthest hex west", mapOf({hex(-161437, 0)}), std::nullopt},
        {"one further west", mapOf({hex(-161438, 0)}), "hex -161438,0"},
        {"the farthest row north", mapOf({hex(93205, -186411)}), std::nullopt},
        {"and the compass above it", withCompass(mapOf({hex(93205, -186411)})), "hex 93205,-186411"},
        {"far south", mapOf({hex(0, 48000000)}), "hex 0,48000000"},
        {"a route step's far end", mapOf({hex(0, 0)}, {edge(161438, 0, 161439, 0)}), "the route step at 161439,0"},
        {"the corner of the 32-bit range", mapOf({hex(2147483647, 2147483647)}), "hex 2147483647,2147483647"},
    };
    for (const Case& c : cases) {
        // An empty farPart means that the map can be drawn, and then no message at all is
        // expected. tooFarToDraw and withinDrawnArea are checked side by side because they must
        // agree on each map: a refusal without a box outside the area, or the reverse, would be a
        // contradiction.
        const auto expected = c.farPart ? std::optional(furniture::MapFurniture::tooFarMessage(*c.farPart)) : std::nullopt;
        EXPECT_EQ(R::tooFarToDraw(c.map), expected) << c.name;
        EXPECT_EQ(furniture::MapFurniture::withinDrawnArea(boxOf(c.map)), !c.farPart) << c.name;
    }
}

TEST(HexSvgRendererDocument, AnEmptyMapHasTheFrameAndAnEmptyClipPath) {
    const std::string doc = renderMap({});
    // The frame is compared line by line, since indentation and attribute order are part of the
    // expected output. The map without hexes still gets the 400 by 300 box, a clip path with empty
    // data and a clipped group that holds one empty line.
    const auto l = lines(doc);
    EXPECT_EQ(l[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(l[1], "<svg xmlns=\"http://www.w3.org/2000/svg\"");
    EXPECT_EQ(l[2], "     viewBox=\"0 0 400 300\"");
    EXPECT_EQ(l[3], "     width=\"400\" height=\"300\">");
    EXPECT_EQ(l[4], "<defs>");
    EXPECT_THAT(doc, HasSubstr("<clipPath id=\"mapClip\"><path d=\"\" fill-rule=\"evenodd\"/></clipPath>"));
    EXPECT_THAT(doc,
        HasSubstr("<rect x=\"0\" y=\"0\" width=\"400\" height=\"300\" fill=\"#f3ead6\"/>\n<g clip-path=\"url(#mapClip)\">\n\n</g>"));
    EXPECT_EQ(doc.substr(doc.size() - 6), "</svg>");
}

TEST(HexSvgRendererDocument, DefsHoldFiltersStyleAndSymbols) {
    HexcrawlMap map = mapOf({hex(0, 0)});
    // With blur off both filters are still defined, but the border-bands rule does not refer to
    // them. Turning blur on adds only the filter reference to that rule.
    map.blur = false;
    const std::string doc = renderMap(map);
    const std::string expected =
        "<defs>\n"
        "<filter id=\"borderBlur\" x=\"-100%\" y=\"-100%\" width=\"300%\" height=\"300%\"><feGaussianBlur "
        "stdDeviation=\"5.0\"/></filter>\n"
        "<filter id=\"terrainSoften\" x=\"-100%\" y=\"-100%\" width=\"300%\" height=\"300%\"><feGaussianBlur "
        "stdDeviation=\"3.0\"/></filter>\n"
        "<clipPath id=\"mapClip\"><path d=\"M26.0,-15.0L26.0,15.0L0.0,30.0L-26.0,15.0L-26.0,-15.0L0.0,-30.0Z\" "
        "fill-rule=\"evenodd\"/></clipPath>\n"
        "<style>\n"
        ".border-bands{opacity:0.55}\n"
        ".border-band{fill:none;stroke-width:12.0;stroke-linecap:round}\n"
        ".border-casing{stroke:#f3ead6;stroke-opacity:0.55;fill:none;stroke-width:3;stroke-linecap:round}\n"
        ".border{stroke:#c0392b;fill:none;stroke-width:1.2;stroke-dasharray:6,4}\n"
        "</style>\n"
        "<symbol id=\"deco-plains\" viewBox=\"0 0 512 512\" opacity=\"0.18\"><path fill=\"currentColor\" d=\"";
    EXPECT_THAT(doc, HasSubstr(expected));
    EXPECT_EQ(count(doc, "<symbol id=\"deco-"), 19u);
    // No icons: the defs end with the empty icon item.
    EXPECT_THAT(doc, HasSubstr("deco-mists\" viewBox=\"0 0 512 512\" opacity=\"0.18\">"));
    EXPECT_THAT(doc, HasSubstr("</symbol>\n\n</defs>"));

    map.blur = true;
    // Line width 2 doubles the casing from 3 to 6, the border from 1.2 to 2.4 and its dashes from
    // 6,4 to 12,8, so the dash pattern keeps its proportions.
    map.lineWidth = 2.0;
    const std::string soft = renderMap(map);
    EXPECT_THAT(soft, HasSubstr(".border-bands{opacity:0.55;filter:url(#borderBlur)}"));
    EXPECT_THAT(soft, HasSubstr("stroke-width:6;stroke-linecap:round}"));
    EXPECT_THAT(soft, HasSubstr(".border{stroke:#c0392b;fill:none;stroke-width:2.4;stroke-dasharray:12,8}"));
}

TEST(HexSvgRendererDocument, WithoutFurnitureTheDocumentEndsWithTheHexLabels) {
    HexcrawlMap map = mapOf({hex(0, 0), hex(1, 0), hex(2, 0)});
    map.hexes[2].label = "Keep";
    const auto l = lines(renderMap(map));
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l.back(), "</svg>");
    // rfind with position 0 can only match at the start, so this is a "starts with" test. Column 2
    // has its centre at 2 * 51.96 = 103.92, written here with one decimal.
    EXPECT_EQ(l[l.size() - 2].rfind("<text x=\"103.9\" y=\"0.0\"", 0), 0u);
}

TEST(HexSvgRendererDocument, ThreeBareHexesGiveTwoLineFeedsForIconsAndLabels) {
    const HexcrawlMap map = mapOf({hex(0, 0), hex(1, 0), hex(2, 0)});
    const HexGrid grid(map.hexes);
    std::vector<std::string> items;
    // The callback receives the overlay items one by one, in drawing order. Items with nothing to
    // draw are still handed over as empty strings, so the positions below stay fixed. Icons and
    // labels have one entry per hex, joined by line feeds: three empty entries leave two line
    // feeds.
    R::eachOverlay(map, grid, R::IconTable{}, true, "", [&](std::string item) { items.push_back(std::move(item)); });
    ASSERT_EQ(items.size(), 7u);  // no path labels
    EXPECT_EQ(items[2], "");
    EXPECT_EQ(items[3], "");
    EXPECT_EQ(items[4], "");
    EXPECT_EQ(items[5], "\n\n");
    EXPECT_EQ(items[6], "\n\n");
}

TEST(HexSvgRendererMerge, AHexLineReplacesAZoneHexAndStandsWhereItIs) {
    Hex zone = hex(0, 0, Terrain::Forest);
    zone.order = 1;
    Hex other = hex(1, 0, Terrain::Forest);
    other.order = 1;
    Hex line = hex(0, 0, Terrain::Hills);
    line.label = "Tor";
    line.hideTerrain = true;
    line.order = 2;
    auto merged = R::mergeHexes({zone, other, line});
    ASSERT_EQ(merged.size(), 2u);
    // The merged hex takes the place of its last statement, not of its first. Hex 0,0 therefore
    // moves behind hex 1,0, although the zone named it first.
    EXPECT_EQ(merged[0].q, 1);
    EXPECT_EQ(merged[1].label, "Tor");
    EXPECT_EQ(merged[1].terrain, Terrain::Hills);
    // Without a terrain of its own the zone's terrain stays.
    line.terrain.reset();
    merged = R::mergeHexes({zone, line});
    EXPECT_EQ(merged[0].terrain, Terrain::Forest);
    EXPECT_EQ(merged[0].label, "Tor");
}

TEST(HexSvgRendererMerge, ATerrainOnlyZoneKeepsLabelsAndIcons) {
    Hex first = hex(0, 0, Terrain::Plains);
    first.label = "Inn";
    first.icons = {{"game", "inn", {}}};
    first.layer = "towns";
    first.textSize = 2.0;
    Hex zone = hex(0, 0, Terrain::Forest);
    zone.order = 5;
    // A statement that brings only a terrain is merged field by field instead of replacing what
    // stood there. It fills a terrain only where none is set, yet its order of 5 is taken over, so
    // the hex counts as stated at that point.
    Hex merged = R::mergeHex(first, zone);
    EXPECT_EQ(merged.terrain, Terrain::Plains);  // no hide-terrain: only fills a missing terrain
    EXPECT_EQ(merged.label, "Inn");
    EXPECT_EQ(merged.icons.size(), 1u);
    EXPECT_EQ(merged.order, 5);
    EXPECT_EQ(merged.layer, "towns");
    EXPECT_EQ(merged.textSize, 2.0);
    // The two flags turn the same zone into an override: hideTerrain lets Forest displace Plains,
    // and hidePoi drops the icons. The text size of the later statement wins because it is set;
    // before, it was not and the 2.0 stayed.
    zone.hideTerrain = true;
    zone.hidePoi = true;
    zone.textSize = 0.5;
    merged = R::mergeHex(first, zone);
    EXPECT_EQ(merged.terrain, Terrain::Forest);
    EXPECT_TRUE(merged.icons.empty());
    EXPECT_EQ(merged.textSize, 0.5);
    // A country-only statement changes the country and keeps the rest.
    Hex country = hex(0, 0, std::nullopt);
    country = inCountry(country, "Vel");
    merged = R::mergeHex(first, country);
    EXPECT_EQ(merged.countryName(), "Vel");
    EXPECT_EQ(merged.label, "Inn");
    // Anything else replaces the earlier statement but keeps a terrain it lacks.
    Hex flags = hex(0, 0, std::nullopt);
    flags.hidePaths = true;
    merged = R::mergeHex(first, flags);
    EXPECT_FALSE(merged.label);
    EXPECT_TRUE(merged.hidePaths);
    EXPECT_EQ(merged.terrain, Terrain::Plains);
}

TEST(HexSvgRendererMerge, ClearingTheCountryLeavesNone) {
    Hex in = inCountry(hex(0, 0), "Vel");
    Hex clear = hex(0, 0, std::nullopt);
    clear.country = CountryAssign{CountryAssign::Clear{}};
    auto merged = R::mergeHexes({in, clear});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_FALSE(merged[0].country);
    // A Clear with nothing before it must vanish too. Otherwise a marker that only means "no
    // country" would remain in the merged hex and look like an assignment.
    merged = R::mergeHexes({clear});
    EXPECT_FALSE(merged[0].country);
}

TEST(HexSvgRendererMerge, RepeatedCoordinatesFarApartUseTheSparseIndex) {
    // Four statements spread over two million columns. Hex 0,0 appears twice and is kept at its
    // second place, which leaves 2000000, 0 and 5 in this order.
    auto merged = R::mergeHexes({hex(0, 0), hex(2000000, -3), hex(0, 0, Terrain::Ocean), hex(5, 5)});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].q, 2000000);
    EXPECT_EQ(merged[1].q, 0);
    EXPECT_EQ(merged[2].q, 5);
}

TEST(HexSvgRendererEdges, HidePathsZonesDropEarlierStepsOnly) {
    std::vector<Hex> hexes;
    for (int q = 0; q < 3; ++q) {
        Hex z = hex(q, 1);
        z.hidePaths = true;
        z.order = 5;
        hexes.push_back(z);
    }
    const std::vector<HexEdge> before{edge(0, 0, 0, 1, EdgeKind::Road, 4), edge(0, 0, 1, 0, EdgeKind::Road, 4)};
    const std::vector<HexEdge> after{edge(0, 0, 0, 1, EdgeKind::Road, 6)};
    // The zones cover row 1 with order 5. The step from 0,0 to 0,1 touches that row and has order
    // 4, so it goes; the step to 1,0 stays in row 0 and remains. With order 6 the same step was
    // drawn after the zone and is kept.
    EXPECT_EQ(R::dedupeEdges(hexes, before), (std::vector<HexEdge>{before[1]}));
    EXPECT_EQ(R::dedupeEdges(hexes, after), after);
}

TEST(HexSvgRendererLayers, NamesAreOrderedByFirstDeclaration) {
    HexcrawlMap map;
    Hex a = hex(0, 0);
    a.layer = "b";
    a.order = 7;
    Hex b = hex(1, 0);
    b.layer = "a";
    b.order = 9;
    HexEdge e = edge(0, 0, 1, 0);
    e.layer = "a";
    e.order = 2;
    HexEdge f = edge(0, 0, 1, 0);
    f.layer = "c";
    f.order = 2;
    map.hexes = {a, b};
    map.edges = {e, f};
    map.layers = {{"unused", 0.5}};
    // A name ranks by its lowest order over hexes and edges together. "a" gets 2 from the edge,
    // not 9 from the hex, and so precedes "b" with 7. "c" shares the 2 and follows "a". "unused"
    // has an opacity but no hex or edge, so it is not listed.
    EXPECT_EQ(R::layerNames(map), (std::vector<std::string>{"a", "c", "b"}));
}

TEST(HexSvgRendererLayers, ATranslucentLayerIsDrawnInItsOwnGroupAndCountriesComeLast) {
    HexcrawlMap map = mapOf({inCountry(hex(0, 0), "Vel"), hex(1, 0)});
    map.hexes[1].layer = "ruins";
    map.hexes[0].layer = "base";
    // Only "ruins" needs a group of its own: "base" is fully opaque and stays in the base map, and
    // "ghost" has no content. One group means one extra clip path, hence mapClip-0 without a
    // mapClip-1.
    map.layers = {{"ruins", 0.5}, {"base", 1.0}, {"ghost", 0.3}};
    const std::string doc = renderMap(map);
    EXPECT_THAT(doc, HasSubstr("<clipPath id=\"mapClip-0\">"));
    EXPECT_THAT(doc, Not(HasSubstr("mapClip-1")));
    EXPECT_THAT(doc,
        HasSubstr("<g class=\"map-layer\" data-layer=\"ruins\" opacity=\"0.50\">\n<g clip-path=\"url(#mapClip-0)\">"));
    const std::size_t group = doc.find("<g class=\"map-layer\"");
    const std::size_t label = doc.find("<text class=\"country-label\"");
    const std::size_t bands = doc.find("<g class=\"border-bands\">");
    ASSERT_NE(label, std::string::npos);
    EXPECT_LT(group, label);
    EXPECT_LT(label, bands);
    EXPECT_EQ(count(doc, "class=\"country-label\""), 1u);
    // The base overlays carry empty country items: decorations, two empty lines, then the roads item.
    const auto [base, layers] = R::prepareLayers(map, std::nullopt, {});
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].name, "ruins");
    EXPECT_EQ(base.hexes.size(), 1u);
    EXPECT_EQ(layers[0].sub.hexes.size(), 1u);
    EXPECT_EQ(layers[0].sub.blur, map.blur);
    EXPECT_TRUE(layers[0].sub.layers.empty());  // not drawn in a layer group
    EXPECT_EQ(base.layers, map.layers);
    // An extra opacity of 1.0 puts the layer back into the base map.
    const auto [merged, none] = R::prepareLayers(map, std::nullopt, {{"ruins", 1.0}});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(merged.hexes.size(), 2u);
}

TEST(HexSvgRendererLayers, HiddenLayersAreLeftOut) {
    HexcrawlMap map = mapOf({hex(0, 0), hex(1, 0)}, {edge(0, 0, 1, 0)});
    map.hexes[1].layer = "secret";
    map.edges[0].layer = "secret";
    // An empty set hides whatever has a layer name and leaves only the parts without one. Naming
    // "secret" brings the second hex back.
    const HexcrawlMap shown = R::normalizeMap(map, R::LayerSet{});
    EXPECT_EQ(shown.hexes.size(), 1u);
    EXPECT_TRUE(shown.edges.empty());
    EXPECT_EQ(R::normalizeMap(map, R::LayerSet{"secret"}).hexes.size(), 2u);
}

TEST(HexSvgRendererIcons, EachIconIsFetchedOnceAndLayerOnlyIconsAreFetchedToo) {
    RecordingFetcher fetcher;
    fetcher.known[{"game", "tower"}] = {"0 0 10 10", "<path d=\"M0 0h10v10z\"/>"};
    fetcher.known[{"game", "skull"}] = {"0 0 10 10", "<circle r=\"4\"/>"};
    std::vector<Hex> hexes;
    for (int q = 0; q < 50; ++q) {
        Hex h = hex(q, 0);
        h.icons = {{"game", "tower", {}}};
        hexes.push_back(h);
    }
    // A layer hex whose icon the base statement after it replaces in the merged full map.
    Hex ghost = hex(60, 0);
    ghost.layer = "ghosts";
    ghost.icons = {{"game", "skull", {}}};
    ghost.order = 1;
    Hex over = hex(60, 0);
    over.label = "Ruin";
    over.order = 2;
    hexes.push_back(ghost);
    hexes.push_back(over);
    HexcrawlMap map = mapOf(hexes);
    map.layers = {{"ghosts", 0.5}};
    const std::string doc = renderMap(map, fetcher);
    // Fifty hexes share the tower, yet it is asked for once. The skull is absent from the merged
    // full map, because the later "Ruin" statement replaces that hex, but the translucent "ghosts"
    // layer is drawn by itself and still needs it.
    EXPECT_EQ(fetcher.asked, (std::vector<std::pair<std::string, std::string>>{{"game", "tower"}, {"game", "skull"}}));
    EXPECT_THAT(doc,
        HasSubstr("<symbol id=\"poi-game-skull\" viewBox=\"0 0 10 10\" color=\"#1a1a1a\"><circle r=\"4\"/></symbol>"));
    EXPECT_THAT(doc, HasSubstr("<use href=\"#poi-game-skull\""));
    EXPECT_EQ(count(doc, "<use href=\"#poi-game-tower\""), 50u);
}

TEST(HexSvgRendererIcons, CollidingSymbolIdsGetANumberedSuffix) {
    // The first two entries both come to poi-game-x-y. The suffix for the second must skip 2,
    // because the third entry has that id by its own name, even though it comes later in the list.
    // Ids that need no suffix thus have to be known before any suffix is given out.
    const R::IconTable table({{"game", "x-y", {"0 0 1 1", "a"}, ""},
                              {"game-x", "y", {"0 0 1 1", "b"}, ""},
                              {"game-x-y", "2", {"0 0 1 1", "c"}, ""},
                              {"other", "tower", {"0 0 1 1", "d"}, ""}});
    ASSERT_EQ(table.entries().size(), 4u);
    EXPECT_EQ(table.entries()[0].id, "poi-game-x-y");
    EXPECT_EQ(table.entries()[1].id, "poi-game-x-y-3");  // "-2" is another entry's own id
    EXPECT_EQ(table.entries()[2].id, "poi-game-x-y-2");
    EXPECT_EQ(table.entries()[3].id, "poi-other-tower");
    EXPECT_EQ(table.find("game-x", "y")->id, "poi-game-x-y-3");
    EXPECT_EQ(table.find("nope", "y"), nullptr);
}

TEST(HexSvgRendererTurn, ASphereMapIsTurnedBeforeDrawing) {
    HexcrawlMap map = mapOf(block(4, 1));
    map.hexes[0].label = "West";
    map.topology = model::Topology::Sphere;
    // On four columns 90 degrees is a quarter turn, which is one column: q = 0 goes to 1 and q = 3
    // wraps to 0. The label on one hex makes the shift visible, as equal hexes alone would look
    // the same after it.
    map.turn = 90;
    HexcrawlMap moved = map;
    moved.turn = 0;
    for (Hex& h : moved.hexes) h.q = (h.q + 1) % 4;
    EXPECT_EQ(renderMap(map), renderMap(moved));
}

TEST(HexSvgRendererFurniture, CoordinatesScaleBarAndCompassFollowTheHexLabels) {
    HexcrawlMap map = mapOf({hex(0, 0), hex(1, 0), hex(0, 1)});
    map.coords = true;
    map.scale = model::MapScale{5.0, "mi", model::Corner::BottomLeft};
    map.compass = model::Compass{model::Corner::TopRight, 0.0};
    const auto l = lines(renderMap(map));
    ASSERT_GE(l.size(), 4u);
    // The column label stands at -36, six above the hex's upper corner at -30. Columns are
    // lettered and rows numbered from 1, so q = 1 is B and r = 1 is 2.
    EXPECT_EQ(l[l.size() - 4].rfind("<g class=\"grid-coords\"><text x=\"0.0\" y=\"-36.0\" text-anchor=\"middle\" fill=\"#777\" font-size=\"8\"", 0), 0u);
    EXPECT_THAT(l[l.size() - 4], HasSubstr(">A</text>"));
    EXPECT_THAT(l[l.size() - 4], HasSubstr(">B</text>"));
    EXPECT_THAT(l[l.size() - 4], HasSubstr(">2</text>"));
    EXPECT_EQ(l[l.size() - 3].rfind("<g class=\"scale-bar\">", 0), 0u);
    EXPECT_THAT(l[l.size() - 3], HasSubstr("1 hex = 5 mi"));
    // The bar is one hex wide, 51.96 rounded to 52.0, which is why its text gives the distance for
    // one hex.
    EXPECT_THAT(l[l.size() - 3], HasSubstr("width=\"52.0\""));
    EXPECT_EQ(l[l.size() - 2].rfind("<g class=\"compass\"", 0), 0u);
}

TEST(HexSvgRendererFurniture, TheRulerOfFarApartHexesStaysBounded) {
    // Each axis spans four billion positions, more than a 32-bit int can count. One label per
    // position would never finish, so the number depends on the hexes: 4 + 1024 per axis, 2056 in
    // total.
    HexcrawlMap map = mapOf({hex(-2000000000, 0), hex(2000000000, 0), hex(0, -2000000000), hex(0, 2000000000)});
    map.coords = true;
    const std::string ruler = R::coordinateRuler(map);
    // four hexes plus the slack of 1024 labels per axis
    EXPECT_EQ(count(ruler, "<text"), 2u * (4 + 1024));
    EXPECT_LT(ruler.size(), 500000u);
    map.coords = false;
    EXPECT_EQ(R::coordinateRuler(map), "");
}
