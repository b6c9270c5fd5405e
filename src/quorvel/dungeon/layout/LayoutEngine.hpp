#pragma once
// The dungeon layout engine: turns a parsed DungeonMap into a RenderedMap in pixels. Rooms are placed
// (fixed ones where the description puts them, the others breadth-first beside their neighbours),
// corridors routed straight, Z- or L-shaped or along explicit paths, doors set into the walls they
// meet, the free elements converted and windows set clear of the doors. Pure functions; nothing is
// reported. The steps are in LayoutEngineDetail.hpp.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/dungeon/layout/DrawnExtent.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>

namespace quorvel::dungeon::LayoutEngine {

RenderedMap layout(const model::DungeonMap& map);
// The same, adding the rooms, their bounds and each corridor's pieces to `extent` as they are laid
// out: nothing as soon as the total passes its limit, before any further corridor or door is routed.
// A map that is laid out whole is the one `layout` gives.
std::optional<RenderedMap> layout(const model::DungeonMap& map, DrawnExtent& extent);

} // namespace quorvel::dungeon::LayoutEngine
