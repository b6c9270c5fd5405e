#pragma once
// Turns a request for a generated dungeon into plain rooms and connections: a binary space partition
// of a square area drawn from a seeded Rng, one rectangular room per leaf, chained in order.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/support/Rng.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::generate::DungeonGenerator {

// A rectangle of whole squares.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

inline constexpr int minSide = 3;
inline constexpr int maxSide = 8;
// The most rooms a description can ask for; larger requests are treated as this many.
inline constexpr int maxRooms = 500;

// Rooms and connections for `rooms` rooms from the seed (42 when absent).
dsl::DungeonMapSource::Manual generate(int rooms, std::optional<std::int64_t> seed);
// The rooms and connections of a map: its own, or those generated for its request (the requested
// style is not passed on). The one place a request is turned into rooms.
dsl::DungeonMapSource::Manual roomsAndConnections(const dsl::DungeonMapSource& source);
// The map with a request for generated rooms replaced by the generated rooms and connections; meta,
// notes and extras stay as parsed. A map of its own rooms passes unchanged.
dsl::DungeonMap withGeneratedRooms(dsl::DungeonMap map);

// ---- Steps, for tests ----
std::vector<Rect> partition(const Rect& rect, int count, Rng& rng);
bool canSplit(const Rect& rect);
std::optional<std::pair<Rect, Rect>> split(const Rect& rect, Rng& rng);
dsl::Room roomFor(const Rect& leaf, int index, Rng& rng);
std::vector<dsl::Connection> chainRooms(const std::vector<dsl::Room>& rooms);

} // namespace quorvel::generate::DungeonGenerator
