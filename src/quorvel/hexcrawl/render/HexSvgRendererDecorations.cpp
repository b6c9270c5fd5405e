// Faint terrain pictures over the regions: one in seven hexes of a large region, one in the middle
// of a small one; pattern tiles on large maps.
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/hexcrawl/render/TerrainDecoration.hpp"
#include "quorvel/support/Numbers.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;
namespace HexGeometry = hexcrawl::HexGeometry;

// Builds the SVG for the terrain pictures from a fixed pattern of marked hexes. The entry point,
// decorations, walks the grid's regions; regionDecorations places pictures one by one, while large
// regions holding a marked hex can instead be grouped by terrain for decorationTile, which fills
// them with one repeating pattern. Both place pictures through decorationUse, which refers to a
// symbol by the id from decorationId, so the output of decorationSymbol has to be in the same
// document.
bool hasMarked(const Region& region) {
    const Coords& cells = region.cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (isMarked(cells.qs()[i], cells.rs()[i])) return true;
    return false;
}

// Has to match the early return in regionDecorations: with tiles on, a region that passes here
// gets nothing there. If the two tests differed, a region could be drawn twice or not at all.
bool tiledRegion(const Region& region) { return region.size() >= static_cast<std::size_t>(k::smallRegion) && hasMarked(region); }

} // namespace

// The sums of a hex's six neighbours differ from its own by 1, 2 or 3 either way, so a hex and its
// neighbours hold exactly one marked hex. For (2, 1) the sum is 7, which is marked; (3, 1) gives
// 10, which is not. The product is taken in 64 bits, as 3q can leave the 32-bit range.
bool isMarked(std::int32_t q, std::int32_t r) { return (3 * std::int64_t{q} + r) % 7 == 0; }

std::string decorationId(Terrain terrain) { return "deco-" + support::LocaleFree::lower(model::name(terrain)); }

std::string decorationSymbol(Terrain terrain) {
    return "<symbol id=\"" + decorationId(terrain) + "\" viewBox=\"0 0 512 512\" opacity=\"" +
           support::shortestDouble(k::decorationOpacity) + "\">" + TerrainDecoration::forTerrain(terrain).body +
           "</symbol>";
}

std::string decorationUse(Terrain terrain, Vec2 point) {
    // x and y place the top left corner of a use element, so half the size is taken off to centre
    // the picture on the point.
    const double half = k::decorationSize / 2;
    const std::string size = support::shortestDouble(k::decorationSize);
    return "<use href=\"#" + decorationId(terrain) + "\" x=\"" + support::LocaleFree::formatOneDecimal(point.x - half) + "\" y=\"" +
           support::LocaleFree::formatOneDecimal(point.y - half) + "\" width=\"" + size + "\" height=\"" + size + "\"/>";
}

std::string regionDecorations(const Region& region, bool tiled) {
    const Coords& cells = region.cells();
    const std::size_t n = cells.size();
    // An empty region would otherwise enter the small-region branch, divide by zero and read a
    // cell that does not exist.
    if (n == 0) return "";
    const auto centre = [&](std::size_t i) { return HexGeometry::center(cells.qs()[i], cells.rs()[i], k::hexSize); };
    if (n < static_cast<std::size_t>(k::smallRegion)) {
        double sx = 0.0, sy = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 c = centre(i);
            sx += c.x;
            sy += c.y;
        }
        // The mean can fall outside a bent region, so the picture goes on the cell whose centre is
        // nearest to it. At equal distance the earlier cell stays.
        const Vec2 mean{sx / static_cast<double>(n), sy / static_cast<double>(n)};
        std::size_t best = 0;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 c = centre(i);
            const double d = std::hypot(c.x - mean.x, c.y - mean.y);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return decorationUse(region.terrain(), centre(best));
    }
    const bool marked = hasMarked(region);
    if (tiled && marked) return "";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // Without a marked hex every hex gets a picture. The six hexes around (0, 0) form such a
        // region: their sums are 3, -3, 1, -1, 2 and -2.
        if (marked && !isMarked(cells.qs()[i], cells.rs()[i])) continue;
        if (!out.empty()) out += '\n';
        out += decorationUse(region.terrain(), centre(i));
    }
    return out;
}

// The marks repeat after a step of 7 in q, and after one of -7 in q with 14 in r, as 3q + r then
// changes by 21 or -7. That is why one tile can be repeated over the map.
std::string decorationTile(Terrain terrain, const std::vector<const Region*>& regions, const std::string& idSuffix) {
    const std::string id = decorationId(terrain) + "-tile" + idSuffix;
    const double tw = k::decorationTileWidth;
    const double th = k::decorationTileHeight;
    const double half = k::decorationSize / 2;
    std::string content;
    for (int r = -1; r <= 15; ++r) {
        const int t = r / 2;
        // Rows lean in these coordinates, so the range of q moves back by one every two rows: row
        // 0 covers -2 to 9, row 14 covers -9 to 2.
        for (int q = -t - 2; q <= 9 - t; ++q) {
            if (!isMarked(q, r)) continue;
            const Vec2 c = HexGeometry::center(q, r, k::hexSize);
            // A pattern tile is clipped at its edges, so a picture crossing an edge needs its
            // other part drawn at the opposite side. Centres up to half a picture outside the tile
            // are therefore kept.
            if (c.x > -half && c.x < tw + half && c.y > -half && c.y < th + half) content += decorationUse(terrain, c);
        }
    }
    std::string loops;
    for (const Region* region : regions) {
        if (!loops.empty()) loops += ' ';
        loops += region->path();
    }
    // The width is written in full so the tiles stay on the marked hexes across wide maps.
    return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + support::shortestDouble(tw) +
           "\" height=\"" + support::LocaleFree::formatOneDecimal(th) + "\">" + content + "</pattern>\n<path class=\"decorations\" d=\"" +
           loops + "\" fill=\"url(#" + id + ")\" fill-rule=\"evenodd\"/>";
}

std::string decorations(const HexGrid& grid, const std::optional<TileOption>& tiles) {
    std::vector<std::string> items;
    // Indexed by the terrain's numeric value, which must stay below 19.
    std::array<std::vector<const Region*>, 19> tiled;
    for (const Region& region : grid.regions()) {
        if (std::string d = regionDecorations(region, tiles.has_value()); !d.empty()) items.push_back(std::move(d));
        if (tiles && tiledRegion(region)) tiled[static_cast<std::size_t>(region.terrain())].push_back(&region);
    }
    if (tiles)
        for (Terrain t : model::terrainValues)
            if (const auto& group = tiled[static_cast<std::size_t>(t)]; !group.empty())
                items.push_back(decorationTile(t, group, tiles->idSuffix));
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += '\n';
        out += items[i];
    }
    return out;
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
