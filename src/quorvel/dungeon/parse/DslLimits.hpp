#pragma once
// Limits of the dungeon language. Every description that parses must lay out and draw in bounded time
// and memory, so sizes, coordinates, lengths and counts beyond these are rejected, each with a message
// of its own at the offending line.
#include <cstdint>

namespace quorvel::dungeon::DslParser {

// The widest route or wall drawn along a path, in squares (from 1).
inline constexpr int maxWidth = 20;

// The most rooms a generate line may ask for.
inline constexpr int maxRooms = 500;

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

} // namespace quorvel::dungeon::DslParser
