#pragma once
// The limits of the dungeon language, in one table: every description that parses must lay out and
// draw in bounded time and memory, so sizes, coordinates, lengths and counts beyond these are refused,
// each with a message of its own. The parser, the generator and the run all read them here. (The
// drawn area, the same for both languages, is the furniture's maxDrawnCoordinate.)
#include <cstdint>

namespace quorvel::model::DungeonLimits {

// Grid coordinates of points (outlines, walls, stairways, doors, routes) and room positions, in squares,
// from -maxCoordinate to maxCoordinate.
inline constexpr std::int64_t maxCoordinate = 10000;

// Room widths and heights, connection widths and lengths, path-segment lengths and widths, door positions,
// and the sizes and positions of features and items, from -maxExtent to maxExtent squares.
inline constexpr std::int64_t maxExtent = 1000;

// Squares covered by all walls drawn along paths and all routes of one description together
// (counted as the sum of the path's rectangles, overlaps included).
inline constexpr std::int64_t maxPathSquares = 1000000;

// Rooms of one description (layer blocks included), and separately connect blocks, walls, stairways
// and free doors.
inline constexpr std::int64_t maxElements = 10000;

// Features of all rooms and items of all connections of one description together.
inline constexpr std::int64_t maxFeatures = 100000;

// Layer blocks inside layer blocks.
inline constexpr int maxLayerDepth = 32;

// The widest route or wall drawn along a path, in squares (from 1).
inline constexpr int maxWidth = 20;

// The most rooms a generate line may ask for; the generator never makes more.
inline constexpr int maxRooms = 500;

// A dungeon picture holds about one grid line per square along the width and the height of every room,
// corridor piece and the map itself. Corridors get their length only from the layout, so a few lines
// asking for many corridors between two distant rooms would otherwise draw gigabytes; beyond this sum
// the run stops.
inline constexpr std::int64_t maxDrawnSpan = 500000;

} // namespace quorvel::model::DungeonLimits
