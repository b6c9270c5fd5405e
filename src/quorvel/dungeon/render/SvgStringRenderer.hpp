#pragma once
// The SVG document of a laid-out dungeon or building map.
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>
#include <set>
#include <string>

namespace quorvel::dungeon::SvgStringRenderer {

// Names of the layers to draw.
using LayerSet = std::set<std::string>;

// The whole SVG document of the map. With layers, only elements of those layers (and the ones on
// no layer) are drawn; annotate adds data-room and data-door attributes naming what each shape is.
std::string render(const dungeon::RenderedMap& map, icons::IconFetcher& icons,
                   const std::optional<LayerSet>& layers = std::nullopt, bool annotate = false);

// The message that refuses a map whose picture reaches beyond the area SVG viewers draw in place,
// naming the part that does; none when it fits.
std::optional<std::string> tooFarToDraw(const dungeon::RenderedMap& map);

} // namespace quorvel::dungeon::SvgStringRenderer
