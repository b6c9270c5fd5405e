#pragma once
// Turns a request for a generated dungeon into plain rooms and connections: a binary space partition
// of a square area drawn from a seeded Rng, one rectangular room per leaf, chained in order. The
// steps are in DungeonGeneratorDetail.hpp.
#include "quorvel/model/DungeonMap.hpp"

#include <cstdint>
#include <optional>

namespace quorvel::dungeon::DungeonGenerator {

// Sides of a generated room, in squares.
inline constexpr int minSide = 3;
inline constexpr int maxSide = 8;

// Rooms and connections for `rooms` rooms from the seed (42 when absent).
model::DungeonMapSource::Manual generate(int rooms, std::optional<std::int64_t> seed);
// The rooms and connections of a map: its own, or those generated for its request (the requested
// style is not passed on). The one place a request is turned into rooms.
model::DungeonMapSource::Manual roomsAndConnections(const model::DungeonMapSource& source);
// The map with a request for generated rooms replaced by the generated rooms and connections; meta,
// notes and extras stay as parsed. A map of its own rooms passes unchanged.
model::DungeonMap withGeneratedRooms(model::DungeonMap map);

} // namespace quorvel::dungeon::DungeonGenerator
