#pragma once
// Writes the SVG document of a hexcrawl map: terrain regions with sharp or soft edges, the hex grid,
// decorations, country borders and labels, roads, rivers and paths, point icons and hex labels,
// layer groups and the map furniture.
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/model/HexcrawlMap.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvel::hexcrawl::HexSvgRenderer {

using LayerSet = std::set<std::string>;

// The whole document. Hexes and routes of a layer missing from visibleLayers are left out (none
// without it); a layer whose opacity (layerOpacity over the description's own) is below 1 is drawn
// as a group of its own.
std::string render(const model::HexcrawlMap& map, icons::IconFetcher& icons, const std::optional<LayerSet>& visibleLayers,
                   const std::map<std::string, double>& layerOpacity);

// The names of the map's layers, in the order their groups are drawn: the names visibleLayers and
// layerOpacity are given in.
std::vector<std::string> layerNames(const model::HexcrawlMap& map);

// The message that refuses a map reaching beyond the area SVG viewers draw in place, naming its first
// hex or route step out there; none when the whole map fits. Of a map as the parser gives it: turning
// a sphere or torus only moves hexes within their rows.
std::optional<std::string> tooFarToDraw(const model::HexcrawlMap& map);

} // namespace quorvel::hexcrawl::HexSvgRenderer
