// The hexcrawl document: pipeline, frame, defs, overlay order and layer groups.
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "quorvel/icons/PictureIcons.hpp"
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/geometry/HexWorld.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/furniture/Palette.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;
using support::shortestDouble;

std::string join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

// Each hex yields one piece, and an empty piece still gets its separator, so a hex with nothing to
// draw leaves a blank line.
template <class F> std::string joinHexes(const std::vector<Hex>& hexes, F piece) {
    std::string out;
    for (std::size_t i = 0; i < hexes.size(); ++i) {
        if (i > 0) out += '\n';
        out += piece(hexes[i]);
    }
    return out;
}

} // namespace

// Works in two passes. The first drops repeats of a (set, name) pair and gathers the id every kept
// entry would get by itself; the second gives a number to entries whose id is already taken.
// Gathering first keeps a numbered id from claiming one that a later entry has by itself.
IconTable::IconTable(std::vector<IconEntry> entries) {
    std::set<std::string> natural;
    for (IconEntry& e : entries) {
        if (bySetName_.contains({e.set, e.name})) continue;
        e.id = poiId(e.set, e.name);
        natural.insert(e.id);
        // Stores a position, not a pointer, because entries_ may move its elements as it grows.
        // The map is filled before the entry is moved from, while its set and name are still
        // intact.
        bySetName_.emplace(std::pair(e.set, e.name), entries_.size());
        entries_.push_back(std::move(e));
    }
    std::set<std::string> taken;
    // The first entry with an id keeps it. Two entries with id "a" become "a" and "a-2"; if some
    // entry is "a-2" by itself, the second becomes "a-3" instead.
    for (IconEntry& e : entries_) {
        if (taken.insert(e.id).second) continue;
        const std::string base = e.id;
        // Each try skips one id already used, so this ends within the number of entries.
        for (std::size_t n = 2;; ++n) {
            std::string id = base + "-" + std::to_string(n);
            if (!natural.contains(id) && !taken.contains(id)) {
                e.id = std::move(id);
                break;
            }
        }
        taken.insert(e.id);
    }
}

// Gives null for an icon that was not fetched or did not fit the budget. The pointer leads into
// this table, so it must not outlive it.
const IconEntry* IconTable::find(const std::string& set, const std::string& name) const {
    const auto it = bySetName_.find({set, name});
    return it == bySetName_.end() ? nullptr : &entries_[it->second];
}

// Whole numbers are written without a decimal point, others with two decimals less one trailing
// zero: 3.0 gives "3", 2.5 goes through "2.50" to "2.5", and 2.25 stays. Infinity and NaN skip the
// integer branch.
std::string num(double x) {
    if (std::isfinite(x) && x == std::floor(x)) return std::to_string(support::saturateToInt64(x));
    std::string text = support::LocaleFree::formatTwoDecimals(x);
    if (!text.empty() && text.back() == '0') text.pop_back();
    return text;
}

std::string escape(std::string_view text) { return support::escapeXml(text); }

// The grid keeps a reference to the list, so pass one that outlives the result, not a temporary.
HexGrid gridFor(const std::vector<Hex>& hexes) { return HexGrid(hexes); }

// Returns the extent itself so that calls can be chained.
Extent& Extent::widen(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    return *this;
}

// Covers the whole hex, not just its centre. The box of the corner offsets is the same for every
// hex, so it is worked out once and moved to each centre; its two opposite corners are then enough
// to widen by.
Extent& Extent::widenByHex(std::int32_t q, std::int32_t r) {
    static const Extent corners = [] {
        Extent e;
        for (const Vec2& o : TerrainBleed::cornerOffsets()) e.widen(o.x, o.y);
        return e;
    }();
    const Vec2 c = hexcrawl::HexGeometry::center(q, r, k::hexSize);
    widen(c.x + corners.minX, c.y + corners.minY);
    return widen(c.x + corners.maxX, c.y + corners.maxY);
}

// For route steps, which count by their centre point alone and need no hex to exist there.
Extent& Extent::widenByCentre(std::int32_t q, std::int32_t r) {
    const Vec2 c = hexcrawl::HexGeometry::center(q, r, k::hexSize);
    return widen(c.x, c.y);
}

// Adds the view margin on all four sides, and room for furniture above or below when the compass
// or the scale sits there. Two items on the same side share one such margin; one at the top and
// one at the bottom add both.
ViewBox boxAround(const HexcrawlMap& map, const Extent& e) {
    const auto atTop = [](model::Corner c) { return c == model::Corner::TopLeft || c == model::Corner::TopRight; };
    const bool top = (map.compass && atTop(map.compass->corner)) || (map.scale && atTop(map.scale->corner));
    const bool bottom = (map.compass && !atTop(map.compass->corner)) || (map.scale && !atTop(map.scale->corner));
    const double topExtra = top ? k::furnitureMargin : 0.0;
    const double bottomExtra = bottom ? k::furnitureMargin : 0.0;
    const double minX2 = e.minX - k::viewMargin;
    const double minY2 = e.minY - k::viewMargin - topExtra;
    // The top extra moves the origin up, so it must also be added to the height, or the lower edge
    // would rise by as much. The bottom extra only adds height. Saturation keeps huge coordinates
    // within 64 bits.
    return {support::saturateToInt64(minX2), support::saturateToInt64(minY2),
            support::saturateToInt64((e.maxX + k::viewMargin) - minX2),
            support::saturateToInt64((e.maxY + k::viewMargin) - (e.minY - k::viewMargin) + topExtra + bottomExtra)};
}

ViewBox computeViewBox(const HexcrawlMap& map) {
    // With nothing to measure the extent would have no meaningful bounds, so an empty map gets a
    // fixed 400 by 300 box.
    if (map.hexes.empty() && map.edges.empty()) return {0, 0, 400, 300};
    Extent all;
    for (const Hex& h : map.hexes) all.widenByHex(h.q, h.r);
    for (const HexEdge& e : map.edges) all.widenByCentre(e.q1, e.r1).widenByCentre(e.q2, e.r2);
    return boxAround(map, all);
}

// Tests the box of the whole map first, which settles the usual case with one check. Only when
// that fails are the parts tried one at a time, hexes before route steps and in list order, so the
// message names the first offender. Each part is boxed with the same margins as the map.
std::optional<std::string> tooFarToDraw(const HexcrawlMap& map) {
    if (furniture::MapFurniture::withinDrawnArea(computeViewBox(map))) return std::nullopt;
    const auto fits = [&](const Extent& e) { return furniture::MapFurniture::withinDrawnArea(boxAround(map, e)); };
    const auto at = [](std::int32_t q, std::int32_t r) { return std::to_string(q) + "," + std::to_string(r); };
    for (const Hex& h : map.hexes)
        if (!fits(Extent{}.widenByHex(h.q, h.r))) return furniture::MapFurniture::tooFarMessage("hex " + at(h.q, h.r));
    for (const HexEdge& e : map.edges) {
        if (!fits(Extent{}.widenByCentre(e.q1, e.r1)))
            return furniture::MapFurniture::tooFarMessage("the route step at " + at(e.q1, e.r1));
        if (!fits(Extent{}.widenByCentre(e.q2, e.r2)))
            return furniture::MapFurniture::tooFarMessage("the route step at " + at(e.q2, e.r2));
    }
    // Not reached: the box of all parts reaches no farther than the farthest part's own box.
    return furniture::MapFurniture::tooFarMessage("the map");
}

// Fetches each icon named in maps once and keeps those the budget can pay for. The two lists
// differ on purpose: maps says which icons may be needed, while drawn says how often each one is
// really drawn, which sets its cost.
IconTable usedIcons(const std::vector<const HexcrawlMap*>& maps, const std::vector<const HexcrawlMap*>& drawn,
                    icons::IconFetcher& fetcher) {
    // Counted in full before any fetch, because an icon's price depends on all its uses. One shown
    // on 40 drawn hexes is charged for 40.
    std::map<std::pair<std::string, std::string>, std::uint64_t> uses;
    for (const HexcrawlMap* map : drawn)
        for (const Hex& h : map->hexes)
            for (const HexIcon& icon : h.icons) ++uses[{icon.set, icon.name}];
    // Each icon is one symbol, drawn by a use at every hex that shows it: an icon the picture's budget
    // cannot cover in full is left out, and every hex draws its placeholder instead.
    icons::IconBudget budget;
    std::vector<IconEntry> found;
    // Holds failed icons too, so an icon that cannot be fetched or prepared is not tried again at
    // the next hex that names it.
    std::set<std::pair<std::string, std::string>> asked;
    for (const HexcrawlMap* map : maps)
        for (const Hex& h : map->hexes)
            for (const HexIcon& icon : h.icons) {
                if (!asked.insert({icon.set, icon.name}).second) continue;
                auto fetched = fetcher.fetch(icon.set, icon.name);
                if (!fetched) continue;
                auto ready = icons::forPicture(icon.set, icon.name, *fetched);
                if (!ready) continue;
                const auto it = uses.find({icon.set, icon.name});
                const std::uint64_t count = it == uses.end() ? 0 : it->second;
                // An icon that does not fit is skipped without ending the loop, so later ones
                // still get their try. The order of maps and hexes therefore decides which icons
                // are offered the budget first.
                if (!budget.spend(icons::symbolCost(*ready, count))) continue;
                // The icon is moved out only after its cost was taken from it. The id stays empty
                // here and is set by IconTable.
                found.push_back({icon.set, icon.name, std::move(ready->icon), ""});
            }
    return IconTable(std::move(found));
}

// A soft map is clipped along smoothed contours, a sharp one along the outline text the grid
// already caches, which is used by reference and not copied. The even-odd rule leaves a contour
// lying inside another as a hole.
std::string mapClipPath(const HexGrid& grid, bool soft, const std::string& id) {
    std::string data;
    if (soft) {
        std::vector<std::string> curves;
        for (const auto& loop : grid.outline())
            curves.push_back(TerrainBleed::smoothPath(TerrainBleed::softContour(loop, std::nullopt)));
        data = join(curves, " ");
    }
    const std::string& path = soft ? data : grid.outlinePath();
    return "<clipPath id=\"" + id + "\"><path d=\"" + path + "\" fill-rule=\"evenodd\"/></clipPath>";
}

// Collects what the drawing refers to by id or class: filters, one clip path for the base and one
// per layer, the border styles, and the decoration and icon symbols. Ids written here must match
// the references made by render and layerGroup.
std::string defs(const HexcrawlMap& base, const HexGrid& baseGrid, const IconTable& icons,
                 const std::vector<LayerTriple>& layers, const std::vector<const HexGrid*>& layerGrids) {
    const double lw = base.lineWidth;
    std::vector<std::string> items;
    items.push_back(
        "<filter id=\"borderBlur\" x=\"-100%\" y=\"-100%\" width=\"300%\" height=\"300%\"><feGaussianBlur stdDeviation=\"" +
        shortestDouble(k::borderBlur) + "\"/></filter>");
    items.push_back(
        "<filter id=\"terrainSoften\" x=\"-100%\" y=\"-100%\" width=\"300%\" height=\"300%\"><feGaussianBlur "
        "stdDeviation=\"" +
        shortestDouble(k::terrainBlur) + "\"/></filter>");
    items.push_back(mapClipPath(baseGrid, base.blur, std::string(k::clipId)));
    // The suffix is the layer's position, the same "-0", "-1" that layerGroup puts into its
    // clip-path reference, so both must go through the layers in the same order.
    for (std::size_t i = 0; i < layers.size() && i < layerGrids.size(); ++i)
        items.push_back(mapClipPath(*layerGrids[i], layers[i].sub.blur, std::string(k::clipId) + "-" + std::to_string(i)));
    items.push_back("<style>");
    items.push_back(".border-bands{opacity:" + shortestDouble(k::bandOpacity) +
                    (base.blur ? ";filter:url(#borderBlur)}" : "}"));
    items.push_back(".border-band{fill:none;stroke-width:" + shortestDouble(k::bandWidth) + ";stroke-linecap:round}");
    items.push_back(".border-casing{stroke:" + std::string(k::casingColor) + ";stroke-opacity:" +
                    shortestDouble(k::casingOpacity) + ";fill:none;stroke-width:" +
                    num((k::casingFactor * 2 + k::borderWidth) * lw) + ";stroke-linecap:round}");
    // Dashes scale with the line width: a width of 2 gives a pattern of 12,8. This class serves
    // borders of factor 1; borders() overrides it inline for the others.
    items.push_back(".border{stroke:" + std::string(furniture::Palette::red) + ";fill:none;stroke-width:" +
                    num(k::borderWidth * lw) + ";stroke-dasharray:" + num(6 * lw) + "," + num(4 * lw) + "}");
    items.push_back("</style>");
    std::vector<std::string> symbols;
    for (Terrain t : model::terrainValues) symbols.push_back(decorationSymbol(t));
    items.push_back(join(symbols, "\n"));
    std::vector<std::string> pois;
    for (const IconEntry& e : icons.entries()) pois.push_back(poiSymbol(e));
    items.push_back(join(pois, "\n"));
    return join(items, "\n");
}

// Hands over the overlays in painting order, each one above those before it, so moving a call
// changes what covers what. Pieces go to take one by one instead of being returned together, which
// lets the caller write each and let it go.
void eachOverlay(const HexcrawlMap& map, const HexGrid& grid, const IconTable& icons, bool withBorders,
                 const std::string& idSuffix, const std::function<void(std::string)>& take) {
    // From the threshold on, grid and decorations switch to their tiled forms. The suffix is
    // handed to both, so that the base and each layer can have ids of their own within one
    // document.
    const bool large = map.hexes.size() >= k::tileThreshold;
    take(map.hexes.empty() ? "" : large ? gridTile(grid, idSuffix) : gridPath(grid));
    take(decorations(grid, large ? std::optional<TileOption>(TileOption{idSuffix}) : std::nullopt));
    // Layers pass false: borders depend on neighbours across layers, so lateBorders draws them
    // from the full map.
    take(withBorders ? join(countryLabels(map), "\n") : "");
    take(withBorders ? borders(map, grid) : "");
    take(roads(map));
    take(joinHexes(map.hexes, [&](const Hex& h) { return hexIcons(h, icons); }));
    // Left out altogether when empty, unlike the other pieces, which are handed over even as empty
    // text.
    if (std::string labels = pathLabels(map); !labels.empty()) take(std::move(labels));
    // The hex's own factor multiplies the map's: 1.5 for the map and 2 for the hex give 3.
    take(joinHexes(map.hexes, [&](const Hex& h) { return hexLabel(h, map.textSize * h.textSize.value_or(1.0)); }));
}

// Nests two groups: the outer carries the opacity for the whole layer, the inner clips only the
// body. Overlays come after the inner group closes, so labels and icons may reach past the layer's
// outline yet still fade with it.
void layerGroup(DocumentBuffer& out, const IconTable& icons, const LayerTriple& layer, const HexGrid& grid,
                std::size_t index) {
    const std::string suffix = std::string("-") + std::to_string(index);
    out.append({"<g class=\"map-layer\" data-layer=\"", escape(layer.name), "\" opacity=\"",
                support::LocaleFree::formatTwoDecimals(layer.opacity), "\">\n<g clip-path=\"url(#", k::clipId, suffix,
                ")\">\n"});
    body(out, layer.sub, grid);
    out += "\n</g>";
    eachOverlay(layer.sub, grid, icons, false, suffix, [&](std::string item) { (out += '\n') += item; });
    out += "\n</g>";
}

// Empty without layers, since eachOverlay has then already drawn labels and borders with the base.
// Otherwise they are drawn above all layer groups at full opacity.
std::vector<std::string> lateBorders(const HexcrawlMap& full, const HexGrid& fullGrid,
                                     const std::vector<LayerTriple>& layers) {
    if (layers.empty()) return {};
    return {join(countryLabels(full), "\n"), borders(full, fullGrid)};
}

// Turns the map, splits it into a base and its see-through layers, builds grids, view box and
// icons, then writes the document from the bottom up: background, base, layers, late borders,
// furniture. The defs need the grids and the icon table, so those come first.
std::string render(const HexcrawlMap& input, icons::IconFetcher& fetcher, const std::optional<LayerSet>& visibleLayers,
                   const std::map<std::string, double>& layerOpacity) {
    // Only a turned map needs a map of its own; an unturned one is drawn straight from the input.
    std::optional<HexcrawlMap> turnedCopy;
    if (input.turn != 0.0) turnedCopy = hexcrawl::HexWorld::turn(input, input.turn);
    const HexcrawlMap& turned = turnedCopy ? *turnedCopy : input;
    auto [base, layers] = prepareLayers(turned, visibleLayers, layerOpacity);
    // The full map is needed only when layers were split off; without them the base already holds
    // everything and stands in for it.
    const std::optional<HexcrawlMap> separateFull =
        layers.empty() ? std::nullopt : std::optional(normalizeMap(turned, visibleLayers));
    const HexcrawlMap& full = separateFull ? *separateFull : base;

    // One grid per hex list, built here and handed to every step that draws that list.
    const HexGrid baseGrid(base.hexes);
    std::vector<HexGrid> layerGrids;
    // The pointers below are taken once the vector is complete; adding a grid after that could
    // leave them dangling.
    layerGrids.reserve(layers.size());
    for (const LayerTriple& layer : layers) layerGrids.emplace_back(layer.sub.hexes);
    std::vector<const HexGrid*> layerGridPtrs;
    for (const HexGrid& g : layerGrids) layerGridPtrs.push_back(&g);

    // Measured on the full map, so hexes that sit in a layer of their own are inside the picture
    // too.
    const ViewBox box = computeViewBox(full);
    // A hex merged over in the full map may still show its icon inside its own layer.
    std::vector<const HexcrawlMap*> iconMaps{&full};
    for (const LayerTriple& layer : layers) iconMaps.push_back(&layer.sub);
    // The full map is absent here because its hexes are drawn through the base and the layers;
    // counting it as well would charge icons twice.
    std::vector<const HexcrawlMap*> drawnMaps{&base};
    for (const LayerTriple& layer : layers) drawnMaps.push_back(&layer.sub);
    const IconTable icons = usedIcons(iconMaps, drawnMaps, fetcher);

    const std::string minX = std::to_string(box.minX), minY = std::to_string(box.minY);
    const std::string width = std::to_string(box.width), height = std::to_string(box.height);
    // Each piece goes into the document as soon as it is drawn, one line break between pieces, so
    // the pieces of a large map are never all held at once beside the document.
    DocumentBuffer out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const auto add = [&out](std::string_view piece) { (out += '\n') += piece; };
    add("<svg xmlns=\"http://www.w3.org/2000/svg\"");
    add("     viewBox=\"" + minX + " " + minY + " " + width + " " + height + "\"");
    add("     width=\"" + width + "\" height=\"" + height + "\">");
    add("<defs>");
    add(defs(base, baseGrid, icons, layers, layerGridPtrs));
    add("</defs>");
    add("<rect x=\"" + minX + "\" y=\"" + minY + "\" width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
        std::string(k::background) + "\"/>");
    add("<g clip-path=\"url(#" + std::string(k::clipId) + ")\">");
    // The body writes straight into the buffer and cannot go through add, so its line break is set
    // by hand.
    out += '\n';
    body(out, base, baseGrid);
    add("</g>");
    // Borders belong to this pass only when there are no layers; the empty suffix goes with the
    // base's plain clip id.
    eachOverlay(base, baseGrid, icons, layers.empty(), "", [&](std::string item) { add(item); });
    for (std::size_t i = 0; i < layers.size(); ++i) {
        out += '\n';
        layerGroup(out, icons, layers[i], layerGrids[i], i);
    }
    if (!layers.empty()) {
        const HexGrid fullGrid(full.hexes);
        for (const std::string& item : lateBorders(full, fullGrid, layers)) add(item);
    }
    for (const std::string& item : furniture(full, box)) add(item);
    add("</svg>");
    return out.take();
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
