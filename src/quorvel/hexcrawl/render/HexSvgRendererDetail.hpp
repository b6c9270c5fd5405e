#pragma once
// The inner steps of the hexcrawl renderer, shared by its source files and open to tests: preparing
// the layers, the document frame, terrain, countries, routes, icons and labels, decorations.
#include "quorvel/furniture/MapFurniture.hpp"
#include "quorvel/hexcrawl/render/DocumentBuffer.hpp"
#include "quorvel/hexcrawl/render/HexGrid.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"
#include "quorvel/hexcrawl/render/Region.hpp"
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"
#include "quorvel/icons/FetchedIcon.hpp"
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/support/Vec2.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::hexcrawl::HexSvgRenderer {

using model::EdgeKind;
using model::Hex;
using model::HexcrawlMap;
using model::HexEdge;
using model::HexIcon;
using model::Terrain;
using support::Vec2;

// The picture's view box, in the form the furniture draws against.
using ViewBox = furniture::MapFurniture::ViewBox;

// One separately drawn layer.
struct LayerTriple {
    std::string name;
    double opacity = 1.0;
    HexcrawlMap sub;

    bool operator==(const LayerTriple&) const = default;
};

// One fetched icon of the document with the id of its symbol.
struct IconEntry {
    std::string set;
    std::string name;
    icons::FetchedIcon icon;
    std::string id;

    bool operator==(const IconEntry&) const = default;
};

// The icons of one document in first-use order; ids are unique within the table.
class IconTable {
public:
    IconTable() = default;
    // Each entry gets its poiId; where pairs share one (set "game" with name "x-y" and set "game-x"
    // with name "y"), the later ones get a numbered suffix that no entry's own id uses.
    // The first entry of a repeated (set, name) counts.
    explicit IconTable(std::vector<IconEntry> entries);

    const IconEntry* find(const std::string& set, const std::string& name) const;
    const std::vector<IconEntry>& entries() const { return entries_; }

private:
    std::vector<IconEntry> entries_;
    std::map<std::pair<std::string, std::string>, std::size_t> bySetName_;
};

// ---- the document ----
std::pair<HexcrawlMap, std::vector<LayerTriple>> prepareLayers(const HexcrawlMap& map,
                                                               const std::optional<LayerSet>& visibleLayers,
                                                               const std::map<std::string, double>& layerOpacity);
std::map<std::string, double> opacityMap(const HexcrawlMap& map, const std::map<std::string, double>& layerOpacity);
HexcrawlMap normalizeMap(const HexcrawlMap& map, const std::optional<LayerSet>& visibleLayers);
std::vector<Hex> mergeHexes(const std::vector<Hex>& hexes);
Hex mergeHex(const Hex& earlier, const Hex& later);
std::vector<HexEdge> dedupeEdges(const std::vector<Hex>& hexes, const std::vector<HexEdge>& edges);
// The pixel area that hexes and route step ends cover, before the margins.
struct Extent {
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    Extent& widen(double x, double y);
    // The hex's corners.
    Extent& widenByHex(std::int32_t q, std::int32_t r);
    // The hex's centre, where a route step ends.
    Extent& widenByCentre(std::int32_t q, std::int32_t r);
};
// The view box around an extent: the margin all round, and room for the compass and scale bar.
ViewBox boxAround(const HexcrawlMap& map, const Extent& extent);
ViewBox computeViewBox(const HexcrawlMap& map);
// The icons of the maps' hexes, fetched once per (set, name), in first-use order, each made ready for
// the picture (icons::forPicture). drawn are the maps whose hexes draw them: an icon whose uses there
// the picture's icon budget cannot cover is left out.
IconTable usedIcons(const std::vector<const HexcrawlMap*>& maps, const std::vector<const HexcrawlMap*>& drawn,
                    icons::IconFetcher& icons);

// The drawing steps of one (sub-)map take its grid, built once per hex list by gridFor.
HexGrid gridFor(const std::vector<Hex>& hexes);
std::string defs(const HexcrawlMap& base, const HexGrid& baseGrid, const IconTable& icons,
                 const std::vector<LayerTriple>& layers, const std::vector<const HexGrid*>& layerGrids);
std::string mapClipPath(const HexGrid& grid, bool soft, const std::string& id);
// The pieces drawn over the terrain in their order (grid, decorations, country labels and borders,
// roads, icons, path labels when there are any, hex labels), each handed over as soon as it is drawn.
void eachOverlay(const HexcrawlMap& map, const HexGrid& grid, const IconTable& icons, bool withBorders,
                 const std::string& idSuffix, const std::function<void(std::string)>& take);
void layerGroup(DocumentBuffer& out, const IconTable& icons, const LayerTriple& layer, const HexGrid& grid,
                std::size_t index);
std::vector<std::string> lateBorders(const HexcrawlMap& full, const HexGrid& fullGrid,
                                     const std::vector<LayerTriple>& layers);

std::vector<std::string> furniture(const HexcrawlMap& full, const ViewBox& box);
std::string coordinateRuler(const HexcrawlMap& map);
std::string scaleBar(const ViewBox& box, const model::MapScale& scale);
std::string compass(const ViewBox& box, const model::Compass& compass);
const furniture::MapFurniture::Style& furnitureStyle();

// Whole values as their integer digits, else two decimals less one trailing "0".
std::string num(double x);
// "&", "<", ">" and the double quote as entities; characters XML forbids as U+FFFD.
std::string escape(std::string_view text);

// ---- terrain ----
// The regions are written straight into the document: the terrain is most of a large picture.
void body(DocumentBuffer& out, const HexcrawlMap& map, const HexGrid& grid);
void regionFragment(DocumentBuffer& out, const Region& region, bool soft);
void sharpRegion(DocumentBuffer& out, const Region& region);
void softRegion(DocumentBuffer& out, const Region& region);
std::string_view terrainColor(Terrain terrain);
int terrainRank(Terrain terrain);
std::string darken(std::string_view colour, double factor);
std::string gridPath(const HexGrid& grid);
std::string gridTile(const HexGrid& grid, const std::string& idSuffix);

// ---- countries ----
std::string borders(const HexcrawlMap& map, const HexGrid& grid);
std::vector<std::string> countryLabels(const HexcrawlMap& map);
std::string bandColor(std::string_view a, std::string_view b);
std::string countryLabel(const HexcrawlMap& map, const std::string& country, Vec2 position);

// ---- roads, rivers and paths ----
using Chain = std::vector<HexEdge>;
struct StyledChain {
    EdgeKind kind = EdgeKind::Road;
    std::string color;
    std::vector<Vec2> points;
    double factor = 1.0;

    bool operator==(const StyledChain&) const = default;
};
std::vector<Chain> edgeChains(const std::vector<HexEdge>& edges);
StyledChain styleEdgeChain(const HexcrawlMap& map, const Chain& chain);
std::string chainColor(const HexEdge& first);
std::string roads(const HexcrawlMap& map);
std::string edgeStroke(const StyledChain& chain);
std::string casingPath(const StyledChain& chain);
std::string dashedStroke(const StyledChain& chain);
std::vector<double> riverWidths(std::size_t vertices, double factor);
std::string riverRibbon(const StyledChain& chain);
std::string pathLabels(const HexcrawlMap& map);
std::string pathLabel(const HexcrawlMap& map, const Chain& chain);

// ---- point icons and hex labels ----
std::string poiId(std::string_view set, std::string_view name);
std::string poiSymbol(const IconEntry& entry);
std::string hexIcons(const Hex& hex, const IconTable& icons);
std::string poiMarker(Vec2 point, const HexIcon& icon, const IconTable& icons);
std::string hexLabel(const Hex& hex, double sizeFactor);
std::int32_t labelFontSize(std::string_view label, std::int32_t span);

// ---- terrain decorations ----
std::string decorationId(Terrain terrain);
std::string decorationSymbol(Terrain terrain);
std::string decorationUse(Terrain terrain, Vec2 point);
// With a tile option, regions of 6 hexes or more holding a marked hex are drawn as pattern tiles.
struct TileOption {
    std::string idSuffix;
};
std::string decorations(const HexGrid& grid, const std::optional<TileOption>& tiles);
std::string regionDecorations(const Region& region, bool tiled);
std::string decorationTile(Terrain terrain, const std::vector<const Region*>& regions, const std::string& idSuffix);
// 3q + r is a multiple of 7.
bool isMarked(std::int32_t q, std::int32_t r);

} // namespace quorvel::hexcrawl::HexSvgRenderer
