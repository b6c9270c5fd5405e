// Terrain regions with sharp or soft edges, and the hex grid drawn over them.
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"
#include "quorvel/hexcrawl/render/LoopPath.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/furniture/Palette.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;

// A terrain's fill colour and its place in the painting order: body draws lower ranks first. The
// colour has to be written as "#rrggbb", since darken reads its digits by position.
struct TerrainLook {
    std::string_view color;
    int rank;
};

// The enum value is the row index, so a new Terrain needs its row at the same position. The ranks
// run from 0 to 18 without a repeat, so two different terrains never tie.
const TerrainLook& look(Terrain t) {
    // In Terrain order.
    static const std::array<TerrainLook, 19> table{{
        {"#e8e4b0", 11},  // Plains
        {"#b5d99c", 13},  // Grassland
        {"#8fae6b", 16},  // Forest
        {"#4a7c3f", 15},  // Jungle
        {"#c2a878", 14},  // Hills
        {"#a9a9a9", 18},  // Mountains
        {"#e8c887", 7},   // Desert
        {"#b08968", 8},   // Badlands
        {"#9c8b7a", 6},   // Wasteland
        {"#7d8f69", 10},  // Swamp
        {"#6b8e6e", 9},   // Marsh
        {"#7ec8e3", 2},   // Water
        {furniture::Palette::blue, 1},  // Ocean
        {"#a8d8d8", 3},   // Coast
        {"#c9d6d9", 5},   // Tundra
        {"#e0f0f5", 4},   // Glacier
        {"#7a5c58", 17},  // Volcanic
        {"#d4c56a", 12},  // Farmland
        {"#d6d6e0", 0},   // Mists
    }};
    // A value past the end of the table gets the first row, Plains.
    const auto i = static_cast<std::size_t>(t);
    return table[i < table.size() ? i : 0];
}

// Takes either letter case; any other character counts as 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Shared by gridPath and gridTile, so both forms of the grid have the same line.
std::string stroke() {
    return "stroke=\"" + std::string(k::gridColor) + "\" stroke-width=\"" + std::string(k::gridWidth) +
           "\" stroke-opacity=\"" + std::string(k::gridOpacity) + "\"";
}

} // namespace

std::string_view terrainColor(Terrain terrain) { return look(terrain).color; }
int terrainRank(Terrain terrain) { return look(terrain).rank; }

// Scales each channel by the factor, rounds it and clamps it to 0..255: "#e8e4b0" at 0.72 turns
// 232, 228, 176 into 167, 164, 127, so "#a7a47f". A channel whose two digits are missing counts as
// 0.
std::string darken(std::string_view colour, double factor) {
    std::array<int, 3> channels{};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t at = 1 + 2 * c;
        const int v = at + 1 < colour.size() ? hexDigit(colour[at]) * 16 + hexDigit(colour[at + 1]) : 0;
        channels[c] = static_cast<int>(std::clamp<std::int64_t>(support::roundHalfUp(v * factor), 0, 255));
    }
    // Seven characters and the terminator fill the buffer exactly; the clamp above keeps each
    // channel at two digits.
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", channels[0], channels[1], channels[2]);
    return out;
}

void sharpRegion(DocumentBuffer& out, const Region& region) {
    const std::string_view fill = terrainColor(region.terrain());
    const std::string edge = darken(fill, 0.72);
    out.append({"<path class=\"sharp-region\" d=\"", region.path(), "\" fill=\"", fill,
                "\" fill-rule=\"evenodd\" stroke=\"", edge, "\" stroke-width=\"1.6\" stroke-opacity=\"0.45\"/>"});
}

// Draws two paths, the blurred halo in the darkened colour and then the body, which paints over
// it. Both are offset from the same contour of each loop, so they follow one shape.
void softRegion(DocumentBuffer& out, const Region& region) {
    const std::string_view fill = terrainColor(region.terrain());
    const std::string edge = darken(fill, 0.72);
    // The halo goes out as each loop is smoothed; only the bodies wait for the second path.
    std::vector<std::string> inner;
    out += "<path d=\"";
    for (const auto& loop : region.loops()) {
        const auto contour = TerrainBleed::softContour(loop, region.size());
        // inner grows only at the end of each pass, so it is empty just for the first loop, which
        // needs no separator.
        if (!inner.empty()) out += ' ';
        out += TerrainBleed::smoothPath(TerrainBleed::offsetLoop(contour, TerrainBleed::haloOffset()));
        inner.push_back(TerrainBleed::smoothPath(TerrainBleed::offsetLoop(contour, TerrainBleed::bodyOffset())));
    }
    out.append({"\" fill=\"", edge, "\" fill-rule=\"evenodd\" opacity=\"0.4\" filter=\"url(#terrainSoften)\"/>\n<path d=\""});
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (i > 0) out += ' ';
        out += inner[i];
        // The swap gives the string's memory back at once, which clear() need not do.
        std::string().swap(inner[i]);
    }
    out.append({"\" fill=\"", fill, "\" fill-rule=\"evenodd\" stroke=\"", edge,
                "\" stroke-width=\"1.6\" stroke-opacity=\"0.45\"/>"});
}

void regionFragment(DocumentBuffer& out, const Region& region, bool soft) {
    soft ? softRegion(out, region) : sharpRegion(out, region);
}

void body(DocumentBuffer& out, const HexcrawlMap& map, const HexGrid& grid) {
    std::vector<const Region*> regions;
    for (const Region& region : grid.regions()) regions.push_back(&region);
    // Outline strokes spill over into neighbouring regions, so the order decides whose edge shows:
    // Ocean (1) goes under Mountains (18). Being stable, the sort keeps regions of one terrain in
    // the grid's order.
    std::stable_sort(regions.begin(), regions.end(), [](const Region* a, const Region* b) {
        return terrainRank(a->terrain()) < terrainRank(b->terrain());
    });
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (i > 0) out += '\n';
        regionFragment(out, *regions[i], map.blur);
    }
}

std::string gridPath(const HexGrid& grid) {
    if (grid.count() == 0) return "";
    std::string data;
    for (const Hex& h : grid.hexes()) {
        int lastEnd = -1;
        for (const TerrainBleed::Side& side : TerrainBleed::sides()) {
            const bool across = grid.index().lookupStep(h.q, h.r, side.dq, side.dr) >= 0;
            // A shared side is drawn once, from the hex that comes first.
            if (across && !hexcrawl::HexGeometry::coordLess(h.q, h.r, h.q + side.dq, h.r + side.dr)) continue;
            // A new subpath starts only where the pen is not already at the side's first corner. A
            // skipped side leaves lastEnd behind, so the next drawn side moves there instead of
            // drawing a line across the gap.
            if (side.from != lastEnd) {
                data += 'M';
                LoopPath::appendPoint(data, TerrainBleed::hexCorner(h.q, h.r, side.from));
            }
            data += 'L';
            LoopPath::appendPoint(data, TerrainBleed::hexCorner(h.q, h.r, side.to));
            lastEnd = side.to;
        }
    }
    return "<path class=\"hex-grid\" d=\"" + data + "\" fill=\"none\" " + stroke() + "/>";
}

// Draws the grid as a repeating pattern that fills the map's outline, so the path data for the
// lines inside does not grow with the number of hexes. The outline is stroked as well, because the
// fill ends there and would cut its lines to half their width.
std::string gridTile(const HexGrid& grid, const std::string& idSuffix) {
    std::string tile;
    for (int r0 = 0; r0 <= 1; ++r0)
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b) {
                // Here a counts tiles across and b tiles down. Two rows down also shift a hex
                // sideways by one column, which the -b takes back: r0 = 0, a = 0, b = 1 gives (-1,
                // 2), straight below (0, 0). The range -1..1 brings in hexes that reach into the
                // tile from outside.
                const int q = a - b;
                const int r = r0 + 2 * b;
                tile += 'M';
                // Three sides per hex, through corners 5, 0, 1 and 2, are enough: its other three
                // are drawn by the neighbours, and drawing them twice would darken the translucent
                // line.
                LoopPath::appendPoint(tile, TerrainBleed::hexCorner(q, r, 5));
                for (int c : {0, 1, 2}) {
                    tile += 'L';
                    LoopPath::appendPoint(tile, TerrainBleed::hexCorner(q, r, c));
                }
            }
    const std::string id = "hexGridTile" + idSuffix;
    // The width is written in full: rounded to one decimal the tile would drift off the hexes by
    // 0.04 px per column.
    return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + support::shortestDouble(k::hexWidth) +
           "\" height=\"" + support::LocaleFree::formatOneDecimal(k::gridTileHeight) + "\"><path d=\"" + tile + "\" fill=\"none\" " +
           stroke() + "/></pattern>\n<path class=\"hex-grid\" d=\"" + grid.outlinePath() + "\" fill=\"url(#" + id +
           ")\" fill-rule=\"evenodd\" " + stroke() + "/>";
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
