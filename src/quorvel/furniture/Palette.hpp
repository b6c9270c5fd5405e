#pragma once
// The named colours shared by the dungeon and the hexcrawl renderers.
#include "quorvel/model/HexcrawlMap.hpp"

#include <string_view>

namespace quorvel::furniture::Palette {

inline constexpr std::string_view red = "#c0392b";
inline constexpr std::string_view blue = "#4a90b8";
inline constexpr std::string_view gray = "#777777";
inline constexpr std::string_view brown = "#8b6f47";
inline constexpr std::string_view white = "white";

// The line colour of a road, river or path.
std::string_view edgeColor(model::EdgeKind kind);

} // namespace quorvel::furniture::Palette
