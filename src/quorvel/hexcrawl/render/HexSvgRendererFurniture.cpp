// Coordinate labels, scale bar and compass of a hexcrawl map.
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"

#include <algorithm>
#include <limits>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;

// Gathers the furniture drawn around the map, with positions worked out here only for the
// coordinate ruler; the scale bar and compass are handed on with the shared style. The ruler turns
// each hex into a column, q + floor(r / 2), finds the range of columns and rows, and measures one
// position for each label. floorHalf rounds down for negative rows too: -3 gives -2, where plain
// division would give -1 and put the hex in the wrong column.
std::int64_t floorHalf(std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The ruler spans the coordinate range, which two far-apart hexes can make enormous; it gets at
// most this many labels beyond the number of hexes.
constexpr std::int64_t rulerSlack = 1024;

} // namespace

// Built on the first call and then shared, so callers may keep the reference.
const furniture::MapFurniture::Style& furnitureStyle() {
    static const furniture::MapFurniture::Style style{"#333", std::string(k::paper), std::string(k::textColor),
                                           std::string(k::labelFont), std::string(k::labelFont), k::labelSize};
    return style;
}

std::string coordinateRuler(const HexcrawlMap& map) {
    // Without hexes the ranges below would keep their starting extremes, and the subtractions for
    // the label counts would overflow.
    if (!map.coords || map.hexes.empty()) return "";
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = x0;
    std::int64_t rMin = std::numeric_limits<std::int64_t>::max(), rMax = std::numeric_limits<std::int64_t>::min();
    std::int64_t cMin = rMin, cMax = rMax;
    for (const Hex& h : map.hexes) {
        const Vec2 c = hexcrawl::HexGeometry::center(h.q, h.r, k::hexSize);
        for (const Vec2& o : TerrainBleed::cornerOffsets()) {
            x0 = std::min(x0, c.x + o.x);
            y0 = std::min(y0, c.y + o.y);
        }
        rMin = std::min<std::int64_t>(rMin, h.r);
        rMax = std::max<std::int64_t>(rMax, h.r);
        // 64 bits: q + floor(r / 2) leaves the 32-bit range at the edges.
        const std::int64_t col = std::int64_t{h.q} + floorHalf(h.r);
        cMin = std::min(cMin, col);
        cMax = std::max(cMax, col);
    }
    // Labels beyond the cap are dropped from the high end. Two hexes in rows 0 and 1000000 span
    // 1000001 rows, but only the first 1026 get a label.
    const std::int64_t cap = static_cast<std::int64_t>(map.hexes.size()) + rulerSlack;
    std::vector<double> columnXs;
    const std::int64_t columns = std::min(cMax - cMin + 1, cap);
    columnXs.reserve(static_cast<std::size_t>(columns));
    for (std::int64_t i = 0; i < columns; ++i) {
        // In doubles, as the column may lie outside the 32-bit range.
        const double q = static_cast<double>(cMin + i - floorHalf(rMin));
        // Columns are measured in the lowest-numbered row, so q is the column less floor(rMin /
        // 2). With rMin = -3, the hex (2, -3) lies in column 0, and 0 + 2 gives its q back.
        const double r = static_cast<double>(rMin);
        columnXs.push_back(hexcrawl::HexGeometry::centerAt(q, r, k::hexSize).x);
    }
    std::vector<double> rowYs;
    const std::int64_t rows = std::min(rMax - rMin + 1, cap);
    rowYs.reserve(static_cast<std::size_t>(rows));
    // The cast back to 32 bits cannot overflow, as rMin + i never passes rMax, itself the row of a
    // hex.
    for (std::int64_t i = 0; i < rows; ++i)
        rowYs.push_back(hexcrawl::HexGeometry::center(0, static_cast<std::int32_t>(rMin + i), k::hexSize).y);
    // The labels stand 6 units beyond the outermost hex corners, not the outermost centres.
    return furniture::MapFurniture::gridCoordinates(columnXs, y0 - 6, rowYs, x0 - 6, {}, 0.0, furnitureStyle());
}

std::string scaleBar(const ViewBox& box, const model::MapScale& scale) {
    return furniture::MapFurniture::scaleBar(scale, box, k::hexWidth, "hex", furnitureStyle());
}

std::string compass(const ViewBox& box, const model::Compass& compass) {
    return furniture::MapFurniture::compass(compass, box, furnitureStyle());
}

// Items come out as ruler, scale bar, compass; an absent or empty one adds no entry, so positions
// in the list are not fixed.
std::vector<std::string> furniture(const HexcrawlMap& full, const ViewBox& box) {
    std::vector<std::string> items;
    if (std::string ruler = coordinateRuler(full); !ruler.empty()) items.push_back(std::move(ruler));
    if (full.scale)
        if (std::string bar = scaleBar(box, *full.scale); !bar.empty()) items.push_back(std::move(bar));
    if (full.compass)
        if (std::string rose = compass(box, *full.compass); !rose.empty()) items.push_back(std::move(rose));
    return items;
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
