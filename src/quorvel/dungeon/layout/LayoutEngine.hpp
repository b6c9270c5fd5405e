#pragma once
// The dungeon layout engine: turns a parsed DungeonMap into a RenderedMap in pixels. Rooms are placed
// (fixed ones where the description puts them, the others breadth-first beside their neighbours),
// corridors routed straight, Z- or L-shaped or along explicit paths, doors set into the walls they
// meet, and the free elements converted. Pure functions; nothing is reported. The steps are in
// LayoutEngineDetail.hpp.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/DrawnExtent.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>
#include <vector>

namespace quorvel::layout::LayoutEngine {

RenderedMap layout(const dsl::DungeonMap& map);
// The same, adding the rooms, their bounds and each corridor's pieces to `extent` as they are laid
// out: nothing as soon as the total passes its limit, before any further corridor or door is routed.
// A map that is laid out whole is the one `layout` gives.
std::optional<RenderedMap> layout(const dsl::DungeonMap& map, DrawnExtent& extent);

// The centre (an x for a North or South wall, a y for East or West) of an item itemWidth long on the
// wall, clear of the door openings in it; the wall's middle when there is no such spot.
double freeSpotOnWall(const RenderedRoom& room, dsl::WallSide side, const std::vector<RenderedDoor>& doors,
                      double itemWidth);

} // namespace quorvel::layout::LayoutEngine
