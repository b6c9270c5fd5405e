#pragma once
// Free corridors drawn square by square form one network of floor squares, the passages: their
// squares, the sorting of every side of every passage square, the merging of unit sides into
// segments, and the doors at the ends of free corridors. Units are grid squares.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/dungeon/layout/PassageNetwork.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::dungeon::Passages {

// The passages of all the map's free corridors, against all its rooms and corridor pieces.
Network network(const RenderedMap& map);
// The passages of each layer's free corridors against the rooms and pieces of that layer alone,
// the way each layer is drawn (RenderedMap::passages); empty networks are left out.
std::map<std::optional<std::string>, Network> layerNetworks(const RenderedMap& map);
// Joins unit sides into maximal straight segments: horizontal ones by row, then vertical ones by column.
std::vector<Edge> mergeEdges(const std::vector<Edge>& edges);
// Doors at the ends of free corridors that run up to a room, another passage or a routed corridor.
std::vector<RenderedDoor> endDoors(const RenderedMap& map, const std::vector<model::FreeCorridor>& corridors);

} // namespace quorvel::dungeon::Passages
